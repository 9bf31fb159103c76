// Plays the skull: for every piece not yet placed, turns the views with the
// left arrow until its position shows, clicks its lying piece, carries it
// onto the position and clicks again. Twins placed along the way are
// passed over.

#include "core/util/Format.h"
#include "minigames/fitting/SkullMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

bool SolveSkull(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* game = dynamic_cast<SkullMiniGame*>(host.Game());
  SceneObject* arrow = host.Find("LeftArrow");
  if (game == nullptr || arrow == nullptr) {
    *why = "no skull game or no left arrow";
    return false;
  }
  host.Tick();
  for (int i = 0; i < SkullMiniGame::kPieces && host.Status() == kMiniGameActive; ++i) {
    if (game->IsPlaced(i)) continue;
    SceneObject* lying = host.Find(FormatString("SkullLayDetail%d", i));
    SceneObject* position = host.Find(FormatString("SkullPosition%d", i));
    if (lying == nullptr || position == nullptr) continue;  // placed as a twin, if at all
    const ScenePoint turn = MiniGamePlayer::CentreOf(*arrow);
    for (int k = 0; k < SkullMiniGame::kViews && !position->mEffectiveVisible; ++k) host.Click(turn.mX, turn.mY);
    if (!position->mEffectiveVisible) {
      *why = FormatString("no view shows SkullPosition%d", i);
      return false;
    }
    const ScenePoint from = MiniGamePlayer::CentreOf(*lying);
    host.Click(from.mX, from.mY);
    if (game->GetHeld() != i) {
      *why = FormatString("a click on SkullLayDetail%d did not take it", i);
      return false;
    }
    const ScenePoint to = position->GetWorldOrigin();
    for (int step = 1; step <= 5; ++step) {
      host.MouseMove(from.mX + (to.mX - from.mX) * step / 5, from.mY + (to.mY - from.mY) * step / 5);
      host.Tick();
    }
    host.Click(to.mX, to.mY);
    host.Tick();
    if (!game->IsPlaced(i)) {
      *why = FormatString("piece %d was not placed on its position", i);
      return false;
    }
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "the pieces were placed and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
