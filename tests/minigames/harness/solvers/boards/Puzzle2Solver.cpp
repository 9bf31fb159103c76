// Plays the tile-swap puzzle: the tiles' true positions from the scene, the
// position each tile stands on from where it is drawn; then, position by
// position, the tile that belongs there and the tile standing there are
// clicked one after the other. A tile found pulsing (selected before the
// room was left) is clicked first, which lets it go.

#include <array>

#include "core/util/Format.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

// The position whose point is nearest to the tile, -1 when none is found.
int StandsOn(MiniGamePlayer& host, const SceneObject& tile) {
  int best = -1;
  float bestDistance = 0;
  for (int k = 0; k < 16; ++k) {
    const SceneObject* position = host.Find(FormatString("Position%d", k + 1));
    if (position == nullptr) return -1;
    const float d = position->mCombinedTransform.mPosition.Distance(tile.mCombinedTransform.mPosition);
    if (best < 0 || d < bestDistance) {
      best = k;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

bool SolvePuzzle2(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  std::array<SceneObject*, 16> tiles{};
  std::array<int, 16> truePosition{};
  for (int i = 0; i < 16; ++i) {
    tiles[i] = host.Find(FormatString("Detail%d", i + 1));
    if (tiles[i] == nullptr || !tiles[i]->HasProperty("_iTruePosition")) {
      *why = FormatString("no Detail%d with a true position", i + 1);
      return false;
    }
    truePosition[i] = tiles[i]->GetIntProperty("_iTruePosition");
  }
  host.Tick();
  for (SceneObject* tile : tiles) {
    const auto* lit = dynamic_cast<const SceneGameObject*>(tile);
    if (lit == nullptr || !lit->mHighlight) continue;
    host.ClickObject(tile->mId);
    host.Tick();
  }
  for (int k = 0; k < 16 && host.Status() == kMiniGameActive; ++k) {
    int belongs = -1;
    int standing = -1;
    for (int i = 0; i < 16; ++i) {
      if (truePosition[i] == k) belongs = i;
      if (StandsOn(host, *tiles[i]) == k) standing = i;
    }
    if (belongs < 0 || standing < 0) {
      *why = FormatString("no tile belongs on or stands on position %d", k);
      return false;
    }
    if (belongs == standing) continue;
    if (belongs == 0 || standing == 0) {
      *why = "the first tile, which never moves, stands off its place";
      return false;
    }
    host.ClickObject(tiles[belongs]->mId);
    host.Tick();
    host.ClickObject(tiles[standing]->mId);
    host.Tick();
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "every tile was swapped home and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
