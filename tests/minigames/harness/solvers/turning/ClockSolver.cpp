// Plays the clock: from the hands' angles it works out the turns that bring
// hands 2 and 3 home and hand 1 with them (hand 3 may go round once or
// twice more, each whole turn of it moving hand 1 by two thirds of a turn),
// then drags hand 2 and hand 3 round their pivots by those turns.

#include <cmath>
#include <numbers>

#include "minigames/common/Placement.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"
#include "tests/minigames/harness/solvers/turning/TurningMoves.h"

namespace Orvo::mgtest {

namespace {

constexpr double kClockTwoPi = 2.0 * std::numbers::pi;

// The angle as a turn from 0: (-pi, pi].
double Signed(double angle) { return std::remainder(angle, kClockTwoPi); }

// A point along the hand, three fifths of the way from the pivot to the far
// end of its quad.
ScenePoint Grip(const SceneObject& hand) {
  const SceneQuad quad = hand.GetWorldQuad();
  const ScenePoint pivot = hand.GetWorldOrigin();
  const ScenePoint tip((quad.mCorners[0].mX + quad.mCorners[1].mX) / 2, (quad.mCorners[0].mY + quad.mCorners[1].mY) / 2);
  return ScenePoint(std::round(pivot.mX + 0.6f * (tip.mX - pivot.mX)), std::round(pivot.mY + 0.6f * (tip.mY - pivot.mY)));
}

}  // namespace

bool SolveClock(MiniGamePlayer& host, std::string* why) {
  SceneObject* hand1 = host.Find("str1");
  SceneObject* hand2 = host.Find("str2");
  SceneObject* hand3 = host.Find("str3");
  if (hand1 == nullptr || hand2 == nullptr || hand3 == nullptr) {
    *why = "no hands \"str1\"..\"str3\"";
    return false;
  }
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  const double turn2 = -Signed(GetCombinedAngle(*hand2));
  const double hand1After2 = GetCombinedAngle(*hand1) - turn2;
  double turn3 = 0.0;
  bool found = false;
  for (int extra = -1; extra <= 2 && !found; ++extra) {
    turn3 = -Signed(GetCombinedAngle(*hand3)) + extra * kClockTwoPi;
    found = std::fabs(Signed(hand1After2 + turn3 * 2.0 / 3.0)) < 0.05;
  }
  if (!found) {
    *why = "hand 1 cannot be brought home by hands 2 and 3";
    return false;
  }
  if (std::fabs(turn2) > 1e-3) DragRound(host, hand2->GetWorldOrigin(), Grip(*hand2), turn2);
  if (std::fabs(turn3) > 1e-3) DragRound(host, hand3->GetWorldOrigin(), Grip(*hand3), turn3);
  host.Tick(2);
  if (!IsSolved(host)) *why = "the hands are not in place";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
