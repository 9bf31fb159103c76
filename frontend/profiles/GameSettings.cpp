// The one set of the current player's settings.

#include "frontend/profiles/GameSettings.h"

namespace Orvo {

GameSettings gGameSettings;

}  // namespace Orvo
