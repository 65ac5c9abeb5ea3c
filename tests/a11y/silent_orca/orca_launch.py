"""Runs Orca with its --debug-file written line by line, so that a test can wait for what Orca
says while it runs (Orca itself buffers the file until it exits).

Orca also refuses to start while any other Orca of the same user runs, on any display: the
desktop's, or another test's on this machine. This one has its own display and buses, so the
others are left alone and it starts all the same."""
import builtins
import runpy
import sys

_open = builtins.open


def _line_buffered_open(file, mode="r", *args, **kwargs):
    if isinstance(file, str) and mode == "w" and "--debug-file=" + file in sys.argv:
        kwargs["buffering"] = 1
    return _open(file, mode, *args, **kwargs)


builtins.open = _line_buffered_open
sys.argv[0] = "/usr/bin/orca"
main = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")["main"]
main.__globals__["otherOrcas"] = lambda: []
sys.exit(main())
