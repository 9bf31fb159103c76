// Show and hide effects on scene objects: the registry of the game's named
// effects, and what each kind of effect does to an object over time.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scene/effects/SceneEffect.h"
#include "scene/model/SceneObject.h"
#include "scene/particles/ParticleSystem.h"
#include "scene/script/SceneEvent.h"

namespace Orvo {
namespace {

// A condition that records the events reaching it and lets none fire.
struct EventRecorder : SceneObject {
  EventRecorder() : SceneObject(nullptr, true) {}
  bool IsCondition() const override { return true; }
  int TestEvent(const SceneEvent& event) override {
    // Events are stored as copies, so a test can look at them after the update that sent them has
    // returned.
    events.push_back(event);
    return 0;
  }
  std::vector<SceneEvent> events;
};

struct Target {
  // Makes a visible object with the recorder as its child. The id "door" is the name that later
  // appears in the finish event. Target keeps only a plain pointer to the recorder and does not
  // delete it.
  Target() {
    object.mId = "door";
    recorder = new EventRecorder();
    recorder->mId = "script";
    object.AddChildLast(recorder);
    object.SetVisible(true);
  }
  // Reads the object's own base colour, which the effects write to, not the effective colour.
  int32_t Alpha() const { return object.mBaseTransform.mColor.mAlpha; }
  // Updates of 10 ms until the effect ends; the number taken.
  int RunToEnd(int limit = 10000) {
    // The limit keeps an effect that never ends from hanging the test. A 300 ms effect gives 30.
    int n = 0;
    while (object.mCurrentEffect != nullptr && n < limit) {
      object.Update(0.01f);
      ++n;
    }
    return n;
  }
  SceneObject object{nullptr, true};
  EventRecorder* recorder;
};

TEST(SceneEffects, TheGameDefinitionsStandInTheirOrder) {
  const char* names[] = {"fade_in", "fade_out", "scale_in", "scale_out", "destroy83", "destroy", "destroy_text1",
                         "destroy_flower1", "expl_dust1", "expl_dust2", "expl_flower1", "destroy4", "destroy5",
                         "rise_horse", "rise_char", "destroy_scroll1", "destroy_scroll2", "destroy_inscript1",
                         "bigbang_door", "destroy_door", "effect_door", "destroy_loading", "expl_pot0",
                         "destroy_stone", "witch_teleport", "witch_arrival", "destroy_mask"};
  const auto& effects = GetSceneEffects();
  // At least this many, not exactly: an effect made elsewhere may follow the game's, but must not
  // come between them.
  ASSERT_GE(effects.size(), std::size(names));
  for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(effects[i]->GetName(), names[i]) << "position " << i + 1;
  EXPECT_EQ(FindSceneEffect("destroy"), effects[5]);
  EXPECT_EQ(FindSceneEffect("Destroy"), nullptr) << "names match exactly";
  EXPECT_EQ(FindSceneEffect("fade_in"), BuiltInShowEffect());
  EXPECT_EQ(FindSceneEffect("fade_out"), BuiltInHideEffect());
  EXPECT_TRUE(FindSceneEffect("destroy_inscript1")->GetLayout().pieceEmitters.empty());
  const SceneEffectLayout& loading = FindSceneEffect("destroy_loading")->GetLayout();
  EXPECT_EQ(loading.cellCount, 20);
  EXPECT_EQ(loading.alphaThreshold, 128);
  EXPECT_EQ(loading.color.ToArgb(), RgbaColor(255, 255, 255, 0).ToArgb());
  EXPECT_EQ(FindSceneEffect("destroy_stone")->GetLayout().pieceEmitters.size(), 4u);
  EXPECT_EQ(FindSceneEffect("expl_pot0")->GetBursts().size(), 2u);
  EXPECT_EQ(FindSceneEffect("effect_door")->GetBursts()[1].velocityShape.type, ParticleShape::kArc);
}

TEST(SceneEffects, AnEffectOfTheSameNameMadeLaterDoesNotShadowTheGames) {
  SceneEffect mine(SceneEffect::kFadeIn, 10, "destroy");
  EXPECT_NE(FindSceneEffect("destroy"), &mine);
  // The duration is 1000 and not 10, so lookup still reaches the game's own effect.
  EXPECT_EQ(FindSceneEffect("destroy")->GetDuration(), 1000);
}

TEST(SceneEffects, FadeInRisesByTruncatedSteps) {
  Target t;
  t.object.StartEffect(BuiltInShowEffect(), 0, 0, nullptr);
  EXPECT_EQ(t.Alpha(), 0);
  t.object.Update(0.01f);
  // Alpha is 255 * 10 / 300 = 8.5 in integer arithmetic, hence 8.
  EXPECT_EQ(t.Alpha(), 8) << "2550 / 300 truncated";
  // One step was already taken above, so the 29 left and that one make the full 300 ms.
  EXPECT_EQ(t.RunToEnd() + 1, 30);
  EXPECT_EQ(t.Alpha(), 255);
}

TEST(SceneEffects, GrowFollowsTheSquareRootFromTheOffset) {
  Target t;
  // The offset of 100 in x is where the object starts; it moves to its own place while it grows.
  t.object.StartEffect(FindSceneEffect("scale_in"), 100, 0, nullptr);
  for (int i = 0; i < 12; ++i) t.object.Update(0.01f);
  // Update is called in steps of 10 ms here, so the last 5 ms are given to StepEffect directly.
  // 125 ms is a quarter of the effect's 500 ms, and the square root of 0.25 is 0.5: half the
  // scale, half the alpha, and 100 * (1 - 0.5) = 50 of the offset left.
  SceneObject::StepEffect(t.object.mCurrentEffect, &t.object, 5, nullptr);  // 125 ms
  EXPECT_EQ(t.Alpha(), 128) << "127.5 goes to the even neighbour";
  EXPECT_FLOAT_EQ(t.object.mBaseTransform.mScale.mX, 0.5f);
  EXPECT_FLOAT_EQ(t.object.mBaseTransform.mPosition.mX, 50.0f);
  t.RunToEnd();
  EXPECT_FLOAT_EQ(t.object.mBaseTransform.mScale.mX, 1.0f);
  EXPECT_FLOAT_EQ(t.object.mBaseTransform.mPosition.mX, 0.0f);
  EXPECT_EQ(t.Alpha(), 255);
}

TEST(SceneEffects, FinalStatesOfEachKind) {
  struct Case {
    const char* effect;
    int32_t alpha;
    bool visible;
  };
  // Only bigbang_door leaves the object shown at full alpha; the others end transparent and
  // hidden.
  const Case cases[] = {
      {"fade_out", 0, false}, {"scale_out", 0, false}, {"destroy", 0, false},
      {"expl_dust1", 0, false}, {"bigbang_door", 255, true}, {"destroy_inscript1", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    Target t;
    t.object.StartEffect(FindSceneEffect(c.effect), 0, 0, nullptr);
    t.RunToEnd();
    EXPECT_EQ(t.Alpha(), c.alpha);
    EXPECT_EQ(t.object.IsEffectivelyVisible(), c.visible);
    EXPECT_EQ(t.object.mEffectMesh, nullptr) << "a plain object has no mesh to keep";
  }
}

TEST(SceneEffects, ARiseShowsTheObjectInItsEffectiveColour) {
  Target t;
  // Hidden first, so that being visible at the end can only come from the effect.
  t.object.SetVisible(false);
  t.object.StartEffect(FindSceneEffect("witch_arrival"), 0, 0, nullptr);
  t.RunToEnd();
  EXPECT_TRUE(t.object.IsEffectivelyVisible());
  EXPECT_EQ(t.object.mBaseTransform.mColor.ToArgb(), t.object.mEffectiveColor.ToArgb());
}

TEST(SceneEffects, ShowAndHideReverseEachOtherMidWay) {
  Target t;
  t.object.StartHideEffect();
  for (int i = 0; i < 10; ++i) t.object.Update(0.01f);
  const int32_t alpha = t.Alpha();
  t.object.StartShowEffect();
  EXPECT_EQ(t.object.mCurrentEffect, BuiltInShowEffect());
  // The hide had run 100 of 300 ms, so the show takes over at 300 - 100 = 200 and needs only the
  // remaining 100 ms.
  EXPECT_EQ(t.object.mEffectTime, 200);
  EXPECT_EQ(t.Alpha(), alpha) << "the fade turns back from the alpha it reached";
  t.object.Update(0.01f);
  // Asking for a show that is already running must not restart it; a restart would put the time
  // back to 0.
  t.object.StartShowEffect();
  EXPECT_EQ(t.object.mEffectTime, 210) << "a second show changes nothing";
}

TEST(SceneEffects, TheEndIsReportedAsAnEventEvenUnderAHiddenObject) {
  Target t;
  t.object.StartEffect(BuiltInHideEffect(), 0, 0, nullptr);
  t.RunToEnd();
  // The hide has made the object invisible by now, yet its child still receives the event, and
  // exactly once.
  ASSERT_EQ(t.recorder->events.size(), 1u);
  EXPECT_EQ(t.recorder->events[0].type, EVENT_EFFECT_FINISHED);
  EXPECT_EQ(t.recorder->events[0].name, "door");
  EXPECT_EQ(t.recorder->events[0].text, "fade_out");
  EXPECT_EQ(t.object.mCurrentEffect, nullptr);
}

TEST(SceneEffects, ANullEffectCancelsWithoutAnEvent) {
  Target t;
  t.object.StartEffect(BuiltInHideEffect(), 0, 0, nullptr);
  t.object.Update(0.01f);
  t.object.StartEffect(nullptr, 0, 0, nullptr);
  // 40 steps are 400 ms, longer than the 300 ms fade, so a hide that was still running would have
  // ended and reported by now.
  for (int i = 0; i < 40; ++i) t.object.Update(0.01f);
  EXPECT_TRUE(t.recorder->events.empty());
  EXPECT_TRUE(t.object.IsEffectivelyVisible());
}

TEST(SceneEffects, ABurstWithoutParticlesChangesNothingButStillEnds) {
  Target t;
  t.object.SetBaseColor(RgbaColor(10, 20, 30, 40));
  // No particle system is passed, so nothing can be emitted. The effect still takes its 500 ms and
  // sends its event, which scripts may be waiting for.
  t.object.StartEffect(FindSceneEffect("effect_door"), 0, 0, nullptr);
  EXPECT_EQ(t.RunToEnd(), 50);
  EXPECT_EQ(t.object.mBaseTransform.mColor.ToArgb(), RgbaColor(10, 20, 30, 40).ToArgb());
  ASSERT_EQ(t.recorder->events.size(), 1u);
}

TEST(SceneEffects, DoorBurstsStartAroundTheObjectsCentre) {
  // The bursts find their presets by name, so these must be registered before the effect starts.
  for (const char* name : {"bigbang_door_ray", "bigbang_door_spark0", "bigbang_door_spark1"})
    CreateParticlePreset(name)->Init(nullptr, kParticleLive, 1.0f, 0.5f, {0, 0}, 1);
  cParticleSystem particles;
  particles.Init(100, 4);
  Target t;
  t.object.mBaseTransform.mPosition = ScenePoint(40, 30);
  // The new position has to pass through the transform tree before the world quad is read.
  t.object.UpdateTransformTree();
  const SceneQuad quad = t.object.GetWorldQuad();
  FloatPoint centre{0, 0};
  // The centre is the mean of the four corners, and the radius below is the distance from it to a
  // corner.
  for (const FloatPoint& c : quad.mCorners) centre = {centre.mX + c.mX / 4, centre.mY + c.mY / 4};
  const float dx = quad.mCorners[0].mX - centre.mX, dy = quad.mCorners[0].mY - centre.mY;
  const float radius = std::sqrt(dx * dx + dy * dy);

  t.object.StartEffect(FindSceneEffect("effect_door"), 0, 0, &particles);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ParticleEmitter* e = particles.GetEmitter(i);
    // The emitters are active as soon as StartEffect returns, before any update.
    ASSERT_TRUE(e->IsActive());
    EXPECT_EQ(e->positionShape.type, ParticleShape::kAlignedArc);
    EXPECT_FLOAT_EQ(e->positionShape.f1, centre.mX);
    EXPECT_FLOAT_EQ(e->positionShape.f2, centre.mY);
    // f9 is the arc's first radius: the ray starts at the centre itself, the two sparks halfway to
    // a corner.
    EXPECT_FLOAT_EQ(e->positionShape.f9, i == 0 ? 0.0f : radius * 0.5f) << "the ray at the centre";
  }
  // Three bursts take three of the four emitters, and the last stays free.
  EXPECT_FALSE(particles.GetEmitter(3)->IsActive());
  EXPECT_EQ(t.RunToEnd(), 50);
  EXPECT_TRUE(t.object.IsEffectivelyVisible()) << "burst only: the object is left as it was";
  ClearParticlePresets();
}

}  // namespace
}  // namespace Orvo
