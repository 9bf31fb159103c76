#pragma once

// Game type "game_domino" (type id 60): a 3 x 3 board ("cp00".."cp22", row
// and column digits) whose centre cell holds the fixed bone "b9", and eight
// loose bones "b1".."b8" that start on the parking places "pp1".."pp8".
// A click takes the top bone under the pointer (greatest "_iLayer", the
// earlier bone on a tie) and frees its place; it follows the pointer until
// the next click drops it on the nearest free cell, or on the nearest free
// parking place when that is as near or nearer ("LOC_4_BONE_AND_METALL" on
// a cell, "LOC_4_BONE_AND_WOOD" on a parking place). Every bone carries
// "side1".."side4" (top, right, bottom, left); won when the eight outer
// cells are full and every two touching sides, the centre bone's included,
// show the same number. A skip lays the solution (a bone in the hand
// included) and wins at once.
//
// Saved: "save" on "my_domino_save" (see DominoSaveString.h), written by
// SaveState and after every drop and skip. A string of any other form parks
// the bones as for a new game; a bone that lies on no place when saving is
// written on the nearest parking place no other bone is written on.

#include <array>
#include <cstdint>

#include "minigames/carry/CarryPieces.h"
#include "minigames/carry/DominoSaveString.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class DominoMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameDomino;
  // The cell of each loose bone in the solution (bone 1 on cell 2, ...).
  static constexpr std::array<int32_t, kDominoBones> kSolution = {2, 8, 3, 1, 0, 6, 5, 7};

  DominoMiniGame(AnimationCore* owner, bool init);

  void LoadState() override;
  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;
  void Skip() override;

  // The loose bone being carried (0..7), -1 for none.
  int32_t GetHeld() const { return mCarry.Index(); }
  bool IsCellOccupied(int32_t cell) const { return mCellTaken[cell]; }
  bool IsParkingOccupied(int32_t place) const { return mParkingTaken[place]; }

 protected:
  void InitGame() override;
  void RestoreGame() override;

 private:
  // Nearest free place to the bone among the cells or the parking places
  // (the first on equal distances), -1 when none is free.
  int32_t FindNearestFreePlace(const SceneObject& bone, bool cells) const;
  bool SidesMatch(int32_t row, int32_t column, const SceneObject& bone) const;
  void Drop();
  void PickUp(int32_t x, int32_t y);
  // The carried bone back on the place it was taken from, taken again.
  void PutBack();
  // Flags the cell and parking place the point lies on (within kOnPlace).
  void SetPlacesTaken(const ScenePoint& at, bool taken);
  int32_t TopBoneAt(int32_t x, int32_t y) const;
  void ParkAsNewGame();
  DominoLayout CurrentLayout() const;
  void WriteSave();

  std::array<SceneObject*, kDominoBones> mBones{};
  SceneObject* mCentreBone = nullptr;
  SceneObject* mSaveObject = nullptr;
  SceneObject* mBoneParent = nullptr;  // "bones", re-sorted by layer
  std::array<ScenePoint, kDominoParkings> mParking{};
  std::array<ScenePoint, kDominoCells> mCells{};
  std::array<bool, kDominoCells> mCellTaken{};
  std::array<bool, kDominoParkings> mParkingTaken{};
  CarriedPiece mCarry;
  ScenePoint mTakenFrom;  // where the carried bone lay
  LayerCounter mLayers;
  bool mSkipped = false;
  bool mReady = false;  // every bone and place was found
};

}  // namespace Orvo
