// Plays the chain: reads each stage's "_iTruePosition" from the scene,
// carries every stage that stands elsewhere onto its place by two clicks
// (first moving aside a stage that holds that place), waits for the drop's
// animation to settle, then clicks the bag and waits for the run.

#include <cmath>

#include "core/util/Format.h"
#include "minigames/tracks/ChainRun.h"
#include "minigames/tracks/SequenceMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

using Element = SequenceMiniGame::Element;

// Two clicks: on the stage, then on the place's spot. A click that misses
// the stage hits nothing else of the game (no press lands on the bag).
bool Carry(MiniGamePlayer& host, SequenceMiniGame& game, Element stage, int32_t place) {
  SceneObject* object = host.Find(kChainElementNames[stage]);
  SceneObject* spot = host.Find(FormatString("Position%d", place));
  if (object == nullptr || spot == nullptr) return false;
  // The picture may be open at its centre: points around it are tried.
  const ScenePoint from = object->GetWorldOrigin();
  for (int ring = 0; ring < 4 && game.GetCarried() < 0; ++ring)
    for (int step = 0; step < (ring == 0 ? 1 : 8) && game.GetCarried() < 0; ++step)
      host.Click(from.mX + 8.0f * ring * std::cos(step * 0.785398f), from.mY + 8.0f * ring * std::sin(step * 0.785398f));
  if (game.GetCarried() < 0) return false;
  const ScenePoint to = spot->GetWorldOrigin();
  host.Click(to.mX, to.mY);
  if (game.GetCarried() >= 0) return false;
  return host.RunUntil([&] { return !game.IsRewindPending(); }, 1000);
}

}  // namespace

bool SolveSequence(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* game = dynamic_cast<SequenceMiniGame*>(host.Game());
  if (game == nullptr) {
    *why = "no sequence game";
    return false;
  }
  host.RunUntil([&] { return !game->IsRewindPending() && !game->IsRunning(); }, 1000);
  for (int round = 0; round < 6; ++round) {
    bool moved = false;
    for (Element stage : SequenceMiniGame::kStages) {
      SceneObject* object = host.Find(kChainElementNames[stage]);
      if (object == nullptr) {
        *why = FormatString("no %s", kChainElementNames[stage]);
        return false;
      }
      const int32_t home = object->GetIntProperty("_iTruePosition");
      if (game->GetCurrentPosition(stage) == home) continue;
      int32_t target = home;
      if (game->IsOccupied(home)) {
        // Another stage holds the place: it goes to the first free one.
        Element holder = stage;
        for (Element other : SequenceMiniGame::kStages)
          if (game->GetCurrentPosition(other) == home) holder = other;
        if (holder == stage) {
          *why = FormatString("the place of %s is held by a fixed element", kChainElementNames[stage]);
          return false;
        }
        int32_t free = 0;
        while (free < SequenceMiniGame::kPositions && game->IsOccupied(free)) ++free;
        if (!Carry(host, *game, holder, free)) {
          *why = FormatString("could not move %s aside", kChainElementNames[holder]);
          return false;
        }
      }
      if (!Carry(host, *game, stage, target)) {
        *why = FormatString("could not carry %s to place %d", kChainElementNames[stage], target);
        return false;
      }
      moved = true;
    }
    if (!moved) break;
  }
  SceneObject* bag = host.Find("meshok_na_polke");
  if (bag == nullptr) {
    *why = "no bag";
    return false;
  }
  const ScenePoint at = bag->GetWorldOrigin();
  host.Click(at.mX, at.mY);
  if (!game->IsRunning() && !IsSolved(host)) {
    *why = "the bag did not start the run";
    return false;
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 3000)) *why = "the run did not reach the jaws";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
