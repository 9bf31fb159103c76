// Plays the bag: reads each strip's top photo from the scene (the highest
// shown photo in the strip's column), finds the presses that bring every
// strip to one photo, and clicks them, waiting for each scroll to end.
// Button b moves strips b - 1, b and b + 1 (cyclic) except strip 3, which
// only button 3 moves; each press advances a strip's top photo by one.

#include <array>

#include "core/util/Format.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

constexpr int kStrips = 7;
// A scroll takes 40 ticks; the win test sees it in the second tick after.
constexpr int kScrollWait = 43;

bool Moves(int button, int strip) {
  if (button == 3 || strip == 3) return button == strip;
  const int d = (strip - button + kStrips) % kStrips;
  return d == 0 || d == 1 || d == kStrips - 1;
}

// The top photo of each strip: of the shown photos standing at the x of
// "photo<c>", the highest.
bool ReadTops(MiniGamePlayer& host, std::array<int, kStrips>* tops, std::string* why) {
  SceneObject* parent = host.Find("photos");
  if (parent == nullptr) {
    *why = "no \"photos\"";
    return false;
  }
  for (int c = 0; c < kStrips; ++c) {
    const SceneObject* column = host.Find(FormatString("photo%d", c));
    if (column == nullptr) {
      *why = FormatString("no photo%d", c);
      return false;
    }
    const float x = column->mCombinedTransform.mPosition.mX;
    const SceneObject* top = nullptr;
    for (SceneObject* p = parent->FirstChild(); p != nullptr; p = p->NextSibling()) {
      if (!p->IsEffectivelyVisible() || p->mCombinedTransform.mPosition.mX != x) continue;
      if (top == nullptr || p->mCombinedTransform.mPosition.mY < top->mCombinedTransform.mPosition.mY) top = p;
    }
    if (top == nullptr || top->mId.empty()) {
      *why = FormatString("strip %d shows no photo", c);
      return false;
    }
    (*tops)[c] = top->mId.back() - '0';
  }
  return true;
}

}  // namespace

bool SolveBag(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  if (IsSolved(host)) return true;
  std::array<int, kStrips> tops{};
  if (!ReadTops(host, &tops, why)) return false;
  // Every count of presses of the six buttons other than 3; button 3 then
  // brings strip 3 to the others' photo.
  const int others[] = {0, 1, 2, 4, 5, 6};
  std::array<int, kStrips> presses{};
  bool found = false;
  for (int code = 0; code < 117649 && !found; ++code) {
    int rest = code;
    for (int b : others) {
      presses[b] = rest % kStrips;
      rest /= kStrips;
    }
    std::array<int, kStrips> after = tops;
    for (int b : others)
      for (int c = 0; c < kStrips; ++c)
        if (Moves(b, c)) after[c] = (after[c] + presses[b]) % kStrips;
    found = true;
    for (int c : others) found = found && after[c] == after[0];
    presses[3] = (after[0] - tops[3] + kStrips) % kStrips;
  }
  if (!found) {
    *why = "no presses bring the strips to one photo";
    return false;
  }
  for (int b = 0; b < kStrips; ++b) {
    for (int n = 0; n < presses[b]; ++n) {
      host.PressButton(FormatString("button%d", b));
      host.Tick(kScrollWait);
    }
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "the strips were brought together and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
