// The clickable game object: click events named after the carried item, the
// hit rule with and without an item, phases, the hover cursor, the highlight
// glow and its pulse, the spark flash, blinking, and the preset particle
// effects run in another object's particle system.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameObjectsTestSupport.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/factory/ObjectFactory.h"
#include "scene/model/SceneRandom.h"
#include "scene/particles/ParticlePreset.h"
#include "sceneobjects/game/SceneGameObject.h"

namespace Orvo::gameobjects_test {
namespace {

// A game object on a 100 x 100 quad centred at (50, 50) of a root, with a
// recording condition below it and a nested game object whose own recorder
// must never see the outer object's clicks (its no-clicks it does see).
struct ClickScene {
  // The answer is what both recorders return for an event, which lets a test choose the result of
  // the click dispatch.
  explicit ClickScene(int answer = 2) : root(nullptr, true) {
    object = new SceneGameObject(nullptr, true);
    object->mId = "chest";
    root.AddChildLast(object);
    auto* recorder = new RecordingCondition(&events, answer);
    recorder->mId = "on_click";
    object->AddChildLast(recorder);
    auto* inner = new SceneGameObject(nullptr, true);
    inner->mId = "lock";
    object->AddChildLast(inner);
    auto* innerRecorder = new RecordingCondition(&events, answer);
    innerRecorder->mId = "inner_click";
    innerRecorder->mTag = "inner";
    inner->AddChildLast(innerRecorder);
    PlaceObject(*inner, CenteredQuad(10, 10));
    // The quad spans 0 to 100 on both axes; the hit tests below rely on these edges.
    PlaceObject(*object, CenteredQuad(100, 100), {50, 50});
  }

