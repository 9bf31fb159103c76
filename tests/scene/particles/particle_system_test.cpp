// The particle engine: emission counts, the order of random draws, shapes,
// attractors, floors, the registry, and what a draw hands to Graphics.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/graphics/Graphics.h"
#include "scene/model/SceneRandom.h"
#include "scene/particles/ParticleSystem.h"
#include "tests/render/graphics/recording_image.h"

namespace Orvo {
namespace {

// The effects' generator written out again, so a test can predict draws.
struct Lcg {
  uint32_t seed;
  int Next() {
    // The product wraps modulo 2^32 on purpose; unsigned arithmetic keeps that well defined.
    seed = seed * 214013u + 2531011u;
    // Bits 16 to 30 make the result, so it runs from 0 to 32767.
    return static_cast<int>((seed >> 16) & 0x7fff);
  }
  // Both ends are reachable: a draw of 0 gives 0.0 and a draw of 32767 gives exactly 1.0.
  float Fraction() { return static_cast<float>(Next()) / 32767.0f; }
  // The divisor is 32768, one more than the largest draw, so the result stays below n. Below(2)
  // gives 0 for draws under 16384 and 1 from there on. A draw is used up even when n is 1.
  int Below(int n) { return static_cast<int>(static_cast<int64_t>(n) * Next() / 32768); }
};

class Particles : public ::testing::Test {
 protected:
  // The seed is a global that the tests change, so it is set again before each one to keep results
  // independent of their order. The system gets 64 particles and 4 emitters.
  void SetUp() override {
    gEffectRandomSeed = 125423;
    preset_.Init(nullptr, kParticleLive, 1.0f, 0.5f, {0.0f, 0.0f}, 1);
    system_.Init(64, 4);
  }
  // The preset registry is global too; names left in it would be found by the next test.
  void TearDown() override { ClearParticlePresets(); }

  static ParticleShape Point(float x, float y) {
    ParticleShape s;
    s.type = ParticleShape::kPoint;
    s.f1 = x;
    s.f2 = y;
    return s;
  }

