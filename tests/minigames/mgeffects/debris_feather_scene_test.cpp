// The debris and feather scenes driven by their activation variable: which
// values change the state and which do nothing, the first piece and feather
// from a fixed seed, the pause and the collapse with its sparks, and what a
// reload shows for each saved stage.

#include <gtest/gtest.h>

#include <vector>

#include "EffectSceneFixture.h"
#include "EffectsTestSupport.h"
#include "minigames/effects/DebrisMiniGame.h"
#include "minigames/effects/FeatherMiniGame.h"

namespace Orvo::mgeffects_test {
namespace {

using Debris = EffectScene<cDebrisMiniGame>;
using Feathers = EffectScene<cFeatherMiniGame>;

// Plays the debris scene (type 96) and the feather scene (type 97) by writing fx_stage and ticking
// the tree 10 ms at a time, then reads the state, the live sprites and the saved mode. Debris
// scatters on 1, pauses on 2, collapses when the pause is over and is then done, while the
// feathers are done in the very tick that releases them. Reload tests hand a saved mode to a new
// scene's Load, or set the variable before it. Where exact numbers are expected, the seed is set
// just before the activating tick, so they hold only for one order of draws.
Debris MakeDebris() { return Debris(96, "debris_src", "debris_system"); }

TEST(DebrisScene, OnlyOneThenTwoScatterAndCollapse) {
  struct Case {
    const char* name;
    std::vector<int32_t> stages;  // one tick each
    int32_t state;
    size_t pieces;
  };
  const Case cases[] = {
      {"nothing set", {0, 0}, cDebrisMiniGame::kWaiting, 0},
      {"0 then 2", {0, 2, 2}, cDebrisMiniGame::kWaiting, 0},
      {"other values", {-1, 3, 100}, cDebrisMiniGame::kWaiting, 0},
      {"1", {1}, cDebrisMiniGame::kScattered, 100},
      {"2 then 1", {2, 1}, cDebrisMiniGame::kScattered, 100},
      {"1 again and again", {1, 1, 0, 1, 3, 1}, cDebrisMiniGame::kScattered, 100},
      {"1 then 2", {1, 2}, cDebrisMiniGame::kPause, 100},
      {"1, 2, back to 1", {1, 2, 1, 0}, cDebrisMiniGame::kPause, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Debris scene = MakeDebris();
    scene.Load();
    for (const int32_t stage : c.stages) {
      scene.Set(stage);
      scene.Tick();
    }
    EXPECT_EQ(scene.game->GetState(), c.state);
    EXPECT_EQ(scene.Live(), c.pieces);
    // The saved mode runs ahead of the picture: kPause already expects "finish", though all 100
    // pieces are still live. The bare 0 and 1 stand for kWaiting and kScattered, so this line
    // depends on the order of the states.
    EXPECT_EQ(scene.FinalMode(), c.state == 0 ? "" : c.state == 1 ? "create" : "finish");
  }
}

TEST(DebrisScene, RepeatedOneScattersOnce) {
  Debris scene = MakeDebris();
  scene.Load();
  scene.Set(1);
  scene.Tick();
  // A copy of the list but not of the sprites: comparing it later shows that the same objects are
  // live, and ages read through it are current.
  const std::vector<EffectSprite*> first = scene.game->GetPool().GetLive();
  const uint32_t seedAfterScatter = gEffectRandomSeed;
  scene.Set(0);
  scene.Tick();
  scene.Set(1);
  scene.Tick(5);
  EXPECT_EQ(scene.game->GetPool().GetLive(), first);
  EXPECT_EQ(gEffectRandomSeed, seedAfterScatter) << "no second batch was drawn";
  // 10 ms at init, then seven pool steps of 10 ms: the scatter tick, the tick at 0 and the five at
  // 1 make 80.
  EXPECT_EQ(first[0]->debris.age, 80) << "its own step, then the pool's in seven ticks";
}

TEST(DebrisScene, FirstPieceFollowsTheDrawOrder) {
  StandInPresets presets;
  Debris scene = MakeDebris();
  scene.Load();
  // Seeded after Load, so that no draw made while loading can shift the numbers below.
  EffectSeed seed(777);
  scene.Set(1);
  scene.Tick();  // the scatter, then the pool's own step
  const EffectSprite& s = *scene.game->GetPool().GetLive()[0];
  const DebrisMotion& d = s.debris;
  // Triangle (q0, q1, q2), then the point, scale, dy, dx, image and angle.
  EXPECT_NEAR(d.anchorX, 317.06146f, 2e-3);
  EXPECT_NEAR(d.anchorY, 229.93239f, 2e-3);
  EXPECT_NEAR(d.baseScaleX, 0.83372498f, 1e-6);
  EXPECT_EQ(d.spreadTime, 711);
  EXPECT_EQ(d.age, 20) << "its own step at init and one of the pool";
  EXPECT_EQ(s.color.mBlue, 255);
  EXPECT_EQ(s.color.mAlpha, 255);
  // The angle has turned by spin twice, once at init and once in the pool's step, so taking off
  // two spins gives back the angle drawn. Adding a full turn before fmod keeps a small negative
  // difference from coming out negative.
  EXPECT_NEAR(std::fmod(s.angle - 2 * d.spin + 6.2831855f, 6.2831855f), 1.8009893f, 1e-4);
}

TEST(DebrisScene, PausesThenSweepsDownAndEndsOnTheTickAfterTheLastBurst) {
  StandInPresets presets;
  EffectSeed seed(12);
  Debris scene = MakeDebris();
  scene.Load();
  scene.Set(1);
  scene.Tick();
  scene.Set(2);
  scene.Tick();
  EXPECT_EQ(scene.game->GetState(), cDebrisMiniGame::kPause);
  // The tick that saw the 2 only entered the pause. These 130 bring it to 1300 ms, and the
  // comparison is strict, so it takes one more tick to leave.
  scene.Tick(130);
  EXPECT_EQ(scene.game->GetState(), cDebrisMiniGame::kPause) << "1300 ms is not yet more than the pause";
  scene.Tick();
  EXPECT_EQ(scene.game->GetState(), cDebrisMiniGame::kCollapse);
  EXPECT_EQ(scene.game->GetSweepY(), 0.0f) << "the sweep starts on the next tick";
  scene.Tick();
  EXPECT_EQ(scene.game->GetSweepY(), 10.0f);

  int tick = 0;
  int lastBurstTick = -1;
  size_t live = scene.Live();
  // The cap ends the loop if the collapse never does; the state check after it then fails instead
  // of the test hanging.
  while (scene.game->GetState() == cDebrisMiniGame::kCollapse && tick < 5000) {
    scene.Tick();
    ++tick;
    // A drop in the live count marks a tick in which pieces burst; the last such tick is compared
    // with the end of the collapse below.
    if (scene.Live() < live) lastBurstTick = tick;
    live = scene.Live();
  }
  EXPECT_EQ(scene.game->GetState(), cDebrisMiniGame::kDone);
  // The scene finds its pool empty one tick after the last piece went, so the state changes one
  // tick later than the picture.
  EXPECT_EQ(tick, lastBurstTick + 1);
  EXPECT_EQ(scene.FinalMode(), "finish");
  EXPECT_GT(scene.Particles(), 0) << "sparks in debris_system";
}

TEST(DebrisScene, ReloadShowsFloatingPiecesOrNothing) {
  {
    SCOPED_TRACE("create");
    Debris scene = MakeDebris();
    scene.Load("create");
    EXPECT_EQ(scene.game->GetState(), cDebrisMiniGame::kScattered);
    ASSERT_EQ(scene.Live(), 100u);
    for (const EffectSprite* s : scene.game->GetPool().GetLive()) {
      // No tick has run since Load, so the 10 ms past the spread time are the piece's own step at
      // init.
      EXPECT_EQ(s->debris.age, s->debris.spreadTime + 10) << "settled: at full sway at once";
      // 100 is half the width of the 200 wide source quad. The limit on y is much looser than its
      // half height of 50.
      EXPECT_LE(std::abs(s->debris.anchorX - 400.0f), 100.0f) << "around the source's position";
      EXPECT_LE(std::abs(s->debris.anchorY - 300.0f), 300.0f);
    }
    scene.Set(2);
    scene.Tick();
    EXPECT_EQ(scene.game->GetState(), cDebrisMiniGame::kPause) << "a later 2 collapses them";
  }
  // For "" the fixture stores no property at all, as in a first visit, and an unknown mode must
  // behave the same: 1 still scatters.
  for (const char* mode : {"finish", "other", ""}) {
    SCOPED_TRACE(mode);
    Debris scene = MakeDebris();
    scene.Load(mode);
    scene.Set(1);
    scene.Tick();
    if (std::string(mode) == "finish") {
      EXPECT_EQ(scene.game->GetState(), cDebrisMiniGame::kDone);
      EXPECT_EQ(scene.Live(), 0u) << "the variable is no longer watched";
    } else {
      EXPECT_EQ(scene.game->GetState(), cDebrisMiniGame::kScattered);
    }
  }
}

TEST(DebrisScene, SavedDuringThePauseOrTheCollapseReloadsWithNoPieces) {
  StandInPresets presets;
  // The first tick enters the pause and the 132nd starts the collapse, so 5 ticks stop inside the
  // pause and 140 stop eight ticks into the sweep, with pieces still live.
  for (const int pauseTicks : {5, 140}) {
    SCOPED_TRACE(pauseTicks < 131 ? "pause" : "collapse");
    std::string saved;
    {
      Debris scene = MakeDebris();
      scene.Load();
      scene.Set(1);
      scene.Tick();
      scene.Set(2);
      scene.Tick(pauseTicks);
      EXPECT_GT(scene.Live(), 0u);
      saved = scene.FinalMode();
    }
    EXPECT_EQ(saved, "finish");
    Debris again = MakeDebris();
    again.Load(saved);
    again.Tick(10);
    EXPECT_EQ(again.Live(), 0u);
    EXPECT_EQ(again.game->GetState(), cDebrisMiniGame::kDone);
  }
}

TEST(DebrisScene, WithoutItsSourceOrSystemNothingBreaks) {
  StandInPresets presets;
  // The source child exists under an id the scene does not look for, and the null system id leaves
  // the particle child out altogether.
  Debris scene(96, "elsewhere", nullptr);
  scene.Load();
  scene.Set(1);
  scene.Tick();
  EXPECT_EQ(scene.game->GetState(), cDebrisMiniGame::kScattered);
  EXPECT_EQ(scene.Live(), 0u);
  scene.Set(2);
  // The states advance without any pieces: 200 ticks cover the 1300 ms pause and a collapse that
  // has nothing to burst.
  scene.Tick(200);
  EXPECT_EQ(scene.game->GetState(), cDebrisMiniGame::kDone);
  Debris reloaded(96, "elsewhere", nullptr);
  reloaded.Load("create");
  EXPECT_EQ(reloaded.Live(), 0u);
}

Feathers MakeFeathers() { return Feathers(97, "feather_src", nullptr); }

TEST(FeatherScene, OneReleasesOneBatchThatFallsOutOfSight) {
  Feathers scene = MakeFeathers();
  scene.Load();
  scene.Set(2);
  scene.Tick();
  EXPECT_EQ(scene.game->GetState(), cFeatherMiniGame::kWaiting) << "only 1 releases them";
  // Seeded after the ignored 2, so the first draw from 777 belongs to the release.
  EffectSeed seed(777);
  scene.Set(1);
  scene.Tick();
  EXPECT_EQ(scene.game->GetState(), cFeatherMiniGame::kDone);
  ASSERT_EQ(scene.Live(), 50u);
  const EffectSprite& s = *scene.game->GetPool().GetLive()[0];
  // Point on the top edge, then scale, image, angle; then the init's phase and push.
  EXPECT_EQ(s.feather.phase, 2553);
  EXPECT_NEAR(s.feather.speedX, -3.7012329f * 0.99f, 1e-5);
  // 0.37243958 x 255 = 94.97, so the alpha is 95: smaller feathers are fainter.
  EXPECT_EQ(s.color, RgbaColor(255, 255, 255, 95)) << "round(scale x 255)";
  EXPECT_NEAR(s.scaleX, 0.37243958f, 1e-6);
  // The drawn speed is damped by 0.99 before it moves the feather, so x has shifted by the damped
  // value. The splash drops do it the other way round.
  EXPECT_NEAR(s.x, 315.71703f - 3.7012329f * 0.99f, 2e-3);
  EXPECT_EQ(s.y, 250.5f);
  for (const EffectSprite* f : scene.game->GetPool().GetLive()) {
    EXPECT_GE(f->scaleX, 0.3f);
    EXPECT_LT(f->scaleX, 1.0f);
  }
  scene.Set(0);
  scene.Tick();
  scene.Set(1);
  scene.Tick();
  EXPECT_LE(scene.Live(), 50u) << "no second batch";
  scene.Tick(3000);
  EXPECT_EQ(scene.Live(), 0u);
  // Each feather went back to the free list, which also shows that the pool holds exactly one
  // batch.
  EXPECT_EQ(scene.game->GetPool().GetFreeCount(), 50);
}

TEST(FeatherScene, ReloadWithTheVariableAtOneOrAboveShowsNothing) {
  struct Case {
    int32_t stage;
    bool plays;
  };
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{-3, true}}) {
    SCOPED_TRACE(c.stage);
    Feathers scene = MakeFeathers();
    // Set before Load on purpose: the scene looks at the variable while loading, and a value of 1
    // or more there ends the effect for good, so the later 1 releases nothing. 0 and -3 leave it
    // waiting.
    scene.Set(c.stage);
    scene.Load();
    scene.Set(1);
    scene.Tick();
    EXPECT_EQ(scene.Live(), c.plays ? 50u : 0u);
  }
}

}  // namespace
}  // namespace Orvo::mgeffects_test
