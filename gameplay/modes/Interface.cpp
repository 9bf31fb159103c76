// The play-mode base: construction, the stored phase and the binding of
// interface objects that every mode does in its constructor.

#include "gameplay/modes/Interface.h"

#include <utility>

#include "gameplay/modes/PlayModeHost.h"
#include "scene/host/AnimationCore.h"
#include "sceneobjects/game/SceneFlyItem.h"

namespace Orvo {

cInterface::cInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName)
    : mModeIndex(modeIndex), mGame(game), mTypeName(std::move(typeName)) {}

cInterface::~cInterface() = default;

void cInterface::Activate(const std::string& /*param1*/, const std::string& /*param2*/, const std::string& /*param3*/,
                          const std::string& phase) {
  mPhase = phase;
}

void cInterface::OnFlyItemArrived(SceneFlyItem* item) {
  ItemArrived(GetProperty(*item, "inv_id"));
  if (mGame != nullptr) mGame->RemoveLandedFlight(item);
}

AnimationCore* cInterface::GetInterfaceHost() const { return mGame != nullptr ? mGame->GetInterfaceHost() : nullptr; }

SceneObject* cInterface::BindInterfaceObject(const std::string& id) const {
  AnimationCore* host = GetInterfaceHost();
  if (host == nullptr || host->GetRoot() == nullptr) {
    return nullptr;
  }
  return host->FindObjectUnder(id, nullptr);
}

}  // namespace Orvo
