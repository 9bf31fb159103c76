// The conventions every game shares: the pointer read in a piece's space,
// the move rule through base values (with an animated part present), the
// engine's distance in thresholds, the sine ease, highlights and the
// built-in fades, sounds by id and looping ones stopped after their last
// use, the run-wide values put back by one call, and the harness's images,
// added before its first Enter.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "minigames/RegisterMiniGames.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "minigames/common/RandomSources.h"
#include "minigames/common/Placement.h"
#include "minigames/common/RunWideValues.h"
#include "scene/model/SceneObject.h"
#include "scene/resources/ResourceCache.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "tests/minigames/harness/MiniGameHost.h"
#include "tests/minigames/harness/SceneText.h"

namespace Orvo {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(MiniGamePlacement, MoveRuleAndPointerWithATurnedParentAndAnAnimatedPart) {
  SceneObject parent(nullptr, true);
  auto* child = new SceneObject(nullptr, true);
  parent.AddChildLast(child);
  parent.mBaseTransform.mPosition = {100.0f, 50.0f};
  parent.mBaseTransform.mAngle = kPi / 2;
  child->mAnimatedTransform.mPosition = {5.0f, 5.0f};
  child->mAnimatedTransform.mAngle = 0.3f;
  parent.UpdateTransformTree();

  SetCombinedPosition(*child, {20.0f, 30.0f});
  EXPECT_FLOAT_EQ(child->mBaseTransform.mPosition.mX, 15.0f);
  EXPECT_FLOAT_EQ(child->mCombinedTransform.mPosition.mX, 20.0f);
  EXPECT_FLOAT_EQ(child->mCombinedTransform.mPosition.mY, 30.0f);
  // The child's origin on the screen reads back as its position in the
  // parent's space, and as (0, 0) in its own.
  const ScenePoint origin = child->GetWorldOrigin();
  // (the engine's matrix takes x' = x cos a + y sin a)
  EXPECT_NEAR(origin.mX, 100.0f + 30.0f, 1e-3f);
  EXPECT_NEAR(origin.mY, 50.0f - 20.0f, 1e-3f);
  const ScenePoint inParent = ScreenToParent(*child, 130, 30);
  EXPECT_NEAR(inParent.mX, 20.0f, 1e-3f);
  EXPECT_NEAR(inParent.mY, 30.0f, 1e-3f);
  const ScenePoint own = ScreenToLocal(*child, 130, 30);
  EXPECT_NEAR(own.mX, 0.0f, 1e-3f);
  EXPECT_NEAR(own.mY, 0.0f, 1e-3f);
  // Without a parent the screen is the parent's space.
  EXPECT_FLOAT_EQ(ScreenToParent(parent, 7, 9).mX, 7.0f);

  // Angles below 0 come back near 2 pi, as the engine keeps them.
  SetCombinedAngle(*child, -0.1f);
  EXPECT_NEAR(child->mBaseTransform.mAngle, -0.4f, 1e-6f);
  EXPECT_NEAR(GetCombinedAngle(*child), 2 * kPi - 0.1f, 1e-5f);
  SetCombinedAngle(*child, 1.0f);
  EXPECT_NEAR(GetCombinedAngle(*child), 1.0f, 1e-6f);
}

TEST(MiniGamePlacement, DistanceThresholdsUseTheEnginesLength) {
  const ScenePoint a(0.0f, 0.0f);
  const ScenePoint b(3.0f, 4.0f);
  // Slightly longer than the exact 5: a threshold of exactly 5 is not met.
  EXPECT_GT(a.Distance(b), 5.0f);
  EXPECT_LT(a.Distance(b), 5.0f * 1.006f);
  EXPECT_FALSE(WithinDistance(a, b, 5.0f));
  EXPECT_TRUE(WithinDistance(a, b, 5.04f));
  EXPECT_FALSE(WithinDistance(a, a, 0.0f));
}

TEST(MiniGamePlacement, SineEase) {
  const struct {
    int step;
    float value;
  } cases[] = {{0, 10.0f}, {1, 10.0f + 30.0f * std::sin(kPi / 8)}, {2, 10.0f + 30.0f * std::sin(kPi / 4)},
               {3, 10.0f + 30.0f * std::sin(3 * kPi / 8)}, {4, 40.0f}, {5, 40.0f}, {-1, 10.0f}};
  for (const auto& c : cases) EXPECT_NEAR(EaseSine(10.0f, 40.0f, c.step, 4), c.value, 1e-4f) << c.step;
  EXPECT_FLOAT_EQ(EaseSine(1.0f, 2.0f, 3, 0), 2.0f) << "no steps: at the end";
  const ScenePoint p = EaseSine(ScenePoint(0, 100), ScenePoint(100, 0), 2, 4);
  EXPECT_NEAR(p.mX, 100.0f * std::sin(kPi / 4), 1e-3f);
  EXPECT_NEAR(p.mY, 100.0f - 100.0f * std::sin(kPi / 4), 1e-3f);
}

TEST(MiniGameLooks, HighlightsAndFades) {
  mgtest::MiniGameHost host;
  host.AddImage("MG_DOT", mgtest::MiniGameHost::SquareImage(20, 20, 0xFFFFFFFFu));
  host.AddScene("looks", mgtest::LocationScene("looks", R"(  <object type="gameObject" id="piece" texture="MG_DOT">)" +
                                                             mgtest::StillKey(100, 100, 20, 20) + R"(</object>
  <object type="sprite" id="plain" texture="MG_DOT">)" + mgtest::StillKey(200, 100, 20, 20) +
                                                             "</object>\n"));
  ASSERT_TRUE(host.Enter("looks"));
  auto* piece = dynamic_cast<SceneGameObject*>(host.Find("piece"));
  ASSERT_NE(piece, nullptr);
  SetHighlight(piece, true);
  EXPECT_TRUE(piece->mHighlight);
  SetHighlight(piece, false);
  EXPECT_FALSE(piece->mHighlight);
  SetHighlight(host.Find("plain"), true);  // not clickable: left alone
  SetHighlight(nullptr, true);

