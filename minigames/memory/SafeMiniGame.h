#pragma once

// Game type "game_safe" (type id 68): the lock panel of a safe. The change
// button "change_button" selects one of four characters (indicators
// "ready1" .. "ready4"); each numbered button "button0" .. "button14"
// reveals the first hidden part of its number, and a part of the selected
// character lights the next of four lamps "glow1" .. "glow4". Character c
// owns the parts "<c+1>part<n>": 1part0..3, 2part4..7, 3part8..10 and the
// extra "3part_1" (number 1, found after 1part1), 4part11..14. Four parts
// with a lamp short are cleared 1000 ms later; the reset button
// "reset_button" clears at once. Won when the scene's "winCharacter" is
// selected and all four lamps are lit. After a skip the board is cleared
// and the solution is pressed one button a second while the win shows (a
// skipped game loaded while won starts the pressing again).
// Everything arrives as button names; presses are refused while a clearing
// or the solution waits, and while idle or finished.
//
// Saved: "currentCharacter" (0..3) and "currentPhase" (0..4) on the game,
// written as they change; a value outside its range restores as 0. Parts,
// lamps and indicators keep their visibility through the scene's saved
// object states. A
// "winCharacter" outside 0..3 is said in the debug log; that game is won
// only by a skip.

#include <array>
#include <cstdint>
#include <string>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class SceneButton;

class SafeMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameSafe;
  static constexpr int32_t kPartCount = 16;
  static constexpr int32_t kButtonCount = 15;
  static constexpr int32_t kCharacterCount = 4;
  static constexpr int32_t kLampCount = 4;
  // Ticks before a failed attempt is cleared, and between the solution's
  // presses.
  static constexpr int32_t kCountdown = 100;

  SafeMiniGame(AnimationCore* owner, bool init);

  void SaveState() override;
  void OnButtonClicked(const std::string& name) override;
  bool IsWon() override;

  int32_t GetCharacter() const { return mCharacter; }
  int32_t GetPhase() const { return mPhase; }
  int32_t GetWinCharacter() const { return mWinCharacter; }
  // The id of part 0..15.
  static std::string PartId(int32_t part);

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  void ReadSavedPosition();
  void ResetBoard();
  void PressNumbered(const std::string& name);
  void DemoStep();
  // The win character selected and all four lamps lit.
  bool ShowsSolution() const;

  std::array<SceneObject*, kPartCount> mParts{};
  std::array<SceneButton*, kButtonCount> mButtons{};
  SceneButton* mResetButton = nullptr;
  SceneButton* mChangeButton = nullptr;
  SceneButton* mDemoButton = nullptr;
  std::array<SceneObject*, kLampCount> mLamps{};
  std::array<SceneObject*, kCharacterCount> mIndicators{};
  bool mReady = false;
  int32_t mPhase = 0;
  int32_t mCharacter = 0;
  int32_t mWinCharacter = 0;
  int32_t mResetCountdown = 0;
  int32_t mDemoCountdown = 0;
  bool mWinHandled = false;
};

}  // namespace Orvo
