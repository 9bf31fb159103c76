// The mini-games' values of the whole program run, and their reset.

#include "minigames/common/RunWideValues.h"

namespace Orvo {

MiniGameRunValues gMiniGameRunValues;

void ResetMiniGameRunValues() { gMiniGameRunValues = MiniGameRunValues(); }

}  // namespace Orvo
