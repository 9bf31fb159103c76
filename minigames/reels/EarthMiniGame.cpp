// The earth's parts: taken, dragged along their line, dropped in order or
// sent home, slid in after a skip, and saved.

#include "minigames/reels/EarthMiniGame.h"

#include <cmath>
#include <string>

#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GamePieces.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

constexpr const char* kPlacedProperty = "_iCurrentObject";
constexpr const char* kXProperty = "_fXPos";
constexpr const char* kInPlaceProperty = "_bIsInPlace";
// A quarter turn over the 30 ticks of a slide.
constexpr double kSlidePhase = 1.5707963267948966 * 0.03333333333333333;

}  // namespace

EarthMiniGame::EarthMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("EarthMiniGame");
}

// Every lookup runs even after one has failed, and a single missing object leaves mReady false for
// good. XOf, FinalX, SetX and SlideTo dereference mParts and mFinals unchecked, so a method that
// reaches them has to test mReady first.
void EarthMiniGame::InitGame() {
  mReady = true;
  for (int32_t i = 0; i < kParts; ++i) {
    mParts[i] = FindObject(FormatString("object%i", i + 1));
    mFinals[i] = FindObject(FormatString("objectFinal%i", i + 1));
    mReady = mReady && mParts[i] != nullptr && mFinals[i] != nullptr;
  }
  if (!mReady) DebugLog("EarthMiniGame %s: a part \"object1..5\" or its \"objectFinal1..5\" is missing", mId);
}

float EarthMiniGame::XOf(int32_t part) const { return mParts[part]->mCombinedTransform.mPosition.mX; }

float EarthMiniGame::FinalX(int32_t part) const { return mFinals[part]->mCombinedTransform.mPosition.mX; }

// Keeps the part's own y, which is what limits every move to the sideways line.
void EarthMiniGame::SetX(int32_t part, float x) {
  mParts[part]->PlaceAt(ScenePoint(x, mParts[part]->mCombinedTransform.mPosition.mY));
}

// Only records the slide; StepGame moves the part. Starting from the current x lets a new target
// replace a running slide without a jump, and a step of 0 makes IsSliding true.
void EarthMiniGame::SlideTo(int32_t part, float x) {
  mSlideStart[part] = XOf(part);
  mSlideTarget[part] = x;
  mSlideStep[part] = 0;
}

void EarthMiniGame::RestoreGame() {
  mHeld = -1;
  // A step equal to kSlideTicks means at rest, so no part slides after loading.
  mSlideStep.fill(kSlideTicks);
  mInPlace.fill(false);
  mPlacedCount = 0;
  mWon = false;
  if (!mReady) return;
  // The homes must be read before the loop below applies the saved x, or a part dropped in place
  // earlier would take that spot as its home.
  for (int32_t i = 0; i < kParts; ++i) mHomeX[i] = XOf(i);
  if (HasProperty(kPlacedProperty) && !ReadSavedInt(*this, kPlacedProperty, 0, kParts, &mPlacedCount)) {
    DebugLog("EarthMiniGame %s: saved placed count \"%s\" is not 0..5; every part starts home", mId,
             GetProperty(*this, kPlacedProperty));
    return;
  }
  for (int32_t i = 0; i < kParts; ++i) {
    mInPlace[i] = GetProperty(*mParts[i], kInPlaceProperty) == "1";
    // A part lives on the playing field: an x off it would leave the part
    // out of reach.
    float x = 0.0f;
    const float left = GetGameArea().mCorners[0].mX;
    const float right = GetGameArea().mCorners[2].mX;
    // The border test is skipped when the field has no width (left >= right), since no x could
    // pass it then.
    if (ReadSavedFloat(*mParts[i], kXProperty, &x) && (left >= right || (x >= left && x <= right))) SetX(i, x);
  }
}

void EarthMiniGame::WriteState(bool restingX) {
  // Won, the parts still gliding in after a skip are written in place: the
  // board comes back solved.
  const bool solved = GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished;
  SetIntProperty(kPlacedProperty, solved ? kParts : mPlacedCount);
  for (int32_t i = 0; i < kParts; ++i) {
    // After a drop the slides have only begun, so restingX writes their targets; without it a part
    // is written at its present x.
    const float x = solved ? FinalX(i) : restingX && IsSliding(i) ? mSlideTarget[i] : XOf(i);
    mParts[i]->SetProperty(kXProperty, FormatString("%f", x));
    mParts[i]->SetProperty(kInPlaceProperty, solved || mInPlace[i] ? "1" : "0");
  }
}

void EarthMiniGame::SaveState() {
  if (!mReady) return;
  // A part still in the hand is not dropped yet, so it jumps home without being judged. Its slide
  // is ended too, or StepGame would carry it on towards the last drag target.
  if (mHeld >= 0) {
    SetX(mHeld, mHomeX[mHeld]);
    mSlideStep[mHeld] = kSlideTicks;
    mHeld = -1;
  }
  WriteState(false);
}

