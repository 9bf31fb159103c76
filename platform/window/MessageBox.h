#pragma once

// System message boxes on SDL. Callers pass the flag and result numbers of
// the platform the game was first made for (MB_YESNO, IDYES, ...), which the
// game's code and its data expect.
//
// Without a display (no X11 or Wayland display, or SDL's dummy or offscreen
// video driver) nobody can be asked: the box is written to stderr and
// answered with its default button. Tests install a handler of their own.
//
// A SIGTERM or SIGINT while a box is up closes it, answered as dismissed,
// and the quit it stands for waits in the event queue as ever: the program
// ends as it would without the box.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform {

enum MessageBoxFlag : uint32_t {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_TYPEMASK = 0xF,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_ICONMASK = 0xF0,
  MB_DEFBUTTON1 = 0x000,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
  MB_DEFMASK = 0xF00,
};

enum MessageBoxAnswer : int32_t {
  IDOK = 1,
  IDCANCEL = 2,
  IDABORT = 3,
  IDRETRY = 4,
  IDIGNORE = 5,
  IDYES = 6,
  IDNO = 7,
};

struct MessageBoxButton {
  int32_t answer;
  const char* label;
};

// Texts are UTF-8.
struct MessageBoxRequest {
  std::string text;
  std::string caption;
  uint32_t flags = MB_OK;
};

// The buttons of the flags' button set, left to right.
std::vector<MessageBoxButton> MessageBoxButtons(uint32_t flags);
// The answer of the default button (MB_DEFBUTTONn; the first when n is
// beyond the set).
int32_t DefaultMessageBoxAnswer(uint32_t flags);
// The answer when the box is closed without a button: Cancel when there is
// one, No for Yes/No, else the only button.
int32_t DismissedMessageBoxAnswer(uint32_t flags);
// The stderr form of a box nobody can see, one line ended by '\n'.
std::string HeadlessMessageBoxLine(const MessageBoxRequest& request);
// The same of a box not put up because the program ends for a quit signal,
// answered as dismissed.
std::string UnaskedMessageBoxLine(const MessageBoxRequest& request);

// True when a message box can be put on a screen.
bool MessageBoxDisplayAvailable();

// Shows a modal box (over parent when given) and returns the answer.
int32_t ShowMessageBox(const MessageBoxRequest& request, SDL_Window* parent = nullptr);

// Replaces how boxes are shown, for every later ShowMessageBox; an empty
// handler restores the real one.
using MessageBoxHandler = std::function<int32_t(const MessageBoxRequest&)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace platform
