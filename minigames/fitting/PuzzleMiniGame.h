#pragma once

// Game type "game_puzzle" (type id 64): a nineteen-piece jigsaw closed by a
// lock. The pieces "piece1".."piece19" (children of "pieces") are dragged
// onto their outlines "_piece1".."_piece19"; a piece dropped within 20 px of
// its outline snaps onto it, one dropped with a corner outside the game
// area goes back to where it was picked up. Every drop sounds
// "LOC_7_WOOD_AND_METALL". Won when nothing is held and every piece lies
// within 20 px of its outline.
//
// After the win the 27 gears "g0".."g26" fade in one after another (the
// first after 7 ticks, the second 70 ticks later, then one every 7 ticks),
// the last with "LOC_7_SNAP"; then "lock" (a child of "pieces", raised above
// them) turns half a turn over 70 ticks. Input waits for the sequence. A
// won or finished game comes back as the sequence ends.
//
// Saved: "posX" and "posY" ("%f") on every piece, its combined position,
// written at every drop and by SaveState (a game hidden before its location
// is stored is not asked for its state).
// The restore goes piece by piece and stops at the first whose saved x or
// y is missing or no finite number; later pieces keep their scene places.
// Each piece's "_iLayer" (kept with the scene's properties) comes back
// too, so pieces lying over each other stack as they were left; a layer
// missing or outside 0..kMaxPieceLayer puts the piece at the bottom.
//
// Distances are exact Euclidean lengths, compared with "no more than 20":
// a piece 20 px away snaps and one 21 px away does not (the engine's fast
// length reads about 20.07 for 20 px).
//
// A scene without every piece, outline, gear, "pieces" and "lock" leaves the
// game inert (logged at OnInit); the skip still wins it.

#include <array>
#include <cstdint>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class PuzzleMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGamePuzzle;
  static constexpr int32_t kPieces = 19;
  static constexpr int32_t kGears = 27;
  static constexpr float kSnapDistance = 20.0f;
  static constexpr float kLockTurnPerTick = 0.044879895f;
  static constexpr int32_t kShortWait = 7;
  static constexpr int32_t kLongWait = 70;
  // The highest saved "_iLayer" a piece takes back: far more pick-ups than
  // a game sees, and below the lock's.
  static constexpr int32_t kMaxPieceLayer = 100000000;

  PuzzleMiniGame(AnimationCore* owner, bool init);

  void LoadState() override;
  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;

  int32_t GetHeld() const { return mHeld; }
  int32_t GetLockTimer() const { return mLockTimer; }
  int32_t GetNextGear() const { return mNextGear; }
  bool IsReady() const { return mReady; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;
  void OnWin() override;

 private:
  // The piece under the point with the highest "_iLayer" (the lower index
  // on a tie); -1 when none.
  int32_t TopPieceAt(int32_t x, int32_t y) const;
  bool OnOutline(int32_t i) const;
  bool AcceptsInput() const;
  void StepLock();
  // The board as the closing sequence leaves it.
  void ShowSolved();
  // "posX" and "posY" of every piece.
  void WritePlaces();

  std::array<SceneObject*, kPieces> mPieces{};
  std::array<SceneObject*, kPieces> mOutlines{};
  std::array<SceneObject*, kGears> mGears{};
  SceneObject* mPieceContainer = nullptr;  // "pieces"
  SceneObject* mLock = nullptr;
  int32_t mHeld = -1;
  int32_t mLayerCounter = 0;
  int32_t mNextGear = 0;
  int32_t mLockTimer = 0;
  float mLockStep = 0.0f;
  ScenePoint mReturnPoint;
  bool mReady = false;
};

}  // namespace Orvo
