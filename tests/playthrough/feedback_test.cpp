// What the two demo locations tell the player, replayed from demos written
// by code: the task to do next in the location's monolog balloon whenever it
// changes, the current task's help text in the help balloon when the hint
// button is pressed over the inventory, and the end of the story in a
// message balloon over the pedestal. Each balloon must be drawn: its text in
// the balloons' font on its frame, as the last picture shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "gameplay/screen/Game.h"
#include "gameplay/tasks/Task.h"
#include "render/image/files/ImageLib.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/balloons/SceneBaloon.h"
#include "tests/playthrough/PlaythroughReplay.h"
#include "tests/playthrough/ScriptedDemo.h"

namespace Orvo {
namespace feedback_test {

namespace place = demo::place;

constexpr int32_t kSettle = 100;  // the glade is up, its first balloon shown
constexpr int32_t kFlight = 150;  // a found object lands on its name
constexpr int32_t kWalk = 400;    // fade out, the next location, fade in
constexpr int32_t kShown = 100;   // a balloon's show effect has run

enum class Which { kMonolog, kHelp, kMessage };

// A balloon as the end of a replay left it.
struct BalloonSeen {
  bool shown = false;
  std::wstring text;
  bool hasFont = false;
  bool framed = false;  // every piece of its frame was found
  int left = 0, top = 0, right = 0, bottom = 0;  // its frame, in window pixels
  int32_t storyState = -1;  // the task of the whole story
};

BalloonSeen Look(cGame& game, Which which) {
  BalloonSeen seen;
  SceneObject* object = which == Which::kMonolog ? game.mMonologBalloon
                        : which == Which::kHelp  ? game.mHelpBalloon
                                                 : game.mMessageBalloon;
  auto* balloon = dynamic_cast<SceneBaloon*>(object);
  if (balloon == nullptr) return seen;
  seen.shown = balloon->IsEffectivelyVisible();
  seen.text = balloon->ShownText();
  seen.hasFont = balloon->mFont != nullptr;
  seen.framed = std::all_of(balloon->mFrameImages.begin(), balloon->mFrameImages.end(),
                            [](const Image* piece) { return piece != nullptr; });
  const SceneQuad quad = balloon->GetWorldQuad();
  seen.left = static_cast<int>(quad.mCorners[0].mX) - balloon->mMarginX;
  seen.top = static_cast<int>(quad.mCorners[0].mY) - balloon->mMarginY;
  seen.right = static_cast<int>(quad.mCorners[2].mX) + balloon->mMarginX;
  seen.bottom = static_cast<int>(quad.mCorners[2].mY) + balloon->mMarginY;
  if (Task* story = game.mTaskList.GetTask("intro")) seen.storyState = story->state;
  return seen;
}

// Inside the frame the picture is mostly the frame's dark glass, with the
// text's white face on it.
struct Drawn {
  int32_t white = 0;
  int32_t dark = 0;
  int32_t all = 0;
};

Drawn CountInside(const std::string& png, const BalloonSeen& seen) {
  Drawn drawn;
  std::unique_ptr<ImageLib::Image> shot = ImageLib::ReadImage(png, false);
  if (shot == nullptr) return drawn;
  // A few pixels in from the frame's rounded corners.
  for (int y = std::max(seen.top + 6, 0); y < std::min(seen.bottom - 6, shot->GetHeight()); ++y) {
    for (int x = std::max(seen.left + 6, 0); x < std::min(seen.right - 6, shot->GetWidth()); ++x) {
      const uint32_t p = shot->GetBits()[static_cast<size_t>(y) * static_cast<size_t>(shot->GetWidth()) + x];
      const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      ++drawn.all;
      if (r > 230 && g > 230 && b > 230) ++drawn.white;
      if (r + g + b < 150) ++drawn.dark;
    }
  }
  return drawn;
}

class FeedbackReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    mContent = std::filesystem::path(SILVA_SOURCE_DIR) / "demo";
    mHome = std::filesystem::path(testing::TempDir()) / ("silva_feedback_" + std::to_string(getpid()));
    std::filesystem::create_directories(mHome);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(mHome, ignored);
  }

