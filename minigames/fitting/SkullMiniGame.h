#pragma once

// Game type "game_skull" (type id 94): a skull rebuilt from twelve pieces
// over four views. The views "Skull0".."Skull3" are turned by "LeftArrow"
// (next view) and "RightArrow" (previous view), which show only while the
// pointer is on them and react only while nothing is held. A click on a
// lying piece "SkullLayDetail<i>" takes its carried sprite "SkullDetail<i>"
// (under "SkullDetails", raised by "_iLayer"); the next click drops it: on
// the current view within 50 px of "SkullPosition<i>" the position takes
// the piece's picture (sounding "LOC1_1_SKULL_PARTS_SET") and its twin, if
// any, is placed with it (1 -> 4, 2 -> 0, 3 -> 11, 8 -> 6, 9 -> 7, one way);
// elsewhere the piece slides back 5 px a tick and lies again once within
// 20 px of where it was taken. Won when all twelve are placed; the win
// places them all.
//
// Saved: "_iUsed" "1" or "0" on every carried piece, written at every
// placement and by SaveState (a game hidden before its location is stored
// is not asked for its state); a piece carried or sliding back at a save is
// put back first. "_bHeld" "1" marks the carried piece while it is held, so
// a visit after a store that did not ask the game lays it on the table
// again. The view and a running
// return are not kept.
//
// Lying pieces are optional: a missing one is skipped, and its piece is
// placed only as a twin or by the win. A scene without one of the views,
// arrows, "SkullDetails", a carried piece or a position leaves the game
// inert (logged at OnInit); the skip still wins it.

#include <array>
#include <cstdint>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class SkullMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameSkull;
  static constexpr int32_t kViews = 4;
  static constexpr int32_t kPieces = 12;
  static constexpr float kPlaceDistance = 50.0f;
  static constexpr float kReturnEnd = 20.0f;
  static constexpr float kReturnPerTick = 5.0f;
  // The piece placed along with each piece, -1 for none.
  static constexpr std::array<int32_t, kPieces> kTwins = {-1, 4, 0, 11, -1, -1, -1, -1, 6, 7, -1, -1};

  SkullMiniGame(AnimationCore* owner, bool init);

  void LoadState() override;
  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;
  // A piece in the hand or sliding back to where it lay.
  bool IsMoveUnderWay() const override { return mHeld >= 0 || mReturning; }

  int32_t GetCurrentView() const { return mCurrentView; }
  int32_t GetHeld() const { return mHeld; }
  bool IsReturning() const { return mReturning; }
  bool IsPlaced(int32_t i) const { return mPlaced[i]; }
  bool IsReady() const { return mReady; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  void ShowView(int32_t view);
  void PlacePiece(int32_t i);
  void Pick(int32_t i);
  void StartReturn();
  // One step of the return; the return ends within kReturnEnd of its target.
  void StepReturn();
  void WriteUsed();

  std::array<SceneObject*, kViews> mViews{};
  int32_t mCurrentView = 0;
  int32_t mHeld = -1;
  SceneObject* mPieceContainer = nullptr;  // "SkullDetails"
  std::array<SceneObject*, kPieces> mCarried{};
  std::array<SceneObject*, kPieces> mLying{};
  std::array<SceneObject*, kPieces> mPositions{};
  std::array<bool, kPieces> mPlaced{};
  ScenePoint mReturnTarget;
  ScenePoint mReturnStep;
  bool mReturning = false;
  SceneObject* mLeftArrow = nullptr;
  SceneObject* mRightArrow = nullptr;
  // The current view was shown since the game became active.
  bool mViewShownActive = false;
  bool mReady = false;
};

}  // namespace Orvo
