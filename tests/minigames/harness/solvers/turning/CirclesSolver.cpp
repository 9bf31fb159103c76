// Plays the circles: takes the places the objects can stand on from the
// circles (every slot of each ellipse, crossings counted once), works out
// where each button sends every place, searches breadth first for the
// shortest sequence of buttons that lines objects 4..7 up left to right on
// circle 0's centre line, and clicks it, waiting for every turn to end.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/util/StringUtils.h"
#include "minigames/turning/CirclesMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

// An ellipse with its slot count. At takes the ellipse's parameter rather than the direction seen
// from the centre; the two agree only on a true circle or on the axes.
struct CircleShape {
  ScenePoint centre;
  float halfWidth = 0, halfHeight = 0;
  int slots = 0;
  ScenePoint At(double a) const {
    return ScenePoint(static_cast<float>(centre.mX + std::cos(a) * halfWidth),
                      static_cast<float>(centre.mY + std::sin(a) * halfHeight));
  }
};

// Linear scan whose strict comparison gives a tie to the lower index. With no places it returns -1
// and a distance of 1e30, so callers compare the distance with a limit before they trust the
// index.
int NearestPlace(const std::vector<ScenePoint>& places, const ScenePoint& p, float* distance) {
  int best = -1;
  float bestDistance = 1e30f;
  for (size_t i = 0; i < places.size(); ++i) {
    const float d = std::hypot(places[i].mX - p.mX, places[i].mY - p.mY);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  *distance = bestDistance;
  return best;
}

}  // namespace

