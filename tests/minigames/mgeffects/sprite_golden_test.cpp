// Golden values of the effect sprites: from a fixed effect seed, the first
// sprite of each kind has, field by field, the timing, sway, spin, colour,
// position and scale that its init draws and its first step computes. The
// expected numbers were worked out apart from this code, from the draw order
// alone; a draw taken out of turn shifts every value after it.

#include <gtest/gtest.h>

#include <cmath>

#include "EffectsTestSupport.h"
#include "minigames/effects/EffectSpritePool.h"
#include "scene/particles/ParticleSystem.h"

namespace Orvo::mgeffects_test {
namespace {

// Compares the first sprite of each kind with fixed numbers, first the fields its init fills and
// then the result of its first step. Debris and splash drops take that step inside their init,
// while feathers and dust wait for StepAll and can be checked before and after it. ExpectTransform
// ties the sprite's position, scale and angle to its matrix. This tolerance is for positions in
// pixels; scales, angles and speeds are held to tighter ones.
constexpr float kTolerance = 2e-3f;

// The matrix has its translation in the last column, and each row of the rotation is multiplied by
// one scale: the first by sx, the second by sy. A sprite with unequal scales is therefore turned
// first and then stretched along the axes of the scene.
void ExpectTransform(const EffectSprite& s, float x, float y, float sx, float sy, float angle) {
  const float c = std::cos(angle);
  const float n = std::sin(angle);
  EXPECT_NEAR(s.transform.m[0][2], x, kTolerance);
  EXPECT_NEAR(s.transform.m[1][2], y, kTolerance);
  EXPECT_NEAR(s.transform.m[0][0], sx * c, 1e-4);
  EXPECT_NEAR(s.transform.m[0][1], sx * n, 1e-4);
  EXPECT_NEAR(s.transform.m[1][0], -sy * n, 1e-4);
  EXPECT_NEAR(s.transform.m[1][1], sy * c, 1e-4);
}

TEST(EffectSpriteGolden, FirstDebrisPieceOfSeed99) {
  EffectSeed seed(99);
  auto image = MakeImage(8, 8);
  EffectSpritePool pool;
  pool.Init(100);
  EffectSprite* s = pool.Take();
  ASSERT_NE(s, nullptr);
  // The last argument makes the piece settled, so its first step uses age 502, the spread time,
  // and leaves the age at 512.
  s->InitDebris({100, 200}, {0.75f, 0.75f}, 0.5f, RgbaColor(255, 255, 255, 255), image.get(), {110, 150}, true);
  const DebrisMotion& d = s->debris;
  EXPECT_EQ(s->kind, EffectKind::kDebris);
  EXPECT_TRUE(s->IsAlive());
  EXPECT_EQ(d.spreadTime, 502);
  EXPECT_EQ(d.age, 512) << "settled: starts at the spread time, then one step";
  EXPECT_EQ(d.swayPhase, 7090);
  EXPECT_EQ(d.swayPeriodX, 24301);
  EXPECT_EQ(d.swayPeriodY, 26631);
  EXPECT_FLOAT_EQ(d.swayAmplitudeX, 573.2177734375f);
  EXPECT_FLOAT_EQ(d.swayAmplitudeY, -122.3602294921875f);
  EXPECT_NEAR(d.spin, -0.018918298f, 1e-7);
  EXPECT_EQ(d.pulsePeriodX, 8658);
  EXPECT_EQ(d.pulsePeriodY, 9953);
  EXPECT_EQ(d.pulsePhase, 9217);
  EXPECT_EQ(d.glintPeriod, 1998);
  EXPECT_EQ(d.glintWidth, 418);
  EXPECT_EQ(d.glintCentre, 1427);
  EXPECT_FLOAT_EQ(d.floorY, 629.656982421875f);
  EXPECT_EQ(d.zoomPhase, 4691);
  EXPECT_EQ(d.fallSpeed, 0.0f);
  EXPECT_EQ(d.anchorX, 110.0f);
  EXPECT_EQ(d.anchorY, 150.0f);
  EXPECT_EQ(d.baseScaleX, 0.75f);
  // The first step: full sway at once, the pulse, and the zoom burst (z 5193).
  EXPECT_NEAR(s->x, 639.70107f, kTolerance);
  // Phase 7090 plus age 502 is 7592, so y is 150 - 122.36 x sin(2 pi x 7592 / 26631) = 30.60. The
  // horizontal sway uses the same 7592 with its own period.
  EXPECT_NEAR(s->y, 30.600251f, kTolerance);
  // Phase 9217 plus age 502 wraps to 1061 in the period of 8658, a pulse of about 0.88. With the
  // base scale 0.75 and a zoom of about 4.64 this gives 3.06; the vertical scale has the same
  // zoom.
  EXPECT_NEAR(s->scaleX, 3.0592983f, 1e-4);
  EXPECT_NEAR(s->scaleY, 1.8845372f, 1e-4);
  // One step adds the spin once: 0.5 - 0.0189 = 0.4811.
  EXPECT_NEAR(s->angle, 0.4810817f, 1e-5);
  EXPECT_EQ(s->color, RgbaColor(127, 175, 255, 255)) << "the red flicker";
  ExpectTransform(*s, s->x, s->y, s->scaleX, s->scaleY, s->angle);
}

TEST(EffectSpriteGolden, FirstFeather) {
  EffectSeed seed(20260101);
  auto image = MakeImage(10, 20);
  EffectSpritePool pool;
  pool.Init(50);
  EffectSprite* s = pool.Take();
  s->InitFeather({300, 50}, {0.6f, 0.6f}, 1.0f, RgbaColor(255, 255, 255, 153), image.get(), {0, -100});
  const FeatherMotion& f = s->feather;
  EXPECT_EQ(s->kind, EffectKind::kFeather);
  EXPECT_EQ(f.phase, 220);
  EXPECT_EQ(f.age, 0);
  EXPECT_NEAR(f.speedX, 6.8895569f, 1e-5) << "the signed draw";
  EXPECT_EQ(f.speedY, 0.5f);
  EXPECT_EQ(f.pivotY, -100.0f);
  // Before the first step the image is still centred on (x, y); the pivot has no effect yet.
  ExpectTransform(*s, 300, 50, 0.6f, 0.6f, 1.0f);

  pool.StepAll();
  EXPECT_EQ(f.age, 10);
  // The swing replaces the starting angle of 1.0 instead of adding to it.
  EXPECT_NEAR(s->angle, 0.43664627f, 1e-5);
  EXPECT_NEAR(f.speedX, 6.8206613f, 1e-5);
  // The speed is damped before the move: 6.8896 x 0.99 = 6.8207, and x moves by that much.
  EXPECT_NEAR(s->x, 306.82066f, kTolerance);
  // The fall uses the speed from before its increase, so y moves by exactly 0.5 and not 0.506.
  EXPECT_EQ(s->y, 50.5f);
  EXPECT_NEAR(f.speedY, 0.506f, 1e-6) << "larger feathers fall faster";
  EXPECT_EQ(s->color, RgbaColor(255, 255, 255, 153));
  // The image centre hangs 60 px (100 x scale) off (x, y), swung by the angle.
  const FloatPoint centre = s->transform.TransformPoint({0, 0});
  // The offset is 60 x sin(0.4366) = 25.37 across and 60 x cos(0.4366) = 54.37 down, added to
  // (306.82, 50.5).
  EXPECT_NEAR(centre.mX, 332.19483f, kTolerance);
  EXPECT_NEAR(centre.mY, 104.8705f, kTolerance);
}

TEST(EffectSpriteGolden, FirstDustPuffGrowingAndSettled) {
  auto image = MakeImage(16, 16);
  // Both runs use the same seed, and the flag changes only the starting age, so one set of drawn
  // values serves for both.
  for (const bool settled : {false, true}) {
    SCOPED_TRACE(settled ? "settled" : "growing");
    EffectSeed seed(20260101);
    EffectSpritePool pool;
    pool.Init(300);
    EffectSprite* s = pool.Take();
    s->InitDust({400, 300}, {1, 1}, 0.25f, RgbaColor(128, 128, 128, 255), image.get(), {-2, -5}, settled);
    const DustMotion& d = s->dust;
    EXPECT_EQ(s->kind, EffectKind::kDust);
    EXPECT_EQ(d.age, settled ? 1500 : 0);
    EXPECT_EQ(d.swayPhase, 4414);
    EXPECT_EQ(d.swayPeriodX, 43097);
    EXPECT_EQ(d.swayPeriodY, 41716);
    EXPECT_NEAR(d.swayAmplitudeX, -278.70302f, 1e-3);
    EXPECT_NEAR(d.swayAmplitudeY, 27.719673f, 1e-3);
    EXPECT_NEAR(d.spin, 0.046903385f, 1e-7);
    EXPECT_EQ(d.fadeTime, 0);
    EXPECT_EQ(d.originX, 400.0f);
    ExpectTransform(*s, 400, 300, 1, 1, 0.25f);

    pool.StepAll();
    EXPECT_EQ(d.originX, 398.0f);
    EXPECT_EQ(d.originY, 295.0f);
    // The origin moves by the whole drift first, and then the drift shrinks by 3 percent: -2 x
    // 0.97 = -1.94.
    EXPECT_NEAR(d.driftX, -1.94f, 1e-6);
    EXPECT_NEAR(d.driftY, -4.85f, 1e-6);
    if (!settled) {
      EXPECT_EQ(s->scaleX, 0.5f);
      EXPECT_EQ(s->color, RgbaColor(128, 128, 128, 0)) << "fades in over 500 ms";
      EXPECT_EQ(s->x, 398.0f) << "no sway yet";
      EXPECT_EQ(s->y, 295.0f);
      EXPECT_NEAR(s->angle, 0.29690339f, 1e-6);
    } else {
      EXPECT_EQ(s->scaleX, 3.0f);
      EXPECT_EQ(s->scaleY, 3.0f);
      EXPECT_EQ(s->color.mAlpha, 64);
      // The step uses age 1500, so the sway is -278.70 x sin(2 pi x 5914 / 43097) = -211.61, added
      // to the origin at 398.
      EXPECT_NEAR(s->x, 186.38525f, kTolerance);
      EXPECT_NEAR(s->y, 316.55335f, kTolerance);
      EXPECT_EQ(s->angle, 0.25f) << "a grown puff no longer spins";
    }
    ExpectTransform(*s, s->x, s->y, s->scaleX, s->scaleY, s->angle);
  }
}

TEST(EffectSpriteGolden, FirstSplashDropDrawsNothingAndTakesOneStep) {
  EffectSeed seed(20260101);
  auto image = MakeImage(8, 8);
  cParticleSystem spray;
  spray.Init(500, 1);
  EffectSpritePool pool;
  pool.Init(120);
  EffectSprite* s = pool.Take();
  s->InitSplash({200, 400}, {0.5f, 0.5f}, 0.3f, RgbaColor(255, 255, 255, 200), image.get(), {1.5f, -8}, &spray);
  const SplashMotion& d = s->splash;
  // A draw added to InitSplash would change the seed and with it the motion of whatever is
  // initialised next.
  EXPECT_EQ(gEffectRandomSeed, 20260101u) << "a drop draws nothing of its own";
  EXPECT_EQ(s->kind, EffectKind::kSplash);
  EXPECT_EQ(d.age, 10);
  EXPECT_EQ(d.baseAlpha, 200);
  EXPECT_EQ(d.baseScaleX, 0.5f);
  EXPECT_EQ(d.system, &spray);
  EXPECT_EQ(s->x, 201.5f);
  EXPECT_EQ(s->y, 392.0f);
  // The drop moves with its starting speed, and the speed changes afterwards: 1.5 x 1.005 across
  // and -8 + 0.1 down.
  EXPECT_NEAR(d.speedX, 1.5075f, 1e-6);
  EXPECT_NEAR(d.speedY, -7.9f, 1e-6);
  // A drop's alpha comes from its age after the step, 10, where debris and dust use the age before
  // it; 13.3 is cut to 13.
  EXPECT_EQ(s->color, RgbaColor(255, 255, 255, 13)) << "200 x 10 / 150";
  EXPECT_NEAR(s->scaleX, 1.5082528f, 1e-5);
  EXPECT_NEAR(s->scaleY, 1.4709139f, 1e-5);
  EXPECT_EQ(s->angle, 0.3f);
  ExpectTransform(*s, s->x, s->y, s->scaleX, s->scaleY, s->angle);
}

}  // namespace
}  // namespace Orvo::mgeffects_test
