// The round picture: parts dragged round their own centres, quarters
// exchanged along half ellipses, and the closing motion after the win.

#include "minigames/turning/PictureMiniGame.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/Placement.h"
#include "minigames/turning/PointerSweep.h"
#include "minigames/turning/WorldPlacement.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/controls/SceneButton.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

constexpr double kPictureTwoPi = 2.0 * std::numbers::pi;
// The swap table's pi, a float as the motion counts in floats.
constexpr float kSwapPi = 3.1415927f;
constexpr const char* kWoodSound = "LOC_9_ROUND_WOOD_AND_WOOD";
constexpr const char* kKnockSound = "LOC_9_KNOCK_KNOCK";

// Start and end angle on the swap ellipse of the two parts, and which
// radius is halved (the ellipse is flattened across the line of the swap).
struct SwapRow {
  float startI, targetI, startJ, targetJ;
  bool halveY;
};
constexpr SwapRow kSwapRows[PictureMiniGame::kPartCount] = {
    {kSwapPi, 2 * kSwapPi, 0.0f, kSwapPi, true},                  // swap1: points 1 and 2
    {-kSwapPi / 2, kSwapPi / 2, kSwapPi / 2, 3 * kSwapPi / 2, false},  // swap2: points 2 and 3
    {0.0f, kSwapPi, kSwapPi, 2 * kSwapPi, true},                  // swap3: points 3 and 4
    {kSwapPi / 2, 3 * kSwapPi / 2, -kSwapPi / 2, kSwapPi / 2, false},  // swap4: points 4 and 1
};

// Brings any angle into one turn from 0. fmod keeps the sign of its input, hence the added turn
// for negatives: -1 becomes about 5.283, and 255 becomes about 3.673.
float ReducePictureAngle(double angle) {
  double a = std::fmod(angle, kPictureTwoPi);
  if (a < 0.0) a += kPictureTwoPi;
  return static_cast<float>(a);
}

}  // namespace

PictureMiniGame::PictureMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("picture start");
}

void PictureMiniGame::InitGame() {
  // The points are taken on screen, once.
  RefreshWorldMatrices(*this);
  for (int32_t k = 0; k < kPartCount; ++k) {
    mParts[k] = FindObject(FormatString("part%i", k + 1));
    if (SceneObject* point = FindObject(FormatString("point%i", k + 1))) mPoints[k] = point->GetWorldOrigin();
    // Null both when the object is absent and when it is no button, so users of this array test
    // each entry.
    mSwapButtons[k] = dynamic_cast<SceneButton*>(FindObject(FormatString("swap%i", k + 1)));
  }
  mMainPart = FindObject("main_part");
  mHeld = nullptr;
}

int32_t PictureMiniGame::PointUnder(const SceneObject* part) const {
  if (part == nullptr) return -1;
  const SceneQuad quad = part->GetWorldQuad();
  // If the quad covers two points, the lower index wins.
  for (int32_t k = 0; k < kPartCount; ++k)
    if (quad.Contains(mPoints[k])) return k;
  return -1;
}

bool PictureMiniGame::IsUpright(float angle) {
  // The added 0.1 moves the window's lower edge past the wrap, so one comparison serves both sides
  // of a whole turn: 6.2 gives 6.3, which wraps to about 0.017 and passes, 0.15 gives 0.25 and
  // passes, 6.1 gives 6.2 and fails.
  return std::fmod(std::fabs(static_cast<double>(angle)) + 0.1, kPictureTwoPi) <= 0.3;
}

// ---- Deal and saved state ----

void PictureMiniGame::RestoreGame() {
  mHeld = nullptr;
  mSwapping = false;
  mSwapPair = {-1, -1};
  // The deal reads where the quarters lie on screen.
  RefreshWorldMatrices(*this);
  Deal();
  mWon = false;
  // A picture won or skipped before the visit shows where the closing
  // motion ends, however far it had come when the player left.
  if (GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished) ShowSolved();
}

