// Times how long commands take from exec to the first paint of their window, and how much memory
// they held by then. It stays connected to the X server for the whole run: a server that loses
// its last client resets itself, and that would be paid for by whichever command ran next.
//
// usage: startup_probe [--rounds N] [--warmup N] [--program NAME] [--floor NAME] [--raw FILE]
//                      [--log FILE] --command NAME WINDOW "PROGRAM ARGUMENTS..." [--command ...]
// WINDOW is "title:TEXT" (a top-level window whose name is TEXT exactly) or "first" (the first
// top-level window mapped once the command has started). The commands run in turn, A B C A B C...

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "report.h"

namespace {

struct Command {
  std::string name;
  std::optional<std::string> title;  // no title: the first top-level window mapped
  std::vector<std::string> arguments;
};

struct Options {
  int rounds = 17;
  int warmup = 2;
  std::string programName = "internet-cost";
  std::string floorName = "floor";
  std::string rawPath;
  std::string logPath = "/dev/null";
  std::vector<Command> commands;
};

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "startup_probe: %s\n", message.c_str());
  std::exit(2);
}

double nowMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::vector<std::string> splitWords(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// PATH is searched here, before the clock starts, so that no command pays for it.
std::string resolveProgram(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::istringstream directories(path ? path : "/usr/bin:/bin");
  for (std::string directory; std::getline(directories, directory, ':');) {
    const std::string candidate = (directory.empty() ? "." : directory) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  fail("no program '" + program + "' on PATH");
}

Options parseOptions(int argc, char* argv[]) {
  Options options;
  for (int index = 1; index < argc; ++index) {
    const std::string option = argv[index];
    auto value = [&]() -> std::string {
      if (index + 1 >= argc) fail(option + " needs a value");
      return argv[++index];
    };
    if (option == "--rounds") {
      options.rounds = std::atoi(value().c_str());
    } else if (option == "--warmup") {
      options.warmup = std::atoi(value().c_str());
    } else if (option == "--program") {
      options.programName = value();
    } else if (option == "--floor") {
      options.floorName = value();
    } else if (option == "--raw") {
      options.rawPath = value();
    } else if (option == "--log") {
      options.logPath = value();
    } else if (option == "--command") {
      Command command;
      command.name = value();
      const std::string window = value();
      if (window.rfind("title:", 0) == 0) {
        command.title = window.substr(6);
      } else if (window != "first") {
        fail("a window is 'title:TEXT' or 'first', not '" + window + "'");
      }
      command.arguments = splitWords(value());
      if (command.arguments.empty()) fail("command '" + command.name + "' runs nothing");
      command.arguments[0] = resolveProgram(command.arguments[0]);
      options.commands.push_back(command);
    } else {
      fail("unknown option " + option);
    }
  }
  if (options.commands.empty()) fail("no --command given");
  if (options.rounds <= options.warmup) fail("--rounds must exceed --warmup");
  return options;
}

// Windows of a process that has just exited, or is about to, vanish under our requests; those
// errors are expected and carry no news.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

class ServerWatch {
public:
  ServerWatch() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) fail("cannot open the X display (is DISPLAY set?)");
    int errorBase = 0;
    if (!XDamageQueryExtension(display_, &damageEventBase_, &errorBase)) {
      fail("the X server has no DAMAGE extension");
    }
    int major = 0;
    int minor = 0;
    XDamageQueryVersion(display_, &major, &minor);
    XSetErrorHandler(ignoreXError);
    // Commands must not inherit the connection.
    fcntl(ConnectionNumber(display_), F_SETFD, FD_CLOEXEC);
    root_ = DefaultRootWindow(display_);
    netWmName_ = XInternAtom(display_, "_NET_WM_NAME", False);
    utf8String_ = XInternAtom(display_, "UTF8_STRING", False);
    // Without a window manager every top-level window is a child of the root, so creating and
    // mapping one is reported here.
    XSelectInput(display_, root_, SubstructureNotifyMask);
    XSync(display_, False);
  }

  ~ServerWatch() { XCloseDisplay(display_); }

  ServerWatch(const ServerWatch&) = delete;
  ServerWatch& operator=(const ServerWatch&) = delete;

  int fd() const { return ConnectionNumber(display_); }
  double targetCreatedAt() const { return targetCreatedAt_; }
  double targetMappedAt() const { return targetMappedAt_; }

  // Forgets the windows of the previous run and whatever it left in the queue.
  void beginRun(const std::optional<std::string>& title) {
    XSync(display_, False);
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == DestroyNotify) windows_.erase(event.xdestroywindow.window);
    }
    for (auto& [window, watched] : windows_) watched.fromThisRun = false;
    title_ = title;
    target_ = 0;
    paintedAt_.reset();
  }

  // Handles every event that has arrived; returns when the target window was first painted.
  std::optional<double> poll() {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      handle(event);
      if (paintedAt_) return paintedAt_;
    }
    XFlush(display_);
    return paintedAt_;
  }

  // Waits until the windows of the finished run are gone, so that none of them is taken for a
  // window of the next.
  void awaitWindowsGone(double timeoutMilliseconds) {
    const double deadline = nowMilliseconds() + timeoutMilliseconds;
    XSync(display_, False);
    while (anyFromThisRun() && nowMilliseconds() < deadline) {
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == DestroyNotify) windows_.erase(event.xdestroywindow.window);
      }
      pollfd waiting{fd(), POLLIN, 0};
      ::poll(&waiting, 1, 20);
    }
  }

