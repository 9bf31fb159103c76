#pragma once

// Game type "game_animals" (type id 58): four animals "a1".."a4" in four
// columns of three rows, each moved by its own horizontal slider
// "slider1".."slider4" with three stops. While a slider is dragged its
// animal glides between the rows ("LOC_4_METALL_SLIDERS" loops while it
// moves); on release the slider snaps to the nearest stop (a tie keeps the
// lower) and the animal to that row ("LOC_4_SNAP"). Solved when every
// animal stands on its target row (2, 1, 2, 0); the animals are then
// confirmed one by one, 51 ticks apart, each slider giving way to its "ok"
// sprite, and the fourth confirmation wins.
//
// The rows and stops are placeholders: "p<row><column>" for the animals,
// "s<column><stop>" for the sliders, read once. The deal draws from the game
// generator, never putting an animal on its target row, and always starts
// the first animal on row 1.
//
// Saved: "save" on "animals_save", a row digit per column, written at each
// release and at the win. An animal caught between rows is saved on the row
// its slider would snap to; a missing character, or one that is no row
// 0..2, leaves that animal as dealt. A won or finished game comes back
// solved.

#include <array>
#include <cstdint>

#include "minigames/common/GameSounds.h"
#include "scene/model/SceneGeometry.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class AnimalsMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameAnimals;
  static constexpr int32_t kColumns = 4;
  static constexpr int32_t kRows = 3;
  // The target row of each column.
  static constexpr std::array<int32_t, kColumns> kTargetRows = {2, 1, 2, 0};
  // Ticks between two confirmations, less the one that confirms.
  static constexpr int32_t kConfirmDelay = 50;

  AnimalsMiniGame(AnimationCore* owner, bool init);

  void LoadState() override;
  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;

  // The row the animal of the column stands on exactly, -1 between rows.
  int32_t RowOf(int32_t column) const;
  int32_t GetDragged() const { return mDragged; }
  int32_t GetConfirmed() const { return mConfirmed; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;
  void OnWin() override;

 private:
  ScenePoint& AnimalPoint(int32_t row, int32_t column) { return mAnimalPoints[row * kColumns + column]; }
  ScenePoint& SliderPoint(int32_t column, int32_t stop) { return mSliderPoints[column * kRows + stop]; }
  const ScenePoint& AnimalPoint(int32_t row, int32_t column) const { return mAnimalPoints[row * kColumns + column]; }
  const ScenePoint& SliderPoint(int32_t column, int32_t stop) const { return mSliderPoints[column * kRows + stop]; }
  // Animal, slider and ok sprite of the column on the row.
  void PutOnRow(int32_t column, int32_t row);
  // Every animal on its target row, its ok sprite shown on the slider's
  // stop there, the sliders gone: the look of a won board.
  void ShowSolved();
  // The stop nearest to the slider's x; a tie keeps the lower.
  int32_t NearestStop(int32_t column) const;
  void Drag(int32_t x);

  std::array<SceneObject*, kColumns> mAnimals{};
  std::array<SceneObject*, kColumns> mSliders{};
  std::array<SceneObject*, kColumns> mOks{};
  int32_t mDragged = -1;
  std::array<ScenePoint, kRows * kColumns> mAnimalPoints{};
  std::array<ScenePoint, kRows * kColumns> mSliderPoints{};
  SceneObject* mSave = nullptr;
  int32_t mConfirmDelay = 0;
  int32_t mConfirmed = 0;
  LoopingSoundTimer mSliderSound{"LOC_4_METALL_SLIDERS", 10};
  // Every animal, slider, ok sprite, placeholder and the save object.
  bool mReady = false;
  // The slider and ok pivots were moved by the first OnInit.
  bool mPivotsShifted = false;
};

}  // namespace Orvo
