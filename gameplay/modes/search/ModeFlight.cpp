// The fly item of a found object: made in the interface scene, labelled for
// the receiving mode and sent to the panel.

#include "gameplay/modes/search/ModeFlight.h"

#include "gameplay/modes/PlayModeHost.h"
#include "scene/host/AnimationCore.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/game/SceneFlyItem.h"

namespace Orvo {

// Without an interface root there is no space to convert to, and the point is returned unchanged.
ScenePoint ToInterfaceRootSpace(PlayModeHost& game, const ScenePoint& world) {
  AnimationCore* host = game.GetInterfaceHost();
  if (host == nullptr || host->GetRoot() == nullptr) {
    return world;
  }
  return host->GetRoot()->WorldToLocal(world);
}

SceneObject* LaunchModeFlight(PlayModeHost& game, InterListener& listener, const std::string& flyType,
                              const std::string& inventoryId, const ScenePoint& start, const SceneObject* target) {
  AnimationCore* host = game.GetInterfaceHost();
  if (host == nullptr || host->GetRoot() == nullptr) {
    return nullptr;
  }
  SceneObject* root = host->GetRoot();
  SceneObject* fly = host->CreateObject("fly_item", game.MakeUniqueName("spy_fly_item"), root, false, nullptr);
  if (fly == nullptr) {
    return nullptr;
  }
  fly->SetListenerTree(host);
  // The fly item reports to two listeners: the interface host, set above, and the mode or other
  // listener that was passed in.
  fly->SetInterListenerTree(&listener);
  fly->SetProperty("type", flyType);
  fly->SetProperty("inv_id", inventoryId);

  // The item is a child of the interface root, so both ends of the flight are converted from world
  // space into the root's space. A null target means the world origin, converted in the same way.
  const ScenePoint targetWorld = target != nullptr ? target->GetWorldOrigin() : ScenePoint(0.0f, 0.0f);
  const ScenePoint to = root->WorldToLocal(targetWorld);
  const ScenePoint from = root->WorldToLocal(start);
  // An object of another type is not launched but is still returned, so a non-null result alone
  // does not prove that a flight began.
  if (auto* item = dynamic_cast<SceneFlyItem*>(fly)) {
    item->Launch(from, to);
  }
  fly->PostLoadTree();
  return fly;
}

void UncountedFlight::OnFlyItemArrived(SceneFlyItem* item) {
  if (mGame != nullptr) mGame->RemoveLandedFlight(item);
}

}  // namespace Orvo
