// Hordes, ghosts and water: the flock's start inside the quad's ellipse, its
// speed swing and leader changes, the control overruling speeds and home,
// the ghost's echoes, radii and jitter, and the water's scrolling texture.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "GameObjectsTestSupport.h"
#include "render/graphics/Graphics.h"
#include "scene/factory/ObjectFactory.h"
#include "scene/model/SceneRandom.h"
#include "sceneobjects/game/SceneGhost.h"
#include "sceneobjects/game/SceneHorde.h"
#include "sceneobjects/game/SceneWater.h"

namespace Orvo::gameobjects_test {
namespace {

// A horde on a 200 x 100 quad whose centre is (110, 70) of its own space.
struct HordeScene {
  // The corners span x 10 to 210 and y 20 to 120, so half the width is 100 and half the height 50.
  // The ellipse check divides by these numbers, and a change here has to be carried over there.
  HordeScene() : root(nullptr, true), image(MakePlainImage(4, 2, 0xFFFFFFFFu)) {
    horde = new SceneHorde(nullptr, true);
    horde->mId = "birds";
    root.AddChildLast(horde);
    horde->SetImage(image.get());
    SceneQuad quad;
    quad.mCorners[0] = {10, 20};
    quad.mCorners[1] = {210, 20};
    quad.mCorners[2] = {210, 120};
    quad.mCorners[3] = {10, 120};
    PlaceObject(*horde, quad);
  }

