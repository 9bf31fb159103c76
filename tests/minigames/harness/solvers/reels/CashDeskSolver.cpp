// Plays the cash desk: waits for the drums to stand still (and an entry left
// over to be cleared by the reset key), then keys the combination digit by
// digit, letting each drum stop before the next key.

#include "minigames/reels/CashDeskMiniGame.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

// The longest roll (a 9 in, a 0 out) and the clearing of a full entry.
constexpr int kRollWait = 22;
constexpr int kClearWait = 130;

}  // namespace

bool SolveCashDesk(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  host.Tick(kClearWait);
  host.PressButton("button_reset");
  host.Tick(kRollWait);
  for (const char* digit = CashDeskMiniGame::kCombination; *digit != '\0'; ++digit) {
    host.PressButton(std::string("button") + *digit);
    host.Tick(kRollWait);
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "the combination was keyed and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
