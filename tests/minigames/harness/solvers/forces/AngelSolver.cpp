// Plays the angel: a click on the zone every ten ticks outweighs the gust
// (one push a second), so the figure leans steadily to its limit.

#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

bool SolveAngel(MiniGamePlayer& host, std::string* why) {
  SceneObject* zone = host.Find("zona_klik");
  if (zone == nullptr) {
    *why = "no click zone \"zona_klik\"";
    return false;
  }
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  const ScenePoint target = MiniGamePlayer::CentreOf(*zone);
  for (int32_t round = 0; round < 600 && !IsSolved(host); ++round) {
    host.Click(target.mX, target.mY);
    host.Tick(10);
  }
  if (!IsSolved(host)) *why = "the figure never reached its lean";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
