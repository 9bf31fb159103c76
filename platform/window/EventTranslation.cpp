/*
 * Turns SDL events into Win32-style window messages, appended to the caller's list; one event may
 * give none, one or several. Translate sorts events by type and hands keys, pointer and window
 * changes to their own handlers. These share the pointer position, held buttons and modifiers, and
 * the window's origin, size and state, so events must be fed in the order they happened. Pointer
 * positions pass from window to client coordinates through the letterbox rectangle, which depends
 * on the sizes given to SetClientMapping. Keys pass from SDL codes to a virtual key and a scan
 * code through the lookup functions at the top.
 */
#include "platform/window/EventTranslation.h"

#include <SDL.h>

#include <cstring>

#include "platform/window/Presenter.h"

namespace platform {

namespace {

// SDL names a letter key by its lower-case character, so 'a' (97) gives 65, the code of 'A'. A
// result of 0 means no match, and VirtualKeyFromSdl then goes by position.
int32_t VirtualKeyFromCharacter(int32_t c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if (c >= '0' && c <= '9') return c;
  switch (c) {
    case ';': return VK_OEM_1;
    case '=': return VK_OEM_PLUS;
    case ',': return VK_OEM_COMMA;
    case '-': return VK_OEM_MINUS;
    case '.': return VK_OEM_PERIOD;
    case '/': return VK_OEM_2;
    case '`': return VK_OEM_3;
    case '[': return VK_OEM_4;
    case '\\': return VK_OEM_5;
    case ']': return VK_OEM_6;
    case '\'': return VK_OEM_7;
    default: return 0;
  }
}

// Names a key by its place on a US keyboard. SDL numbers the digits 1 to 9 and then 0, so '0'
// cannot join the range and has its own case, as has keypad 0. Left and right Ctrl, Shift and Alt
// share one virtual key; the scan code and extended flag tell them apart. A result of 0 makes
// TranslateKey drop the key.
int32_t VirtualKeyFromPosition(int32_t scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return VK_F1 + (scancode - SDL_SCANCODE_F1);
  // SDL keeps F13 to F24 in a block apart from F1 to F12, while the virtual keys run on without a
  // gap, so F13 is VK_F1 + 12.
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) return VK_F1 + 12 + (scancode - SDL_SCANCODE_F13);
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
  switch (scancode) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH: return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_APPLICATION: return VK_APPS;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return VK_CONTROL;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return VK_MENU;
    case SDL_SCANCODE_LGUI: return VK_LWIN;
    case SDL_SCANCODE_RGUI: return VK_RWIN;
    default: return 0;
  }
}

// Separates keys that share a number in BaseScanCode: 0x47 is Home with the flag and keypad 7
// without it, 0x1C is keypad Enter with it and Return without it. Right Shift is not listed
// because its code, 0x36, already differs from the left one's 0x2A.
bool IsExtendedKey(int32_t scancode) {
  switch (scancode) {
    case SDL_SCANCODE_INSERT:
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_DELETE:
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_PAGEDOWN:
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_KP_DIVIDE:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_PRINTSCREEN:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_APPLICATION: return true;
    default: return false;
  }
}

// Letters a to z in the first scan-code set, by position.
constexpr uint8_t kLetterScanCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// Keypad 1 to 9, then 0.
constexpr uint8_t kKeypadScanCodes[10] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x52};