  SceneObject root;
  std::unique_ptr<MemoryImage> image;
  SceneHorde* horde;
};

TEST(Horde, ElementsStartInsideTheQuadsEllipse) {
  HordeScene scene;
  // The count is set before OnLoaded, since the flock is read right after that call and has to
  // hold all 300 elements by then.
  scene.horde->SetAttribute("part_num", "300");
  scene.horde->OnLoaded();
  HordeFlock& flock = scene.horde->mFlock;
  ASSERT_EQ(flock.GetCount(), 300);
  ASSERT_NE(flock.GetLeader(), nullptr);
  float widest = 0.0f;
  for (int i = 0; i < flock.GetCount(); ++i) {
    const HordeElement& e = flock.GetElement(i);
    // Each distance from the centre is divided by the half axis, which turns the ellipse into a
    // unit circle: an element at x = 200 gives dx = 0.9, and dx * dx + dy * dy may reach 1 at the
    // rim.
    const float dx = (e.mX - 110.0f) / 100.0f;
    const float dy = (e.mY - 70.0f) / 50.0f;
    // The extra 0.0001 leaves room for float rounding of elements right on the rim.
    EXPECT_LE(dx * dx + dy * dy, 1.0001f) << i;
    widest = std::max(widest, std::fabs(dx));
  }
  // The first check alone would also pass with every element on the centre, so at least one of the
  // 300 has to lie more than 80 units to its side.
  EXPECT_GT(widest, 0.8f) << "spread over the whole ellipse";
  EXPECT_FLOAT_EQ(flock.mHome.mX, 110.0f);
  EXPECT_FLOAT_EQ(flock.mHome.mY, 70.0f);
}

TEST(Horde, SpeedSwingsBetweenMinimumAndMaximum) {
  HordeScene scene;
  // Only the first entry spells out std::pair: the list's element type is deduced from it, and the
  // bare braces after it are converted to that type. A single element is enough, as its steps are
  // measured one by one.
  for (const auto& [name, value] : {std::pair{"speed_min", "1"}, {"speed_max", "3"}, {"speed_period", "500"},
                                    {"part_num", "1"}}) {
    EXPECT_TRUE(scene.horde->SetAttribute(name, value));
  }
  scene.horde->OnLoaded();
  HordeElement& element = scene.horde->mFlock.GetElement(0);
  // Both start values lie outside the range 1 to 3, so the first step replaces each of them.
  float slowest = 100.0f;
  float fastest = 0.0f;
  // Fifty steps of 10 ms, the update length the other tests count with, make up the 500 ms period,
  // so both ends of the swing are passed.
  for (int i = 0; i < 50; ++i) {
    const float x = element.mX;
    const float y = element.mY;
    // The target is moved along with the element, 1000 units to its right at each step. It is
    // therefore not reached, and arriving cannot shorten a step.
    element.Step(FloatPoint{element.mX + 1000.0f, element.mY});
    // The length of the move is the speed of that step, whatever direction the element is heading
    // in.
    const float moved = std::hypot(element.mX - x, element.mY - y);
    slowest = std::min(slowest, moved);
    fastest = std::max(fastest, moved);
  }
  EXPECT_NEAR(slowest, 1.0f, 0.01f);
  EXPECT_NEAR(fastest, 3.0f, 0.01f);
}

TEST(Horde, DegenerateSettingsNeverDivideOrAllocateWithoutBound) {
  struct Case {
    const char* name;
    const char* value;
  };
  // Zero and negative periods would divide badly, and the two billion elements would ask for a
  // huge allocation. Each case changes one setting and leaves the others at their defaults.
  const Case cases[] = {{"speed_period", "0"}, {"speed_period", "-40"}, {"part_num", "0"},
                        {"part_num", "-5"},    {"part_num", "2000000000"}, {"target_period", "0"}};
  for (const Case& c : cases) {
    // A new scene for each case keeps one bad setting from carrying over into the next.
    HordeScene scene;
    scene.horde->SetAttribute(c.name, c.value);
    scene.horde->OnLoaded();
    EXPECT_LE(scene.horde->mFlock.GetCount(), HordeFlock::kMaxElements);
    Tick(scene.root, 20);
    for (int i = 0; i < scene.horde->mFlock.GetCount(); ++i) {
      // A division by zero would show up here as an infinite or undefined position. With an empty
      // flock the loop has nothing to look at, and surviving the 20 updates is the check.
      ASSERT_TRUE(std::isfinite(scene.horde->mFlock.GetElement(i).mX)) << c.name << " " << c.value;
    }
  }
  // A quad without width puts every element on the home point.
  SceneHorde flat(nullptr, true);
  // The quad is 0 wide but 40 high, so a spread in y alone would still be possible; the exact
  // comparison with 0 below rules it out.
  PlaceObject(flat, CenteredQuad(0, 40));
  flat.OnLoaded();
  for (int i = 0; i < flat.mFlock.GetCount(); ++i) EXPECT_EQ(flat.mFlock.GetElement(i).mY, 0.0f);
}

TEST(Horde, LeaderChangesAfterItsPeriodAndLeadsTheFlock) {
  HordeScene scene;
  scene.horde->SetAttribute("target_period", "100");
  scene.horde->SetAttribute("part_num", "20");
  scene.horde->OnLoaded();
  HordeFlock& flock = scene.horde->mFlock;
  Tick(scene.root, 10);
  // Ten updates of 10 ms bring the timer to exactly 100, which is equal to the period and not yet
  // above it. The eleventh would make it 110, so the leader changes and the timer starts again at
  // 0.
  EXPECT_EQ(flock.mLeaderTimer, 100);
  Tick(scene.root);
  EXPECT_EQ(flock.mLeaderTimer, 0) << "the timer must exceed the period";
  // Everyone but the leader heads for the leader.
  Tick(scene.root, 300);
  // The leader is fetched only after the updates, because with a 100 ms period it has been chosen
  // anew many times during the 300 of them.
  const HordeElement* leader = flock.GetLeader();
  int near = 0;
  for (int i = 0; i < flock.GetCount(); ++i) {
    const HordeElement& e = flock.GetElement(i);
    // The leader is counted too, being at distance 0 from itself. More than half of 20 means at
    // least 11 elements within 60 units.
    if (std::hypot(e.mX - leader->mX, e.mY - leader->mY) < 60.0f) ++near;
  }
  EXPECT_GT(near, flock.GetCount() / 2);
}

TEST(Horde, AngleIsGivenInDegrees) {
  SceneHorde horde(nullptr, true);
  // The default is 9 degrees in radians, 9 * pi / 180 = 0.15707964. The attribute is converted the
  // same way: 18 degrees become 0.31415927.
  EXPECT_FLOAT_EQ(horde.mTurnLimit, 0.15707964f);
  horde.SetAttribute("angle_max", "18");
  EXPECT_NEAR(horde.mTurnLimit, 0.31415927f, 1e-6f);
  SceneHordeControl control(nullptr, true);
  control.SetAttribute("angle_max", "90");
  EXPECT_NEAR(control.mTurnLimit, std::numbers::pi_v<float> / 2, 1e-6f);
}

TEST(Horde, ControlOverrulesSpeedsAndHomeWhileItRuns) {
  HordeScene scene;
  scene.horde->SetAttribute("speed_min", "1");
  scene.horde->SetAttribute("speed_max", "2");
  auto* control = new SceneHordeControl(nullptr, true);
  control->mId = "perch";
  // The control finds its horde by this name, which has to match the id given in HordeScene.
  control->SetProperty("_sObjName", "birds");
  control->SetAttribute("speed_min", "4");
  control->SetAttribute("speed_max", "7");
  control->SetAttribute("angle_max", "30");
  scene.root.AddChildLast(control);
  // The control's own position, not its empty quad, becomes the flock's home.
  PlaceObject(*control, CenteredQuad(0, 0), {500, 300});
  scene.horde->OnLoaded();
  // The control is loaded after the horde it drives, and the link is checked before any update
  // runs.
  control->OnLoaded();
  ASSERT_EQ(control->GetHorde(), scene.horde);
  Tick(scene.root, 10);
  HordeFlock& flock = scene.horde->mFlock;
  EXPECT_FLOAT_EQ(flock.mSpeedMin, 4.0f);
  // The flock keeps the maximum as a distance from the minimum: 7 - 4 = 3.
  EXPECT_FLOAT_EQ(flock.mSpeedRange, 3.0f);
  EXPECT_FLOAT_EQ(flock.mHome.mX, 500.0f);
  EXPECT_FLOAT_EQ(flock.mHome.mY, 300.0f);
  // Hidden, the control lets go; the horde's own values come back on its
  // fourth update.
  control->SetVisible(false);
  // For three updates after the control is hidden its values still hold; the fourth brings back
  // the horde's minimum of 1 and its home at the quad's centre.
  Tick(scene.root, 3);
  EXPECT_FLOAT_EQ(flock.mSpeedMin, 4.0f);
  Tick(scene.root);
  EXPECT_FLOAT_EQ(flock.mSpeedMin, 1.0f);
  EXPECT_FLOAT_EQ(flock.mHome.mX, 110.0f);
}

TEST(Horde, ControlFindsItsParentOrNothingAndOutlivesTheHorde) {
  HordeScene scene;
  auto* below = new SceneHordeControl(nullptr, true);
  below->mId = "child_control";
  scene.horde->AddChildLast(below);
  // This control has no name to search for, and it gets its horde from its place in the tree.
  below->OnLoaded();
  EXPECT_EQ(below->GetHorde(), scene.horde) << "an unnamed control drives its game-object parent";
  auto* lonely = new SceneHordeControl(nullptr, true);
  lonely->mId = "lonely_control";
  lonely->SetProperty("_sObjName", "nobody");
  scene.root.AddChildLast(lonely);
  lonely->OnLoaded();
  EXPECT_EQ(lonely->GetHorde(), nullptr);
  // Nothing is asserted after these updates: the point is that a control without a horde can be
  // updated at all.
  Tick(scene.root, 3);

  auto* named = new SceneHordeControl(nullptr, true);
  named->mId = "named_control";
  named->SetProperty("_sObjName", "birds");
  // This control hangs from the root and not from the horde, so it is not in the subtree of the
  // horde deleted below.
  scene.root.AddChildLast(named);
  named->OnLoaded();
  // From here on scene.horde points to a deleted object and must not be used. The control has to
  // drop its own pointer, and the updates that follow need the root to have let go of the horde as
  // well.
  delete scene.horde;
  EXPECT_EQ(named->GetHorde(), nullptr);
  Tick(scene.root, 3);
}

// A 2 x 2 white ghost at (50, 50) of a 100 x 100 black target.
struct GhostScene {
  GhostScene() : image(MakePlainImage(2, 2, 0xFFFFFFFFu)), target(MakePlainImage(100, 100, 0xFF000000u)) {
    ghost.SetImage(image.get());
    PlaceObject(ghost, CenteredQuad(2, 2), {50, 50});
  }
  // The target is opaque black, so its alpha bits are set from the start and have to be masked
  // out; a pixel counts as lit when any colour is in it. The row length is 100 and there is no
  // bounds check, so x and y must lie within 0 to 99.
  bool Lit(int x, int y) const { return (target->GetBits()[y * 100 + x] & 0x00FFFFFFu) != 0; }

