// The looping-sound records of game objects and mini-games and the walks
// that stop and restart them, against a fake game screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/model/SceneObject.h"
#include "tests/scene/FakeGameScreen.h"
#include "tests/scene/SceneTestObjects.h"

namespace Orvo {
namespace {

using testing::FakeGame;
using testing::MakeObject;

// A clickable game object, as far as the loop-sound records care.
class GameObject : public SceneObject {
 public:
  explicit GameObject(const std::string& id) : SceneObject(nullptr, true) { mId = id; }
  bool IsGameObject() const override { return true; }
};

TEST(LoopSoundTest, RecordsAndTheirWalks) {
  std::unique_ptr<SceneObject> root(MakeObject("root"));
  auto* fountain = new GameObject("fountain");
  root->AddChildLast(fountain);
  SceneObject* game = root->AddChildLast(MakeObject("clock", 60));
  SceneObject* plain = root->AddChildLast(MakeObject("plain"));
  auto* hiddenKid = new GameObject("hiddenKid");
  SceneObject* hidden = root->AddChildLast(MakeObject("hidden"));
  hidden->AddChildLast(hiddenKid);
  root->UpdateColorTree();

  // Without a game screen nothing is played or recorded.
  fountain->StartLoopSound("WATER", 0.5f, 1);
  EXPECT_TRUE(fountain->mProperties.empty());

  FakeGame screen;
  fountain->StartLoopSound("WATER", 0.5f, 1);
  fountain->StartLoopSound("SPLASH", 0.9f, 0);
  game->StartLoopSound("TICK", 0.25f, 1);
  plain->SetProperty("LOOP_SND_BIRDS", "1");  // not a game object: never walked
  hiddenKid->StartLoopSound("DRIP", 1.0f, 1);
  hidden->SetVisible(false);
  hiddenKid->StartLoopSound("HUM", 0.5f, 1);  // hidden now: recorded, not played
  EXPECT_EQ(GetProperty(*fountain, "LOOP_SND_WATER"), "1");
  EXPECT_EQ(GetProperty(*fountain, "LOOP_SND_VOL_WATER"), "0.500000");
  EXPECT_EQ(GetProperty(*fountain, "LOOP_SND_VOL_SPLASH"), "0.002000");  // whatever volume was given
  EXPECT_EQ(screen.mCalls, (std::vector<std::string>{"play WATER 0.500 resume loop", "play SPLASH 0.900",
                                                     "play TICK 0.250 resume loop", "play DRIP 1.000 resume loop"}));
  screen.mCalls.clear();

  fountain->StopLoopSound("SPLASH");
  EXPECT_EQ(GetProperty(*fountain, "LOOP_SND_SPLASH"), "0");
  screen.mCalls.clear();

  // Stopping reaches hidden objects; records stay "1" for a later start.
  root->StopLoopSoundsTree();
  EXPECT_EQ(screen.mCalls, (std::vector<std::string>{"stop WATER", "stop TICK", "stop DRIP", "stop HUM"}));
  EXPECT_EQ(GetProperty(*fountain, "LOOP_SND_WATER"), "1");
  screen.mCalls.clear();

  // Starting passes hidden subtrees by and plays every record as a resumable loop.
  root->StartLoopSoundsTree();
  EXPECT_EQ(screen.mCalls, (std::vector<std::string>{"play WATER 0.500 resume loop", "play TICK 0.250 resume loop"}));
  screen.mCalls.clear();
  RemoveProperty(*fountain, "LOOP_SND_VOL_WATER");
  fountain->StartLoopSoundsTree();
  EXPECT_EQ(screen.mCalls, std::vector<std::string>{"play WATER 0.000 resume loop"});
}

}  // namespace
}  // namespace Orvo
