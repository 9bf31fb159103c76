// The game's 27 named show and hide effects, fixed data built once into the
// registry in their order: fades and scales, dissolves and rises with their
// piece emitters, and particle bursts. The particle presets they name are
// registered by the game at start-up.

#include <memory>

#include "scene/effects/SceneEffect.h"

namespace Orvo {

namespace {

constexpr float kTwoPi = 6.2831855f;  // the float nearest to 2 pi
const RgbaColor kTransparentWhite(255, 255, 255, 0);

// Supplies the two layout arguments that the mesh effects share, the transparent colour and the
// 50; the rest differs per effect.
SceneEffectLayout Mesh(int32_t layoutType, int32_t bandTime, int32_t lag, int32_t cells, int32_t alphaThreshold,
                       std::vector<SceneEffectParticle> pieces) {
  return MakeSceneEffectLayout(layoutType, kTransparentWhite, bandTime, lag, cells, alphaThreshold, 50,
                               std::move(pieces));
}

SceneEffectParticle Piece(const char* preset, float rate, float speedMin, float speedMax, int32_t life,
                          int32_t spread, float tint) {
  // Filled by position, so the order must match the fields of SceneEffectParticle. The one tint
  // goes into the last three of them.
  return {preset, rate, speedMin, speedMax, life, spread, tint, tint, tint};
}

ParticleShape PointShape(float x, float y) {
  ParticleShape s;
  s.type = ParticleShape::kPoint;
  s.f1 = x;
  s.f2 = y;
  return s;
}

SceneEffectBurst Burst(const char* preset, int32_t emitterLife, float rate, int32_t life, int32_t spread,
                       float radiusFactor, float speedMin, float speedMax, const ParticleShape& velocity) {
  // The helper fixes the start delay at 0 and the angle range at a full turn; each other value set
  // here comes from the caller.
  SceneEffectBurst b;
  b.emitterLife = emitterLife;
  b.rate = rate;
  b.preset = preset;
  b.life = life;
  b.lifeSpread = spread;
  b.startDelay = 0;
  b.radiusFactor = radiusFactor;
  b.speedMin = speedMin;
  b.speedMax = speedMax;
  b.angleMin = 0.0f;
  b.angleMax = kTwoPi;
  b.velocityShape = velocity;
  return b;
}

std::vector<SceneEffectBurst> DoorBursts() {
  ParticleShape ring;
  ring.type = ParticleShape::kArc;
  ring.f5 = 1.0f;
  ring.f6 = 1.0f;
  ring.f9 = 1.0f;
  ring.f10 = 0.0f;
  // The ray burst has no speed and a point at the origin, while the two spark bursts share the arc
  // and differ only in their preset. A new vector is returned per call, so the three door effects
  // hold separate data.
  return {Burst("bigbang_door_ray", 500, 20, 500, 0, 0.0f, 0.0f, 0.0f, PointShape(0, 0)),
          Burst("bigbang_door_spark0", 500, 500, 1000, 500, 0.5f, 0.1f, 3.0f, ring),
          Burst("bigbang_door_spark1", 500, 500, 1000, 500, 0.5f, 0.1f, 3.0f, ring)};
}

std::vector<SceneEffectBurst> Three(const char* a, const char* b, const char* c) {
  std::vector<SceneEffectBurst> out;
  // A null name is skipped, which lets a two-burst effect such as expl_pot0 use the same helper.
  for (const char* preset : {a, b, c})
    if (preset) out.push_back(Burst(preset, 100, 500, 500, 500, 0.5f, 0.1f, 1.2f, PointShape(0, 1)));
  return out;
}

struct BuiltIns {
  // Owns the effects. Each is allocated by itself, so show, hide and the pointers Add returns stay
  // valid while the vector grows.
  std::vector<std::unique_ptr<SceneEffect>> effects;
  const SceneEffect* show = nullptr;
  const SceneEffect* hide = nullptr;