private:
  struct Watched {
    Damage damage = 0;
    double createdAt = 0;
    double mappedAt = 0;
    bool mapped = false;
    bool fromThisRun = true;
  };

  bool anyFromThisRun() const {
    for (const auto& [window, watched] : windows_) {
      if (watched.fromThisRun) return true;
    }
    return false;
  }

  void handle(const XEvent& event) {
    if (event.type == CreateNotify) {
      const XCreateWindowEvent& created = event.xcreatewindow;
      if (created.parent != root_ || created.override_redirect) return;
      // Damage is tracked from the window's creation on, well before its client can draw in it.
      Watched watched;
      watched.createdAt = nowMilliseconds();
      watched.damage = XDamageCreate(display_, created.window, XDamageReportNonEmpty);
      windows_[created.window] = watched;
    } else if (event.type == MapNotify) {
      const XMapEvent& mapped = event.xmap;
      auto found = windows_.find(mapped.window);
      if (mapped.event != root_ || found == windows_.end() || !found->second.fromThisRun) return;
      found->second.mapped = true;
      found->second.mappedAt = nowMilliseconds();
      // A name given only after mapping is still noticed.
      XSelectInput(display_, mapped.window, PropertyChangeMask);
      considerTarget(mapped.window);
    } else if (event.type == PropertyNotify) {
      auto found = windows_.find(event.xproperty.window);
      if (found != windows_.end() && found->second.mapped && found->second.fromThisRun) {
        considerTarget(event.xproperty.window);
      }
    } else if (event.type == DestroyNotify) {
      windows_.erase(event.xdestroywindow.window);
      if (event.xdestroywindow.window == target_) target_ = 0;
    } else if (event.type == damageEventBase_ + XDamageNotify) {
      const auto& damaged = reinterpret_cast<const XDamageNotifyEvent&>(event);
      if (damaged.drawable == target_ && target_ != 0) {
        paintedAt_ = nowMilliseconds();
        return;
      }
      // Other windows' paint is of no interest, but their damage is cleared so that a window
      // becoming the target later reports again.
      XDamageSubtract(display_, damaged.damage, 0, 0);
    }
  }

  void considerTarget(Window window) {
    if (target_ != 0) return;
    if (title_ && !nameIs(window, *title_)) return;
    target_ = window;
    targetCreatedAt_ = windows_[window].createdAt;
    targetMappedAt_ = windows_[window].mappedAt;
    // What was drawn before the window could be seen is not its first paint.
    XDamageSubtract(display_, windows_[window].damage, 0, 0);
  }

  bool nameIs(Window window, const std::string& title) {
    bool equal = false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, netWmName_, 0, 1024, False, utf8String_, &type,
                           &format, &count, &remaining, &data) == Success &&
        data) {
      equal = type == utf8String_ && format == 8 &&
              std::string(reinterpret_cast<char*>(data), count) == title;
      XFree(data);
    }
    if (equal) return true;
    XTextProperty text{};
    if (XGetWMName(display_, window, &text) && text.value) {
      equal = text.encoding == XA_STRING && text.format == 8 &&
              std::string(reinterpret_cast<char*>(text.value), text.nitems) == title;
      XFree(text.value);
    }
    return equal;
  }

  Display* display_ = nullptr;
  Window root_ = 0;
  int damageEventBase_ = 0;
  Atom netWmName_ = 0;
  Atom utf8String_ = 0;
  std::map<Window, Watched> windows_;
  std::optional<std::string> title_;
  Window target_ = 0;
  std::optional<double> paintedAt_;
  double targetCreatedAt_ = 0;
  double targetMappedAt_ = 0;
};

struct RunOutcome {
  std::optional<StartSample> sample;
  std::string problem;
};