bool EarthMiniGame::PressGame(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!mReady || GetStatus() != kMiniGameActive) return false;
  for (int32_t i = 0; i < kParts; ++i) {
    // Placed parts cannot be taken again. Where parts overlap, the one with the lowest index is
    // held.
    if (mInPlace[i] || !mParts[i]->HitTest(x, y)) continue;
    mHeld = i;
    // Taken in the parts' own space, so the part follows the pointer
    // without a jump whatever the screen's scale.
    mGrabOffsetX = XOf(i) - ScreenToParent(*mParts[i], x, y).mX;
    SetHighlight(mParts[i], false);
    break;
  }
  return false;
}

void EarthMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!mReady || GetStatus() != kMiniGameActive) return;
  if (mHeld >= 0) {
    Drag(x, y);
    return;
  }
  int32_t hovered = -1;
  for (int32_t i = 0; i < kParts && hovered < 0; ++i)
    if (!mInPlace[i] && mParts[i]->HitTest(x, y)) hovered = i;
  // Runs over all parts, so the highlight of the part the pointer just left goes out in the same
  // pass.
  for (int32_t i = 0; i < kParts; ++i) SetHighlight(mParts[i], i == hovered);
}

// Each pointer move restarts a 30 tick slide, so the part trails the pointer. The pull to the
// final place ignores the order, which MouseUp judges: with a final x of 600, a wanted x of 470 is
// 130 away and becomes 600.
void EarthMiniGame::Drag(int32_t x, int32_t y) {
  const int32_t h = mHeld;
  float wanted = ScreenToParent(*mParts[h], x, y).mX + mGrabOffsetX;
  if (std::fabs(wanted - FinalX(h)) <= kSnapDistance) {
    SlideTo(h, FinalX(h));
    return;
  }
  PlayGameSound("LOC_27_PARTS");
  const SceneQuad quad = mParts[h]->GetLocalQuad();
  const float half = (quad.mCorners[1].mX - quad.mCorners[0].mX) * 0.5f;
  const float right = GetGameArea().mCorners[2].mX;
  const float left = GetGameArea().mCorners[0].mX;
  // Keeps the edges, not the centre, inside the field: with a half width of 40 and a right border
  // of 1000, a wanted x of 980 becomes 960.
  if (wanted + half > right) wanted = right - half;
  if (wanted - half < left) wanted = left + half;
  SlideTo(h, wanted);
}

bool EarthMiniGame::MouseUp(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  if (!mReady || GetStatus() != kMiniGameActive || mHeld < 0) return false;
  const int32_t h = mHeld;
  // Judged by where the part is now, not by its slide target. A part still at 420 on its way to
  // 600 is 180 off and goes home.
  const float d = std::fabs(XOf(h) - FinalX(h));
  // Parts count from 0, so the next one due has the index mPlacedCount: with two placed, only part
  // 2 fits.
  if (d <= kSnapDistance && h == mPlacedCount) {
    mInPlace[h] = true;
    SlideTo(h, FinalX(h));
    ++mPlacedCount;
  } else if (d <= kSnapDistance) {
    mPlacedCount = 0;
    for (int32_t i = 0; i < kParts; ++i) {
      mInPlace[i] = false;
      SlideTo(i, mHomeX[i]);
    }
  } else {
    SlideTo(h, mHomeX[h]);
  }
  mHeld = -1;
  WriteState(true);
  return false;
}

bool EarthMiniGame::IsWon() { return mPlacedCount == kParts; }

void EarthMiniGame::OnWin() {
  mWon = true;
  // Written at once: the solved board is the state from now on.
  if (mReady) WriteState(true);
}

void EarthMiniGame::StepGame(float /*dt*/) {
  if (!mReady) return;
  if (mWon) {
    bool sliding = false;
    for (int32_t i = 0; i < kParts; ++i) sliding = sliding || IsSliding(i);
    // Starts one part at a time, and only when nothing slides. Marking it in place at the start of
    // its slide makes the next search pass over it. After a win by hand all parts are marked
    // already and nothing starts.
    for (int32_t i = 0; i < kParts && !sliding; ++i) {
      if (mInPlace[i]) continue;
      mInPlace[i] = true;
      SlideTo(i, FinalX(i));
      break;
    }
  }
  for (int32_t i = 0; i < kParts; ++i) {
    if (!IsSliding(i)) continue;
    ++mSlideStep[i];
    if (mSlideStep[i] == kSlideTicks) {
      // The last tick sets the target itself, so no rounding from the sine remains.
      SetX(i, mSlideTarget[i]);
      continue;
    }
    // Fast at first, slow at the end: at step 10 the sine is 0.5, so a slide from 100 to 200 is
    // already at 150 after a third of its time.
    const float ease = static_cast<float>(std::sin(static_cast<double>(mSlideStep[i]) * kSlidePhase));
    SetX(i, mSlideStart[i] + (mSlideTarget[i] - mSlideStart[i]) * ease);
  }
}

}  // namespace Orvo
