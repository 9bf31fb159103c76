#pragma once

// SDL events as window message records (platform/window/Messages.h): the message
// numbers, virtual-key codes and parameter layouts the program was written
// for, so that the queue rules and the demo files see what they expect.
//
// - Pointer: moves, button presses and releases; SDL's click count makes
//   every second press a double click. Positions are mapped from the window
//   to the client size the program draws at, through the letterboxed frame.
// - Wheel: one notch is 120, in the high word of wParam.
// - Keys: Alt held (without Ctrl), the Alt key itself and F10 give the
//   system-key messages. Tab, Enter, Backspace and Esc add the character the
//   program expects after the key; with Alt held every key with a character
//   adds a system character instead of text.
// - Text input: one character message per UTF-16 unit.
// - Window: activation and focus, move, size and minimise, paint, close;
//   quitting the program (a signal) closes the invisible window.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/window/Messages.h"

union SDL_Event;

namespace platform {

// Letters, digits and punctuation follow the keyboard layout (the key's
// character); every other key its position. 0 for keys the program has no
// code for.
int32_t VirtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode);

// The key's scan code in the PC keyboard's first set.
struct KeyScanCode {
  uint32_t mCode = 0;
  bool mExtended = false;
};
KeyScanCode ScanCodeFromSdl(int32_t sdlScancode);

// Appends the UTF-16 units of a UTF-8 text; malformed bytes become U+FFFD.
void AppendUtf16Units(std::string_view utf8, std::vector<uint16_t>* out);

class EventTranslator {
 public:
  // Events of other SDL windows are ignored; 0 takes every window's.
  void SetSdlWindowId(uint32_t id) { mSdlWindowId = id; }
  // The window's size in SDL's units and the client size the program draws
  // at.
  void SetClientMapping(int32_t windowWidth, int32_t windowHeight, int32_t clientWidth, int32_t clientHeight);
  void SetWindowOrigin(int32_t x, int32_t y) {
    mOriginX = x;
    mOriginY = y;
  }
  void SetActive(bool active) { mActive = active; }
  void SetPointerInside(bool inside) { mPointerInside = inside; }
  void SetMinimized(bool minimized) { mMinimized = minimized; }
  // The window's mode. A change of it ends a maximise: the program answers
  // a maximise by going full screen, and a window out of full screen has a
  // size of its own until the window manager maximises it again. Kept, the
  // maximise would call every later size of the window maximised.
  void SetFullScreen(bool fullScreen);

  // Appends the messages one event stands for (often none).
  void Translate(const SDL_Event& event, uint32_t time, std::vector<Message>* out);

  bool IsActive() const { return mActive; }
  bool IsMinimized() const { return mMinimized; }
  bool IsMaximized() const { return mMaximized; }
  bool IsPointerInside() const { return mPointerInside; }
  int32_t GetPointerX() const { return mPointerX; }
  int32_t GetPointerY() const { return mPointerY; }
  int32_t GetWindowX() const { return mOriginX; }
  int32_t GetWindowY() const { return mOriginY; }
  // MK_ flags of the buttons and modifiers held.
  uint32_t GetKeyFlags() const;
  // Forgets held buttons and keys (focus lost).
  void ForgetHeldInput();

  // A window position as a client position.
  void MapToClient(int32_t windowX, int32_t windowY, int32_t* clientX, int32_t* clientY) const;
  // A window position that maps to the client pixel: MapToClient's way back.
  void MapToWindow(int32_t clientX, int32_t clientY, int32_t* windowX, int32_t* windowY) const;

 private:
  void TranslateKey(const SDL_Event& event, Message base, std::vector<Message>* out);
  void TranslateWindowEvent(const SDL_Event& event, Message base, std::vector<Message>* out);
  void TranslatePointer(const SDL_Event& event, Message base, std::vector<Message>* out);
  void NotePointer(int32_t windowX, int32_t windowY);

  uint32_t mSdlWindowId = 0;
  int32_t mWindowWidth = 0;
  int32_t mWindowHeight = 0;
  int32_t mClientWidth = 0;
  int32_t mClientHeight = 0;
  int32_t mOriginX = 0;
  int32_t mOriginY = 0;
  bool mActive = false;
  bool mMinimized = false;
  bool mMaximized = false;
  bool mFullScreen = false;
  bool mPointerInside = false;
  int32_t mPointerX = 0;
  int32_t mPointerY = 0;
  uint32_t mButtons = 0;  // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON
  bool mShiftDown = false;
  bool mCtrlDown = false;
  bool mAltDown = false;
};

}  // namespace platform
