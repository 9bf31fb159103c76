// Plays put-the-right-place: for each place in turn whose own object stands
// elsewhere, that object is clicked and then the object standing on the
// place, and the solver waits for the exchange to land.

#include "core/util/Format.h"
#include "minigames/boards/PutTheRightPlaceMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

bool SolvePutTheRightPlace(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* game = dynamic_cast<PutTheRightPlaceMiniGame*>(host.Game());
  if (game == nullptr) {
    *why = "no put-the-right-place game";
    return false;
  }
  const std::string prefix = GetProperty(*game, "_sPrefix");
  SceneObject* objects[10];
  for (int i = 0; i < 10; ++i) {
    objects[i] = host.Find(FormatString("%sobject%d", prefix, i));
    if (objects[i] == nullptr) {
      *why = FormatString("no %sobject%d", prefix, i);
      return false;
    }
  }
  for (int i = 0; i < 10 && host.Status() == kMiniGameActive; ++i) {
    if (game->PlaceOf(i) == i) continue;
    int there = -1;
    for (int j = 0; j < 10; ++j)
      if (game->PlaceOf(j) == i) there = j;
    if (there < 0) {
      *why = FormatString("nothing stands on place %d", i);
      return false;
    }
    host.ClickObject(objects[i]->mId);
    host.ClickObject(objects[there]->mId);
    host.Tick();
    if (!host.RunUntil([&] { return !game->IsSwapping(); }, 200)) {
      *why = "an exchange never landed";
      return false;
    }
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "every object was sent home and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
