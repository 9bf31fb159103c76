// The bits of every demo event, the time field, and how window messages
// become events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/demo/DemoEvents.h"
#include "app/demo/DemoMessageEvents.h"

// Helpers of its own, apart from the shared ones of demo_test_messages.h.
namespace Orvo::demo_encoding_test {
namespace {

// The low n bits of v in stream order (least significant first).
std::string B(uint32_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += ((v >> i) & 1u) ? '1' : '0';
  return s;
}

// Bit p of the stream is bit p % 8 of byte p / 8, counted from the least significant. The loop
// goes by the length in bits, so unused bits of the last byte do not appear in the result.
std::string StreamBits(const Buffer& b) {
  std::string s;
  for (int32_t p = 0; p < b.mDataBitLength; ++p) s += ((b.GetData()[p / 8] >> (p % 8)) & 1) ? '1' : '0';
  return s;
}

DemoEvent Msg(DemoMessage code, int32_t x, int32_t y, bool flag, int32_t value) {
  DemoEvent e = DemoEvent::Message(code);
  e.mX = x;
  e.mY = y;
  e.mFlag = flag;
  e.mValue = value;
  return e;
}

DemoEvent Cmd(DemoCommand code, int32_t x = 0, int32_t y = 0, bool flag = false, int32_t value = 0,
              uint32_t number = 0, std::string text = "", std::vector<uint8_t> bytes = {}) {
  DemoEvent e = DemoEvent::Command(code);
  e.mX = x;
  e.mY = y;
  e.mFlag = flag;
  e.mValue = value;
  e.mNumber = number;
  e.mText = std::move(text);
  e.mBytes = std::move(bytes);
  return e;
}

// One event and its expected bits. The time field is not part of them, since the test writes that
// itself in front of the event.
struct EncodingCase {
  const char* name;
  DemoEvent event;
  std::string bits;  // kind, code, payload
};

// The first bit after the time field tells the two kinds of event apart. A command goes on with a
// 5-bit code, a message with a 1-bit code: 0 for a move, 1 for a button.
const std::string kCmd = "0";
const std::string kMsg = "1";

// Pins the stored form of each event, so that a changed width or order is noticed. Signed fields
// are two's complement: a move has 6 bits per axis, a position 12, a button count 3 and the wheel
// 8, so a count of -1 is "111" and a position of -5 is stored as 4091. The flag of a character
// chooses between 16 and 8 bits. Byte values carry a 32-bit length, and transfer text a 16-bit
// one.
std::vector<EncodingCase> EncodingTable() {
  return {
      {"mouse move", Msg(DemoMessage::MouseMove, 3, -2, false, 0), kMsg + "0" + "110000" + "011111"},
      {"left double click down", Msg(DemoMessage::MouseButton, 0, 0, true, 2), kMsg + "1" + "1" + "010"},
      {"middle release", Msg(DemoMessage::MouseButton, 0, 0, false, 3), kMsg + "1" + "0" + "110"},
      {"right down", Msg(DemoMessage::MouseButton, 0, 0, true, -1), kMsg + "1" + "1" + "111"},
      {"absolute position", Cmd(DemoCommand::MousePosition, 1000, 700), kCmd + B(0, 5) + B(1000, 12) + B(700, 12)},
      {"absolute position left of the window", Cmd(DemoCommand::MousePosition, -5, -40),
       kCmd + B(0, 5) + B(static_cast<uint32_t>(-5), 12) + B(static_cast<uint32_t>(-40), 12)},
      {"activate", Cmd(DemoCommand::Activate, 0, 0, true), kCmd + B(1, 5) + "1"},
      {"minimize", Cmd(DemoCommand::Minimize, 0, 0, true), kCmd + B(2, 5) + B(1, 8)},
      {"restore", Cmd(DemoCommand::Minimize, 0, 0, false), kCmd + B(2, 5) + B(0, 8)},
      {"key down", Cmd(DemoCommand::KeyDown, 0, 0, false, 0x41), kCmd + B(3, 5) + B(0x41, 8)},
      {"key up", Cmd(DemoCommand::KeyUp, 0, 0, false, 0x1B), kCmd + B(4, 5) + B(0x1B, 8)},
      {"wide character", Cmd(DemoCommand::KeyChar, 0, 0, true, 0x20AC), kCmd + B(5, 5) + "1" + B(0x20AC, 16)},
      {"narrow character", Cmd(DemoCommand::KeyChar, 0, 0, false, 'a'), kCmd + B(5, 5) + "0" + B('a', 8)},
      {"close", Cmd(DemoCommand::Close), kCmd + B(6, 5)},
      {"mouse enter", Cmd(DemoCommand::MouseEnter), kCmd + B(7, 5)},
      {"mouse leave", Cmd(DemoCommand::MouseLeave), kCmd + B(8, 5)},
      {"loading done", Cmd(DemoCommand::LoadingDone), kCmd + B(9, 5)},
      {"registry read failed", Cmd(DemoCommand::RegistryRead), kCmd + B(11, 5) + "0"},
      {"registry read", Cmd(DemoCommand::RegistryRead, 0, 0, true, 0, 4, "", {0x55, 0, 0, 0}),
       kCmd + B(11, 5) + "1" + B(4, 32) + B(4, 32) + B(0x55, 32)},
      {"registry write", Cmd(DemoCommand::RegistryWrite, 0, 0, true), kCmd + B(12, 5) + "1"},
      {"transfer result", Cmd(DemoCommand::TransferResult, 0, 0, false, 0, 7, "ok"),
       kCmd + B(17, 5) + B(7, 32) + B(0, 8) + B(2, 16) + B('o', 8) + B('k', 8)},
      {"transfer in progress drops the text", Cmd(DemoCommand::TransferResult, 0, 0, false, 2, 7, "ok"),
       kCmd + B(17, 5) + B(7, 32) + B(2, 8) + B(0, 16)},
      {"data block", Cmd(DemoCommand::DataBlock, 0, 0, false, 0, 0, "", {1, 2}),
       kCmd + B(18, 5) + B(2, 32) + B(1, 8) + B(2, 8)},
      {"wheel", Cmd(DemoCommand::MouseWheel, 0, 0, false, -2), kCmd + B(21, 5) + B(static_cast<uint32_t>(-2), 8)},
      {"display state", Cmd(DemoCommand::DisplayState, 0, 0, true, 60), kCmd + B(23, 5) + B(1, 8) + B(60, 8)},
      {"filler", Cmd(DemoCommand::Filler), kCmd + B(31, 5)},
  };
}

TEST(DemoEncoding, EveryEventHasItsBitsAndReadsBack) {
  for (const EncodingCase& c : EncodingTable()) {
    SCOPED_TRACE(c.name);
    Buffer stream;
    stream.WriteBits(5, 4);  // a time field first, so payloads start off a byte boundary
    WriteDemoEventBody(stream, c.event);
    EXPECT_EQ(StreamBits(stream), B(5, 4) + c.bits);

    // Starts at 100 rather than 0 to show that the time field is added to the previous update: 100
    // + 5 = 105.
    int32_t last = 100;
    DemoEvent read;
    ReadDemoEventStart(stream, last, read);
    EXPECT_EQ(last, 105);
    ASSERT_TRUE(ReadDemoEventPayload(stream, read));
    DemoEvent expected = c.event;
    // For result 2 the writer stores a text length of 0, so "ok" cannot come back and the
    // expectation drops it.
    if (expected.Is(DemoCommand::TransferResult) && expected.mValue == 2) expected.mText.clear();
    EXPECT_EQ(read, expected);
    // The reader has to use exactly the bits the writer produced; a leftover bit would shift all
    // the events after it.
    EXPECT_TRUE(stream.AtEnd());
  }
}

TEST(DemoEncoding, TimeFieldBridgesLongGapsWithFillers) {
  Buffer stream;
  int32_t last = 0, count = 0;
  WriteDemoTimeField(stream, 3, last, count);
  WriteDemoEventBody(stream, Cmd(DemoCommand::Close));
  WriteDemoTimeField(stream, 3, last, count);  // same update: time 0
  WriteDemoEventBody(stream, Cmd(DemoCommand::Close));
  // The fillers stand at updates 18 and 33, and the close follows 10 later at 43.
  WriteDemoTimeField(stream, 43, last, count);  // 40 later: 15, 15, then 10
  WriteDemoEventBody(stream, Cmd(DemoCommand::Close));
  WriteDemoTimeField(stream, 58, last, count);  // exactly 15: no filler
  WriteDemoEventBody(stream, Cmd(DemoCommand::Close));
  EXPECT_EQ(last, 58);
  // The count includes fillers: four closes and two fillers make 6.
  EXPECT_EQ(count, 6);
  const std::string close = kCmd + B(6, 5);
  const std::string filler = B(15, 4) + kCmd + B(31, 5);
  EXPECT_EQ(StreamBits(stream), B(3, 4) + close + B(0, 4) + close + filler + filler + B(10, 4) + close +
                                    B(15, 4) + close);

  int32_t readLast = 0;
  std::vector<int32_t> updates;
  while (!stream.AtEnd()) {
    DemoEvent e;
    ReadDemoEventStart(stream, readLast, e);
    ASSERT_TRUE(ReadDemoEventPayload(stream, e));
    // Fillers still move readLast forward in ReadDemoEventStart; they are merely left out of the
    // list. Skipping one without adding its 15 would put later events too early.
    if (!e.Is(DemoCommand::Filler)) updates.push_back(readLast);
  }
  EXPECT_EQ(updates, (std::vector<int32_t>{3, 3, 43, 58}));
}

TEST(DemoEncoding, LengthsPastTheStreamBreakIt) {
  struct Case {
    const char* name;
    std::function<void(Buffer&)> write;
  };
  const std::vector<Case> cases = {
      {"registry value longer than the stream",
       [](Buffer& b) {
         // The cases write the payload alone, without time, kind or code, because the event's code
         // is set directly below. Here a length of nearly 4 GB is claimed with four bytes behind
         // it.
         b.WriteBits(1, 1);
         b.WriteLong(4);
         b.WriteLong(0xFFFFFFF0u);
         b.WriteLong(1);
       }},
      {"registry value one byte short",
       [](Buffer& b) {
         // The smallest shortfall: three bytes are announced and two follow.
         b.WriteBits(1, 1);
         b.WriteLong(3);
         b.WriteLong(3);
         b.WriteShort(1);
       }},
      {"registry type cut off", [](Buffer& b) { b.WriteBits(1, 1); }},
      {"data block longer than the stream",
       [](Buffer& b) {
         // This length would be negative if taken as a signed 32-bit number, so a simple signed
         // "greater than what is left" test would let it through.
         b.WriteLong(0x80000000u);
         b.WriteLong(1);
       }},
      {"data block length cut off", [](Buffer& b) { b.WriteShort(1); }},
      {"transfer text longer than the stream",
       [](Buffer& b) {
         b.WriteLong(1);
         b.WriteByte(0);
         b.WriteShort(100);
         b.WriteBytes("abc", 3);
       }},
  };
  // Matched to the cases by position, so a case added or moved above needs the same change here.
  const std::vector<DemoCommand> codes = {DemoCommand::RegistryRead, DemoCommand::RegistryRead,
                                          DemoCommand::RegistryRead, DemoCommand::DataBlock,
                                          DemoCommand::DataBlock, DemoCommand::TransferResult};
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    Buffer stream;
    cases[i].write(stream);
    DemoEvent e = DemoEvent::Command(codes[i]);
    EXPECT_FALSE(ReadDemoEventPayload(stream, e));
    // A refused length must not have been used to size the byte list first. Four is the largest
    // number of bytes that follows a length in the registry and data block cases.
    EXPECT_LE(e.mBytes.size(), 4u);
  }
}

TEST(DemoEncoding, FixedFieldsCutShortReadZerosForTheMissingBits) {
  Buffer stream;
  // Fixed fields behave differently from lengths: the read succeeds and the missing upper bits
  // count as zero, so the 8-bit key is 0x13. The display state is then read from a stream already
  // used up and comes out as false and 0.
  stream.WriteBits(0x13, 5);  // a key event whose key is cut off after 5 bits
  DemoEvent e = DemoEvent::Command(DemoCommand::KeyDown);
  EXPECT_TRUE(ReadDemoEventPayload(stream, e));
  EXPECT_EQ(e.mValue, 0x13);
  e = DemoEvent::Command(DemoCommand::DisplayState);
  EXPECT_TRUE(ReadDemoEventPayload(stream, e));
  EXPECT_FALSE(e.mFlag);
  EXPECT_EQ(e.mValue, 0);
}

platform::Message Pointer(uint32_t id, int32_t x, int32_t y) {
  platform::Message m;
  m.mWindow = platform::kMainWindowId;
  m.mMessage = id;
  m.mLParam = platform::MakePointLParam(x, y);
  return m;
}

platform::Message Plain(uint32_t id, uint64_t wParam, platform::WindowId window = platform::kMainWindowId) {
  platform::Message m;
  m.mWindow = window;
  m.mMessage = id;
  m.mWParam = wParam;
  return m;
}

TEST(DemoEncoding, PointerMessagesAreRelativeBelow32PixelsAndAbsoluteFrom32) {
  int32_t mx = 100, my = 100;
  // mx and my are the last recorded position and are updated by the call, so the steps of this
  // test build on each other. Both distances are 31 here (100 to 131, 100 to 69), the largest that
  // still goes as a relative move.
  auto events = DemoEventsForMessage(Pointer(platform::WM_MOUSEMOVE, 131, 69), mx, my);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], Msg(DemoMessage::MouseMove, 31, -31, false, 0));
  EXPECT_EQ(mx, 131);
  EXPECT_EQ(my, 69);

  // One axis is enough to force the absolute form: x has not moved, but y goes from 69 to 101, a
  // distance of 32, which does not fit the 6 signed bits of a move.
  events = DemoEventsForMessage(Pointer(platform::WM_MOUSEMOVE, 131, 101), mx, my);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], Cmd(DemoCommand::MousePosition, 131, 101));

  events = DemoEventsForMessage(Pointer(platform::WM_MOUSEMOVE, 131, 101), mx, my);
  EXPECT_TRUE(events.empty());  // unmoved

  // A captured drag left of the window: negative halves of the position.
  events = DemoEventsForMessage(Pointer(platform::WM_MOUSEMOVE, -300, 101), mx, my);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], Cmd(DemoCommand::MousePosition, -300, 101));
}

