#include "platform/window/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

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
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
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

std::string HeadlessMessageBoxLine(const MessageBoxRequest& request) {
  std::string line = "Silvaquen: ";
  if (!request.caption.empty()) line += request.caption + ": ";
  for (char c : request.text) {
    // One line per box: line breaks of the text become blanks.
    line += (c == '\r' || c == '\n') ? ' ' : c;
  }
  const int32_t answer = DefaultMessageBoxAnswer(request.flags);
  for (const MessageBoxButton& button : MessageBoxButtons(request.flags)) {
    if (button.answer == answer) line += std::string(" [answered ") + button.label + "]";
  }
  line += '\n';
  return line;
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
