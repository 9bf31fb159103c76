// Particle scene objects: a system object owning its pool, emitters feeding
// it from their quads (ellipse, triangles, points), restarts, the simulated
// start, forces ramping their pull, the binding of systems by name or
// parent, and the answers the scripts get about particle systems.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "scene/animation/SceneAnimation.h"
#include "scene/factory/ObjectFactory.h"
#include "scene/model/SceneObject.h"
#include "scene/services/SceneObjectServices.h"
#include "sceneobjects/drawables/ScenePolygonKey.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "sceneobjects/particles/SceneParticleEmitter.h"
#include "sceneobjects/particles/SceneParticleForce.h"
#include "sceneobjects/particles/SceneParticleSystem.h"

namespace Orvo::particle_objects_test {
namespace {

// Width and height only take effect when the object's keys are polygon keys; other objects just
// get the position. The key has to be filled in before the rewind and the two tree updates, which
// then bring the object's colour and transform in line with it.
void PlaceOnQuad(SceneObject& object, float width, float height, ScenePoint position) {
  SceneAnimation* animation = object.GetCurrentAnimation();
  if (animation == nullptr) animation = object.AddAnimation("");
  animation->AddKey(0);
  SceneObjectKey* key = animation->GetKeyAt(0);
  if (auto* polygon = dynamic_cast<ScenePolygonKey*>(key)) polygon->mQuad.SetCentered(width, height);
  key->mPosition = position;
  object.RewindAnimationTree(true);
  object.UpdateColorTree();
  object.UpdateTransformTree();
}

// One tick is 0.01 s, so counts read as tens of milliseconds: 100 ticks make one second.
void Ticks(SceneObject& object, int count) {
  for (int i = 0; i < count; ++i) object.UpdateTree(0.01f);
}

// A system object at the origin of a root, with one emitter below it on a
// 200 x 100 quad centred at (300, 200).
struct EmitterScene {
  // Attributes, quads and colour must all be in place before InitTree at the end, because a
  // simulated start emits during that call. Objects that a test adds after construction have
  // missed it and need their own OnInit.
  explicit EmitterScene(std::initializer_list<std::pair<const char*, const char*>> attributes) : root(nullptr, true) {
    system = new SceneParticleSystem(nullptr, true);
    system->mId = "fx";
    // The pool has room for the largest count checked here, 600 live particles, so its size does
    // not limit the expected numbers.
    system->SetAttribute("_iNumPart", "2000");
    system->SetAttribute("_iNumEmitter", "4");
    root.AddChildLast(system);
    PlaceOnQuad(*system, 0, 0, {});
    emitter = new SceneParticleEmitter(nullptr, true);
    emitter->mId = "sparks";
    for (const auto& [name, value] : attributes) EXPECT_TRUE(emitter->SetAttribute(name, value)) << name;
    system->AddChildLast(emitter);
    PlaceOnQuad(*emitter, 200, 100, {300, 200});
    // Set after PlaceOnQuad, which runs its own rewind and colour update, and then carried on by
    // UpdateColorTree. Three different channel values let a test tell red, green and blue apart.
    emitter->mBaseTransform.mColor = RgbaColor(200, 100, 50, 255);
    root.UpdateColorTree();
    root.InitTree();
  }
  int Live() const { return system->mSystem.CountLive(); }

