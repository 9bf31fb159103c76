// Plays the domino: every loose bone lying on a cell other than its own
// (DominoMiniGame::kSolution) is first carried to a free parking place; then
// each bone off its cell is picked up and dropped on the centre of its cell,
// which is free by then, two clicks a bone.

#include "core/util/Format.h"
#include "minigames/carry/DominoMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

ScenePoint DominoCellAt(MiniGamePlayer& host, int cell) {
  SceneObject* place = host.Find(FormatString("cp%d%d", cell / 3, cell % 3));
  return place != nullptr ? place->GetWorldOrigin() : ScenePoint(-1000, -1000);
}

bool DominoNear(const ScenePoint& a, const ScenePoint& b) { return a.Distance(b) < 1.0f; }

// Two clicks: on the bone, then at the point.
void DominoCarry(MiniGamePlayer& host, SceneObject& bone, const ScenePoint& to) {
  const ScenePoint from = bone.GetWorldOrigin();
  host.Click(from.mX, from.mY);
  host.Tick();
  host.MouseMove(to.mX, to.mY);
  host.Click(to.mX, to.mY);
  host.Tick();
}

}  // namespace

bool SolveDomino(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  if (dynamic_cast<DominoMiniGame*>(host.Game()) == nullptr) {
    *why = "no domino game";
    return false;
  }
  SceneObject* bones[kDominoBones];
  for (int i = 0; i < kDominoBones; ++i) {
    bones[i] = host.Find(FormatString("b%d", i + 1));
    if (bones[i] == nullptr) {
      *why = FormatString("no b%d", i + 1);
      return false;
    }
  }
  const auto onOwnCell = [&](int i) {
    return DominoNear(bones[i]->GetWorldOrigin(), DominoCellAt(host, DominoMiniGame::kSolution[i]));
  };
  // Clear the cells of bones lying on the wrong ones.
  for (int i = 0; i < kDominoBones; ++i) {
    if (onOwnCell(i)) continue;
    for (int cell = 0; cell < kDominoCells; ++cell) {
      if (!DominoNear(bones[i]->GetWorldOrigin(), DominoCellAt(host, cell))) continue;
      for (int j = 0; j < kDominoParkings; ++j) {
        const ScenePoint parking = host.Find(FormatString("pp%d", j + 1))->GetWorldOrigin();
        bool taken = false;
        for (SceneObject* other : bones) taken = taken || DominoNear(other->GetWorldOrigin(), parking);
        if (taken) continue;
        DominoCarry(host, *bones[i], parking);
        break;
      }
    }
  }
  for (int i = 0; i < kDominoBones && host.Status() == kMiniGameActive; ++i)
    if (!onOwnCell(i)) DominoCarry(host, *bones[i], DominoCellAt(host, DominoMiniGame::kSolution[i]));
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "every bone lies on its cell and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
