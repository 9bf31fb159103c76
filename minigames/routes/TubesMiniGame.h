#pragma once

// Game type "game_tubes" (type id 72), a pipe puzzle in two phases. Six
// pipe pieces ("tube1".."tube6") start turned by a random quarter turn; each
// is turned a quarter by its button ("left1".."left6"), picked up by a click
// and put down by another; it stays only within 77 px of its place
// ("glow1".."glow6") and upright, else it travels home. With all six laid
// the water runs (a loop on each valve) and seven valves ("valve1".."valve7",
// with "shadow1".."shadow7") must be opened in the order 5, 1, 2, 4, 3, 7, 6;
// each valve in turn lights the glows of the pipes whose two valves are
// open. A valve out of order, or an open one clicked again, turns every
// open valve back and the order starts again. Seven open valves win; after
// a skip the tubes are laid and the valves open by themselves in order.
// An open valve shows its water: the optional "flow1".."flow7" fade in when
// the valve's opening turn ends in order and fade out when it turns back
// (they keep to "_bSpined" when the game comes back).
//
// Saved: "_iCurrentTurn" and "_iNTubesInPlaces" on the game, "_bSpined" on
// each valve, "_bIsInPlace" and "_fAngle" on each tube, written whenever they
// change; a valve still turning open is written shut. Counts outside 0..7
// and 0..6 restore a fresh game; the laid count is that of the tubes saved
// in place. A game restored active keeps its buttons as they were saved.

#include <array>
#include <cstdint>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class TubesMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameTubes;
  static constexpr int32_t kValves = 7;
  static constexpr int32_t kTubes = 6;
  static constexpr int32_t kRestTicks = 50;
  static constexpr float kPlaceDistance = 77.0f;
  static constexpr std::array<int32_t, kValves> kOrder = {4, 0, 1, 3, 2, 6, 5};
  // The two valves that light each place's water glow.
  static constexpr std::array<std::array<int32_t, 2>, kTubes> kWaterPairs = {
      {{0, 1}, {0, 4}, {0, 1}, {2, 4}, {2, 3}, {5, 6}}};

  TubesMiniGame(AnimationCore* owner, bool init);

  void SaveState() override;
  void LoadState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  // A pipe in the hand or travelling.
  bool IsMoveUnderWay() const override { return mHeld >= 0 || mTravelling; }
  bool IsWon() override { return mCurrentTurn == kValves; }

  int32_t GetCurrentTurn() const { return mCurrentTurn; }
  int32_t GetPlacedCount() const { return mPlacedCount; }
  int32_t GetHeld() const { return mHeld; }
  bool IsPlaced(int32_t tube) const { return mPlaced[tube]; }
  bool IsValveOpen(int32_t valve) const { return mOpen[valve]; }
  bool IsValveTurning(int32_t valve) const { return mValveTicks[valve] < kRestTicks; }
  bool IsTubeTurning(int32_t tube) const { return mRotationTicks[tube] < kRestTicks; }
  bool IsTravelling() const { return mTravelling; }
  int32_t GetTurnDirection() const { return mDirection; }
  bool IsPlayable() const { return mPlayable; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  void StartValve(int32_t v);
  // The valve's water shown or gone, faded or at once.
  void ShowFlow(int32_t v, bool open, bool fade);
  void TurnAllBack();
  void FadeAllPlaces();
  void StartTravel(int32_t k, const ScenePoint& to);
  bool TubePhaseClick(int32_t x, int32_t y);
  void ValvePhaseClick(int32_t x, int32_t y);
  void StepValves();
  void WriteState();
  ScenePoint PlaceOf(int32_t k) const;

  std::array<SceneObject*, kValves> mValveObjects{};
  std::array<SceneObject*, kValves> mShadows{};
  std::array<SceneObject*, kValves> mFlows{};  // optional, "flow1".."flow7"
  std::array<int32_t, kValves> mValveTicks{};
  std::array<bool, kValves> mOpen{};
  int32_t mDirection = 1;
  std::array<SceneObject*, kTubes> mTubeObjects{};
  std::array<SceneObject*, kTubes> mPlaces{};
  std::array<SceneObject*, kTubes> mButtons{};
  std::array<bool, kTubes> mPlaced{};
  int32_t mPlacedCount = 0;
  int32_t mHeld = -1;
  std::array<ScenePoint, kTubes> mHomes{};
  std::array<ScenePoint, kTubes> mTravelStart{};
  std::array<ScenePoint, kTubes> mTravelEnd{};
  std::array<int32_t, kTubes> mTravelTicks{};
  std::array<float, kTubes> mRotationStart{};
  std::array<float, kTubes> mRotationEnd{};
  std::array<int32_t, kTubes> mRotationTicks{};
  bool mTravelling = false;
  int32_t mCurrentTurn = 0;
  int32_t mLayer = 0;
  bool mStarted = false;
  bool mPlayable = false;
  SceneObject* mTubesLayer = nullptr;
};

}  // namespace Orvo