  SceneEffect* Add(SceneEffect* effect) {
    // Takes ownership of the raw pointer; the caller must not delete it.
    effects.emplace_back(effect);
    return effect;
  }

  BuiltIns() {
    using E = SceneEffect;
    // Pieces and lists named here are used by more than one effect or copied below; each effect is
    // given its own copy, so changing a local afterwards does not reach effects already added.
    const auto spark = Piece("destroy_spark", 50, 0.5f, 0.7f, 500, 500, 1);
    const auto scrollDust = Piece("scroll_dust", 75, 0.5f, 1.5f, 250, 250, 0);
    const auto horse0 = Piece("rise_horse_spark0", 5, -1.5f, -2.5f, 500, 500, 0);
    const auto horse1 = Piece("rise_horse_spark1", 1, 0, 0, 1000, 0, 0);
    const std::vector<SceneEffectParticle> scroll = {scrollDust, Piece("scroll_fire", 25, 1.5f, 2.5f, 500, 500, 0)};
    // The three stone pieces of effect 24 differ only in their preset.
    const auto debris = [](const char* preset) { return Piece(preset, 20, 1.5f, 2.5f, 500, 500, 0); };

    // The first two entries double as the default show and hide effects, returned by the two
    // functions at the end.
    show = Add(new E(E::kFadeIn, 300, kBuiltInFadeIn));                                   // 1
    hide = Add(new E(E::kFadeOut, 300, kBuiltInFadeOut));                                 // 2
    Add(new E(E::kGrow, 500, kBuiltInScaleIn));                                           // 3
    Add(new E(E::kShrink, 500, kBuiltInScaleOut));                                        // 4
    Add(new E(E::kDissolve, 3000, "destroy83", Mesh(2, 100, 0, 10, 255, {spark})));       // 5
    Add(new E(E::kDissolve, 1000, "destroy", Mesh(3, 100, 0, 10, 255, {spark})));         // 6
    // Same data as effect 6 under a second name.
    Add(new E(E::kDissolve, 1000, "destroy_text1", Mesh(3, 100, 0, 10, 255, {spark})));   // 7
    Add(new E(E::kDissolve, 1000, "destroy_flower1",
              Mesh(3, 100, 10, 1, 0, {Piece("destroy_fire", 100, 2.5f, 5, 500, 100, 0)})));  // 8
    Add(new E(E::kBurstFadeOut, 100, "expl_dust1",
              std::vector<SceneEffectBurst>{
                  Burst("expl_dust0", 100, 500, 500, 500, 1.0f, 0.1f, 0.9f, PointShape(0, 0))}));  // 9
    ParticleShape rising;
    rising.SetLine(0, -0.6f, 0, -1.2f);
    // Effect names and preset names are separate: expl_dust1 is the name of effect 9 and also the
    // preset that effect 10 emits. Renaming one must not touch the other.
    Add(new E(E::kBurstFadeOut, 1000, "expl_dust2",
              std::vector<SceneEffectBurst>{Burst("expl_dust1", 400, 100, 1500, 0, 0.3f, 0.0f, 1.0f, rising)}));  // 10
    // This is number 11; the trailing numbers give each entry's place in the order.
    Add(new E(E::kBurstFadeOut, 100, "expl_flower1", Three("expl_flower0_0", "expl_flower0_1", "expl_flower0_2")));
    Add(new E(E::kDissolve, 2000, "destroy4",
              Mesh(3, 500, 10, 5, 255, {Piece("destroy_spark", 15, 0.5f, 1.5f, 300, 200, 1)})));  // 12
    Add(new E(E::kDissolve, 1000, "destroy5", Mesh(3, 100, 10, 1, 255, {scrollDust})));           // 13
    Add(new E(E::kRise, 5000, "rise_horse", Mesh(2, 200, 100, 10, 255, {horse0, horse1})));      // 14
    // Copies, so that effect 14 keeps its rates. Here they are four times as high, 5 to 20 and 1
    // to 4, while the effect lasts half as long, 2500 against 5000.
    auto charSpark0 = horse0, charSpark1 = horse1;
    charSpark0.rate = 20;
    charSpark1.rate = 4;
    Add(new E(E::kRise, 2500, "rise_char", Mesh(2, 200, 100, 10, 255, {charSpark0, charSpark1})));  // 15
    Add(new E(E::kDissolve, 1000, "destroy_scroll1", Mesh(3, 100, 10, 1, 0, scroll)));             // 16
    // Differs from effect 16 only in its name and its duration, 500 instead of 1000.
    Add(new E(E::kDissolve, 500, "destroy_scroll2", Mesh(3, 100, 10, 1, 0, scroll)));              // 17
    // The empty list means a dissolve without any piece emitters.
    Add(new E(E::kDissolve, 1000, "destroy_inscript1", Mesh(3, 100, 10, 1, 0, {})));               // 18
    // This entry and the next two use the same bursts; they differ in effect type and name, and
    // the last also in duration.
    Add(new E(E::kBurstReveal, 1000, "bigbang_door", DoorBursts()));                               // 19
    Add(new E(E::kBurstFadeOut, 1000, "destroy_door", DoorBursts()));                              // 20
    Add(new E(E::kBurstOnly, 500, "effect_door", DoorBursts()));                                   // 21
    Add(new E(E::kDissolve, 5000, "destroy_loading",
              Mesh(3, 500, 400, 20, 128, {Piece("destroy_spark", 20, 0.5f, 0.7f, 700, 700, 1)})));  // 22
    Add(new E(E::kBurstFadeOut, 100, "expl_pot0", Three("expl_pot0_0", "expl_pot0_1", nullptr)));  // 23
    Add(new E(E::kDissolve, 500, "destroy_stone",
              Mesh(3, 100, 10, 1, 0,
                   {Piece("stone_dust", 10, 0.5f, 1.5f, 2000, 2000, 0), debris("stone_debriss0"),
                    debris("stone_debriss1"), debris("stone_debriss2")})));  // 24
    Add(new E(E::kDissolve, 2000, "witch_teleport",
              Mesh(3, 500, 400, 20, 128, {Piece("destroy_spark1", 20, 0, 2, 700, 700, 0)})));  // 25
    // The counterpart of effect 25: same preset and band values, but a rise with layout type 2.
    // The rises in this table use type 2; the dissolves use type 3, except number 5.
    Add(new E(E::kRise, 2000, "witch_arrival",
              Mesh(2, 500, 400, 20, 128, {Piece("destroy_spark1", 20, 0, 2, 500, 500, 0)})));  // 26
    Add(new E(E::kDissolve, 3000, "destroy_mask",
              Mesh(3, 500, 400, 20, 128, {Piece("destroy_mask", 10, 0, 2, 700, 700, 0)})));  // 27
  }
};

BuiltIns& Definitions() {
  // Built on the first call and kept until the program ends. Entering this function again on the
  // same thread while the constructor runs would be undefined behaviour, so callers go through
  // EnsureBuiltInEffects first.
  static BuiltIns builtIns;
  return builtIns;
}

}  // namespace

void EnsureBuiltInEffects() {
  // Set before the definitions are made, whose own constructors come back
  // here.
  static bool started = false;
  // A nested call from an effect's constructor returns here, and the outer call finishes the
  // table.
  if (started) return;
  started = true;
  (void)Definitions();
}
const SceneEffect* BuiltInShowEffect() {
  // Must precede Definitions. Called directly, Definitions would start building with the flag
  // still unset, and the first effect's constructor would lead back into the unfinished static.
  EnsureBuiltInEffects();
  return Definitions().show;
}
const SceneEffect* BuiltInHideEffect() {
  EnsureBuiltInEffects();
  return Definitions().hide;
}

}  // namespace Orvo
