// The domino: binding the bones and places, parking a new game, carrying a
// bone by two clicks onto the nearest free place, the side-matching win
// test, the skip into the solution and the saved layout string.

#include "minigames/carry/DominoMiniGame.h"

#include <string>

#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

namespace {

// Runs a board where bones are carried between parking places and a three by three grid until
// touching sides agree. LoadState lays the bones out from the saved string or parks them, MouseUp
// alternates between PickUp and Drop, and MouseMove moves the bone in hand. Where a bone lies is
// known only from its position, while mCellTaken and mParkingTaken say which places are free, so
// every pick-up and drop must keep both in agreement. InitGame has to run before LoadState, which
// sets these flags but does not clear them.
constexpr float kOnPlace = 0.01f;     // a bone on a place, when picking up and matching sides
constexpr float kOnCellForWin = 5.0f;  // a bone on an outer cell for the win test
constexpr float kOnPlaceForSave = 1.0f;

// The root is left out because distances are only compared with each other, and squares keep the
// same order.
float SquaredDistance(const ScenePoint& a, const ScenePoint& b) {
  const float dx = a.mX - b.mX;
  const float dy = a.mY - b.mY;
  return dx * dx + dy * dy;
}

int32_t DominoSide(const SceneObject& bone, int32_t side) {
  int value = 0;
  ParseInt(GetProperty(bone, FormatString("side%i", side)), &value);
  return value;
}

}  // namespace

DominoMiniGame::DominoMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) { DebugLog("I start"); }

void DominoMiniGame::InitGame() {
  mReady = true;
  // A missing object clears mReady but does not stop the binding, so the log names every one that
  // is absent.
  const auto bind = [&](const std::string& id) {
    SceneObject* object = FindObject(id);
    if (object == nullptr) {
      DebugLog("DominoMiniGame %s: no \"%s\"", mId, id);
      mReady = false;
    }
    return object;
  };
  for (int32_t i = 0; i < kDominoBones; ++i) mBones[i] = bind(FormatString("b%i", i + 1));
  for (int32_t j = 0; j < kDominoParkings; ++j) {
    const SceneObject* place = bind(FormatString("pp%i", j + 1));
    mParking[j] = place != nullptr ? PiecePosition(*place) : ScenePoint();
  }
  for (int32_t row = 0; row < 3; ++row)
    for (int32_t column = 0; column < 3; ++column) {
      const SceneObject* place = bind(FormatString("cp%i%i", row, column));
      // Cells are stored row by row: "cp12" is index 1 * 3 + 2 = 5. IsWon and SidesMatch turn the
      // index back into row and column in the same way.
      mCells[row * 3 + column] = place != nullptr ? PiecePosition(*place) : ScenePoint();
    }
  mCentreBone = bind("b9");
  mSaveObject = bind("my_domino_save");
  // This one is optional: without it the bones are playable and only the sorting by layer is left
  // out.
  mBoneParent = FindObject("bones");
  mCellTaken.fill(false);
  mParkingTaken.fill(false);
  mCarry.Drop();
  mLayers.Reset(0);
}

void DominoMiniGame::RestoreGame() { mSkipped = false; }

// Returns -1 when every place of the kind is taken; of two equally near places the lower index
// wins.
int32_t DominoMiniGame::FindNearestFreePlace(const SceneObject& bone, bool cells) const {
  const ScenePoint at = PiecePosition(bone);
  const int32_t count = cells ? kDominoCells : kDominoParkings;
  int32_t best = -1;
  float bestDistance = 0.0f;
  for (int32_t k = 0; k < count; ++k) {
    if (cells ? mCellTaken[k] : mParkingTaken[k]) continue;
    const float d = SquaredDistance(at, cells ? mCells[k] : mParking[k]);
    if (best < 0 || d < bestDistance) {
      best = k;
      bestDistance = d;
    }
  }
  return best;
}

void DominoMiniGame::ParkAsNewGame() {
  // Each bone claims its place before the next one looks, so the order of mBones decides who gets
  // a place that two bones are near.
  for (SceneObject* bone : mBones) {
    const int32_t p = FindNearestFreePlace(*bone, false);
    if (p < 0) continue;
    bone->PlaceAt(mParking[p]);
    mParkingTaken[p] = true;
  }
}