// Scan codes stand for physical places, so the keyboard layout plays no part here. A key without
// an entry gives 0, and TranslateKey still sends its message as long as it has a virtual key.
uint32_t BaseScanCode(int32_t scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return kLetterScanCodes[scancode - SDL_SCANCODE_A];
  // Here 0 does belong to the range, nine places after 1: the key 1 gives 0x02 and the key 0 gives
  // 0x0B.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) return 0x02 + static_cast<uint32_t>(scancode - SDL_SCANCODE_1);
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) return 0x3B + static_cast<uint32_t>(scancode - SDL_SCANCODE_F1);
  // Keypad 0 follows keypad 9 in SDL's numbering, so it lands on index 9, the table's last entry.
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) return kKeypadScanCodes[scancode - SDL_SCANCODE_KP_1];
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 0x1C;
    case SDL_SCANCODE_ESCAPE: return 0x01;
    case SDL_SCANCODE_BACKSPACE: return 0x0E;
    case SDL_SCANCODE_TAB: return 0x0F;
    case SDL_SCANCODE_SPACE: return 0x39;
    case SDL_SCANCODE_MINUS: return 0x0C;
    case SDL_SCANCODE_EQUALS: return 0x0D;
    case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH: return 0x2B;
    case SDL_SCANCODE_SEMICOLON: return 0x27;
    case SDL_SCANCODE_APOSTROPHE: return 0x28;
    case SDL_SCANCODE_GRAVE: return 0x29;
    case SDL_SCANCODE_COMMA: return 0x33;
    case SDL_SCANCODE_PERIOD: return 0x34;
    case SDL_SCANCODE_SLASH:
    case SDL_SCANCODE_KP_DIVIDE: return 0x35;
    case SDL_SCANCODE_CAPSLOCK: return 0x3A;
    // F11 and F12 do not continue the run above, which ends with F10 at 0x44.
    case SDL_SCANCODE_F11: return 0x57;
    case SDL_SCANCODE_F12: return 0x58;
    case SDL_SCANCODE_PRINTSCREEN:
    case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
    case SDL_SCANCODE_SCROLLLOCK: return 0x46;
    case SDL_SCANCODE_PAUSE:
    case SDL_SCANCODE_NUMLOCKCLEAR: return 0x45;
    case SDL_SCANCODE_INSERT: return 0x52;
    case SDL_SCANCODE_HOME: return 0x47;
    case SDL_SCANCODE_PAGEUP: return 0x49;
    case SDL_SCANCODE_DELETE: return 0x53;
    case SDL_SCANCODE_END: return 0x4F;
    case SDL_SCANCODE_PAGEDOWN: return 0x51;
    case SDL_SCANCODE_RIGHT: return 0x4D;
    case SDL_SCANCODE_LEFT: return 0x4B;
    case SDL_SCANCODE_DOWN: return 0x50;
    case SDL_SCANCODE_UP: return 0x48;
    case SDL_SCANCODE_KP_MINUS: return 0x4A;
    case SDL_SCANCODE_KP_PLUS: return 0x4E;
    case SDL_SCANCODE_KP_PERIOD: return 0x53;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0x56;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return 0x1D;
    case SDL_SCANCODE_LSHIFT: return 0x2A;
    case SDL_SCANCODE_RSHIFT: return 0x36;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return 0x38;
    case SDL_SCANCODE_LGUI: return 0x5B;
    case SDL_SCANCODE_RGUI: return 0x5C;
    case SDL_SCANCODE_APPLICATION: return 0x5D;
    default: return 0;
  }
}

// Integer division rounding toward minus infinity.
int32_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  // C++ division cuts toward zero, so the quotient is one too high when there is a remainder and
  // the signs differ: -7 / 2 gives -3, and the floor is -4.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int32_t>(q);
}

}  // namespace

int32_t VirtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode) {
  // Keys of the number row and the letters follow the layout; keys whose
  // character is not plain ASCII (an accented letter) keep their position.
  if (sdlKeycode > 0 && sdlKeycode < 0x80) {
    // On a French layout the key in the US Q place has the character 'a' and so gives 'A'. Control
    // characters, such as the 13 of Return, give 0 here and are resolved by position.
    const int32_t byCharacter = VirtualKeyFromCharacter(sdlKeycode);
    if (byCharacter != 0) return byCharacter;
  }
  return VirtualKeyFromPosition(sdlScancode);
}

// Takes the position alone, so the scan code stays the same when the layout changes the virtual
// key.
KeyScanCode ScanCodeFromSdl(int32_t sdlScancode) {
  return KeyScanCode{BaseScanCode(sdlScancode), IsExtendedKey(sdlScancode)};
}

