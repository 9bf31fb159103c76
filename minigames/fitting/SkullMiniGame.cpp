// The skull: turning the views with the arrows, taking a lying piece and
// carrying it, placing it (and its twin) on the current view or sliding it
// back, the saved "_iUsed" flags and the solved skull of the win.

#include "minigames/fitting/SkullMiniGame.h"

#include <string>

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "minigames/fitting/CombinedPosition.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "sceneobjects/minigame/GamePieces.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

// "1" on a carried piece while it is held or slides back.
constexpr const char* kSkullHeldProperty = "_bHeld";

}  // namespace

SkullMiniGame::SkullMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("SkullMiniGame");
}

void SkullMiniGame::InitGame() {
  mLeftArrow = FindObject("LeftArrow");
  mRightArrow = FindObject("RightArrow");
  mPieceContainer = FindObject("SkullDetails");
  mReady = mLeftArrow != nullptr && mRightArrow != nullptr && mPieceContainer != nullptr;
  for (int32_t v = 0; v < kViews; ++v) {
    mViews[v] = FindObject(FormatString("Skull%i", v));
    mReady = mReady && mViews[v] != nullptr;
  }
  for (int32_t i = 0; i < kPieces; ++i) {
    mCarried[i] = FindObject(FormatString("SkullDetail%i", i));
    mLying[i] = FindObject(FormatString("SkullLayDetail%i", i));
    mPositions[i] = FindObject(FormatString("SkullPosition%i", i));
    mReady = mReady && mCarried[i] != nullptr && mPositions[i] != nullptr;
  }
  mCurrentView = 0;
  mHeld = -1;
  mReturning = false;
  mPlaced.fill(false);
  if (!mReady)
    DebugLog("SkullMiniGame %s: a view, an arrow, \"SkullDetails\", a carried piece or a position is missing; "
             "the game stays still",
             mId);
}

void SkullMiniGame::ShowView(int32_t view) {
  mCurrentView = view;
  for (int32_t v = 0; v < kViews; ++v)
    if (v != view) mViews[v]->SetVisible(false);
  mViews[view]->SetVisible(true);
}

void SkullMiniGame::PlacePiece(int32_t i) {
  auto* carried = dynamic_cast<SceneSprite*>(mCarried[i]);
  auto* position = dynamic_cast<SceneSprite*>(mPositions[i]);
  if (carried != nullptr && position != nullptr) position->SetTexture(carried->mTextureName);
  mCarried[i]->SetVisible(false);
  if (mLying[i] != nullptr) mLying[i]->SetVisible(false);
  mCarried[i]->SetProperty(kSkullHeldProperty, "0");
  mPlaced[i] = true;
}

void SkullMiniGame::WriteUsed() {
  for (int32_t i = 0; i < kPieces; ++i) mCarried[i]->SetProperty("_iUsed", mPlaced[i] ? "1" : "0");
}

void SkullMiniGame::RestoreGame() {
  mHeld = -1;
  mReturning = false;
  if (!mReady) return;
  ShowView(0);
  for (int32_t i = 0; i < kPieces; ++i) {
    // A piece carried or sliding back when the location was left lies on
    // the table again, unless it was placed.
    if (GetProperty(*mCarried[i], kSkullHeldProperty) == "1") {
      mCarried[i]->SetProperty(kSkullHeldProperty, "0");
      int32_t used = 0;
      ReadSavedInt(*mCarried[i], "_iUsed", INT32_MIN, INT32_MAX, &used);
      if (used == 0 && mLying[i] != nullptr) mLying[i]->SetVisible(true);
    }
    mCarried[i]->SetVisible(false);
  }
  mLeftArrow->SetVisible(false);
  mRightArrow->SetVisible(false);
  mViewShownActive = GetStatus() == kMiniGameActive;
  // A skull won before the visit stays on show, solved; an idle game shows
  // no view until it becomes active.
  if (GetStatus() == kMiniGameIdle) mViews[0]->SetVisible(false);
}

void SkullMiniGame::LoadState() {
  if (!mReady) return;
  for (int32_t i = 0; i < kPieces; ++i) {
    int32_t used = 0;
    // Absent, malformed or out of range reads 0: not placed.
    ReadSavedInt(*mCarried[i], "_iUsed", INT32_MIN, INT32_MAX, &used);
    mPlaced[i] = used != 0;
    if (mPlaced[i]) PlacePiece(i);
  }
  if (GetStatus() == kMiniGameActive) ShowView(mCurrentView);
  mHeld = -1;
  mReturning = false;
}

void SkullMiniGame::SaveState() {
  if (!mReady) return;
  // A held piece goes back at once, also one already sliding back: the
  // saved game must show it lying.
  if (mHeld >= 0) {
    mCarried[mHeld]->PlaceAt(mReturnTarget);
    mReturning = true;
    StepReturn();
  }
  WriteUsed();
}

void SkullMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!mReady || GetStatus() != kMiniGameActive) return;
  if (mHeld >= 0) {
    if (!mReturning && IsInGameArea(x, y)) mCarried[mHeld]->PlaceAt(ScreenToParent(*mCarried[mHeld], x, y));
    return;
  }
  mLeftArrow->SetVisible(mLeftArrow->HitTest(x, y));
  mRightArrow->SetVisible(mRightArrow->HitTest(x, y));
}

void SkullMiniGame::Pick(int32_t i) {
  for (int32_t k = 0; k < kPieces; ++k) {
    mCarried[k]->SetProperty("_iLayer", "0");
    if (mLying[k] != nullptr) mLying[k]->SetProperty("_iLayer", "0");
  }
  mCarried[i]->SetProperty("_iLayer", "1");
  mPieceContainer->SortChildrenByLayer();
  mHeld = i;
  mCarried[i]->SetVisible(true);
  mLying[i]->SetVisible(false);
  // A game hidden before its location is stored is not asked to put the
  // piece back, and stores the lying piece hidden: the mark tells the next
  // visit to lay it out again.
  mCarried[i]->SetProperty(kSkullHeldProperty, "1");
  mReturnTarget = CombinedPosition(*mCarried[i]);
}

bool SkullMiniGame::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!mReady || GetStatus() != kMiniGameActive) return false;
  if (mHeld < 0) {
    if (mLeftArrow->HitTest(x, y)) ShowView((mCurrentView + 1) % kViews);
    if (mRightArrow->HitTest(x, y)) ShowView((mCurrentView + kViews - 1) % kViews);
    for (int32_t i = 0; i < kPieces; ++i) {
      SceneObject* lying = mLying[i];
      if (lying == nullptr || !lying->HitTest(x, y) || !lying->mEffectiveVisible) continue;
      Pick(i);
      break;
    }
    return false;
  }
  const int32_t i = mHeld;
  // Shown with its view: the visibility of its parents counts.
  const bool inPlace = mPositions[i]->mEffectiveVisible &&
                       mPositions[i]->GetWorldOrigin().Distance(mCarried[i]->GetWorldOrigin()) < kPlaceDistance;
  if (!inPlace) {
    StartReturn();
    return false;
  }
  PlacePiece(i);
  PlayGameSound("LOC1_1_SKULL_PARTS_SET");
  if (kTwins[i] >= 0) PlacePiece(kTwins[i]);
  mHeld = -1;
  // A click during the return that lands on the place ends the return too.
  mReturning = false;
  WriteUsed();
  return false;
}

void SkullMiniGame::StartReturn() {
  mReturning = true;
  const ScenePoint at = CombinedPosition(*mCarried[mHeld]);
  const float d = at.Distance(mReturnTarget);
  mReturnStep = d > 0.0f ? ScenePoint((mReturnTarget.mX - at.mX) / d * kReturnPerTick,
                                      (mReturnTarget.mY - at.mY) / d * kReturnPerTick)
                         : ScenePoint();
}

void SkullMiniGame::StepReturn() {
  SceneObject& carried = *mCarried[mHeld];
  const ScenePoint at = CombinedPosition(carried);
  if (at.Distance(mReturnTarget) > kReturnEnd) {
    carried.PlaceAt(ScenePoint(at.mX + mReturnStep.mX, at.mY + mReturnStep.mY));
    return;
  }
  mReturning = false;
  carried.SetVisible(false);
  carried.SetProperty(kSkullHeldProperty, "0");
  if (mLying[mHeld] != nullptr) mLying[mHeld]->SetVisible(true);
  mReturnTarget = ScenePoint();
  mReturnStep = ScenePoint();
  mHeld = -1;
}

bool SkullMiniGame::IsWon() {
  if (!mReady) return false;
  for (bool placed : mPlaced)
    if (!placed) return false;
  return true;
}

void SkullMiniGame::OnWin() {
  if (!mReady) return;
  for (int32_t i = 0; i < kPieces; ++i) PlacePiece(i);
  mHeld = -1;
  mReturning = false;
  WriteUsed();
  // The solved skull faces the player, as a later visit shows it; the
  // arrows turn nothing any more.
  ShowView(0);
  mLeftArrow->SetVisible(false);
  mRightArrow->SetVisible(false);
}

void SkullMiniGame::StepGame(float /*dt*/) {
  if (!mReady) return;
  // The scene's scripts may show a view while the game is idle; once it
  // becomes active, its current view shows.
  if (GetStatus() == kMiniGameActive && !mViewShownActive) {
    mViewShownActive = true;
    ShowView(mCurrentView);
  }
  if (mReturning && mHeld >= 0) StepReturn();
}

}  // namespace Orvo
