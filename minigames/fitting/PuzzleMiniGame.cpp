// The jigsaw: picking up the top piece, dragging it inside the game area,
// the drop that snaps onto the outline or returns to the pick-up point, the
// saved positions, and the gear and lock sequence after the win.

#include "minigames/fitting/PuzzleMiniGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "minigames/fitting/CombinedPosition.h"
#include "minigames/common/Placement.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GameSavedValues.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

// The exact length: the snap's edge case (20 px snaps, 21 does not) is
// kept, which the engine's fast length would miss by about 0.07 px.
bool WithinSnap(const ScenePoint& a, const ScenePoint& b) {
  return std::hypot(a.mX - b.mX, a.mY - b.mY) <= PuzzleMiniGame::kSnapDistance;
}

}  // namespace

PuzzleMiniGame::PuzzleMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("PuzzleMiniGame");
}

void PuzzleMiniGame::InitGame() {
  mPieceContainer = FindObject("pieces");
  mLock = FindObject("lock");
  mReady = mPieceContainer != nullptr && mLock != nullptr;
  for (int32_t i = 0; i < kPieces; ++i) {
    const std::string id = FormatString("piece%i", i + 1);
    mPieces[i] = FindObject(id);
    mOutlines[i] = FindObject("_" + id);
    mReady = mReady && mPieces[i] != nullptr && mOutlines[i] != nullptr;
  }
  for (int32_t i = 0; i < kGears; ++i) {
    mGears[i] = FindObject(FormatString("g%i", i));
    mReady = mReady && mGears[i] != nullptr;
  }
  if (!mReady)
    DebugLog("PuzzleMiniGame %s: \"pieces\", \"lock\", a piece 1..19, its outline or a gear 0..26 is missing; "
             "the game stays still",
             mId);
}

void PuzzleMiniGame::RestoreGame() {
  mHeld = -1;
  mLayerCounter = 0;
  mLockTimer = 0;
  mLockStep = 0.0f;
  mNextGear = 0;
  if (!mReady) return;
  // The pieces stack as the player left them: one dropped over another
  // stays on top. A layer missing or out of range counts as the bottom.
  for (SceneObject* piece : mPieces) {
    int32_t layer = 0;
    if (!ReadSavedInt(*piece, "_iLayer", 0, kMaxPieceLayer, &layer)) layer = 0;
    piece->SetIntProperty("_iLayer", layer);
    mLayerCounter = std::max(mLayerCounter, layer);
  }
  for (SceneObject* gear : mGears) gear->SetVisible(false);
  mPieceContainer->SortChildrenByLayer();
  if (GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished) ShowSolved();
}

void PuzzleMiniGame::ShowSolved() {
  // The closing sequence is not stored: a won jigsaw comes back as the
  // sequence ends, every piece in its outline, every gear shown and the
  // lock turned its half turn.
  for (int32_t i = 0; i < kPieces; ++i) {
    mPieces[i]->SetVisible(true);
    mPieces[i]->PlaceAt(CombinedPosition(*mOutlines[i]));
  }
  WritePlaces();
  for (SceneObject* gear : mGears) gear->SetVisible(true);
  mNextGear = kGears;
  mLock->mBaseTransform.mAngle += static_cast<float>(kLongWait) * kLockTurnPerTick;
  mLock->UpdateTransformTree();
  mLock->SetProperty("_iLayer", "1000000000");
  mPieceContainer->SortChildrenByLayer();
}

void PuzzleMiniGame::LoadState() {
  if (!mReady) return;
  for (int32_t i = 0; i < kPieces; ++i) {
    float x = 0.0f;
    float y = 0.0f;
    if (!ReadSavedFloat(*mPieces[i], "posX", &x) || !ReadSavedFloat(*mPieces[i], "posY", &y)) {
      if (mPieces[i]->HasProperty("posX"))
        DebugLog("PuzzleMiniGame %s: saved place of %s is no number; the rest keep their places", mId,
                 mPieces[i]->mId);
      break;
    }
    SetCombinedPosition(*mPieces[i], ScenePoint(x, y));
  }
}

void PuzzleMiniGame::SaveState() {
  mHeld = -1;
  WritePlaces();
}

void PuzzleMiniGame::WritePlaces() {
  if (!mReady) return;
  for (SceneObject* piece : mPieces) {
    const ScenePoint p = CombinedPosition(*piece);
    piece->SetFloatProperty("posX", p.mX);
    piece->SetFloatProperty("posY", p.mY);
  }
}

