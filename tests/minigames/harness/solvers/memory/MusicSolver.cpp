// Plays the music: listens to the tune by watching which glows light, in
// order, and once all eight buttons are enabled clicks the buttons of the
// same digits; again for every tune until the game is won. A tune dealt
// before the solver began listening is waited out with a wrong note.

#include <vector>

#include "core/util/Format.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/controls/SceneButton.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

bool AllInState(MiniGamePlayer& host, int32_t state) {
  for (int b = 1; b <= 8; ++b) {
    const auto* button = dynamic_cast<const SceneButton*>(host.Find(FormatString("button%d", b)));
    if (button == nullptr || button->mState != state) return false;
  }
  return true;
}

// The digit of the glow shown, 0 when none.
int LitGlow(MiniGamePlayer& host) {
  for (int d = 1; d <= 5; ++d) {
    const SceneObject* glow = host.Find(FormatString("glow%d", d));
    if (glow != nullptr && glow->IsEffectivelyVisible()) return d;
  }
  return 0;
}

}  // namespace

bool SolveMusic(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  std::vector<int> tune;
  int lastLit = 0;
  for (int tick = 0; tick < 20000 && !IsSolved(host); ++tick) {
    const int lit = LitGlow(host);
    if (lit != 0 && lit != lastLit) tune.push_back(lit);
    lastLit = lit;
    if (AllInState(host, SceneButton::kNormal)) {
      // Nothing heard: a wrong note deals a tune to listen to.
      if (tune.empty()) tune.push_back(6);
      for (int d : tune) host.ClickObject(FormatString("button%d", d));
      tune.clear();
      // The next tune disables the buttons before it plays.
      host.RunUntil([&] { return IsSolved(host) || AllInState(host, SceneButton::kDisabled); }, 400);
      lastLit = 0;
    }
    host.Tick();
  }
  if (!IsSolved(host)) *why = "the tunes were repeated and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
