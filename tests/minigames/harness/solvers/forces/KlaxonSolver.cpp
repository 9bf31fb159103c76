// Plays the klaxon: presses the magnet and walks the pointer round the
// hand's pivot in small steps until the klaxon stands upside down, the short
// way first and, when the top zone stops it, the long way; then clicks the
// klaxon.

#include <cmath>
#include <numbers>

#include "minigames/common/Placement.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

constexpr double kPi = std::numbers::pi;

// The klaxon's distance from upside down, signed, in (-pi, pi].
double OffUpsideDown(const SceneObject& klaxon) {
  double d = std::fmod(GetCombinedAngle(klaxon) - kPi, 2 * kPi);
  if (d > kPi) d -= 2 * kPi;
  if (d <= -kPi) d += 2 * kPi;
  return d;
}

// Drags the magnet so that the pieces turn by `turn` (radians, the engine's
// sense), in steps of at most 0.05 rad; the pointer circles the pivot.
void DragBy(MiniGamePlayer& host, const SceneObject& hand, const SceneObject& magnet, double turn) {
  const ScenePoint pivot = hand.GetWorldOrigin();
  const ScenePoint grip = MiniGamePlayer::CentreOf(magnet);
  const double radius = std::hypot(grip.mX - pivot.mX, grip.mY - pivot.mY);
  double pointer = std::atan2(grip.mY - pivot.mY, grip.mX - pivot.mX);
  host.MouseMove(grip.mX, grip.mY);
  host.MouseDown(grip.mX, grip.mY);
  // A turn of the pieces by t is a pointer turn of -t about the pivot.
  const int steps = static_cast<int>(std::ceil(std::fabs(turn) / 0.05));
  for (int i = 0; i < steps; ++i) {
    pointer -= turn / steps;
    host.MouseMove(static_cast<float>(pivot.mX + radius * std::cos(pointer)),
                   static_cast<float>(pivot.mY + radius * std::sin(pointer)));
    host.Tick();
  }
  host.MouseUp(static_cast<float>(pivot.mX + radius * std::cos(pointer)),
               static_cast<float>(pivot.mY + radius * std::sin(pointer)));
  host.Tick();
}

}  // namespace

bool SolveKlaxon(MiniGamePlayer& host, std::string* why) {
  SceneObject* hand = host.Find("hand");
  SceneObject* magnet = host.Find("magnet");
  SceneObject* klaxon = host.Find("klaxon");
  if (hand == nullptr || magnet == nullptr || klaxon == nullptr) {
    *why = "no \"hand\", \"magnet\" or \"klaxon\"";
    return false;
  }
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  const double shortWay = -OffUpsideDown(*klaxon);
  DragBy(host, *hand, *magnet, shortWay);
  if (std::fabs(OffUpsideDown(*klaxon)) > 0.1) {
    // Held by the top zone: back where it started, then round the other way.
    DragBy(host, *hand, *magnet, -OffUpsideDown(*klaxon) + (shortWay > 0 ? -2 * kPi : 2 * kPi));
  }
  if (std::fabs(OffUpsideDown(*klaxon)) > 0.1) {
    *why = "the klaxon never stood upside down";
    return false;
  }
  const ScenePoint centre = MiniGamePlayer::CentreOf(*klaxon);
  host.Click(centre.mX, centre.mY);
  host.RunUntil([&] { return IsSolved(host); }, 10);
  if (!IsSolved(host)) *why = "the click on the upside-down klaxon did not win";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
