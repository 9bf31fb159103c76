// The rings of symbols: the deal, the sun turning the hole's ring, the side
// buttons moving the hole between rings, and the restart.

#include "minigames/turning/CirclePuzzleMiniGame.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "minigames/common/Placement.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

// Angles are reduced with the float 2 pi taken as a double.
constexpr double kRingTwoPi = 6.2831854820251465;
constexpr float kRingPi = std::numbers::pi_v<float>;
// A symbol within this of the hole's line lies on it.
constexpr float kOnLine = 0.1f;
constexpr double kPlaced = 0.3;
// A rest of up to 0.1 px is left unmade, so a float residue cannot keep a slide going.
constexpr float kSlideDone = 0.1f;
// Where a side button stood at the win.
constexpr const char* kPosXProperty = "_fPosX";
constexpr const char* kPosYProperty = "_fPosY";
constexpr const char* kAngleProperty = "_fAngle";

// fmod keeps the sign of its argument, so the result lies in 0 to 2 pi only because the deal and
// the turns pass in angles of zero or more. MoveHole and IsWon compare these angles directly and
// count on that range.
float ReduceRingAngle(float angle) { return static_cast<float>(std::fmod(static_cast<double>(angle), kRingTwoPi)); }

// One step of a remaining turn of 0.02 rad a tick; the last takes the rest.
// Returns the turn made and whether anything was left to turn.
bool StepTurn(float* left, float* turn) {
  const float step = *left >= 0.0f ? CirclePuzzleMiniGame::kTurnStep : -CirclePuzzleMiniGame::kTurnStep;
  if (std::fabs(*left) < CirclePuzzleMiniGame::kTurnStep) return false;
  const float previous = *left;
  *left -= step;
  // When less than a step would remain, this step takes it too and can reach almost 0.04 rad. A
  // slot of 2 pi / 12 = 0.5236 rad is 25 steps of 0.02 and a last one of about 0.0236, which add
  // up to the whole slot.
  if (std::fabs(*left) < CirclePuzzleMiniGame::kTurnStep) {
    *turn = previous;
    *left = 0.0f;
  } else {
    *turn = step;
  }
  return true;
}

// One step of a slide along one axis, 3 px a tick; true while it moves.
bool StepSlide(float* left, float* position) {
  if (std::fabs(*left) <= kSlideDone) return false;
  // The last step is the exact rest: 7 px are made as 3, 3 and 1. The axes run independently, so a
  // slide of 30 px in x and 6 px in y ends its y after 2 ticks and its x after 10.
  if (std::fabs(*left) < CirclePuzzleMiniGame::kSlideStep) {
    *position += *left;
    *left = 0.0f;
  } else {
    const float step = *left > 0.0f ? CirclePuzzleMiniGame::kSlideStep : -CirclePuzzleMiniGame::kSlideStep;
    *position += step;
    *left -= step;
  }
  return true;
}

}  // namespace

CirclePuzzleMiniGame::CirclePuzzleMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("CirclePuzzleMiniGame");
}

// ---- The deal ----

float CirclePuzzleMiniGame::RingBase(int32_t ring) {
  const int32_t n = mSlotCount[ring];
  // An empty ring among 1..3 still takes its draw, since the check for no slots comes after it;
  // moving that check up would shift the later draws of the seed.
  const int32_t start = ring == 0 ? n / 2 : RandomNext15(gGameRandomSeed);
  if (n <= 0) return 0.0f;
  // With n = 12, ring 0 has start 6 and base pi: the hole in slot 0 begins at pi and the main
  // symbol in slot 6 half a turn away.
  return static_cast<float>(start % n) * kRingPi * 2.0f / static_cast<float>(n);
}

