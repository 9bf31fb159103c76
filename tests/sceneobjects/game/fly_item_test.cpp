// The flying item: steering numbers of a straight flight, the detour with
// its slowing, hover and click, the halos' pulse and retargeting, tails and
// bursts, and the item's deletion by its host after it arrived (once, even
// when its owner keeps it).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "GameObjectsTestSupport.h"
#include "scene/host/AnimationCore.h"
#include "scene/model/InterListener.h"
#include "scene/model/SceneRandom.h"
#include "scene/particles/ParticlePreset.h"
#include "sceneobjects/game/PulseGlow.h"
#include "sceneobjects/game/SceneFlyItem.h"

namespace Orvo::gameobjects_test {
namespace {

constexpr float kFlyPi = std::numbers::pi_v<float>;

// Counts arrival reports and, when a host is set, queues the item for deletion there. With a null
// host the item stays alive after arriving, so a test can see whether it would report a second
// time.
class CountingListener : public InterListener {
 public:
  void OnFlyItemArrived(SceneFlyItem* item) override {
    ++arrivals;
    // The report comes from inside the host's update, so the item is queued instead of deleted:
    // freeing it here would destroy an object whose own call is still running.
    if (host != nullptr) host->DeleteAfterUpdate(item);
  }
  int arrivals = 0;
  AnimationCore* host = nullptr;
};

// Presets are looked up by name in a registry that outlives a single test, and one test below
// clears it. A test that needs presets therefore asks for them itself; those already present are
// kept, not replaced.
void EnsurePresets(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (FindParticlePreset(name) == nullptr) CreateParticlePreset(name);
  }
}

// A flying item directly below a root, so that scene and root space agree.
struct FlightScene {
  FlightScene() : root(nullptr, true) {
    item = new SceneFlyItem(nullptr, true);
    item->mId = "fly";
    root.AddChildLast(item);
    // The quad has no extent. The tests that need one give the item an image.
    PlaceObject(*item, CenteredQuad(0, 0));
    item->mInterListener = &listener;
  }
  ScenePoint Position() const { return item->mCombinedTransform.mPosition; }

