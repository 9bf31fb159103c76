// Plays the spider: for each cell c<n> in turn, when gem s<n> is not on it,
// the gem is clicked and then the gem standing on c<n>, and the solver
// waits until both have glided into their new cells.

#include "core/util/Format.h"
#include "minigames/boards/SpiderMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

// The gem whose position is nearest to the cell's.
SceneObject* GemOn(MiniGamePlayer& host, const SceneObject& cell) {
  SceneObject* best = nullptr;
  float bestDistance = 0;
  for (int n = 1; n <= 7; ++n) {
    SceneObject* gem = host.Find(FormatString("s%d", n));
    const float d = gem->mCombinedTransform.mPosition.Distance(cell.mCombinedTransform.mPosition);
    if (best == nullptr || d < bestDistance) {
      best = gem;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

bool SolveSpider(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* spider = dynamic_cast<SpiderMiniGame*>(host.Game());
  if (spider == nullptr) {
    *why = "no spider game";
    return false;
  }
  for (int n = 1; n <= 7; ++n) {
    if (host.Find(FormatString("s%d", n)) == nullptr || host.Find(FormatString("c%d", n)) == nullptr) {
      *why = FormatString("no gem s%d or cell c%d", n, n);
      return false;
    }
  }
  for (int n = 1; n <= 7 && host.Status() == kMiniGameActive; ++n) {
    SceneObject* gem = host.Find(FormatString("s%d", n));
    SceneObject* there = GemOn(host, *host.Find(FormatString("c%d", n)));
    if (there == gem) continue;
    const ScenePoint from = gem->mCombinedTransform.mPosition;
    const ScenePoint to = there->mCombinedTransform.mPosition;
    host.Click(host.Game()->mWorldMatrix.TransformPoint(from).mX, host.Game()->mWorldMatrix.TransformPoint(from).mY);
    host.Click(host.Game()->mWorldMatrix.TransformPoint(to).mX, host.Game()->mWorldMatrix.TransformPoint(to).mY);
    host.Tick();
    if (!host.RunUntil([&] { return !spider->IsMoving(); }, 500)) {
      *why = "a gem never arrived";
      return false;
    }
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "every gem was sent to its cell and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
