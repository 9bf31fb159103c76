#pragma once

// The game screen's hint avatars: started at a point, at an object, at
// every shown object of a hint's targets or at an inventory cell; stepped
// once per update in the order they came, finished ones deleted.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/hints/HintAvatar.h"

namespace Orvo {

class SceneObject;

class HintAvatarList {
 public:
  // The particle system the sparks trail into and the interface root whose
  // space their targets are in; neither is owned.
  HintAvatarList(cParticleSystem* particles, SceneObject* interfaceRoot)
      : mParticles(particles), mInterfaceRoot(interfaceRoot) {}

  void AddAvatar(const ScenePoint& point);
  // At the object's world origin; nothing for a null object.
  void AddAvatarAtObject(SceneObject* object);
  // At every object of the list that is shown.
  void AddAvatarsAtObjects(const std::vector<SceneObject*>& objects);
  void AddMovableAvatar(const std::string& itemName, cInventoryInterface* inventory);
  void Tick();
  void Clear() { mAvatars.clear(); }

  const std::vector<std::unique_ptr<HintAvatar>>& GetAvatars() const { return mAvatars; }

 private:
  cParticleSystem* mParticles;
  SceneObject* mInterfaceRoot;
  std::vector<std::unique_ptr<HintAvatar>> mAvatars;
};

}  // namespace Orvo
