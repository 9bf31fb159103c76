// Plays the ring puzzle: reads every symbol's ring and slot from where it
// stands, then searches the shortest sequence of sun and side-button
// presses that brings the four main symbols onto the line at pi (breadth
// first over the hole's cell and the set of the main symbols' cells), and
// clicks it, waiting for each turn and slide to end. Every ring must have
// the same even number of slots, so the rings always line up.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/util/StringUtils.h"
#include "minigames/turning/CirclePuzzleMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

constexpr int kRings = 4;

// The hole's cell and the main symbols' cells (sorted), 6 bits each.
struct RingState {
  int hole = 0;
  std::array<int, 4> mains{};
  uint32_t Key() const {
    std::array<int, 4> sorted = mains;
    std::sort(sorted.begin(), sorted.end());
    uint32_t key = static_cast<uint32_t>(hole);
    for (int m : sorted) key = key << 6 | static_cast<uint32_t>(m);
    return key;
  }
  static RingState FromKey(uint32_t key) {
    RingState s;
    for (int i = 3; i >= 0; --i, key >>= 6) s.mains[i] = static_cast<int>(key & 63);
    s.hole = static_cast<int>(key & 63);
    return s;
  }
};

// 0 the sun, 1 "buttonLeft" (the hole a ring inwards), 2 "buttonRight".
bool ApplyMove(RingState* s, int move, int slots) {
  const int ring = s->hole / slots, slot = s->hole % slots;
  if (move == 0) {
    const auto turn = [&](int cell) { return cell / slots == ring ? ring * slots + (cell % slots + 1) % slots : cell; };
    s->hole = turn(s->hole);
    for (int& m : s->mains) m = turn(m);
    return true;
  }
  const int to = move == 1 ? ring - 1 : ring + 1;
  if (to < 0 || to >= kRings) return false;
  const int target = to * slots + slot;
  for (int& m : s->mains)
    if (m == target) m = s->hole;
  s->hole = target;
  return true;
}

bool IsGoal(const RingState& s, int slots) {
  for (int m : s.mains)
    if (m % slots != slots / 2) return false;
  return true;
}

}  // namespace

bool SolveCirclePuzzle(MiniGamePlayer& host, std::string* why) {
  auto* game = dynamic_cast<CirclePuzzleMiniGame*>(host.Game());
  if (game == nullptr) {
    *why = "no ring puzzle";
    return false;
  }
  int slots = 0;
  int radius[kRings] = {};
  for (int j = 0; j < kRings; ++j) {
    SceneObject* ring = host.Find("circle" + std::to_string(j));
    int n = 0;
    if (ring == nullptr || !ParseInt(GetProperty(*ring, "_iNSymbols"), &n) ||
        !ParseInt(GetProperty(*ring, "_iRadius"), &radius[j]) || (j > 0 && n != slots) || n % 2 != 0 || n > 16) {
      *why = "the rings need the same even number of slots, at most 16";
      return false;
    }
    slots = n;
  }
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  // Where the symbols stand: the ring by the radius, the slot by the angle.
  RingState start;
  int mains = 0;
  bool hole = false;
  const double slotAngle = 2.0 * std::numbers::pi / slots;
  for (int i = 0; i < game->GetSymbolCount(); ++i) {
    const SceneObject* symbol = game->GetSymbol(i);
    if (symbol == nullptr) continue;
    const ScenePoint at = symbol->mCombinedTransform.mPosition;
    const double r = std::hypot(at.mX, at.mY);
    int ring = 0;
    for (int j = 1; j < kRings; ++j)
      if (std::fabs(r - radius[j]) < std::fabs(r - radius[ring])) ring = j;
    const int slot = static_cast<int>(std::lround(std::atan2(at.mY, at.mX) / slotAngle + slots)) % slots;
    const int cell = ring * slots + slot;
    if (!symbol->IsEffectivelyVisible()) {
      start.hole = cell;
      hole = true;
    } else if (symbol->mId.find("main") != std::string::npos && mains < 4) {
      start.mains[mains++] = cell;
    }
  }
  if (!hole || mains != 4) {
    *why = "no hole, or not four main symbols";
    return false;
  }
  // Breadth first from the deal; each state remembers its parent and move.
  std::unordered_map<uint32_t, uint32_t> came;
  std::vector<uint32_t> queue{start.Key()};
  came[start.Key()] = start.Key() << 2;
  uint32_t goal = 0;
  bool found = IsGoal(start, slots);
  if (found) goal = start.Key();
  for (size_t head = 0; head < queue.size() && !found; ++head) {
    for (int move = 0; move < 3 && !found; ++move) {
      RingState next = RingState::FromKey(queue[head]);
      if (!ApplyMove(&next, move, slots)) continue;
      const uint32_t key = next.Key();
      if (came.contains(key)) continue;
      came[key] = queue[head] << 2 | static_cast<uint32_t>(move);
      queue.push_back(key);
      if (IsGoal(next, slots)) {
        found = true;
        goal = key;
      }
    }
  }
  if (!found) {
    *why = "no sequence of presses lines the main symbols up";
    return false;
  }
  std::vector<int> moves;
  for (uint32_t key = goal; key != start.Key(); key = came[key] >> 2) moves.push_back(static_cast<int>(came[key] & 3));
  std::reverse(moves.begin(), moves.end());
  const char* buttons[3] = {"buttonSun", "buttonLeft", "buttonRight"};
  for (int move : moves) {
    if (!host.ClickObject(buttons[move])) {
      *why = std::string("no button ") + buttons[move];
      return false;
    }
    host.Tick();
    if (!host.RunUntil([&] { return !game->IsMoving(); }, 400)) {
      *why = "a turn or slide never ended";
      return false;
    }
  }
  host.Tick(2);
  if (!IsSolved(host)) *why = "the main symbols are not on the line";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
