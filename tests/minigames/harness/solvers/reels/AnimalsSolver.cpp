// Plays the animals: drags each slider whose animal is off its target row
// from its knob to the stop of that row (read from the placeholders
// "s<column><stop>"), then waits for the four confirmations.

#include <array>

#include "core/util/Format.h"
#include "minigames/reels/AnimalsMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

bool SolveAnimals(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  for (int c = 0; c < AnimalsMiniGame::kColumns && host.Status() == kMiniGameActive; ++c) {
    const int target = AnimalsMiniGame::kTargetRows[c];
    SceneObject* animal = host.Find(FormatString("a%d", c + 1));
    SceneObject* row = host.Find(FormatString("p%d%d", target, c));
    SceneObject* slider = host.Find(FormatString("slider%d", c + 1));
    SceneObject* stop = host.Find(FormatString("s%d%d", c, target));
    if (animal == nullptr || row == nullptr || slider == nullptr || stop == nullptr) {
      *why = FormatString("column %d lacks its animal, slider or placeholders", c);
      return false;
    }
    if (animal->mCombinedTransform.mPosition.mX == row->mCombinedTransform.mPosition.mX &&
        animal->mCombinedTransform.mPosition.mY == row->mCombinedTransform.mPosition.mY)
      continue;
    // The knob's centre is its world origin; the pointer leads its left
    // edge, which the stop's placeholder marks.
    const ScenePoint from = slider->GetWorldOrigin();
    const ScenePoint to(stop->GetWorldOrigin().mX, from.mY);
    host.Drag(from, to, 8);
    host.Tick();
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 400)) *why = "every animal was moved to its row and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
