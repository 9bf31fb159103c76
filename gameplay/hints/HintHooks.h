#pragma once

// The game screen's hint bar and hint button, plugged in through its hooks:
// the bar is bound and charged by the screen's updates, a ready bar is
// spent by the button, and the hint itself is the current task's help text
// in the INT_QUEST mode (a balloon framed by particle emitters) or the
// current play mode's hint elsewhere. Whoever installs the screen's hooks
// (the front end, with its dialogs) derives from this class.

#include <cstdint>

#include "gameplay/hints/HintBar.h"
#include "gameplay/screen/GameScreenHooks.h"

namespace Orvo {

class HintHooks : public GameScreenHooks {
 public:
  void ResetHintBar(cGame& game, int32_t rechargeMs) override;
  void TickHintBar(cGame& game) override;
  bool IsHintReady(cGame& game) override;
  void SpendHint(cGame& game) override;
  void ChargeHintNow(cGame& game) override;
  void ShowHint(cGame& game) override;

  HintBar& GetHintBar() { return mHintBar; }
  const HintBar& GetHintBar() const { return mHintBar; }

 private:
  // The help balloon with the task's text, framed by its emitters.
  void ShowTaskHint(cGame& game);

  HintBar mHintBar;
};

}  // namespace Orvo
