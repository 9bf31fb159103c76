#pragma once
// Window message records. They keep the message numbers, virtual-key codes
// and parameter layouts of the platform the game was first made for: demo
// files store them, and the message queue's rules are written in them.
#include <cstdint>

namespace platform {

enum MessageId : uint32_t {
  WM_NULL = 0x0000,
  WM_DESTROY = 0x0002,
  WM_MOVE = 0x0003,
  WM_SIZE = 0x0005,
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_ENABLE = 0x000A,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_QUERYOPEN = 0x0013,
  WM_ERASEBKGND = 0x0014,
  WM_SYSCOLORCHANGE = 0x0015,
  WM_ENDSESSION = 0x0016,
  WM_ACTIVATEAPP = 0x001C,
  WM_SETCURSOR = 0x0020,
  WM_DISPLAYCHANGE = 0x007E,
  WM_NCLBUTTONDOWN = 0x00A1,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_SYSCHAR = 0x0106,
  WM_SYSCOMMAND = 0x0112,
  WM_TIMER = 0x0113,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_RBUTTONDBLCLK = 0x0206,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  WM_MBUTTONDBLCLK = 0x0209,
  WM_MOUSEWHEEL = 0x020A,
  // First number free for messages of the program's own.
  WM_USER = 0x0400,
  // A second instance of the program asks this one to come to the front.
  WM_INSTANCE_NOTIFY = 0xC000,
  // The window manager switched the window of its own (its full-screen key,
  // a tool's request): wParam 1 when it made the window full screen, 0 when
  // it gave the window back.
  WM_MANAGER_FULLSCREEN = 0xC001,
};

// WM_SYSCOMMAND wParam values.
enum SysCommand : uint32_t { SC_CLOSE = 0xF060, SC_SCREENSAVE = 0xF140, SC_MONITORPOWER = 0xF170 };

// Key and button flags in the wParam of pointer messages.
enum MouseKeyFlag : uint32_t {
  MK_LBUTTON = 0x0001,
  MK_RBUTTON = 0x0002,
  MK_SHIFT = 0x0004,
  MK_CONTROL = 0x0008,
  MK_MBUTTON = 0x0010,
};

// How a window is shown; also the state a window's placement reports.
enum ShowCommand : int32_t {
  SW_HIDE = 0,
  SW_SHOWNORMAL = 1,
  SW_SHOWMINIMIZED = 2,
  SW_SHOWMAXIMIZED = 3,
  SW_SHOWNOACTIVATE = 4,
  SW_SHOW = 5,
  SW_MINIMIZE = 6,
  SW_RESTORE = 9,
};

// WM_SIZE wParam values.
enum SizeKind : uint32_t { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

// Virtual-key codes.
enum VirtualKey : int32_t {
  VK_LBUTTON = 0x01,
  VK_RBUTTON = 0x02,
  VK_MBUTTON = 0x04,
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_PAUSE = 0x13,
  VK_CAPITAL = 0x14,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_SNAPSHOT = 0x2C,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_0 = 0x30,
  VK_A = 0x41,
  VK_LWIN = 0x5B,
  VK_RWIN = 0x5C,
  VK_APPS = 0x5D,
  VK_NUMPAD0 = 0x60,
  VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B,
  VK_SUBTRACT = 0x6D,
  VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F,
  VK_F1 = 0x70,
  VK_F4 = 0x73,
  VK_F10 = 0x79,
  VK_F11 = 0x7A,
  VK_F12 = 0x7B,
  VK_F24 = 0x87,
  VK_NUMLOCK = 0x90,
  VK_SCROLL = 0x91,
  VK_OEM_1 = 0xBA,
  VK_OEM_PLUS = 0xBB,
  VK_OEM_COMMA = 0xBC,
  VK_OEM_MINUS = 0xBD,
  VK_OEM_PERIOD = 0xBE,
  VK_OEM_2 = 0xBF,
  VK_OEM_3 = 0xC0,
  VK_OEM_4 = 0xDB,
  VK_OEM_5 = 0xDC,
  VK_OEM_6 = 0xDD,
  VK_OEM_7 = 0xDE,
  VK_OEM_102 = 0xE2,
};

// Wheel movement of one notch.
constexpr int32_t kWheelDelta = 120;

// Window handles are plain ids: 1 the main window, 2 the invisible one.
using WindowId = uint32_t;
constexpr WindowId kMainWindowId = 1;
constexpr WindowId kInvisibleWindowId = 2;

struct Message {
  WindowId mWindow = 0;
  uint32_t mMessage = WM_NULL;
  uint64_t mWParam = 0;
  int64_t mLParam = 0;
  uint32_t mTime = 0;
  int32_t mPointX = 0;
  int32_t mPointY = 0;
};

// x in the low word, y in the high word, each as 16 bits.
inline int64_t MakePointLParam(int32_t x, int32_t y) {
  return static_cast<int64_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                              static_cast<uint16_t>(x));
}
inline int32_t GetXLParam(int64_t lParam) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(lParam) & 0xFFFFu));
}
inline int32_t GetYLParam(int64_t lParam) {
  return static_cast<int16_t>(static_cast<uint16_t>((static_cast<uint64_t>(lParam) >> 16) & 0xFFFFu));
}
// Wheel messages carry the signed distance in the high word of wParam.
inline uint64_t MakeWheelWParam(int32_t delta, uint32_t keyFlags = 0) {
  return (static_cast<uint64_t>(static_cast<uint16_t>(delta)) << 16) | (keyFlags & 0xFFFFu);
}
inline int32_t GetWheelDelta(uint64_t wParam) { return static_cast<int16_t>(static_cast<uint16_t>(wParam >> 16)); }

// Key messages: repeat count in bits 0-15, scan code in 16-23, extended key
// in 24, Alt held in 29, key already down in 30, key going up in 31.
inline int64_t MakeKeyLParam(uint32_t scanCode, bool extended, bool altHeld, bool wasDown, bool goingUp) {
  uint32_t l = 1u | ((scanCode & 0xFFu) << 16);
  if (extended) l |= 1u << 24;
  if (altHeld) l |= 1u << 29;
  if (wasDown) l |= 1u << 30;
  if (goingUp) l |= 1u << 31;
  return static_cast<int64_t>(l);
}

inline bool IsPointerMessage(uint32_t message) { return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK; }

}  // namespace platform
