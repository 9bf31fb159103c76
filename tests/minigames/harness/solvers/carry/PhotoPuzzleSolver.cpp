// Plays the photo puzzle: every photo lying on another's position is taken
// back to the table first (a click on it, a click on empty table); then each
// photo still on the table is taken from its element and put on its own
// position, two clicks a photo, the pointer moved as a player moves it.

#include "core/util/Format.h"
#include "minigames/carry/PhotoPuzzleMiniGame.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

void PhotoClick(MiniGamePlayer& host, const ScenePoint& at) {
  host.MouseMove(at.mX, at.mY);
  host.Click(at.mX, at.mY);
  host.Tick();
}

}  // namespace

bool SolvePhotoPuzzle(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* game = dynamic_cast<PhotoPuzzleMiniGame*>(host.Game());
  if (game == nullptr) {
    *why = "no photo puzzle";
    return false;
  }
  host.Tick();
  const int count = game->GetCount();
  // Empty table: just inside the area's top left corner, away from every part.
  ScenePoint empty = host.Game()->GetWorldOrigin();
  if (SceneObject* area = host.Find(host.Game()->mId + "_area")) {
    const SceneQuad quad = area->GetWorldQuad();
    empty = ScenePoint(quad.mCorners[0].mX + 15, quad.mCorners[0].mY + 15);
  }
  for (int i = 0; i < count; ++i) {
    const PhotoPuzzleMiniGame::PhotoRecord& photo = game->GetPhoto(i);
    if (photo.state != 1 || photo.object == nullptr) continue;
    PhotoClick(host, photo.object->GetWorldOrigin());
    PhotoClick(host, empty);
  }
  for (int i = 0; i < count && host.Status() == kMiniGameActive; ++i) {
    if (game->GetPhoto(i).state == 2) continue;
    SceneObject* element = host.Find(FormatString("elem_%d", i + 1));
    SceneObject* position = host.Find(FormatString("pos_%d", i + 1));
    if (element == nullptr || position == nullptr) {
      *why = FormatString("no elem_%d or pos_%d", i + 1, i + 1);
      return false;
    }
    PhotoClick(host, element->GetWorldOrigin());
    if (game->GetHeld() != i) {
      *why = FormatString("elem_%d did not give its photo", i + 1);
      return false;
    }
    PhotoClick(host, position->GetWorldOrigin());
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "every photo lies on its position and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
