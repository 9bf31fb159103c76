#pragma once

// Game type "game_earth" (type id 79): five parts "object1".."object5" lie
// side by side and move only sideways. Each is dragged onto its final place
// (the x of "objectFinal1".."objectFinal5"); within 150 of it the part slides
// there by itself. The parts must be placed in order: a part dropped near
// its place out of turn sends every part home and the order starts again; a
// part dropped farther away slides home alone. Every move of a part that is
// not near its place sounds "LOC_27_PARTS", and a part stops with its edge
// on the border of the playing field. Won when the fifth part is placed;
// after a skip the missing parts slide in one after another. Slides take 30
// ticks and ease out.
//
// Saved: "_iCurrentObject" (the parts placed) on the game, "_fXPos" and
// "_bIsInPlace" on each part, written by SaveState and after every drop. A
// placed count outside 0..5 restores every part home with none placed; an
// x that is no finite number, or lies off the playing field, leaves its
// part home.

#include <array>
#include <cstdint>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class EarthMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameEarth;
  static constexpr int32_t kParts = 5;
  static constexpr float kSnapDistance = 150.0f;
  static constexpr int32_t kSlideTicks = 30;

  EarthMiniGame(AnimationCore* owner, bool init);

  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;

  int32_t GetPlacedCount() const { return mPlacedCount; }
  int32_t GetHeld() const { return mHeld; }
  bool IsInPlace(int32_t part) const { return mInPlace[part]; }
  bool IsSliding(int32_t part) const { return mSlideStep[part] != kSlideTicks; }
  float GetHomeX(int32_t part) const { return mHomeX[part]; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;
  void OnWin() override;

 private:
  float XOf(int32_t part) const;
  float FinalX(int32_t part) const;
  void SetX(int32_t part, float x);
  void SlideTo(int32_t part, float x);
  void Drag(int32_t x, int32_t y);
  // The saved properties, each part at rest where its slide ends.
  void WriteState(bool restingX);

  std::array<SceneObject*, kParts> mParts{};
  std::array<SceneObject*, kParts> mFinals{};
  std::array<bool, kParts> mInPlace{};
  int32_t mHeld = -1;
  // The held part's x less the pointer's, in the parts' space.
  float mGrabOffsetX = 0.0f;
  std::array<float, kParts> mHomeX{};
  std::array<float, kParts> mSlideStart{};
  std::array<float, kParts> mSlideTarget{};
  std::array<int32_t, kParts> mSlideStep{};
  int32_t mPlacedCount = 0;
  bool mWon = false;
  // Every part and final place was found.
  bool mReady = false;
};

}  // namespace Orvo
