#pragma once

// Game type "game_flowers" (type id 86): nine flower buttons "button0" ..
// "button8" pressed in four groups, {0, 1, 2} in any order, then {3, 4},
// {5, 6} and {7, 8}. A press hides the button and shows its pressed look
// "button<i>_" until the release, which judges it wherever the pointer is:
// a right one lights the glow "glow<i>" ("LOC_26_TRUE"), a wrong one puts
// every glow out ("LOC_26_RESET") and the order starts again. A lit glow's
// button can be neither highlighted nor pressed. Won when all nine glows are
// lit; after a skip the missing groups light one after another, 51 ticks
// apart, each adding 500 ms to the win time.
//
// Saved: "_iCurrentStep" on the game, the right presses since the last
// reset, written by SaveState: storing the location (leaving it, a progress
// save) asks a shown game for its state as it stores the glows, and a
// modal game writes it when it is hidden. A value that is not a step 0..8
// restores as 0. The glows keep their visibility through the scene's saved
// object state.

#include <array>
#include <cstdint>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class FlowersMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameFlowers;
  static constexpr int32_t kFlowerCount = 9;
  // The highest button that is right at each step.
  static constexpr std::array<int32_t, kFlowerCount> kGroupTable = {2, 2, 2, 4, 4, 6, 6, 8, 8};
  // Ticks between the groups lit in the finale.
  static constexpr int32_t kFinalePause = 50;

  FlowersMiniGame(AnimationCore* owner, bool init);

  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;

  int32_t GetStep() const { return mStep; }
  bool IsLit(int32_t index) const;

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  // A press on an unlit flower holds it down; the base then sees the click.
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;
  void OnWin() override;

 private:
  std::array<SceneObject*, kFlowerCount> mPressedLooks{};
  std::array<SceneObject*, kFlowerCount> mButtons{};
  std::array<SceneObject*, kFlowerCount> mGlows{};
  int32_t mStep = 0;
  int32_t mPressed = -1;  // the button held down
  bool mFinale = false;
  int32_t mPause = 0;  // ticks still to wait in the finale
};

}  // namespace Orvo