  SceneObject root;
  SceneGameObject* object;
  std::vector<std::string> events;
};

// An entry consists of the event's number, the carried item's name and the recorder's tag. The
// event numbered 1 goes out first and also reaches the nested object; the one numbered 0 follows
// and stays with the clicked object.
TEST(GameObjectClick, EventsAreNamedAfterTheCarriedItem) {
  FakeGameScreen game;
  ClickScene scene;
  scene.object->SetProperty("_sContexClickID", "TXT_CHEST");
  EXPECT_TRUE(scene.object->MouseDown(50, 50, 1));
  // The hand is empty, so the name after the number is empty too. That explains the two blanks
  // before the inner tag.
  EXPECT_EQ(scene.events, (std::vector<std::string>{"1 ", "1  @inner", "0 "}));
  EXPECT_EQ(game.calls, (std::vector<std::string>{"monolog TXT_CHEST"}));

  // Both logs are emptied so that the second click is compared on its own.
  scene.events.clear();
  game.calls.clear();
  game.carriedItem = "key";
  game.carriedQuad = CenteredQuad(20, 20);  // around (0, 0): overlaps the chest's corner
  EXPECT_TRUE(scene.object->MouseDown(50, 50, 1));
  EXPECT_EQ(scene.events, (std::vector<std::string>{"1 key", "1 key @inner", "0 key"}));
  EXPECT_TRUE(game.calls.empty()) << "no monolog with an item in hand";
}

// The answer of the conditions decides whether MouseDown reports the click as handled, and the
// rule is stricter while an item is carried.
TEST(GameObjectClick, ResultFollowsTheClickDispatch) {
  struct Case {
    std::string item;
    int answer;
    bool handled;
  };
  // With an item only bits 0 and 1 of the click's result count.
  const Case cases[] = {
      {"", 0, false}, {"", 2, true}, {"", 4, true}, {"key", 0, false},
      {"key", 2, true}, {"key", 4, false}, {"key", 6, true}, {"key", 10, true},
  };
  for (const Case& c : cases) {
    FakeGameScreen game;
    game.carriedItem = c.item;
    // The quad spans -200 to 200 and covers the whole object, so the hit succeeds for the carried
    // item and the answer alone decides the outcome.
    game.carriedQuad = CenteredQuad(400, 400);
    ClickScene scene(c.answer);
    EXPECT_EQ(scene.object->MouseDown(50, 50, 1), c.handled) << "item '" << c.item << "' answer " << c.answer;
  }
}

TEST(GameObjectClick, OnlySingleClicksWithAGameScreenCount) {
  {
    // This scene lives in a block of its own, before the fake screen is constructed, because the
    // click has to find no game screen at all.
    ClickScene scene;
    EXPECT_FALSE(scene.object->MouseDown(50, 50, 1)) << "no game screen";
    EXPECT_TRUE(scene.events.empty());
  }
  FakeGameScreen game;
  ClickScene scene;
  EXPECT_FALSE(scene.object->MouseDown(50, 50, 2)) << "a double click";
  EXPECT_FALSE(scene.object->MouseDown(150, 50, 1)) << "outside the quad";
  // A refused click is silent: it sends neither of the two events, not even the one that nested
  // objects receive.
  EXPECT_TRUE(scene.events.empty());
}

// While an item is carried, its quad is tested against the object's quad and the pointer
// coordinates are ignored. The pointer positions are chosen to contradict the expected result.
TEST(GameObjectClick, CarriedItemHitsByOverlapNotByPointer) {
  FakeGameScreen game;
  ClickScene scene;
  game.carriedItem = "key";
  // The item's sprite reaches over the chest's right edge; the pointer is
  // far away.
  SceneQuad quad = CenteredQuad(40, 40);
  // Moves the quad to 90 to 130 in x, across the object's right edge at 100. The later shift by 30
  // gives 120 to 160, which no longer touches it.
  for (FloatPoint& corner : quad.mCorners) corner.mX += 110, corner.mY += 50;
  game.carriedQuad = quad;
  EXPECT_TRUE(scene.object->IsUnderPointer(500, 500));
  for (FloatPoint& corner : quad.mCorners) corner.mX += 30;  // now beyond the edge
  // The screen holds its own copy of the quad, so the moved one has to be assigned again.
  game.carriedQuad = quad;
  EXPECT_FALSE(scene.object->IsUnderPointer(50, 50)) << "the pointer itself is not used";
  // An item sprite wholly inside the object counts too.
  game.carriedQuad = CenteredQuad(10, 10);
  // The quad now spans 45 to 55 on both axes and crosses no edge of the object, so a test for
  // crossing edges alone would miss it.
  for (FloatPoint& corner : game.carriedQuad.mCorners) corner.mX += 50, corner.mY += 50;
  EXPECT_TRUE(scene.object->IsUnderPointer(500, 500));
}

// With an empty hand the pointer must be inside the quad and also on a pixel that is not
// transparent.
TEST(GameObjectClick, TransparentPixelsAreNoHit) {
  FakeGameScreen game;
  auto image = std::make_unique<MemoryImage>();
  image->Create(4, 4);
  for (int i = 0; i < 16; ++i) image->GetBits()[i] = (i % 4) < 2 ? 0xFF00FF00u : 0u;  // left half opaque
  // The pixels were written directly into the buffer, so the image has to be told about the
  // change.
  image->BitsChanged();
  SceneGameObject object(nullptr, true);
  object.AddAnimation("");
  object.SetImage(image.get());
  PlaceObject(object, CenteredQuad(4, 4), {10, 10});
  // The quad spans 8 to 12, one unit per pixel. An x of 9 falls into the opaque left half, 11 into
  // the transparent right half, and 20 lies outside the quad.
  EXPECT_TRUE(object.IsUnderPointer(9, 10));
  EXPECT_FALSE(object.IsUnderPointer(11, 10));
  EXPECT_FALSE(object.IsUnderPointer(20, 10));
}

// In mode 2 an object is barred just when both phases are set and differ. An empty phase on either
// side leaves it clickable.
TEST(GameObjectClick, PhaseDecidesWhoCanBeClicked) {
  struct Case {
    int32_t mode;
    std::string phase, own;
    bool clickable;
  };
  const Case cases[] = {
      {0, "attic", "cellar", true},  // the quest mode ignores phases
      {2, "attic", "cellar", false}, {2, "attic", "attic", true}, {2, "attic", "", true},
      {2, "", "cellar", true},
  };
  for (const Case& c : cases) {
    FakeGameScreen game;
    game.modeIndex = c.mode;
    game.phase = c.phase;
    ClickScene scene;
    // Despite its name this property holds the name of a phase, not a flag.
    scene.object->SetProperty("_bISpy", c.own);
    EXPECT_EQ(scene.object->IsInCurrentPhase(), c.clickable) << c.mode << " " << c.phase << " " << c.own;
    // MouseDown has to agree with IsInCurrentPhase in each case, as the recorder's default answer
    // of 2 makes any accepted click a handled one.
    EXPECT_EQ(scene.object->MouseDown(50, 50, 1), c.clickable);
  }
}

// Objects under the pointer are asked in turn and share one cursor entry in the game screen. The
// first claims it unconditionally; a later one replaces it just when it names a cursor itself.
TEST(GameObjectHover, FirstObjectNamesTheCursorLaterOnesOnlyWithTheirOwn) {
  FakeGameScreen game;
  ClickScene scene;
  SceneGameObject& chest = *scene.object;
  SceneGameObject lid(nullptr, true);
  // The lid covers exactly the same area as the chest, so the pointer is over both and the cursor
  // property alone makes the difference.
  PlaceObject(lid, CenteredQuad(100, 100), {50, 50});

  chest.MouseMove(50, 50);  // the first, even with an empty cursor
  EXPECT_TRUE(game.hasCursor);
  EXPECT_EQ(game.hovered, &chest);
  lid.MouseMove(50, 50);  // no cursor of its own: leaves it
  EXPECT_EQ(game.hovered, &chest);
  lid.SetProperty("_cursor", "CURSOR_HAND");
  lid.MouseMove(50, 50);
  EXPECT_EQ(game.hovered, &lid);
  EXPECT_EQ(game.cursor, "CURSOR_HAND");
  chest.MouseMove(50, 50);
  EXPECT_EQ(game.hovered, &lid) << "an empty cursor never replaces one";
  // Clearing the flag makes the next object the first one again. Without that, the chest's empty
  // cursor would be turned away anyway and the miss at x = 500 would prove nothing.
  game.hasCursor = false;
  chest.MouseMove(500, 50);
  EXPECT_FALSE(game.hasCursor) << "not under the pointer";
}

// The intensity runs from 0 to 300 and stops at both ends: 34 updates would give 340 but leave
// 300, and the way down does not pass below 0.
TEST(GameObjectHighlight, IntensityRisesAndFallsByTenPerUpdate) {
  SceneGameObject object(nullptr, true);
  PlaceObject(object, CenteredQuad(10, 10));
  object.StartHighlight(false);
  Tick(object, 29);
  EXPECT_EQ(object.mIntensity, 290);
  Tick(object, 5);
  EXPECT_EQ(object.mIntensity, 300);
  // Without a pulse the glow at full intensity is half the object's alpha, 255 / 2 = 127 in whole
  // numbers.
  EXPECT_EQ(object.GetGlowAlpha(), 127);
  object.StopHighlight();
  Tick(object, 29);
  EXPECT_EQ(object.mIntensity, 10);
  EXPECT_GT(object.GetGlowAlpha(), 0) << "still glowing while it fades";
  Tick(object, 5);
  EXPECT_EQ(object.mIntensity, 0);
  EXPECT_EQ(object.GetGlowAlpha(), 0);
}

// Repeating a call with the same setting must not disturb a running pulse, while a changed setting
// restarts the pulse time and leaves the intensity alone.
TEST(GameObjectHighlight, RestartsOnlyOnAChangeKeepingTheIntensity) {
  SceneGameObject object(nullptr, true);
  PlaceObject(object, CenteredQuad(10, 10));
  object.StartHighlight(true);
  Tick(object, 12);
  // The pulse time counts milliseconds, 10 per update: 12 updates give 120.
  EXPECT_EQ(object.mPulseTime, 120);
  object.StartHighlight(true);  // same setting: nothing
  EXPECT_EQ(object.mPulseTime, 120);
  object.StartHighlight(false);
  EXPECT_EQ(object.mPulseTime, 0);
  Tick(object, 3);
  EXPECT_EQ(object.mPulseTime, 0) << "no pulse counting without pulse";
  object.StartHighlight(true);
  EXPECT_EQ(object.mPulseTime, 0);
  // 12 updates with the pulse and 3 without it add up to 15 * 10 = 150.
  EXPECT_EQ(object.mIntensity, 150) << "the intensity is not reset";
}

TEST(GameObjectHighlight, PulseSwingsTheGlowBetweenHalfAndFull) {
  SceneGameObject object(nullptr, true);
  PlaceObject(object, CenteredQuad(10, 10));
  object.StartHighlight(true);
  // Both start values lie outside the range of an alpha, so the first sample replaces them.
  int lowest = 1000;
  int highest = -1;
  // 30 updates bring the intensity to its limit of 300 first. Otherwise the lowest sample would
  // come from the fade-in and not from the pulse.
  Tick(object, 30);
  for (int i = 0; i < 100; ++i) {
    lowest = std::min(lowest, object.GetGlowAlpha());
    highest = std::max(highest, object.GetGlowAlpha());
    Tick(object);
  }
  EXPECT_EQ(lowest, 127);
  EXPECT_EQ(highest, 255);
  // Half the base alpha halves the glow.
  object.mBaseTransform.mColor.mAlpha = 128;
  // The value follows at once, without an update in between: the intensity is already full and 128
  // / 2 = 64.
  object.StartHighlight(false);
  EXPECT_EQ(object.GetGlowAlpha(), 64);
}

// The comparison is exact and depends on case, so "yes" and "True" leave the flag off. The
// attribute is still accepted, as SetAttribute returns true for all five values.
TEST(GameObjectFlags, AutoBlinkOnlyForOneOrTrue) {
  for (const char* value : {"1", "true", "yes", "0", "True"}) {
    SceneGameObject object(nullptr, true);
    EXPECT_TRUE(object.SetAttribute("_bAutoBlink", value));
    EXPECT_EQ(object.mAutoBlink, std::string(value) == "1" || std::string(value) == "true") << value;
  }
}

// The alpha follows a wave of 1000 ms: its top is at 250 ms, its bottom at 750 ms, and at 1250 ms
// it is at the top again.
TEST(GameObjectFlags, BlinkRunsFromInvisibleToOwnAlphaOncePerSecond) {
  SceneObject parent(nullptr, true);
  auto* object = new SceneGameObject(nullptr, true);
  parent.AddChildLast(object);
  object->SetAttribute("_bAutoBlink", "1");
  PlaceObject(parent, CenteredQuad(0, 0));
  PlaceObject(*object, CenteredQuad(10, 10));
  object->mBaseTransform.mColor.mAlpha = 200;
  // The base alpha was written directly, so the effective colour has to be recomputed from it.
  object->UpdateColor();
  Tick(parent, 25);  // a quarter second: the top of the wave
  EXPECT_EQ(object->mEffectiveColor.mAlpha, 200);
  Tick(parent, 50);
  EXPECT_EQ(object->mEffectiveColor.mAlpha, 0);
  parent.mBaseTransform.mColor.mAlpha = 128;
  // The parent's alpha is passed down the tree before the next updates, as the child's blink is
  // scaled by it.
  parent.UpdateColorTree();
  Tick(parent, 50);
  // In whole numbers 200 * 128 / 255 is 100, so the blink peaks at the object's own alpha weighted
  // by its parent's.
  EXPECT_EQ(object->mEffectiveColor.mAlpha, 200 * 128 / 255);
}

TEST(GameObjectFlags, SparkFlashEndsAfterOneSecond) {
  SceneGameObject object(nullptr, true);
  PlaceObject(object, CenteredQuad(10, 10));
  object.mSparkFlash = true;
  // 100 updates reach exactly 1000 ms and the flash is still on. The next update ends it and sets
  // the time back to 0, ready for another flash.
  Tick(object, 100);
  EXPECT_TRUE(object.mSparkFlash);
  EXPECT_EQ(object.mFlashTime, 1000);
  Tick(object);
  EXPECT_FALSE(object.mSparkFlash);
  EXPECT_EQ(object.mFlashTime, 0);
}

// A particle-system object for the preset effects: a game object with a
// system of its own, placed at (100, 0).
class TestParticleObject : public SceneGameObject {
 public:
  TestParticleObject() : SceneGameObject(nullptr, true) { system.Init(50, 4); }
  // The system is a member, so the emitters handed out from it die with this object. The last
  // preset test depends on that.
  cParticleSystem* GetOwnParticleSystem() override { return &system; }
  cParticleSystem system;
};

// Holds a particle object and an object that finds it by its id "fx". The two stand at different
// places, so positions must be converted from scene space to the system's space.
struct PresetScene {
  PresetScene() : root(nullptr, true) {
    if (FindParticlePreset("mark_ispy") == nullptr) CreateParticlePreset("mark_ispy");
    if (FindParticlePreset("mark_spark") == nullptr) CreateParticlePreset("mark_spark");
    particles = new TestParticleObject();
    particles->mId = "fx";
    root.AddChildLast(particles);
    PlaceObject(*particles, CenteredQuad(0, 0), {100, 0});
    // The system keeps its own copy of the matrix, which must therefore be taken after the object
    // was placed. A matrix from before would put all expected positions 100 off in x.
    particles->system.mTransform = particles->mWorldMatrix;
    object = new SceneGameObject(nullptr, true);
    object->mId = "vase";
    object->SetProperty("_sObjSystem", "fx");
    root.AddChildLast(object);
    // In the scene the quad spans 130 to 170 in x and 40 to 60 in y. Subtracting the system's
    // place at (100, 0) gives 30 to 70 and 40 to 60.
    PlaceObject(*object, CenteredQuad(40, 20), {150, 50});
  }
  int ActiveEmitters() {
    int active = 0;
    // IsActive adds 0 or 1, so the sum is the number of running emitters.
    for (int i = 0; i < particles->system.GetEmitterCount(); ++i) active += particles->system.GetEmitter(i)->IsActive();
    return active;
  }

