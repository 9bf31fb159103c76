#pragma once

// Game type "game_cherry_move" (type id 71): a piece ("movingObject") is
// walked over a grid of six columns and three rows along a fixed path of ten
// steps. Between neighbouring cells lie 27 link glows ("glow0".."glow26");
// hovering one within 70 of the piece lights it, and a click steps the piece
// one cell toward the lit link, in 30 ticks. Each right step reveals the
// next of ten picture parts ("part0".."part9"); a wrong step hides them all,
// moves the piece into the wrong cell and walks it back cell by cell (left
// or up, a random pick where both lead home) to the start. Ten right steps
// win. The piece's start is cell (0, 0); "helpObject" stands on cell
// (5, 2) and gives the cell size.
//
// Saved: "_iCurrentRow" and "_iCurrentColumn" on the game, written when the
// piece comes to rest or sets off home and by SaveState (which also runs
// when the player leaves). A restore counts the parts shown from part 0 on (a part
// fading out is not) and puts the piece on the path's cell for that many
// steps; a cell outside the grid or off the path restores the piece on the
// start cell with no parts shown. Without the piece or the corner guide the game
// stays still and only a skip wins it.

#include <array>
#include <cstdint>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class CherryMoveMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameCherryMove;
  static constexpr int32_t kColumns = 6;
  static constexpr int32_t kRows = 3;
  static constexpr int32_t kParts = 10;
  static constexpr int32_t kLinks = 27;
  static constexpr int32_t kStepTicks = 30;
  static constexpr float kLinkReach = 70.0f;

  CherryMoveMiniGame(AnimationCore* owner, bool init);

  void SaveState() override;
  void LoadState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;
  // The piece stepping (its part shown once it lands) or walking home.
  bool IsMoveUnderWay() const override { return mStepping || mRevealPending || mWalkingBack; }

  int32_t GetRow() const { return mRow; }
  int32_t GetColumn() const { return mColumn; }
  int32_t GetCorrectSteps() const { return mCorrect; }
  bool IsMoving() const { return mStepping || mWalkingBack; }
  bool IsWalkingBack() const { return mWalkingBack; }
  // The centre of a cell, in the piece's parent space.
  ScenePoint CellCentre(int32_t column, int32_t row) const;
  // Column and row steps of the path's step i.
  static ScenePoint PathStep(int32_t i);

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  void StartMove(const ScenePoint& to);
  void WriteCell();
  bool IsPartShown(int32_t i) const;
  bool Ease();
  // The path's cell after `steps` right steps, as (column, row).
  static void PathCell(int32_t steps, int32_t* column, int32_t* row);

  SceneObject* mPiece = nullptr;
  SceneObject* mCorner = nullptr;
  bool mStepping = false;
  bool mRevealPending = false;
  bool mWalkingBack = false;
  int32_t mTick = 0;
  ScenePoint mFrom;
  ScenePoint mTo;
  ScenePoint mOrigin;
  int32_t mCellWidth = 0;
  int32_t mCellHeight = 0;
  int32_t mRow = 0;
  int32_t mColumn = 0;
  std::array<SceneObject*, kParts> mPartObjects{};
  int32_t mCorrect = 0;
  std::array<SceneObject*, kLinks> mLinks{};
  std::array<bool, kLinks> mFaded{};
};

}  // namespace Orvo
