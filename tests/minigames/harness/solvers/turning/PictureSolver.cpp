// Plays the picture: every part is gripped where no later part's quad
// reaches (the last part under the pointer is the one taken) and dragged
// round its centre until it stands upright; the win's closing motion then
// swaps the quarters home.

#include <cmath>
#include <numbers>
#include <vector>

#include "core/util/Format.h"
#include "minigames/common/Placement.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"
#include "tests/minigames/harness/solvers/turning/TurningMoves.h"

namespace Orvo::mgtest {

namespace {

constexpr double kPictureTwoPi = 2.0 * std::numbers::pi;

bool Inside(const SceneObject* object, const ScenePoint& p) {
  return object != nullptr && object->GetWorldQuad().Contains(p);
}

// A point as far from the centre as possible that is inside the part's quad
// and outside every one of the others.
bool FindGrip(const SceneObject& part, const std::vector<SceneObject*>& others, ScenePoint* grip) {
  const ScenePoint centre = part.GetWorldOrigin();
  for (float radius = 80.0f; radius >= 12.0f; radius -= 2.0f) {
    for (int step = 0; step < 32; ++step) {
      const double a = step * kPictureTwoPi / 32;
      const ScenePoint p(std::round(centre.mX + radius * static_cast<float>(std::cos(a))),
                         std::round(centre.mY + radius * static_cast<float>(std::sin(a))));
      if (!Inside(&part, p)) continue;
      bool free = true;
      for (const SceneObject* other : others) free = free && !Inside(other, p);
      if (free) {
        *grip = p;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool SolvePicture(MiniGamePlayer& host, std::string* why) {
  std::vector<SceneObject*> parts;
  for (const char* id : {"main_part", "part1", "part2", "part3", "part4"}) {
    SceneObject* part = host.Find(id);
    if (part == nullptr) {
      *why = FormatString("no part \"%s\"", id);
      return false;
    }
    parts.push_back(part);
  }
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  for (int round = 0; round < 3 && !IsSolved(host); ++round) {
    for (size_t k = 0; k < parts.size() && !IsSolved(host); ++k) {
      // The main part is taken first and every quarter after it replaces it.
      std::vector<SceneObject*> later(parts.begin() + static_cast<std::ptrdiff_t>(k) + 1, parts.end());
      ScenePoint grip;
      if (!FindGrip(*parts[k], later, &grip)) {
        *why = "no free point to grip " + parts[k]->mId;
        return false;
      }
      const double angle = GetCombinedAngle(*parts[k]);
      DragRound(host, parts[k]->GetWorldOrigin(), grip, angle > std::numbers::pi ? kPictureTwoPi - angle : -angle);
    }
    host.Tick(2);
  }
  if (!IsSolved(host)) *why = "the parts do not stand upright";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
