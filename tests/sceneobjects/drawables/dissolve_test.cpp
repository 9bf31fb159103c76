// Dissolves and rises of the sprite: the mesh over the source rectangle, the
// colours it fades between, the object's state at the end, and the pieces it
// throws through the particle presets that exist.

#include <gtest/gtest.h>

#include <vector>

#include "DrawablesTestSupport.h"
#include "scene/effects/SceneEffect.h"
#include "scene/particles/ParticlePreset.h"
#include "scene/particles/SliceEffectMesh.h"
#include "sceneobjects/drawables/SceneSprite.h"

namespace Orvo::test {
namespace {

constexpr uint32_t kPixel = 0xFF80C040u;

// Cell 1 of a two-cell sheet of one colour, on a 20 x 20 quad centred on the
// origin.
struct DissolveFixture {
  DissolveFixture() : image(MakeImage(40, 20, [](int32_t, int32_t) { return kPixel; })), sprite(nullptr, true) {
    image->SetCelColumns(2);
    auto* first = AddKey<SceneSpriteKey>(sprite, 0);
    sprite.SetImage(image.get());
    first->mCellColumn = 1;
    ShowFirstKey(sprite);
  }
  ~DissolveFixture() { ClearParticlePresets(); }

  SliceEffectMesh* Mesh() const { return dynamic_cast<SliceEffectMesh*>(sprite.mEffectMesh.get()); }
  // Steps of 10 ms up to the time; false once the effect has ended.
  bool RunTo(int32_t ms, cParticleSystem* particles = nullptr) {
    bool running = true;
    while (running && sprite.mEffectTime < ms)
      running = SceneObject::StepEffect(sprite.mCurrentEffect, &sprite, 10, particles);
    return running;
  }
  // The colour of all six vertices of a band (0 at the start edge), or 0
  // with a failure when they differ.
  uint32_t BandColour(int band) const {
    const TexVertex* v = Mesh()->GetTriangles() + band * 6;
    for (int i = 1; i < 6; ++i) EXPECT_EQ(v[i].color, v[0].color) << "band " << band << " vertex " << i;
    return v[0].color;
  }