bool SolveCircles(MiniGamePlayer& host, std::string* why) {
  auto* game = dynamic_cast<CirclesMiniGame*>(host.Game());
  if (game == nullptr) {
    *why = "no circles game";
    return false;
  }
  CircleShape circles[3];
  std::vector<ScenePoint> places;
  for (int c = 0; c < 3; ++c) {
    SceneObject* circle = host.Find("circle" + std::to_string(c));
    if (circle == nullptr || !ParseInt(GetProperty(*circle, "_iObjectsOnCircle"), &circles[c].slots) ||
        circles[c].slots <= 0) {
      *why = "a circle without slots";
      return false;
    }
    const SceneQuad quad = circle->GetLocalQuad();
    circles[c].centre = circle->mCombinedTransform.mPosition;
    // The half-axes come from the local quad, while the centre comes from the combined transform.
    circles[c].halfWidth = (quad.mCorners[1].mX - quad.mCorners[0].mX) / 2;
    circles[c].halfHeight = (quad.mCorners[3].mY - quad.mCorners[0].mY) / 2;
    for (int k = 0; k < circles[c].slots; ++k) {
      // Slot 0 lies at the left end of the ellipse. With 8 slots the step is a quarter of pi, so
      // slot 2 is at -pi/2, straight above or below the centre.
      const ScenePoint p = circles[c].At(-std::numbers::pi + k * 2 * std::numbers::pi / circles[c].slots);
      float d = 0;
      // The comma runs NearestPlace first so that d is filled before it is tested. A slot within 5
      // units of a known place counts as that place, which merges the crossings of two circles.
      if (places.empty() || (NearestPlace(places, p, &d), d > 5)) places.push_back(p);
    }
  }
  // A place index has to fit the 6 bits that key gives it, so 63 is the highest usable index.
  if (places.size() > 64) {
    *why = "too many places";
    return false;
  }
  // Where each button sends every place.
  std::vector<std::vector<int>> sends(CirclesMiniGame::kButtonCount, std::vector<int>(places.size()));
  for (int b = 0; b < CirclesMiniGame::kButtonCount; ++b) {
    const CircleShape& circle = circles[CirclesGameButtonCircle[b]];
    const double spacing = CirclesGameButtonDirection[b] * 2 * std::numbers::pi / circle.slots;
    for (size_t i = 0; i < places.size(); ++i) {
      const ScenePoint p = places[i];
      const double a = std::atan2(p.mY - circle.centre.mY, p.mX - circle.centre.mX);
      // A place off the button's circle maps to itself, so the table covers every place and the
      // search needs no special case.
      sends[b][i] = static_cast<int>(i);
      if (circle.At(a).Distance(p) > CirclesMiniGame::kOnCircle) continue;
      float d = 0;
      const double aspect = circle.halfWidth != 0 ? circle.halfHeight / circle.halfWidth : 1.0;
      // Scaling x by the aspect recovers the ellipse's parameter. With half-axes 200 and 100, the
      // point at 45 degrees is offset by (141.4, 70.7); halving x gives (70.7, 70.7), which is 45
      // degrees again, where the raw offset would give 26.6. One signed slot spacing is then
      // added.
      sends[b][i] = NearestPlace(places, circle.At(std::atan2(p.mY - circle.centre.mY, (p.mX - circle.centre.mX) * aspect) + spacing), &d);
    }
  }
  std::array<int, 4> start{};
  for (int i = 0; i < 4; ++i) {
    const SceneObject* object = host.Find("object" + std::to_string(i + 4));
    float d = 0;
    if (object == nullptr || (start[i] = NearestPlace(places, object->mCombinedTransform.mPosition, &d), d > 5)) {
      *why = "objects 4..7 do not stand on places";
      return false;
    }
  }
  const float line = circles[0].centre.mY;
  // Objects 4 to 7 must be near the line with x never decreasing in that order; equal x passes.
  const auto won = [&](const std::array<int, 4>& s) {
    for (int i = 0; i < 4; ++i) {
      if (std::fabs(places[s[i]].mY - line) > CirclesMiniGame::kOnCircle) return false;
      if (i > 0 && places[s[i]].mX < places[s[i - 1]].mX) return false;
    }
    return true;
  };
  // Packs the four indices in object order, since which object stands where matters to the goal.
  // Places 1, 2, 3, 4 give 1 + 128 + 12288 + 1048576 = 1060993.
  const auto key = [](const std::array<int, 4>& s) {
    return static_cast<uint32_t>(s[0] | s[1] << 6 | s[2] << 12 | s[3] << 18);
  };
  // Maps each state reached to its parent's key and the button pressed; button -1 marks the start
  // and ends the walk back.
  std::unordered_map<uint32_t, std::pair<uint32_t, int>> came;
  std::vector<std::array<int, 4>> queue{start};
  came[key(start)] = {key(start), -1};
  int goal = won(start) ? 0 : -1;
  // States are visited in order of press count, so the first winning one needs the fewest presses.
  // Indexing stays valid while the queue grows.
  for (size_t head = 0; head < queue.size() && goal < 0; ++head) {
    for (int b = 0; b < CirclesMiniGame::kButtonCount && goal < 0; ++b) {
      std::array<int, 4> next = queue[head];
      for (int& p : next) p = sends[b][p];
      if (came.contains(key(next))) continue;
      came[key(next)] = {key(queue[head]), b};
      queue.push_back(next);
      if (won(next)) goal = static_cast<int>(queue.size()) - 1;
    }
  }
  if (goal < 0) {
    *why = "no sequence of buttons lines the objects up";
    return false;
  }
  std::vector<int> presses;
  // The walk runs from goal to start, hence the reversal. A start that already wins gives no
  // presses.
  for (uint32_t k = key(queue[goal]); came[k].second >= 0; k = came[k].first) presses.push_back(came[k].second);
  std::reverse(presses.begin(), presses.end());
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  host.Tick();  // the buttons are enabled by the first update while active
  for (int b : presses) {
    if (!host.ClickObject("gameButton" + std::to_string(b))) {
      *why = "no button gameButton" + std::to_string(b);
      return false;
    }
    // The table describes turns that begin with the objects resting on places, so each turn must
    // end before the next press.
    if (!host.RunUntil([&] { return !game->IsTurning(); }, 1000)) {
      *why = "a turn never ended";
      return false;
    }
  }
  host.Tick(2);
  if (!IsSolved(host)) *why = "the objects are not lined up";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