// Decodes UTF-8 and appends to out, keeping what is already there. Malformed input does not stop
// the conversion: it becomes U+FFFD and decoding goes on behind it.
void AppendUtf16Units(std::string_view utf8, std::vector<uint16_t>* out) {
  auto push = [out](uint32_t cp) {
    if (cp >= 0x10000) {
      // Values past 16 bits become a surrogate pair. For U+1F600, v is 0xF600; its top ten bits,
      // 0x3D, give 0xD83D and its low ten, 0x200, give 0xDE00.
      const uint32_t v = cp - 0x10000;
      out->push_back(static_cast<uint16_t>(0xD800u + (v >> 10)));
      out->push_back(static_cast<uint16_t>(0xDC00u + (v & 0x3FFu)));
    } else {
      out->push_back(static_cast<uint16_t>(cp));
    }
  };
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    size_t length = 0;
    uint32_t cp = 0;
    uint32_t min = 0;
    if (lead < 0x80) {
      push(lead);
      ++i;
      continue;
    }
    // C0 and C1 are left out because they could start nothing but an overlong form of an ASCII
    // character. In longer sequences min catches the same thing after decoding: E0 80 80 comes to
    // 0, below 0x800.
    if (lead >= 0xC2 && lead < 0xE0) {
      length = 2;
      cp = lead & 0x1Fu;
      min = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3;
      cp = lead & 0x0Fu;
      min = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      // Leads from F5 up would exceed U+10FFFF and go to the replacement branch; F4 can still
      // exceed it, which the check after the loop catches.
      length = 4;
      cp = lead & 0x07u;
      min = 0x10000;
    } else {
      push(0xFFFD);  // a stray continuation byte or an impossible lead
      ++i;
      continue;
    }
    size_t k = 1;
    while (k < length && i + k < utf8.size() && (static_cast<uint8_t>(utf8[i + k]) & 0xC0u) == 0x80u) {
      // A continuation byte adds 6 bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro sign.
      cp = (cp << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3Fu);
      ++k;
    }
    // A cut-short sequence is one replacement character for what it had.
    if (k < length || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    push(cp);
    // k counts the bytes accepted so far, so a byte that broke the sequence is read again as a
    // lead: E2 82 41 gives U+FFFD and then 'A'.
    i += k;
  }
}

// Stores sizes alone. The letterbox rectangle is worked out anew at each mapping, so a later
// SIZE_CHANGED event, which updates the window size, takes effect without another call.
void EventTranslator::SetClientMapping(int32_t windowWidth, int32_t windowHeight, int32_t clientWidth,
                                       int32_t clientHeight) {
  mWindowWidth = windowWidth;
  mWindowHeight = windowHeight;
  mClientWidth = clientWidth;
  mClientHeight = clientHeight;
}

// Shifts by the picture's corner and scales by client size over picture size. With the picture at
// x 240 and 1440 wide for a 640-wide client, window x 243 gives 3 * 640 / 1440, so 1. Points in
// the border fall outside the client: x 0 gives -107, where rounding toward zero would also pull x
// 239 onto column 0. An empty or unscaled picture passes points through unchanged.
void EventTranslator::MapToClient(int32_t windowX, int32_t windowY, int32_t* clientX, int32_t* clientY) const {
  const PresentRect r = LetterboxRect(mClientWidth, mClientHeight, mWindowWidth, mWindowHeight);
  if (r.mWidth <= 0 || r.mHeight <= 0 || (r.mWidth == mClientWidth && r.mHeight == mClientHeight && r.mX == 0 &&
                                           r.mY == 0)) {
    *clientX = windowX;
    *clientY = windowY;
    return;
  }
  *clientX = FloorDiv(int64_t{windowX - r.mX} * mClientWidth, r.mWidth);
  *clientY = FloorDiv(int64_t{windowY - r.mY} * mClientHeight, r.mHeight);
}

// Negating before and after FloorDiv rounds up. With the picture at x 240 and 1440 wide for a
// 640-wide client, client x 1 starts at 2.25 pixels and gives 240 + 3 = 243, which MapToClient
// turns back into 1; 242 would still map to 0.
void EventTranslator::MapToWindow(int32_t clientX, int32_t clientY, int32_t* windowX, int32_t* windowY) const {
  const PresentRect r = LetterboxRect(mClientWidth, mClientHeight, mWindowWidth, mWindowHeight);
  if (r.mWidth <= 0 || r.mHeight <= 0) {
    *windowX = clientX;
    *windowY = clientY;
    return;
  }
  // The first window pixel whose left (top) edge maps into the client pixel.
  *windowX = r.mX - FloorDiv(-int64_t{clientX} * r.mWidth, mClientWidth);
  *windowY = r.mY - FloorDiv(-int64_t{clientY} * r.mHeight, mClientHeight);
}

