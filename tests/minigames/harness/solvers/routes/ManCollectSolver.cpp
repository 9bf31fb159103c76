// Plays the man-collect game: clicks the figure (station 0), then the next
// station in order, and waits until the trip has ended; after the third
// station the figure walks on to the fourth by itself, which wins.

#include "core/util/Format.h"
#include "minigames/routes/ManCollectMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

bool SolveManCollect(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* game = dynamic_cast<ManCollectMiniGame*>(host.Game());
  if (game == nullptr) {
    *why = "no man-collect game";
    return false;
  }
  constexpr int kTripLimit = 20000;
  for (int trip = 0; trip < 8 && host.Status() == kMiniGameActive; ++trip) {
    if (!host.RunUntil([&] { return !game->IsTravelling() || IsSolved(host); }, kTripLimit)) break;
    if (IsSolved(host)) break;
    const int next = game->GetStep() + 1;
    if (!host.ClickObject("object0") || !host.ClickObject(FormatString("object%d", next))) {
      *why = FormatString("no object0 or object%d", next);
      return false;
    }
    host.Tick();
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, kTripLimit))
    *why = FormatString("the figure collected up to station %d and the game was not won", game->GetStep());
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
