// The hint button's INT_QUEST hint: the help balloon shows the current
// task's help text and its particle emitters are placed around it, scaled
// to its sides, given their rates and started anew, even when they had run
// out the last time the balloon was up.
#include <gtest/gtest.h>

#include <string>

#include "sceneobjects/drawables/SceneText.h"
#include "sceneobjects/particles/SceneParticleEmitter.h"
#include "sceneobjects/particles/SceneParticleSystem.h"
#include "tests/gameplay/screen/GameScreenTestSupport.h"
#include "tests/gameplay/progress/ProgressTestFolder.h"

namespace Orvo {
namespace help_balloon_test {

class HelpBalloonTest : public gamescreen_test::GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    Enter("keys_debug");
    const std::string path = tasks.Write(
        "task.xml",
        "<tasks><task id=\"story\" location_name=\"\" task_name=\"\" help_name=\"\" wait_task=\"\" type=\"sequence\">"
        "<childs><task id=\"look\" location_name=\"keys_debug\" task_name=\"\" help_name=\"H_LOOK\" wait_task=\"\" "
        "type=\"sequence\"/></childs></task></tasks>");
    ASSERT_TRUE(game->mTaskList.Load(path)) << game->mTaskList.GetLoadError();
    game->mTaskList.ActivateLocation("keys_debug");
    ASSERT_NE(game->mTaskList.GetCurrentTask(), nullptr);
    interfaceBalloon = game->mHelpBalloon;
    game->mHelpBalloon = Location("keys_help");
  }
  void TearDown() override {
    game->mHelpBalloon = interfaceBalloon;
    GameScreenTest::TearDown();
  }
  SceneObject* Location(const std::string& id) { return game->GetLocationRoot()->FindObject(id); }
  SceneParticleEmitter* Emitter(const std::string& id) { return dynamic_cast<SceneParticleEmitter*>(Location(id)); }

  progress_testing::ProgressTempFolder tasks;
  SceneObject* interfaceBalloon = nullptr;
};

TEST_F(HelpBalloonTest, TheEmittersFrameTheBalloonAndStartAgain) {
  SceneObject* balloon = Location("keys_help");
  SceneParticleEmitter* left = Emitter("emitter_help_left");
  SceneParticleEmitter* top = Emitter("emitter_help_up_s");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(top, nullptr);
  auto* system = dynamic_cast<SceneParticleSystem*>(Location("help_sys"));
  ASSERT_NE(system, nullptr);
  // The balloon was up before: its short-lived emitters ran out, and their
  // particles are gone.
  balloon->SetVisible(true);
  for (int i = 0; i < 150; ++i) game->Update();
  balloon->SetVisible(false);
  ASSERT_FALSE(left->mEmitter.IsActive());
  ASSERT_FALSE(top->mEmitter.IsActive());
  ASSERT_EQ(system->mSystem.CountLive(), 0);

  frontEnd.texts["H_LOOK"] = L"Look behind the curtain";
  game->ShowHint();
  EXPECT_TRUE(balloon->IsEffectivelyVisible());
  EXPECT_EQ(dynamic_cast<SceneText*>(balloon)->ShownText(), L"Look behind the curtain");

  // The balloon's quad is 200 x 100 with margins 20 and 10; each emitter's
  // own quad is 10 x 20. Left side: s = (2 x 10 + 100) / 20 = 6, rate 8 s;
  // upper outer side: s = (2 x 20 + 200) / 10 = 24, rate 15 s.
  const struct {
    SceneParticleEmitter* emitter;
    float x, y, scaleX, scaleY, rate;
  } expected[] = {{left, -100.0f, 0.0f, 1.0f, 6.0f, 48.0f}, {top, 0.0f, -55.0f, 24.0f, 1.0f, 360.0f}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.emitter->mId);
    EXPECT_FLOAT_EQ(e.emitter->mCombinedTransform.mPosition.mX, e.x);
    EXPECT_FLOAT_EQ(e.emitter->mCombinedTransform.mPosition.mY, e.y);
    EXPECT_FLOAT_EQ(e.emitter->mBaseTransform.mScale.mX, e.scaleX);
    EXPECT_FLOAT_EQ(e.emitter->mBaseTransform.mScale.mY, e.scaleY);
    EXPECT_FLOAT_EQ(e.emitter->mEmitter.rate, e.rate);
    EXPECT_TRUE(e.emitter->mEmitter.IsActive());
    EXPECT_EQ(e.emitter->mEmitter.age, 0);
    // Started where it stands now: its point shape is its new centre.
    const ScenePoint centre = system->WorldToLocal(balloon->mWorldMatrix.TransformPoint(FloatPoint{e.x, e.y}));
    EXPECT_NEAR(e.emitter->mEmitter.position.mX, centre.mX, 1e-3f);
    EXPECT_NEAR(e.emitter->mEmitter.position.mY, centre.mY, 1e-3f);
  }
  // The restarted emitters feed the balloon's frame again.
  for (int i = 0; i < 5; ++i) game->Update();
  EXPECT_GT(system->mSystem.CountLive(), 0);
}

TEST_F(HelpBalloonTest, NoHintWhileADialogBalloonOfTheLocationIsUp) {
  auto* dialog = game->mLocationHost->CreateObject("dialog_baloon", "talk", game->GetLocationRoot(), false, nullptr);
  ASSERT_NE(dialog, nullptr);
  dialog->SetVisible(true);
  SceneParticleEmitter* left = Emitter("emitter_help_left");
  const float rateBefore = left->mEmitter.rate;
  game->ShowHint();
  EXPECT_FALSE(Location("keys_help")->IsEffectivelyVisible());
  EXPECT_EQ(left->mEmitter.rate, rateBefore);
}

}  // namespace help_balloon_test
}  // namespace Orvo
