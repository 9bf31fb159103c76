// The demo's effects room and credits location, entered from demo/ through
// the harness: every picture found, the zones' actions driving their effect
// scenes (hammer then rope, pillow, chest twice, pond), the way back to the
// hub, and the credits' empty play mode and single request.

#include <gtest/gtest.h>

#include <filesystem>

#include "minigames/credits/CreditsMiniGame.h"
#include "minigames/effects/DebrisMiniGame.h"
#include "minigames/effects/DustMiniGame.h"
#include "minigames/effects/FeatherMiniGame.h"
#include "minigames/effects/SplashMiniGame.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "tests/minigames/harness/MiniGameHost.h"

namespace Orvo::mgeffects_test {
namespace {

// Enters two locations of the demo folder through the MiniGameHost harness and plays them as a
// visitor would. In the effects room, presses on the zones run their set_var actions and ticks let
// the effect scenes react, so what is tested is the wiring between zones, variables and scenes
// rather than exact numbers. The scenes share one clock: the debris goes on collapsing while the
// pillow, chest and pond are tried. The credits test watches the requests that reach the harness's
// screen.
const std::filesystem::path kDemo = std::filesystem::path(SILVA_SOURCE_DIR) / "demo";

// Walks the whole subtree. Sprites without a texture name are passed over, and the check does not
// stop the test, so one run names every picture that failed to load.
void ExpectPicturesFound(SceneObject* object) {
  if (auto* sprite = dynamic_cast<SceneSprite*>(object)) {
    if (!sprite->mTextureName.empty()) {
      EXPECT_NE(sprite->mImage, nullptr) << object->mId << " " << sprite->mTextureName;
    }
  }
  for (SceneObject* c = object->FirstChild(); c != nullptr; c = c->NextSibling()) ExpectPicturesFound(c);
}

// What a click on the zone runs in the game screen: its on_click's set_var
// action (the harness has no click registry of its own).
bool Press(mgtest::MiniGameHost& host, const std::string& zone) {
  // The action is found by name: zone "rope" needs an object "rope_var". A zone whose action is
  // absent or of another kind gives false, which the callers assert on.
  SceneObject* action = host.Find(zone + "_var");
  if (action == nullptr || !action->IsAction()) return false;
  action->Execute(nullptr);
  return true;
}

template <typename Game>
Game& Scene(mgtest::MiniGameHost& host, const char* id) {
  auto* game = dynamic_cast<Game*>(host.Find(id));
  EXPECT_NE(game, nullptr) << id;
  return *game;
}

TEST(DemoEffectsRoom, ItsZonesPlayTheFourEffects) {
  mgtest::MiniGameHost host(kDemo);
  host.UseResourceList("data\\resources.xml");
  ASSERT_TRUE(host.Enter("effects"));
  ExpectPicturesFound(host.Root());
  EXPECT_NE(host.Find("to_mg_hub"), nullptr);
  auto& debris = Scene<cDebrisMiniGame>(host, "wall_debris");
  auto& feathers = Scene<cFeatherMiniGame>(host, "pillow_feathers");
  auto& dust = Scene<cDustMiniGame>(host, "chest_dust");
  auto& splash = Scene<cSplashMiniGame>(host, "pond_splash");

  ASSERT_TRUE(Press(host, "rope"));
  // A press only writes the variable; the scene notices it in its next tick, so each check needs
  // at least one.
  host.Tick();
  EXPECT_EQ(debris.GetState(), cDebrisMiniGame::kWaiting) << "the rope first does nothing";
  ASSERT_TRUE(Press(host, "hammer"));
  host.Tick();
  EXPECT_EQ(debris.GetState(), cDebrisMiniGame::kScattered);
  EXPECT_EQ(debris.GetPool().GetLive().size(), 100u);
  ASSERT_TRUE(Press(host, "rope"));
  // Long enough to outlast the pause, short enough to catch the collapse still running.
  host.Tick(200);
  EXPECT_EQ(debris.GetState(), cDebrisMiniGame::kCollapse);

  ASSERT_TRUE(Press(host, "pillow"));
  host.Tick();
  EXPECT_EQ(feathers.GetState(), cFeatherMiniGame::kDone);
  EXPECT_GT(feathers.GetPool().GetLive().size(), 0u);

  ASSERT_TRUE(Press(host, "chest"));
  // The second press on the chest counts only once the cloud has settled, so the pouring has to
  // finish first.
  host.Tick(110);
  EXPECT_EQ(dust.GetState(), cDustMiniGame::kSettled);
  ASSERT_TRUE(Press(host, "chest"));
  host.Tick();
  EXPECT_EQ(dust.GetState(), cDustMiniGame::kPause);

  ASSERT_TRUE(Press(host, "pond"));
  host.Tick(10);
  EXPECT_EQ(splash.GetState(), cSplashMiniGame::kEmitting);
  EXPECT_GT(splash.GetPool().GetLive().size(), 0u);

  // Time for the slowest effects, the collapse and the puff-by-puff fading, to run out.
  host.Tick(1000);
  EXPECT_EQ(debris.GetState(), cDebrisMiniGame::kDone);
  EXPECT_EQ(dust.GetState(), cDustMiniGame::kDone);
  EXPECT_EQ(host.Status(), kMiniGameActive) << "an effect scene is never won";
}

TEST(DemoCredits, EmptyPlayModeAndOneRequestToSaveAndLeave) {
  mgtest::MiniGameHost host(kDemo);
  host.UseResourceList("data\\resources.xml");
  ASSERT_TRUE(host.Enter("credits"));
  ExpectPicturesFound(host.Root());
  // Exactly one entry: entering the location switches the interface once.
  EXPECT_EQ(host.Screen().interfaces, (std::vector<std::string>{"INT_EMPTY"}));
  ASSERT_NE(dynamic_cast<CreditsMiniGame*>(host.Game()), nullptr);
  SceneObject* roll = host.Find("credits_roll");
  ASSERT_NE(roll, nullptr);
  // Read before the ticks, as the reference for the scroll; y grows downwards, so a smaller value
  // later means the roll has moved up.
  const float start = roll->mCombinedTransform.mPosition.mY;
  host.Tick(100);
  EXPECT_LT(roll->mCombinedTransform.mPosition.mY, start) << "the roll scrolls up";
  host.Click(512, 300);
  host.Click(512, 300);
  EXPECT_EQ(host.Screen().saveAndQuitRequests, 1);
}

}  // namespace
}  // namespace Orvo::mgeffects_test