// A real change of mode drops mMaximized, so the next SIZE_CHANGED reports SIZE_RESTORED. Setting
// the same mode again leaves it alone.
void EventTranslator::SetFullScreen(bool fullScreen) {
  if (fullScreen != mFullScreen) mMaximized = false;
  mFullScreen = fullScreen;
}

// mButtons already holds MK_ bits, so the modifiers are simply added. Alt has no bit here.
uint32_t EventTranslator::GetKeyFlags() const {
  uint32_t flags = mButtons;
  if (mShiftDown) flags |= MK_SHIFT;
  if (mCtrlDown) flags |= MK_CONTROL;
  return flags;
}

// Clears the held state without producing any release messages.
void EventTranslator::ForgetHeldInput() {
  mButtons = 0;
  mShiftDown = mCtrlDown = mAltDown = false;
}

// Stores the client position that later messages carry, key and wheel messages included, so
// handlers call this before they build their points. While the window size is unknown (0 or less)
// the pointer counts as inside.
void EventTranslator::NotePointer(int32_t windowX, int32_t windowY) {
  MapToClient(windowX, windowY, &mPointerX, &mPointerY);
  // Captured input keeps coming from outside the window.
  mPointerInside = mWindowWidth <= 0 || (windowX >= 0 && windowY >= 0 && windowX < mWindowWidth &&
                                         windowY < mWindowHeight);
}

void EventTranslator::Translate(const SDL_Event& event, uint32_t time, std::vector<Message>* out) {
  Message base;
  base.mWindow = kMainWindowId;
  base.mTime = time;
  // An id of 0 on either side matches, so events also pass before mSdlWindowId is set.
  auto forUs = [this](uint32_t windowId) { return mSdlWindowId == 0 || windowId == 0 || windowId == mSdlWindowId; };
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (forUs(event.key.windowID)) TranslateKey(event, base, out);
      return;
    // Text is dropped while Alt is held without Ctrl. With both held, which is how AltGr appears
    // on Windows, the text is a real character and passes.
    case SDL_TEXTINPUT: {
      // With Alt held the key's own system character was sent already.
      if (!forUs(event.text.windowID) || (mAltDown && !mCtrlDown)) return;
      std::vector<uint16_t> units;
      AppendUtf16Units(std::string_view(event.text.text, strnlen(event.text.text, sizeof(event.text.text))),
                       &units);
      base.mPointX = mPointerX;
      base.mPointY = mPointerY;
      // One WM_CHAR goes out per UTF-16 unit, so a character beyond U+FFFF arrives as two
      // messages, high surrogate first.
      for (uint16_t u : units) {
        Message m = base;
        m.mMessage = WM_CHAR;
        m.mWParam = u;
        m.mLParam = 1;
        out->push_back(m);
      }
      return;
    }
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      // Touch screens also send pointer events of their own.
      if (event.type == SDL_MOUSEMOTION && event.motion.which == SDL_TOUCH_MOUSEID) return;
      if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
          event.button.which == SDL_TOUCH_MOUSEID)
        return;
      TranslatePointer(event, base, out);
      return;
    case SDL_WINDOWEVENT:
      if (forUs(event.window.windowID)) TranslateWindowEvent(event, base, out);
      return;
    case SDL_DISPLAYEVENT: {
      // Display events carry no window id, so there is no forUs test.
      Message m = base;
      m.mMessage = WM_DISPLAYCHANGE;
      out->push_back(m);
      return;
    }
    case SDL_QUIT: {
      Message m = base;
      // Quitting concerns the application, so it is addressed to kInvisibleWindowId, while closing
      // the window itself sends WM_CLOSE to the main window.
      m.mWindow = kInvisibleWindowId;
      m.mMessage = WM_CLOSE;
      out->push_back(m);
      return;
    }
    default:
      return;
  }
}

