// The scene object itself: transforms and world matrices, colour and
// visibility inheritance, attributes and properties, geometry queries,
// paths through the loaded scene file, reset, clone and AnimateToKey.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "scene/files/AnimationContainer.h"
#include "scene/model/SceneObject.h"
#include "tests/scene/SceneTestObjects.h"

namespace Orvo {
namespace {

using testing::AddMoveAnimation;
using testing::MakeObject;
using testing::RecordingListener;

// Checks scene objects alone and in small trees by writing their base and animated transforms and
// reading back the combined transform, world matrix and effective colour. Writing those fields
// directly does not refresh the derived values, so the tests call UpdateTransformTree or
// UpdateColorTree, or set the dirty flag and call Update. Time passes only through Update, whose
// argument is in the same unit as an animation's frame time. Unique pointers hold the roots, while
// children are handed to their parent and used through plain pointers.
void ExpectPoint(const ScenePoint& p, float x, float y) {
  EXPECT_NEAR(p.mX, x, 1e-4f);
  EXPECT_NEAR(p.mY, y, 1e-4f);
}

TEST(SceneTransformTest, ComposeAddsMultipliesAndWrapsTheAngle) {
  const struct {
    float a, b, expected;
  } angles[] = {{6, 1, 7 - 6.2831855f}, {-1, 0, 6.2831855f - 1}, {1, 2, 3}, {0, 0, 0}};
  // The sum is brought back into one turn from either side: 6 + 1 gives about 0.717, and -1 + 0
  // gives about 5.283.
  for (const auto& c : angles) {
    SceneTransform a;
    SceneTransform b;
    a.mAngle = c.a;
    b.mAngle = c.b;
    SceneTransform out;
    out.Compose(a, b);
    EXPECT_NEAR(out.mAngle, c.expected, 1e-5f) << c.a << " + " << c.b;
  }
  SceneTransform a;
  SceneTransform b;
  a.mPosition = {1, 2};
  b.mPosition = {10, 20};
  a.mCenter = {3, 3};
  a.mScale = {2, 3};
  b.mScale = {4, 0.5f};
  a.mColor = RgbaColor(1, 2, 3, 4);
  SceneTransform out;
  // Positions add and scales multiply: 1 + 10 = 11 and 2 * 4 = 8 for x, 3 * 0.5 = 1.5 for the y
  // scale.
  out.Compose(a, b);
  ExpectPoint(out.mPosition, 11, 22);
  ExpectPoint(out.mCenter, 3, 3);
  ExpectPoint(out.mScale, 8, 1.5f);
  EXPECT_EQ(out.mColor, RgbaColor(255, 255, 255, 255));  // colour untouched
}

TEST(SceneTransformTest, CombineColorMultipliesAndAndsTheFlags) {
  SceneTransform a;
  SceneTransform b;
  a.mColor = RgbaColor(255, 128, 0, 255);
  b.mColor = RgbaColor(128, 255, 255, 128);
  a.mInherit = true;
  b.mVisible = false;
  b.mPosition = {5, 5};
  SceneTransform out;
  // Channels multiply as fractions of 255, so 128 * 255 / 255 stays 128 and a zero on either side
  // gives zero. One false side is enough to clear a flag.
  out.CombineColor(a, b);
  EXPECT_EQ(out.mColor, RgbaColor(128, 128, 0, 128));
  EXPECT_FALSE(out.mInherit);
  EXPECT_FALSE(out.mVisible);
  ExpectPoint(out.mPosition, 0, 0);  // geometry untouched
  // Channels far outside 0..255 from a damaged file do not overflow.
  a.mColor = RgbaColor(2000000000, 0, 0, 0);
  b.mColor = RgbaColor(2000000000, 0, 0, 0);
  out.CombineColor(a, b);
  // The product 4e18 still fits a signed 64-bit integer. The quotient is then cut to 32 bits
  // rather than clamped to 255, and the test expects exactly that cut value.
  EXPECT_EQ(out.mColor.mRed, static_cast<int32_t>(4000000000000000000LL / 255));
}

TEST(SceneObjectTransformTest, WorldMatricesScaleRotateAndFollowTheParent) {
  std::unique_ptr<SceneObject> o(MakeObject("o"));
  o->mBaseTransform.mScale = {2, 1};
  o->mBaseTransform.mCenter = {10, 0};
  o->mBaseTransform.mPosition = {100, 50};
  o->UpdateTransformTree();
  // The centre is the local point that lands on the position, so scaling happens around it: x = 11
  // maps to 100 + (11 - 10) * 2 = 102, and the local origin to 100 - 10 * 2 = 80.
  ExpectPoint(o->mWorldMatrix.TransformPoint({10, 0}), 100, 50);
  ExpectPoint(o->mWorldMatrix.TransformPoint({11, 0}), 102, 50);
  ExpectPoint(o->WorldToLocal({102, 50}), 11, 0);
  ExpectPoint(o->GetWorldOrigin(), 80, 50);

  std::unique_ptr<SceneObject> parent(MakeObject("parent"));
  SceneObject* child = parent->AddChildLast(MakeObject("child"));
  parent->mBaseTransform.mPosition = {5, 5};
  child->mBaseTransform.mAngle = static_cast<float>(std::numbers::pi / 2);
  parent->UpdateTransformTree();
  // The quarter turn takes (1, 0) to (0, -1), and the parent's position (5, 5) then moves it to
  // (5, 4).
  ExpectPoint(child->mWorldMatrix.TransformPoint({1, 0}), 5, 4);  // counter-clockwise on screen

  // The animated transform adds to the base one.
  child->mAnimatedTransform.mPosition = {1, 1};
  child->mBaseTransform.mAngle = 0;
  parent->UpdateTransformTree();
  // The world origin includes the parent's (5, 5), while the combined transform checked next is
  // base plus animated only and stays in the parent's space.
  ExpectPoint(child->GetWorldOrigin(), 6, 6);
  ExpectPoint(child->mCombinedTransform.mPosition, 1, 1);
}

// The world matrix written out against the plain matrix products it stands
// for: T(position) x S(scale) x R(angle) x T(-centre), then parent x local.
TEST(SceneObjectTransformTest, WorldMatrixMatchesThePlainProducts) {
  // A fixed seed makes the 200 rounds identical on each run, so the round number printed on a
  // failure is enough to reproduce it.
  uint32_t seed = 99;
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    // Dropping 8 bits leaves 24, which a float holds exactly, and dividing by 2^24 gives a
    // fraction from 0 up to but not including 1.
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int round = 0; round < 200; ++round) {
    std::unique_ptr<SceneObject> parent(MakeObject("p"));
    SceneObject* child = parent->AddChildLast(MakeObject("c"));
    for (SceneObject* o : {parent.get(), child}) {
      // Values inside braces are evaluated from left to right, so x is drawn before y with any
      // compiler. Function arguments in parentheses would not promise that order.
      o->mBaseTransform.mPosition = {next(-500, 500), next(-500, 500)};
      o->mBaseTransform.mCenter = {next(-50, 50), next(-50, 50)};
      // The range crosses zero, so mirrored objects are covered as well as enlarged and shrunken
      // ones.
      o->mBaseTransform.mScale = {next(-3, 3), next(-3, 3)};
      o->mBaseTransform.mAngle = next(0, 6.28f);
      o->mAnimatedTransform.mPosition = {next(-10, 10), 0};
    }
    parent->UpdateTransformTree();
    Matrix3x3 expected[2];
    int k = 0;
    for (SceneObject* o : {parent.get(), child}) {
      // The combined transform already holds base plus animated, so the products start from the
      // same numbers as the object's own matrix.
      const SceneTransform& t = o->mCombinedTransform;
      Matrix3x3 translate, scale, rotate, uncenter, ts, tsr, local;
      translate.SetTranslation(t.mPosition.mX, t.mPosition.mY);
      scale.SetScale(t.mScale.mX, t.mScale.mY);
      rotate.SetRotation(t.mAngle);
      uncenter.SetTranslation(-t.mCenter.mX, -t.mCenter.mY);
      // MultiplyBy writes its object times the second argument into the first. The products are
      // formed from left to right, because another grouping could round differently.
      translate.MultiplyBy(&ts, scale);
      ts.MultiplyBy(&tsr, rotate);
      tsr.MultiplyBy(&local, uncenter);
      // The parent comes first in the list and has no parent of its own, so its local matrix is
      // its world matrix. The child's needs that result on its left.
      if (k == 0) {
        expected[0] = local;
      } else {
        expected[0].MultiplyBy(&expected[1], local);
      }
      ++k;
    }
    k = 0;
    for (SceneObject* o : {parent.get(), child}) {
      for (int i = 0; i < 3; ++i) {
        // The comparison is exact, with no tolerance, so reordering the float operations behind
        // the world matrix can fail here even if the mathematics is equivalent.
        for (int j = 0; j < 3; ++j) ASSERT_EQ(o->mWorldMatrix.m[i][j], expected[k].m[i][j]) << round << " " << i << j;
      }
      ++k;
    }
  }
}

TEST(SceneObjectTransformTest, UpdateRecomputesOnlyDirtyObjectsAndNotifies) {
  RecordingListener listener;
  std::unique_ptr<SceneObject> o(MakeObject("o"));
  o->mObjectListener = &listener;
  // Writing the field directly does not set mTransformDirty, which is why the first Update leaves
  // the origin at (0, 0).
  o->mBaseTransform.mPosition = {3, 4};
  o->Update(0.01f);
  EXPECT_TRUE(listener.mEvents.empty());  // not dirty: nothing recomputed
  ExpectPoint(o->GetWorldOrigin(), 0, 0);
  o->mTransformDirty = true;
  o->Update(0.01f);
  EXPECT_FALSE(o->mTransformDirty);
  ExpectPoint(o->GetWorldOrigin(), 3, 4);
  // Two updates ran but only the one that recomputed sent an event, and it also cleared the flag,
  // so a further Update would have nothing to redo.
  ASSERT_EQ(listener.mEvents.size(), 1u);
  EXPECT_EQ(listener.mEvents[0].second, SceneObjectListener::kTransformChanged);
}

TEST(SceneObjectColorTest, InheritanceTable) {
  const struct {
    bool inheritProperties;
    bool animatedInherit;
    bool baseInherit;
    bool parentVisible;
    RgbaColor expected;
    bool expectedVisible;
  } cases[] = {
      {true, false, false, true, RgbaColor(128, 128, 0, 128), true},
      {true, false, false, false, RgbaColor(128, 128, 0, 128), false},
      {false, false, false, true, RgbaColor(128, 255, 255, 128), true},
      {false, false, false, false, RgbaColor(128, 255, 255, 128), true},  // a hidden parent does not hide it
      {false, true, false, false, RgbaColor(128, 255, 255, 128), true},   // both inherit flags are needed
      {false, true, true, false, RgbaColor(128, 128, 0, 128), false},
  };
  // mInheritProperties alone makes a child take the parent's colour and visibility. Without it,
  // the animated and base transforms must both have mInherit set. Green shows the difference: 255
  // * 128 / 255 = 128 when inherited, 255 when not.
  for (const auto& c : cases) {
    std::unique_ptr<SceneObject> parent(MakeObject("p"));
    SceneObject* child = parent->AddChildLast(MakeObject("c"));
    parent->mBaseTransform.mColor = RgbaColor(255, 128, 0, 255);
    parent->mBaseTransform.mVisible = c.parentVisible;
    child->mBaseTransform.mColor = RgbaColor(128, 255, 255, 128);
    child->mInheritProperties = c.inheritProperties;
    child->mAnimatedTransform.mInherit = c.animatedInherit;
    child->mBaseTransform.mInherit = c.baseInherit;
    parent->UpdateColorTree();
    EXPECT_EQ(child->mEffectiveColor, c.expected) << c.inheritProperties << c.animatedInherit << c.baseInherit;
    EXPECT_EQ(child->mEffectiveVisible, c.expectedVisible) << c.inheritProperties << c.parentVisible;
  }
}

TEST(SceneObjectColorTest, BaseColorAlphaAndVisibility) {
  std::unique_ptr<SceneObject> parent(MakeObject("p"));
  SceneObject* child = parent->AddChildLast(MakeObject("c"));
  parent->SetBaseColor(RgbaColor(255, 0, 255, 255));
  // No UpdateColorTree call comes before this, so SetBaseColor itself must carry the new colour
  // down to the children.
  EXPECT_EQ(child->mEffectiveColor, RgbaColor(255, 0, 255, 255));
  // The effective colour (parent's colour included) becomes the base.
  child->SetAlpha(100);
  // The red, green and blue come from the effective colour, not from the child's own white base.
  // The parent's channels are 255 or 0, values that stay the same if the parent's colour is
  // multiplied in again.
  EXPECT_EQ(child->mBaseTransform.mColor, RgbaColor(255, 0, 255, 100));
  parent->SetVisible(false);
  // mEffectiveVisible takes the parent into account, so it turns false here although the child's
  // own flag was not touched.
  EXPECT_FALSE(child->mEffectiveVisible);
  EXPECT_TRUE(child->IsEffectivelyVisible());  // its own flag
  parent->SetVisible(true);
  EXPECT_TRUE(child->mEffectiveVisible);

  child->mEffectMesh = std::make_unique<testing::NullEffectMesh>();
  child->SetVisible(true);
  EXPECT_NE(child->mEffectMesh, nullptr);
  child->SetVisible(false);
  EXPECT_EQ(child->mEffectMesh, nullptr);  // hiding drops a dissolve
}

TEST(SceneObjectAttributeTest, BaseAttributes) {
  const struct {
    const char* name;
    const char* value;
    bool result;
  } cases[] = {
      {"type", "sprite", true}, {"game_type", "x", true}, {"id", "door", true}, {"draw_mode", "1", true},
      {"draw_mode", "x", false}, {"_bShow", "false", true}, {"visibility", "0", true}, {"visibility", "no", false},
      {"inherit_prop", "0", true}, {"derived", "q", false}, {"particle", "1", false}, {"slave", "x", false},
      {"Id", "x", false},  // names are case-sensitive
      {"colour", "1", false},
  };
  // A new object for each row keeps earlier values out of the result. A false result does not
  // always mean the attribute had no effect: "particle" with "1" returns false here, yet the slave
  // test below depends on it being applied.
  for (const auto& c : cases) {
    std::unique_ptr<SceneObject> o(MakeObject(""));
    EXPECT_EQ(o->SetAttribute(c.name, c.value), c.result) << c.name << "=" << c.value;
  }

  std::unique_ptr<SceneObject> o(MakeObject(""));
  o->SetAttribute("id", "door");
  EXPECT_EQ(o->mId, "door");
  o->SetAttribute("draw_mode", "1");
  o->SetAttribute("draw_mode", "x");
  // A value that is not a number puts the draw mode back to 0 instead of keeping the earlier 1.
  EXPECT_EQ(o->mDrawMode, 0);
  o->SetAttribute("_bShow", "false");
  EXPECT_TRUE(o->mBaseTransform.mVisible);  // only "0" hides
  o->SetAttribute("_bShow", "0");
  EXPECT_FALSE(o->mBaseTransform.mVisible);
  o->SetAttribute("visibility", "0");
  o->SetAttribute("visibility", "no");
  // Here the rejected "no" keeps the earlier value, unlike draw_mode above, which falls back to
  // its default.
  EXPECT_FALSE(o->GetVisibility());
  o->SetAttribute("derived", "0");
  EXPECT_FALSE(o->mInheritProperties);
  o->SetAttribute("slave", "1");
  EXPECT_TRUE(o->mIsSlave);
  // "particle" and "slave" set the same field, so this would show if the bad value had cleared
  // what "slave" set.
  o->SetAttribute("particle", "zz");
  EXPECT_TRUE(o->mIsSlave);  // not a number: unchanged
}

TEST(SceneObjectAttributeTest, SlaveIsVisibleOnlyWhileItsOwnAnimationRuns) {
  RecordingListener listener;
  std::unique_ptr<SceneObject> o(MakeObject("spark"));
  o->mObjectListener = &listener;
  o->SetAttribute("particle", "1");
  // The pairs are frame and x position, so with a frame time of 0.1 the move ends at 0.1 on the
  // clock that Update advances.
  AddMoveAnimation(*o, 0.1f, {{0, 0}, {1, 10}});
  o->Update(0.01f);
  // Effective visibility is a stored result, so it is computed once here to show that an idle
  // slave is hidden although nothing hid it.
  o->UpdateColor();
  EXPECT_FALSE(o->mEffectiveVisible);
  ASSERT_TRUE(o->mPlayer.Play(false));
  EXPECT_TRUE(o->mDerivedActive);
  o->Update(0.01f);
  EXPECT_TRUE(o->mEffectiveVisible);
  // Twenty steps of 0.01 add 0.2, well past the end at 0.1. The object must then hide itself
  // without another UpdateColor call from the test.
  for (int i = 0; i < 20; ++i) o->Update(0.01f);
  EXPECT_FALSE(o->mDerivedActive);
  EXPECT_FALSE(o->mEffectiveVisible);
  // Started and stopped reached the listener as well.
  const std::vector<int> codes = listener.Codes();
  // Only the two ends of the list are checked, since transform events can arrive in between. The
  // start being first also shows that the Update before Play sent nothing.
  EXPECT_EQ(codes.front(), SceneObjectPlayer::kStarted);
  EXPECT_EQ(codes.back(), SceneObjectPlayer::kStopped);
  // An event from another player is ignored.
  SceneObjectPlayer other;
  o->OnPlayerEvent(&other, SceneObjectPlayer::kStarted);
  EXPECT_FALSE(o->mDerivedActive);
}

TEST(SceneObjectPropertyTest, StoredAsTextAndReadByType) {
  std::unique_ptr<SceneObject> o(MakeObject("o"));
  o->SetProperty("_iCount", "12");
  o->SetProperty("_iCount", "13");  // replaces
  o->SetProperty("_fTime", "1.5");
  o->SetProperty("_bOn", "true");
  o->SetProperty("_sName", "x");
  EXPECT_EQ(GetProperty(*o, "_iCount"), "13");
  EXPECT_EQ(GetProperty(*o, "_missing"), "");
  EXPECT_EQ(o->GetIntProperty("_iCount"), 13);
  // The text "x" is not a number, so the caller's default comes back instead of 0.
  EXPECT_EQ(o->GetIntProperty("_sName", -1), -1);
  EXPECT_FLOAT_EQ(o->GetFloatProperty("_fTime"), 1.5f);
  EXPECT_TRUE(o->GetBoolProperty("_bOn"));
  o->SetIntProperty("_iCount", -4);
  EXPECT_EQ(GetProperty(*o, "_iCount"), "-4");
  o->SetFloatProperty("_fTime", 0.002f);
  // Floats are written with six decimals, which matters to code that compares the stored text.
  EXPECT_EQ(GetProperty(*o, "_fTime"), "0.002000");
  RemoveProperty(*o, "_iCount");
  // Removing a name that was never set must do nothing.
  RemoveProperty(*o, "_never");
  EXPECT_FALSE(o->HasProperty("_iCount"));

  const struct {
    const char* value;
    bool cursor;
  } cursors[] = {{"1", true}, {"true", true}, {"0", false}, {"TRUE", false}, {"", false}};
  // Only the exact texts "1" and "true" count. The match is case-sensitive, and both an empty
  // value and a missing property mean no.
  for (const auto& c : cursors) {
    o->SetProperty("_bCursor", c.value);
    EXPECT_EQ(o->IsCursorObject(), c.cursor) << c.value;
  }
  RemoveProperty(*o, "_bCursor");
  EXPECT_FALSE(o->IsCursorObject());
}

TEST(SceneObjectGeometryTest, BaseQuadsArePointsAndPlaceAtMovesTheCombinedPosition) {
  std::unique_ptr<SceneObject> parent(MakeObject("p"));
  SceneObject* o = parent->AddChildLast(MakeObject("o"));
  parent->mBaseTransform.mPosition = {100, 0};
  o->mAnimatedTransform.mPosition = {3, 4};
  // PlaceAt solves for the base position so that base plus animated gives the target: 10 - 3 = 7
  // and 20 - 4 = 16.
  o->PlaceAt({10, 20});
  ExpectPoint(o->mBaseTransform.mPosition, 7, 16);
  ExpectPoint(o->mCombinedTransform.mPosition, 10, 20);
  // PlaceAt recomputes from the object down, so take the parent in too.
  parent->UpdateTransformTree();
  // A plain object has no size, so all four corners fall on its origin. The placed quad is in the
  // parent's space, and the world quad adds the parent's x of 100.
  for (const FloatPoint& p : o->GetPlacedQuad().mCorners) ExpectPoint(p, 10, 20);
  for (const FloatPoint& p : o->GetWorldQuad().mCorners) ExpectPoint(p, 110, 20);
  for (const FloatPoint& p : o->GetLocalQuad().mCorners) ExpectPoint(p, 0, 0);
  for (const FloatPoint& p : o->GetQuadInSpaceOf(*parent).mCorners) ExpectPoint(p, 10, 20);

  // The bounds start inside out, with min above max, so that the first point replaces both. The
  // walk then takes in the parent's own point (100, 0) as well as the child's (110, 20).
  ScenePoint min(1000, 1000);
  ScenePoint max(-1000, -1000);
  parent->AccumulateBoundsTree(&min, &max);
  ExpectPoint(min, 100, 0);
  ExpectPoint(max, 110, 20);
  ScenePoint random(5, 5);
  // The call succeeds even without an area and overwrites the (5, 5) passed in with the local
  // origin.
  EXPECT_TRUE(o->GetRandomPoint(&random));
  ExpectPoint(random, 0, 0);
}

TEST(SceneObjectIdentityTest, TypeRanges) {
  const struct {
    int32_t type;
    bool action, condition, miniGame, saved;
  } cases[] = {
      {0, false, false, false, false},  {8, false, false, false, true},   {11, false, false, false, true},
      {14, false, false, false, true},  {27, false, false, false, false}, {28, false, true, false, true},
      {39, false, true, false, true},   {40, false, false, false, false}, {41, true, false, false, true},
      {53, true, false, false, true},   {54, false, false, false, false}, {55, false, false, true, true},
      {100, false, false, true, true},  {101, false, false, false, false},
  };
  // The rows sit on both sides of each boundary: conditions run from 28 to 39, actions from 41 to
  // 53 and mini-games from 55 to 100, while 40, 54 and 101 belong to none. Those three groups are
  // saved, and so are types 8, 11 and 14.
  for (const auto& c : cases) {
    std::unique_ptr<SceneObject> o(MakeObject("o", c.type));
    EXPECT_EQ(o->IsAction(), c.action) << c.type;
    EXPECT_EQ(o->IsCondition(), c.condition) << c.type;
    EXPECT_EQ(o->IsMiniGame(), c.miniGame) << c.type;
    EXPECT_EQ(o->IsSavedObject(), c.saved) << c.type;
    // This flag overrides the type, so an object made while the game runs is not a saved one,
    // whatever its number.
    o->mCreatedAtRunTime = true;
    EXPECT_FALSE(o->IsSavedObject()) << c.type;
  }
}

TEST(SceneObjectIdentityTest, PathsAndHostComeThroughTheLoadedFile) {
  AnimationContainer file;
  file.mSceneName = "loc_03";
  file.mCacheKey = "loc_03";
  auto* firstHost = reinterpret_cast<AnimationCore*>(0x1000);  // never dereferenced
  std::unique_ptr<SceneObject> root(new SceneObject(firstHost, true));
  root->mId = "root";
  SceneObject* room = root->AddChildLast(MakeObject("room"));
  SceneObject* lamp = room->AddChildLast(MakeObject("lamp"));
  // Only the root gets the file. The objects below find it by walking up their parents, so the
  // file is set after the tree is built without touching each child.
  root->mContainer = &file;

  // A path runs from the object outwards and ends with the scene, while MakeScenePath puts the
  // scene first.
  EXPECT_EQ(lamp->GetPath(), "lamp.room.root.loc_03");
  EXPECT_EQ(root->GetPath(), "root.loc_03");
  EXPECT_EQ(lamp->MakeScenePath("lamp"), "loc_03.lamp");
  EXPECT_EQ(lamp->GetContainer(), &file);

  // The host that made the object has ended and no other holds the file:
  // the object reaches no host rather than the ended one.
  EXPECT_EQ(root->GetOwner(), nullptr);
  auto* secondHost = reinterpret_cast<AnimationCore*>(0x2000);
  file.mHost = secondHost;
  // The host is looked up through the file on each call, so giving the file a new host reaches the
  // whole tree at once, even the root that was built with the first one.
  EXPECT_EQ(lamp->GetOwner(), secondHost);
  EXPECT_EQ(root->GetOwner(), secondHost);

  std::unique_ptr<SceneObject> loose(new SceneObject(firstHost, true));
  loose->mId = "loose";
  EXPECT_EQ(loose->GetOwner(), firstHost);  // made outside any file
  EXPECT_EQ(loose->GetPath(), "loose");

  root->SetContainerTree(nullptr);
  // The nearest file wins: the lamp now has its own, while the room above it finds none on its way
  // up.
  lamp->SetContainerTree(&file);
  EXPECT_EQ(room->GetContainer(), nullptr);
  EXPECT_EQ(lamp->GetContainer(), &file);
}

TEST(SceneObjectLifetimeTest, ResetStopsThePlayerBeforeFreeingTheAnimations) {
  RecordingListener listener;
  std::unique_ptr<SceneObject> o(MakeObject("o"));
  o->mObjectListener = &listener;
  o->AddChildLast(MakeObject("child"));
  o->SetProperty("_iX", "1");
  o->mDrawMode = 1;
  o->mVisibility = false;
  AddMoveAnimation(*o, 0.1f, {{0, 0}, {10, 100}});
  ASSERT_TRUE(o->mPlayer.Play(false));
  // The animation lasts 10 frames of 0.1, so 0.05 leaves it running and Reset has a live player to
  // stop.
  o->Update(0.05f);
  o->Reset();
  EXPECT_FALSE(o->mPlayer.IsRunning());
  EXPECT_EQ(listener.Codes().back(), SceneObjectPlayer::kStopped);
  EXPECT_EQ(o->GetCurrentAnimation(), nullptr);
  EXPECT_TRUE(o->mAnimations.empty());
  EXPECT_EQ(o->ChildCount(), 0u);
  EXPECT_TRUE(o->mProperties.empty());
  EXPECT_EQ(o->mDrawMode, 0);
  EXPECT_TRUE(o->mVisibility);
  // The steps together pass the old animation's full length. A player still holding the freed
  // animation would touch it here.
  for (int i = 0; i < 200; ++i) o->Update(0.01f);  // nothing left to play
  EXPECT_EQ(o->mId, "o");
}

TEST(SceneObjectLifetimeTest, DeletingAnObjectUnlinksItAndItsHoverRole) {
  std::unique_ptr<SceneObject> parent(MakeObject("p"));
  SceneObject* a = parent->AddChildLast(MakeObject("a"));
  parent->AddChildLast(MakeObject("b"))->AddChildLast(MakeObject("b1"));
  // The hover child is a plain pointer to a child owned elsewhere in the parent, so deleting that
  // child must clear it or it would dangle.
  parent->mHoverChild = a;
  delete a;
  EXPECT_EQ(testing::ChildIds(*parent), "b");
  EXPECT_EQ(parent->mHoverChild, nullptr);
}

TEST(SceneObjectCloneTest, CopiesStateNamesChildrenAndSharesNoOwnedPointers) {
  std::unique_ptr<SceneObject> parent(MakeObject("parent"));
  SceneObject* btn = parent->AddChildLast(MakeObject("btn", 8));
  SceneObject* icon = btn->AddChildLast(MakeObject("icon"));
  btn->mHoverChild = icon;
  btn->mEffectMesh = std::make_unique<testing::NullEffectMesh>();
  btn->mBaseTransform.mPosition = {4, 5};
  btn->mDrawMode = 1;
  btn->SetProperty("_sTask", "t1");
  btn->AddAnimation("idle");
  // The keys go into "idle", the animation just added, which is why the clone is expected to have
  // two animations and not three.
  AddMoveAnimation(*btn, 0.1f, {{0, 0}, {10, 50}});
  btn->AddAnimation("press");
  btn->SelectAnimation("press");

  SceneObject* clone = btn->Clone("btn2", parent.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->mParent, parent.get());
  EXPECT_EQ(testing::ChildIds(*parent), "btn btn2");
  // Each child's id gets the clone's id and an underscore in front, which keeps it distinct from
  // the source's "icon".
  EXPECT_EQ(testing::ChildIds(*clone), "btn2_icon");
  EXPECT_EQ(clone->mTypeId, 8);
  EXPECT_TRUE(clone->mCreatedAtRunTime);
  EXPECT_TRUE(clone->FirstChild()->mCreatedAtRunTime);
  // The source's hover child is one of the source's own children. Copying the pointer would tie
  // the clone to an object that is deleted with the source.
  EXPECT_EQ(clone->mHoverChild, nullptr);
  EXPECT_EQ(clone->mEffectMesh, nullptr);
  EXPECT_NE(btn->mEffectMesh, nullptr);
  EXPECT_EQ(clone->mDrawMode, 1);
  ExpectPoint(clone->mBaseTransform.mPosition, 4, 5);
  EXPECT_EQ(GetProperty(*clone, "_sTask"), "t1");
  // The first animation is current, not the source's current one.
  ASSERT_EQ(clone->mAnimations.size(), 2u);
  EXPECT_EQ(clone->GetCurrentAnimation()->GetId(), "idle");
  // The copied animation and player must point back at the clone, otherwise playing it would move
  // the source.
  EXPECT_EQ(clone->GetCurrentAnimation()->GetOwner(), clone);
  EXPECT_EQ(clone->mPlayer.GetOwner(), clone);
  // The keys are shared: a change through one shows in the other.
  btn->mAnimations[0]->GetKeyAt(10)->mPosition.mX = 77;
  EXPECT_EQ(clone->mAnimations[0]->GetKeyAt(10)->mPosition.mX, 77);

  // Deleting the source leaves the clone whole (no double free, no dangling
  // hover child or mesh), and its shared keys alive.
  delete btn;
  EXPECT_EQ(clone->mAnimations[0]->GetKeyAt(10)->mPosition.mX, 77);
  ASSERT_TRUE(clone->mPlayer.Play(false));
  // The keys span 10 frames of 0.1, so 150 steps of 0.01 run past the end and leave the object on
  // the last key, with the x of 77 written through the source.
  for (int i = 0; i < 150; ++i) clone->Update(0.01f);
  ExpectPoint(clone->mAnimatedTransform.mPosition, 77, 0);

  // A clone whose id is taken comes back unlinked; the caller owns it.
  std::unique_ptr<SceneObject> loose(clone->Clone("btn2", parent.get()));
  EXPECT_EQ(loose->mParent, nullptr);
  EXPECT_EQ(testing::ChildIds(*parent), "btn2");
  std::unique_ptr<SceneObject> bare(MakeObject("bare"));
  std::unique_ptr<SceneObject> bareClone(bare->Clone("bare2", nullptr));
  EXPECT_EQ(bareClone->GetCurrentAnimation(), nullptr);
  // Cloning into its own subtree copies only what was there before.
  SceneObject* inner = clone->Clone("inner", clone);
  EXPECT_EQ(testing::ChildIds(*clone), "btn2_icon inner");
  // The new clone is not among its own children. If the copy walked the list after linking it, the
  // clone would meet itself.
  EXPECT_EQ(testing::ChildIds(*inner), "inner_btn2_icon");
}

// A clone of an object of one scene placed into another scene (the game
// copies the interface's balloons into each location) belongs to the scene
// it is placed in: its host, so the root its events go to, and its path;
// without a parent it stays in its source's scene.
TEST(SceneObjectCloneTest, BelongsToTheSceneOfItsNewParent) {
  AnimationContainer interfaceFile;
  interfaceFile.mSceneName = "interface";
  interfaceFile.mCacheKey = "interface";
  auto* interfaceHost = reinterpret_cast<AnimationCore*>(0x1000);  // never dereferenced
  interfaceFile.mHost = interfaceHost;
  AnimationContainer locationFile;
  locationFile.mSceneName = "loc_03";
  locationFile.mCacheKey = "loc_03";
  auto* locationHost = reinterpret_cast<AnimationCore*>(0x2000);
  locationFile.mHost = locationHost;

  std::unique_ptr<SceneObject> interfaceRoot(MakeObject("Root"));
  SceneObject* balloon = interfaceRoot->AddChildLast(MakeObject("message_baloon"));
  balloon->AddChildLast(MakeObject("glow"));
  interfaceRoot->SetContainerTree(&interfaceFile);
  std::unique_ptr<SceneObject> locationRoot(MakeObject("loc_03"));
  locationRoot->SetContainerTree(&locationFile);

  SceneObject* copy = balloon->Clone("auto_message_baloon", locationRoot.get());
  ASSERT_EQ(copy->mParent, locationRoot.get());
  // The copy's host comes from its new parent's file, not from the interface file its source
  // belongs to. Its child must follow too, which the next line checks.
  EXPECT_EQ(copy->GetOwner(), locationHost);
  EXPECT_EQ(copy->FirstChild()->GetOwner(), locationHost);
  // The first "loc_03" is the id of the location's root and the second is the scene name, so the
  // repetition is expected.
  EXPECT_EQ(copy->GetPath(), "auto_message_baloon.loc_03.loc_03");
  EXPECT_EQ(balloon->GetOwner(), interfaceHost);

  std::unique_ptr<SceneObject> kept(balloon->Clone("cursor_copy", nullptr));
  EXPECT_EQ(kept->GetOwner(), interfaceHost);
}

TEST(SceneObjectKeysTest, ApplyCaptureAndAnimateToKey) {
  std::unique_ptr<SceneObject> parent(MakeObject("p"));
  SceneObject* child = parent->AddChildLast(MakeObject("c"));
  SceneObjectKey key;
  key.mPosition = {5, 6};
  key.mColor = RgbaColor(1, 2, 3, 4);
  key.mVisible = false;
  // A null key is ignored and must not mark the object as changed.
  parent->ApplyKey(nullptr);
  EXPECT_FALSE(parent->mTransformDirty);
  parent->ApplyKey(&key);
  EXPECT_TRUE(parent->mTransformDirty);
  EXPECT_TRUE(child->mTransformDirty);  // the whole subtree
  ExpectPoint(parent->mAnimatedTransform.mPosition, 5, 6);
  EXPECT_FALSE(parent->mAnimatedTransform.mVisible);
  SceneObjectKey captured;
  captured.mFrame = 9;
  EXPECT_EQ(parent->CaptureKey(&captured), &captured);
  EXPECT_EQ(captured.mColor, RgbaColor(1, 2, 3, 4));
  // CaptureKey fills in the pose and colour but leaves the frame number to the caller, so the 9
  // set above survives.
  EXPECT_EQ(captured.mFrame, 9u);
  EXPECT_EQ(parent->CaptureKey(nullptr), nullptr);

  // AnimateToKey runs from the present pose to the key.
  std::unique_ptr<SceneObject> o(MakeObject("o"));
  SceneObjectKey target;
  target.mFrame = 10;
  target.mPosition = {100, 0};
  EXPECT_FALSE(o->AnimateToKey(&target));  // no animation
  o->AddAnimation("a")->SetFrameTime(0.01f);
  o->mAnimatedTransform.mPosition = {20, 0};
  EXPECT_TRUE(o->AnimateToKey(&target));
  // The two keys are the present pose at frame 0 and the target at frame 10, so the run goes from
  // x = 20 to x = 100.
  EXPECT_EQ(o->GetCurrentAnimation()->GetKeyCount(), 2u);
  // Ten frames of 0.01 end at 0.1. The eleventh step makes sure the end is passed even if the
  // float steps add up to slightly less.
  for (int i = 0; i < 11; ++i) o->Update(0.01f);
  EXPECT_FALSE(o->mPlayer.IsRunning());
  ExpectPoint(o->mAnimatedTransform.mPosition, 100, 0);
  // Again from there: the keys are rebuilt from the recycled ones.
  target.mPosition = {0, 0};
  EXPECT_TRUE(o->AnimateToKey(&target));
  // The new start key holds the 100 where the last run ended, not the 20 of the first start.
  ExpectPoint(o->GetCurrentAnimation()->GetKeyAt(0)->mPosition, 100, 0);

  SceneObjectKey atZero;
  atZero.mFrame = 0;
  // A target at frame 0 falls on the start key, so there is no time to move in. The call fails and
  // leaves one key in the animation, so a failed call still replaces the earlier keys.
  EXPECT_FALSE(o->AnimateToKey(&atZero));
  EXPECT_EQ(o->GetCurrentAnimation()->GetKeyCount(), 1u);
}

}  // namespace
}  // namespace Orvo