void PictureMiniGame::ShowSolved() {
  for (int32_t k = 0; k < kPartCount; ++k) {
    if (mParts[k] == nullptr) continue;
    PlaceAtWorld(*mParts[k], mPoints[k]);
    SetCombinedAngle(*mParts[k], 0.0f);
  }
  if (mMainPart != nullptr) SetCombinedAngle(*mMainPart, 0.0f);
  DisableSwapButtons();
  // Overwrites whatever was saved mid-motion, so values read back later describe the solved
  // picture and not the fresh deal.
  WriteState();
}

void PictureMiniGame::Deal() {
  for (SceneObject* part : {mParts[0], mParts[1], mParts[2], mParts[3], mMainPart}) {
    // Drawn before the null test, as are both indices below, so a missing part doesn't shift the
    // random sequence for the others.
    const int draw = RandomBelow(gGameRandomSeed, 256);
    if (part != nullptr) SetCombinedAngle(*part, ReducePictureAngle(draw));
  }
  for (int round = 0; round < 4; ++round) {
    const int a = RandomBelow(gGameRandomSeed, kPartCount);
    int b = RandomBelow(gGameRandomSeed, kPartCount);
    while (b == a) b = RandomBelow(gGameRandomSeed, kPartCount);
    if (mParts[a] == nullptr || mParts[b] == nullptr) continue;
    // A quarter can be drawn again in a later round, so its origin must already reflect the
    // earlier placement. Repeated pairs can cancel out and leave quarters at home.
    const ScenePoint atA = mParts[a]->GetWorldOrigin();
    const ScenePoint atB = mParts[b]->GetWorldOrigin();
    PlaceAtWorld(*mParts[a], atB);
    PlaceAtWorld(*mParts[b], atA);
  }
}

void PictureMiniGame::LoadState() {
  float angle = 0.0f;
  if (mMainPart != nullptr && ReadSavedFloat(*mMainPart, "angle", &angle)) SetCombinedAngle(*mMainPart, ReducePictureAngle(angle));
  for (SceneObject* part : mParts) {
    if (part == nullptr) continue;
    // Angle and position are restored independently; whichever is absent or unreadable leaves the
    // dealt value standing.
    if (ReadSavedFloat(*part, "angle", &angle)) SetCombinedAngle(*part, ReducePictureAngle(angle));
    int32_t point = 0;
    if (ReadSavedIndex(*part, "position", kPartCount, &point)) PlaceAtWorld(*part, mPoints[point]);
  }
  if (IsWon()) DisableSwapButtons();
}

void PictureMiniGame::SaveState() {
  mHeld = nullptr;
  // Mid-swap the two quarters lie on no point: they land first.
  if (mSwapping) FinishSwap();
  WriteState();
}

void PictureMiniGame::WriteState() {
  if (mMainPart != nullptr) mMainPart->SetFloatProperty("angle", GetCombinedAngle(*mMainPart));
  for (SceneObject* part : mParts) {
    if (part == nullptr) continue;
    part->SetFloatProperty("angle", GetCombinedAngle(*part));
    const int32_t point = PointUnder(part);
    // On no point (a layout that puts no point inside the quad): the part
    // stays where it is on restore.
    part->SetProperty("position", point >= 0 ? FormatString("%i", point) : std::string());
  }
}

// ---- Turning ----

bool PictureMiniGame::PressGame(int32_t x, int32_t y, int32_t /*clickCount*/) {
  // No grab during a swap, whose steps place two of the quarters every tick.
  if (!mSwapping && GetStatus() == kMiniGameActive) {
    const FloatPoint p{static_cast<float>(x), static_cast<float>(y)};
    if (mMainPart != nullptr && mMainPart->GetWorldQuad().Contains(p)) mHeld = mMainPart;
    // Quarters are tested after the centre and each hit replaces the previous one, so where quads
    // overlap a quarter beats the centre and the highest-numbered quarter beats the rest.
    for (SceneObject* part : mParts)
      if (part != nullptr && part->GetWorldQuad().Contains(p)) mHeld = part;
    mLastMouse = ScenePoint(p);
  }
  return false;
}

void PictureMiniGame::MouseMove(int32_t x, int32_t y) {
  if (mHeld != nullptr) TurnHeld(ScenePoint(static_cast<float>(x), static_cast<float>(y)));
}