  std::unique_ptr<MemoryImage> image;
  SceneSprite sprite;
};

ParticlePreset* RegisterPreset(const std::string& name) {
  ParticlePreset* preset = CreateParticlePreset(name);
  preset->Init(nullptr, kParticleLive, 1.0f, 0.5f, {0, 0}, 1);
  return preset;
}

TEST(SpriteDissolve, TheMeshCoversTheSourceRectangleAndEndsHidden) {
  DissolveFixture f;
  f.sprite.SetBaseColor(RgbaColor(200, 150, 100, 255));
  f.sprite.UpdateColorTree();
  const uint32_t effective = f.sprite.mEffectiveColor.ToArgb();
  const SceneEffect* destroy = FindSceneEffect("destroy");
  ASSERT_NE(destroy, nullptr);
  f.sprite.StartEffect(destroy, 0, 0, nullptr);
  ASSERT_NE(f.Mesh(), nullptr) << "the first step starts the mesh";

  // Half way the front has crossed the top half (top to bottom, band 100 ms
  // of 1000): the top band is the layout's transparent white, the rest still
  // the sprite's colour.
  ASSERT_TRUE(f.RunTo(550));
  ASSERT_EQ(f.Mesh()->GetTriangleCount(), 6);
  EXPECT_EQ(f.BandColour(0), destroy->GetLayout().color.ToArgb());
  EXPECT_EQ(f.BandColour(2), effective);
  const TexVertex* v = f.Mesh()->GetTriangles();
  // The even-sized quad runs from -10.5 to 9.5; the front is at its middle.
  for (int i = 0; i < 6; ++i) EXPECT_LE(v[i].y, -0.5f + 1e-4f) << "vertex " << i;
  EXPECT_NEAR(v[1].y, -0.5f, 1e-4f);
  // Corner 0 of the quad shows the top left of cell 1, corner 2 its bottom
  // right.
  EXPECT_FLOAT_EQ(v[0].u, 0.5f);
  EXPECT_FLOAT_EQ(v[0].v, 0.0f);
  EXPECT_FLOAT_EQ(v[14].u, 1.0f);
  EXPECT_FLOAT_EQ(v[14].v, 1.0f);

  EXPECT_FALSE(f.RunTo(1000));
  EXPECT_EQ(f.sprite.mEffectMesh, nullptr);
  EXPECT_FALSE(f.sprite.IsEffectivelyVisible());
  EXPECT_EQ(f.sprite.mBaseTransform.mColor.mAlpha, 0);
}

TEST(SpriteDissolve, ARiseShowsTheSpriteAndFadesIntoItsColour) {
  DissolveFixture f;
  f.sprite.SetVisible(false);
  const SceneEffect* rise = FindSceneEffect("rise_char");
  ASSERT_NE(rise, nullptr);
  f.sprite.StartEffect(rise, 0, 0, nullptr);
  EXPECT_TRUE(f.sprite.IsEffectivelyVisible()) << "shown as soon as the rise starts";
  ASSERT_NE(f.Mesh(), nullptr);

  // Bottom to top, band 200 ms of 2500: half way the bottom half is the
  // sprite's own colour, the top half still the layout's.
  ASSERT_TRUE(f.RunTo(1350));
  EXPECT_EQ(f.BandColour(0), f.sprite.mEffectiveColor.ToArgb());
  EXPECT_EQ(f.BandColour(2), rise->GetLayout().color.ToArgb());
  for (int i = 0; i < 6; ++i) EXPECT_GE(f.Mesh()->GetTriangles()[i].y, -0.5f - 1e-4f) << "vertex " << i;

  EXPECT_FALSE(f.RunTo(2500));
  EXPECT_EQ(f.sprite.mEffectMesh, nullptr);
  EXPECT_TRUE(f.sprite.IsEffectivelyVisible());
}

TEST(SpriteDissolve, WithoutAnImageThereIsNoMeshButTheEffectStillEnds) {
  SceneSprite sprite(nullptr, true);
  AddKey<SceneSpriteKey>(sprite, 0);
  ShowFirstKey(sprite);
  sprite.StartEffect(FindSceneEffect("destroy"), 0, 0, nullptr);
  EXPECT_EQ(sprite.mEffectMesh, nullptr);
  sprite.StartDissolve(FindSceneEffect("destroy"), nullptr);
  EXPECT_EQ(sprite.mEffectMesh, nullptr);
  while (SceneObject::StepEffect(sprite.mCurrentEffect, &sprite, 10, nullptr)) {
  }
  EXPECT_FALSE(sprite.IsEffectivelyVisible());
}

TEST(SpriteDissolve, PiecesFlyOnlyThroughRegisteredPresets) {
  cParticleSystem system;
  system.Init(3000, 4);
  {
    // No preset of the name: the mesh has no emitter and throws nothing.
    DissolveFixture f;
    f.sprite.StartEffect(FindSceneEffect("destroy"), 0, 0, &system);
    ASSERT_NE(f.Mesh(), nullptr);
    EXPECT_TRUE(f.Mesh()->GetPieceEmitters().empty());
    f.RunTo(500, &system);
    EXPECT_EQ(system.CountLive(), 0);
  }
  {
    DissolveFixture f;
    RegisterPreset("destroy_spark");
    f.sprite.StartEffect(FindSceneEffect("destroy"), 0, 0, &system);
    ASSERT_EQ(f.Mesh()->GetPieceEmitters().size(), 1u);
    f.RunTo(500, &system);
    ASSERT_GT(system.CountLive(), 0);
    // The spark takes the picture's colour in full.
    for (Particle* p = system.GetFirstLive(); p != nullptr; p = p->next) {
      ASSERT_NEAR(p->red, 0x80 / 255.0f, 1e-5f);
      ASSERT_NEAR(p->green, 0xC0 / 255.0f, 1e-5f);
      ASSERT_NEAR(p->blue, 0x40 / 255.0f, 1e-5f);
    }
  }
}

TEST(SpriteDissolve, PieceEmittersKeepTheirOrderAndSettingsAndSkipUnknownPresets) {
  DissolveFixture f;
  RegisterPreset("dissolve_test_first");
  RegisterPreset("dissolve_test_last");
  const std::vector<SceneEffectParticle> pieces = {
      {"dissolve_test_first", 10.0f, 1.0f, 2.0f, 300, 30, 0.25f, 0.5f, 0.75f},
      {"dissolve_test_missing", 20.0f, 3.0f, 4.0f, 400, 40, 1.0f, 1.0f, 1.0f},
      {"dissolve_test_last", 30.0f, -1.5f, -2.5f, 500, 50, 1.0f, 0.0f, 1.0f},
  };
  SceneEffect effect(SceneEffect::kDissolve, 1000, "dissolve_test_mixed",
                     MakeSceneEffectLayout(1, RgbaColor(0, 0, 0, 0), 100, 0, 4, 255, 50, pieces));
  f.sprite.StartDissolve(&effect, nullptr);
  ASSERT_NE(f.Mesh(), nullptr);
  const std::vector<PieceEmitter>& made = f.Mesh()->GetPieceEmitters();
  ASSERT_EQ(made.size(), 2u);
  struct Want {
    const SceneEffectParticle& piece;
    const PieceEmitter& emitter;
  };
  for (const Want& w : {Want{pieces[0], made[0]}, Want{pieces[2], made[1]}}) {
    SCOPED_TRACE(w.piece.preset);
    ASSERT_EQ(w.emitter.emitter.presetCount, 1);
    EXPECT_EQ(w.emitter.emitter.presets[0], FindParticlePreset(w.piece.preset));
    EXPECT_FLOAT_EQ(w.emitter.emitter.rate, w.piece.rate);
    EXPECT_EQ(w.emitter.emitter.particleLife, w.piece.life);
    EXPECT_EQ(w.emitter.emitter.particleLifeSpread, w.piece.lifeSpread);
    EXPECT_FLOAT_EQ(w.emitter.speedMin, w.piece.speedMin);
    EXPECT_FLOAT_EQ(w.emitter.speedMax, w.piece.speedMax);
    EXPECT_FLOAT_EQ(w.emitter.tintRed, w.piece.tintRed);
    EXPECT_FLOAT_EQ(w.emitter.tintGreen, w.piece.tintGreen);
    EXPECT_FLOAT_EQ(w.emitter.tintBlue, w.piece.tintBlue);
  }
}

}  // namespace
}  // namespace Orvo::test
