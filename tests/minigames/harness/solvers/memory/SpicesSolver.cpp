// Plays the spices: closes a pot found open, then opens the two pots of
// every pair that still stands, 2k and then 2k + 1, with a tick between.

#include "core/util/Format.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

// The lid that answers clicks: the closed one when it is shown.
const SceneObject* LidOf(MiniGamePlayer& host, int i) {
  const SceneObject* closed = host.Find(FormatString("cover_closed%d", i));
  if (closed != nullptr && closed->IsEffectivelyVisible()) return closed;
  return host.Find(FormatString("cover_opened%d", i));
}

bool IsThere(MiniGamePlayer& host, int i) {
  const SceneObject* pot = host.Find(FormatString("pot%d", i));
  return pot != nullptr && pot->IsEffectivelyVisible() && pot->mCurrentEffect == nullptr;
}

}  // namespace

bool SolveSpices(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  for (int i = 0; i < 14; ++i) {
    const SceneObject* opened = host.Find(FormatString("cover_opened%d", i));
    if (opened == nullptr || LidOf(host, i) == nullptr) {
      *why = FormatString("pot %d has no lids", i);
      return false;
    }
    if (IsThere(host, i) && opened->IsEffectivelyVisible()) {
      host.ClickObject(opened->mId);
      host.Tick();
    }
  }
  for (int k = 0; k < 7 && host.Status() == kMiniGameActive; ++k) {
    for (int i : {2 * k, 2 * k + 1}) {
      if (!IsThere(host, i)) continue;
      host.ClickObject(LidOf(host, i)->mId);
      host.Tick();
    }
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 100)) *why = "every pair was opened and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
