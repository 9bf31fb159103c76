// The cash register: keys roll digits onto the drums, a full entry is judged
// and cleared, and the solution rolls in after the win.

#include "minigames/reels/CashDeskMiniGame.h"

#include <cstdlib>

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "scene/host/AnimationCore.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/controls/SceneButton.h"

namespace Orvo {

namespace {

// Kept on the game object itself, one character per filled drum in drum order; "42" means 4 on
// drum 0 and 2 on drum 1.
constexpr const char* kEnteredProperty = "_sEntered";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The solution's clone on drum i: "digit" and the drum's number three times.
std::string SolutionId(int32_t drum) { return std::string("digit") + std::string(3, static_cast<char>('0' + drum)); }

// An entered digit is recorded only as the last character of its clone's id, so those ids must
// keep ending in the digit. A null clone or an id without a final digit gives -1.
int32_t DigitOf(const SceneObject* clone) {
  return clone != nullptr && !clone->mId.empty() && IsDigit(clone->mId.back()) ? clone->mId.back() - '0' : -1;
}

}  // namespace

CashDeskMiniGame::CashDeskMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  mChargeSkipWithInventory = true;
  DebugLog("CashDeskMiniGame");
}

// Two ticks per digit step. An entry rolls from -1, so 0 takes 2 ticks and 9 takes 20; a clear
// rolls on to 10, so 9 takes 2 and 0 takes 20. Neither gives 0, which in mRollTicks means a drum
// at rest.
int32_t CashDeskMiniGame::RollTicks(int32_t from, int32_t to) { return std::abs(from - to) * 2000 / 1000; }

void CashDeskMiniGame::InitGame() {
  // Only templates and indicators decide mReady, since PutOnDrum dereferences both; clicks are
  // matched by name and need no key object.
  mReady = true;
  for (int32_t d = 0; d < 10; ++d) {
    mKeys[d] = FindObject(FormatString("button%c", static_cast<char>('0' + d)));
    mTemplates[d] = FindObject(FormatString("digit%c", static_cast<char>('0' + d)));
    mReady = mReady && mTemplates[d] != nullptr;
  }
  mResetKey = FindObject("button_reset");
  for (int32_t i = 0; i < kDrumCount; ++i) {
    // Indicators are numbered from 1 while drums count from 0: drum 0 uses "move1".
    mIndicators[i] = FindObject(FormatString("move%c", static_cast<char>('1' + i)));
    mReady = mReady && mIndicators[i] != nullptr;
  }
  if (!mReady) DebugLog("CashDeskMiniGame %s: a digit template or a roll indicator is missing; the keys do nothing", mId);
}

void CashDeskMiniGame::RestoreGame() {
  mEntered.fill(nullptr);
  mCount = 0;
  mRollTicks.fill(0);
  mResetDelay = 0;
  mResetting = false;
  mShowingSolution = false;
  if (!mReady) return;
  if (GetStatus() != kMiniGameWon && GetStatus() != kMiniGameFinished) {
    RestoreEntries();
    return;
  }
  // The roll-in after a win is not kept: a game won before the visit shows
  // the combination on still drums at once.
  for (int32_t i = 0; i < kDrumCount; ++i) {
    mEntered[i] = PutOnDrum(i, kCombination[i] - '0', SolutionId(i));
    if (mEntered[i] != nullptr) mEntered[i]->SetVisible(true);
    mIndicators[i]->SetVisible(false);
  }
  // The full count leaves RollInNextDigit no drum to start, and the flag stops StepGame from
  // clearing the combination as a wrong entry.
  mCount = kDrumCount;
  mShowingSolution = true;
}

// Rebuilds the clones with the ids a key press would give them, but without a roll: "42" makes
// "digit004" and "digit112".
void CashDeskMiniGame::RestoreEntries() {
  const std::string entered = GetProperty(*this, kEnteredProperty);
  if (entered.size() > kDrumCount || entered.find_first_not_of("0123456789") != std::string::npos) {
    DebugLog("CashDeskMiniGame %s: \"%s\" is not up to %i digits; the drums start empty", mId, entered, kDrumCount);
    return;
  }
  for (const char digit : entered) {
    const int32_t n = mCount;
    const std::string id = std::string("digit") + static_cast<char>('0' + n) + static_cast<char>('0' + n) + digit;
    mEntered[n] = PutOnDrum(n, digit - '0', id);
    if (mEntered[n] != nullptr) mEntered[n]->SetVisible(true);
    mIndicators[n]->SetVisible(false);
    ++mCount;
  }
}

void CashDeskMiniGame::SaveState() {
  // The ids of solution clones end in the drum number, not the digit shown, so DigitOf could not
  // save them.
  if (!mReady || mShowingSolution) return;
  std::string entered;
  for (int32_t i = 0; i < mCount && DigitOf(mEntered[i]) >= 0; ++i)
    entered += static_cast<char>('0' + DigitOf(mEntered[i]));
  SetProperty(kEnteredProperty, entered);
}

bool CashDeskMiniGame::AnyRolling() const {
  for (int32_t ticks : mRollTicks)
    if (ticks != 0) return true;
  return false;
}

void CashDeskMiniGame::SetResetKey(int32_t state) {
  // The cast gives null for a missing key or one that is no SceneButton, and the call then does
  // nothing.
  if (auto* key = dynamic_cast<SceneButton*>(mResetKey)) key->SetState(state, true);
}