// Numbers the symbols ring by ring and slot by slot. ShowSolved and Restart walk the same order,
// so an index means the same symbol in all three. A slot whose object could not be made still uses
// up its index, which is why mSymbols is tested for null.
void CirclePuzzleMiniGame::InitGame() {
  for (int32_t t = 0; t < kTemplateCount; ++t) mTemplates[t] = FindObject(FormatString("symbol%i", t + 4));
  mSymbolCount = 0;
  for (int32_t j = 0; j < kRingCount; ++j) {
    mMainTemplates[j] = FindObject(FormatString("symbol%i", j));
    mRings[j] = FindObject(FormatString("circle%i", j));
    mSlotCount[j] = 0;
    mRadius[j] = 0;
    if (mRings[j] != nullptr) {
      ParseInt(GetProperty(*mRings[j], "_iNSymbols"), &mSlotCount[j]);
      ParseInt(GetProperty(*mRings[j], "_iRadius"), &mRadius[j]);
    }
    // At most 60 symbols in all, and none without a ring to carry them.
    if (mRings[j] == nullptr || mSlotCount[j] < 0) mSlotCount[j] = 0;
    // The cap falls on the later rings: counts of 20, 20, 15 and 10 leave the last ring 5 slots.
    // It also keeps every index inside the arrays of kMaxSymbols.
    if (mSlotCount[j] > kMaxSymbols - mSymbolCount) mSlotCount[j] = kMaxSymbols - mSymbolCount;
    const int32_t n = mSlotCount[j];
    const float base = RingBase(j);
    for (int32_t k = 0; k < n; ++k) {
      const bool main = k == n / 2;
      SceneObject* source = main ? mMainTemplates[j] : nullptr;
      // Drawn even when the clone below already exists, so a second run takes as many draws as the
      // first.
      if (!main) source = mTemplates[RandomBelow(gGameRandomSeed, kTemplateCount)];
      const std::string id = FormatString(main ? "main__symbol%i" : "__symbol%i", j * 100 + k);
      // A scene host reset runs this again over the clones it made before.
      SceneObject* symbol = mRings[j]->FindChild(id);
      if (symbol == nullptr && source != nullptr) {
        symbol = source->Clone(id, mRings[j]);
        if (symbol != nullptr && symbol->mParent != mRings[j]) {
          delete symbol;
          symbol = nullptr;
        }
      }
      const int32_t index = mSymbolCount++;
      mSymbols[index] = symbol;
      mAngle[index] = ReduceRingAngle(static_cast<float>(k) * kRingPi * 2.0f / static_cast<float>(n) + base);
      mTurnLeft[index] = 0.0f;
      mSlideLeft[index] = ScenePoint();
      mRingOf[index] = j;
      PlaceSymbol(index);
      // The hole is a symbol like the others, only hidden: it has an angle and a ring, turns with
      // its ring, and is found again by its visibility.
      if (symbol != nullptr) symbol->SetVisible(!(j == 0 && k == 0));
    }
  }
  const SceneObject* sun = FindObject("buttonSun");
  mButtons[0] = FindObject("buttonLeft");
  mButtons[1] = FindObject("buttonRight");
  for (int32_t b = 0; b < 2; ++b) {
    mButtonTurnLeft[b] = 0.0f;
    // Only the distance from the sun is measured. The angle is taken as pi for both buttons, and
    // their first turn starts from there.
    mButtonAngle[b] = kRingPi;
    mButtonRadius[b] = sun != nullptr && mButtons[b] != nullptr
                           ? mButtons[b]->mCombinedTransform.mPosition.Distance(sun->mCombinedTransform.mPosition)
                           : 0.0f;
  }
}

// Uses the ring the symbol is on now, not the one it was dealt to. The circle is centred on the
// origin of the combined coordinates: radius 100 and angle pi give (-100, 0).
void CirclePuzzleMiniGame::PlaceSymbol(int32_t index) {
  SceneObject* symbol = mSymbols[index];
  if (symbol == nullptr) return;
  const float r = static_cast<float>(mRadius[mRingOf[index]]);
  SetCombinedPosition(*symbol, ScenePoint(std::cos(mAngle[index]) * r, std::sin(mAngle[index]) * r));
}

