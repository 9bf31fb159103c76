// Plays the wires: for every wire of the right wiring, clicks its start
// terminal, then its end terminal; the switch then throws itself and the
// game is won.

#include "core/util/Format.h"
#include "minigames/routes/WiresMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

bool SolveWires(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  if (dynamic_cast<WiresMiniGame*>(host.Game()) == nullptr) {
    *why = "no wires game";
    return false;
  }
  for (const char* wire : WiresMiniGame::kSolution) {
    const std::string start = FormatString("s%c", wire[4] + 1);
    const std::string end = FormatString("e%c", wire[5] + 1);
    if (!host.ClickObject(start) || !host.ClickObject(end)) {
      *why = "no terminal " + start + " or " + end;
      return false;
    }
    host.Tick(5);
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 50)) *why = "every right wire was laid and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
