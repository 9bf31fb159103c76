// Plays the gun puzzle: takes a piece whose outline still hides (the game
// hands over the lowest-numbered piece under the pointer), carries it onto
// its own outline keeping the grab offset, and waits out the fade; nine
// drops win.

#include "core/util/Format.h"
#include "minigames/carry/GunPuzzleMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

bool SolveGunPuzzle(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* game = dynamic_cast<GunPuzzleMiniGame*>(host.Game());
  if (game == nullptr) {
    *why = "no gun puzzle";
    return false;
  }
  constexpr int kPieces = GunPuzzleMiniGame::kPieces;
  for (int round = 0; round < 3 * kPieces && host.Status() == kMiniGameActive; ++round) {
    int next = -1;
    for (int i = 0; i < kPieces && next < 0; ++i) {
      SceneObject* outline = host.Find(FormatString("ap%d", i));
      if (outline == nullptr || host.Find(FormatString("p%d", i)) == nullptr) {
        *why = FormatString("no p%d or ap%d", i, i);
        return false;
      }
      if (!outline->IsEffectivelyVisible()) next = i;
    }
    if (next < 0) break;
    host.RunUntil([&] { return !game->IsBusy(); }, 100);
    host.Tick();
    const ScenePoint from = host.Find(FormatString("p%d", next))->GetWorldOrigin();
    host.Click(from.mX, from.mY);
    const int held = game->GetHeld();
    if (held < 0) {
      *why = FormatString("p%d could not be taken", next);
      return false;
    }
    const ScenePoint piece = host.Find(FormatString("p%d", held))->GetWorldOrigin();
    const ScenePoint outline = host.Find(FormatString("ap%d", held))->GetWorldOrigin();
    const ScenePoint to(from.mX + outline.mX - piece.mX, from.mY + outline.mY - piece.mY);
    host.Tick();
    host.MouseMove(to.mX, to.mY);
    host.Click(to.mX, to.mY);
    host.Tick(GunPuzzleMiniGame::kSlideTicks + 2);
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "every piece was dropped on its outline and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
