// After the gem is set on the hall's pedestal and its message is read, the
// hero names the next task: back to the glade, through the gap in its
// hedge. Back in the glade the game points there as it points to any
// current task: the hero's line again, the hint's help text and the map's
// star on the glade; once the garden is reached the glade says it no more.
// Played from the recorded play-through cut in the hall, every press
// through the window's input.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/screen/Game.h"
#include "gameplay/screen/GameSceneObjects.h"
#include "gameplay/tasks/Task.h"
#include "gameplay/tasks/TaskList.h"
#include "scene/model/SceneObject.h"
#include "scene/services/GameLookups.h"
#include "tests/playthrough/HallCutPlay.h"
#include "tools/makedemo/GameData.h"
#include "tools/makedemo/story/StoryPlaces.h"

namespace Orvo {
namespace task_after_gem_test {

using playthrough::ClickAt;
using playthrough::HallStep;

constexpr int32_t kWalk = 420;  // fade out, load, fade in

// What the screen says at one moment.
struct Said {
  std::string where;
  bool taskLine = false;  // the hero's balloon shows the task
  bool message = false;   // the gem's message balloon is up
  std::string task;       // the current task
  std::vector<std::string> links;  // where the map's star stands
};

Said Look() {
  Said s;
  s.where = gGame->GetLocationName();
  s.taskLine = gGame->mMonologBalloon != nullptr && gGame->mMonologBalloon->IsEffectivelyVisible() &&
               BalloonShows(gGame->mMonologBalloon, GetGameText("T_STORY_TO_GARDEN"), "T_STORY_TO_GARDEN");
  s.message = gGame->mMessageBalloon != nullptr && gGame->mMessageBalloon->IsEffectivelyVisible();
  if (const Task* task = gGame->mTaskList.GetCurrentTask()) {
    s.task = task->id;
    s.links = task->locationLinks;
  }
  return s;
}

class TaskAfterGem : public playthrough::HallCutPlay {};

TEST_F(TaskAfterGem, TheHeroNamesTheHedgeGapAndTheGladePointsToIt) {
  using namespace demo::place;
  std::vector<Said> said;
  bool hintSaysGap = false;
  std::vector<HallStep> steps;
  int32_t t = 10;
  const auto then = [&](int32_t wait, std::function<void(GameApp&)> what) {
    steps.emplace_back(t, std::move(what));
    t += wait;
  };
  const auto look = [&](GameApp&) { said.push_back(Look()); };
  // A click on the hall's bare wall: it reads the message on.
  const auto wall = [](GameApp& app) { ClickAt(app, 512, 200); };
  const demo::Placement cell = demo::InventoryCell(0);

  then(40, [&](GameApp& app) { ClickAt(app, cell.x, cell.y); });
  then(600, [&](GameApp& app) { ClickAt(app, kPedestal.x, kPedestal.y); });
  then(50, look);  // 0: 6 s after the gem, the message stands unread
  then(50, wall);
  then(50, wall);
  then(1, look);   // 1: read: the hero names the task
  then(kWalk, [](GameApp& app) { ClickAt(app, kDoorToGlade.x, kDoorToGlade.y); });
  then(1, look);   // 2: back in the glade
  then(10, [](GameApp&) {
    gGame->GetHintBar().ChargeNearlyFull();
  });
  then(50, [](GameApp& app) { playthrough::ClickOn(app, "btnHint"); });
  then(kWalk, [&](GameApp& app) {
    hintSaysGap = gGame->mHelpBalloon != nullptr && gGame->mHelpBalloon->IsEffectivelyVisible() &&
                  BalloonShows(gGame->mHelpBalloon, GetGameText("H_STORY_TO_GARDEN"), "H_STORY_TO_GARDEN");
    const demo::Placement gap = demo::story::place::kGladeToGarden;
    ClickAt(app, gap.x, gap.y);
  });
  then(kWalk, [](GameApp& app) {
    const demo::Placement back = demo::story::place::kGardenToGlade;
    ClickAt(app, back.x, back.y);
  });
  then(1, look);   // 3: the garden reached, back in the glade

  ASSERT_TRUE(Play(steps).started);
  ASSERT_EQ(said.size(), 4u);
  EXPECT_EQ(said[0].where, "intro_hall");
  EXPECT_TRUE(said[0].message) << "the gem's message did not show";
  EXPECT_EQ(said[1].where, "intro_hall");
  EXPECT_FALSE(said[1].message) << "the read message stays";
  EXPECT_TRUE(said[1].taskLine) << "no task line once the gem's message is read";
  EXPECT_EQ(said[1].task, "story_to_garden");
  EXPECT_EQ(said[2].where, "intro_main");
  EXPECT_TRUE(said[2].taskLine) << "back in the glade the hero does not name the hedge's gap";
  EXPECT_EQ(said[2].task, "story_to_garden");
  EXPECT_EQ(said[2].links, (std::vector<std::string>{"intro_main"})) << "the map's star";
  EXPECT_TRUE(hintSaysGap) << "the hint in the glade does not tell of the gap";
  EXPECT_EQ(said[3].where, "intro_main");
  EXPECT_FALSE(said[3].taskLine) << "the glade names the gap after the garden was reached";
}

}  // namespace task_after_gem_test
}  // namespace Orvo
