// Plays the poisons: a cover found open (its flask standing uncovered) gets
// its partner opened first; then for every pair whose flasks still stand,
// the two covers of flasks 2k and 2k + 1, each once nothing fades any more.

#include "core/util/Format.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

bool AnyFading(MiniGamePlayer& host) {
  for (int i = 0; i < 16; ++i) {
    for (const char* format : {"poison%d", "poisonCover%d"}) {
      const SceneObject* object = host.Find(FormatString(format, i));
      if (object != nullptr && object->mCurrentEffect != nullptr) return true;
    }
  }
  return false;
}

// The opened cover's fade, the judging on the tick after, and the fades the
// judging started.
void Settle(MiniGamePlayer& host) {
  host.RunUntil([&] { return !AnyFading(host); }, 500);
  host.Tick(2);
  host.RunUntil([&] { return !AnyFading(host); }, 500);
  host.Tick();
}

}  // namespace

bool SolvePoisons(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  Settle(host);
  for (int i = 0; i < 16; ++i) {
    const SceneObject* flask = host.Find(FormatString("poison%d", i));
    const SceneObject* cover = host.Find(FormatString("poisonCover%d", i));
    if (flask != nullptr && cover != nullptr && flask->IsEffectivelyVisible() && !cover->IsEffectivelyVisible()) {
      host.ClickObject(FormatString("poisonCover%d", i ^ 1));
      Settle(host);
      break;
    }
  }
  for (int round = 0; round < 2 && host.Status() == kMiniGameActive; ++round) {
    for (int i = 0; i < 16 && host.Status() == kMiniGameActive; ++i) {
      const SceneObject* flask = host.Find(FormatString("poison%d", i));
      const SceneObject* cover = host.Find(FormatString("poisonCover%d", i));
      if (flask == nullptr || cover == nullptr) {
        *why = FormatString("no poison%d or poisonCover%d", i, i);
        return false;
      }
      if (!flask->IsEffectivelyVisible() || !cover->IsEffectivelyVisible()) continue;
      Settle(host);
      host.ClickObject(cover->mId);
    }
    Settle(host);
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 100)) *why = "every pair was opened and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
