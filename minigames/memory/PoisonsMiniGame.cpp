// The flasks under their covers: covers opened two at a time and judged once
// their fades have ended.

#include "minigames/memory/PoisonsMiniGame.h"

#include "core/util/Format.h"
#include "minigames/common/PieceLooks.h"
#include "minigames/common/Placement.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

namespace {

// A release over a cover is not judged at once: MouseUp starts the fade and leaves the index in
// mClicked, and StepGame takes it up on a later step, when no flask or cover has an effect left.
// StepGame then either keeps it in mFirst as the open half of a try, or compares the two and
// clears both. InitGame has to run before RestoreGame, since mReady gates restoring, input,
// judging and the win test.
constexpr const char* kShowProperty = "_bMyShow";

bool IsShown(const SceneObject* object) { return object != nullptr && object->IsEffectivelyVisible(); }

}  // namespace

PoisonsMiniGame::PoisonsMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("PoisonsMiniGame");
}

void PoisonsMiniGame::InitGame() {
  // Stays false until the last copy is placed, so an early return leaves the other methods with
  // nothing to do rather than with null pieces.
  mReady = false;
  SceneObject* cover = FindObject("cover");
  bool complete = cover != nullptr && cover->mParent != nullptr;
  for (int32_t i = 0; i < kFlaskCount; ++i) {
    mPoisons[i] = FindObject(FormatString("poison%i", i));
    mCovers[i] = nullptr;
    complete = complete && mPoisons[i] != nullptr;
  }
  if (!complete) {
    DebugLog("PoisonsMiniGame %s: \"cover\" or a flask \"poison0\" .. \"poison15\" is missing; nothing to play", mId);
    return;
  }
  SceneObject* parent = cover->mParent;
  for (int32_t i = 0; i < kFlaskCount; ++i) {
    const std::string id = FormatString("poisonCover%i", i);
    // A second reset of the host finds the copies of the first.
    SceneObject* copy = parent->FindChild(id);
    if (copy == nullptr) copy = cover->Clone(id, parent);
    if (copy == nullptr) return;
    // The combined position is used because a flask need not hang under the same parent as the
    // cover copies.
    SetCombinedPosition(*copy, mPoisons[i]->mCombinedTransform.mPosition);
    mCovers[i] = copy;
  }
  mReady = true;
}

void PoisonsMiniGame::RestoreGame() {
  mFirst = -1;
  mClicked = -1;
  mBusy = false;
  if (!mReady) return;
  for (int32_t pair = 0; pair < kFlaskCount / 2; ++pair) {
    SceneObject* a = mPoisons[2 * pair];
    SceneObject* b = mPoisons[2 * pair + 1];
    const std::string savedA = GetProperty(*a, kShowProperty);
    const std::string savedB = GetProperty(*b, kShowProperty);
    const bool found = savedA == "0" && savedB == "0";
    for (SceneObject* flask : {a, b}) {
      const std::string saved = GetProperty(*flask, kShowProperty);
      // With "0" on flask 6 and nothing on flask 7, pair 3 is still in play, so the lone "0" is
      // put back to "1". An empty value or "1" already fits a flask in play.
      if (!found && !saved.empty() && saved != "1") {
        DebugLog("PoisonsMiniGame %s: \"%s\" of %s is \"%s\" while its pair is in play; the flask is in play", mId,
                 kShowProperty, flask->mId, saved);
        flask->SetProperty(kShowProperty, "1");
      }
      flask->SetVisible(!found);
    }
    mCovers[2 * pair]->SetVisible(!found);
    mCovers[2 * pair + 1]->SetVisible(!found);
  }
}

bool PoisonsMiniGame::AnyEffectRunning() const {
  for (int32_t i = 0; i < kFlaskCount; ++i) {
    if (mPoisons[i] != nullptr && mPoisons[i]->mCurrentEffect != nullptr) return true;
    if (mCovers[i] != nullptr && mCovers[i]->mCurrentEffect != nullptr) return true;
  }
  return false;
}

void PoisonsMiniGame::MouseMove(int32_t x, int32_t y) {
  if (GetStatus() != kMiniGameActive || mBusy || !mReady) return;
  for (SceneObject* cover : mCovers) SetHighlight(cover, IsShown(cover) && cover->HitTest(x, y));
}

bool PoisonsMiniGame::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (GetStatus() != kMiniGameActive || mBusy || !mReady) return false;
  mClicked = -1;
  for (int32_t i = 0; i < kFlaskCount; ++i) {
    SceneObject* cover = mCovers[i];
    if (!IsShown(cover) || !cover->HitTest(x, y)) continue;
    mClicked = i;
    // MouseMove does nothing while pieces fade, so the highlight has to go here or it would stay
    // on through the fade.
    SetHighlight(cover, false);
    FadeOutPiece(cover);
    break;
  }
  return false;
}

void PoisonsMiniGame::StepGame(float /*dt*/) {
  if (!mReady) return;
  mBusy = AnyEffectRunning();
  if (mBusy || mClicked < 0) return;
  if (mFirst < 0) {
    mFirst = mClicked;
  } else if (mClicked / 2 == mFirst / 2) {
    // Halving the index gives the pair: 6 and 7 both give 3, while 7 and 8 give 3 and 4 and fall
    // to the other branch.
    for (int32_t i : {mClicked, mFirst}) {
      FadeOutPiece(mPoisons[i]);
      mPoisons[i]->SetProperty(kShowProperty, "0");
    }
    mFirst = -1;
  } else {
    for (int32_t i : {mClicked, mFirst}) {
      mCovers[i]->SetVisible(true);
      FadeInPiece(mCovers[i]);
    }
    mFirst = -1;
  }
  mClicked = -1;
}

void PoisonsMiniGame::OnWin() {
  // A pair opened just before a skip is judged once its fades end; its
  // flasks are written gone now, as leaving stores the properties without
  // waiting for that.
  if (!mReady || mClicked < 0 || mFirst < 0 || mClicked / 2 != mFirst / 2) return;
  for (int32_t i : {mClicked, mFirst}) mPoisons[i]->SetProperty(kShowProperty, "0");
}

bool PoisonsMiniGame::IsWon() {
  // A flask under a hidden parent is not shown either, so without this test a hidden game would
  // look like one with every flask gone.
  if (!IsEffectivelyVisible() || !mReady) return false;
  for (const SceneObject* poison : mPoisons)
    if (IsShown(poison)) return false;
  return true;
}

}  // namespace Orvo