  // Replays the script and looks at one balloon at its end; the picture is
  // read before the next replay empties the folder it lies in.
  BalloonSeen Replay(playthrough::ScriptedDemo& script, Which which, Drawn* drawn) {
    const std::filesystem::path file = mHome.parent_path() / ("silva_feedback_" + std::to_string(getpid()) + ".dmo");
    script.Write(file);
    BalloonSeen seen;
    const playthrough::ReplayOutcome outcome = playthrough::ReplayDemo(
        mContent, mHome, file, false, [&](PlayLocationApp& app) { seen = Look(*app.GetGame(), which); });
    std::filesystem::remove(file);
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.updates, outcome.demoLength);
    *drawn = CountInside(outcome.screenshot, seen);
    const std::filesystem::path scratch = std::filesystem::path(SILVA_BINARY_DIR) / "test_scratch";
    std::filesystem::create_directories(scratch);
    std::error_code ignored;
    std::filesystem::copy_file(outcome.screenshot, scratch / ("feedback_" + std::to_string(static_cast<int>(which)) + ".png"),
                               std::filesystem::copy_options::overwrite_existing, ignored);
    return seen;
  }

  std::filesystem::path mContent;
  std::filesystem::path mHome;
};

void FindTheList(playthrough::ScriptedDemo& script) {
  script.Wait(kSettle);
  for (const demo::Placement& at : {place::kShell, place::kFlower, place::kMushroom}) script.Click(at).Wait(kFlight);
  script.Wait(100);
}

void SetTheGem(playthrough::ScriptedDemo& script) {
  FindTheList(script);
  script.Click(place::kGem).Wait(200).Click(place::kArchToHall).Wait(kWalk);
  script.Click(demo::InventoryCell(0)).Wait(50).Click(place::kPedestal).Wait(kShown);
}

TEST_F(FeedbackReplay, EachStepOfTheStoryIsToldInADrawnBalloon) {
  const struct {
    const char* name;
    std::function<void(playthrough::ScriptedDemo&)> play;
    Which which;
    const wchar_t* text;
  } cases[] = {
      {"the first task on entering the glade", [](playthrough::ScriptedDemo& s) { s.Wait(kSettle); }, Which::kMonolog,
       L"Find the shell, the flower and the mushroom"},
      {"the next task once the list is found", FindTheList, Which::kMonolog, L"Take the gem"},
      {"the last task once the gem is taken",
       [](playthrough::ScriptedDemo& s) {
         FindTheList(s);
         s.Click(place::kGem).Wait(200);
       },
       Which::kMonolog, L"Set the gem on the pedestal"},
      {"the current task's help from the hint button",
       [](playthrough::ScriptedDemo& s) {
         FindTheList(s);
         s.Click(place::kHintButton).Wait(kShown);
       },
       Which::kHelp, L"Something glitters in the moss by the path."},
      {"the story's end over the pedestal", SetTheGem, Which::kMessage,
       L"The gem settles into the pedestal and sparks of light burst from it."},
      {"the end's second text after a click on it",
       [](playthrough::ScriptedDemo& s) {
         SetTheGem(s);
         s.Click(place::kEndMessage).Wait(kShown);
       },
       Which::kMessage,
       L"A gap has opened in the glade's hedge: the story goes on there. The door on the right leads to the puzzle "
       L"gallery."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    playthrough::ScriptedDemo script;
    c.play(script);
    Drawn drawn;
    const BalloonSeen seen = Replay(script, c.which, &drawn);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, c.text);
    EXPECT_TRUE(seen.hasFont);
    EXPECT_TRUE(seen.framed);
    ASSERT_GT(drawn.all, 0) << "the balloon lies off the window";
    EXPECT_GT(drawn.white, 150) << "no text drawn";
    EXPECT_GT(drawn.dark * 2, drawn.all) << "no frame drawn under the text";
  }
}

// The end closes: the last click on the message fades it out, and the
// story's task is complete.
TEST_F(FeedbackReplay, TheEndMessageClosesAfterItsLastText) {
  playthrough::ScriptedDemo script;
  SetTheGem(script);
  script.Click(place::kEndMessage).Wait(kShown).Click(place::kEndMessage).Wait(kShown);
  Drawn drawn;
  const BalloonSeen seen = Replay(script, Which::kMessage, &drawn);
  EXPECT_FALSE(seen.shown);
  EXPECT_EQ(seen.storyState, Task::kComplete);
}

}  // namespace feedback_test
}  // namespace Orvo
