// The dust and splash scenes driven by their activation variable: how many
// puffs and drops go out per tick, the first of each from a fixed seed, a
// pool too small for the cloud, the pause and the puff-by-puff dissolve, the
// drops' bursts, and what a reload shows.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectSceneFixture.h"
#include "EffectsTestSupport.h"
#include "minigames/effects/DustMiniGame.h"
#include "minigames/effects/SplashMiniGame.h"

namespace Orvo::mgeffects_test {
namespace {

using Dust = EffectScene<cDustMiniGame>;
using Splash = EffectScene<cSplashMiniGame>;

// Plays the dust scene (type 99) and the splash scene (type 98) by writing fx_stage and ticking 10
// ms at a time. In both, the tick that sees 1 only starts the emitter; from the next on, the
// number sent out follows a rounded share of the elapsed time, which the tests check tick by tick.
// The splash then ends by itself, its drops bursting at a fixed age, while the dust settles and
// waits for a 2 before it pauses and fades. Tests with exact numbers seed the generator after the
// activating tick, so that the first draw belongs to the first sprite.
Dust MakeDust() { return Dust(99, "dust_src", nullptr); }
Splash MakeSplash() { return Splash(98, "splash_src", "splash_system"); }

// Ticks until the dust cloud has settled (100 ticks of pouring).
void Pour(Dust& scene) {
  scene.Set(1);
  // One tick to activate and 100 to pour; the last of them, at 1000 ms, settles the cloud without
  // emitting.
  scene.Tick(101);
}

TEST(DustScene, PoursAHundredAndFiftyPuffsASecondThenSettles) {
  Dust scene = MakeDust();
  scene.Load();
  scene.Set(1);
  scene.Tick();
  EXPECT_EQ(scene.game->GetState(), cDustMiniGame::kEmitting);
  EXPECT_EQ(scene.FinalMode(), "create");
  EXPECT_EQ(scene.Live(), 0u) << "the activation tick emits nothing yet";
  // round(timer x 0.15), halves to even: 1.5 -> 2, 3, 4.5 -> 4, 6.
  for (const size_t expected : {2u, 3u, 4u, 6u}) {
    scene.Tick();
    EXPECT_EQ(scene.Live(), expected);
  }
  scene.Tick(95);  // timer 990
  // 990 x 0.15 = 148.5, and the half goes to the even 148. The next tick settles instead of
  // emitting, so the cloud never reaches 150.
  EXPECT_EQ(scene.game->GetEmitted(), 148);
  EXPECT_EQ(scene.game->GetState(), cDustMiniGame::kEmitting);
  scene.Tick();
  EXPECT_EQ(scene.game->GetState(), cDustMiniGame::kSettled);
  EXPECT_EQ(scene.Live(), 148u);
  EXPECT_EQ(scene.FinalMode(), "create");
}

TEST(DustScene, FirstPuffFollowsTheDrawOrder) {
  Dust scene = MakeDust();
  scene.Load();
  scene.Set(1);
  scene.Tick();
  EffectSeed seed(777);
  scene.Tick();
  const EffectSprite& s = *scene.game->GetPool().GetLive()[0];
  const DustMotion& d = s.dust;
  // Point of the disc, the drift shape (the right one) and its point, the
  // angle, then the init's sway phase.
  EXPECT_NEAR(d.originX - d.driftX / 0.97f, 379.95345f, 0.25f);
  EXPECT_NEAR(d.originY - d.driftY / 0.97f, 281.13808f, 0.25f);
  EXPECT_NEAR(d.driftX, 2.1741058f * 0.97f, 1e-4);
  EXPECT_NEAR(d.driftY, -5.0142496f * 0.97f, 1e-4);
  EXPECT_EQ(d.swayPhase, 50661);
  // Alpha is still 0 after the first steps: a poured puff starts out invisible, unlike a restored
  // one.
  EXPECT_EQ(s.color, RgbaColor(128, 128, 128, 0));
}

TEST(DustScene, TwoWorksOnlyOnceSettled) {
  Dust scene = MakeDust();
  scene.Load();
  scene.Set(2);
  scene.Tick(3);
  EXPECT_EQ(scene.game->GetState(), cDustMiniGame::kWaiting) << "0 straight to 2 does nothing";
  scene.Set(1);
  scene.Tick(10);
  scene.Set(2);
  scene.Tick(10);
  EXPECT_EQ(scene.game->GetState(), cDustMiniGame::kEmitting) << "ignored while pouring";
  // 10 + 10 + 81 ticks are the activation and the full 100 of pouring. The state changes once per
  // tick, so the 2 is acted on only in the tick after.
  scene.Tick(81);  // the pouring ends, then the 2 still standing is seen
  EXPECT_EQ(scene.game->GetState(), cDustMiniGame::kSettled);
  scene.Tick();
  EXPECT_EQ(scene.game->GetState(), cDustMiniGame::kPause);
  EXPECT_EQ(scene.FinalMode(), "finish");
}

TEST(DustScene, AShortPoolEmitsWhatItHasAndNeverCatchesUp) {
  Dust scene = MakeDust();
  scene.Load();
  // Done after Load, and far below the 148 puffs the timer will ask for.
  scene.game->GetPool().Init(20);
  Pour(scene);
  EXPECT_EQ(scene.Live(), 20u);
  EXPECT_EQ(scene.game->GetEmitted(), 148) << "the count advanced all the same";
  EXPECT_EQ(scene.game->GetPool().GetFreeCount(), 0);
}

TEST(DustScene, DissolveFadesOnePuffPerTickAfterThePause) {
  Dust scene = MakeDust();
  scene.Load();
  Pour(scene);
  const size_t puffs = scene.Live();
  scene.Set(2);
  scene.Tick();
  // The tick before this one entered the pause; 70 more make 700 ms, and the change needs strictly
  // more.
  scene.Tick(70);
  EXPECT_EQ(scene.game->GetState(), cDustMiniGame::kPause) << "700 ms is not more than the pause";
  scene.Tick();
  ASSERT_EQ(scene.game->GetState(), cDustMiniGame::kFading);
  // Counts the live puffs that are already marked to fade; those that have finished fading are no
  // longer in the list.
  auto dying = [&] {
    size_t n = 0;
    for (const EffectSprite* s : scene.game->GetPool().GetLive()) n += (s->flags & kEffectDying) != 0;
    return n;
  };
  EXPECT_EQ(dying(), 0u);
  for (size_t tick = 1; tick <= puffs; ++tick) {
    scene.Tick();
    // Those set dying are still fading or, after their 100 ticks, gone.
    ASSERT_EQ(dying() + (puffs - scene.Live()), tick) << "one more each tick";
    // The puff marked in tick 1 leaves in tick 100, and one follows in each later tick: after tick
    // 100 one is gone, after tick 148 there are 49 gone and 99 still fading.
    ASSERT_EQ(scene.Live(), tick < 100 ? puffs : puffs - (tick - 99));
  }
  EXPECT_EQ(scene.game->GetState(), cDustMiniGame::kFading);
  scene.Tick();
  // Done means that no puff is left to mark, not that the screen is empty. The pool goes on
  // stepping the fading ones, and the 100 ticks below see the last of them out.
  EXPECT_EQ(scene.game->GetState(), cDustMiniGame::kDone) << "the tick that finds none left";
  scene.Tick(100);
  EXPECT_EQ(scene.Live(), 0u);
}

TEST(DustScene, ReloadShowsTheHangingCloudOrNothing) {
  {
    Dust scene = MakeDust();
    scene.Load("create");
    EXPECT_EQ(scene.game->GetState(), cDustMiniGame::kSettled);
    // A restored cloud has its own fixed size of 105, smaller than the 148 a full pouring gives.
    EXPECT_EQ(scene.game->GetEmitted(), 105);
    ASSERT_EQ(scene.Live(), 105u);
    scene.Tick();
    for (const EffectSprite* s : scene.game->GetPool().GetLive()) {
      EXPECT_EQ(s->scaleX, 3.0f) << "full size at once";
      EXPECT_EQ(s->color.mAlpha, 64);
      // With no drift the restored puffs stay around the places where they were put.
      EXPECT_EQ(s->dust.driftX, 0.0f);
      EXPECT_LE(std::hypot(s->dust.originX - 400.0f, s->dust.originY - 300.0f), 112.5f);
    }
    scene.Set(2);
    scene.Tick();
    EXPECT_EQ(scene.game->GetState(), cDustMiniGame::kPause);
  }
  {
    Dust scene = MakeDust();
    scene.Load("finish");
    scene.Set(1);
    scene.Tick(5);
    EXPECT_EQ(scene.game->GetState(), cDustMiniGame::kDone);
    EXPECT_EQ(scene.Live(), 0u);
  }
}

TEST(DustScene, SavedWhilePouringRestoresTheFullCloudAndAfterTheDissolveBeganNothing) {
  struct Case {
    int ticksAfterTwo;  // -1: saved while pouring
    size_t restored;
  };
  for (const Case c : {Case{-1, 105u}, Case{1, 0u}, Case{100, 0u}}) {
    SCOPED_TRACE(c.ticksAfterTwo);
    std::string saved;
    {
      Dust scene = MakeDust();
      scene.Load();
      scene.Set(1);
      scene.Tick(30);
      if (c.ticksAfterTwo >= 0) {
        // 30 + 71 = 101 ticks, just enough to settle, so the 2 is taken up in the very next tick.
        // One tick after it the scene is in the pause, 100 ticks after it in the fading, and both
        // have saved "finish".
        scene.Tick(71);
        scene.Set(2);
        scene.Tick(c.ticksAfterTwo);
      }
      saved = scene.FinalMode();
    }
    Dust again = MakeDust();
    again.Load(saved);
    EXPECT_EQ(again.Live(), c.restored);
  }
}

TEST(SplashScene, ThrowsSixtyDropsInHalfASecondEachBurstingOnce) {
  StandInPresets presets;
  Splash scene = MakeSplash();
  scene.Load();
  scene.Set(1);
  scene.Tick();
  EXPECT_EQ(scene.game->GetState(), cSplashMiniGame::kEmitting);
  scene.Tick();
  EXPECT_EQ(scene.Live(), 1u) << "round(1.2) on the first tick";
  // At 500 ms the count is 500 x 0.12 = 60. The state changes only in the tick after, at 510 ms.
  scene.Tick(49);  // timer 500
  EXPECT_EQ(scene.game->GetEmitted(), 60);
  EXPECT_EQ(scene.game->GetState(), cSplashMiniGame::kEmitting);
  scene.Tick();
  EXPECT_EQ(scene.game->GetState(), cSplashMiniGame::kDone);
  EXPECT_EQ(scene.Live(), 60u);
  EXPECT_EQ(scene.Particles(), 0);
  // That drop was 20 ms old at the end of tick 2, from its step at init and one of the pool; 118
  // more ticks bring it to 1200 ms.
  scene.Tick(68);  // tick 120: the first drop (thrown in tick 2) is 1200 ms old
  EXPECT_EQ(scene.Live(), 59u);
  // One burst so far, so 150 is the yield of a single drop.
  EXPECT_EQ(scene.Particles(), 150);
  // The last drop went out in tick 51 and reaches 1200 ms in tick 169, within the 180 run by now.
  scene.Tick(60);
  EXPECT_EQ(scene.Live(), 0u);
  EXPECT_EQ(scene.game->GetPool().GetFreeCount(), 120);
}

TEST(SplashScene, FirstDropFollowsTheDrawOrder) {
  Splash scene = MakeSplash();
  scene.Load();
  scene.Set(1);
  scene.Tick();
  EffectSeed seed(777);
  scene.Tick();
  ASSERT_EQ(scene.Live(), 1u);
  const EffectSprite& s = *scene.game->GetPool().GetLive()[0];
  const SplashMotion& d = s.splash;
  // Point of the box, scale, rise, sideways speed, image, alpha, angle.
  EXPECT_NEAR(d.baseScaleX, 0.47232971f, 1e-6);
  // Two steps, at init and in the pool, each multiply the sideways speed by 1.005 and add 0.1 to
  // the vertical one.
  EXPECT_NEAR(d.speedX, -0.4468689f * 1.005f * 1.005f, 1e-5);
  EXPECT_NEAR(d.speedY, -8.3348999f + 0.2f, 1e-4);
  EXPECT_EQ(d.baseAlpha, 75);
  // The drop carries a pointer to the scene's particle system, which receives the particles when
  // it bursts.
  EXPECT_EQ(d.system, &scene.system->mSystem);
  EXPECT_NEAR(s.x, 315.71703f - 0.4468689f - 0.4468689f * 1.005f, 2e-3);
  // Position moves before speed changes: the first step adds the drawn speed and the second that
  // speed plus 0.1, hence twice the speed plus 0.1.
  EXPECT_NEAR(s.y, 260.34883f - 8.3348999f * 2 + 0.1f, 2e-3);
  EXPECT_EQ(d.age, 20);
}

TEST(SplashScene, ReloadWithTheVariableAtOneOrAboveShowsNothing) {
  for (const int32_t stage : {0, 1, 2}) {
    SCOPED_TRACE(stage);
    Splash scene = MakeSplash();
    scene.Set(stage);
    scene.Load();
    scene.Set(1);
    scene.Tick(3);
    // From 0 the three ticks are the activation, round(1.2) = 1 and round(2.4) = 2 drops. A
    // variable already at 1 or 2 during Load has ended the effect.
    EXPECT_EQ(scene.Live(), stage > 0 ? 0u : 2u);
  }
}

}  // namespace
}  // namespace Orvo::mgeffects_test
