// The random hint group of the hidden-object modes.

#include "gameplay/modes/search/ModeHints.h"

#include "gameplay/modes/PlayModeHost.h"
#include "scene/model/SceneRandom.h"

namespace Orvo {

void ShowRandomHintGroup(PlayModeHost& game) {
  const int32_t count = game.GetHintGroupCount();
  if (count <= 0) {
    return;
  }
  game.AddHintAvatarsForGroup(RandomBelow(gGameRandomSeed, count));
}

}  // namespace Orvo
