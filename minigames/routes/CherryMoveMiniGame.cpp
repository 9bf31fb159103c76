// The cherry-move game: links lit under the pointer near the piece, steps
// judged against the path, the eased moves, the walk back home after a
// wrong step, and the saved cell.

#include "minigames/routes/CherryMoveMiniGame.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "scene/effects/SceneEffect.h"
#include "scene/model/SceneRandom.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GamePieces.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

constexpr const char* kRowProperty = "_iCurrentRow";
constexpr const char* kColumnProperty = "_iCurrentColumn";
constexpr const char* kStepSound = "LOC_24_CHERRY";
// A quarter turn over the 30 ticks of a move.
constexpr double kEasePhase = 1.5707963267948966 * 0.03333333333333333;
constexpr int32_t kPath[CherryMoveMiniGame::kParts][2] = {{0, 1}, {1, 0},  {0, 1}, {1, 0},  {0, -1},
                                                          {1, 0}, {0, -1}, {1, 0}, {0, 1}, {1, 0}};

}  // namespace

CherryMoveMiniGame::CherryMoveMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("CherryMoveMiniGame");
}

ScenePoint CherryMoveMiniGame::PathStep(int32_t i) {
  return ScenePoint(static_cast<float>(kPath[i][0]), static_cast<float>(kPath[i][1]));
}

void CherryMoveMiniGame::PathCell(int32_t steps, int32_t* column, int32_t* row) {
  *column = 0;
  *row = 0;
  for (int32_t i = 0; i < steps; ++i) {
    *column += kPath[i][0];
    *row += kPath[i][1];
  }
}

void CherryMoveMiniGame::InitGame() {
  mPiece = FindObject("movingObject");
  mCorner = FindObject("helpObject");
  for (int32_t i = 0; i < kParts; ++i) mPartObjects[i] = FindObject(FormatString("part%i", i));
  for (int32_t i = 0; i < kLinks; ++i) mLinks[i] = FindObject(FormatString("glow%i", i));
  if (mPiece == nullptr || mCorner == nullptr) {
    DebugLog("CherryMoveMiniGame %s: \"movingObject\" or \"helpObject\" is missing; only a skip wins", mId);
    mPiece = nullptr;
    return;
  }
  mOrigin = mPiece->mCombinedTransform.mPosition;
  const ScenePoint corner = mCorner->mCombinedTransform.mPosition;
  mCellWidth = static_cast<int32_t>((corner.mX - mOrigin.mX) * 0.2f);
  mCellHeight = static_cast<int32_t>((corner.mY - mOrigin.mY) * 0.5f);
}

ScenePoint CherryMoveMiniGame::CellCentre(int32_t column, int32_t row) const {
  return ScenePoint(mOrigin.mX + static_cast<float>(column * mCellWidth),
                    mOrigin.mY + static_cast<float>(row * mCellHeight));
}

void CherryMoveMiniGame::RestoreGame() {
  mStepping = mRevealPending = mWalkingBack = false;
  mRow = mColumn = 0;
  mCorrect = 0;
  mFaded.fill(false);
}

void CherryMoveMiniGame::SaveState() { WriteCell(); }

// The cell is written whenever the piece comes to rest or sets off home,
// and by SaveState. It is the cell the shown parts lead to: a step under
// way has not revealed its part yet, and a walk home ends on the start.
void CherryMoveMiniGame::WriteCell() {
  int32_t column = 0;
  int32_t row = 0;
  if (!mWalkingBack) PathCell(mCorrect, &column, &row);
  SetIntProperty(kRowProperty, row);
  SetIntProperty(kColumnProperty, column);
}

// A part counts as shown while it is visible and not fading out.
bool CherryMoveMiniGame::IsPartShown(int32_t i) const {
  const SceneObject* part = mPartObjects[i];
  return part != nullptr && part->IsEffectivelyVisible() &&
         (part->mCurrentEffect == nullptr || part->mCurrentEffect->GetType() != SceneEffect::kFadeOut);
}

void CherryMoveMiniGame::LoadState() {
  if (mPiece == nullptr || GetProperty(*this, kRowProperty).empty()) return;
  int32_t row = -1;
  int32_t column = -1;
  bool onPath = ReadSavedInt(*this, kRowProperty, 0, kRows - 1, &row) &&
                ReadSavedInt(*this, kColumnProperty, 0, kColumns - 1, &column);
  bool found = false;
  for (int32_t steps = 0; onPath && steps <= kParts && !found; ++steps) {
    int32_t c = 0;
    int32_t r = 0;
    PathCell(steps, &c, &r);
    found = c == column && r == row;
  }
  if (!found) {
    // A cell the piece cannot rest on (a save during the walk back, or a
    // value that is no cell): the start, with the picture hidden.
    DebugLog("CherryMoveMiniGame %s: saved cell (%s, %s) is not on the path; the piece starts again", mId,
             GetProperty(*this, kColumnProperty), GetProperty(*this, kRowProperty));
    row = column = 0;
    for (SceneObject* part : mPartObjects)
      if (part != nullptr) part->SetVisible(false);
  }
  mCorrect = 0;
  if (found) {
    while (mCorrect < kParts && IsPartShown(mCorrect)) ++mCorrect;
  }
  // The shown parts tell how far the piece came; a saved cell elsewhere on
  // the path (written before the last change) gives way to them.
  int32_t c = 0;
  int32_t r = 0;
  PathCell(mCorrect, &c, &r);
  if (found && (c != column || r != row))
    DebugLog("CherryMoveMiniGame %s: saved cell (%i, %i) does not match %i parts shown; the piece stands on (%i, %i)",
             mId, column, row, mCorrect, c, r);
  mRow = r;
  mColumn = c;
  mPiece->PlaceAt(CellCentre(mColumn, mRow));
}

