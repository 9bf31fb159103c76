// Building the slice mesh of a dissolve or rise from an effect's layout.

#include "sceneobjects/drawables/DissolveStart.h"

#include <memory>

#include "scene/effects/SceneEffect.h"
#include "scene/model/SceneObject.h"
#include "scene/particles/ParticlePreset.h"
#include "scene/particles/SliceEffectMesh.h"

namespace Orvo {

void StartDissolveMesh(SceneObject& object, const SceneEffect& effect, cParticleSystem* particles,
                       const SceneQuad& quad, const CornerTexCoords& texCoords, Image* image, bool ownsImage) {
  const SceneEffectLayout& layout = effect.GetLayout();
  RgbaColor from = object.mEffectiveColor;
  RgbaColor to = layout.color;
  if (effect.GetType() == SceneEffect::kRise) {
    // A rise brings a hidden object in, so it must be drawn while it runs.
    object.SetVisible(true);
    from = layout.color;
    to = object.mEffectiveColor;
  }
  auto mesh = std::make_unique<SliceEffectMesh>(effect.GetDuration(), quad, texCoords, object.mWorldMatrix, from,
                                                layout.layoutType, to, layout.bandTime, image);
  mesh->SetOwnsImage(ownsImage);
  mesh->SetParticles(particles, layout.particleLag, layout.cellCount);
  mesh->SetThresholds(layout.alphaThreshold, layout.coveragePercent);
  for (const SceneEffectParticle& piece : layout.pieceEmitters) {
    ParticlePreset* preset = FindParticlePreset(piece.preset);
    if (preset == nullptr) continue;  // an unknown preset throws nothing
    mesh->AddPieceEmitter(preset, piece.rate, piece.speedMin, piece.speedMax, piece.life, piece.lifeSpread,
                          piece.tintRed, piece.tintGreen, piece.tintBlue);
  }
  object.mEffectMesh = std::move(mesh);
}

}  // namespace Orvo
