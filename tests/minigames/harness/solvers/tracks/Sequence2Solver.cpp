// Plays the generic chain: reads every item's true slot from the game's
// items (as the scene gives them), drags each mobile item that stands
// elsewhere onto it by two clicks (first moving aside a mobile item that
// holds that slot), then hovers and clicks the bag and waits for the run.

#include "core/util/Format.h"
#include "minigames/tracks/Sequence2MiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

// Hover and press on the item's select object, then on the slot.
bool Drag(MiniGamePlayer& host, Sequence2MiniGame& game, int32_t item, int32_t slot) {
  const ScenePoint from = host.CentreOf(*game.GetItems()[item].select);
  host.Click(from.mX, from.mY);
  if (!game.IsDragging() || game.GetHovered() != item) return false;
  const ScenePoint to = host.CentreOf(*game.GetSlots()[slot].object);
  host.MouseMove(to.mX, to.mY);
  host.Tick();
  host.Click(to.mX, to.mY);
  host.Tick();
  return !game.IsDragging() && game.GetItems()[item].current == slot;
}

int32_t FirstFreeSlot(const Sequence2MiniGame& game) {
  for (const auto& slot : game.GetSlots())
    if (slot.item < 0) return slot.index;
  return -1;
}

}  // namespace

bool SolveSequence2(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* game = dynamic_cast<Sequence2MiniGame*>(host.Game());
  if (game == nullptr || game->GetItems().empty()) {
    *why = "no sequence2 game or no items";
    return false;
  }
  host.RunUntil([&] { return game->GetRunState() == Sequence2MiniGame::kIdle; }, 2000);
  const int32_t count = static_cast<int32_t>(game->GetItems().size());
  for (int32_t i = 0; i < count; ++i) {
    const auto& item = game->GetItems()[i];
    if (!item.mobile || item.current == item.truePosition) continue;
    const int32_t home = item.truePosition;
    if (home < 0 || home >= static_cast<int32_t>(game->GetSlots().size())) {
      *why = FormatString("%s belongs on no slot", item.name);
      return false;
    }
    const int32_t holder = game->GetSlots()[home].item;
    if (holder >= 0) {
      const int32_t free = FirstFreeSlot(*game);
      if (!game->GetItems()[holder].mobile || free < 0 || !Drag(host, *game, holder, free)) {
        *why = FormatString("could not clear slot %d for %s", home, item.name);
        return false;
      }
    }
    if (!Drag(host, *game, i, home)) {
      *why = FormatString("could not drag %s onto slot %d", item.name, home);
      return false;
    }
  }
  SceneObject* bag = host.Find("meshok_na_polke");
  if (bag == nullptr) {
    *why = "no bag";
    return false;
  }
  const ScenePoint at = host.CentreOf(*bag);
  host.MouseMove(at.mX, at.mY);
  host.Click(at.mX, at.mY);
  if (game->GetRunState() != Sequence2MiniGame::kRunning) {
    *why = "the bag did not start the run";
    return false;
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 3000))
    *why = FormatString("the run ended in state %d at item %d", game->GetRunState(), game->GetRunItem());
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
