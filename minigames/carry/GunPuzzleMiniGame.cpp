// The gun puzzle: taking the lowest-numbered piece under the pointer,
// carrying it with its grab offset, replacing it by its outline near enough
// or gliding it home, and the restore of a board that can be finished.

#include "minigames/carry/GunPuzzleMiniGame.h"

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "minigames/common/Placement.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

GunPuzzleMiniGame::GunPuzzleMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("GunPuzzleMiniGame");
  mSlideStep.fill(kSlideTicks);
}

void GunPuzzleMiniGame::InitGame() {
  mReady = true;
  for (int32_t i = 0; i < kPieces; ++i) {
    mPieces[i] = FindObject(FormatString("p%i", i));
    mOutlines[i] = FindObject(FormatString("ap%i", i));
    mReady = mReady && mPieces[i] != nullptr && mOutlines[i] != nullptr;
  }
  mLayered = FindObject("puzzle_parts");
  if (!mReady) DebugLog("GunPuzzleMiniGame %s: a piece \"p0\"..\"p8\" or outline \"ap0\"..\"ap8\" is missing", mId);
}

void GunPuzzleMiniGame::RestoreGame() {
  mCarry.Drop();
  mBusy = false;
  mLayers.Reset(0);
  mSlideStep.fill(kSlideTicks);
  if (!mReady) return;
  for (int32_t i = 0; i < kPieces; ++i) {
    SceneObject& piece = *mPieces[i];
    mHome[i] = PiecePosition(piece);
    piece.SetIntProperty("_iLayer", 0);
    // Exactly one of piece and outline shows.
    const bool placed = mOutlines[i]->mBaseTransform.mVisible;
    if (piece.mBaseTransform.mVisible == placed) {
      DebugLog("GunPuzzleMiniGame %s: piece %i and its outline were both %s", mId, i, placed ? "shown" : "hidden");
      piece.SetVisible(!placed);
    }
  }
  if (mLayered != nullptr) mLayered->SortChildrenByLayer();
}

void GunPuzzleMiniGame::SaveState() {
  if (!mReady) return;
  for (int32_t i = 0; i < kPieces; ++i) mPieces[i]->PlaceAt(mHome[i]);
  mBusy = false;
  mCarry.Drop();
}

bool GunPuzzleMiniGame::CanTake(int32_t i, int32_t x, int32_t y) const {
  return mPieces[i]->IsEffectivelyVisible() && !mOutlines[i]->mBaseTransform.mVisible && mPieces[i]->HitTest(x, y);
}

void GunPuzzleMiniGame::Drop() {
  const int32_t h = mCarry.Drop();
  SceneObject& piece = *mPieces[h];
  if (PiecePosition(piece).Distance(PiecePosition(*mOutlines[h])) <= kSnapDistance) {
    PlayGameSound("LOC_18_TRUE");
    FadeOutPiece(&piece);
    mOutlines[h]->SetVisible(true);
    FadeInPiece(mOutlines[h]);
  } else {
    PlayGameSound("LOC_18_FALSE");
    mSlideStart[h] = PiecePosition(piece);
    mSlideTarget[h] = mHome[h];
    mSlideStep[h] = 0;
    // From the drop on, not from the next update: a pointer move in between
    // would light the piece under the pointer (the one about to glide) for
    // the whole glide, and a click would take it.
    mBusy = true;
  }
}

bool GunPuzzleMiniGame::PressGame(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!mReady || GetStatus() != kMiniGameActive || mBusy) return false;
  if (mCarry.IsCarrying()) {
    Drop();
    return false;
  }
  for (int32_t i = 0; i < kPieces; ++i) {
    if (!CanTake(i, x, y)) continue;
    SceneObject& piece = *mPieces[i];
    SetHighlight(&piece, false);
    mLayers.Raise(piece, mLayered);
    mCarry.Take(i, piece, PointInGame(*this, x, y), true);
    break;
  }
  return false;
}

void GunPuzzleMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!mReady || GetStatus() != kMiniGameActive || mBusy) return;
  if (mCarry.IsCarrying()) {
    mPieces[mCarry.Index()]->PlaceAt(mCarry.Follow(PointInGame(*this, x, y)));
    return;
  }
  for (SceneObject* piece : mPieces) SetHighlight(piece, piece->HitTest(x, y));
}

void GunPuzzleMiniGame::StepGame(float /*dt*/) {
  if (!mReady || GetStatus() != kMiniGameActive) return;
  mBusy = false;
  for (int32_t i = 0; i < kPieces; ++i) {
    if (mSlideStep[i] == kSlideTicks) continue;
    ++mSlideStep[i];
    mPieces[i]->PlaceAt(EaseSine(mSlideStart[i], mSlideTarget[i], mSlideStep[i], kSlideTicks));
    if (mSlideStep[i] == kSlideTicks) mPieces[i]->PlaceAt(mSlideTarget[i]);
    mBusy = true;
  }
}

bool GunPuzzleMiniGame::IsWon() {
  if (!mReady) return false;
  for (const SceneObject* outline : mOutlines)
    if (!outline->IsEffectivelyVisible()) return false;
  return true;
}

void GunPuzzleMiniGame::OnWin() {
  if (!mReady) return;
  for (int32_t i = 0; i < kPieces; ++i) {
    mOutlines[i]->SetVisible(true);
    mPieces[i]->SetVisible(false);
  }
}

}  // namespace Orvo
