// The tunes played on the flute's runes and repeated on the buttons, the
// once-per-run demonstration of the buttons, and the stage count kept in
// "my_music_save".

#include "minigames/memory/MusicMiniGame.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <system_error>

#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/RandomSources.h"
#include "minigames/common/RunWideValues.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/controls/SceneButton.h"

namespace Orvo {

namespace {

constexpr const char* kSaveProperty = "save";

void ShowMusicPiece(SceneObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

void PlaySoundOf(const SceneObject* object) {
  if (object != nullptr) PlayGameSound(GetProperty(*object, "_sound_id"));
}

// The tunes repeated, as "save" holds them. A count outside 0..3 only comes
// from a damaged save: more than three tunes is three (the game is won at
// the next test), less is none, and so is anything that is no number.
// ParseInt wraps past 32 bits, so a long decimal count is read again whole.
int32_t StageCountOf(const std::string& text) {
  int parsed = 0;
  if (!ParseInt(text, &parsed)) return 0;
  long long whole = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, whole);
  if (stop == end && error == std::errc::result_out_of_range) return text[0] == '-' ? 0 : MusicMiniGame::kStageCount;
  if (stop == end && error == std::errc()) return static_cast<int32_t>(std::clamp<long long>(whole, 0, MusicMiniGame::kStageCount));
  return std::clamp(parsed, 0, MusicMiniGame::kStageCount);
}

}  // namespace

MusicMiniGame::MusicMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) { DebugLog("MusicMiniGame"); }

void MusicMiniGame::InitGame() {
  mReady = true;
  for (int32_t i = 0; i < kButtonCount; ++i) {
    mButtons[i] = dynamic_cast<SceneButton*>(FindObject(FormatString("button%i", i + 1)));
    mReady = mReady && mButtons[i] != nullptr;
  }
  for (int32_t k = 0; k < kRuneCount; ++k) {
    mRunes[k] = FindObject(FormatString("fl%i", k + 1));
    mGlows[k] = FindObject(FormatString("glow%i", k + 1));
    mReady = mReady && mRunes[k] != nullptr && mGlows[k] != nullptr && mRunes[k]->mId.size() >= 3;
  }
  mSaveHolder = FindObject("my_music_save");
  mReady = mReady && mSaveHolder != nullptr;
  if (!mReady) DebugLog("MusicMiniGame %s: a button, rune, glow or \"my_music_save\" is missing; nothing to play", mId);
}

int32_t MusicMiniGame::TuneLength() const { return std::min(mStagesDone + 3, kRuneCount); }

char MusicMiniGame::RuneDigit(int32_t place) const { return mRunes[place]->mId[2]; }

SceneObject* MusicMiniGame::GlowOf(int32_t place) const {
  const int32_t digit = RuneDigit(place) - '1';
  return digit >= 0 && digit < kRuneCount ? mGlows[digit] : nullptr;
}

void MusicMiniGame::ShowRuneParts(int32_t place, bool buton, bool runa) {
  SceneObject* rune = mRunes[place];
  const char digit = RuneDigit(place);
  ShowMusicPiece(rune->FindChild(std::string("buton") + digit), buton);
  ShowMusicPiece(rune->FindChild(std::string("runa") + digit), runa);
}

void MusicMiniGame::ShowFlute() {
  ShowMusicPiece(FindObject("fleita"), true);
  for (SceneButton* button : mButtons) button->SetVisible(true);
  mFluteShown = true;
}

void MusicMiniGame::SetButtonsState(int32_t state) {
  for (SceneButton* button : mButtons) button->SetState(state, true);
}

void MusicMiniGame::NewTune() {
  mWait = 100;
  CrtShuffle(std::span<SceneObject*>(mRunes));
  mInputIndex = 0;
  mPlayIndex = 0;
  mStagesDone = StageCountOf(GetProperty(*mSaveHolder, kSaveProperty));
  mInputOn = false;
  SetButtonsState(SceneButton::kDisabled);
  // A tune dealt in the middle of a lit note starts with its first note
  // unlit, or that note would be passed over.
  gMiniGameRunValues.musicNoteLit = false;
  for (int32_t k = 0; k < kRuneCount; ++k) {
    ShowMusicPiece(mGlows[k], false);
    SceneObject* rune = mRunes[k];
    if (GetStatus() == kMiniGameIdle) {
      rune->PlayAnimationTree(true);
      ShowMusicPiece(FindObject("fleita"), false);
      for (SceneButton* button : mButtons) button->SetVisible(false);
    } else if (rune->mPlayer.GetProgress() != 0.0f) {
      rune->ResumeAnimationTree(true);
    }
    ShowRuneParts(k, false, false);
  }
}

void MusicMiniGame::LoadState() {
  if (!mReady) return;
  PlayGameSound("LOC_2_SIMPLE_MELLODY_START");
  NewTune();
  mWait = 200;
  ShowWonRunes();
}