  std::unique_ptr<MemoryImage> image;
  std::unique_ptr<MemoryImage> target;
  // Declared last, the ghost is destroyed first, while the image it was given still exists.
  SceneGhost ghost{nullptr, true};
};

TEST(Ghost, EchoesSitOnTheEllipseInsteadOfTheTexture) {
  GhostScene scene;
  // With both periods at 0 neither the turn nor the radii move, so the echoes can be checked at
  // fixed pixels.
  for (const auto& [name, value] : {std::pair{"_iNum", "4"}, {"_Period", "0"}, {"_PeriodAmp", "0"},
                                    {"_vAmp", "10, 20"}, {"_vAmpBase", "30, 30"}}) {
    EXPECT_TRUE(scene.ghost.SetAttribute(name, value));
  }
  scene.ghost.OnLoaded();
  EXPECT_FLOAT_EQ(scene.ghost.CurrentRadii().mX, 10.0f) << "fixed radii; the base plays no part";
  EXPECT_FLOAT_EQ(scene.ghost.CurrentRadii().mY, 20.0f);
  Graphics g(scene.target.get());
  scene.ghost.Draw(g);
  // Four echoes stand 90 degrees apart on radii 10 and 20 around (50, 50): x = 50 + 10 and 50 -
  // 10, then y = 50 + 20 and 50 - 20.
  EXPECT_TRUE(scene.Lit(60, 50));
  EXPECT_TRUE(scene.Lit(40, 50));
  EXPECT_TRUE(scene.Lit(50, 70));
  EXPECT_TRUE(scene.Lit(50, 30));
  EXPECT_FALSE(scene.Lit(50, 50)) << "the texture itself is not drawn";
}

TEST(Ghost, RadiiBreatheAndClocksWrap) {
  GhostScene scene;
  scene.ghost.SetAttribute("_vAmp", "10, 4");
  scene.ghost.SetAttribute("_vAmpBase", "2, 1");
  scene.ghost.SetAttribute("_PeriodAmp", "200");
  scene.ghost.OnLoaded();
  // At clock 0 the whole amplitude is added to the base: 2 + 10 = 12. Half a period later, after
  // 100 of 200 ms, nothing of it is left and the radii equal the base, 2 and 1.
  EXPECT_FLOAT_EQ(scene.ghost.CurrentRadii().mX, 12.0f);
  Tick(scene.ghost, 10);
  EXPECT_NEAR(scene.ghost.CurrentRadii().mX, 2.0f, 1e-5f);
  EXPECT_NEAR(scene.ghost.CurrentRadii().mY, 1.0f, 1e-5f);
  Tick(scene.ghost, 30);
  // 40 updates are 400 ms, two full periods of 200, so the clock is back at 0.
  EXPECT_EQ(scene.ghost.mRadiusClock, 0);
  Tick(scene.ghost, 10);
  EXPECT_EQ(scene.ghost.mTurnClock, 0) << "500 ms turn";
  scene.ghost.SetVisible(false);
  Tick(scene.ghost, 3);
  // A running clock would stand at 30 after these three updates.
  EXPECT_EQ(scene.ghost.mTurnClock, 0) << "hidden ghosts stand still";
}

TEST(Ghost, OpacitySwingsAroundTheBaseAlpha) {
  GhostScene scene;
  scene.ghost.SetAttribute("_PeriodOpacity", "400");
  scene.ghost.SetAttribute("_OpacityDelta", "-100");
  scene.ghost.mBaseTransform.mColor.mAlpha = 200;
  // The alpha is written straight into the base transform, so the colour has to be worked out
  // again before CurrentAlpha can be expected to show it.
  scene.ghost.UpdateColor();
  scene.ghost.OnLoaded();
  // The delta of -100 is applied by half at the start: 200 - 50 = 150. A quarter period later it
  // counts in full, giving 100, and at three quarters, 300 of 400 ms, not at all, giving 200.
  EXPECT_EQ(scene.ghost.CurrentAlpha(), 150);
  Tick(scene.ghost, 10);
  EXPECT_EQ(scene.ghost.CurrentAlpha(), 100);
  Tick(scene.ghost, 20);
  EXPECT_EQ(scene.ghost.CurrentAlpha(), 200);
}

TEST(Ghost, NoiseJittersOnlyAboveATenth) {
  struct Case {
    const char* noise;
    int drawsPerEcho;
  };
  // Each axis whose noise is above 0.1 uses one random number per echo. Exactly 0.1 is not above
  // it and uses none.
  const Case cases[] = {{"0.1, 0.1", 0}, {"0.2, 0", 1}, {"0, 3", 1}, {"1, 1", 2}};
  for (const Case& c : cases) {
    GhostScene scene;
    scene.ghost.SetAttribute("_iNum", "3");
    scene.ghost.SetAttribute("_vNoise", c.noise);
    // The generator's state is global and has to be set anew for each case, right before the draw
    // it is meant to measure.
    gEffectRandomSeed = 777;
    uint32_t expected = 777;
    // A local copy of the seed is moved on by the expected number of draws; equal seeds at the end
    // mean Draw took just as many. For "1, 1" that is 3 echoes * 2 = 6.
    for (int i = 0; i < 3 * c.drawsPerEcho; ++i) RandomNext15(expected);
    Graphics g(scene.target.get());
    scene.ghost.Draw(g);
    EXPECT_EQ(gEffectRandomSeed, expected) << c.noise;
  }
}

TEST(Ghost, HugeEchoCountsAreBounded) {
  GhostScene scene;
  scene.ghost.SetAttribute("_iNum", "2000000000");
  // Noise on one axis costs one random number per echo, so the seed tells how many echoes were
  // drawn without looking at a pixel.
  scene.ghost.SetAttribute("_vNoise", "1, 0");
  gEffectRandomSeed = 5;
  uint32_t expected = 5;
  for (int i = 0; i < SceneGhost::kMaxEchoes; ++i) RandomNext15(expected);
  Graphics g(scene.target.get());
  scene.ghost.Draw(g);
  EXPECT_EQ(gEffectRandomSeed, expected);
}

TEST(Water, SecondTextureScrollsByHundredthsPerUpdate) {
  ScopedImageCache images;
  SceneWater water(nullptr, true);
  EXPECT_TRUE(water.SetAttribute("texture2_vel", "1, 0"));
  EXPECT_TRUE(water.SetAttribute("texture2_scale", "2, 3"));
  // The attribute is accepted although there is no image of this name; the missing picture shows
  // as a null pointer after OnInit.
  EXPECT_TRUE(water.SetAttribute("_imgTexture2", "IMAGE_RIPPLES"));
  EXPECT_FLOAT_EQ(water.mTextureScale.mY, 3.0f);
  PlaceObject(water, CenteredQuad(10, 10));
  Tick(water, 25);
  // 25 updates * velocity 1 * 0.01 = 0.25. The y velocity is 0, so that offset can be compared
  // exactly.
  EXPECT_NEAR(water.mTextureOffset.mX, 0.25f, 1e-5f);
  EXPECT_EQ(water.mTextureOffset.mY, 0.0f);
  water.OnInit();
  EXPECT_EQ(water.mSecondImage, nullptr) << "no such image";
}

// A target that writes down the two-texture triangles drawn onto it.
class TwoTextureTarget : public MemoryImage {
 public:
  void DrawTrianglesTwoTextures(Image* texture, const TwoTextureVertex* triangles, int32_t triangleCount,
                                const IntRect&, const RgbaColor& color, int32_t, float, float, bool,
                                Image* secondTexture, int32_t) override {
    ++draws;
    first = texture;
    second = secondTexture;
    tint = color;
    // The vertices are copied, as the array belongs to the caller, with three for each triangle.
    // The copy replaces that of an earlier call, while the draw count goes on rising.
    vertices.assign(triangles, triangles + 3 * triangleCount);
  }
  int draws = 0;
  Image* first = nullptr;
  Image* second = nullptr;
  RgbaColor tint;
  std::vector<TwoTextureVertex> vertices;
};

TEST(Water, DrawsBothTexturesWithTheScrolledCoordinates) {
  SceneWater water(nullptr, true);
  auto picture = MakePlainImage(8, 8, 0xFFFF0000u);
  auto ripples = MakePlainImage(8, 8, 0xFFFFFFFFu);
  water.SetImage(picture.get());
  water.SetAttribute("texture2_vel", "10, 20");
  water.SetAttribute("texture2_scale", "2, 0.5");
  PlaceObject(water, CenteredQuad(8, 8), {10, 10});
  TwoTextureTarget target;
  target.Create(20, 20);
  Graphics g(&target);
  water.Draw(g);
  EXPECT_EQ(target.draws, 0) << "no second texture, no drawing";
  // The second picture is set directly, which spares the test a lookup by name.
  water.mSecondImage = ripples.get();
  Tick(water, 3);
  water.Draw(g);
  ASSERT_EQ(target.draws, 1);
  EXPECT_EQ(target.first, picture.get());
  EXPECT_EQ(target.second, ripples.get());
  // The start values lie well outside the expected coordinates, so the first vertex replaces all
  // four.
  float minU = 100, maxU = -100, minV = 100, maxV = -100;
  for (const TwoTextureVertex& v : target.vertices) {
    minU = std::min(minU, v.u2), maxU = std::max(maxU, v.u2);
    minV = std::min(minV, v.v2), maxV = std::max(maxV, v.v2);
  }
  // Three updates scroll by 3 * 10 * 0.01 = 0.3 and 3 * 20 * 0.01 = 0.6. The scale is the length
  // covered across the quad: u runs from 0.3 to 0.3 + 2, v from 0.6 to 0.6 + 0.5.
  EXPECT_NEAR(minU, 0.3f, 1e-5f);
  EXPECT_NEAR(maxU, 2.3f, 1e-5f);
  EXPECT_NEAR(minV, 0.6f, 1e-5f);
  EXPECT_NEAR(maxV, 1.1f, 1e-5f);
  water.SetVisible(false);
  water.Draw(g);
  EXPECT_EQ(target.draws, 1) << "hidden water draws nothing";
}

TEST(GameObjectFamily, TypeNamesMakeTheirClasses) {
  const std::pair<const char*, int32_t> types[] = {{"horde_src", 17}, {"horde_control", 18}, {"water", 24},
                                                   {"ghost", 25},     {"fly_item", 19}};
  for (const auto& [name, id] : types) {
    // The factory hands over a raw pointer, and the test takes ownership of it.
    std::unique_ptr<SceneObject> object(CreateObjectByTypeName(name, nullptr));
    EXPECT_EQ(object->mTypeId, id) << name;
    EXPECT_EQ(object->IsGameObject(), id != 19) << name << ": the flying item is a plain sprite";
  }
}

}  // namespace
}  // namespace Orvo::gameobjects_test