  ParticlePreset preset_;
  cParticleSystem system_;
};

// An update is a step of 10 ms. The first argument of Start picks the kind of emitter: 0 gives its
// whole count at once, -1 runs without end, and a positive value is a life in ms. For the last two
// the second argument is a rate per second. Particle lives of 100000 ms outlast the runs, so live
// counts equal spawn counts.
TEST_F(Particles, BurstAndEndlessEmittersMakeTheirCounts) {
  ParticleEmitter* burst = system_.GetFreeEmitter();
  burst->Start(0, 20.0f, &preset_, Point(0, 0), Point(0, 0), 100000, 0, 30);
  for (int step = 0; step < 2; ++step) system_.Update();
  EXPECT_EQ(system_.CountLive(), 0) << "nothing before the delay";
  system_.Update();  // age 30: the first step at the delay
  EXPECT_EQ(system_.CountLive(), 20);
  EXPECT_FALSE(burst->IsActive());
  system_.Update();
  EXPECT_EQ(system_.CountLive(), 20);

  system_.Reset();
  ParticleEmitter* endless = system_.GetFreeEmitter();
  endless->Start(-1, 5.0f, &preset_, Point(0, 0), Point(0, 0), 100000, 0, 0);
  // 100 steps make one second, so a rate of 5 per second gives 5 particles.
  for (int step = 0; step < 100; ++step) system_.Update();
  EXPECT_EQ(endless->spawned, 5);
  EXPECT_EQ(system_.CountLive(), 5);
  EXPECT_TRUE(endless->IsActive());

  // A timed emitter stops once its life is over.
  system_.Reset();
  ParticleEmitter* timed = system_.GetFreeEmitter();
  // 50 ms at 1000 per second is 50 particles, which fits the pool of 64.
  timed->Start(50, 1000.0f, &preset_, Point(0, 0), Point(0, 0), 100000, 0, 0);
  for (int step = 0; step < 5; ++step) system_.Update();
  EXPECT_FALSE(timed->IsActive());
  EXPECT_EQ(timed->spawned, 50);
}

TEST_F(Particles, AFullPoolIsCaughtUpLaterByATimedEmitterButNotByABurst) {
  cParticleSystem small;
  small.Init(3, 2);
  ParticleEmitter* burst = small.GetFreeEmitter();
  // Ten are asked of a pool of three. The burst is over after that one step, so the other seven
  // are dropped.
  burst->Start(0, 10.0f, &preset_, Point(0, 0), Point(0, 0), 15, 0, 0);
  small.Update();
  EXPECT_EQ(small.CountLive(), 3);
  EXPECT_EQ(burst->spawned, 3);
  // The pool empties during these steps, and a count of 0 shows that the burst does not use the
  // freed slots.
  for (int step = 0; step < 3; ++step) small.Update();
  EXPECT_EQ(small.CountLive(), 0) << "life 15 ms ends at the second step";

  ParticleEmitter* endless = small.GetFreeEmitter();
  endless->Start(-1, 500.0f, &preset_, Point(0, 0), Point(0, 0), 1000000, 0, 0);
  // 500 per second over 20 ms wants 10. The emitter's spawned field counts particles really made,
  // so it stands at 3 and not at the number wanted.
  for (int step = 0; step < 2; ++step) small.Update();  // wants 10, gets 3
  EXPECT_EQ(endless->spawned, 3);
}

TEST_F(Particles, EveryEmitterBusyHandsOutTheFirst) {
  for (int i = 0; i < system_.GetEmitterCount(); ++i)
    system_.GetFreeEmitter()->Start(-1, 1.0f, &preset_, Point(0, 0), Point(0, 0), 10, 0, 0);
  // With all emitters running the caller gets emitter 0, not null. Null comes back only from a
  // system that has no emitters, as below.
  EXPECT_EQ(system_.GetFreeEmitter(), system_.GetEmitter(0));
  cParticleSystem empty;
  empty.Init(0, 0);
  EXPECT_EQ(empty.GetFreeEmitter(), nullptr);
}

// The draws of one spawn, in order: colour red, green, blue; the preset
// index; the life spread; the velocity shape; the position shape; the angle.
TEST_F(Particles, DrawsFollowTheirFixedOrder) {
  ParticlePreset second;
  second.Init(nullptr, kParticleLive, 1.0f, 0.5f, {0, 0}, 1);
  ParticleShape box;
  box.type = ParticleShape::kBox;
  box.f1 = 10;
  box.f2 = 20;
  box.f3 = 30;
  box.f4 = 60;
  ParticleShape velocity;
  // SetLine also sets the shape's type, which is why no type is assigned here as it is for the
  // box.
  velocity.SetLine(-1, -2, 1, 2);
  ParticleEmitter* e = system_.GetFreeEmitter();
  e->Start(0, 3.0f, &preset_, box, velocity, 500, 100, 0);
  // Start takes a single preset, so the second one and the count are put in by hand afterwards.
  e->presetCount = 2;
  e->presets[1] = &second;
  e->red = 0.25f;
  e->redSpread = 0.5f;
  e->angleBase = 1.0f;
  e->angleRange = 2.0f;

  // The engine and the predictor start from the same seed; from here on each draw must be matched
  // one for one.
  gEffectRandomSeed = 4242;
  Lcg lcg{4242};
  system_.Update();

  int n = 0;
  // The live list is walked in the order of spawning. Any other order would pair a particle with
  // another one's draws.
  for (Particle* p = system_.GetFirstLive(); p; p = p->next, ++n) {
    SCOPED_TRACE(n);
    // Base 0.25 and spread 0.5 put red between 0.25 and 0.75.
    EXPECT_FLOAT_EQ(p->red, std::clamp(0.25f + 0.5f * lcg.Fraction(), 0.0f, 1.0f));
    // A spread of 0 still costs a draw, so it has to be taken here although it cannot change the
    // value.
    EXPECT_FLOAT_EQ(p->green, std::clamp(1.0f + 0.0f * lcg.Fraction(), 0.0f, 1.0f));
    lcg.Fraction();  // blue
    EXPECT_EQ(p->preset, lcg.Below(2) == 0 ? &preset_ : &second);
    // The spread adds 0 to 99 ms, never the full 100.
    EXPECT_EQ(p->life, 500 + lcg.Below(100));
    // A line takes one fraction for both coordinates, which keeps the point on the segment: 0.5
    // gives (0, 0), the middle between (-1, -2) and (1, 2).
    const float vu = lcg.Fraction();
    EXPECT_FLOAT_EQ(p->velocity.mX, -1 + vu * 2);
    EXPECT_FLOAT_EQ(p->velocity.mY, -2 + vu * 4);
    // A box draws x and y separately, and f3 and f4 are its far edges, not its size: x runs from
    // 10 to 30 and y from 20 to 60. The position equals the bare draw although the velocity is not
    // zero, so a particle does not move in the step that spawns it.
    const float px = lcg.Fraction();
    EXPECT_FLOAT_EQ(p->position.mX, 10 + 20 * px);
    const float py = lcg.Fraction();
    EXPECT_FLOAT_EQ(p->position.mY, 20 + 40 * py);
    EXPECT_FLOAT_EQ(p->angle, 1.0f + lcg.Fraction() * 2.0f);
    EXPECT_TRUE(p->flags & kParticleRotate) << "a non-zero angle turns rotation on";
  }
  EXPECT_EQ(n, 3);
  EXPECT_EQ(gEffectRandomSeed, lcg.seed) << "no draw more or less than predicted";
}

TEST_F(Particles, AnAlignedArcEmitsAlongItsAngle) {
  preset_.flags |= kParticleAngleFromEmission;
  // The two angles are passed as 0.5 and 0 but stored as start 0 and range 0.5. The radii keep the
  // order they were passed in, 20 then 10.
  ParticleShape arc = ParticleShape::InitAlign(100, 100, 20, 10, 2, 1, 0.5f, 0.0f);
  EXPECT_EQ(arc.f9, 20);
  EXPECT_EQ(arc.f10, 10);
  EXPECT_EQ(arc.f5, 0.0f);
  EXPECT_EQ(arc.f6, 0.5f);
  ParticleEmitter* e = system_.GetFreeEmitter();
  // The velocity shape is a point at zero, yet the particle gets a speed: an aligned arc sets
  // position, velocity and angle together.
  e->Start(0, 1.0f, &preset_, arc, Point(0, 0), 500, 0, 0);
  gEffectRandomSeed = 99;
  Lcg lcg{99};
  system_.Update();
  const Particle* p = system_.GetFirstLive();
  ASSERT_NE(p, nullptr);
  // Only four draws come before the arc's own. The index is drawn even for a single preset, while
  // a life spread of 0 takes no draw.
  for (int i = 0; i < 4; ++i) lcg.Next();  // colours and the preset index
  // The arc draws angle, then speed, then radius. Swapping any two would still give plausible
  // values but miss the prediction.
  const float a = lcg.Fraction(), b = lcg.Fraction(), c = lcg.Fraction();
  const float angle = 0.5f * a;
  const float radius = 20 + (10 - 20) * c;
  const float speed = 1 + (2 - 1) * b;
  EXPECT_FLOAT_EQ(p->angle, angle);
  EXPECT_FLOAT_EQ(p->position.mX, 100 + radius * std::cos(angle));
  EXPECT_FLOAT_EQ(p->position.mY, 100 - radius * std::sin(angle)) << "counter-clockwise on screen";
  EXPECT_FLOAT_EQ(p->velocity.mX, speed * std::cos(angle));
  // Screen y grows downwards, so the sine is negated for both position and velocity; the particle
  // then flies straight out from the centre.
  EXPECT_FLOAT_EQ(p->velocity.mY, -speed * std::sin(angle));
  EXPECT_EQ(gEffectRandomSeed, lcg.seed);
}

TEST_F(Particles, ShapesStayInsideThemselves) {
  ParticleShape triangle;
  triangle.SetTriangle(0, 0, 10, 0, 0, 10);
  ParticleShape arc;
  arc.SetArc(0, 0, 5, 8, 1, 1);
  gEffectRandomSeed = 7;
  // The fixed seed makes the 20000 samples the same on each run, so a failing sample number can be
  // reproduced.
  for (int i = 0; i < 20000; ++i) {
    FloatPoint p;
    triangle.RandomPoint(&p);
    ASSERT_GE(p.mX, 0);
    ASSERT_GE(p.mY, 0);
    // The triangle's legs lie on the axes with length 10, so being inside means x and y not
    // negative and their sum at most 10.
    ASSERT_LE(p.mX + p.mY, 10.0f + 1e-4f) << "sample " << i << " left the triangle";
    arc.RandomPoint(&p);
    const float r = std::sqrt(p.mX * p.mX + p.mY * p.mY);
    ASSERT_LE(r, 8.0f + 1e-3f);
    ASSERT_TRUE(r >= 5.0f - 1e-3f || r < 0.01f) << "a ring point or the centre of a degenerate draw";
  }
}

TEST_F(Particles, AMovingSegmentSpansItsLastStep) {
  ParticleShape s;
  s.SetLine(10, 10, 10, 10);
  // The type is set after SetLine, which would otherwise overwrite it.
  s.type = ParticleShape::kMovingSegment;
  s.Move({3, 4});
  EXPECT_EQ(s.f1, 13);
  EXPECT_EQ(s.f2, 14);
  // For this shape f3 and f4 hold an offset and not an end point: from the new position (13, 14),
  // adding (-3, -4) leads back to (10, 10).
  EXPECT_EQ(s.f3, -3);
  EXPECT_EQ(s.f4, -4);
  ParticleShape box;
  box.type = ParticleShape::kBox;
  box.f3 = 2;
  box.f4 = 2;
  // A box has both corners moved, so its size stays the same.
  box.Move({1, 1});
  EXPECT_EQ(box.f1, 1);
  EXPECT_EQ(box.f4, 3);
}

TEST_F(Particles, AttractorsPullLinearlyWithoutFallOff) {
  preset_.flags |= kParticleAttracted;
  Particle* near = system_.Spawn();
  Particle* far = system_.Spawn();
  Particle* onTop = system_.Spawn();
  Particle* deaf = system_.Spawn();
  // Spawn only hands out a slot; the test fills in flags, life and preset itself.
  for (Particle* p : {near, far, onTop, deaf}) {
    p->flags = kParticleLive | kParticleAttracted;
    p->life = 1000;
    p->preset = &preset_;
  }
  // The particle's own flags decide, not the preset's: this one ignores the attractor although its
  // preset is marked as attracted.
  deaf->flags = kParticleLive;
  near->position = {90, 0};
  far->position = {80, 0};
  onTop->position = {100.0005f, 0};
  deaf->position = {0, 0};
  // The pull is distance times strength over radius: 10 * 2 / 4 = 5 for the near particle and 20 *
  // 2 / 4 = 10 for the far one.
  system_.Attract({100, 0}, 2.0f, 4.0f);
  EXPECT_FLOAT_EQ(near->velocity.mX, 5.0f);
  EXPECT_FLOAT_EQ(far->velocity.mX, 10.0f) << "twice as far, twice as hard";
  EXPECT_NEAR(onTop->velocity.mX, -0.0005f * 2.0f, 2e-5) << "no division by the radius up close";
  EXPECT_EQ(deaf->velocity.mX, 0.0f);
  system_.AttractDamped({100, 0}, 2.0f, 4.0f, 0.5f);
  // The old velocity is damped before the pull is added: 5 * 0.5 + 5 = 7.5. Damping afterwards
  // would give 5.
  EXPECT_FLOAT_EQ(near->velocity.mX, 2.5f + 5.0f);
}

TEST_F(Particles, StepsMoveBounceWobbleAndDieOnTheFloor) {
  struct Case {
    const char* name;
    int flags;
    float floor;
    float startY, velocityY;
    bool alive;
    float y, vy;
  };
  // A step moves by the old velocity, then adds gravity 1, then multiplies by 0.5. The bounce row
  // goes from 4 to 7, past the floor at 5, so it is put back on 5 and its velocity turned to -3.
  // With y growing downwards, "above the floor" means a smaller y.
  const Case cases[] = {
      {"moves, then gravity and damping", 0, 0, 0, 2, true, 2, (2 + 1) * 0.5f},
      {"bounces off the floor", kParticleBounce, 5, 4, 3, true, 5, (-3 + 1) * 0.5f},
      {"dies above the floor", kParticleDieAboveFloor, 5, 0, 1, false, 0, 0},
      {"lives below the floor", kParticleDieAboveFloor, 5, 6, 0, true, 6, 0.5f},
      {"dies below the floor", kParticleDieBelowFloor, 5, 6, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticlePreset preset;
    preset.Init(nullptr, kParticleLive | c.flags, 0.5f, 0.5f, {0.0f, 1.0f}, 1);
    preset.floor = c.floor;
    system_.Reset();
    Particle* p = system_.Spawn();
    p->flags = static_cast<uint16_t>(preset.flags);
    p->preset = &preset;
    p->life = 100;
    p->position = {0, c.startY};
    p->velocity = {0, c.velocityY};
    system_.Update();
    ASSERT_EQ(system_.CountLive(), c.alive ? 1 : 0);
    // A dead particle's slot no longer holds values worth comparing.
    if (!c.alive) continue;
    EXPECT_FLOAT_EQ(p->position.mY, c.y);
    EXPECT_FLOAT_EQ(p->velocity.mY, c.vy);
  }
}

TEST_F(Particles, AWobbleWithoutAPeriodDoesNotDivideByZero) {
  preset_.flags |= kParticleWobble;
  preset_.sineAmplitude = 3.0f;
  for (int period : {0, 40, -40}) {
    SCOPED_TRACE(period);
    preset_.sinePeriod = period;
    system_.Reset();
    Particle* p = system_.Spawn();
    p->flags = static_cast<uint16_t>(preset_.flags);
    p->preset = &preset_;
    p->life = 1000;
    system_.Update();  // age 10: a quarter of a 40 ms period
    // At age 10 a period of 40 gives sin(pi / 2) = 1, so the velocity is the full amplitude of 3.
    // A negative period turns the sign, and period 0 adds nothing.
    const float expected = period == 0 ? 0.0f : (period > 0 ? 3.0f : -3.0f);
    EXPECT_NEAR(p->velocity.mX, expected, 1e-4);
  }
}

TEST_F(Particles, UpdatePresetStepsOnlyThatPresetsParticles) {
  ParticlePreset other;
  other.Init(nullptr, kParticleLive, 1.0f, 0.5f, {0, 0}, 1);
  Particle* mine = system_.Spawn();
  Particle* theirs = system_.Spawn();
  for (Particle* p : {mine, theirs}) {
    p->flags = kParticleLive;
    p->life = 100;
    p->velocity = {1, 0};
  }
  mine->preset = &preset_;
  theirs->preset = &other;
  // Only positions are compared: one step at velocity 1 moves a particle to x = 1, and the other
  // must still be at 0.
  system_.UpdatePreset(&preset_);
  EXPECT_EQ(mine->position.mX, 1);
  EXPECT_EQ(theirs->position.mX, 0);
}

TEST_F(Particles, APresetWithoutFlagsIsSimulatedButNeverDrawnAndKeepsItsSlot) {
  ParticlePreset silent;
  silent.Init(nullptr, 0, 1.0f, 0.5f, {0, 0}, 1);
  ParticleEmitter* e = system_.GetFreeEmitter();
  e->Start(0, 2.0f, &silent, Point(0, 0), Point(1, 0), 1000, 0, 0);
  system_.Update();
  // This second burst would land in the first one's slots, leaving 2 live, if a slot counted as
  // free just because its flags are 0.
  system_.GetFreeEmitter()->Start(0, 2.0f, &silent, Point(0, 0), Point(1, 0), 1000, 0, 0);
  system_.Update();
  EXPECT_EQ(system_.CountLive(), 4) << "a spawned particle's slot is never handed out twice";
  // Two updates have run, but the first one spawned the particle, so it has moved only once.
  EXPECT_EQ(system_.GetFirstLive()->position.mX, 1.0f);

  test::RecordingImage target(64, 64);
  Graphics g(&target);
  system_.Draw(g);
  EXPECT_TRUE(target.Calls("DrawTriangles").empty());
}

TEST(ParticleRegistry, TheFirstPresetOfANameStays) {
  ParticlePreset* first = CreateParticlePreset("spark");
  // The later preset is a separate object the caller can use, but lookup by name goes on giving
  // the first.
  ParticlePreset* second = CreateParticlePreset("spark");
  EXPECT_NE(first, second);
  EXPECT_EQ(FindParticlePreset("spark"), first);
  EXPECT_EQ(FindParticlePreset("Spark"), nullptr) << "names match exactly";
  EXPECT_EQ(FindParticlePreset("nothing"), nullptr);
  // A preset has no flags until Init sets them.
  EXPECT_EQ(first->flags, 0);
  ClearParticlePresets();
  EXPECT_EQ(FindParticlePreset("spark"), nullptr);
}

class ParticleDrawing : public Particles {
 protected:
  void SetUp() override {
    // The base fixture runs first, since it seeds the generator and makes the pool; the preset is
    // then set up again with an image.
    Particles::SetUp();
    image_.SetCelColumns(1);
    preset_.Init(&image_, kParticleLive | kParticleAdditive, 1.0f, 0.5f, {0, 0}, 1);
    // After the first value a key holds red, green, blue, alpha, scale x and scale y.
    preset_.startKey = {0, 200, 100, 50, 255, 1, 1};
    preset_.centerKey = {0, 100, 100, 100, 128, 2, 2};
    preset_.finishKey = {0, 0, 0, 0, 0, 4, 4};
  }

  // The particle's one drawn quad: corners top-left, top-right, bottom-right.
  test::ImageCall DrawOne(Particle* p) {
    test::RecordingImage target(200, 200);
    Graphics g(&target);
    system_.Draw(g);
    auto calls = target.Calls("DrawTriangles");
    // This is EXPECT and not ASSERT because gtest's ASSERT macros need a function that returns
    // void; hence the empty call returned below.
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(g.GetColorizeImages()) << "colourising ends with the draw";
    (void)p;
    return calls.empty() ? test::ImageCall{} : calls[0];
  }

  // Sets age and life directly, without an update, so that a test can draw at an exact point in a
  // particle's life.
  Particle* Live(int age, int life) {
    Particle* p = system_.Spawn();
    p->flags = static_cast<uint16_t>(preset_.flags);
    p->preset = &preset_;
    p->age = age;
    p->life = life;
    p->position = {50, 60};
    return p;
  }

  test::SizedImage image_{3, 3};
};

TEST_F(ParticleDrawing, ColourFollowsTheKeysAroundTheCentre) {
  struct Case {
    int age, life;
    float centre;
    RgbaColor expected;
  };
  // With t = age / life, colour runs from start to centre key until t reaches the centre, then on
  // to the finish key. For 25 / 100 and centre 0.5 that is half of the first stretch: red (200 +
  // 100) / 2 = 150.
  const Case cases[] = {
      {0, 100, 0.5f, RgbaColor(200, 100, 50, 255)},
      {25, 100, 0.5f, RgbaColor(150, 100, 75, 192)},  // alpha 191.5 rounds to even
      {50, 100, 0.5f, RgbaColor(100, 100, 100, 128)},
      {75, 100, 0.5f, RgbaColor(50, 50, 50, 64)},
      {0, 0, 0.5f, RgbaColor(200, 100, 50, 255)},    // no life: the start keys
      {0, -5, 0.5f, RgbaColor(200, 100, 50, 255)},   // nor a negative one
      {0, 100, 0.0f, RgbaColor(200, 100, 50, 255)},  // centre 0 at t = 0: the start
      {50, 100, 0.0f, RgbaColor(50, 50, 50, 64)},    // then straight to the finish
      {50, 100, 1.0f, RgbaColor(150, 100, 75, 192)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.age << "/" << c.life << " centre " << c.centre);
    system_.Reset();
    preset_.colorCenter = c.centre;
    Live(c.age, c.life);
    test::ImageCall call = DrawOne(nullptr);
    EXPECT_EQ(call.color.ToArgb(), c.expected.ToArgb());
    EXPECT_EQ(call.drawMode, 1) << "additive";
  }
}

TEST_F(ParticleDrawing, FactorsAndMultipliersScaleTheColour) {
  Particle* p = Live(0, 100);
  p->red = 0.5f;
  system_.mAlphaMultiplier = 0.5f;
  system_.mBlueMultiplier = 0.0f;
  test::ImageCall call = DrawOne(p);
  // Particle factors and system multipliers both apply: red 200 * 0.5 = 100, blue 50 * 0 = 0,
  // alpha 255 * 0.5.
  EXPECT_EQ(call.color.ToArgb(), RgbaColor(100, 100, 0, 128).ToArgb()) << "alpha 127.5 rounds to even";
}

TEST_F(ParticleDrawing, TheMatrixRotatesScalesThenMovesAndAppliesTheSystemTransform) {
  preset_.flags |= kParticleScaleKeys;
  preset_.startKey.scaleX = 2;
  preset_.startKey.scaleY = 3;
  Particle* p = Live(0, 100);
  p->flags = static_cast<uint16_t>(preset_.flags);
  system_.mTransform.SetTranslation(10, 0);
  test::ImageCall call = DrawOne(p);
  // One quad arrives as two triangles, hence six vertices.
  ASSERT_EQ(call.vertices.size(), 6u);
  // A 3 x 3 cel centred on the origin, scaled 2 x 3, at (50, 60), then +10 in x.
  EXPECT_FLOAT_EQ(call.vertices[0].x, 60 - 3);
  // The cel's half height of 1.5 becomes 4.5 after scaling. The position is added after that;
  // scaling it as well would put y near 180.
  EXPECT_FLOAT_EQ(call.vertices[0].y, 60 - 4.5f);
  EXPECT_FLOAT_EQ(call.vertices[1].x, 60 + 3);

  system_.Reset();
  // Without kParticleScaleKeys the key's 2 x 3 scale is ignored, so the corner stays 1.5 from the
  // centre.
  preset_.flags = kParticleLive | kParticleRotate;
  Particle* turned = Live(0, 100);
  turned->angle = 3.14159265f / 2;
  call = DrawOne(turned);
  ASSERT_EQ(call.vertices.size(), 6u);
  // A quarter turn moves the top-left corner (-1.5, -1.5) to another corner.
  EXPECT_NEAR(std::fabs(call.vertices[0].x - 60), 1.5f, 1e-4);
  EXPECT_NEAR(std::fabs(call.vertices[0].y - 60), 1.5f, 1e-4);
  EXPECT_FALSE(call.vertices[0].x < 60 && call.vertices[0].y < 60) << "the corner moved";
}

}  // namespace
}  // namespace Orvo