void EventTranslator::TranslateKey(const SDL_Event& event, Message base, std::vector<Message>* out) {
  const SDL_Keysym& ks = event.key.keysym;
  const bool down = event.type == SDL_KEYDOWN;
  const int32_t vk = VirtualKeyFromSdl(ks.sym, ks.scancode);
  if (vk == 0) return;
  // Held modifiers, from the event and from the keys seen.
  if (vk == VK_SHIFT) mShiftDown = down;
  // Updated before system is worked out, so pressing Ctrl while Alt is held already gives
  // WM_KEYDOWN and not WM_SYSKEYDOWN.
  if (vk == VK_CONTROL) mCtrlDown = down;
  if (vk == VK_MENU) mAltDown = down;
  // Either source is enough: a modifier whose press was not seen here, or was forgotten on focus
  // loss, can still show up in ks.mod.
  const bool shift = mShiftDown || (ks.mod & KMOD_SHIFT) != 0;
  const bool ctrl = mCtrlDown || (ks.mod & KMOD_CTRL) != 0;
  const bool alt = mAltDown || ((ks.mod & KMOD_ALT) != 0 && vk != VK_MENU);
  // Alt combinations, Alt itself and F10 are system keys, as in Win32. Ctrl cancels this, so
  // Ctrl+Alt combinations stay ordinary keys.
  const bool system = !ctrl && (alt || vk == VK_MENU || vk == VK_F10);

  const KeyScanCode scan = ScanCodeFromSdl(ks.scancode);
  base.mPointX = mPointerX;
  base.mPointY = mPointerY;
  Message key = base;
  key.mMessage = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  key.mWParam = static_cast<uint64_t>(vk);
  // The Alt flag is left off for F10 pressed alone, which is a system key without Alt. The last
  // two arguments say whether the key was already down, true for a release or an auto-repeat, and
  // whether it is being released.
  key.mLParam = MakeKeyLParam(scan.mCode, scan.mExtended, system && (alt || vk == VK_MENU),
                              !down || event.key.repeat != 0, !down);
  out->push_back(key);
  if (!down) return;

  // The characters text input does not give.
  int32_t ch = 0;
  switch (vk) {
    case VK_TAB: ch = ctrl ? 0 : '\t'; break;
    case VK_RETURN: ch = ctrl ? '\n' : '\r'; break;
    case VK_BACK: ch = ctrl ? 0x7F : 0x08; break;
    case VK_ESCAPE: ch = 0x1B; break;
    default:
      // Translate withholds text while Alt alone is held, so printable ASCII keys get their
      // character here. Alt and F10 are system keys that have none.
      if (system && vk != VK_MENU && vk != VK_F10 && ks.sym >= 0x20 && ks.sym < 0x7F) {
        ch = ks.sym;
        const bool caps = (ks.mod & KMOD_CAPS) != 0;
        // Shift and Caps Lock cancel each other: Alt+F gives 'F' with one of them and 'f' with
        // both or neither.
        if (ch >= 'a' && ch <= 'z' && (shift != caps)) ch = ch - 'a' + 'A';
      }
      break;
  }
  if (ch == 0) return;
  Message character = base;
  // Follows the key's own kind, so Alt+Enter gives WM_SYSKEYDOWN and then WM_SYSCHAR with 13.
  character.mMessage = system ? WM_SYSCHAR : WM_CHAR;
  character.mWParam = static_cast<uint64_t>(ch);
  character.mLParam = key.mLParam;
  out->push_back(character);
}

// Motion and buttons break out of the switch to the shared ending, which adds flags and point. The
// window test is repeated per case because the id sits in a different member of the event union.
void EventTranslator::TranslatePointer(const SDL_Event& event, Message base, std::vector<Message>* out) {
  Message m = base;
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (!(mSdlWindowId == 0 || event.motion.windowID == 0 || event.motion.windowID == mSdlWindowId)) return;
      NotePointer(event.motion.x, event.motion.y);
      m.mMessage = WM_MOUSEMOVE;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!(mSdlWindowId == 0 || event.button.windowID == 0 || event.button.windowID == mSdlWindowId)) return;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // Every second press in a row is a double click.
      const bool doubleClick = down && event.button.clicks >= 2 && event.button.clicks % 2 == 0;
      uint32_t flag = 0;
      switch (event.button.button) {
        case SDL_BUTTON_LEFT:
          flag = MK_LBUTTON;
          m.mMessage = down ? (doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
          break;
        case SDL_BUTTON_RIGHT:
          flag = MK_RBUTTON;
          m.mMessage = down ? (doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
          break;
        case SDL_BUTTON_MIDDLE:
          flag = MK_MBUTTON;
          m.mMessage = down ? (doubleClick ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
          break;
        default:
          // Other buttons give no message and leave the held flags and pointer position as they
          // were.
          return;
      }
      // Changed before GetKeyFlags is read below, so a press message includes its own button and a
      // release message does not.
      if (down) mButtons |= flag;
      else mButtons &= ~flag;
      NotePointer(event.button.x, event.button.y);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (!(mSdlWindowId == 0 || event.wheel.windowID == 0 || event.wheel.windowID == mSdlWindowId)) return;
      int32_t notches = event.wheel.y;
      // SDL reports flipped scrolling with the sign reversed; negating it restores the usual
      // direction.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) return;
      m.mMessage = WM_MOUSEWHEEL;
      // A wheel event uses the position stored by the last motion or button event. Two notches
      // toward the user give -2 * kWheelDelta.
      m.mWParam = MakeWheelWParam(notches * kWheelDelta, GetKeyFlags());
      // The wheel's point is on the screen.
      m.mLParam = MakePointLParam(mOriginX + mPointerX, mOriginY + mPointerY);
      m.mPointX = mPointerX;
      m.mPointY = mPointerY;
      out->push_back(m);
      // Returns here because the shared ending would overwrite the wheel amount and the screen
      // point.
      return;
    }
    default:
      return;
  }
  m.mWParam = GetKeyFlags();
  m.mLParam = MakePointLParam(mPointerX, mPointerY);
  m.mPointX = mPointerX;
  m.mPointY = mPointerY;
  out->push_back(m);
}