void DominoMiniGame::LoadState() {
  if (!mReady) return;
  const std::string text = GetProperty(*mSaveObject, "save");
  DebugLog("%s", text);
  const std::optional<DominoLayout> layout = text.empty() ? std::nullopt : ParseDominoSave(text);
  if (!text.empty() && !layout) DebugLog("DominoMiniGame %s: saved layout \"%s\" unreadable; the bones are parked", mId, text);
  if (layout) {
    for (int32_t i = 0; i < kDominoBones; ++i) {
      const DominoSpot& spot = (*layout)[i];
      if (spot.onCell) {
        mBones[i]->PlaceAt(mCells[spot.index]);
        mCellTaken[spot.index] = true;
      } else {
        mBones[i]->PlaceAt(mParking[spot.index]);
        mParkingTaken[spot.index] = true;
      }
    }
  } else {
    ParkAsNewGame();
  }
  mCentreBone->PlaceAt(mCells[kDominoCentreCell]);
  // Marked as taken so that Drop cannot choose the cell under the fixed centre bone.
  mCellTaken[kDominoCentreCell] = true;
}

// Works in two passes: bones lying on a place are written first, and only then are the strays
// given parking places. In a single pass a stray could claim a place that a later bone really lies
// on.
DominoLayout DominoMiniGame::CurrentLayout() const {
  DominoLayout layout;
  std::array<bool, kDominoBones> stray{};
  std::array<bool, kDominoParkings> named{};
  for (int32_t i = 0; i < kDominoBones; ++i) {
    const ScenePoint at = PiecePosition(*mBones[i]);
    int32_t cell = -1;
    for (int32_t k = 0; k < kDominoCells; ++k)
      if (WithinBox(at, mCells[k], kOnPlaceForSave)) cell = k;
    int32_t parking = -1;
    for (int32_t k = 0; k < kDominoParkings; ++k)
      if (WithinBox(at, mParking[k], kOnPlaceForSave)) parking = k;
    if (cell >= 0) {
      layout[i] = DominoSpot{true, cell};
    } else if (parking >= 0) {
      layout[i] = DominoSpot{false, parking};
      named[parking] = true;
    } else {
      stray[i] = true;
    }
  }
  // A bone between places (the string has no letter for it) goes on the
  // nearest parking place no other bone is written on.
  for (int32_t i = 0; i < kDominoBones; ++i) {
    if (!stray[i]) continue;
    const ScenePoint at = PiecePosition(*mBones[i]);
    int32_t best = -1;
    for (int32_t k = 0; k < kDominoParkings; ++k) {
      // If a stray is nearest to place 2 but another bone is written there, it gets the nearest
      // place still unnamed.
      if (named[k]) continue;
      if (best < 0 || SquaredDistance(at, mParking[k]) < SquaredDistance(at, mParking[best])) best = k;
    }
    if (best < 0) best = 0;
    named[best] = true;
    layout[i] = DominoSpot{false, best};
  }
  return layout;
}

void DominoMiniGame::WriteSave() {
  const std::string text = FormatDominoSave(CurrentLayout());
  DebugLog("%s", text);
  mSaveObject->SetProperty("save", text);
}

// A bone in the hand when the state is stored (the player leaves with it)
// goes back where it was taken, not to the place nearest the pointer on its
// way to the door.
void DominoMiniGame::SaveState() {
  if (!mReady) return;
  if (mCarry.IsCarrying()) PutBack();
  WriteSave();
}

void DominoMiniGame::PutBack() {
  // Index() must be used before Drop resets it to -1.
  mBones[mCarry.Index()]->PlaceAt(mTakenFrom);
  SetPlacesTaken(mTakenFrom, true);
  mCarry.Drop();
}

// Finds the place by position, since a bone does not record which one it is on. A point that
// matches no place changes no flag.
void DominoMiniGame::SetPlacesTaken(const ScenePoint& at, bool taken) {
  for (int32_t k = 0; k < kDominoCells; ++k)
    if (WithinBox(at, mCells[k], kOnPlace)) mCellTaken[k] = taken;
  for (int32_t k = 0; k < kDominoParkings; ++k)
    if (WithinBox(at, mParking[k], kOnPlace)) mParkingTaken[k] = taken;
}

int32_t DominoMiniGame::TopBoneAt(int32_t x, int32_t y) const {
  return TopByLayer(mBones, [&](int32_t i) { return WorldQuadHolds(*mBones[i], x, y); });
}

void DominoMiniGame::Drop() {
  SceneObject& bone = *mBones[mCarry.Index()];
  const int32_t c = FindNearestFreePlace(bone, true);
  const int32_t p = FindNearestFreePlace(bone, false);
  // With every place taken the bone stays held.
  if (c < 0 && p < 0) return;
  // The distance is measured from the bone, which stands where the last MouseMove put it. Squared
  // distances of 400 to the cell and 900 to the parking place choose the cell; a tie goes to the
  // parking place.
  const ScenePoint at = PiecePosition(bone);
  if (c >= 0 && (p < 0 || SquaredDistance(at, mCells[c]) < SquaredDistance(at, mParking[p]))) {
    bone.PlaceAt(mCells[c]);
    mCellTaken[c] = true;
    PlayGameSound("LOC_4_BONE_AND_METALL");
  } else {
    bone.PlaceAt(mParking[p]);
    mParkingTaken[p] = true;
    PlayGameSound("LOC_4_BONE_AND_WOOD");
  }
  mCarry.Drop();
  WriteSave();
}

