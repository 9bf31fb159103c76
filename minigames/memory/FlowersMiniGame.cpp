// The flower buttons pressed group by group, and the finale that lights the
// groups a skip left dark.

#include "minigames/memory/FlowersMiniGame.h"

#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

namespace {

constexpr const char* kStepProperty = "_iCurrentStep";

void Show(SceneObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

}  // namespace

FlowersMiniGame::FlowersMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("FlowersMiniGame");
}

void FlowersMiniGame::InitGame() {
  for (int32_t i = 0; i < kFlowerCount; ++i) {
    mButtons[i] = FindObject(FormatString("button%i", i));
    mPressedLooks[i] = FindObject(FormatString("button%i_", i));
    mGlows[i] = FindObject(FormatString("glow%i", i));
  }
}

void FlowersMiniGame::RestoreGame() {
  mStep = 0;
  if (HasProperty(kStepProperty)) {
    const std::string text = GetProperty(*this, kStepProperty);
    int32_t step = 0;
    if (ParseInt(text, &step) && step >= 0 && step < kFlowerCount) {
      mStep = step;
    } else {
      DebugLog("FlowersMiniGame %s: saved step \"%s\" is no step 0..8; starting from 0", mId, text);
    }
  }
  mPressed = -1;
  mFinale = false;
  mPause = 0;
  // The finale after a skip is not kept: a game won before the visit shows
  // every glow lit, as the finale ends.
  if (GetStatus() != kMiniGameWon && GetStatus() != kMiniGameFinished) return;
  for (int32_t i = 0; i < kFlowerCount; ++i) {
    Show(mButtons[i], true);
    Show(mPressedLooks[i], false);
    Show(mGlows[i], true);
  }
}

void FlowersMiniGame::SaveState() { SetProperty(kStepProperty, FormatString("%i", mStep)); }

bool FlowersMiniGame::IsLit(int32_t index) const {
  const SceneObject* glow = mGlows[index];
  return glow != nullptr && glow->IsEffectivelyVisible();
}

void FlowersMiniGame::MouseMove(int32_t x, int32_t y) {
  if (GetStatus() != kMiniGameActive && mPressed < 0) return;
  for (int32_t i = 0; i < kFlowerCount; ++i) {
    SceneObject* button = mButtons[i];
    if (button == nullptr) continue;
    SetHighlight(button, button->HitTest(x, y) && !IsLit(i));
  }
}

bool FlowersMiniGame::PressGame(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (GetStatus() == kMiniGameActive) {
    for (int32_t i = 0; i < kFlowerCount; ++i) {
      SceneObject* button = mButtons[i];
      if (button == nullptr || IsLit(i) || !button->HitTest(x, y)) continue;
      Show(button, false);
      Show(mPressedLooks[i], true);
      mPressed = i;
      break;
    }
  }
  return false;
}

bool FlowersMiniGame::MouseUp(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  if (GetStatus() != kMiniGameActive || mPressed < 0) return false;
  const int32_t pressed = mPressed;
  Show(mButtons[pressed], true);
  Show(mPressedLooks[pressed], false);
  // A step past the table can only come from a saved step whose glows did
  // not come back lit; such a press counts as wrong and starts again.
  if (mStep < kFlowerCount && pressed <= kGroupTable[mStep]) {
    PlayGameSound("LOC_26_TRUE");
    Show(mGlows[pressed], true);
    FadeInPiece(mGlows[pressed]);
    ++mStep;
  } else {
    PlayGameSound("LOC_26_RESET");
    for (int32_t i = 0; i < kFlowerCount; ++i) {
      Show(mButtons[i], true);
      Show(mPressedLooks[i], false);
      FadeOutPiece(mGlows[i]);
    }
    mStep = 0;
  }
  mPressed = -1;
  return false;
}

bool FlowersMiniGame::IsWon() {
  for (int32_t i = 0; i < kFlowerCount; ++i)
    if (!IsLit(i)) return false;
  return true;
}

void FlowersMiniGame::OnWin() {
  mWinTime += 500;
  mFinale = true;
  mPause = kFinalePause;
}

void FlowersMiniGame::StepGame(float /*dt*/) {
  if (mPause > 0) {
    --mPause;
    return;
  }
  if (!mFinale) return;
  int32_t first = 0;
  while (first < kFlowerCount && IsLit(first)) ++first;
  if (first == kFlowerCount) return;
  for (int32_t j = first; j < kFlowerCount; ++j) {
    if (kGroupTable[j] != kGroupTable[first]) continue;
    Show(mGlows[j], true);
    FadeInPiece(mGlows[j]);
  }
  mWinTime += 500;
  mPause = kFinalePause;
}

}  // namespace Orvo
