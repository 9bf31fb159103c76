#include "platform/window/MessageBox.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace platform {
namespace {

std::mutex gHandlerMutex;
MessageBoxHandler gHandler;

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

bool IsHeadlessDriver(const char* driver) {
  return driver != nullptr && (SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0);
}

Uint32 IconFlags(uint32_t flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
      return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING:
      return SDL_MESSAGEBOX_WARNING;
    default:
      return SDL_MESSAGEBOX_INFORMATION;
  }
}

// SDL shows a box from a process of its own and waits for it. A SIGTERM or
// SIGINT meanwhile only marks a quit for the next event pump, which the box
// holds back: the box would stay, and the program with it, until someone
// answers. While a box is up, such a signal ends the box's process (taken
// as dismissed), so the program gets to act on the quit at once.
// The box's process is a copy of this one, holding what this one holds (the
// single-instance lock among it): killed with this one, it would stay on
// the screen and keep the next start out. A copy made while a box is up
// therefore ends with the thread that made it.
std::atomic<pid_t> gBoxOwner{0};

void EndWithTheBoxOwner() {
  const pid_t owner = gBoxOwner.load();
  if (owner == 0) return;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The owner may have ended before the line above.
  if (::getppid() != owner) ::_exit(1);
}

class QuitSignalWatch {
 public:
  QuitSignalWatch() {
    static std::once_flag atFork;
    std::call_once(atFork, [] { ::pthread_atfork(nullptr, nullptr, EndWithTheBoxOwner); });
    gBoxOwner = ::getpid();
    if (::pipe2(mSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0 || ::pipe2(mDonePipe, O_CLOEXEC) != 0) return;
    mChildrenBefore = Children();
    sActive = this;
    mChainedTerm = Chain(SIGTERM, &mPreviousTerm);
    mChainedInt = Chain(SIGINT, &mPreviousInt);
    mThread = std::thread([this] { Watch(); });
  }
  ~QuitSignalWatch() {
    if (mThread.joinable()) {
      const char done = 'd';
      while (::write(mDonePipe[1], &done, 1) < 0 && errno == EINTR) {
      }
      mThread.join();
    }
    if (mChainedTerm) Restore(SIGTERM, mPreviousTerm);
    if (mChainedInt) Restore(SIGINT, mPreviousInt);
    sActive = nullptr;
    gBoxOwner = 0;
    for (int fd : {mSignalPipe[0], mSignalPipe[1], mDonePipe[0], mDonePipe[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }
  QuitSignalWatch(const QuitSignalWatch&) = delete;
  QuitSignalWatch& operator=(const QuitSignalWatch&) = delete;

  // A quit signal came while the box was up.
  bool QuitSeen() const { return mQuitSeen.load(); }

 private:
  // Only where the program handles the signal itself: without a handler the
  // signal ends the program anyway.
  static bool Chain(int signal, struct sigaction* previous) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0) return false;
    const bool handled = (current.sa_flags & SA_SIGINFO) != 0 ||
                         (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN);
    if (!handled) return false;
    *previous = current;
    struct sigaction ours {};
    ours.sa_sigaction = OnSignal;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    return ::sigaction(signal, &ours, nullptr) == 0;
  }
  static void Restore(int signal, const struct sigaction& previous) {
    struct sigaction current {};
    // A handler that put itself back meanwhile stays.
    if (::sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) != 0 &&
        current.sa_sigaction == OnSignal) {
      ::sigaction(signal, &previous, nullptr);
    }
  }
  static void OnSignal(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    QuitSignalWatch* watch = sActive.load();
    if (watch != nullptr) {
      const char mark = 'q';
      (void)!::write(watch->mSignalPipe[1], &mark, 1);
      const struct sigaction& previous = signal == SIGTERM ? watch->mPreviousTerm : watch->mPreviousInt;
      if ((previous.sa_flags & SA_SIGINFO) != 0) {
        previous.sa_sigaction(signal, info, context);
      } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
      }
    }
    errno = savedErrno;
  }

  // The processes this one started, from /proc.
  static std::set<pid_t> Children() {
    std::set<pid_t> children;
    const pid_t self = ::getpid();
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return children;
    while (const dirent* entry = ::readdir(proc)) {
      char* end = nullptr;
      const long pid = std::strtol(entry->d_name, &end, 10);
      if (pid <= 0 || *end != '\0') continue;
      std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
      std::string line;
      std::getline(stat, line);
      // "pid (name) state ppid ...": the name may hold anything but ends at the last ')'.
      const size_t close = line.rfind(')');
      if (close == std::string::npos) continue;
      char state = 0;
      long parent = 0;
      if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) == 2 && parent == self) {
        children.insert(static_cast<pid_t>(pid));
      }
    }
    ::closedir(proc);
    return children;
  }

  void Watch() {
    pollfd fds[2] = {{mSignalPipe[0], POLLIN, 0}, {mDonePipe[0], POLLIN, 0}};
    for (;;) {
      // After a signal, look again and again: the box's process may not
      // have been started yet when it came.
      const int ready = ::poll(fds, 2, mQuitSeen.load() ? 50 : -1);
      if (ready < 0 && errno != EINTR) return;
      if ((fds[1].revents & POLLIN) != 0) return;
      if ((fds[0].revents & POLLIN) != 0) {
        char marks[16];
        while (::read(mSignalPipe[0], marks, sizeof marks) > 0) {
        }
        mQuitSeen = true;
      }
      if (!mQuitSeen.load()) continue;
      for (pid_t child : Children()) {
        if (mChildrenBefore.count(child) == 0) ::kill(child, SIGKILL);
      }
    }
  }

  static inline std::atomic<QuitSignalWatch*> sActive{nullptr};
  bool mChainedTerm = false;
  bool mChainedInt = false;
  int mSignalPipe[2] = {-1, -1};
  int mDonePipe[2] = {-1, -1};
  struct sigaction mPreviousTerm {};
  struct sigaction mPreviousInt {};
  std::set<pid_t> mChildrenBefore;
  std::atomic<bool> mQuitSeen{false};
  std::thread mThread;
};