int32_t CashDeskMiniGame::DrumDigit(int32_t drum) const { return DigitOf(mEntered[drum]); }

// Needs mReady. Returns null when the id is taken, so callers must check before using the clone.
SceneObject* CashDeskMiniGame::PutOnDrum(int32_t drum, int32_t digit, const std::string& id) {
  SceneObject* clone = mTemplates[digit]->Clone(id, this);
  if (clone->mParent != this) {
    // An object of the scene already has the id: the clone was not linked.
    delete clone;
    return nullptr;
  }
  clone->PlaceAt(mIndicators[drum]->mCombinedTransform.mPosition);
  return clone;
}

void CashDeskMiniGame::Discard(int32_t drum) {
  SceneObject* clone = mEntered[drum];
  mEntered[drum] = nullptr;
  if (clone == nullptr) return;
  // Out of sight and out of the way of a new clone of the same id; deleted
  // once the update is over, as input walks may still hold it.
  clone->SetVisible(false);
  clone->SetAttribute("id", std::string());
  if (AnimationCore* host = GetOwner()) {
    host->DeleteAfterUpdate(clone);
  } else {
    delete clone;
  }
}

void CashDeskMiniGame::OnButtonClicked(const std::string& name) {
  if (GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished) return;
  // The skip and question buttons answer at any moment; the keys wait for
  // the drums.
  SceneBaseGame::OnButtonClicked(name);
  // The status is asked again because the base call above may have ended the game through a skip.
  if (!mReady || GetStatus() == kMiniGameWon || AnyRolling() || mResetDelay != 0) return;
  if (name == "button_reset") {
    PlayGameSound("LOC_5_CASH_DESK_LONG_SNAP");
    ClearEntries();
    return;
  }
  // The search for "button" comes first, so back() is not reached with an empty name.
  if (mCount == kDrumCount || name.find("button") == std::string::npos || !IsDigit(name.back())) return;
  const char digit = name.back();
  const int32_t n = mCount;
  const std::string id = std::string("digit") + static_cast<char>('0' + n) + static_cast<char>('0' + n) + digit;
  mEntered[n] = PutOnDrum(n, digit - '0', id);
  mIndicators[n]->SetVisible(true);
  mRollTicks[n] = RollTicks(-1, digit - '0');
  PlayGameSound("LOC_5_CASH_DESK_SNAP");
  ++mCount;
}

void CashDeskMiniGame::ClearEntries() {
  for (int32_t i = 0; i < kDrumCount; ++i) {
    if (mEntered[i] == nullptr) continue;
    // The digit must be read before Discard empties the slot: a 7 rolls for 6 ticks.
    mRollTicks[i] = RollTicks(DigitOf(mEntered[i]), 10);
    Discard(i);
    mIndicators[i]->SetVisible(true);
  }
  mCount = 0;
}

// The entry counts only once every drum is full and still; an empty slot gives -1 and matches no
// digit.
bool CashDeskMiniGame::IsWon() {
  if (AnyRolling() || mCount != kDrumCount) return false;
  for (int32_t i = 0; i < kDrumCount; ++i)
    if (DigitOf(mEntered[i]) != kCombination[i] - '0') return false;
  return true;
}

void CashDeskMiniGame::OnWin() {
  mShowingSolution = true;
  // From here mCount counts the solution digits rolled in; the old clones stay until
  // RollInNextDigit replaces them.
  mCount = 0;
}

void CashDeskMiniGame::RollInNextDigit() {
  for (int32_t i = 0; i < kDrumCount; ++i) {
    // A drum still rolling holds back those to its right, so the digits come in one at a time from
    // drum 0.
    if (mRollTicks[i] != 0) return;
    if (i < mCount) continue;
    const int32_t digit = kCombination[i] - '0';
    Discard(i);
    mEntered[i] = PutOnDrum(i, digit, SolutionId(i));
    // Hidden behind the roll; StepGame shows it when the drum's ticks run out.
    if (mEntered[i] != nullptr) mEntered[i]->SetVisible(false);
    mIndicators[i]->SetVisible(true);
    mRollTicks[i] = RollTicks(-1, digit);
    ++mCount;
    return;
  }
}

void CashDeskMiniGame::StepGame(float /*dt*/) {
  if (!mReady) return;
  if (mShowingSolution) RollInNextDigit();
  if (mResetDelay != 0) {
    SetResetKey(SceneButton::kHover);
    if (--mResetDelay == 0) {
      SetResetKey(SceneButton::kPressed);
      // Marks the automatic clear, so that the key goes back to normal once the drums are still.
      mResetting = true;
      ClearEntries();
    }
    return;
  }
  bool rolled = false;
  for (int32_t i = 0; i < kDrumCount; ++i) {
    if (mRollTicks[i] == 0) continue;
    rolled = true;
    if (--mRollTicks[i] != 0) continue;
    if (mEntered[i] != nullptr) mEntered[i]->SetVisible(true);
    mIndicators[i]->SetVisible(false);
  }
  // The tick on which the last drum stops ends here, so the reset delay starts on a later one.
  if (rolled) return;
  if (mResetting) SetResetKey(SceneButton::kNormal);
  mResetting = false;
  if (mCount == kDrumCount && !mShowingSolution) mResetDelay = kResetDelay;
}

}  // namespace Orvo