void MusicMiniGame::ShowWonRunes() {
  if (!mReady || (GetStatus() != kMiniGameWon && GetStatus() != kMiniGameFinished)) return;
  // The runes stand risen and dark, as the win's rise ends.
  for (int32_t k = 0; k < kRuneCount; ++k) {
    mRunes[k]->FinishAnimationTree(true);
    ShowRuneParts(k, false, false);
  }
}

void MusicMiniGame::SaveState() {
  if (mReady) NewTune();
}

void MusicMiniGame::RestoreGame() {
  mInputOn = false;
  if (mReady) SetButtonsState(SceneButton::kDisabled);
  // The win's rise is not kept: a game won before the visit shows it ended.
  ShowWonRunes();
}

void MusicMiniGame::StepGame(float /*dt*/) {
  if (!mReady) return;
  if (GetStatus() == kMiniGameIdle) {
    for (int32_t k = 0; k < kRuneCount; ++k) {
      if (mRunes[k]->mPlayer.GetProgress() < 0.8f) continue;
      mRunes[k]->PauseAnimationTree(true);
      ShowRuneParts(k, true, false);
    }
    return;
  }
  if (GetStatus() != kMiniGameActive) return;
  MiniGameRunValues& run = gMiniGameRunValues;
  // A tune dealt while idle hid the flute and the buttons, and only the
  // demonstration shows them; when it ran earlier in the program run (an
  // idle game activated later, or a new game begun) they come back here, or
  // the tune could not be answered.
  if (run.musicDemoStarted && !mFluteShown) ShowFlute();
  if (mWait != 0) {
    --mWait;
    return;
  }
  if (!run.musicDemoStarted) {
    NewTune();
    ShowFlute();
    mWait = 100;
    run.musicDemoStarted = true;
    return;
  }
  if (run.musicDemoStep < kButtonCount) {
    mButtons[run.musicDemoStep]->SetState(SceneButton::kPressed, true);
    PlaySoundOf(mButtons[run.musicDemoStep]);
    if (run.musicDemoStep > 0) mButtons[run.musicDemoStep - 1]->SetState(SceneButton::kDisabled, true);
    ++run.musicDemoStep;
    mWait = 100;
    return;
  }
  if (run.musicDemoStep == kButtonCount) {
    mButtons[kButtonCount - 1]->SetState(SceneButton::kNormal, true);
    ++run.musicDemoStep;
    mWait = 100;
    return;
  }
  if (mPendingResult != 0) {
    NewTune();
    mPendingResult = 0;
    return;
  }
  if (mInputOn) return;
  PlayBack();
}

void MusicMiniGame::PlayBack() {
  if (mPlayIndex < TuneLength()) {
    SceneObject* rune = mRunes[mPlayIndex];
    const float progress = rune->mPlayer.GetProgress();
    bool& lit = gMiniGameRunValues.musicNoteLit;
    if (progress == 0.0f || progress == 1.0f) {
      rune->PlayAnimationTree(true);
    } else if (progress >= 0.8f) {
      rune->PauseAnimationTree(true);
      if (!lit) {
        SceneObject* glow = GlowOf(mPlayIndex);
        ShowMusicPiece(glow, true);
        PlaySoundOf(glow);
        ShowRuneParts(mPlayIndex, true, true);
        mWait = 200;
        lit = true;
      } else {
        ShowMusicPiece(GlowOf(mPlayIndex), false);
        ShowRuneParts(mPlayIndex, false, false);
        ++mPlayIndex;
        lit = false;
      }
    }
  }
  if (mPlayIndex == TuneLength()) {
    mInputOn = true;
    SetButtonsState(SceneButton::kNormal);
  }
}

void MusicMiniGame::OnButtonClicked(const std::string& name) {
  SceneBaseGame::OnButtonClicked(name);
  if (!mReady || !mInputOn || name.find("button") == std::string::npos) return;
  PlaySoundOf(FindObject(name));
  if (mInputIndex < TuneLength() && !name.empty() && name.back() == RuneDigit(mInputIndex)) {
    ShowRuneParts(mInputIndex, true, true);
    ++mInputIndex;
    if (mInputIndex == TuneLength()) {
      mWait = 300;
      ++mStagesDone;
      mSaveHolder->SetProperty(kSaveProperty, FormatString("%i", mStagesDone));
      mPendingResult = 1;
      mInputOn = false;
      SetButtonsState(SceneButton::kDisabled);
    }
  } else {
    mWait = 100;
    mPendingResult = 2;
  }
}

bool MusicMiniGame::IsWon() {
  if (mWait != 0) {
    --mWait;
    return false;
  }
  if (mReady && mStagesDone >= kStageCount) {
    NewTune();
    return true;
  }
  return false;
}

void MusicMiniGame::OnWin() {
  PlayGameSound("LOC_2_SIMPLE_MELLODY_WIN");
  if (!mReady) return;
  for (int32_t k = 0; k < kRuneCount; ++k) {
    mRunes[k]->SetAnimationProgressTree(0.5f);
    ShowRuneParts(k, false, false);
    mRunes[k]->PlayAnimationTree(true);
  }
}

}  // namespace Orvo