void CirclePuzzleMiniGame::PlaceButton(int32_t button) {
  SceneObject* object = mButtons[button];
  const SceneObject* sun = FindObject("buttonSun");
  if (object == nullptr || sun == nullptr) return;
  const ScenePoint centre = sun->mCombinedTransform.mPosition;
  const float a = mButtonAngle[button];
  SetCombinedPosition(*object, ScenePoint(centre.mX + std::cos(a) * mButtonRadius[button],
                                          centre.mY + std::sin(a) * mButtonRadius[button]));
  // The button tilts as it goes round: its angle is 0 at pi and -pi / 4 an eighth of a turn later,
  // at 5 pi / 4.
  SetCombinedAngle(*object, kRingPi - a);
}

void CirclePuzzleMiniGame::RestoreGame() {
  mTurning = false;
  mSliding = false;
  if (GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished) ShowSolved();
}

void CirclePuzzleMiniGame::ShowSolved() {
  // The deal is not kept: a won board comes back with every ring turned so
  // that its main symbol stands at pi, the hole in ring 0 as dealt.
  int32_t index = 0;
  for (int32_t j = 0; j < kRingCount; ++j) {
    const int32_t n = mSlotCount[j];
    if (n <= 0) continue;
    const float step = kRingPi * 2.0f / static_cast<float>(n);
    // For n = 7 the base is pi - 3 x 2 pi / 7 = pi / 7, which puts slot 3, the main symbol, at pi.
    const float base = kRingPi - static_cast<float>(n / 2) * step;
    for (int32_t k = 0; k < n && index < mSymbolCount; ++k, ++index) {
      mAngle[index] = ReduceRingAngle(static_cast<float>(k) * step + base);
      mTurnLeft[index] = 0.0f;
      mSlideLeft[index] = ScenePoint();
      mRingOf[index] = j;
      PlaceSymbol(index);
      if (mSymbols[index] != nullptr) mSymbols[index]->SetVisible(!(j == 0 && k == 0));
    }
  }
  // The side buttons stand where the win left them on their way round the
  // sun.
  for (int32_t b = 0; b < 2; ++b) {
    SceneObject* button = mButtons[b];
    ScenePoint at;
    float angle = 0.0f;
    mButtonTurnLeft[b] = 0.0f;
    if (button == nullptr || !ReadSavedFloat(*button, kPosXProperty, &at.mX) ||
        !ReadSavedFloat(*button, kPosYProperty, &at.mY) || !ReadSavedFloat(*button, kAngleProperty, &angle))
      continue;
    SetCombinedPosition(*button, at);
    SetCombinedAngle(*button, angle);
  }
}

// Keeps the symbol objects and draws no templates; only the offsets are new. Play may have carried
// symbols to other rings, so mRingOf is set back to the ring of the deal, which the index order
// still gives.
void CirclePuzzleMiniGame::Restart() {
  mSymbolCount = 0;
  for (int32_t j = 0; j < kRingCount; ++j) {
    const int32_t n = mSlotCount[j];
    const float base = RingBase(j);
    for (int32_t k = 0; k < n; ++k) {
      const int32_t index = mSymbolCount++;
      mAngle[index] = ReduceRingAngle(static_cast<float>(k) * kRingPi * 2.0f / static_cast<float>(n) + base);
      mTurnLeft[index] = 0.0f;
      mSlideLeft[index] = ScenePoint();
      mRingOf[index] = j;
      PlaceSymbol(index);
      if (mSymbols[index] != nullptr) mSymbols[index]->SetVisible(!(j == 0 && k == 0));
    }
  }
  const SceneObject* sun = FindObject("buttonSun");
  for (int32_t b = 0; b < 2; ++b) {
    mButtonTurnLeft[b] = 0.0f;
    mButtonAngle[b] = kRingPi;
    if (sun != nullptr && mButtons[b] != nullptr)
      mButtonRadius[b] = mButtons[b]->mCombinedTransform.mPosition.Distance(sun->mCombinedTransform.mPosition);
    PlaceButton(b);
  }
}

// ---- Buttons ----