  FadeOutPiece(piece);
  EXPECT_NE(piece->mCurrentEffect, nullptr);
  EXPECT_TRUE(host.RunUntil([&] { return piece->mCurrentEffect == nullptr; }, 500));
  EXPECT_FALSE(piece->IsEffectivelyVisible()) << "fade_out hides at its end";
  piece->SetVisible(true);
  FadeInPiece(piece);
  EXPECT_TRUE(host.RunUntil([&] { return piece->mCurrentEffect == nullptr; }, 500));
  EXPECT_TRUE(piece->IsEffectivelyVisible());
  FadeInPiece(nullptr);
}

// An image answers in every scene from the first Enter on; a new or changed
// one added later would never load (the cache keeps the list it read), so
// the host refuses it.
TEST(MiniGameHostImages, ImagesAreAddedBeforeTheFirstEnterAndAnswerInEveryScene) {
  mgtest::MiniGameHost host;
  host.AddImage("MG_EARLY", mgtest::MiniGameHost::SquareImage(20, 20, 0xFF00FF00u));
  for (const char* scene : {"first", "second"}) {
    host.AddScene(scene, mgtest::LocationScene(scene, R"(  <object type="sprite" id="dot" texture="MG_EARLY">)" +
                                                          mgtest::StillKey(100, 100, 20, 20) + "</object>\n"));
  }
  ASSERT_TRUE(host.Enter("first"));
  ASSERT_NE(gResourceCache, nullptr);
  EXPECT_NE(gResourceCache->GetImage("MG_EARLY"), nullptr);
  EXPECT_THROW(host.AddImage("MG_LATE", mgtest::MiniGameHost::SquareImage(20, 20, 0xFFFF0000u)), std::logic_error);
  EXPECT_THROW(host.AddImage("MG_EARLY", mgtest::MiniGameHost::SquareImage(20, 20, 0xFFFF0000u)), std::logic_error)
      << "a changed image would keep its first pixels";
  EXPECT_NO_THROW(host.AddImage("MG_EARLY", mgtest::MiniGameHost::SquareImage(20, 20, 0xFF00FF00u)))
      << "a fixture installed again brings the same image";
  ASSERT_TRUE(host.Enter("second"));
  EXPECT_NE(gResourceCache->GetImage("MG_EARLY"), nullptr);
  EXPECT_EQ(gResourceCache->GetImage("MG_LATE"), nullptr);
}

TEST(MiniGameSounds, OneShotsByIdLoopsThroughTheScreen) {
  mgtest::MiniGameHost host;
  PlayGameSound("LOC_24_BTN");
  StartLoopingSound("LOC_24_WIND");
  StopLoopingSound("LOC_24_WIND");
  EXPECT_EQ(host.Sounds(), (std::vector<std::string>{"once LOC_24_BTN", "loop LOC_24_WIND", "stop LOC_24_WIND"}));

  host.ClearSounds();
  LoopingSoundTimer rope("LOC_24_ROPE", 3);
  rope.Use();
  rope.Tick();
  rope.Use();  // still playing: started once, the countdown afresh
  rope.Tick();
  rope.Tick();
  EXPECT_TRUE(rope.IsPlaying());
  rope.Tick();
  EXPECT_FALSE(rope.IsPlaying());
  rope.Tick();
  rope.Stop();
  rope.Use();
  rope.Stop();
  EXPECT_EQ(host.Sounds(), (std::vector<std::string>{"loop LOC_24_ROPE", "stop LOC_24_ROPE", "loop LOC_24_ROPE",
                                                     "stop LOC_24_ROPE"}));
}

TEST(MiniGameRunValues, OneCallPutsBackTheValuesOfProgramStart) {
  gMiniGameRunValues.musicDemoStarted = true;
  gMiniGameRunValues.musicDemoStep = 5;
  gMiniGameRunValues.spiderLastCell = 3;
  ResetMiniGameRunValues();
  EXPECT_FALSE(gMiniGameRunValues.musicDemoStarted);
  EXPECT_EQ(gMiniGameRunValues.musicDemoStep, 0);
  EXPECT_EQ(gMiniGameRunValues.spiderNextCell, 0);
  EXPECT_EQ(gMiniGameRunValues.spiderLastCell, -1);
}

TEST(MiniGameRunValues, ANewApplicationsSeedingStartsANewRun) {
  // An application started after another in one process must see the
  // once-per-run displays again, or a replayed demo's clicks drift.
  gMiniGameRunValues.musicDemoStarted = true;
  gMiniGameRunValues.spiderWinTicks = 7;
  const MiniGameSeeds saved = GetMiniGameSeeds();
  SeedMiniGameRandom(1234);
  SetMiniGameSeeds(saved);
  EXPECT_FALSE(gMiniGameRunValues.musicDemoStarted);
  EXPECT_EQ(gMiniGameRunValues.spiderWinTicks, 0);
}

}  // namespace
}  // namespace Orvo
