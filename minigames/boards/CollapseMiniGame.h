#pragma once

// Game type "game_collapse" (type id 66): balls of five colours drop one
// after another into a board of 8 rows by 6 columns ("field"), following a
// drop list per level. Once every ball of the level has dropped and rests, a
// click on a ball of a group of two or more touching balls of one colour
// clears the group ("LOC_5_GLASS_AND_SNAP"), the balls above fall, and at
// each rest one gap between occupied columns closes, the columns left of it
// sliding right. A cleared board deals the next level, a board with no group
// left deals the same level again with new colours; clearing the last level
// wins. Each deal shuffles the five colour templates "ball1".."ball5" with
// our C-library-style shuffle and plays "LOC_5_GLASS_AND_WOOD" as it starts.
// "glass" is drawn a second time over the balls. The skip timer always runs.
//
// Scene data: "nLevels" (1..9) on the game; "level<L>" with "nBalls" for
// L = 1..nLevels; the drop list "<L>ball<k>", k = 1..nBalls in decimal, with
// "column" (1..6) and "color" (1..5). A drop whose object is missing, whose
// column or colour is out of range, or whose column is full is skipped with
// a log line: nothing is ever written outside the board. A level count
// outside 1..9 is refused at load: nothing drops, and only a skip wins.
//
// Saved: nothing; every load starts again at level 1.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "scene/model/SceneGeometry.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class CollapseMiniGame;

// One ball on the board: its clone of a colour template and how it moves
// towards its cell.
struct CollapseBall {
  SceneObject* ball = nullptr;  // the clone, a child of the game
  ScenePoint direction{0.0f, 1.0f};
  float speed = 0.0f;
  int32_t row = 0;
  int32_t column = 0;
  int32_t colour = 0;
};

class CollapseMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameCollapse;
  static constexpr int32_t kRows = 8;
  static constexpr int32_t kColumns = 6;
  static constexpr int32_t kColours = 5;
  static constexpr int32_t kMaxLevels = 9;
  static constexpr float kDropSpeed = 20.0f;
  static constexpr float kAcceleration = 0.1f;

  using Cell = std::pair<int32_t, int32_t>;  // row, column

  CollapseMiniGame(AnimationCore* owner, bool init);
  ~CollapseMiniGame() override;

  void DrawTree(Graphics& g) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;

  // The ball of the cell, null for an empty one.
  const CollapseBall* BallAt(int32_t row, int32_t column) const { return mBoard[row * kColumns + column].get(); }
  // Where the ball of the cell rests, in the game's children's space.
  ScenePoint CellPosition(int32_t row, int32_t column) const;
  int32_t GetLevelIndex() const { return mLevelIndex; }
  int32_t GetLevelCount() const { return mLevelCount; }
  int32_t GetDealCount() const { return mDealCount; }
  int32_t GetDropped() const { return mDropped; }
  int32_t GetBallsInLevel() const { return mBallsInLevel; }
  bool GetGroupFlag() const { return mGroupFlag; }
  // The colour template (scene object) that colour index k looks like now.
  const SceneObject* GetColourTemplate(int32_t k) const { return mTemplates[k]; }
  // Every ball rests on its cell (snapping those close enough).
  bool AllArrived();
  // The same-colour group of the cell, sorted by column then row.
  std::vector<Cell> FindGroup(int32_t row, int32_t column);

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;

 private:
  std::unique_ptr<CollapseBall>& At(int32_t row, int32_t column) { return mBoard[row * kColumns + column]; }
  bool StepArrived(CollapseBall& ball);
  // One tick of motion; true when the ball still moves.
  bool MoveBall(CollapseBall& ball);
  void DealLevel();
  void Drop();
  void CloseGap();
  void RemoveBall(int32_t row, int32_t column);
  void RecomputeGroupFlag();
  // The clone out of the tree after the update; the cell emptied.
  void DiscardBall(std::unique_ptr<CollapseBall>& cell);
  // Discards every ball, the clones no record holds included.
  void ClearBoard();
  // A child named as a clone ("ball" + deal + row + column) that is neither
  // a colour template nor a ball of the board.
  bool IsStrayClone(const SceneObject& object) const;
  bool BoardEmpty() const;

  SceneObject* mField = nullptr;
  std::array<SceneObject*, kColours> mTemplates{};
  std::array<std::unique_ptr<CollapseBall>, kRows * kColumns> mBoard{};
  std::array<bool, kRows * kColumns> mVisited{};
  bool mGroupFlag = false;
  int32_t mDealCount = 0;
  int32_t mLevelCount = 0;
  int32_t mBallsInLevel = 0;
  int32_t mDropped = 0;
  int32_t mLevelIndex = 0;
  bool mStartSoundPending = false;
  SceneObject* mGlass = nullptr;
  // The field, every template and a level count 1..9 were found.
  bool mReady = false;
};

}  // namespace Orvo
