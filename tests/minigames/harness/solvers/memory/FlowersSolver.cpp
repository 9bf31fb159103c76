// Plays the flowers: every dark flower pressed in ascending order, which
// keeps the groups' order; a round that ended in a reset (a state restored
// out of step) waits for the glows to fade and plays again.

#include "core/util/Format.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

bool AnyGlowFading(MiniGamePlayer& host) {
  for (int i = 0; i < 9; ++i) {
    const SceneObject* glow = host.Find(FormatString("glow%d", i));
    if (glow != nullptr && glow->mCurrentEffect != nullptr) return true;
  }
  return false;
}

}  // namespace

bool SolveFlowers(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  for (int round = 0; round < 3 && host.Status() == kMiniGameActive; ++round) {
    host.RunUntil([&] { return !AnyGlowFading(host); }, 500);
    for (int i = 0; i < 9; ++i) {
      const SceneObject* glow = host.Find(FormatString("glow%d", i));
      if (glow == nullptr) {
        *why = FormatString("no glow%d", i);
        return false;
      }
      if (glow->IsEffectivelyVisible()) continue;
      if (!host.ClickObject(FormatString("button%d", i))) {
        *why = FormatString("no button%d", i);
        return false;
      }
      host.Tick();
    }
    host.Tick();
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "the flowers were pressed and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
