// Plays the tubes: turns each tube with its button until it stands upright,
// carries it onto its place with two clicks, and once all six lie opens the
// valves in their order, waiting for each to finish turning.

#include <cmath>
#include <numbers>

#include "core/util/Format.h"
#include "minigames/routes/TubesMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

constexpr int kSettle = TubesMiniGame::kRestTicks + 5;

bool Upright(const SceneObject& tube) {
  return std::fabs(std::remainder(static_cast<double>(tube.mCombinedTransform.mAngle), 2.0 * std::numbers::pi)) < 0.1;
}

}  // namespace

bool SolveTubes(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* game = dynamic_cast<TubesMiniGame*>(host.Game());
  if (game == nullptr) {
    *why = "no tubes game";
    return false;
  }
  host.Tick();
  for (int k = 0; k < TubesMiniGame::kTubes; ++k) {
    if (game->IsPlaced(k)) continue;
    SceneObject* tube = host.Find(FormatString("tube%d", k + 1));
    SceneObject* place = host.Find(FormatString("glow%d", k + 1));
    const std::string button = FormatString("left%d", k + 1);
    if (tube == nullptr || place == nullptr || host.Find(button) == nullptr) {
      *why = FormatString("no tube%d, glow%d or %s", k + 1, k + 1, button.c_str());
      return false;
    }
    for (int turn = 0; turn < 4 && !Upright(*tube); ++turn) {
      host.ClickObject(button);
      host.Tick(kSettle);
    }
    host.ClickObject(tube->mId);
    const ScenePoint at = MiniGamePlayer::CentreOf(*place);
    host.Click(at.mX, at.mY);
    host.Tick(kSettle);
    if (!game->IsPlaced(k)) {
      *why = FormatString("tube%d was not laid", k + 1);
      return false;
    }
  }
  for (int v : TubesMiniGame::kOrder) {
    if (host.Status() != kMiniGameActive) break;
    host.ClickObject(FormatString("valve%d", v + 1));
    host.Tick(kSettle);
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "the valves were opened in order and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
