// Starting, stepping and ending the game screen's hint avatars.
#include "gameplay/hints/HintAvatarList.h"

#include <algorithm>

#include "scene/model/SceneObject.h"

namespace Orvo {

// Owns the running avatars and steps them together. The adding methods start an avatar before
// storing it, and all share the list's particle system. Tick then updates each through the virtual
// call, so fixed and movable kinds can mix.
void HintAvatarList::AddAvatar(const ScenePoint& point) {
  auto avatar = std::make_unique<HintAvatar>();
  avatar->Start(point, mParticles);
  mAvatars.push_back(std::move(avatar));
}

void HintAvatarList::AddAvatarAtObject(SceneObject* object) {
  if (object == nullptr) return;
  const ScenePoint origin = object->GetWorldOrigin();
  // Avatar targets are in the interface root's space; without a root the world position is used as
  // it is.
  AddAvatar(mInterfaceRoot != nullptr ? mInterfaceRoot->WorldToLocal(origin) : origin);
}

void HintAvatarList::AddAvatarsAtObjects(const std::vector<SceneObject*>& objects) {
  for (SceneObject* object : objects) {
    if (object != nullptr && object->IsEffectivelyVisible()) AddAvatarAtObject(object);
  }
}

void HintAvatarList::AddMovableAvatar(const std::string& itemName, cInventoryInterface* inventory) {
  auto avatar = std::make_unique<HintMovableAvatar>();
  avatar->StartAtCell(itemName, mParticles, inventory);
  mAvatars.push_back(std::move(avatar));
}

void HintAvatarList::Tick() {
  for (const std::unique_ptr<HintAvatar>& avatar : mAvatars) avatar->Update();
  // Removal waits until the loop is over, so erasing cannot disturb the iteration.
  std::erase_if(mAvatars, [](const std::unique_ptr<HintAvatar>& avatar) { return !avatar->IsAlive(); });
}

}  // namespace Orvo
