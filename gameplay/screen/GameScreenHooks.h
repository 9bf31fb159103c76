#pragma once

// What the game screen asks of its parts that are built on top of it: the
// hint bar, the hint button's action, the front end's dialogs, and the
// keyboard with the debug keys. They install themselves with
// cGame::SetHooks; until then the screen skips the call (no hint is ever
// ready, no dialog opens, keys reach only the scenes).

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
  virtual void ResetHintBar(cGame& game, int32_t rechargeMs) {
    (void)game;
    (void)rechargeMs;
  }
  // One update of the bar's charge.
  virtual void TickHintBar(cGame& game) { (void)game; }
  virtual bool IsHintReady(cGame& game) {
    (void)game;
    return false;
  }
  virtual void SpendHint(cGame& game) { (void)game; }
  // The bar turns ready at its next tick.
  virtual void ChargeHintNow(cGame& game) { (void)game; }

  // ---- Hints ----
  virtual void ShowHint(cGame& game) { (void)game; }

  // ---- Dialogs ----
  // Shows the dialog with the game screen as its owner.
  virtual void OpenDialog(cGame& game, GameDialog dialog) {
    (void)game;
    (void)dialog;
  }

  // ---- Keys ----
  // True when the key was a debug key, which the scenes then do not see.
  virtual bool KeyDown(cGame& game, int32_t key) {
    (void)game;
    (void)key;
    return false;
  }
  virtual bool KeyUp(cGame& game, int32_t key) {
    (void)game;
    (void)key;
    return false;
  }
  virtual bool KeyChar(cGame& game, wchar_t character) {
    (void)game;
    (void)character;
    return false;
  }
  // Shows or hides the exit zones of the new location.
  virtual void ApplyExitZones(cGame& game) { (void)game; }
};

}  // namespace Orvo
