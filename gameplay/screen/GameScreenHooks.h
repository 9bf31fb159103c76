#pragma once

// What the game screen asks of its parts that are built on top of it: the
// hint bar, the hint button's action and the front end's dialogs. They are
// installed before the screen is built (gameplay/hints/InstalledHooks.h) or
// later with cGame::SetHooks; without them the screen skips the call (no
// hint is ever ready, no dialog opens).

#include <cstdint>

namespace Orvo {

class cGame;

// The dialogs the game screen opens over itself, owned by the front end.
enum class GameDialog { kPauseMenu, kMap, kJournal };

class GameScreenHooks {
 public:
  virtual ~GameScreenHooks() = default;

  // ---- Hint bar ----
  // Binds the bar to the interface scene with its recharge time and empties
  // it; called when the hooks are installed.
  virtual void ResetHintBar(cGame& /*game*/, int32_t /*rechargeMs*/) {}
  // One update of the bar's charge.
  virtual void TickHintBar(cGame& /*game*/) {}
  virtual bool IsHintReady(cGame& /*game*/) { return false; }
  virtual void SpendHint(cGame& /*game*/) {}
  // The bar turns ready at its next tick.
  virtual void ChargeHintNow(cGame& /*game*/) {}

  // ---- Hints ----
  virtual void ShowHint(cGame& /*game*/) {}

  // ---- Dialogs ----
  // Shows the dialog with the game screen as its owner.
  virtual void OpenDialog(cGame& /*game*/, GameDialog /*dialog*/) {}
};

}  // namespace Orvo
