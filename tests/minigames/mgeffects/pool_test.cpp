// The effect sprite pool and the sprites' life cycles: free and live lists,
// a settled debris piece, a dust puff dying young, a splash drop's single
// burst, a feather too tall for the space below it, and the debris collapse
// with its spark bursts.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectsTestSupport.h"
#include "minigames/effects/DebrisBurst.h"
#include "minigames/effects/EffectSpritePool.h"
#include "scene/particles/ParticleSystem.h"

namespace Orvo::mgeffects_test {
namespace {

// Drives the effect sprite pool by hand and checks how sprites move between its free and live
// lists and how each kind of sprite ends. Take moves a sprite from the front of the free list to
// the live list, an Init call gives it its motion, and StepAll advances the live sprites and
// returns the dead ones. The effect seed is set before the Init call, because random motion is
// drawn there. Bursts go into a separate particle system and need their presets to exist.
std::vector<EffectSprite*> FreeList(const EffectSpritePool& pool) {
  std::vector<EffectSprite*> out;
  for (int32_t i = 0; i < pool.GetFreeCount(); ++i) out.push_back(pool.GetFree(i));
  return out;
}

TEST(EffectSpritePool, TakesOldestFreeFirstAndReturnsTheDeadToTheBack) {
  EffectSpritePool pool;
  pool.Init(4);
  EffectSprite* s0 = pool.GetSprite(0);
  EffectSprite* s1 = pool.GetSprite(1);
  EffectSprite* s2 = pool.GetSprite(2);
  EffectSprite* s3 = pool.GetSprite(3);
  EXPECT_EQ(FreeList(pool), (std::vector<EffectSprite*>{s0, s1, s2, s3})) << "array order";
  EXPECT_EQ(s0->color, RgbaColor(0, 0, 0, 255));
  EXPECT_FALSE(s0->IsAlive());

  for (EffectSprite* expected : {s0, s1, s2}) {
    EffectSprite* taken = pool.Take();
    EXPECT_EQ(taken, expected);
    // No Init call runs here, so the alive flag is set by hand; StepAll tells the living from the
    // dead by it.
    taken->flags = kEffectAlive;
  }
  EXPECT_EQ(pool.GetLive(), (std::vector<EffectSprite*>{s0, s1, s2}));
  // Clearing the flags only marks s1 as dead; it changes lists in the next StepAll.
  s1->flags = 0;
  pool.StepAll();
  EXPECT_EQ(pool.GetLive(), (std::vector<EffectSprite*>{s0, s2})) << "the rest keep their order";
  EXPECT_EQ(FreeList(pool), (std::vector<EffectSprite*>{s3, s1})) << "the dead go to the back";

  // s3 has waited since Init and s1 has just come back, so s3 is first in line.
  EXPECT_EQ(pool.Take(), s3);
  EXPECT_EQ(pool.Take(), s1);
  EXPECT_EQ(pool.Take(), nullptr) << "nothing free: the emitter stops";
  EXPECT_EQ(pool.GetLive().size(), 4u);

  pool.Init(2);
  EXPECT_EQ(pool.GetFreeCount(), 2);
  EXPECT_TRUE(pool.GetLive().empty()) << "Init starts over";
}

// Recomputes the first step of a debris piece from its drawn fields. InitDebris already takes that
// step, so no StepAll is needed before the checks.
TEST(EffectSpritePool, SettledDebrisIsAtFullSwayAndScaleFromItsFirstFrame) {
  auto image = MakeImage(8, 8);
  // Same seed, same draws: only the settled flag differs.
  float swayX[2] = {};
  for (const bool settled : {false, true}) {
    EffectSeed seed(4242);
    EffectSpritePool pool;
    pool.Init(1);
    EffectSprite* s = pool.Take();
    s->InitDebris({0, 0}, {1, 1}, 0, RgbaColor(255, 255, 255, 255), image.get(), {300, 200}, settled);
    const DebrisMotion& d = s->debris;
    const int32_t age = settled ? d.spreadTime : 0;  // the age the first step used
    // The pulse runs between 0.2 and 1: a sine of -1 gives 0.2, 0 gives 0.6 and 1 gives the full
    // scale.
    const float pulseX = 0.2f + 0.8f * (std::sin(2 * 3.14159265f * ((d.pulsePhase + age) % d.pulsePeriodX) /
                                                 d.pulsePeriodX) + 1) / 2;
    const int32_t z = (d.zoomPhase + age) % 10000;
    // Inside this part of the 10000 ms cycle the zoom also multiplies the scale, and the pulse
    // alone would no longer predict it.
    ASSERT_FALSE(z >= 4001 && z <= 5999) << "pick a seed that does not zoom on the first frame";
    const float fullSway = d.swayAmplitudeX * std::sin(2 * 3.14159265f * ((d.swayPhase + age) % d.swayPeriodX) /
                                                       d.swayPeriodX);
    swayX[settled] = s->x - d.anchorX;
    if (settled) {
      EXPECT_NEAR(s->x - d.anchorX, fullSway, 1e-2);
      EXPECT_NEAR(s->scaleX, pulseX, 1e-5) << "full base scale times the pulse";
    } else {
      EXPECT_EQ(s->x, d.anchorX) << "the sway opens from nothing";
      EXPECT_NEAR(s->scaleX, 0.5f * pulseX, 1e-5) << "half size at age 0";
    }
  }
  // The scattered entry is exactly 0, so this shows that the settled piece had a real sway to
  // compare.
  EXPECT_NE(swayX[0], swayX[1]);
}

// The fade starts at age 300 and lasts 1000 ms, so it ends at 1300, before growth stops at 1500.
// That is why the scale can be expected to rise on every tick.
TEST(EffectSpritePool, DustPuffDyingWhileGrowingKeepsGrowingAsItFadesAndSinks) {
  EffectSeed seed(77);
  auto image = MakeImage(8, 8);
  EffectSpritePool pool;
  pool.Init(1);
  EffectSprite* s = pool.Take();
  s->InitDust({100, 100}, {1, 1}, 0, RgbaColor(128, 128, 128, 255), image.get(), {0, 0}, false);
  for (int i = 0; i < 30; ++i) pool.StepAll();  // age 300 of its 1500 ms of growth
  s->flags |= kEffectDying;
  float lastScale = s->scaleX;
  float lastDrift = s->dust.driftY;
  int ticks = 0;
  while (!pool.GetLive().empty() && ticks < 200) {
    pool.StepAll();
    ++ticks;
    // The last step empties the live list but still counts as a tick. The sprite stays readable
    // afterwards, since the pool keeps its slot.
    if (pool.GetLive().empty()) break;
    EXPECT_GT(s->scaleX, lastScale) << "tick " << ticks;
    // Alpha falls from 64 by tick count alone, in whole numbers: tick 1 gives 990 x 64 / 1000 =
    // 63, tick 50 gives 32.
    EXPECT_EQ(s->color.mAlpha, (1000 - 10 * ticks) * 64 / 1000) << "tick " << ticks;
    EXPECT_GT(s->dust.driftY, lastDrift) << "sinking, tick " << ticks;
    lastScale = s->scaleX;
    lastDrift = s->dust.driftY;
  }
  EXPECT_EQ(ticks, 100) << "a one-second fade";
  EXPECT_EQ(s->color.mAlpha, 0);
  EXPECT_EQ(pool.GetFreeCount(), 1);
}

TEST(EffectSpritePool, SplashDropBurstsOnceAt1200msAndLeavesTheLiveListThatTick) {
  StandInPresets presets;
  EffectSeed seed(5);
  auto image = MakeImage(8, 8);
  cParticleSystem spray;
  spray.Init(1000, 1);
  EffectSpritePool pool;
  pool.Init(2);
  EffectSprite* s = pool.Take();
  s->InitSplash({500, 500}, {1, 1}, 0, RgbaColor(255, 255, 255, 255), image.get(), {2, -8}, &spray);
  int steps = 0;
  // InitSplash leaves the age at 10, so 118 steps bring it to 1190, one step short of the burst.
  while (s->splash.age < 1190) {
    pool.StepAll();
    ++steps;
  }
  EXPECT_EQ(spray.CountLive(), 0);
  ASSERT_EQ(pool.GetLive().size(), 1u);
  pool.StepAll();
  EXPECT_EQ(s->splash.age, 1200);
  EXPECT_EQ(steps + 2, 120) << "init's step plus 119 ticks";
  EXPECT_TRUE(pool.GetLive().empty()) << "gone in the tick it burst";
  EXPECT_EQ(spray.CountLive(), 150);
  // The spray is never updated here, so the particles still have the place, speed and life they
  // were fired with. The extra 0.01 in the limits allows for float rounding.
  for (const Particle* p = spray.GetFirstLive(); p != nullptr; p = p->next) {
    EXPECT_LE(std::hypot(p->position.mX - s->x, p->position.mY - s->y), 32.01f);
    EXPECT_LE(std::hypot(p->velocity.mX - s->splash.speedX, p->velocity.mY - s->splash.speedY), 3.01f);
    EXPECT_GE(p->life, 1000);
    EXPECT_LT(p->life, 1500);
  }
  for (int i = 0; i < 20; ++i) pool.StepAll();
  EXPECT_EQ(spray.CountLive(), 150) << "exactly one burst";
}

// No presets are set up, so the burst finds none. The drop must still die on time: 130 steps are
// more than the 119 it needs.
TEST(EffectSpritePool, SplashWithoutItsPresetsBurstsIntoNothing) {
  EffectSeed seed(5);
  auto image = MakeImage(8, 8);
  cParticleSystem spray;
  spray.Init(1000, 1);
  EffectSpritePool pool;
  pool.Init(1);
  pool.Take()->InitSplash({0, 0}, {1, 1}, 0, RgbaColor(255, 255, 255, 255), image.get(), {0, 0}, &spray);
  for (int i = 0; i < 130; ++i) pool.StepAll();
  EXPECT_TRUE(pool.GetLive().empty());
  EXPECT_EQ(spray.CountLive(), 0);
}

TEST(EffectSpritePool, FeatherTallerThanTheSpaceBelowDiesOnItsFirstStep) {
  struct Case {
    float y;
    int32_t height;
    bool diesAtOnce;
  };
  // Dies when height + y + pivot y (-100) > 768 after the first 0.5 px.
  const Case cases[] = {{700, 200, true}, {668, 200, true}, {667, 200, false}, {600, 200, false}, {900, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << " height " << c.height);
    EffectSeed seed(1);
    auto image = MakeImage(4, c.height);
    EffectSpritePool pool;
    pool.Init(1);
    pool.Take()->InitFeather({100, c.y}, {1, 1}, 0, RgbaColor(255, 255, 255, 255), image.get(), {0, -100});
    pool.StepAll();
    EXPECT_EQ(pool.GetLive().empty(), c.diesAtOnce);
  }
}

// Two pieces the sweep line reaches soon, one far below it.
struct Collapse {
  Collapse() {
    pool.Init(3);
    sparks.Init(500, 1);
    for (const float anchorY : {300.0f, 310.0f, 5000.0f}) {
      EffectSprite* s = pool.Take();
      s->InitDebris({0, 0}, {1, 1}, 0, RgbaColor(255, 255, 255, 255), image.get(), {100, anchorY}, true);
    }
  }
  // Members are built in this order before the constructor body runs, so the seed is set and the
  // image exists when the pieces are initialised. The sprites keep a plain pointer to the image,
  // which must outlive their use.
  EffectSeed seed{31};
  std::unique_ptr<MemoryImage> image = MakeImage(8, 8);
  EffectSpritePool pool;
  cParticleSystem sparks;
};

// The line moves 10 px a tick and comes to the anchors at 300 and 310 on ticks 30 and 31. The loop
// ends when only the deep piece is left.
TEST(EffectSpritePool, CollapseFallsOnlyBelowTheSweepAndBurstsEachPieceAtItsFloor) {
  StandInPresets presets;
  Collapse c;
  EffectSprite* deep = c.pool.GetLive()[2];
  const float deepAnchor = deep->debris.anchorY;
  int ticks = 0;
  float sweepY = 0;
  while (c.pool.GetLive().size() > 1 && ticks < 2000) {
    sweepY += 10;
    DebrisBurst burst(sweepY, &c.sparks);
    ASSERT_TRUE(burst.IsReady());
    std::vector<std::pair<float, float>> dying;
    const size_t before = c.pool.GetLive().size();
    // Counted just before the fall, because Update at the end of each tick may remove old sparks
    // and would spoil a running total.
    const int32_t particlesBefore = c.sparks.CountLive();
    c.pool.FallAndBurst(sweepY, burst);
    for (EffectSprite* s : c.pool.GetLive())
      if (!s->IsAlive()) dying.emplace_back(s->x, s->y);
    EXPECT_EQ(c.pool.GetLive().size(), before) << "the dead leave in StepAll";
    EXPECT_EQ(c.sparks.CountLive() - particlesBefore, static_cast<int32_t>(20 * dying.size()))
        << "20 sparks for every piece that passed its floor";
    c.pool.StepAll();
    EXPECT_EQ(c.pool.GetLive().size(), before - dying.size());
    c.sparks.Update();
    ++ticks;
  }
  EXPECT_EQ(c.pool.GetLive().size(), 1u);
  // The tick limit alone would let the line reach 20000, so this confirms that it stopped short of
  // the deep piece.
  EXPECT_LT(sweepY, 5000.0f);
  EXPECT_EQ(c.pool.GetLive()[0], deep);
  EXPECT_EQ(deep->debris.anchorY, deepAnchor) << "the line never passed it";
  EXPECT_EQ(deep->debris.fallSpeed, 0.0f);
}

TEST(EffectSpritePool, BurstSparksStartAroundThePieceWithTheSparkAndBodyPresets) {
  StandInPresets presets;
  cParticleSystem sparks;
  sparks.Init(100, 1);
  DebrisBurst burst(0, &sparks);
  EXPECT_EQ(burst.mEmitter.presetCount, 4);
  EXPECT_EQ(burst.mEmitter.presets[0], FindParticlePreset("debris_spark"));
  EXPECT_EQ(burst.mEmitter.presets[3], FindParticlePreset("debris_body2"));
  burst.FireAt(50, 60);
  burst.FireAt(-50, 0);
  ASSERT_EQ(sparks.CountLive(), 40) << "each piece its own burst from the same emitter";
  int n = 0;
  for (const Particle* p = sparks.GetFirstLive(); p != nullptr; p = p->next, ++n) {
    // The live particles are listed in firing order, so the first 20 belong to the first burst.
    const float cx = n < 20 ? 50.0f : -50.0f;
    const float cy = n < 20 ? 60.0f : 0.0f;
    EXPECT_LE(std::hypot(p->position.mX - cx, p->position.mY - cy), 10.01f);
    EXPECT_GE(p->life, 250);
    EXPECT_LT(p->life, 500);
  }
}

// The order matters: the first burst is built and fired while no presets exist, the second after
// they do, so that only the missing system can stop it.
TEST(EffectSpritePool, BurstWithoutTheSparkPresetOrASystemDoesNothing) {
  cParticleSystem sparks;
  sparks.Init(100, 1);
  DebrisBurst noPreset(0, &sparks);
  EXPECT_FALSE(noPreset.IsReady());
  noPreset.FireAt(0, 0);
  EXPECT_EQ(sparks.CountLive(), 0);
  StandInPresets presets;
  DebrisBurst noSystem(0, nullptr);
  EXPECT_FALSE(noSystem.IsReady());
  noSystem.FireAt(0, 0);
}

}  // namespace
}  // namespace Orvo::mgeffects_test
