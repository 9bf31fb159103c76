/*
 * Hand-built SDL events are fed to an EventTranslator, and the Win32-style messages that come out
 * are compared with tables of expected ones. Small builders make the events, Feed runs a list of
 * them through one translator and collects its messages, and ExpectMessages compares them one by
 * one. The translator carries state from event to event (buttons held, the last pointer place,
 * focus, minimised or maximised), so the order of the events in a row is part of the test. Table
 * rows get a fresh translator each, which keeps one row's state out of the next. The last tests
 * read that state and the key code functions directly.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/window/EventTranslation.h"

namespace platform {
namespace {

// One expected message: number, wParam, and lParam unless kAnyL.
constexpr int64_t kAnyL = -1;
// Rows are written as brace lists, so the order of the fields matters. Leaving out the lParam
// means it is not compared, and leaving out the window means the main one. Since kAnyL is -1, a
// row cannot ask for an lParam of exactly -1.
struct Expect {
  uint32_t mMessage;
  uint64_t mWParam;
  int64_t mLParam = kAnyL;
  WindowId mWindow = kMainWindowId;
};

// Puts all messages on one line, since a failure is easier to read when the whole sequence is seen
// and not only the message that differs.
std::string Describe(const std::vector<Message>& got) {
  std::string s;
  // The longest entry takes 63 characters (a 10-digit window, 8 hex digits for the message and 16
  // for each parameter, with their prefixes), so nothing is cut. A longer format needs a larger
  // buffer.
  char buf[96];
  for (const Message& m : got) {
    std::snprintf(buf, sizeof buf, "[w%u %#x %#llx %#llx] ", m.mWindow, m.mMessage,
                  static_cast<unsigned long long>(m.mWParam), static_cast<unsigned long long>(m.mLParam));
    s += buf;
  }
  return s;
}

void ExpectMessages(const std::vector<Message>& got, const std::vector<Expect>& want, const std::string& what) {
  // ASSERT leaves this function when the counts differ, so the loop below cannot index past the
  // end of got. It does not leave the calling test: the remaining rows of a table still run.
  ASSERT_EQ(got.size(), want.size()) << what << ": " << Describe(got);
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].mMessage, want[i].mMessage) << what << " #" << i << ": " << Describe(got);
    EXPECT_EQ(got[i].mWParam, want[i].mWParam) << what << " #" << i << ": " << Describe(got);
    if (want[i].mLParam != kAnyL) {
      EXPECT_EQ(got[i].mLParam, want[i].mLParam) << what << " #" << i;
    }
    EXPECT_EQ(got[i].mWindow, want[i].mWindow) << what << " #" << i;
  }
}

// The modifiers are given by the caller as SDL reports them, with the key itself already counted:
// a press of Alt carries KMOD_LALT, its release no longer does. Rows that press a modifier must
// therefore pass it in mod as well.
SDL_Event Key(bool down, SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // At most one byte less than the array is copied, and strncpy fills up a shorter text with
  // zeros. The texts used here are a few bytes long, so they end in a zero; a much longer one
  // would be cut, perhaps inside a character.
  std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
  return e;
}

// The event's own button state is not filled in. The MK_ flags expected with a move therefore have
// to come from Button events the translator saw before.
SDL_Event Motion(int32_t x, int32_t y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// clicks is SDL's running count of quick presses in one place: 1 for the first, 2 for the second
// and so on. It decides between a plain press and a double click.
SDL_Event Button(bool down, uint8_t button, uint8_t clicks, int32_t x, int32_t y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.clicks = clicks;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// A positive y turns the wheel away from the user. With flipped set, SDL means the opposite sign,
// so Wheel(1, true) is expected as -120 where Wheel(1) gives 120.
SDL_Event Wheel(int32_t y, bool flipped = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}

// A windowId of 0 is a placeholder in WindowEventTable, which puts its own window's id there
// before feeding the event. The other tests set no SDL window id and leave the 0 as it is.
SDL_Event WindowEvent(uint8_t what, int32_t d1 = 0, int32_t d2 = 0, uint32_t windowId = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = d1;
  e.window.data2 = d2;
  e.window.windowID = windowId;
  return e;
}

// Returns the messages of this call only, while the translator keeps its state. A test can thus
// call it several times on one translator and look at each step apart.
std::vector<Message> Feed(EventTranslator& t, const std::vector<SDL_Event>& events) {
  std::vector<Message> out;
  for (const SDL_Event& e : events) t.Translate(e, 0, &out);
  return out;
}

// lParam of a key message.
int64_t KeyL(uint32_t scan, bool extended = false, bool alt = false, bool wasDown = false, bool up = false) {
  // The expected value is built by the same function a caller of the translator would use, so
  // these rows prove the arguments, not the bit layout. The letter rows of KeyTable pin the layout
  // with literals: 0x001E0001 is repeat count 1 with scan code 0x1E in bits 16 to 23, 0x401E0001
  // adds bit 30 for a key that was down, and 0xC01E0001 also bit 31 for a release.
  return MakeKeyLParam(scan, extended, alt, wasDown, up);
}

TEST(EventTranslation, KeyTable) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Expect> want;
  };
  // The virtual key follows the layout and the scan code the place on the keyboard: 'a' on the Q
  // key gives 'A' with 0x10. A character with no virtual key of its own, such as 0xE9, falls back
  // to the key's place, here '2'. Letters give no WM_CHAR, as theirs comes with SDL's text event;
  // Tab, Enter, Backspace and Escape make theirs from the press. With Alt the press also makes the
  // WM_SYSCHAR, in upper case under Shift or Caps Lock. Ctrl with Alt turns the system messages
  // off.
  const Case cases[] = {
      {"letter down", {Key(true, 'a', SDL_SCANCODE_A)}, {{WM_KEYDOWN, 'A', 0x001E0001}}},
      {"letter up", {Key(false, 'a', SDL_SCANCODE_A)}, {{WM_KEYUP, 'A', 0xC01E0001}}},
      {"letter repeat", {Key(true, 'a', SDL_SCANCODE_A, 0, true)}, {{WM_KEYDOWN, 'A', 0x401E0001}}},
      {"layout moves letters", {Key(true, 'a', SDL_SCANCODE_Q)}, {{WM_KEYDOWN, 'A', KeyL(0x10)}}},
      {"accented key keeps its place", {Key(true, 0xE9, SDL_SCANCODE_2)}, {{WM_KEYDOWN, '2', KeyL(0x03)}}},
      {"digit", {Key(true, '7', SDL_SCANCODE_7)}, {{WM_KEYDOWN, '7', KeyL(0x08)}}},
      {"punctuation", {Key(true, '-', SDL_SCANCODE_MINUS)}, {{WM_KEYDOWN, VK_OEM_MINUS, KeyL(0x0C)}}},
      {"tab adds its character", {Key(true, SDLK_TAB, SDL_SCANCODE_TAB)},
       {{WM_KEYDOWN, VK_TAB, KeyL(0x0F)}, {WM_CHAR, '\t', KeyL(0x0F)}}},
      {"ctrl+tab has none", {Key(true, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL), Key(true, SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LCTRL)},
       {{WM_KEYDOWN, VK_CONTROL, KeyL(0x1D)}, {WM_KEYDOWN, VK_TAB}}},
      {"enter", {Key(true, SDLK_RETURN, SDL_SCANCODE_RETURN)}, {{WM_KEYDOWN, VK_RETURN, KeyL(0x1C)}, {WM_CHAR, '\r'}}},
      {"keypad enter is extended", {Key(true, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER)},
       {{WM_KEYDOWN, VK_RETURN, KeyL(0x1C, true)}, {WM_CHAR, '\r'}}},
      {"ctrl+enter is a line feed", {Key(true, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RCTRL)},
       {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\n'}}},
      {"backspace", {Key(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE)}, {{WM_KEYDOWN, VK_BACK}, {WM_CHAR, 8}}},
      {"repeated backspace repeats its character",
       {Key(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, true)},
       {{WM_KEYDOWN, VK_BACK, KeyL(0x0E, false, false, true)}, {WM_CHAR, 8}}},
      {"escape", {Key(true, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)}, {{WM_KEYDOWN, VK_ESCAPE, KeyL(0x01)}, {WM_CHAR, 27}}},
      {"escape up has no character", {Key(false, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)}, {{WM_KEYUP, VK_ESCAPE}}},
      {"alt alone", {Key(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT), Key(false, SDLK_LALT, SDL_SCANCODE_LALT)},
       {{WM_SYSKEYDOWN, VK_MENU, KeyL(0x38, false, true)}, {WM_SYSKEYUP, VK_MENU, KeyL(0x38, false, true, true, true)}}},
      {"alt+x",
       {Key(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT), Key(true, 'x', SDL_SCANCODE_X, KMOD_LALT),
        Key(false, 'x', SDL_SCANCODE_X, KMOD_LALT)},
       {{WM_SYSKEYDOWN, VK_MENU},
        {WM_SYSKEYDOWN, 'X', KeyL(0x2D, false, true)},
        {WM_SYSCHAR, 'x', KeyL(0x2D, false, true)},
        {WM_SYSKEYUP, 'X', KeyL(0x2D, false, true, true, true)}}},
      {"alt+shift+x", {Key(true, 'x', SDL_SCANCODE_X, KMOD_LALT | KMOD_LSHIFT)}, {{WM_SYSKEYDOWN, 'X'}, {WM_SYSCHAR, 'X'}}},
      {"alt+caps+x", {Key(true, 'x', SDL_SCANCODE_X, KMOD_LALT | KMOD_CAPS)}, {{WM_SYSKEYDOWN, 'X'}, {WM_SYSCHAR, 'X'}}},
      {"alt+1", {Key(true, '1', SDL_SCANCODE_1, KMOD_RALT)}, {{WM_SYSKEYDOWN, '1', KeyL(0x02, false, true)}, {WM_SYSCHAR, '1'}}},
      {"alt+enter", {Key(true, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT)}, {{WM_SYSKEYDOWN, VK_RETURN}, {WM_SYSCHAR, '\r'}}},
      {"alt+backspace", {Key(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_LALT)}, {{WM_SYSKEYDOWN, VK_BACK}, {WM_SYSCHAR, 8}}},
      {"alt+f4", {Key(true, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT)}, {{WM_SYSKEYDOWN, VK_F4, KeyL(0x3E, false, true)}}},
      {"key up after alt went up",
       {Key(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT), Key(true, 'x', SDL_SCANCODE_X, KMOD_LALT),
        Key(false, SDLK_LALT, SDL_SCANCODE_LALT), Key(false, 'x', SDL_SCANCODE_X)},
       {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'X'}, {WM_SYSCHAR, 'x'}, {WM_SYSKEYUP, VK_MENU}, {WM_KEYUP, 'X'}}},
      {"ctrl+alt is no system key", {Key(true, 'x', SDL_SCANCODE_X, KMOD_LALT | KMOD_LCTRL)}, {{WM_KEYDOWN, 'X', KeyL(0x2D)}}},
      {"f10 is a system key", {Key(true, SDLK_F10, SDL_SCANCODE_F10)}, {{WM_SYSKEYDOWN, 0x79, KeyL(0x44)}}},
      {"f12", {Key(true, SDLK_F12, SDL_SCANCODE_F12)}, {{WM_KEYDOWN, VK_F12, KeyL(0x58)}}},
      {"arrow is extended", {Key(true, SDLK_RIGHT, SDL_SCANCODE_RIGHT)}, {{WM_KEYDOWN, VK_RIGHT, KeyL(0x4D, true)}}},
      {"delete", {Key(true, SDLK_DELETE, SDL_SCANCODE_DELETE)}, {{WM_KEYDOWN, VK_DELETE, KeyL(0x53, true)}}},
      {"right shift", {Key(true, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT)}, {{WM_KEYDOWN, VK_SHIFT, KeyL(0x36)}}},
      {"right ctrl", {Key(true, SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL)}, {{WM_KEYDOWN, VK_CONTROL, KeyL(0x1D, true)}}},
      {"keypad 5", {Key(true, SDLK_KP_5, SDL_SCANCODE_KP_5)}, {{WM_KEYDOWN, VK_NUMPAD0 + 5, KeyL(0x4C)}}},
      {"keypad multiply", {Key(true, SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY)}, {{WM_KEYDOWN, VK_MULTIPLY, KeyL(0x37)}}},
      {"space", {Key(true, ' ', SDL_SCANCODE_SPACE)}, {{WM_KEYDOWN, VK_SPACE, KeyL(0x39)}}},
      {"key without a code", {Key(true, SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP)}, {}},
  };
  for (const Case& c : cases) {
    // A new translator for each row: a modifier or button that one row leaves held must not change
    // the messages of the next.
    EventTranslator t;
    ExpectMessages(Feed(t, c.events), c.want, c.name);
  }
}

TEST(EventTranslation, TextBecomesUtf16Units) {
  struct Case {
    const char* utf8;
    std::vector<uint64_t> units;
  };
  // A character above 0xFFFF becomes two messages: 0xD83D and 0xDE00 stand for 0x10000 + 0x3D *
  // 0x400 + 0x200 = 0x1F600. Bad input is replaced by 0xFFFD and never swallows a good character
  // after it, as the 'x' and 'y' rows show. The number of replacements matters too: the overlong
  // pair gives one for each byte, the encoded surrogate one for its three bytes.
  const Case cases[] = {
      {"a", {'a'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
      {"ab\xC3\xA9", {'a', 'b', 0xE9}},
      {"\xC3", {0xFFFD}},                  // cut short
      {"\x80x", {0xFFFD, 'x'}},            // stray continuation byte
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},      // overlong lead is refused
      {"\xED\xA0\x80", {0xFFFD}},          // a surrogate written in UTF-8
      {"\xE2\x82y", {0xFFFD, 'y'}},        // broken in the middle
  };
  for (const Case& c : cases) {
    EventTranslator t;
    const std::vector<Message> got = Feed(t, {Text(c.utf8)});
    std::vector<Expect> want;
    // The lParam is 1, a repeat count with no scan code, because a text event does not say which
    // key made it.
    for (uint64_t u : c.units) want.push_back({WM_CHAR, u, 1});
    ExpectMessages(got, want, c.utf8);
  }
}

TEST(EventTranslation, AltHeldTurnsTextIntoSystemCharactersOnly) {
  EventTranslator t;
  // The press of Q under Alt already gives the WM_SYSCHAR, so the text event that follows must add
  // nothing, or the character would arrive twice. Once Alt is up, text gives WM_CHAR again.
  const std::vector<Message> got = Feed(t, {Key(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT),
                                           Key(true, 'q', SDL_SCANCODE_Q, KMOD_LALT), Text("q"),
                                           Key(false, SDLK_LALT, SDL_SCANCODE_LALT), Text("r")});
  ExpectMessages(got, {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'Q'}, {WM_SYSCHAR, 'q'}, {WM_SYSKEYUP, VK_MENU}, {WM_CHAR, 'r'}},
                 "alt then text");
  // Alt Gr (Ctrl+Alt) types text like any key.
  EventTranslator gr;
  // With Ctrl in the modifiers too, the press of the right Alt is a plain WM_KEYDOWN. If it
  // counted as Alt held, the text would be dropped as in the case above and the character would be
  // lost.
  ExpectMessages(Feed(gr, {Key(true, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL),
                          Key(true, SDLK_RALT, SDL_SCANCODE_RALT, KMOD_LCTRL | KMOD_RALT), Text("\xE2\x82\xAC")}),
                 {{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, VK_MENU}, {WM_CHAR, 0x20AC}}, "alt gr");
}

TEST(EventTranslation, PointerTable) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Expect> want;
  };
  // A press has its own button in the flags, a release no longer does. Double clicks go by the
  // count being even, so 2 and 4 give one, while 1, 3 and 0 give a plain press. Positions outside
  // the window are passed on with their negative values, not clamped.
  const Case cases[] = {
      {"move", {Motion(10, 20)}, {{WM_MOUSEMOVE, 0, MakePointLParam(10, 20)}}},
      {"left click", {Button(true, SDL_BUTTON_LEFT, 1, 5, 6), Button(false, SDL_BUTTON_LEFT, 1, 5, 6)},
       {{WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(5, 6)}, {WM_LBUTTONUP, 0, MakePointLParam(5, 6)}}},
      {"every second press is a double click",
       {Button(true, SDL_BUTTON_LEFT, 1, 1, 1), Button(false, SDL_BUTTON_LEFT, 1, 1, 1),
        Button(true, SDL_BUTTON_LEFT, 2, 1, 1), Button(false, SDL_BUTTON_LEFT, 2, 1, 1),
        Button(true, SDL_BUTTON_LEFT, 3, 1, 1), Button(true, SDL_BUTTON_LEFT, 4, 1, 1)},
       {{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}, {WM_LBUTTONDBLCLK, MK_LBUTTON}, {WM_LBUTTONUP, 0},
        {WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONDBLCLK, MK_LBUTTON}}},
      {"a pushed press without a count is a single click", {Button(true, SDL_BUTTON_LEFT, 0, 1, 1)}, {{WM_LBUTTONDOWN, MK_LBUTTON}}},
      {"right double", {Button(true, SDL_BUTTON_RIGHT, 2, 3, 4)}, {{WM_RBUTTONDBLCLK, MK_RBUTTON, MakePointLParam(3, 4)}}},
      {"middle", {Button(true, SDL_BUTTON_MIDDLE, 1, 3, 4), Button(true, SDL_BUTTON_MIDDLE, 2, 3, 4)},
       {{WM_MBUTTONDOWN, MK_MBUTTON}, {WM_MBUTTONDBLCLK, MK_MBUTTON}}},
      {"buttons held show in moves",
       {Button(true, SDL_BUTTON_LEFT, 1, 0, 0), Button(true, SDL_BUTTON_RIGHT, 1, 0, 0), Motion(1, 1),
        Button(false, SDL_BUTTON_LEFT, 1, 1, 1), Motion(2, 2)},
       {{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON}, {WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON},
        {WM_LBUTTONUP, MK_RBUTTON}, {WM_MOUSEMOVE, MK_RBUTTON}}},
      {"modifiers show in pointer flags",
       {Key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), Key(true, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LSHIFT | KMOD_LCTRL),
        Motion(0, 0)},
       {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, VK_CONTROL}, {WM_MOUSEMOVE, MK_SHIFT | MK_CONTROL}}},
      {"side buttons are not the program's", {Button(true, SDL_BUTTON_X1, 1, 0, 0)}, {}},
      {"captured pointer outside the window", {Motion(-30, -7)}, {{WM_MOUSEMOVE, 0, MakePointLParam(-30, -7)}}},
      {"wheel away", {Motion(4, 5), Wheel(1)}, {{WM_MOUSEMOVE, 0}, {WM_MOUSEWHEEL, MakeWheelWParam(120), MakePointLParam(104, 205)}}},
      {"wheel toward, two notches", {Wheel(-2)}, {{WM_MOUSEWHEEL, MakeWheelWParam(-240)}}},
      {"flipped wheel", {Wheel(1, true)}, {{WM_MOUSEWHEEL, MakeWheelWParam(-120)}}},
      {"sideways wheel only", {Wheel(0)}, {}},
  };
  for (const Case& c : cases) {
    EventTranslator t;
    t.SetClientMapping(800, 600, 800, 600);
    // The origin differs from zero so that client and screen positions can be told apart. Moves
    // and buttons keep client positions, but a wheel message carries the last pointer place on the
    // screen: (4, 5) becomes (104, 205).
    t.SetWindowOrigin(100, 200);
    ExpectMessages(Feed(t, c.events), c.want, c.name);
  }
}

TEST(EventTranslation, PointerMapsThroughTheLetterbox) {
  struct Case {
    int32_t windowW, windowH, clientW, clientH, x, y, cx, cy;
  };
  // The client is scaled by the smaller of the two ratios and centred. A 1280 x 768 window over a
  // 1024 x 768 client has scale 1 and bars of (1280 - 1024) / 2 = 128, so x 128 maps to 0 and x
  // 100 to -28. At twice the size y 201 is 100.5 and becomes 100.
  const Case cases[] = {
      {1024, 768, 1024, 768, 17, 33, 17, 33},    // one to one
      {2048, 1536, 1024, 768, 100, 201, 50, 100},  // twice the size
      {1280, 768, 1024, 768, 128, 0, 0, 0},      // bars left and right
      {1280, 768, 1024, 768, 100, 5, -28, 5},    // on the left bar: outside the client
      {1280, 768, 1024, 768, 1279, 767, 1151, 767},
      {1024, 868, 1024, 768, 10, 50, 10, 0},     // bars above and below
  };
  for (const Case& c : cases) {
    EventTranslator t;
    t.SetClientMapping(c.windowW, c.windowH, c.clientW, c.clientH);
    const std::vector<Message> got = Feed(t, {Motion(c.x, c.y)});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(GetXLParam(got[0].mLParam), c.cx) << c.windowW << "x" << c.windowH << " " << c.x;
    EXPECT_EQ(GetYLParam(got[0].mLParam), c.cy) << c.windowW << "x" << c.windowH << " " << c.y;
  }
}

// A client pixel put back into the window (the pointer set over it) lands
// where the pointer maps to that very pixel, on every shape of window.
TEST(EventTranslation, AClientPixelGoesBackIntoTheWindowWhereItMapsFrom) {
  // Each window is at least as large as its client, so every client pixel has a window pixel of
  // its own; in a smaller window several would share one and the way back could not be exact. At
  // 1920 x 1080 the scale is 1.40625 with bars of 60. Client x 1279 lies at 60 + 1798.59, and
  // cutting that to 1858 would map back to 1278, so MapToWindow has to avoid plain truncation.
  const struct {
    int32_t windowW, windowH, clientW, clientH;
  } shapes[] = {{1280, 768, 1280, 768},  {1920, 1080, 1280, 768}, {1280, 1024, 1024, 768},
                {2560, 1080, 1280, 768}, {1920, 1200, 1280, 768}};
  for (const auto& s : shapes) {
    EventTranslator t;
    t.SetClientMapping(s.windowW, s.windowH, s.clientW, s.clientH);
    // The corners are where a rounding error would leave the picture. The fixed {1, 767} is the
    // bottom row and relies on each client here being 768 high.
    const int32_t pixels[][2] = {{0, 0}, {s.clientW - 1, s.clientH - 1}, {s.clientW / 2, s.clientH / 3}, {1, 767}};
    for (const auto& p : pixels) {
      int32_t wx = 0, wy = 0, cx = 0, cy = 0;
      t.MapToWindow(p[0], p[1], &wx, &wy);
      t.MapToClient(wx, wy, &cx, &cy);
      EXPECT_EQ(cx, p[0]) << s.windowW << "x" << s.windowH << " from " << s.clientW << "x" << s.clientH;
      EXPECT_EQ(cy, p[1]) << s.windowW << "x" << s.windowH << " from " << s.clientW << "x" << s.clientH;
      EXPECT_TRUE(wx >= 0 && wy >= 0 && wx < s.windowW && wy < s.windowH) << wx << "," << wy;
    }
  }
}

TEST(EventTranslation, WindowEventTable) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Expect> want;
  };
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event display{};
  display.type = SDL_DISPLAYEVENT;
  // A restore or maximise event carries no size, so its WM_SIZE takes the 800 x 600 of the client
  // mapping, while a size change brings its own. While minimised, size changes are silent. A
  // second focus gain is silent as well, because the program is already active. Quitting is
  // addressed to the invisible window, not the main one.
  const Case cases[] = {
      {"activation", {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, {{WM_ACTIVATEAPP, 1}, {WM_SETFOCUS, 0}}},
      {"activation once", {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
       {{WM_ACTIVATEAPP, 1}, {WM_SETFOCUS, 0}}},
      {"deactivation", {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
       {{WM_ACTIVATEAPP, 1}, {WM_SETFOCUS, 0}, {WM_ACTIVATEAPP, 0}, {WM_KILLFOCUS, 0}}},
      {"minimise and restore", {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
       {{WM_SIZE, SIZE_MINIMIZED, 0}, {WM_SIZE, SIZE_RESTORED, MakePointLParam(800, 600)}}},
      {"size changes while minimised say nothing",
       {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0)},
       {{WM_SIZE, SIZE_MINIMIZED, 0}}},
      {"maximise", {WindowEvent(SDL_WINDOWEVENT_MAXIMIZED)}, {{WM_SIZE, SIZE_MAXIMIZED, MakePointLParam(800, 600)}}},
      {"resize", {WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 700)}, {{WM_SIZE, SIZE_RESTORED, MakePointLParam(1024, 700)}}},
      {"move", {WindowEvent(SDL_WINDOWEVENT_MOVED, 64, -3)}, {{WM_MOVE, 0, MakePointLParam(64, -3)}}},
      {"paint", {WindowEvent(SDL_WINDOWEVENT_EXPOSED)}, {{WM_PAINT, 0}}},
      {"close", {WindowEvent(SDL_WINDOWEVENT_CLOSE)}, {{WM_CLOSE, 0}}},
      {"another window's close", {WindowEvent(SDL_WINDOWEVENT_CLOSE, 0, 0, 99)}, {}},
      {"display change", {display}, {{WM_DISPLAYCHANGE, 0}}},
      {"quit closes the invisible window", {quit}, {{WM_CLOSE, 0, 0, kInvisibleWindowId}}},
      {"pointer enter and leave are no messages", {WindowEvent(SDL_WINDOWEVENT_ENTER), WindowEvent(SDL_WINDOWEVENT_LEAVE)}, {}},
  };
  for (const Case& c : cases) {
    EventTranslator t;
    // With an id set, events of other SDL windows are ignored: the row with window 99 expects no
    // message.
    t.SetSdlWindowId(7);
    t.SetClientMapping(800, 600, 800, 600);
    std::vector<SDL_Event> events = c.events;
    // SDL_Event is a union, so the type is checked before the window fields are read. Only an id
    // of 0 is replaced, which leaves 99 a foreign window.
    for (SDL_Event& e : events)
      if (e.type == SDL_WINDOWEVENT && e.window.windowID == 0) e.window.windowID = 7;
    ExpectMessages(Feed(t, events), c.want, c.name);
  }
}

// A maximise the program answered by going full screen is over: no size
// of the full-screen window, nor of the window it becomes again, is
// reported as maximised, until the manager maximises the window again.
TEST(EventTranslation, AMaximiseEndsWithTheModeChange) {
  // An event, or the program changing the window's mode (Mode).
  struct Step {
    SDL_Event mEvent{};
    int mMode = -1;  // 1 full screen, 0 a window; -1: an event
  };
  const auto event = [](SDL_Event e) { return Step{e, -1}; };
  const auto mode = [](bool fullScreen) { return Step{{}, fullScreen ? 1 : 0}; };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<Expect> want;
  };
  // Entering full screen ends the maximised state, and leaving it does not bring the state back.
  // Leaving when not in full screen changes nothing, so there the sizes stay SIZE_MAXIMIZED until
  // a restore. In the first row the second maximise reports 1282 x 770, the last size seen, before
  // the new size arrives.
  const Case cases[] = {
      {"maximised, full screen, a window again, maximised again",
       {event(WindowEvent(SDL_WINDOWEVENT_MAXIMIZED)), mode(true),
        event(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1080)), mode(false),
        event(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 768)),
        event(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1282, 770)), event(WindowEvent(SDL_WINDOWEVENT_MAXIMIZED)),
        event(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1061))},
       {{WM_SIZE, SIZE_MAXIMIZED},
        {WM_SIZE, SIZE_RESTORED, MakePointLParam(1920, 1080)},
        {WM_SIZE, SIZE_RESTORED, MakePointLParam(1280, 768)},
        {WM_SIZE, SIZE_RESTORED, MakePointLParam(1282, 770)},
        {WM_SIZE, SIZE_MAXIMIZED, MakePointLParam(1282, 770)},
        {WM_SIZE, SIZE_MAXIMIZED, MakePointLParam(1920, 1061)}}},
      // Without the manager's restore: it kept the state, unseen in full
      // screen, and the window asked to leave it.
      {"maximised, full screen, a window: no restore comes",
       {event(WindowEvent(SDL_WINDOWEVENT_MAXIMIZED)), mode(true), mode(false),
        event(WindowEvent(SDL_WINDOWEVENT_MOVED, 320, 129)),
        event(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 768))},
       {{WM_SIZE, SIZE_MAXIMIZED}, {WM_MOVE, 0, MakePointLParam(320, 129)},
        {WM_SIZE, SIZE_RESTORED, MakePointLParam(1280, 768)}}},
      {"the manager's restore while full screen",
       {event(WindowEvent(SDL_WINDOWEVENT_MAXIMIZED)), mode(true), event(WindowEvent(SDL_WINDOWEVENT_RESTORED)),
        mode(false), event(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 768))},
       {{WM_SIZE, SIZE_MAXIMIZED}, {WM_SIZE, SIZE_RESTORED}, {WM_SIZE, SIZE_RESTORED, MakePointLParam(1280, 768)}}},
      // Where full screen was refused the window stays maximised: its sizes
      // are the maximised window's until the manager restores it.
      {"maximised without a mode change",
       {event(WindowEvent(SDL_WINDOWEVENT_MAXIMIZED)), mode(false),
        event(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1061)), event(WindowEvent(SDL_WINDOWEVENT_RESTORED)),
        event(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 768))},
       {{WM_SIZE, SIZE_MAXIMIZED},
        {WM_SIZE, SIZE_MAXIMIZED, MakePointLParam(1920, 1061)},
        {WM_SIZE, SIZE_RESTORED},
        {WM_SIZE, SIZE_RESTORED, MakePointLParam(1280, 768)}}},
      {"a window maximised, full screen from the start",
       {mode(true), event(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1080)), mode(false),
        event(WindowEvent(SDL_WINDOWEVENT_MAXIMIZED)), mode(true), mode(false),
        event(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 768))},
       {{WM_SIZE, SIZE_RESTORED, MakePointLParam(1920, 1080)},
        {WM_SIZE, SIZE_MAXIMIZED},
        {WM_SIZE, SIZE_RESTORED, MakePointLParam(1280, 768)}}},
  };
  for (const Case& c : cases) {
    EventTranslator t;
    t.SetClientMapping(800, 600, 800, 600);
    std::vector<Message> out;
    for (const Step& step : c.steps) {
      // A mode change puts no message in out; it only alters how later events are reported. The
      // rows therefore have no expected message for a Mode step.
      if (step.mMode >= 0) t.SetFullScreen(step.mMode == 1);
      else t.Translate(step.mEvent, 0, &out);
    }
    ExpectMessages(out, c.want, c.name);
    // Reads the last expected wParam as a window size state. This needs every row to expect at
    // least one message and to end with a WM_SIZE.
    EXPECT_EQ(t.IsMaximized(), c.want.back().mWParam == SIZE_MAXIMIZED) << c.name;
  }
}

TEST(EventTranslation, StateFollowsTheEvents) {
  EventTranslator t;
  t.SetClientMapping(800, 600, 800, 600);
  // In an 800 x 600 client 799, 599 is the last pixel inside; x 800 below is the first one
  // outside. The steps of this test build on each other and cannot be reordered freely.
  Feed(t, {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), Motion(799, 599)});
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsPointerInside());
  EXPECT_EQ(t.GetPointerX(), 799);
  Feed(t, {Motion(800, 10)});
  EXPECT_FALSE(t.IsPointerInside());  // captured, past the right edge
  // The last known position is still x 800, yet the enter event alone makes the pointer count as
  // inside, with no new move needed.
  Feed(t, {WindowEvent(SDL_WINDOWEVENT_ENTER)});
  EXPECT_TRUE(t.IsPointerInside());
  Feed(t, {WindowEvent(SDL_WINDOWEVENT_LEAVE)});
  EXPECT_FALSE(t.IsPointerInside());
  // Keys held when the focus goes are forgotten: Alt does not stick.
  Feed(t, {Key(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT), Button(true, SDL_BUTTON_LEFT, 1, 0, 0),
          WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  // Neither Alt nor the left button was released in the events, so only the focus loss can have
  // cleared the flags.
  EXPECT_EQ(t.GetKeyFlags(), 0u);
  // If Alt were still taken as held, this press would come as WM_SYSKEYDOWN with a WM_SYSCHAR
  // after it.
  ExpectMessages(Feed(t, {Key(true, 'a', SDL_SCANCODE_A)}), {{WM_KEYDOWN, 'A'}}, "after focus loss");
}

TEST(EventTranslation, KeyCodes) {
  EXPECT_EQ(VirtualKeyFromSdl(SDLK_F24, SDL_SCANCODE_F24), VK_F24);
  // The function key codes follow one another, so F13 is the code after VK_F12.
  EXPECT_EQ(VirtualKeyFromSdl(SDLK_F13, SDL_SCANCODE_F13), VK_F12 + 1);
  EXPECT_EQ(VirtualKeyFromSdl('z', SDL_SCANCODE_Z), 'Z');
  EXPECT_EQ(VirtualKeyFromSdl(SDLK_KP_0, SDL_SCANCODE_KP_0), VK_NUMPAD0);
  EXPECT_EQ(VirtualKeyFromSdl(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP), VK_PRIOR);
  // A key with no virtual key gives 0.
  EXPECT_EQ(VirtualKeyFromSdl(0, SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(ScanCodeFromSdl(SDL_SCANCODE_0).mCode, 0x0Bu);
  EXPECT_EQ(ScanCodeFromSdl(SDL_SCANCODE_KP_0).mCode, 0x52u);
  // Keypad 0 and Insert have the same scan code on a PC keyboard; the extended flag is what tells
  // them apart.
  EXPECT_FALSE(ScanCodeFromSdl(SDL_SCANCODE_KP_0).mExtended);
  EXPECT_TRUE(ScanCodeFromSdl(SDL_SCANCODE_INSERT).mExtended);
}

}  // namespace
}  // namespace platform