bool PuzzleMiniGame::AcceptsInput() const { return mReady && GetStatus() == kMiniGameActive && mLockTimer == 0; }

int32_t PuzzleMiniGame::TopPieceAt(int32_t x, int32_t y) const {
  int32_t best = -1;
  int32_t bestLayer = 0;
  for (int32_t i = 0; i < kPieces; ++i) {
    if (!mPieces[i]->HitTest(x, y)) continue;
    const int32_t layer = mPieces[i]->GetIntProperty("_iLayer");
    if (best < 0 || layer > bestLayer) {
      best = i;
      bestLayer = layer;
    }
  }
  return best;
}

void PuzzleMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!AcceptsInput()) return;
  if (mHeld < 0) {
    const int32_t hovered = TopPieceAt(x, y);
    for (int32_t i = 0; i < kPieces; ++i) SetHighlight(mPieces[i], i == hovered);
    return;
  }
  if (IsInGameArea(x, y)) mPieces[mHeld]->PlaceAt(ScreenToParent(*mPieces[mHeld], x, y));
}

bool PuzzleMiniGame::PressGame(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!AcceptsInput()) return false;
  mHeld = TopPieceAt(x, y);
  if (mHeld < 0) return false;
  SceneObject& piece = *mPieces[mHeld];
  mReturnPoint = CombinedPosition(piece);
  SetHighlight(&piece, false);
  ++mLayerCounter;
  piece.SetIntProperty("_iLayer", mLayerCounter);
  mPieceContainer->SortChildrenByLayer();
  return false;
}

bool PuzzleMiniGame::MouseUp(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  if (!AcceptsInput() || mHeld < 0) return false;
  SceneObject& piece = *mPieces[mHeld];
  PlayGameSound("LOC_7_WOOD_AND_METALL");
  if (OnOutline(mHeld)) piece.PlaceAt(CombinedPosition(*mOutlines[mHeld]));
  const SceneQuad quad = piece.GetLocalQuad();
  const ScenePoint at = CombinedPosition(piece);
  for (const FloatPoint& corner : quad.mCorners) {
    if (GetGameArea().Contains(FloatPoint{corner.mX + at.mX, corner.mY + at.mY})) continue;
    piece.PlaceAt(mReturnPoint);
    break;
  }
  mHeld = -1;
  // Every drop writes the places at once: a game hidden before its
  // location is stored is not asked for its state.
  WritePlaces();
  return false;
}

bool PuzzleMiniGame::OnOutline(int32_t i) const { return WithinSnap(CombinedPosition(*mPieces[i]), CombinedPosition(*mOutlines[i])); }

bool PuzzleMiniGame::IsWon() {
  if (!mReady || mHeld >= 0) return false;
  for (int32_t i = 0; i < kPieces; ++i)
    if (!OnOutline(i)) return false;
  return true;
}

void PuzzleMiniGame::OnWin() {
  mHeld = -1;
  if (!mReady) return;
  for (int32_t i = 0; i < kPieces; ++i) {
    mPieces[i]->SetVisible(true);
    mPieces[i]->PlaceAt(CombinedPosition(*mOutlines[i]));
    SetHighlight(mPieces[i], false);
  }
  // Leaving before the next save keeps only what is written now.
  WritePlaces();
  mLockTimer = kShortWait;
  mLock->SetProperty("_iLayer", "1000000000");
  mPieceContainer->SortChildrenByLayer();
}

void PuzzleMiniGame::StepLock() {
  mLock->mBaseTransform.mAngle += mLockStep;
  mLock->UpdateTransformTree();
  if (--mLockTimer > 0 || mNextGear >= kGears) return;
  const int32_t gear = mNextGear++;
  mGears[gear]->SetVisible(true);
  FadeInPiece(mGears[gear]);
  if (gear == 0) {
    mLockTimer = kLongWait;
  } else if (gear < kGears - 1) {
    mLockTimer = kShortWait;
  } else {
    PlayGameSound("LOC_7_SNAP");
    mLockStep = kLockTurnPerTick;
    mLockTimer = kLongWait;
  }
}

void PuzzleMiniGame::StepGame(float /*dt*/) {
  if (mReady && mLockTimer > 0) StepLock();
}

}  // namespace Orvo
