// The one slot through which the scene engine reaches the current profile.

#include "scene/services/PlayerProfileServices.h"

namespace Orvo {
namespace {

PlayerProfileServices* gPlayerProfile = nullptr;

}  // namespace

void SetPlayerProfile(PlayerProfileServices* profile) { gPlayerProfile = profile; }

PlayerProfileServices* GetPlayerProfile() { return gPlayerProfile; }

}  // namespace Orvo