  SceneObject root;
  TestParticleObject* particles;
  SceneGameObject* object;
};

// A quad is emitted as two triangles that share the diagonal from corner 0 to corner 2. A shape
// stores corner 0 as f1 and f2, and the other two corners as offsets from it.
TEST(GameObjectPresetEffect, IspyCoversTheQuadWithTwoTriangles) {
  PresetScene scene;
  scene.object->SetProperty("_sPresetEffect", "ispy");
  scene.object->OnLoaded();
  ASSERT_NE(scene.object->mPresetEmitter1, nullptr);
  ASSERT_NE(scene.object->mPresetEmitter2, nullptr);
  const ParticleShape& first = scene.object->mPresetEmitter1->positionShape;
  const ParticleShape& second = scene.object->mPresetEmitter2->positionShape;
  // In the system's space the quad spans (30, 40) .. (70, 60).
  EXPECT_EQ(first.type, ParticleShape::kTriangle);
  EXPECT_FLOAT_EQ(first.f1, 30.0f);
  EXPECT_FLOAT_EQ(first.f2, 40.0f);
  EXPECT_FLOAT_EQ(first.f5, 0.0f);   // to corner 3 (30, 60)
  EXPECT_FLOAT_EQ(first.f6, 20.0f);
  EXPECT_FLOAT_EQ(first.f7, 40.0f);  // to corner 2 (70, 60)
  EXPECT_FLOAT_EQ(first.f8, 20.0f);
  EXPECT_FLOAT_EQ(second.f5, 40.0f);  // to corner 2, then corner 1 (70, 40)
  EXPECT_FLOAT_EQ(second.f7, 40.0f);
  EXPECT_FLOAT_EQ(second.f8, 0.0f);
  // The rate grows with the quad's area, so large and small objects look equally dense: 40 * 20 *
  // 0.00015 = 0.12 for each of the two emitters.
  EXPECT_FLOAT_EQ(scene.object->mPresetEmitter1->rate, 40.0f * 20.0f * 0.00015f);
  EXPECT_EQ(scene.object->mPresetEmitter1->life, -1);
  EXPECT_EQ(scene.ActiveEmitters(), 2);
  scene.object->SetVisible(false);
  EXPECT_EQ(scene.ActiveEmitters(), 0) << "hiding stops the effect";
  scene.object->SetVisible(true);
  EXPECT_EQ(scene.ActiveEmitters(), 2) << "showing starts it again";
}

// This effect is tied to the highlight: loading starts nothing, StartHighlight creates a single
// emitter, and StopHighlight stops it and clears the pointer.
TEST(GameObjectPresetEffect, SelectRunsOnlyWhileHighlightedAndWanders) {
  PresetScene scene;
  scene.object->SetProperty("_sPresetEffect", "select");
  scene.object->OnLoaded();
  EXPECT_EQ(scene.ActiveEmitters(), 0);
  scene.object->StartHighlight(false);
  ASSERT_NE(scene.object->mPresetEmitter1, nullptr);
  EXPECT_EQ(scene.object->mPresetEmitter2, nullptr);
  // The object's centre (150, 50) less the system's place (100, 0) gives (50, 50).
  EXPECT_FLOAT_EQ(scene.object->mPresetEmitter1->position.mX, 50.0f) << "the centre, in the system's space";
  EXPECT_FLOAT_EQ(scene.object->mPresetEmitter1->position.mY, 50.0f);
  EXPECT_FLOAT_EQ(scene.object->mPresetEmitter1->rate, 10.0f);
  Tick(scene.root, 5);
  const FloatPoint at = scene.object->mPresetEmitter1->position;
  // After the updates the emitter may be anywhere in the quad, so its position is compared with
  // the edges and not with a point.
  EXPECT_GE(at.mX, 30.0f);
  EXPECT_LE(at.mX, 70.0f);
  EXPECT_GE(at.mY, 40.0f);
  EXPECT_LE(at.mY, 60.0f);
  scene.object->StopHighlight();
  EXPECT_EQ(scene.object->mPresetEmitter1, nullptr);
  EXPECT_EQ(scene.ActiveEmitters(), 0);
}

// Neither an object without a particle system nor an id that matches no object may start an
// emitter or cause a crash.
TEST(GameObjectPresetEffect, NothingWithoutAParticleSystemObject) {
  PresetScene scene;
  auto* sprite = CreateSceneObject(1, nullptr);
  sprite->mId = "plain";
  scene.root.AddChildLast(sprite);
  for (const char* system : {"plain", "missing", ""}) {
    scene.object->SetProperty("_sObjSystem", system);
    scene.object->SetProperty("_sPresetEffect", "select");
    scene.object->StartHighlight(false);
    scene.object->SetProperty("_sPresetEffect", "spark");
    // Called directly, as the highlight started above would ignore a second request with the same
    // setting.
    scene.object->StartPresetEffect();
    EXPECT_EQ(scene.object->mPresetEmitter1, nullptr) << system;
    // Ends the highlight so that StartHighlight in the next round is a change again and really
    // tries to start the effect.
    scene.object->StopHighlight();
  }
  EXPECT_EQ(scene.ActiveEmitters(), 0);
}

TEST(GameObjectPresetEffect, SparkWaitsARandomDelay) {
  PresetScene scene;
  scene.object->SetProperty("_sPresetEffect", "spark");
  // Drawing from a copy of the seed predicts the delay. The copy must be taken before the effect
  // starts, since that advances the global seed.
  uint32_t seed = gEffectRandomSeed;
  const int expected = RandomBelow(seed, 5000);
  scene.object->StartPresetEffect();
  ASSERT_NE(scene.object->mPresetEmitter1, nullptr);
  EXPECT_EQ(scene.object->mPresetEmitter1->startDelay, expected);
  EXPECT_FLOAT_EQ(scene.object->mPresetEmitter1->rate, 0.1f);
}

TEST(GameObjectPresetEffect, SystemDeletedFirstIsNeverTouched) {
  // Scenes are torn down child by child: the particle-system object may go
  // before the objects whose emitters it runs.
  PresetScene scene;
  scene.object->SetProperty("_sPresetEffect", "ispy");
  scene.object->OnLoaded();
  ASSERT_NE(scene.object->mPresetEmitter1, nullptr);
  // From here on the particles pointer is dangling, so ActiveEmitters must not be called in this
  // test any more.
  delete scene.particles;
  // Hiding would normally stop the emitters, but their memory went with the system. The object
  // must have dropped its pointers by now instead of writing through them.
  scene.object->SetVisible(false);
  EXPECT_EQ(scene.object->mPresetEmitter1, nullptr);
  scene.object->StopHighlight();
}

}  // namespace
}  // namespace Orvo::gameobjects_test

namespace Orvo::gameobjects_test {
namespace {

// IsGameObject and the actual class have to agree, since code that trusts the answer may cast the
// object. The sprite is the counterexample, so an answer that is true for everything would fail.
TEST(GameObjectFactory, GameObjectsAndTheirFamilyAnswerAsGameObjects) {
  for (const char* type : {"gameObject", "warp"}) {
    // The object gets no parent that would delete it, so the test owns it.
    std::unique_ptr<SceneObject> object(CreateObjectByTypeName(type, nullptr));
    EXPECT_TRUE(object->IsGameObject()) << type;
    EXPECT_NE(dynamic_cast<SceneGameObject*>(object.get()), nullptr) << type;
  }
  std::unique_ptr<SceneObject> sprite(CreateObjectByTypeName("sprite", nullptr));
  EXPECT_FALSE(sprite->IsGameObject());
}

}  // namespace
}  // namespace Orvo::gameobjects_test
