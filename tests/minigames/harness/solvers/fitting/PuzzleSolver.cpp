// Plays the jigsaw: presses on a piece still off its outline, carries
// whatever piece off its outline the game hands over (the one drawn on top
// there) onto its own outline and lets go, until every piece lies on its
// outline; then waits for the win.

#include <vector>

#include "core/util/Format.h"
#include "minigames/fitting/PuzzleMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

// Points tried on a piece: its middle, then towards its corners.
std::vector<ScenePoint> GrabPoints(const SceneObject& piece) {
  const SceneQuad quad = piece.GetWorldQuad();
  const ScenePoint centre = MiniGamePlayer::CentreOf(piece);
  std::vector<ScenePoint> points = {centre};
  for (float share : {0.3f, 0.6f})
    for (const FloatPoint& corner : quad.mCorners)
      points.push_back(ScenePoint(centre.mX + share * (corner.mX - centre.mX), centre.mY + share * (corner.mY - centre.mY)));
  return points;
}

}  // namespace

bool SolvePuzzle(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* game = dynamic_cast<PuzzleMiniGame*>(host.Game());
  if (game == nullptr) {
    *why = "no jigsaw game";
    return false;
  }
  const auto piece = [&](int i) { return host.Find(FormatString("piece%d", i + 1)); };
  const auto outline = [&](int i) { return host.Find(FormatString("_piece%d", i + 1)); };
  for (int i = 0; i < PuzzleMiniGame::kPieces; ++i) {
    if (piece(i) == nullptr || outline(i) == nullptr) {
      *why = FormatString("no piece%d or its outline", i + 1);
      return false;
    }
  }
  const auto onOutline = [&](int i) {
    return piece(i)->GetWorldOrigin().Distance(outline(i)->GetWorldOrigin()) < 1.0f;
  };
  for (int round = 0; round < 4 * PuzzleMiniGame::kPieces && host.Status() == kMiniGameActive; ++round) {
    int k = 0;
    while (k < PuzzleMiniGame::kPieces && onOutline(k)) ++k;
    if (k == PuzzleMiniGame::kPieces) break;
    bool laid = false;
    for (const ScenePoint& press : GrabPoints(*piece(k))) {
      host.MouseMove(press.mX, press.mY);
      host.MouseDown(press.mX, press.mY);
      const int j = game->GetHeld();
      if (j < 0 || onOutline(j)) {
        host.MouseUp(press.mX, press.mY);
        continue;
      }
      const ScenePoint from = piece(j)->GetWorldOrigin();
      const ScenePoint to = outline(j)->GetWorldOrigin();
      for (int step = 1; step <= 10; ++step) {
        host.MouseMove(from.mX + (to.mX - from.mX) * step / 10, from.mY + (to.mY - from.mY) * step / 10);
        host.Tick();
      }
      host.MouseUp(to.mX, to.mY);
      host.Tick();
      laid = true;
      break;
    }
    if (!laid) {
      *why = FormatString("no piece off its outline could be taken on piece%d", k + 1);
      return false;
    }
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "every piece lies on its outline and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