void CirclePuzzleMiniGame::OnButtonClicked(const std::string& name) {
  SceneBaseGame::OnButtonClicked(name);
  // One move at a time: TurnSun overwrites the turns still left and MoveHole measures current
  // positions, so a click during a motion is dropped.
  if (GetStatus() != kMiniGameActive || mTurning || mSliding) return;
  for (int32_t i = 0; i < mSymbolCount; ++i) SetHighlight(mSymbols[i], false);
  if (name == "Vkl1game_restart") {
    Restart();
  } else if (name == "buttonSun") {
    TurnSun();
  } else if (name == "buttonLeft" || name == "buttonRight") {
    MoveHole(name == "buttonLeft");
  }
}

// Only sets the turns left, which StepGame then makes. The hole's ring is looked up through
// mRingOf because MoveHole changes it; the other rings get a turn of 0.
void CirclePuzzleMiniGame::TurnSun() {
  PlayGameSound("LOC_12_MANY_BALL");
  for (int32_t j = 0; j < kRingCount; ++j) {
    bool holdsHole = false;
    for (int32_t i = 0; i < mSymbolCount; ++i)
      if (mRingOf[i] == j && mSymbols[i] != nullptr && !mSymbols[i]->IsEffectivelyVisible()) holdsHole = true;
    const float turn = holdsHole && mSlotCount[j] > 0 ? kRingPi * 2.0f / static_cast<float>(mSlotCount[j]) : 0.0f;
    for (int32_t i = 0; i < mSymbolCount; ++i)
      if (mRingOf[i] == j) mTurnLeft[i] = turn;
  }
  // The same for any slot count: a ring of 12 slots is done after 26 ticks, the buttons after 39.
  for (float& left : mButtonTurnLeft) left = kRingPi / 4.0f;
}

bool CirclePuzzleMiniGame::HoleAngle(float* angle) const {
  bool found = false;
  for (int32_t i = 0; i < mSymbolCount; ++i) {
    if (mSymbols[i] != nullptr && !mSymbols[i]->IsEffectivelyVisible()) {
      *angle = mAngle[i];
      found = true;
    }
  }
  return found;
}

// Exchanges the hole with its neighbour on the line, ring numbers included, so each ring keeps its
// number of slots and TurnSun's angle of one slot stays right.
void CirclePuzzleMiniGame::MoveHole(bool inwards) {
  PlayGameSound("LOC_12_BALL");
  float hole = 0.0f;
  if (!HoleAngle(&hole)) return;
  const float twoPi = kRingPi * 2.0f;
  int32_t line[kRingCount] = {};
  int32_t count = 0;
  for (int32_t i = 0; i < mSymbolCount; ++i) {
    if (mSymbols[i] == nullptr) continue;
    const float a = mAngle[i];
    // Angles jump from 2 pi back to 0, so the hole is also tried a full turn up and down: a hole
    // at 0.02 and a symbol at 6.27 are 6.25 apart, but only 0.03 once 2 pi is added to the hole.
    if (std::fabs(a - hole) > kOnLine && std::fabs(a - (hole + twoPi)) > kOnLine &&
        std::fabs(a - (hole - twoPi)) > kOnLine)
      continue;
    if (count == kRingCount) {
      DebugLog("BUUUUUUG with iObj");
      return;
    }
    line[count++] = i;
  }
  // The hole itself is one of the four, as its own angle is on the line. With fewer, the click has
  // no effect but its sound.
  if (count < kRingCount) return;
  // Highest ring first: the line from ring 3 down to ring 0.
  for (int32_t i = 0; i < kRingCount; ++i)
    for (int32_t c = i + 1; c < kRingCount; ++c)
      if (mRingOf[line[i]] < mRingOf[line[c]]) std::swap(line[i], line[c]);
  int32_t p = -1;
  if (inwards) {
    for (int32_t i = 0; i < kRingCount && p < 0; ++i)
      if (!mSymbols[line[i]]->IsEffectivelyVisible()) p = i;
    // In the last place, ring 0, the hole has no ring further in.
    if (p < 0 || p >= kRingCount - 1) return;
  } else {
    // Stops before place 0: a hole in ring 3 is not found, and the move outwards ends at the check
    // below.
    for (int32_t i = kRingCount - 1; i >= 1 && p < 0; --i)
      if (!mSymbols[line[i]]->IsEffectivelyVisible()) p = i;
    if (p < 0) return;
  }
  const int32_t holeIndex = line[p];
  const int32_t moved = line[inwards ? p + 1 : p - 1];
  const ScenePoint holeAt = mSymbols[holeIndex]->mCombinedTransform.mPosition;
  const ScenePoint movedAt = mSymbols[moved]->mCombinedTransform.mPosition;
  // The neighbour only receives the distance to cover, which StepGame spends; the hidden hole
  // jumps to the neighbour's old place at once.
  mSlideLeft[moved] = ScenePoint(holeAt.mX - movedAt.mX, holeAt.mY - movedAt.mY);
  // For a hole in ring 0 moving outwards, p is 3 and the neighbour is line[2] from ring 1: it
  // becomes a symbol of ring 0 and the hole one of ring 1.
  mRingOf[moved] += inwards ? 1 : -1;
  SetCombinedPosition(*mSymbols[holeIndex], movedAt);
  mRingOf[holeIndex] += inwards ? -1 : 1;
}

