// Plays the seeds: each seed still lying is taken by a click on its
// takeable copy and put down by a click on its target, in index order.

#include "core/util/Format.h"
#include "minigames/carry/SeedMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

bool SolveSeed(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* game = dynamic_cast<SeedMiniGame*>(host.Game());
  if (game == nullptr) {
    *why = "no seed game";
    return false;
  }
  for (int i = 0; i < SeedMiniGame::kCount && host.Status() == kMiniGameActive; ++i) {
    SceneObject* takeable = host.Find(FormatString("object_to_take%d", i));
    if (takeable == nullptr) {
      *why = FormatString("no object_to_take%d", i);
      return false;
    }
    if (!takeable->IsEffectivelyVisible()) continue;
    const ScenePoint from = MiniGamePlayer::CentreOf(*takeable);
    host.Click(from.mX, from.mY);
    if (game->GetCarried() != i) {
      *why = FormatString("a click on seed %d took %d", i, game->GetCarried());
      return false;
    }
    // The target is in the game's own space; the pointer goes on the screen.
    const ScenePoint target = game->GetTarget(i);
    SceneQuad spot;
    for (FloatPoint& corner : spot.mCorners) corner = FloatPoint{target.mX, target.mY};
    const FloatPoint onScreen = game->QuadToWorld(spot).mCorners[0];
    const ScenePoint to(onScreen.mX, onScreen.mY);
    host.MouseMove(to.mX, to.mY);
    host.Click(to.mX, to.mY);
    host.Tick();
  }
  if (!host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 2000)) {
    *why = "the seeds were put home but the game did not finish";
    return false;
  }
  return true;
}

}  // namespace Orvo::mgtest
