// Plays the safe: waits out a clearing, selects the scene's "winCharacter"
// with the change button (or clears the board with the reset button when it
// is selected already), lets the parts fade, then presses the numbers of
// that character's first four parts. Character 2, whose fourth part shares
// its number with a part of character 0, is not played.

#include "core/util/Format.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

int SelectedCharacter(MiniGamePlayer& host) {
  for (int c = 0; c < 4; ++c) {
    const SceneObject* indicator = host.Find(FormatString("ready%d", c + 1));
    if (indicator != nullptr && indicator->IsEffectivelyVisible()) return c;
  }
  return -1;
}

}  // namespace

bool SolveSafe(MiniGamePlayer& host, std::string* why) {
  constexpr int kFirstNumber[4] = {0, 4, -1, 11};
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  const int win = host.Game()->GetIntProperty("winCharacter");
  if (win < 0 || win > 3 || kFirstNumber[win] < 0) {
    *why = FormatString("no way to play win character %d", win);
    return false;
  }
  host.Tick(110);  // a clearing under way ends
  if (SelectedCharacter(host) == win) host.PressButton("reset_button");
  for (int i = 0; i < 4 && SelectedCharacter(host) != win; ++i) {
    host.PressButton("change_button");
    host.Tick();
  }
  if (SelectedCharacter(host) != win) {
    *why = "the change button never selected the win character";
    return false;
  }
  host.Tick(50);  // the cleared parts fade out
  for (int n = kFirstNumber[win]; n < kFirstNumber[win] + 4; ++n) {
    host.PressButton(FormatString("button%d", n));
    host.Tick();
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "the win character's four parts did not win";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
