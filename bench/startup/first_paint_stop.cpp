// Preloaded into a command (LD_PRELOAD) by run.sh --instructions: it ends the process at the first
// image it sends to the X server, which for a Qt Widgets program is the first flush of its window's
// backing store, the moment the wall-clock runs call its first paint. Under callgrind that makes
// the count of instructions end there; run alone it tells the peak resident memory at that moment.
//
// Qt sends its backing store with MIT-SHM when the server has it and with a plain PutImage when
// not; both, and their checked forms, end the process. The real functions are never called, so
// nothing here needs the XCB headers: only the names matter for the dynamic linker, which finds
// these before libxcb's.
//
// When STARTUP_FIRST_PAINT_REPORT names a file, the function that stopped the process and its peak
// resident memory in KiB (VmHWM) are written there, one line, before it ends; a run that leaves no
// such file ended some other way and must not be counted.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long peakResidentKib() {
  char status[8192];
  const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const ssize_t length = read(fd, status, sizeof status - 1);
  close(fd);
  status[length > 0 ? length : 0] = '\0';
  const char* line = std::strstr(status, "VmHWM:");
  return line ? std::strtol(line + 6, nullptr, 10) : -1;
}

[[noreturn]] void stopAtFirstPaint(const char* function) {
  if (const char* path = std::getenv("STARTUP_FIRST_PAINT_REPORT")) {
    char line[128];
    const int length = std::snprintf(line, sizeof line, "%s %ld\n", function, peakResidentKib());
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
      (void)!write(fd, line, static_cast<size_t>(length));
      close(fd);
    }
  }
  // No exit handlers, no destructors: nothing the process would do after this point is counted.
  _exit(0);
}

}  // namespace

extern "C" {
void xcb_shm_put_image() { stopAtFirstPaint("xcb_shm_put_image"); }
void xcb_shm_put_image_checked() { stopAtFirstPaint("xcb_shm_put_image_checked"); }
void xcb_put_image() { stopAtFirstPaint("xcb_put_image"); }
void xcb_put_image_checked() { stopAtFirstPaint("xcb_put_image_checked"); }
}
