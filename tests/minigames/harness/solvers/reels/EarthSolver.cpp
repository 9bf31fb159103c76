// Plays the earth: drags the part expected next (the game's placed count)
// from its middle to its final place, holds it there until its slide has
// brought it in, lets go and waits; five drops in order win.

#include "core/util/Format.h"
#include "minigames/reels/EarthMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

constexpr int kSlideWait = EarthMiniGame::kSlideTicks + 5;

}  // namespace

bool SolveEarth(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* earth = dynamic_cast<EarthMiniGame*>(host.Game());
  if (earth == nullptr) {
    *why = "no earth game";
    return false;
  }
  for (int drop = 0; drop < 3 * EarthMiniGame::kParts && host.Status() == kMiniGameActive; ++drop) {
    const int next = earth->GetPlacedCount();
    if (next >= EarthMiniGame::kParts) break;
    SceneObject* part = host.Find(FormatString("object%d", next + 1));
    SceneObject* final = host.Find(FormatString("objectFinal%d", next + 1));
    if (part == nullptr || final == nullptr) {
      *why = FormatString("no object%d or objectFinal%d", next + 1, next + 1);
      return false;
    }
    const ScenePoint from = MiniGamePlayer::CentreOf(*part);
    const ScenePoint to(from.mX + final->GetWorldOrigin().mX - part->GetWorldOrigin().mX, from.mY);
    // A part follows the pointer through slides: hold it over its place
    // until it has arrived, then let go.
    host.MouseDown(from.mX, from.mY);
    for (int step = 1; step <= 10; ++step) {
      host.MouseMove(from.mX + (to.mX - from.mX) * step / 10, from.mY);
      host.Tick();
    }
    host.Tick(kSlideWait);
    host.MouseUp(to.mX, to.mY);
    host.Tick(kSlideWait);
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "the parts were dropped in order and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