void DominoMiniGame::PickUp(int32_t x, int32_t y) {
  const int32_t i = TopBoneAt(x, y);
  if (i >= 0) {
    SceneObject& bone = *mBones[i];
    mCarry.Take(i, bone, PointInGame(*this, x, y), false);
    // Remembered before the bone first moves, because PutBack needs the exact spot.
    mTakenFrom = PiecePosition(bone);
    // Freeing the place lets Drop offer it again, so a bone can be put back where it came from.
    SetPlacesTaken(mTakenFrom, false);
    // No parent is passed here, since the sort after this block is done in any case.
    mLayers.Raise(bone, nullptr);
    SetHighlight(&bone, false);
  }
  if (mBoneParent != nullptr) mBoneParent->SortChildrenByLayer();
}

bool DominoMiniGame::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!mReady || GetStatus() != kMiniGameActive) return false;
  if (mCarry.IsCarrying()) {
    Drop();
  } else {
    PickUp(x, y);
  }
  return false;
}

void DominoMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!mReady || GetStatus() != kMiniGameActive) return;
  if (mCarry.IsCarrying()) {
    mBones[mCarry.Index()]->PlaceAt(mCarry.Follow(PointInGame(*this, x, y)));
    return;
  }
  // With no bone under the pointer the result is -1, which equals no index, so every highlight
  // goes out.
  const int32_t top = TopBoneAt(x, y);
  for (int32_t i = 0; i < kDominoBones; ++i) SetHighlight(mBones[i], i == top, true);
}

bool DominoMiniGame::SidesMatch(int32_t row, int32_t column, const SceneObject& bone) const {
  struct Direction {
    int32_t dRow, dColumn, mySide, theirSide;
  };
  // Each row pairs a neighbour's offset with the two sides that touch. For a bone in row 0, column
  // 1, the row above is off the grid, its side 2 meets side 4 on the right, its side 3 meets side
  // 1 of the centre, and its side 4 meets side 2 on the left.
  static constexpr Direction kDirections[] = {{-1, 0, 1, 3}, {0, 1, 2, 4}, {1, 0, 3, 1}, {0, -1, 4, 2}};
  for (const Direction& d : kDirections) {
    const int32_t r = row + d.dRow;
    const int32_t c = column + d.dColumn;
    if (r < 0 || r > 2 || c < 0 || c > 2) continue;
    const ScenePoint cell = mCells[r * 3 + c];
    const SceneObject* neighbour = nullptr;
    for (const SceneObject* other : mBones)
      if (WithinBox(PiecePosition(*other), cell, kOnPlace)) neighbour = other;
    if (WithinBox(PiecePosition(*mCentreBone), cell, kOnPlace)) neighbour = mCentreBone;
    // An empty neighbouring cell is no mismatch here; IsWon finds empty cells itself.
    if (neighbour != nullptr && DominoSide(bone, d.mySide) != DominoSide(*neighbour, d.theirSide)) return false;
  }
  return true;
}

bool DominoMiniGame::IsWon() {
  if (mSkipped) return true;
  if (!mReady) return false;
  for (int32_t cell = 0; cell < kDominoCells; ++cell) {
    // The centre bone is not in mBones, so its cell would count as empty; its sides are still
    // compared through its neighbours.
    if (cell == kDominoCentreCell) continue;
    const SceneObject* bone = nullptr;
    for (const SceneObject* b : mBones)
      if (WithinBox(PiecePosition(*b), mCells[cell], kOnCellForWin)) bone = b;
    if (bone == nullptr || !SidesMatch(cell / 3, cell % 3, *bone)) return false;
  }
  return true;
}

void DominoMiniGame::Skip() {
  // Makes IsWon true whatever the positions say, until RestoreGame clears it.
  mSkipped = true;
  if (mReady) {
    mCarry.Drop();
    for (int32_t i = 0; i < kDominoBones; ++i) mBones[i]->PlaceAt(mCells[kSolution[i]]);
    // The string is built from the bones' positions, so it can be written only after all of them
    // are placed.
    WriteSave();
  }
  // Won at once, not at the next win test: a location left in between
  // would keep the solved layout under an active status.
  SceneBaseGame::Skip();
}

}  // namespace Orvo