  SceneObject root;
  SceneParticleSystem* system;
  SceneParticleEmitter* emitter;
};

// At 10 particles a second living 1000 ms each, births and deaths balance at 10 live ones. The
// first second only fills up to that number; the next two must hold it.
TEST(ParticleEmitterObject, RateAndLifeAloneEmitFromAnEllipseFillingTheQuad) {
  EmitterScene scene({{"part_rate", "10"}, {"part_min_time", "1000"}});
  ASSERT_EQ(scene.emitter->GetSystemObject(), scene.system) << "the parent system";
  // Without em_life_time the life is -1 and the emitter runs on, unlike a life of 0, which makes
  // it burst.
  EXPECT_EQ(scene.emitter->mEmitter.life, -1);
  Ticks(scene.root, 100);
  EXPECT_NEAR(scene.Live(), 10, 1);
  Ticks(scene.root, 200);
  EXPECT_NEAR(scene.Live(), 10, 1) << "each lives one second, the emitter goes on";
  for (const Particle* p = scene.system->mSystem.GetFirstLive(); p != nullptr; p = p->next) {
    // Offsets from the centre are divided by the quad's half sizes, 100 and 50, so a sum of
    // squares up to 1 means inside the inscribed ellipse. The quad's corner (400, 250) would give
    // 2 and fail.
    const float dx = (p->position.mX - 300.0f) / 100.0f;
    const float dy = (p->position.mY - 200.0f) / 50.0f;
    EXPECT_LE(dx * dx + dy * dy, 1.0001f);
    EXPECT_EQ(p->velocity.mX, 0.0f);
    EXPECT_EQ(p->velocity.mY, 0.0f);
    // Particles point at the emitter's own preset instead of holding a copy, so the preset has to
    // outlive them.
    EXPECT_EQ(p->preset, &scene.emitter->mPreset);
  }
  const ParticlePreset& preset = scene.emitter->mPreset;
  EXPECT_EQ(preset.startKey.red, 200.0f) << "the emitter object's own colour";
  EXPECT_EQ(preset.centerKey.green, 100.0f);
  EXPECT_EQ(preset.finishKey.blue, 50.0f);
  // Masking first demands all three flags while leaving the other bits free.
  EXPECT_EQ(preset.flags & (kParticleLive | kParticleScaleKeys | kParticleRotate),
            kParticleLive | kParticleScaleKeys | kParticleRotate);
  EXPECT_EQ(preset.flags & kParticleAttracted, 0);
}

TEST(ParticleEmitterObject, TrianglesStepTwiceSoALifeEndsInHalfTheTime) {
  EmitterScene scene(
      {{"part_rate", "100"}, {"part_min_time", "5000"}, {"part_pos_type", "tri"}, {"em_life_time", "1000"}});
  // Each 10 ms tick ages this emitter by 20 ms: 49 ticks give 980 of its 1000 ms, the 50th ends
  // it. At 100 a second over that full second of emitter time, about 100 particles are made.
  Ticks(scene.root, 49);
  EXPECT_TRUE(scene.emitter->mEmitter.IsActive());
  Ticks(scene.root, 1);
  EXPECT_FALSE(scene.emitter->mEmitter.IsActive()) << "after 500 ms of updates";
  const int made = scene.Live();
  EXPECT_NEAR(made, 100, 2);
  Ticks(scene.root, 20);
  // Particles live 5000 ms, so an unchanged count shows that the ended emitter makes no more and
  // that none has expired yet.
  EXPECT_EQ(scene.Live(), made);
  for (const Particle* p = scene.system->mSystem.GetFirstLive(); p != nullptr; p = p->next) {
    EXPECT_GE(p->position.mX, 199.99f);
    EXPECT_LE(p->position.mX, 400.01f);
    EXPECT_GE(p->position.mY, 149.99f);
    EXPECT_LE(p->position.mY, 250.01f);
  }
}

TEST(ParticleEmitterObject, SimulatedTimeFillsThePoolBeforeTheFirstFrame) {
  EmitterScene endless({{"part_rate", "10"}, {"part_min_time", "5000"}, {"sumulate_time", "2000"}});
  // No tick has run yet; the 20 particles, 10 a second over 2 seconds, come from InitTree in the
  // constructor.
  EXPECT_NEAR(endless.Live(), 20, 1) << "two seconds of emission at once";
  // With a life of 0, part_rate counts particles per step, not per second: 2000 ms in 10 ms steps
  // is 200 steps of 3, so 600. Read as a rate per second it would give only 6.
  EmitterScene burst({{"part_rate", "3"}, {"part_min_time", "5000"}, {"sumulate_time", "2000"}, {"em_life_time", "0"}});
  EXPECT_EQ(burst.Live(), 600) << "a burst in every one of 200 simulated steps";
  // Nothing hides this emitter; it merely has no simulated time, so its pool is still empty after
  // InitTree.
  EmitterScene hidden({{"part_rate", "10"}, {"part_min_time", "5000"}});
  EXPECT_EQ(hidden.Live(), 0);
}

TEST(ParticleEmitterObject, RestartsEveryBasePlusRandomDelta) {
  EmitterScene scene(
      {{"part_rate", "1"}, {"part_min_time", "100"}, {"em_reinit_base", "500"}, {"em_life_time", "300"}});
  // The countdown covers the emitter's own life plus the base, 300 + 500. No random part is set,
  // so the value is exact.
  EXPECT_EQ(scene.emitter->mRestartCountdown, 800);
  Ticks(scene.root, 30);
  EXPECT_FALSE(scene.emitter->mEmitter.IsActive()) << "its life is over";
  Ticks(scene.root, 20);
  EXPECT_TRUE(scene.emitter->mEmitter.IsActive()) << "restarted after 500 ms more";
  EXPECT_EQ(scene.emitter->mRestartCountdown, 800);
  scene.emitter->SetVisible(false);
  // Cleared by hand so that the active state checked next can only come from SetVisible(true).
  scene.emitter->mEmitter.active = 0;
  scene.emitter->SetVisible(true);
  EXPECT_TRUE(scene.emitter->mEmitter.IsActive()) << "showing restarts";
}

TEST(ParticleEmitterObject, AttributesParseDegreesPairsAndColours) {
  SceneParticleEmitter emitter(nullptr, true);
  // Only the first element spells out std::pair; it fixes the list's element type, and the bare
  // braces after it convert to that.
  for (const auto& [name, value] : {std::pair{"part_start_angle", "90, 180"},
                                    {"part_center_color", "1, 2, 3, 4"},
                                    {"part_finish_scale", "2"},
                                    {"part_center_scale_xy", "3, 4"},
                                    {"part_pos_type", "nonsense"},
                                    {"part_vel_type", "line"},
                                    {"part_finish_rotate", "180"},
                                    {"ext_force", "1"},
                                    {"part_floor_y", "600"}}) {
    EXPECT_TRUE(emitter.SetAttribute(name, value)) << name;
  }
  const ParticleEmitterSettings& s = emitter.mSettings;
  // Angles are given in degrees and kept in radians, here as a pair.
  EXPECT_NEAR(s.startAngle.mX, 1.5707963f, 1e-6f);
  EXPECT_NEAR(s.startAngle.mY, 3.1415927f, 1e-6f);
  EXPECT_EQ(s.centerColor[3], 4);
  EXPECT_EQ(s.finishColor[0], -1) << "unset channels take the object's colour";
  // A single number fills both axes, while the _xy form takes one for each.
  EXPECT_EQ(s.finishScale.mX, 2.0f);
  EXPECT_EQ(s.finishScale.mY, 2.0f);
  EXPECT_EQ(s.centerScale.mY, 4.0f);
  // SetAttribute still answered true for this value, so its result tells that the name is known,
  // not that the value was usable.
  EXPECT_EQ(s.positionType, ParticleEmitterSettings::kArc) << "unknown types change nothing";
  EXPECT_EQ(s.velocityType, ParticleEmitterSettings::kVelocityLine);
  EXPECT_NEAR(s.finishRotation, 3.1415927f, 1e-6f);
  EXPECT_TRUE(s.attracted);
  // Giving a floor height is what switches the floor on.
  EXPECT_TRUE(s.hasFloor);
  EXPECT_FALSE(emitter.SetAttribute("texture_clip", "1")) << "sprite attributes stay the sprite's";
}

TEST(ParticleEmitterObject, FlatQuadsAndMissingSystemsNeverDivideOrEmit) {
  EmitterScene flat({{"part_rate", "50"}, {"part_min_time", "1000"}});
  PlaceOnQuad(*flat.emitter, 0, 40, {10, 10});
  // InitTree already started the emitter on its 200 x 100 quad; this starts it again on the one
  // with zero width.
  flat.emitter->Restart();
  Ticks(flat.root, 20);
  for (const Particle* p = flat.system->mSystem.GetFirstLive(); p != nullptr; p = p->next) {
    ASSERT_TRUE(std::isfinite(p->position.mY));
  }
  SceneObject root(nullptr, true);
  auto* orphan = new SceneParticleEmitter(nullptr, true);
  orphan->SetAttribute("part_rate", "50");
  // Neither the parent nor the name leads to a system here, so the binding stays null.
  orphan->SetAttribute("_objSystemName", "nowhere");
  root.AddChildLast(orphan);
  PlaceOnQuad(*orphan, 10, 10, {});
  root.InitTree();
  EXPECT_EQ(orphan->GetSystemObject(), nullptr);
  // There is nothing to compare afterwards; the updates just have to run through with a null
  // system.
  Ticks(root, 10);
}

TEST(ParticleEmitterObject, NamedSystemAndMaskPoints) {
  SceneObject root(nullptr, true);
  auto* system = new SceneParticleSystem(nullptr, true);
  system->mId = "far_fx";
  root.AddChildLast(system);
  PlaceOnQuad(*system, 0, 0, {100, 0});
  auto* mask = new SceneGameObject(nullptr, true);  // no texture: any point of its quad
  mask->mId = "mask";
  root.AddChildLast(mask);
  PlaceOnQuad(*mask, 20, 20, {150, 50});
  auto* emitter = new SceneParticleEmitter(nullptr, true);
  // The emitter is a sibling of the system, not its child, so only the name can bind them.
  emitter->SetAttribute("_objSystemName", "far_fx");
  emitter->SetAttribute("_objMaskName", "mask");
  emitter->SetAttribute("part_rate", "100");
  emitter->SetAttribute("part_min_time", "1000");
  root.AddChildLast(emitter);
  // The emitter's own quad would give x from -105 to -95 in the system's space, so the ranges
  // checked below can only be met by points of the mask.
  PlaceOnQuad(*emitter, 10, 10, {});
  root.InitTree();
  ASSERT_EQ(emitter->GetSystemObject(), system);
  Ticks(root, 50);
  // Guards the loop below, which would pass on an empty pool.
  ASSERT_GT(system->mSystem.CountLive(), 0);
  for (const Particle* p = system->mSystem.GetFirstLive(); p != nullptr; p = p->next) {
    // The mask spans (140..160, 40..60) of the world: (40..60, 40..60) of the system.
    EXPECT_GE(p->position.mX, 40.0f);
    EXPECT_LE(p->position.mX, 60.0f);
    EXPECT_GE(p->position.mY, 40.0f);
    EXPECT_LE(p->position.mY, 60.0f);
  }
}

TEST(ParticleForceObject, RampReachesItsStrengthAndDampingAndRestartsWhenShown) {
  SceneParticleForce force(nullptr, true);
  for (const auto& [name, value] : {std::pair{"_iLifeTime", "1000"}, {"_fDamp", "0.5"}, {"_fDeltaForce", "1"}}) {
    EXPECT_TRUE(force.SetAttribute(name, value));
  }
  PlaceOnQuad(force, 0, 0, {});
  // No _fForce is set, so the ramp starts from the default strength of 1.
  EXPECT_FLOAT_EQ(force.CurrentStrength(), 1.0f);
  Ticks(force, 50);
  // Halfway through the 1000 ms, half of each change is applied: 1 + 1 * 0.5 = 1.5 for strength,
  // and damping is midway from 1 to 0.5, at 0.75.
  EXPECT_FLOAT_EQ(force.CurrentStrength(), 1.5f);
  EXPECT_FLOAT_EQ(force.CurrentDamping(), 0.75f);
  Ticks(force, 50);
  EXPECT_FLOAT_EQ(force.CurrentStrength(), 2.0f);
  EXPECT_FLOAT_EQ(force.CurrentDamping(), 0.5f);
  Ticks(force, 50);
  EXPECT_FLOAT_EQ(force.CurrentStrength(), 2.0f) << "and keeps them";
  force.SetVisible(false);
  force.SetVisible(true);
  EXPECT_FLOAT_EQ(force.CurrentStrength(), 1.0f);
}

TEST(ParticleForceObject, PullsOnlyParticlesThatAskForIt) {
  for (bool asks : {false, true}) {
    EmitterScene scene(
        {{"part_rate", "100"}, {"part_min_time", "5000"}, {"part_pos_type", "point"}, {"ext_force", asks ? "1" : "0"}});
    auto* force = new SceneParticleForce(nullptr, true);
    force->SetAttribute("_objSystemName", "fx");
    force->SetAttribute("_fForce", "5");
    force->SetAttribute("_fRadius", "100");
    scene.root.AddChildLast(force);
    // The force lies 700 units from the emission point with a radius of 100, yet a pull is
    // expected, so the radius is no cut-off distance.
    PlaceOnQuad(*force, 0, 0, {300, 900});
    // The scene's InitTree ran before this force was added, so it is initialised by hand to find
    // its system.
    force->OnInit();
    ASSERT_EQ(force->GetSystemObject(), scene.system);
    Ticks(scene.root, 10);
    bool pulled = false;
    for (const Particle* p = scene.system->mSystem.GetFirstLive(); p != nullptr; p = p->next)
      pulled = pulled || p->position.mY > 200.5f;
    EXPECT_EQ(pulled, asks);
  }
}

TEST(ParticleForceObject, ARadiusOfZeroPullsNothing) {
  EmitterScene scene({{"part_rate", "100"}, {"part_min_time", "5000"}, {"part_pos_type", "point"}, {"ext_force", "1"}});
  auto* force = new SceneParticleForce(nullptr, true);
  force->SetAttribute("_objSystemName", "fx");
  // The strength keeps its nonzero default, so the zero radius alone must stop the pull, without a
  // division by it spoiling the positions.
  force->SetAttribute("_fRadius", "0");
  scene.root.AddChildLast(force);
  PlaceOnQuad(*force, 0, 0, {300, 900});
  force->OnInit();
  Ticks(scene.root, 10);
  ASSERT_GT(scene.Live(), 0);
  for (const Particle* p = scene.system->mSystem.GetFirstLive(); p != nullptr; p = p->next) {
    EXPECT_TRUE(std::isfinite(p->position.mY));
    EXPECT_FLOAT_EQ(p->position.mY, 200.0f);
  }
}

TEST(ParticleSystemObject, FollowsItsObjectAndAnswersTheScripts) {
  SceneParticleSystem system(nullptr, true);
  // Two thousand million still fits a 32-bit int, so this exercises the cap at kMaxParticles
  // rather than number parsing.
  system.SetAttribute("_iNumPart", "2000000000");
  system.SetAttribute("_iNumEmitter", "7");
  PlaceOnQuad(system, 0, 0, {40, 30});
  system.mBaseTransform.mColor = RgbaColor(255, 51, 0, 255);
  system.UpdateColor();
  system.OnInit();
  EXPECT_EQ(system.mSystem.GetParticleCount(), SceneParticleSystem::kMaxParticles);
  EXPECT_EQ(system.mSystem.GetEmitterCount(), 7);
  // The third column of the first row holds the x translation, taken from the object's position.
  EXPECT_FLOAT_EQ(system.mSystem.mTransform.m[0][2], 40.0f);
  // The colour reaches the system as a multiplier: 51 / 255 = 0.2.
  EXPECT_NEAR(system.mSystem.mGreenMultiplier, 0.2f, 1e-6f);
  EXPECT_EQ(GetSceneObjectServices().GetParticleSystem(system), &system.mSystem);
  // Creating by type name relies on the classes registered by the environment in
  // particle_objects_main_test.cpp. A sprite is a polygon but no particle system, so it covers the
  // null answer.
  std::unique_ptr<SceneObject> sprite(CreateObjectByTypeName("sprite", nullptr));
  EXPECT_EQ(GetSceneObjectServices().GetParticleSystem(*sprite), nullptr);
  EXPECT_TRUE(GetSceneObjectServices().IsPolygon(*sprite));
  // This object was built with new, past the factory, so the type id is filled in by hand before
  // Clone.
  system.mTypeId = SceneParticleSystem::kTypeId;  // as the factory stores it
  std::unique_ptr<SceneObject> copy(system.Clone("fx_copy", nullptr));
  auto* copied = dynamic_cast<SceneParticleSystem*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->mEmitterCount, 7);
}

TEST(ParticleSystemObject, ClickableObjectsRunTheirPresetEffectsInIt) {
  SceneObject root(nullptr, true);
  auto* system = new SceneParticleSystem(nullptr, true);
  system->mId = "marks";
  system->SetAttribute("_iNumEmitter", "4");
  root.AddChildLast(system);
  PlaceOnQuad(*system, 0, 0, {});
  auto* object = new SceneGameObject(nullptr, true);
  object->SetProperty("_sObjSystem", "marks");
  object->SetProperty("_sPresetEffect", "ispy");
  root.AddChildLast(object);
  PlaceOnQuad(*object, 10, 10, {5, 5});
  root.InitTree();
  // Presets are found by name outside any one scene, so this one is created only if it does not
  // exist yet. It has to be there before OnLoaded, which sets up both emitters from the "ispy"
  // effect.
  if (FindParticlePreset("mark_ispy") == nullptr) CreateParticlePreset("mark_ispy");
  object->OnLoaded();
  EXPECT_NE(object->mPresetEmitter1, nullptr);
  EXPECT_NE(object->mPresetEmitter2, nullptr);
  EXPECT_EQ(object->mPresetEmitter1->system, &system->mSystem);
}

}  // namespace
}  // namespace Orvo::particle_objects_test