// Stops the command's whole process group: some programs start helpers of their own.
rusage stopProcess(pid_t pid) {
  rusage usage{};
  kill(-pid, SIGTERM);
  const double deadline = nowMilliseconds() + 3000;
  while (true) {
    const pid_t reaped = wait4(pid, nullptr, WNOHANG, &usage);
    if (reaped == pid || (reaped < 0 && errno != EINTR)) break;
    if (nowMilliseconds() > deadline) {
      kill(-pid, SIGKILL);
      wait4(pid, nullptr, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(-pid, SIGKILL);
  return usage;
}

RunOutcome runOnce(ServerWatch& watch, const Command& command, int logFd) {
  watch.beginRun(command.title);

  // The child writes the start time itself, as late as it can: just before exec.
  void* shared =
      mmap(nullptr, sizeof(double), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) fail("mmap failed");
  auto* startedAt = static_cast<double*>(shared);
  int execReport[2];
  if (pipe2(execReport, O_CLOEXEC) != 0) fail("pipe failed");

  std::vector<char*> argv;
  for (const std::string& argument : command.arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) fail("fork failed");
  if (pid == 0) {
    setpgid(0, 0);
    const int nullFd = open("/dev/null", O_RDONLY);
    dup2(nullFd, 0);
    dup2(logFd, 1);
    dup2(logFd, 2);
    *startedAt = nowMilliseconds();
    execv(argv[0], argv.data());
    const int error = errno;
    (void)!write(execReport[1], &error, sizeof error);
    _exit(127);
  }
  setpgid(pid, pid);
  close(execReport[1]);
  int execError = 0;
  const bool execFailed = read(execReport[0], &execError, sizeof execError) == sizeof execError;
  close(execReport[0]);

  RunOutcome outcome;
  std::optional<double> paintedAt;
  bool exited = false;
  rusage usage{};
  if (execFailed) {
    outcome.problem = std::string("cannot run: ") + std::strerror(execError);
  } else {
    const double deadline = *startedAt + 30000;
    while (!paintedAt) {
      paintedAt = watch.poll();
      if (paintedAt) break;
      if (wait4(pid, nullptr, WNOHANG, &usage) == pid) {
        exited = true;
        outcome.problem = "exited before painting its window";
        break;
      }
      if (nowMilliseconds() > deadline) {
        outcome.problem = "no window painted within 30 s";
        break;
      }
      pollfd waiting{watch.fd(), POLLIN, 0};
      ::poll(&waiting, 1, 10);
    }
  }
  if (!exited) usage = stopProcess(pid);
  if (paintedAt) {
    const auto milliseconds = [](const timeval& time) {
      return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
    };
    outcome.sample =
        StartSample{*paintedAt - *startedAt, usage.ru_maxrss, watch.targetCreatedAt() - *startedAt,
                    watch.targetMappedAt() - *startedAt,
                    milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime)};
  }
  munmap(shared, sizeof(double));
  watch.awaitWindowsGone(2000);
  return outcome;
}

}  // namespace

int main(int argc, char* argv[]) {
  const Options options = parseOptions(argc, argv);
  const int logFd = open(options.logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (logFd < 0) fail("cannot open " + options.logPath);
  std::FILE* raw = nullptr;
  if (!options.rawPath.empty()) {
    raw = std::fopen(options.rawPath.c_str(), "w");
    if (!raw) fail("cannot write " + options.rawPath);
    std::fprintf(raw,
                 "round\tcommand\tpainted_ms\tpeak_kib\tcreated_ms\tmapped_ms\tcpu_ms\tproblem\n");
  }

  ServerWatch watch;
  std::vector<CommandResults> results;
  for (const Command& command : options.commands) results.push_back({command.name, {}, 0});

  for (int round = 0; round < options.rounds; ++round) {
    const bool warmup = round < options.warmup;
    std::fprintf(stderr, "round %2d/%d%s:", round + 1, options.rounds, warmup ? " (warm-up)" : "");
    for (std::size_t index = 0; index < options.commands.size(); ++index) {
      const RunOutcome outcome = runOnce(watch, options.commands[index], logFd);
      if (outcome.sample) {
        std::fprintf(stderr, " %s %.0f", options.commands[index].name.c_str(),
                     outcome.sample->milliseconds);
      } else {
        std::fprintf(stderr, " %s FAILED (%s)", options.commands[index].name.c_str(),
                     outcome.problem.c_str());
      }
      if (raw) {
        const StartSample none{-1, -1, -1, -1, -1};
        const StartSample& sample = outcome.sample ? *outcome.sample : none;
        std::fprintf(raw, "%d\t%s\t%.3f\t%ld\t%.3f\t%.3f\t%.3f\t%s\n", round + 1,
                     options.commands[index].name.c_str(), sample.milliseconds, sample.peakKib,
                     sample.createdMilliseconds, sample.mappedMilliseconds, sample.cpuMilliseconds,
                     outcome.problem.c_str());
      }
      // A short pause lets whatever a command left behind (its files, its freed memory) settle
      // before the next one starts.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (warmup) continue;
      if (outcome.sample) {
        results[index].samples.push_back(*outcome.sample);
      } else {
        ++results[index].failures;
      }
    }
    std::fprintf(stderr, "\n");
  }
  if (raw) std::fclose(raw);

  std::printf(
      "\nStart-up: exec to the first paint of the window; peak RSS: the most resident "
      "memory until it was stopped just after; CPU: its processor time until then.\nMedians of %d "
      "runs per command, taken "
      "in turn; the first %d round%s of each left out as warm-up.\n\n",
      options.rounds - options.warmup, options.warmup, options.warmup == 1 ? "" : "s");
  printReport(stdout, results, options.programName, options.floorName);
  return 0;
}
