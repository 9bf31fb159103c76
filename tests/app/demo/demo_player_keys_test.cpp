// The demo player's keys and the time arithmetic of its dialogs.
#include <gtest/gtest.h>

#include "app/demo/DemoPlayerKeys.h"

namespace Orvo {
namespace {

// A typed entry is read as seconds, then turned into an update number counted back from the end of
// the demo.
TEST(DemoPlayerKeys, JumpTimesCountBackFromTheEnd) {
  EXPECT_EQ(ParseDemoJumpSeconds("1:30"), 90);
  // 90 s at 10 ms per update are 9000 updates; the target lies another 100 updates, one second,
  // earlier.
  EXPECT_EQ(DemoJumpTargetForSeconds(ParseDemoJumpSeconds("1:30"), 20000, 10), 20000 - 9100);
  struct Case {
    const char* text;
    int64_t seconds;
  };
  // A part that is no number counts as zero, so "1:x" is 1 * 60 + 0. Blanks around the parts are
  // skipped, and an oversized number stops at 2^40.
  const Case cases[] = {
      {"", 0}, {"45", 45}, {"1:00:05", 3605}, {" 2 : 3", 123}, {"x", 0}, {"1:x", 60}, {"-5", -5},
      {"99999999999999999999999999", int64_t{1} << 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDemoJumpSeconds(c.text), c.seconds);
  }
  // Absurd entries clamp instead of wrapping.
  EXPECT_EQ(DemoJumpTargetForSeconds(int64_t{1} << 40, 100, 10), INT32_MIN);
  // The end already is the lowest int32_t value, so there is no room to step back.
  EXPECT_EQ(DemoJumpTargetForSeconds(0, INT32_MIN, 10), INT32_MIN);
}

// Digits take exact distances without the extra second of typed times: 7 goes back 3000 updates,
// 30 s, and 0 goes to the end itself.
TEST(DemoPlayerKeys, DigitsJumpToFixedTimesBeforeTheEnd) {
  const struct {
    wchar_t digit;
    int32_t target;
  } cases[] = {{L'0', 50000}, {L'4', 38000}, {L'5', 41000}, {L'6', 44000},
               {L'7', 47000}, {L'8', 49000}, {L'9', 49500}};
  for (const auto& c : cases) {
    EXPECT_EQ(DemoKeyActionFor(c.digit), DemoKeyAction::JumpBeforeEnd);
    EXPECT_EQ(DemoJumpTargetForDigit(c.digit, 50000, 10), c.target);
  }
  EXPECT_EQ(DemoKeyActionFor(L'1'), DemoKeyAction::None);
  EXPECT_EQ(DemoKeyActionFor(L'3'), DemoKeyAction::None);
}

TEST(DemoPlayerKeys, LettersInEitherCase) {
  const struct {
    wchar_t c;
    DemoKeyAction action;
  } cases[] = {{L'+', DemoKeyAction::SpeedUp},       {L'-', DemoKeyAction::SpeedDown},
               {L'=', DemoKeyAction::SpeedReset},    {L'n', DemoKeyAction::SingleStep},
               {L'N', DemoKeyAction::SingleStep},    {L'm', DemoKeyAction::FastForward},
               {L'P', DemoKeyAction::TogglePause},   {L'l', DemoKeyAction::MarkerList},
               {L'J', DemoKeyAction::JumpDialog},    {L's', DemoKeyAction::ToggleSound},
               {L'q', DemoKeyAction::None}};
  // The cast makes a failure print the letter.
  for (const auto& c : cases) EXPECT_EQ(DemoKeyActionFor(c.c), c.action) << static_cast<char>(c.c);
}

// Hours grow past two digits when needed: the full int32_t span is 4294967295 updates, or 42949672
// s.
TEST(DemoPlayerKeys, MarkerLines) {
  // 3725 s before the end at 10 ms per update.
  EXPECT_EQ(DemoMarkerLine("boss", 1000, 1000 + 372500, 10), "boss (01:02:05)");
  EXPECT_EQ(DemoMarkerLine("end", 500, 500, 10), "end (00:00:00)");
  // Far apart updates do not wrap.
  EXPECT_EQ(DemoMarkerLine("x", INT32_MIN, INT32_MAX, 10), "x (11930:27:52)");
}

}  // namespace
}  // namespace Orvo
