// The developers' start straight into a gallery room (-playlocation=mg_...)
// takes clicks as the room does when walked into: a click on the room's
// "? HOW TO PLAY" plaque shows its rules in the monolog balloon, and that
// balloon, however many lines the rules take, stays clear of the map,
// journal and menu buttons.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "gameplay/screen/Game.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/balloons/SceneBaloon.h"
#include "tests/playthrough/PlaythroughReplay.h"
#include "tests/playthrough/ScriptedDemo.h"

namespace Orvo {
namespace play_location_rooms_test {

constexpr int32_t kEnter = 300;  // the room loaded and faded in
constexpr int32_t kShown = 100;  // the balloon's show effect has run

struct Box {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool Overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

Box BoxOf(const SceneQuad& q, float margin = 0) {
  return Box{q.mCorners[0].mX - margin, q.mCorners[0].mY - margin, q.mCorners[2].mX + margin, q.mCorners[2].mY + margin};
}

SceneObject* FindPlaque(SceneObject& object) {
  if (object.mId.ends_with("_btnQuestion")) return &object;
  for (SceneObject* child = object.FirstChild(); child != nullptr; child = child->NextSibling())
    if (SceneObject* found = FindPlaque(*child)) return found;
  return nullptr;
}

struct RoomSeen {
  bool entered = false;  // the room is the location shown
  demo::Placement plaque{0, 0, 0, 0};
  bool balloonShown = false;
  std::wstring text;
  std::string overlapped;  // the bar's buttons the balloon's frame covers
};

void Look(cGame& game, const std::string& room, RoomSeen* seen) {
  SceneObject* location = game.GetLocationRoot();
  seen->entered = location != nullptr && location->mId == room;
  if (!seen->entered) return;
  if (SceneObject* plaque = FindPlaque(*location)) {
    const Box box = BoxOf(plaque->GetWorldQuad());
    seen->plaque = demo::Placement{static_cast<int>((box.left + box.right) / 2), static_cast<int>((box.top + box.bottom) / 2),
                                   static_cast<int>(box.right - box.left), static_cast<int>(box.bottom - box.top)};
  }
  auto* balloon = dynamic_cast<SceneBaloon*>(game.mMonologBalloon);
  if (balloon == nullptr || !balloon->IsEffectivelyVisible()) return;
  seen->balloonShown = true;
  seen->text = balloon->ShownText();
  Box frame = BoxOf(balloon->GetWorldQuad());
  frame.left -= balloon->mMarginX;
  frame.right += balloon->mMarginX;
  frame.top -= balloon->mMarginY;
  frame.bottom += balloon->mMarginY;
  for (const char* id : {"btnMap", "btnBook", "btnMenu"}) {
    SceneObject* button = game.GetRoot()->FindObject(id);
    if (button != nullptr && frame.Overlaps(BoxOf(button->GetWorldQuad()))) seen->overlapped += std::string(id) + " ";
  }
}

class PlayLocationRooms : public ::testing::Test {
 protected:
  void SetUp() override {
    mContent = std::filesystem::path(SILVA_SOURCE_DIR) / "demo";
    mHome = std::filesystem::path(testing::TempDir()) / ("silva_play_rooms_" + std::to_string(getpid()));
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(mHome, ignored);
  }

  RoomSeen Replay(const std::string& room, const std::function<void(playthrough::ScriptedDemo&)>& play) {
    const std::filesystem::path file = mHome.parent_path() / ("silva_play_rooms_" + std::to_string(getpid()) + ".dmo");
    playthrough::ScriptedDemo script;
    play(script);
    script.Write(file);
    RoomSeen seen;
    playthrough::ReplayOptions options;
    options.switches = "-playlocation=" + room;
    const playthrough::ReplayOutcome outcome = playthrough::ReplayDemo(
        mContent, mHome, file, false, [&](PlayLocationApp& app) { Look(*app.GetGame(), room, &seen); }, options);
    std::filesystem::remove(file);
    EXPECT_TRUE(outcome.started);
    return seen;
  }

  std::filesystem::path mContent;
  std::filesystem::path mHome;
};

// Among them the longest rules texts, and the bag, whose pocket holds its
// plaque.
TEST_F(PlayLocationRooms, ThePlaqueTakesAClickAndItsRulesStayClearOfTheBar) {
  for (const char* room : {"mg_tubes", "mg_klaxon", "mg_safe", "mg_bag"}) {
    SCOPED_TRACE(room);
    const RoomSeen before = Replay(room, [](playthrough::ScriptedDemo& s) { s.Wait(kEnter); });
    ASSERT_TRUE(before.entered);
    ASSERT_GT(before.plaque.w, 0) << "no question plaque";
    EXPECT_FALSE(before.balloonShown);
    const RoomSeen after =
        Replay(room, [&](playthrough::ScriptedDemo& s) { s.Wait(kEnter).Click(before.plaque).Wait(kShown); });
    ASSERT_TRUE(after.balloonShown) << "the click on the plaque went nowhere";
    EXPECT_GT(after.text.size(), 60u);
    EXPECT_EQ(after.overlapped, "");
  }
}

}  // namespace play_location_rooms_test
}  // namespace Orvo