int32_t ShowWithSdl(const MessageBoxRequest& request, SDL_Window* parent) {
  const std::vector<MessageBoxButton> buttons = MessageBoxButtons(request.flags);
  const int32_t defaultAnswer = DefaultMessageBoxAnswer(request.flags);
  const int32_t escapeAnswer = DismissedMessageBoxAnswer(request.flags);
  std::vector<SDL_MessageBoxButtonData> data;
  for (const MessageBoxButton& button : buttons) {
    SDL_MessageBoxButtonData d{};
    if (button.answer == defaultAnswer) d.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (button.answer == escapeAnswer) d.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    d.buttonid = button.answer;
    d.text = button.label;
    data.push_back(d);
  }
  SDL_MessageBoxData box{};
  box.flags = IconFlags(request.flags) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  box.window = parent;
  box.title = request.caption.c_str();
  box.message = request.text.c_str();
  box.numbuttons = static_cast<int>(data.size());
  box.buttons = data.data();
  int pressed = -1;
  QuitSignalWatch watch;
  const int shown = SDL_ShowMessageBox(&box, &pressed);
  if (watch.QuitSeen()) return escapeAnswer;
  if (shown != 0) {
    std::fputs(HeadlessMessageBoxLine(request).c_str(), stderr);
    return defaultAnswer;
  }
  return pressed < 0 ? escapeAnswer : pressed;
}

}  // namespace

std::vector<MessageBoxButton> MessageBoxButtons(uint32_t flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
      return {{IDYES, "Yes"}, {IDNO, "No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
    default:
      return {{IDOK, "OK"}};
  }
}

int32_t DefaultMessageBoxAnswer(uint32_t flags) {
  const std::vector<MessageBoxButton> buttons = MessageBoxButtons(flags);
  const size_t index = (flags & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index].answer : buttons.front().answer;
}

int32_t DismissedMessageBoxAnswer(uint32_t flags) {
  const std::vector<MessageBoxButton> buttons = MessageBoxButtons(flags);
  for (const MessageBoxButton& button : buttons) {
    if (button.answer == IDCANCEL) return IDCANCEL;
  }
  for (const MessageBoxButton& button : buttons) {
    if (button.answer == IDNO) return IDNO;
  }
  return buttons.size() == 1 ? buttons.front().answer : DefaultMessageBoxAnswer(flags);
}

namespace {

std::string BoxLine(const MessageBoxRequest& request, const char* why, int32_t answer) {
  std::string line = "Silvaquen: ";
  if (!request.caption.empty()) line += request.caption + ": ";
  for (char c : request.text) {
    // One line per box: line breaks of the text become blanks.
    line += (c == '\r' || c == '\n') ? ' ' : c;
  }
  for (const MessageBoxButton& button : MessageBoxButtons(request.flags)) {
    if (button.answer == answer) line += std::string(" [") + why + "answered " + button.label + "]";
  }
  line += '\n';
  return line;
}

}  // namespace

std::string HeadlessMessageBoxLine(const MessageBoxRequest& request) {
  return BoxLine(request, "", DefaultMessageBoxAnswer(request.flags));
}

std::string UnaskedMessageBoxLine(const MessageBoxRequest& request) {
  return BoxLine(request, "not shown, the program ends for a quit signal: ", DismissedMessageBoxAnswer(request.flags));
}

bool MessageBoxDisplayAvailable() {
  if (IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && IsHeadlessDriver(SDL_GetCurrentVideoDriver())) return false;
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

int32_t ShowMessageBox(const MessageBoxRequest& request, SDL_Window* parent) {
  MessageBoxHandler handler;
  {
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    handler = gHandler;
  }
  if (handler) return handler(request);
  if (!MessageBoxDisplayAvailable()) {
    std::fputs(HeadlessMessageBoxLine(request).c_str(), stderr);
    return DefaultMessageBoxAnswer(request.flags);
  }
  return ShowWithSdl(request, parent);
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard<std::mutex> lock(gHandlerMutex);
  gHandler = std::move(handler);
}

}  // namespace platform
