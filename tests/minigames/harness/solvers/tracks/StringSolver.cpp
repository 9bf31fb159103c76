// Plays the string: node k belongs on snap kCycle[k]. Presses around a node
// still off its place, carries whatever node off its place the game grabs
// there onto its own snap and lets go, until every node lies on its snap.

#include <cmath>
#include <vector>

#include "core/util/Format.h"
#include "minigames/tracks/StringMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

// Grab points tried around a node's origin: the origin, then rings of 20,
// 32 and 44 px every 30 degrees (the grab reaches 50 px).
std::vector<ScenePoint> GrabOffsets() {
  std::vector<ScenePoint> offsets = {ScenePoint(0, 0)};
  for (float radius : {20.0f, 32.0f, 44.0f})
    for (int step = 0; step < 12; ++step)
      offsets.push_back(ScenePoint(radius * std::cos(step * 0.5235988f), radius * std::sin(step * 0.5235988f)));
  return offsets;
}

}  // namespace

bool SolveString(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* game = dynamic_cast<StringMiniGame*>(host.Game());
  if (game == nullptr) {
    *why = "no string game";
    return false;
  }
  const auto node = [&](int k) { return host.Find(FormatString("node%d", k)); };
  const auto target = [&](int k) { return host.Find(FormatString("snap%d", StringMiniGame::kCycle[k])); };
  for (int k = 0; k < StringMiniGame::kNodes; ++k) {
    if (node(k) == nullptr || target(k) == nullptr) {
      *why = FormatString("no node%d or its snap", k);
      return false;
    }
  }
  const auto onTarget = [&](int k) {
    return node(k)->GetWorldOrigin().Distance(target(k)->GetWorldOrigin()) < 1.0f;
  };
  // Each round lays one node: the first off its place is pressed around;
  // whichever node off its place the game hands over (nodes on top win) is
  // carried onto its own snap.
  for (int round = 0; round < 4 * StringMiniGame::kNodes && host.Status() == kMiniGameActive; ++round) {
    int k = 0;
    while (k < StringMiniGame::kNodes && onTarget(k)) ++k;
    if (k == StringMiniGame::kNodes) break;
    const ScenePoint origin = node(k)->GetWorldOrigin();
    bool laid = false;
    for (const ScenePoint& offset : GrabOffsets()) {
      const ScenePoint press(origin.mX + offset.mX, origin.mY + offset.mY);
      host.MouseDown(press.mX, press.mY);
      const int j = game->GetDragged();
      if (j < 0 || onTarget(j)) {
        host.MouseUp(press.mX, press.mY);
        continue;
      }
      const ScenePoint from = node(j)->GetWorldOrigin();
      const ScenePoint to = target(j)->GetWorldOrigin();
      for (int step = 1; step <= 10; ++step) {
        host.MouseMove(press.mX + (to.mX - from.mX) * step / 10, press.mY + (to.mY - from.mY) * step / 10);
        host.Tick();
      }
      host.MouseUp(press.mX + to.mX - from.mX, press.mY + to.mY - from.mY);
      host.Tick();
      laid = true;
      break;
    }
    if (!laid) {
      *why = FormatString("no node off its place could be grabbed around node%d", k);
      return false;
    }
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "every node was laid on its snap and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