  SceneObject root;
  SceneFlyItem* item;
  CountingListener listener;
};

// The launch heading is a quarter turn away from the target, and each update may turn it back by a
// limited angle, so the path is a curve that bends onto the target. The speed ramp is checked over
// the same flight.
TEST(FlyItemFlight, StraightLaunchStartsAtARightAngleAndSpeedsUpToFifteen) {
  FlightScene scene;
  scene.item->Launch({0, 0}, {1000, 0});
  EXPECT_EQ(scene.item->mState, SceneFlyItem::kToTarget);
  EXPECT_FLOAT_EQ(scene.item->mHeading, kFlyPi / 2);
  Tick(scene.root);
  // The first update may turn by about 0.0317 rad, far less than the 1.5708 rad that separate the
  // heading from the target's direction. The limit is thus used in full and the heading becomes
  // 1.5391.
  const float firstLimit = 3.1101768f * 0.0001f + 0.03141593f;
  const float heading = kFlyPi / 2 - firstLimit;
  // The speed climbs from 1 to 15 px per update over 300 ms. After the first update of 10 ms it is
  // 1 + 14 * 10 / 300 = 1.467.
  const float speed = 1.0f + 14.0f * 10.0f / 300.0f;
  EXPECT_NEAR(scene.item->mHeading, heading, 1e-5f);
  // The step is taken along the heading after its turn, not before. With the old heading of pi / 2
  // the x coordinate would stay at 0 instead of becoming about 0.047.
  EXPECT_NEAR(scene.Position().mX, speed * std::cos(heading), 1e-4f);
  EXPECT_NEAR(scene.Position().mY, speed * std::sin(heading), 1e-4f);

  int updates = 1;
  ScenePoint last = scene.Position();
  // The cap turns an item that never arrives into a failed assertion below instead of an endless
  // loop.
  while (scene.listener.arrivals == 0 && updates < 1000) {
    Tick(scene.root);
    ++updates;
    const ScenePoint now = scene.Position();
    const float step = std::hypot(now.mX - last.mX, now.mY - last.mY);
    // The arriving update puts the item exactly on the target, so its step is whatever distance
    // was left and is not compared with the speed.
    if (scene.listener.arrivals == 0) {
      // From the 30th update on, 30 * 10 ms = 300 ms have passed and the speed ramp is complete.
      if (updates >= 30) {
        EXPECT_NEAR(step, 15.0f, 1e-3f) << "update " << updates;
      }
      // It moves only while at least a step's length is left.
      EXPECT_GE(std::hypot(1000.0f - last.mX, last.mY), 15.0f * 0.99f);
    }
    // Both checks above need the position before the update: the step is measured from it, and so
    // is the distance that was left when the item decided to move.
    last = now;
  }
  ASSERT_EQ(scene.listener.arrivals, 1);
  // Compared without tolerance, because the item is set onto the target and does not merely come
  // near it.
  EXPECT_EQ(scene.Position().mX, 1000.0f);
  EXPECT_EQ(scene.Position().mY, 0.0f);
  Tick(scene.root, 20);
  EXPECT_EQ(scene.listener.arrivals, 1) << "an item kept by its owner arrives once";
}

// A launch with rays passes through three states: it flies to a random point of the area, hovers
// there for a fixed time and then flies to the target.
TEST(FlyItemFlight, DetourSlowsDownHoversAndGoesOn) {
  EnsurePresets({"fly_item_ray0", "fly_item_ray1"});
  FlightScene scene;
  SceneQuad area;
  area.mCorners[0] = {100, 100};
  area.mCorners[1] = {300, 100};
  area.mCorners[2] = {300, 300};
  area.mCorners[3] = {100, 300};
  // The global seed is fixed and then copied. Drawing from the copy predicts the launch's numbers
  // without advancing the global generator, so this must happen before the launch.
  gGameRandomSeed = 4242;
  uint32_t seed = gGameRandomSeed;
  const int a = RandomNext15(seed);
  const int b = RandomNext15(seed);
  scene.item->LaunchWithRays({900, 700}, {0, 0}, area);
  // The second draw gives x and the first gives y. A draw divided by 32768 is a fraction from 0 up
  // to but not including 1, which places the point between 100 and 300 on both axes.
  EXPECT_FLOAT_EQ(scene.item->mDetourPoint.mX, 100 + 200 * static_cast<float>(b) / 32768.0f);
  EXPECT_FLOAT_EQ(scene.item->mDetourPoint.mY, 100 + 200 * static_cast<float>(a) / 32768.0f);
  ASSERT_EQ(scene.item->mRayEmitters.size(), 2u);
  EXPECT_FLOAT_EQ(scene.item->mRayEmitters[0].redSpread, -0.5f);
  EXPECT_EQ(scene.item->mState, SceneFlyItem::kToDetour);

  ScenePoint last = scene.Position();
  int updates = 0;
  // Keeps the length of the last step that ended while still under way to the detour point. The
  // update that switches to hovering is left out.
  float lastStep = 0.0f;
  while (scene.item->mState == SceneFlyItem::kToDetour && updates < 2000) {
    Tick(scene.root);
    ++updates;
    const ScenePoint now = scene.Position();
    const float step = std::hypot(now.mX - last.mX, now.mY - last.mY);
    if (scene.item->mState == SceneFlyItem::kToDetour) {
      // Measured from the position before the step, since that distance sets the step's speed.
      // With 250 px left the step is 15 * 250 / 500 = 7.5 px, give or take about 0.15.
      const float left = std::hypot(scene.item->mDetourPoint.mX - last.mX, scene.item->mDetourPoint.mY - last.mY);
      // Within 500 px the speed falls with the distance (fast length: 1 %).
      if (updates > 30 && left < 500.0f) {
        EXPECT_NEAR(step, 15.0f * left / 500.0f, 0.02f * 15.0f * left / 500.0f + 1e-3f);
      }
      lastStep = step;
    }
    last = now;
  }
  ASSERT_EQ(scene.item->mState, SceneFlyItem::kHovering);
  // By the rule above, a step shorter than 1 px means that less than about 33 px were left, so the
  // item did not jump to the point at full speed.
  EXPECT_LT(lastStep, 1.0f) << "it creeps in at the end";
  // The hover lasts 50 updates of 10 ms without a change of state. Testing the 50th and the 51st
  // separately pins the limit from both sides.
  Tick(scene.root, 50);
  EXPECT_EQ(scene.item->mState, SceneFlyItem::kHovering);
  Tick(scene.root);
  EXPECT_EQ(scene.item->mState, SceneFlyItem::kToTarget) << "the 51st update starts the final leg";
}

// A click shortens the hover, but it counts in that state alone and just on the item's picture.
TEST(FlyItemFlight, AClickOnTheHoveringItemSendsItOn) {
  FlightScene scene;
  auto image = MakePlainImage(20, 20, 0xFFFFFFFFu);
  scene.item->SetImage(image.get());
  SceneQuad area;
  area.SetCentered(0, 0);
  // With all four corners on one point the random draw has no effect: the detour point is (200,
  // 200) whatever the seed is.
  for (FloatPoint& corner : area.mCorners) corner = {200, 200};
  scene.item->LaunchWithRays({0, 0}, {500, 0}, area);
  // The item is still at its start (0, 0), so this click is on its centre. It is refused because
  // of the state, not because it misses.
  EXPECT_FALSE(scene.item->MouseDown(0, 0, 1)) << "not while flying";
  for (int i = 0; i < 2000 && scene.item->mState != SceneFlyItem::kHovering; ++i) Tick(scene.root);
  ASSERT_EQ(scene.item->mState, SceneFlyItem::kHovering);
  const ScenePoint at = scene.Position();
  // The picture is 20 px wide and reaches 10 px to each side, so 40 px to the right is a miss.
  // Cutting the position to whole pixels shifts it by less than one, which cannot change either
  // result.
  EXPECT_FALSE(scene.item->MouseDown(static_cast<int>(at.mX) + 40, static_cast<int>(at.mY), 1));
  EXPECT_TRUE(scene.item->MouseDown(static_cast<int>(at.mX), static_cast<int>(at.mY), 1));
  EXPECT_EQ(scene.item->mState, SceneFlyItem::kToTarget);
}

// The fake screen has to exist before the launch, because the item's tail particles go into that
// screen's particle system.
TEST(FlyItemFlight, TailsFollowThePathAndArrivalBursts) {
  EnsurePresets({"bonus_tail0", "bonus_tail1", "bonus_flash", "bonus_spark0", "bonus_spark1"});
  FakeGameScreen game;
  FlightScene scene;
  scene.item->Launch({0, 0}, {100, 0});
  ASSERT_EQ(scene.item->mTailEmitters.size(), 2u);
  Tick(scene.root, 5);
  EXPECT_GT(game.particles.CountLive(), 0) << "tail particles in the game screen's system";
  EXPECT_EQ(scene.item->mTailEmitters[0].positionShape.type, ParticleShape::kLine);
  // Clears what the tail has produced so far, so that the emitters counted after the arrival
  // belong to the burst.
  game.particles.Reset();
  // The loop stops right after the arriving update, while the burst's emitters are still active.
  for (int i = 0; i < 200 && scene.listener.arrivals == 0; ++i) Tick(scene.root);
  ASSERT_EQ(scene.listener.arrivals, 1);
  int bursts = 0;
  for (int i = 0; i < game.particles.GetEmitterCount(); ++i) {
    const ParticleEmitter* emitter = game.particles.GetEmitter(i);
    // The system also lists emitter slots that are not in use; they must not be counted.
    if (!emitter->IsActive()) continue;
    ++bursts;
    EXPECT_EQ(emitter->life, 0);
  }
  // Three matches the flash and the two spark presets created above.
  EXPECT_EQ(bursts, 3);
  // The burst is cleared first, so an active emitter after three more updates could come from
  // nothing but a repeated arrival.
  game.particles.Reset();
  Tick(scene.root, 3);
  for (int i = 0; i < game.particles.GetEmitterCount(); ++i)
    EXPECT_FALSE(game.particles.GetEmitter(i)->IsActive()) << "no second burst while the item rests";
}

// Particles are decoration: one flight has no game screen at launch, the other has one but finds
// no presets, and both must follow the same path.
TEST(FlyItemFlight, WithoutPresetsOrGameScreenTheFlightIsTheSame) {
  // This empties the shared registry for later tests too, which is why they create their presets
  // themselves.
  ClearParticlePresets();
  FlightScene plain;
  plain.item->Launch({0, 0}, {300, 50});
  FakeGameScreen game;
  FlightScene withScreen;
  withScreen.item->Launch({0, 0}, {300, 50});
  EXPECT_TRUE(withScreen.item->mTailEmitters.empty());
  for (int i = 0; i < 100; ++i) {
    Tick(plain.root);
    Tick(withScreen.root);
    // Exact equality is right here, as both items run the same arithmetic from the same start. The
    // distance is about 304 px, so 100 updates are enough for both to arrive.
    EXPECT_EQ(plain.Position().mX, withScreen.Position().mX);
    EXPECT_EQ(plain.Position().mY, withScreen.Position().mY);
  }
  EXPECT_EQ(plain.listener.arrivals, 1);
  EXPECT_EQ(withScreen.listener.arrivals, 1);
}

// An item in its initial state must neither move nor report an arrival, even though it has a
// listener and is updated.
TEST(FlyItemFlight, AnItemNeverLaunchedRests) {
  FlightScene scene;
  PlaceObject(*scene.item, CenteredQuad(0, 0), {70, 30});
  Tick(scene.root, 10);
  EXPECT_EQ(scene.listener.arrivals, 0);
  EXPECT_EQ(scene.Position().mX, 70.0f);
  EXPECT_EQ(scene.Position().mY, 30.0f);
}

// Follows the whole chain: the item reports its arrival during the update, the listener queues it,
// and the same host removes it from the root.
TEST(FlyItemHost, AnArrivedItemIsDeletedAfterTheUpdate) {
  AnimationCore host("gameobjects_no_such_scene", "");
  SceneObject* root = host.GetRoot();
  auto* item = new SceneFlyItem(&host, true);
  item->mId = "fly_1";
  root->AddChildLast(item);
  PlaceObject(*item, CenteredQuad(0, 0));
  CountingListener listener;
  listener.host = &host;
  item->mInterListener = &listener;
  item->Launch({0, 0}, {40, 0});
  // The item pointer may be dangling once the root is empty, so from here on just the root, the
  // listener and the host are examined.
  for (int i = 0; i < 100 && root->ChildCount() > 0; ++i) host.Update();
  EXPECT_EQ(listener.arrivals, 1);
  EXPECT_EQ(root->ChildCount(), 0u);
  // The queue must not keep the pointer of a deleted item, or the next update would delete it
  // again.
  EXPECT_TRUE(host.GetDeletionQueue().empty());
}

// Covers both orders in which a parent and its child can be queued, along with duplicate requests
// and a request for the root.
TEST(FlyItemHost, QueuedObjectsAreDeletedOnceAndTheRootStays) {
  AnimationCore host("gameobjects_no_such_scene", "");
  SceneObject* root = host.GetRoot();
  auto* parent = new SceneObject(&host, true);
  parent->mId = "panel";
  root->AddChildLast(parent);
  auto* child = new SceneObject(&host, true);
  child->mId = "item";
  parent->AddChildLast(child);
  auto* other = new SceneObject(&host, true);
  other->mId = "other";
  root->AddChildLast(other);
  // Puts the child on the layer stack too, so that its deletion has a second reference to clear.
  host.PushLayer(child);
  // The child before its parent, twice, and the root itself.
  host.DeleteAfterUpdate(child);
  host.DeleteAfterUpdate(parent);
  host.DeleteAfterUpdate(child);
  host.DeleteAfterUpdate(root);
  // Four requests leave two entries: the repeated child is dropped and the root is refused.
  EXPECT_EQ(host.GetDeletionQueue().size(), 2u);
  host.Update();
  EXPECT_EQ(root->ChildCount(), 1u);
  EXPECT_EQ(root->FirstChild(), other);
  EXPECT_TRUE(host.GetLayers().empty()) << "a deleted layer leaves the stack";
  // The parent first, then its child: the child goes with the parent.
  auto* again = new SceneObject(&host, true);
  again->mId = "again";
  other->AddChildLast(again);
  host.DeleteAfterUpdate(other);
  // Deleting the parent also frees this child, so its own entry has to be dropped at that moment.
  // Otherwise the update would go on to delete freed memory.
  host.DeleteAfterUpdate(again);
  host.Update();
  EXPECT_EQ(root->ChildCount(), 0u);
}

// The two halos run the same wave in opposite phase: one shrinks from 150 to 100 while the other
// grows from 100 to 150.
TEST(PulseGlowHalo, HalosWithoutTexturePulseBetweenHundredAndHundredFifty) {
  ScopedImageCache images;
  images.images["data\\fx\\play1_glow"] = MakePlainImage(64, 64, 0xFFFFFFFFu);
  images.images["data\\fx\\play1_glow1"] = MakePlainImage(32, 32, 0xFFFFFFFFu);
  FlightScene scene;
  scene.item->OnLoaded();
  // The target is far enough to keep the item flying throughout: 150 updates at no more than 15 px
  // cover 2250 of the 5000 px.
  scene.item->Launch({0, 0}, {5000, 0});
  ASSERT_NE(scene.item->mGlows[0].mImage, nullptr);
  ASSERT_NE(scene.item->mGlows[1].mImage, nullptr);
  EXPECT_NE(scene.item->mGlows[0].mImage, scene.item->mGlows[1].mImage);
  // One cycle is 50 updates of 10 ms, so the extremes lie 25 updates apart. Three cycles show that
  // the wave wraps around without drifting.
  for (int cycle = 0; cycle < 3; ++cycle) {
    Tick(scene.root, 25);
    EXPECT_NEAR(scene.item->mGlows[0].GetSize(), 100.0f, 1e-3f);
    EXPECT_NEAR(scene.item->mGlows[1].GetSize(), 150.0f, 1e-3f);
    Tick(scene.root, 25);
    EXPECT_NEAR(scene.item->mGlows[0].GetSize(), 150.0f, 1e-3f);
    EXPECT_NEAR(scene.item->mGlows[1].GetSize(), 100.0f, 1e-3f);
  }
  // A full turn per half second each way.
  EXPECT_NEAR(scene.item->mGlows[0].mAngleStep, 2 * kFlyPi / 50, 1e-5f);
  EXPECT_NEAR(scene.item->mGlows[1].mAngleStep, -2 * kFlyPi / 50, 1e-5f);
}

TEST(PulseGlowHalo, TexturedItemHalosFollowItsDiagonal) {
  ScopedImageCache images;
  images.images["data\\fx\\play1_glow"] = MakePlainImage(64, 64, 0xFFFFFFFFu);
  FlightScene scene;
  // A picture of 30 x 40 has a diagonal of exactly 50, which keeps the expected sizes whole. It is
  // set before OnLoaded, because that call already derives the halos from it.
  auto picture = MakePlainImage(30, 40, 0xFFFFFFFFu);
  scene.item->SetImage(picture.get());
  scene.item->OnLoaded();
  EXPECT_EQ(scene.item->mGlows[0].mImage, scene.item->mGlows[1].mImage);
  EXPECT_EQ(scene.item->mGlows[0].mDuration, 1000);
  EXPECT_FLOAT_EQ(scene.item->mGlows[0].mSizeBase, 150.0f);  // 2 x 50 + 50
  // Base plus amplitude gives the other end of the swing: 150 - 50 = 100 for this halo and 100 +
  // 50 = 150 for the second one.
  EXPECT_FLOAT_EQ(scene.item->mGlows[0].mSizeAmplitude, -50.0f);
  EXPECT_FLOAT_EQ(scene.item->mGlows[1].mSizeBase, 100.0f);
  EXPECT_FLOAT_EQ(scene.item->mGlows[1].mSizeAmplitude, 50.0f);
  EXPECT_EQ(scene.item->mGlows[0].mColor[3], 64);
  EXPECT_EQ(scene.item->mGlows[0].mColorTo[3], 32);
}

// Retarget replaces a running pulse with a single ramp that starts from the colour and size shown
// at that moment, so neither of them jumps. The alpha is the exception and starts at 255.
TEST(PulseGlowHalo, RetargetRampsFromTheCurrentColourAtFullAlpha) {
  auto image = MakePlainImage(50, 50, 0xFFFFFFFFu);
  PulseGlow glow;
  glow.Start(image.get(), FloatPoint{0, 0}, 500, 0.0f, 1.0f, 100.0f, 50.0f, HslaColor{0, 255, 128, 64},
             HslaColor{85, 255, 128, 200}, true, false);
  // 13 updates are 130 of 500 ms, a point between the ends of the wave, so the values kept below
  // differ from the start values.
  for (int i = 0; i < 13; ++i) glow.Update();
  // Copied before Retarget, which overwrites the values they are compared with.
  const int32_t red = glow.mColor[0], green = glow.mColor[1], blue = glow.mColor[2];
  const float size = glow.GetSize();
  const float oldStep = glow.mAngleStep;
  glow.Retarget(HslaColor{0, 255, 127, 0}, 300, 200.0f);
  EXPECT_EQ(glow.mColorFrom[0], red);
  EXPECT_EQ(glow.mColorFrom[1], green);
  EXPECT_EQ(glow.mColorFrom[2], blue);
  EXPECT_EQ(glow.mColorFrom[3], 255);
  // The step per update grows by 5 / 3, so the 30 updates of the new run turn the glow as far as
  // 50 updates of the old one did.
  EXPECT_FLOAT_EQ(glow.mAngleStep, oldStep * 500.0f / 300.0f) << "the same turning speed per ms";
  // An exact comparison: the pulse flag from Start must be gone, or the size would swing instead
  // of settling.
  EXPECT_EQ(glow.mFlags, PulseGlow::kRamp);
  // 30 updates reach the full 300 ms. The glow is still active then and shows its final size and
  // alpha; the next update ends it.
  for (int i = 0; i < 30; ++i) glow.Update();
  EXPECT_EQ(glow.mActive, 1);
  EXPECT_NEAR(glow.GetSize(), size + 200.0f, 1e-3f);
  EXPECT_EQ(glow.mColor[3], 0);
  glow.Update();
  EXPECT_EQ(glow.mActive, 0) << "a finished ramp ends";
}

// The duration is a divisor for the turning step and for the progress. In floating point a
// division by zero raises no error but leaves an infinity or a NaN that later updates carry along,
// hence the checks for finite values.
TEST(PulseGlowHalo, ZeroDurationNeverDivides) {
  auto image = MakePlainImage(10, 10, 0xFFFFFFFFu);
  for (bool ramp : {false, true}) {
    PulseGlow glow;
    glow.Start(image.get(), FloatPoint{0, 0}, 0, 0.0f, 1.0f, 10.0f, 5.0f, HslaColor{}, HslaColor{}, true, ramp);
    for (int i = 0; i < 5; ++i) glow.Update();
    EXPECT_TRUE(std::isfinite(glow.mAngle));
    EXPECT_TRUE(std::isfinite(glow.mScale));
    // Old and new duration are both 0 here, so scaling the turning step by their ratio would be 0
    // / 0.
    glow.Retarget(HslaColor{}, 0, 10.0f);
    glow.Update();
    EXPECT_TRUE(std::isfinite(glow.mAngle));
  }
}

TEST(PulseGlowHalo, PoolStepsOnlyActiveElements) {
  auto image = MakePlainImage(10, 10, 0xFFFFFFFFu);
  PulseGlowPool pool(200);
  EXPECT_EQ(pool.GetCount(), 200);
  pool.GetElement(3).Start(image.get(), FloatPoint{5, 5}, 100, 0.0f, 0.0f, 10.0f, 0.0f, HslaColor{}, HslaColor{},
                           false, true);
  // Ten updates bring the time to exactly the duration of 100, which still counts as active; the
  // eleventh ends the ramp.
  for (int i = 0; i < 10; ++i) pool.Update();
  EXPECT_EQ(pool.GetElement(3).mActive, 1);
  EXPECT_EQ(pool.GetElement(3).mTime, 100);
  EXPECT_EQ(pool.GetElement(4).mTime, 0);
  pool.Update();
  EXPECT_EQ(pool.GetElement(3).mActive, 0);
  // Switched on by hand, because the ramp has already ended and Reset would otherwise have nothing
  // to clear.
  pool.GetElement(3).mActive = 1;
  pool.Reset();
  EXPECT_EQ(pool.GetElement(3).mActive, 0);
}

}  // namespace
}  // namespace Orvo::gameobjects_test
