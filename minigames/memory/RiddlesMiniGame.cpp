// The chalk writing the riddles, the pairs clicked to answer them, and the
// saved riddle read back checked.

#include "minigames/memory/RiddlesMiniGame.h"

#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

constexpr const char* kRiddleProperty = "_iCurrentRiddle";
constexpr const char* kShownProperty = "_bIsRiddleShown";

}  // namespace

RiddlesMiniGame::RiddlesMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("RiddlesMiniGame");
}

void RiddlesMiniGame::InitGame() {
  mReady = true;
  for (int32_t i = 0; i < kObjectCount; ++i) {
    mObjects[i] = FindObject(FormatString("object%i", i));
    mReady = mReady && mObjects[i] != nullptr;
  }
  for (int32_t j = 0; j < kRiddleCount; ++j) {
    mRiddles[j] = FindObject(FormatString("riddle%i", j));
    mReady = mReady && mRiddles[j] != nullptr;
  }
  mChalk = FindObject("chalk");
  mReady = mReady && mChalk != nullptr;
  if (!mReady) DebugLog("RiddlesMiniGame %s: an object 0..15, a riddle 0..7 or \"chalk\" is missing; nothing to play", mId);
}

void RiddlesMiniGame::RestoreGame() {
  mCurrent = 0;
  mShown = false;
  if (HasProperty(kRiddleProperty) && !ReadSavedInt(*this, kRiddleProperty, 0, kRiddleCount, &mCurrent)) {
    DebugLog("RiddlesMiniGame %s: saved riddle \"%s\" is no riddle 0..8; the chalk writes riddle 0", mId,
             GetProperty(*this, kRiddleProperty));
    mCurrent = 0;
  } else {
    int32_t shown = 0;
    mShown = ParseInt(GetProperty(*this, kShownProperty), &shown) && shown == 1;
  }
  if (mReady && mShown && mCurrent < kRiddleCount) {
    mRiddles[mCurrent]->SetVisible(true);
    // The chalk rests where it finished the riddle, as the player left it
    // (a save kept before this came back with the chalk hidden).
    mChalk->SetVisible(true);
    mChalk->FinishAnimationTree(true);
  }
  // A board won before the visit shows the closing chalk mark, as the win
  // left it.
  if (GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished) {
    if (mChalk != nullptr) mChalk->SetVisible(false);
    if (SceneObject* winChalk = FindObject("winChalk")) winChalk->SetVisible(true);
  }
  mChalkWriting = false;
  mSelected = -1;
}

// The answered pairs stay hidden through the scene's object states; the
// riddle is written as it changes.
void RiddlesMiniGame::WriteRiddle() {
  SetProperty(kRiddleProperty, FormatString("%i", mCurrent));
  SetProperty(kShownProperty, mShown ? "1" : "0");
}

// A riddle half written is not kept: its chalk goes, to write it again
// from the start. A chalk resting after its riddle stays in view.
void RiddlesMiniGame::SaveState() {
  WriteRiddle();
  if (mChalk != nullptr && mChalkWriting) {
    mChalk->StopAnimationTree(true);
    mChalk->SetVisible(false);
  }
  mSelected = -1;
  mChalkWriting = false;
}

void RiddlesMiniGame::StepGame(float /*dt*/) {
  if (GetStatus() != kMiniGameActive || mShown || !mReady || mCurrent >= kRiddleCount) return;
  if (!mChalkWriting) {
    mChalk->SetVisible(true);
    mChalk->PlayAnimationTree(true);
    StartLoopSound("LOC_14_CHALK", 0.0f, 1);
    mChalkWriting = true;
  } else if (!mChalk->mPlayer.IsRunning()) {
    mRiddles[mCurrent]->SetVisible(true);
    FadeInPiece(mRiddles[mCurrent]);
    mShown = true;
    mChalkWriting = false;
    WriteRiddle();
  }
}

void RiddlesMiniGame::MouseMove(int32_t x, int32_t y) {
  if (GetStatus() != kMiniGameActive || !mReady) return;
  for (int32_t i = 0; i < kObjectCount; ++i) {
    if (i == mSelected) continue;
    SceneObject* object = mObjects[i];
    SetHighlight(object, object->IsEffectivelyVisible() && object->HitTest(x, y));
  }
}

bool RiddlesMiniGame::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (GetStatus() != kMiniGameActive || !mReady) return false;
  for (int32_t i = 0; i < kObjectCount; ++i) {
    // An answered object stays in the scene hidden; only what is shown
    // takes a click.
    if (!mObjects[i]->IsEffectivelyVisible() || !mObjects[i]->HitTest(x, y)) continue;
    Judge(i);
  }
  return false;
}

void RiddlesMiniGame::Judge(int32_t hit) {
  if (mSelected < 0) {
    SetHighlight(mObjects[hit], false);
    SetHighlight(mObjects[hit], true, true);
    mSelected = hit;
    return;
  }
  const int32_t selected = mSelected;
  if (selected / 2 == hit / 2 && hit != selected && selected / 2 == mCurrent) {
    FadeOutPiece(mObjects[hit]);
    FadeOutPiece(mObjects[selected]);
    FadeOutPiece(mRiddles[mCurrent]);
    ++mCurrent;
    mShown = false;
    WriteRiddle();
    PlayGameSound("LOC_14_COUPLE");
  } else {
    SetHighlight(mObjects[hit], false);
    SetHighlight(mObjects[selected], false);
  }
  mSelected = -1;
}

bool RiddlesMiniGame::IsWon() { return mCurrent == kRiddleCount; }

void RiddlesMiniGame::OnWin() {
  // A skip answers every riddle; the board comes back solved.
  mCurrent = kRiddleCount;
  mShown = false;
  WriteRiddle();
  for (SceneObject* riddle : mRiddles)
    if (riddle != nullptr && riddle->IsEffectivelyVisible()) FadeOutPiece(riddle);
  if (mChalk != nullptr) mChalk->SetVisible(false);
  if (SceneObject* winChalk = FindObject("winChalk")) {
    winChalk->SetVisible(true);
    winChalk->PlayAnimationTree(true);
  }
}

}  // namespace Orvo
