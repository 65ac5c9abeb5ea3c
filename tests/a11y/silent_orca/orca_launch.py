"""Runs Orca with its --debug-file written line by line, so that a test can wait for what Orca
says while it runs (Orca itself buffers the file until it exits)."""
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
runpy.run_path("/usr/bin/orca", run_name="__main__")
