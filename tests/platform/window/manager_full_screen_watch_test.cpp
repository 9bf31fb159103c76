// The manager's full-screen flag on the window, told apart: its answers to
// the window's requests (late, out of order, refused) are not news; its own
// switches are, each once.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/window/ManagerFullScreenWatch.h"

namespace platform {
namespace {

// One step: the window asks (ask), or the manager's flag changes (listed).
struct Step {
  enum Kind { Ask, State } kind;
  bool fullScreen;
  uint32_t atMs;
  std::optional<bool> told = std::nullopt;  // what a state change tells
  bool listedAtAsk = false;
};

Step Ask(bool fullScreen, uint32_t atMs, bool listedNow) {
  return {Step::Ask, fullScreen, atMs, std::nullopt, listedNow};
}
Step State(bool listed, uint32_t atMs, std::optional<bool> told = std::nullopt) {
  return {Step::State, listed, atMs, told};
}

struct Story {
  std::string name;
  std::vector<Step> steps;
};

class WatchStories : public ::testing::TestWithParam<Story> {};

TEST_P(WatchStories, TellsOnlyTheManagersOwnSwitches) {
  ManagerFullScreenWatch watch;
  int i = 0;
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    if (step.kind == Step::Ask) {
      watch.Asked(step.fullScreen, step.listedAtAsk, step.atMs);
    } else {
      EXPECT_EQ(watch.StateChanged(step.fullScreen, step.atMs), step.told);
    }
  }
}

constexpr uint32_t kLate = ManagerFullScreenWatch::kAnswerMostMs + 100;

INSTANTIATE_TEST_SUITE_P(
    ManagerFullScreenWatch, WatchStories,
    ::testing::Values(
        Story{"AnswersAreNotNews", {Ask(true, 0, false), State(true, 20), Ask(false, 1000, true), State(false, 1030)}},
        Story{"TheManagersKeyBothWays",
              {Ask(false, 0, false), State(true, 3000, true), Ask(true, 3010, true), State(false, 9000, false)}},
        // Full screen asked at the start, the key pressed before the manager
        // had answered anything: nothing else to wait for once it listed it.
        Story{"AKeySoonAfterAnAnswer", {Ask(true, 0, false), State(true, 10), State(false, 50, false)}},
        // The window asked for what it had: nothing waits, a key at once is news.
        Story{"AskingWhatItHasWaitsForNothing", {Ask(false, 0, false), State(true, 10, true)}},
        // Alt+Enter twice before the manager answered the first: the first
        // answer shows the mode asked before, then the second comes.
        Story{"TwoQuickRequestsAnsweredInTurn",
              {Ask(false, 0, true), Ask(true, 5, true), State(false, 40), State(true, 80)}},
        Story{"TwoQuickRequestsTheOtherWay",
              {Ask(true, 0, false), Ask(false, 5, false), State(true, 40), State(false, 80)}},
        // A request the manager never answered (the window asked it back
        // before) stops being waited for: the manager's key after that is news.
        Story{"ARequestNeverAnsweredIsNotWaitedForForEver",
              {Ask(false, 0, true), Ask(true, 5, true), State(false, kLate, false)}},
        // Other states change the flag's notice too (focus, a maximise): no
        // change of full screen, nothing told, whatever was asked.
        Story{"OtherStatesTellNothing",
              {Ask(true, 0, false), State(false, kLate), State(false, kLate + 50), Ask(false, kLate + 60, false),
               State(false, kLate + 70)}},
        // A switch of the manager's the program did not follow (it refused)
        // is told once; asked back, the manager's answer is no news.
        Story{"ARefusedSwitchAskedBack",
              {Ask(true, 0, true), State(false, 500, false), State(false, 510), Ask(true, 520, false),
               State(true, 560)}}),
    [](const ::testing::TestParamInfo<Story>& info) { return info.param.name; });

}  // namespace
}  // namespace platform
