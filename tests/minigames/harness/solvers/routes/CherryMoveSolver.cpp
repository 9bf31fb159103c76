// Plays the cherry move: for each right step, from the piece's cell to the
// next cell of the path, points at the link nearest the middle of the two
// cells (lighting it), clicks, and waits for the step to end.

#include <limits>

#include "core/util/Format.h"
#include "minigames/routes/CherryMoveMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

bool SolveCherryMove(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* game = dynamic_cast<CherryMoveMiniGame*>(host.Game());
  if (game == nullptr) {
    *why = "no cherry-move game";
    return false;
  }
  for (int step = 0; step < 3 * CherryMoveMiniGame::kParts && host.Status() == kMiniGameActive; ++step) {
    if (!host.RunUntil([&] { return !game->IsMoving(); }, 2000)) break;
    const int k = game->GetCorrectSteps();
    if (k >= CherryMoveMiniGame::kParts) break;
    const ScenePoint from = game->CellCentre(game->GetColumn(), game->GetRow());
    const ScenePoint d = CherryMoveMiniGame::PathStep(k);
    const ScenePoint to = game->CellCentre(game->GetColumn() + static_cast<int>(d.mX), game->GetRow() + static_cast<int>(d.mY));
    const ScenePoint middle((from.mX + to.mX) / 2, (from.mY + to.mY) / 2);
    SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < CherryMoveMiniGame::kLinks; ++i) {
      SceneObject* link = host.Find(FormatString("glow%d", i));
      if (link == nullptr) continue;
      const float distance = link->mCombinedTransform.mPosition.Distance(middle);
      if (distance < bestDistance) {
        best = link;
        bestDistance = distance;
      }
    }
    if (best == nullptr) {
      *why = "no link glows";
      return false;
    }
    const ScenePoint aim = MiniGamePlayer::CentreOf(*best);
    host.Click(aim.mX, aim.mY);
    host.Tick();
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 100))
    *why = FormatString("%d right steps and the game was not won", game->GetCorrectSteps());
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
