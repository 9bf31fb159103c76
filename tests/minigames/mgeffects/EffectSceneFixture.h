#pragma once

// One effect scene built in code: the game object at the origin of a root,
// its source child (a 200 x 100 quad centred at (400, 300), so the area runs
// from (300, 250) to (500, 350)), a particle-system child for the bursts, and
// the activation variable "fx_stage" in a scene state manager of its own.
// The skip machinery is switched off ("_bHideInventory" "false"), as the
// demo's effect rooms do.

#include <gtest/gtest.h>

#include <string>

#include "scene/animation/SceneAnimation.h"
#include "scene/state/SceneStateManager.h"
#include "sceneobjects/drawables/ScenePolygonKey.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "sceneobjects/particles/SceneParticleSystem.h"

namespace Orvo::mgeffects_test {

inline void PlaceOnQuad(SceneObject& object, float width, float height, ScenePoint position) {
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

template <typename Game>
struct EffectScene {
  EffectScene(int32_t typeId, const char* sourceId, const char* systemId) : root(nullptr, true) {
    game = new Game(nullptr, true);
    game->mId = "fx";
    game->mTypeId = typeId;
    game->SetAttribute("_sActivateVar", "fx_stage");
    game->SetAttribute("_bHideInventory", "false");
    root.AddChildLast(game);
    auto* source = new SceneGameObject(nullptr, true);
    source->mId = sourceId;
    game->AddChildLast(source);
    PlaceOnQuad(*source, 200, 100, {400, 300});
    if (systemId != nullptr) {
      system = new SceneParticleSystem(nullptr, true);
      system->mId = systemId;
      system->SetAttribute("_iNumPart", "20000");
      game->AddChildLast(system);
      PlaceOnQuad(*system, 0, 0, {});
    }
    PlaceOnQuad(*game, 0, 0, {});
  }

  // What a location load runs: OnInit everywhere, the stored properties, then
  // OnLoaded.
  void Load(const std::string& finalMode = std::string()) {
    root.UpdateColorTree();
    root.InitTree();
    if (!finalMode.empty()) game->SetProperty("_sFinalMode", finalMode);
    game->OnLoaded();
  }
  void Set(int32_t stage) { manager.SetIntVar("fx_stage", stage); }
  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) root.UpdateTree(0.01f);
  }
  size_t Live() { return game->GetPool().GetLive().size(); }
  int32_t Particles() const { return system != nullptr ? system->mSystem.CountLive() : 0; }
  std::string FinalMode() const { return GetProperty(*game, "_sFinalMode"); }

  SceneStateManager manager;
  SceneObject root;
  Game* game;
  SceneParticleSystem* system = nullptr;
};

}  // namespace Orvo::mgeffects_test
