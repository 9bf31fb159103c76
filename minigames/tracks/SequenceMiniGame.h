#pragma once

// Game type "game_sequence" (type id 91): a chain reaction on a track of
// twelve places "Position0".."Position11". Five elements stand fixed; the
// player carries the three stages "CoupleStatue", "Birds" and "Statue" by
// two clicks onto free places (a place within 30 px of the stage, in the
// game's own space, takes it, its spot showing while a stage is carried)
// and clicks the bag "meshok_na_polke" to start the run. The run walks the taken places in
// order and each element checks its place when the run reaches it: a right
// one plays and hands on at the end of its animation, a wrong one stops the
// run (the water calabash with "Water1", the statue with "Ball0"). Won when
// the jaws are reached with the statue right before them. A stopped run
// resets 100 ticks after the water calabash, the skull and the birds went
// still, and the bag zone "zona_meshok" comes back. A skip stops a run under
// way and puts the stages on their own places, everything rewound. No
// sounds of its own.
//
// Every element's object carries "_iTruePosition" and "_iCurrentPosition".
// Saved: "_iCurrentPosition" of the three stages. A stage carried at a save
// is put back on the place it was taken from first, as a carry let go. A
// stage whose saved place is no place 0..11 or a place taken already comes
// back on its place in the scene file when that is free, else on the first
// free place; the fixed elements take their places first.

#include <array>
#include <cstdint>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class SequenceMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameSequence;
  static constexpr int32_t kPositions = 12;
  static constexpr float kSnapDistance = 30.0f;
  static constexpr int32_t kResetTicks = 100;

  // The elements in the order of the run; the stages are the movable ones.
  enum Element : int32_t { kFugu, kCouple, kWater, kBoat, kBirds, kSkull, kStatue, kJaws, kElementCount };
  static constexpr std::array<Element, 3> kStages = {kCouple, kBirds, kStatue};

  SequenceMiniGame(AnimationCore* owner, bool init);

  void LoadState() override;
  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool IsWon() override;
  // A stage in the hand.
  bool IsMoveUnderWay() const override { return mCarried >= 0; }

  // For tests and the solver: the run and the carried stage (0 couple, 1
  // birds, 2 statue; -1 none), the place an element stands on (-1 while
  // carried).
  bool IsRunning() const { return mRunning; }
  bool IsRewindPending() const { return mRewindPending; }
  int32_t GetCarried() const { return mCarried; }
  int32_t GetChainPosition() const { return mChain; }
  int32_t GetResetCountdown() const { return mResetCountdown; }
  int32_t GetCurrentPosition(Element e) const { return mElements[e].current; }
  bool IsOccupied(int32_t position) const { return mOccupied[position]; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;
  void OnWin() override;

 private:
  struct ElementState {
    SceneObject* object = nullptr;
    int32_t truePosition = 0;
    int32_t current = 0;
  };

  bool InTrack(int32_t position) const { return position >= 0 && position < kPositions; }
  void ReadPositions();
  void PrimePositionSpots();
  void ResetChain();
  void HandlePress(int32_t x, int32_t y);
  bool StageHit(int32_t stage, int32_t x, int32_t y) const;
  void PickUp(int32_t stage, int32_t x, int32_t y);
  void TryDrop();
  void PutBackCarried();
  void PutOnSpot(Element e, int32_t position);
  void SetStageLayers(int32_t carried);
  void ShowFreeSpots(bool shown);
  void RewindStages();
  void StepChain();
  void AdvanceChain();
  void Fail();
  int32_t FreeAfterChain() const;
  bool IsStill(Element e) const;
  void ShowVariant(std::array<SceneObject*, 2>& group, int32_t* shown, int32_t i);
  void ShowPumpkin(int32_t i);
  bool AnyRunElementPlaying() const;

  // Checkers of the run, one per element, in the run's order.
  void CheckPlain(int32_t kind, bool onOwnPlace);
  void CheckFugu();
  void CheckCouple();
  void CheckWater();
  void CheckBoat();
  void CheckBirds();
  void CheckSkull();
  void CheckStatue();
  void CheckJaws();

  SceneObject* mBagZone = nullptr;  // "zona_meshok"
  SceneObject* mBag = nullptr;      // "meshok_na_polke"
  SceneObject* mObjects = nullptr;  // parent of the stages
  std::array<ElementState, kElementCount> mElements{};
  std::array<SceneObject*, 4> mPumpkins{};
  int32_t mShownPumpkin = 0;
  std::array<SceneObject*, 2> mWaters{};
  int32_t mShownWater = 0;
  std::array<SceneObject*, 4> mBirdParts{};  // Bird1, Bird2, Head1, Head2
  std::array<SceneObject*, 2> mBalls{};
  int32_t mShownBall = 0;
  std::array<SceneObject*, kPositions> mSpots{};
  std::array<bool, kPositions> mOccupied{};
  // The stages' places as the scene file gives them, for a restore that
  // finds no usable saved place.
  std::array<int32_t, 3> mScenePositions{};
  int32_t mChain = 0;
  int32_t mCarried = -1;
  int32_t mTakenFrom = -1;  // the place of the stage carried
  int32_t mResetCountdown = kResetTicks;
  bool mWon = false;
  bool mRunning = false;
  bool mRewindPending = false;
  bool mReady = false;
};

}  // namespace Orvo