// ---- Motion and win ----

void CirclePuzzleMiniGame::StepGame(float /*dt*/) {
  if (GetStatus() != kMiniGameActive) return;
  // Worked out afresh each tick: still true in the tick of the last step, false in the next, so a
  // win needs a tick without motion.
  mTurning = false;
  mSliding = false;
  for (int32_t j = 0; j < kRingCount; ++j) {
    for (int32_t i = 0; i < mSymbolCount; ++i) {
      if (mRingOf[i] != j) continue;
      float turn = 0.0f;
      if (!StepTurn(&mTurnLeft[i], &turn)) continue;
      mTurning = true;
      mAngle[i] = ReduceRingAngle(mAngle[i] + turn);
      PlaceSymbol(i);
    }
  }
  for (int32_t b = 0; b < 2; ++b) {
    float turn = 0.0f;
    // The side buttons do not set mTurning, so neither a click nor the win waits for them, and the
    // win can find them partway.
    if (!StepTurn(&mButtonTurnLeft[b], &turn)) continue;
    mButtonAngle[b] = ReduceRingAngle(mButtonAngle[b] + turn);
    PlaceButton(b);
  }
  for (int32_t i = 0; i < mSymbolCount; ++i) {
    if (mSymbols[i] == nullptr) continue;
    ScenePoint at = mSymbols[i]->mCombinedTransform.mPosition;
    // Both axes are stepped before the test; joining the calls with || would hold y back while x
    // moves.
    const bool movedX = StepSlide(&mSlideLeft[i].mX, &at.mX);
    const bool movedY = StepSlide(&mSlideLeft[i].mY, &at.mY);
    if (!movedX && !movedY) continue;
    mSliding = true;
    SetCombinedPosition(*mSymbols[i], at);
  }
}

// Main symbols are told by the id InitGame gave them. Only the angle counts, not the ring, and pi
// lies mid-range, so the difference needs no wrapping.
bool CirclePuzzleMiniGame::IsWon() {
  if (mTurning || mSliding) return false;
  for (int32_t i = 0; i < mSymbolCount; ++i) {
    if (mSymbols[i] == nullptr || mSymbols[i]->mId.find("main") == std::string::npos) continue;
    if (std::fabs(static_cast<double>(mAngle[i]) - static_cast<double>(kRingPi)) > kPlaced) return false;
  }
  return true;
}

void CirclePuzzleMiniGame::OnWin() {
  PlayGameSound("LOC_12_BIG_MECH");
  if (SceneObject* animation = FindObject("animation")) animation->PlayAnimationTree(true);
  // Nothing moves after the win: the side buttons stay where they are, and
  // a later visit puts them there again.
  for (SceneObject* button : mButtons) {
    if (button == nullptr) continue;
    button->SetFloatProperty(kPosXProperty, button->mCombinedTransform.mPosition.mX);
    button->SetFloatProperty(kPosYProperty, button->mCombinedTransform.mPosition.mY);
    button->SetFloatProperty(kAngleProperty, GetCombinedAngle(*button));
  }
}

}  // namespace Orvo
