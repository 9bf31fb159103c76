// Plays the chaplet: for every detail not yet placed, a click on one of its
// parts picks it up and a click on its finish spot puts it down there.

#include "core/util/Format.h"
#include "minigames/fitting/ChapletMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

bool SolveChaplet(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* game = dynamic_cast<ChapletMiniGame*>(host.Game());
  if (game == nullptr) {
    *why = "no chaplet game";
    return false;
  }
  for (int i = 0; i < ChapletMiniGame::kDetails && host.Status() == kMiniGameActive; ++i) {
    if (game->IsPlaced(i)) continue;
    SceneObject* part = host.Find(FormatString("Det%dPart1", i + 1));
    SceneObject* finish = host.Find(FormatString("Det%dFinish", i + 1));
    if (part == nullptr || finish == nullptr) {
      *why = FormatString("no Det%dPart1 or Det%dFinish", i + 1, i + 1);
      return false;
    }
    // A glide home still under way ends first, so the part is where it is
    // drawn to rest.
    host.RunUntil([&] { return !game->IsReturning(i); }, 200);
    const ScenePoint at = MiniGamePlayer::CentreOf(*part);
    host.Click(at.mX, at.mY);
    if (!game->IsHeld(i)) {
      *why = FormatString("a click on Det%dPart1 did not pick detail %d up", i + 1, i + 1);
      return false;
    }
    const ScenePoint to = finish->GetWorldOrigin();
    for (int step = 1; step <= 5; ++step) {
      host.MouseMove(at.mX + (to.mX - at.mX) * step / 5, at.mY + (to.mY - at.mY) * step / 5);
      host.Tick();
    }
    host.Click(to.mX, to.mY);
    host.Tick();
    if (!game->IsPlaced(i)) {
      *why = FormatString("detail %d was not placed on its spot", i + 1);
      return false;
    }
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "every detail was placed and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