void PictureMiniGame::TurnHeld(const ScenePoint& pointer) {
  float turn = 0.0f;
  const bool defined = SweptAngle(mHeld->GetWorldOrigin(), mLastMouse, pointer, &turn);
  // Moved on even when the angle is undefined, so the next step is measured from the latest
  // pointer position.
  mLastMouse = pointer;
  // A point on the part's centre gives no angle: nothing turns.
  if (!defined) return;
  SetCombinedAngle(*mHeld, ReducePictureAngle(static_cast<double>(GetCombinedAngle(*mHeld)) + turn + kPictureTwoPi));
  // The loop is started only when it isn't already running; further moves just refill the
  // countdown.
  if (mWoodSoundTime <= 0) StartLoopingSound(kWoodSound, 0.0f);
  mWoodSoundTime = kWoodSoundMs;
}

bool PictureMiniGame::MouseUp(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  if (mHeld != nullptr) {
    // The part keeps the angle it was left at, with no snapping. Clearing the hold also lets IsWon
    // count it.
    mHeld = nullptr;
    WriteState();
  }
  return false;
}

// ---- Swaps ----

void PictureMiniGame::OnButtonClicked(const std::string& name) {
  SceneBaseGame::OnButtonClicked(name);
  // The length test guards the read of the fifth character, which picks the button: "swap3" gives
  // index 2.
  if (name.find("swap") == std::string::npos || mSwapping || name.size() < 5) return;
  const int32_t button = name[4] - '1';
  if (button < 0 || button >= kPartCount) return;
  StartSwap(button);
}

void PictureMiniGame::StartSwap(int32_t button) {
  const int32_t from = button;
  const int32_t to = (button + 1) % kPartCount;
  int32_t i = from, j = to;
  // Counting down makes the lowest-numbered quarter on the point win. If no quarter is found
  // there, the one with the point's own index stands in; should that make both sides the same
  // quarter, nothing is swapped.
  for (int32_t k = kPartCount - 1; k >= 0; --k) {
    if (PointUnder(mParts[k]) == from) i = k;
  }
  for (int32_t k = kPartCount - 1; k >= 0; --k) {
    if (PointUnder(mParts[k]) == to) j = k;
  }
  if (mParts[i] == nullptr || mParts[j] == nullptr || i == j) return;
  mSwapping = true;
  PlayGameSound(kKnockSound);
  const ScenePoint pi = mParts[i]->GetWorldOrigin();
  const ScenePoint pj = mParts[j]->GetWorldOrigin();
  mEllipseCentre = ScenePoint((pi.mX + pj.mX) / 2, (pi.mY + pj.mY) / 2);
  const float radius = std::hypot(pi.mX - pj.mX, pi.mY - pj.mY) / 2;
  const SwapRow& row = kSwapRows[button];
  // The full radius lies along the line of the swap. Quarters 200 px apart on a level line give
  // radii of 100 across and 50 down. The table's end angles meet the two places only if the pair
  // is level for swap1 and swap3, and vertical for swap2 and swap4.
  mRadiusX = row.halveY ? radius : radius / 2;
  mRadiusY = row.halveY ? radius / 2 : radius;
  mSwapPair = {i, j};
  mSwapAngle[i] = row.startI;
  mSwapTarget[i] = row.targetI;
  mSwapAngle[j] = row.startJ;
  mSwapTarget[j] = row.targetJ;
}

void PictureMiniGame::StepSwap() {
  for (int32_t k : mSwapPair) {
    mSwapAngle[k] += mSwapStep;
    // Clamped to the target so the last step doesn't overshoot. An arc of pi at 0.07 a tick lands
    // on the 45th step. Either quarter arriving ends the swap, but the loop still places the other
    // one first.
    if (mSwapAngle[k] >= mSwapTarget[k]) {
      mSwapping = false;
      mSwapAngle[k] = mSwapTarget[k];
    }
    const float a = mSwapAngle[k];
    PlaceAtWorld(*mParts[k], ScenePoint(std::cos(a) * mRadiusX + mEllipseCentre.mX,
                                        std::sin(a) * mRadiusY + mEllipseCentre.mY));
  }
  if (!mSwapping) {
    mSwapPair = {-1, -1};
    WriteState();
  }
}

