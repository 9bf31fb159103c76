#pragma once

// Game type "game_music" (type id 59): a flute "fleita" with five runes
// "fl1" .. "fl5" and eight sound buttons "button1" .. "button8". The game
// plays a tune by lighting runes in turn (each rune's glow "glow<d>" with
// its "_sound_id"), and the player repeats it on the buttons; button d
// answers rune d, buttons 6 to 8 answer none. Three tunes of three, four
// and five notes are to be repeated; a wrong note deals a new tune of the
// same length. Each rune has two children, "buton<d>" and "runa<d>", shown
// while it waits and while it sounds. Tunes are shuffled with our
// C-library-style generator. The first activation in a program run first
// presses the eight buttons in turn; that demonstration and the note-lit
// flag live in the run-wide values (minigames/common/RunWideValues.h). The
// flute and the buttons, hidden while idle, show when the demonstration
// starts, or at the activation when it ran earlier in the run.
//
// Timing: while active the win test and the update each count the wait
// down, so a wait of 100 lasts 50 ticks.
//
// Saved: "save" on "my_music_save", the tunes repeated, written when one
// is completed and read at every new tune within 0..3 (more counts as 3,
// which wins at the next test; less as 0), so a tune never runs past the
// five runes. A tune in progress is not kept; a new tune also starts with
// no note lit, wherever the last one was stopped. A game won before a
// visit shows its runes risen, as the win leaves them.

#include <array>
#include <cstdint>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class SceneButton;

class MusicMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameMusic;
  static constexpr int32_t kButtonCount = 8;
  static constexpr int32_t kRuneCount = 5;
  static constexpr int32_t kStageCount = 3;

  MusicMiniGame(AnimationCore* owner, bool init);

  void LoadState() override;
  void SaveState() override;
  void OnButtonClicked(const std::string& name) override;
  bool IsWon() override;

  int32_t GetStagesDone() const { return mStagesDone; }
  int32_t GetInputIndex() const { return mInputIndex; }
  bool IsInputOn() const { return mInputOn; }
  // The tune's length: stages done + 3, never past the runes.
  int32_t TuneLength() const;
  // The digit ('1' .. '5') of the rune at a place of the tune.
  char RuneDigit(int32_t place) const;

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  void NewTune();
  void ShowFlute();
  void SetButtonsState(int32_t state);
  void ShowRuneParts(int32_t place, bool buton, bool runa);
  // A won or finished game: every rune at the end of its rise, its parts
  // hidden.
  void ShowWonRunes();
  SceneObject* GlowOf(int32_t place) const;
  void PlayBack();

  std::array<SceneButton*, kButtonCount> mButtons{};
  std::array<SceneObject*, kRuneCount> mRunes{};
  SceneObject* mSaveHolder = nullptr;
  std::array<SceneObject*, kRuneCount> mGlows{};
  bool mReady = false;
  bool mFluteShown = false;
  int32_t mPlayIndex = 0;
  int32_t mInputIndex = 0;
  int32_t mStagesDone = 0;
  bool mInputOn = false;
  int32_t mWait = 0;
  int32_t mPendingResult = 0;  // 1 tune completed, 2 wrong note
};

}  // namespace Orvo