void CherryMoveMiniGame::MouseMove(int32_t x, int32_t y) {
  if (mPiece == nullptr || GetStatus() != kMiniGameActive || mStepping || mRevealPending || mWalkingBack) return;
  const ScenePoint piece = mPiece->mCombinedTransform.mPosition;
  for (int32_t i = 0; i < kLinks; ++i) {
    SceneObject* link = mLinks[i];
    if (link == nullptr) continue;
    if (PieceContains(*link, x, y) && link->mCombinedTransform.mPosition.Distance(piece) <= kLinkReach) {
      if (!link->IsEffectivelyVisible()) {
        link->SetVisible(true);
        FadeInPiece(link);
        mFaded[i] = false;
      }
    } else if (!mFaded[i]) {
      FadeOutPiece(link);
      mFaded[i] = true;
    }
  }
}

bool CherryMoveMiniGame::MouseUp(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  if (mPiece == nullptr || GetStatus() != kMiniGameActive || mStepping || mRevealPending || mWalkingBack)
    return false;
  int32_t chosen = -1;
  for (int32_t i = 0; i < kLinks && chosen < 0; ++i)
    if (mLinks[i] != nullptr && mLinks[i]->IsEffectivelyVisible() && !mFaded[i]) chosen = i;
  if (chosen < 0) return false;

  const ScenePoint c = CellCentre(mColumn, mRow);
  const ScenePoint g = mLinks[chosen]->mCombinedTransform.mPosition;
  ScenePoint target = std::fabs(g.mY - c.mY) < std::fabs(g.mX - c.mX) ? ScenePoint(g.mX, c.mY) : ScenePoint(c.mX, g.mY);
  const ScenePoint last = CellCentre(kColumns - 1, kRows - 1);
  target.mX = std::fmin(std::fmax(target.mX, mOrigin.mX), last.mX);
  target.mY = std::fmin(std::fmax(target.mY, mOrigin.mY), last.mY);
  ScenePoint direction;
  if (std::fabs(target.mY - c.mY) > std::fabs(target.mX - c.mX)) {
    direction = ScenePoint(0.0f, c.mY < target.mY ? 1.0f : -1.0f);
  } else {
    direction = ScenePoint(c.mX < target.mX ? 1.0f : -1.0f, 0.0f);
  }
  const int32_t column = mColumn + static_cast<int32_t>(direction.mX);
  const int32_t row = mRow + static_cast<int32_t>(direction.mY);
  // A link lying on the piece's own cell or outside the grid points out of
  // it: the piece would leave the grid and never find its way home.
  // A refused step makes no sound and leaves the link lit.
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return false;
  PlayGameSound(kStepSound);
  FadeOutPiece(mLinks[chosen]);
  mFaded[chosen] = true;
  if (!direction.Equals(PathStep(mCorrect < kParts ? mCorrect : kParts - 1)) || mCorrect >= kParts) {
    mWalkingBack = true;
    for (SceneObject* part : mPartObjects)
      if (part != nullptr && part->IsEffectivelyVisible()) FadeOutPiece(part);
    mCorrect = 0;
  }
  mColumn = column;
  mRow = row;
  StartMove(CellCentre(mColumn, mRow));
  mStepping = mRevealPending = !mWalkingBack;
  if (mWalkingBack) WriteCell();
  return false;
}

void CherryMoveMiniGame::StartMove(const ScenePoint& to) {
  mFrom = mPiece->mCombinedTransform.mPosition;
  mTo = to;
  mTick = 0;
}

bool CherryMoveMiniGame::Ease() {
  ++mTick;
  if (mTick >= kStepTicks) {
    mPiece->PlaceAt(mTo);
    return true;
  }
  const float e = static_cast<float>(std::sin(static_cast<double>(mTick) * kEasePhase));
  mPiece->PlaceAt(ScenePoint(mFrom.mX + e * (mTo.mX - mFrom.mX), mFrom.mY + e * (mTo.mY - mFrom.mY)));
  return false;
}

void CherryMoveMiniGame::StepGame(float /*dt*/) {
  if (mPiece == nullptr || GetStatus() != kMiniGameActive) return;
  if (mStepping) {
    if (!Ease()) return;
    if (mRevealPending && mCorrect < kParts) {
      if (SceneObject* part = mPartObjects[mCorrect]) {
        part->SetVisible(true);
        FadeInPiece(part);
      }
      ++mCorrect;
    }
    mStepping = mRevealPending = false;
    WriteCell();
  } else if (mWalkingBack) {
    if (!Ease()) return;
    if (mColumn == 0 && mRow == 0) {
      mWalkingBack = false;
      return;
    }
    if (mRow == 0) {
      --mColumn;
    } else if (mColumn == 0) {
      --mRow;
    } else if (RandomBelow(gGameRandomSeed, 2) == 1) {
      --mColumn;
    } else {
      --mRow;
    }
    StartMove(CellCentre(mColumn, mRow));
  }
}

bool CherryMoveMiniGame::IsWon() { return mCorrect == kParts && !mStepping; }

void CherryMoveMiniGame::OnWin() {
  // A part still fading out would hide itself at the end of its fade.
  for (SceneObject* part : mPartObjects) {
    if (part == nullptr || (part->IsEffectivelyVisible() && part->mCurrentEffect == nullptr)) continue;
    part->SetVisible(true);
    FadeInPiece(part);
  }
  mStepping = mRevealPending = mWalkingBack = false;
  if (mPiece == nullptr) return;
  PathCell(kParts, &mColumn, &mRow);
  mPiece->PlaceAt(CellCentre(mColumn, mRow));
  // The solved board, for a visit after a skip.
  mCorrect = kParts;
  WriteCell();
}

}  // namespace Orvo
