// Plays the rollers: clicks each roller in turn and waits for its segment
// to end, round after round, until every roller has locked (a locked
// roller takes no clicks). A roller whose win frame no segment reaches
// never locks: the solver gives up after as many rounds as there are
// segments and one more.

#include "core/util/Format.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

// A segment of a long strip at the slowest frame time still ends within it.
constexpr int kSegmentLimit = 2000;

}  // namespace

bool SolveRollers(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  SceneObject* counts = host.Find("rollers_anim");
  const int rollers = counts != nullptr ? counts->GetIntProperty("count_rollers") : 0;
  const int segments = counts != nullptr ? counts->GetIntProperty("count_anim") : 0;
  for (int round = 0; round <= segments && !IsSolved(host); ++round) {
    for (int i = 1; i <= rollers && !IsSolved(host); ++i) {
      SceneObject* roller = host.Find(FormatString("anim_%d", i));
      if (roller == nullptr) continue;
      const ScenePoint at = MiniGamePlayer::CentreOf(*roller);
      host.Click(at.mX, at.mY);
      host.Tick();
      host.RunUntil([&] { return !roller->mPlayer.IsRunning(); }, kSegmentLimit);
      host.Tick();
    }
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "every roller was turned through its segments and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