TEST(DemoEncoding, ButtonsWheelKeysAndWindowMessages) {
  struct Case {
    const char* name;
    platform::Message message;
    std::vector<DemoEvent> events;
  };
  // The start position is (10, 10), so presses there give a button event alone, while the press at
  // (12, 10) gives the move first and then the button. Wheel values are divided by 120 and
  // truncated: -240 becomes -2, and -100 becomes 0 but still leaves an event. Characters are
  // recorded as wide even when they fit a byte. A close counts from either window, an activation
  // from the main window only.
  const std::vector<Case> cases = {
      {"left down", Pointer(platform::WM_LBUTTONDOWN, 10, 10), {Msg(DemoMessage::MouseButton, 0, 0, true, 1)}},
      {"left up", Pointer(platform::WM_LBUTTONUP, 10, 10), {Msg(DemoMessage::MouseButton, 0, 0, false, 1)}},
      {"left double click", Pointer(platform::WM_LBUTTONDBLCLK, 10, 10),
       {Msg(DemoMessage::MouseButton, 0, 0, true, 2)}},
      {"right down", Pointer(platform::WM_RBUTTONDOWN, 10, 10), {Msg(DemoMessage::MouseButton, 0, 0, true, -1)}},
      {"right double click", Pointer(platform::WM_RBUTTONDBLCLK, 10, 10),
       {Msg(DemoMessage::MouseButton, 0, 0, true, -2)}},
      {"middle up", Pointer(platform::WM_MBUTTONUP, 10, 10), {Msg(DemoMessage::MouseButton, 0, 0, false, 3)}},
      {"middle double click is not recorded", Pointer(platform::WM_MBUTTONDBLCLK, 10, 10), {}},
      {"moved press", Pointer(platform::WM_LBUTTONDOWN, 12, 10),
       {Msg(DemoMessage::MouseMove, 2, 0, false, 0), Msg(DemoMessage::MouseButton, 0, 0, true, 1)}},
      {"wheel -240", Plain(platform::WM_MOUSEWHEEL, platform::MakeWheelWParam(-240)),
       {Cmd(DemoCommand::MouseWheel, 0, 0, false, -2)}},
      {"wheel -100 truncates to 0", Plain(platform::WM_MOUSEWHEEL, platform::MakeWheelWParam(-100)),
       {Cmd(DemoCommand::MouseWheel, 0, 0, false, 0)}},
      {"key down", Plain(platform::WM_KEYDOWN, 0x41), {Cmd(DemoCommand::KeyDown, 0, 0, false, 0x41)}},
      {"system key down", Plain(platform::WM_SYSKEYDOWN, 0x73), {Cmd(DemoCommand::KeyDown, 0, 0, false, 0x73)}},
      {"system key up", Plain(platform::WM_SYSKEYUP, 0x12), {Cmd(DemoCommand::KeyUp, 0, 0, false, 0x12)}},
      {"character", Plain(platform::WM_CHAR, 0xE9), {Cmd(DemoCommand::KeyChar, 0, 0, true, 0xE9)}},
      {"minimised", Plain(platform::WM_SIZE, platform::SIZE_MINIMIZED), {Cmd(DemoCommand::Minimize, 0, 0, true)}},
      {"restored", Plain(platform::WM_SIZE, platform::SIZE_RESTORED), {Cmd(DemoCommand::Minimize, 0, 0, false)}},
      {"close", Plain(platform::WM_CLOSE, 0), {Cmd(DemoCommand::Close)}},
      {"close of the invisible window", Plain(platform::WM_CLOSE, 0, platform::kInvisibleWindowId),
       {Cmd(DemoCommand::Close)}},
      {"activation", Plain(platform::WM_ACTIVATEAPP, 1), {Cmd(DemoCommand::Activate, 0, 0, true)}},
      {"activation of the invisible window", Plain(platform::WM_ACTIVATEAPP, 1, platform::kInvisibleWindowId), {}},
      {"timer", Plain(platform::WM_TIMER, 0), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, since the call moves them; otherwise the press at (12, 10) would add
    // a move to the cases after it.
    int32_t mx = 10, my = 10;
    EXPECT_EQ(DemoEventsForMessage(c.message, mx, my), c.events);
  }
}

}  // namespace
}  // namespace Orvo::demo_encoding_test