// Updates the window state the other handlers depend on and reports changes as messages. Entering
// and leaving set a flag without a message.
void EventTranslator::TranslateWindowEvent(const SDL_Event& event, Message base, std::vector<Message>* out) {
  base.mPointX = mPointerX;
  base.mPointY = mPointerY;
  auto emit = [&](uint32_t id, uint64_t wParam, int64_t lParam) {
    Message m = base;
    m.mMessage = id;
    m.mWParam = wParam;
    m.mLParam = lParam;
    out->push_back(m);
  };
  const int32_t d1 = event.window.data1;
  const int32_t d2 = event.window.data2;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED: emit(WM_PAINT, 0, 0); return;
    case SDL_WINDOWEVENT_MOVED:
      // Kept for the wheel message, which needs the window's place on the screen.
      mOriginX = d1;
      mOriginY = d2;
      emit(WM_MOVE, 0, MakePointLParam(d1, d2));
      return;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Stored even while minimized, when no message goes out, because MAXIMIZED and RESTORED
      // carry no size and report this one.
      mWindowWidth = d1;
      mWindowHeight = d2;
      if (!mMinimized) emit(WM_SIZE, mMaximized ? SIZE_MAXIMIZED : SIZE_RESTORED, MakePointLParam(d1, d2));
      return;
    case SDL_WINDOWEVENT_MINIMIZED:
      // A repeated minimize event sends nothing. mMaximized is left as it is.
      if (mMinimized) return;
      mMinimized = true;
      emit(WM_SIZE, SIZE_MINIMIZED, 0);
      return;
    case SDL_WINDOWEVENT_MAXIMIZED:
      mMinimized = false;
      mMaximized = true;
      emit(WM_SIZE, SIZE_MAXIMIZED, MakePointLParam(mWindowWidth, mWindowHeight));
      return;
    case SDL_WINDOWEVENT_RESTORED:
      mMinimized = false;
      mMaximized = false;
      emit(WM_SIZE, SIZE_RESTORED, MakePointLParam(mWindowWidth, mWindowHeight));
      return;
    case SDL_WINDOWEVENT_ENTER: mPointerInside = true; return;
    case SDL_WINDOWEVENT_LEAVE: mPointerInside = false; return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // Repeated focus events are dropped, so the application sees gains and losses in turn.
      if (mActive) return;
      mActive = true;
      emit(WM_ACTIVATEAPP, 1, 0);
      emit(WM_SETFOCUS, 0, 0);
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (!mActive) return;
      mActive = false;
      // Keys and buttons let go elsewhere never come back here.
      ForgetHeldInput();
      // Receivers get no key-up or button-up for input held at this moment, so these two messages
      // are their sign to let go of it.
      emit(WM_ACTIVATEAPP, 0, 0);
      emit(WM_KILLFOCUS, 0, 0);
      return;
    case SDL_WINDOWEVENT_CLOSE: emit(WM_CLOSE, 0, 0); return;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: emit(WM_DISPLAYCHANGE, 0, 0); return;
    default: return;
  }
}

}  // namespace platform