// Jumps both quarters to the ends of their arcs. Call it only while a swap runs, since otherwise
// the pair holds -1 indices; the caller writes the state.
void PictureMiniGame::FinishSwap() {
  for (int32_t k : mSwapPair) {
    const float a = mSwapTarget[k];
    PlaceAtWorld(*mParts[k], ScenePoint(std::cos(a) * mRadiusX + mEllipseCentre.mX,
                                        std::sin(a) * mRadiusY + mEllipseCentre.mY));
  }
  mSwapping = false;
  mSwapPair = {-1, -1};
}

// ---- Update, win and the closing motion ----

void PictureMiniGame::StepGame(float /*dt*/) {
  StepWoodSound();
  // A running swap takes precedence, so the closing motion waits for each swap it starts and
  // chooses the next one only after the landing.
  if (mSwapping) {
    StepSwap();
  } else if (mWon) {
    StepClosing();
  }
}

void PictureMiniGame::StepWoodSound() {
  if (mWoodSoundTime <= 0) return;
  // Each tick counts as 10 ms, so the loop stops on the tenth tick without a turning move.
  mWoodSoundTime -= 10;
  if (mWoodSoundTime <= 0) {
    StopLoopingSound(kWoodSound);
    mWoodSoundTime = 0;
  }
}

// Brings quarter 1 home, then 2, then 3, which leaves 4 in its place. The swaps used for a later
// quarter don't touch the points already settled. Quarter 1 on index 2 takes swap2 to index 1,
// then swap1 home; on index 3, swap4 takes it home directly.
void PictureMiniGame::StepClosing() {
  const int32_t part1 = PointUnder(mParts[0]);
  const int32_t part2 = PointUnder(mParts[1]);
  const int32_t part3 = PointUnder(mParts[2]);
  const char* click = nullptr;
  if (part1 == 1) {
    click = "swap1";
  } else if (part1 == 2) {
    click = "swap2";
  } else if (part1 == 3) {
    click = "swap4";
  } else if (part2 == 2) {
    click = "swap2";
  } else if (part2 == 3) {
    click = "swap3";
  } else if (part3 == 3) {
    click = "swap3";
  }
  if (click != nullptr) {
    // Called directly, so the disabled state of the buttons doesn't stop it.
    OnButtonClicked(click);
    return;
  }
  bool turned = false;
  for (SceneObject* part : {mParts[0], mParts[1], mParts[2], mParts[3], mMainPart}) {
    if (part == nullptr) continue;
    float angle = GetCombinedAngle(*part);
    // Turning is only ever backwards, so angles must not be negative, as ReducePictureAngle
    // ensures. 0.17 goes to 0.12, then to 0.07, which is set to 0. A part at 6.25 counts as
    // upright but still unwinds nearly a whole turn.
    if (std::fabs(angle) > 0.1f) {
      angle -= kCloseTurnStep;
      turned = true;
    }
    SetCombinedAngle(*part, std::fabs(angle) <= 0.1f ? 0.0f : angle);
  }
  // Reached one tick after the last part snaps to 0, as that tick still counted as turning.
  if (!turned) {
    mWon = false;
    WriteState();
  }
}

void PictureMiniGame::OnWin() {
  // Marks the closing motion as running, and is cleared when that motion ends; it isn't a lasting
  // record of the win.
  mWon = true;
  DisableSwapButtons();
}

void PictureMiniGame::DisableSwapButtons() {
  for (SceneButton* button : mSwapButtons)
    if (button != nullptr) button->SetState(SceneButton::kDisabled, true);
}

bool PictureMiniGame::IsWon() {
  // A part passing through upright during a drag doesn't win until it is released.
  if (mHeld != nullptr || mSwapping) return false;
  if (mMainPart != nullptr && !IsUpright(GetCombinedAngle(*mMainPart))) return false;
  for (SceneObject* part : mParts)
    if (part != nullptr && !IsUpright(GetCombinedAngle(*part))) return false;
  return true;
}

}  // namespace Orvo
