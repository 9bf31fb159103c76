// The safe's panel: characters changed, parts revealed by number, lamps lit
// by the selected character's parts, failed attempts cleared, and the
// solution pressed after a skip.

#include "minigames/memory/SafeMiniGame.h"

#include <cctype>

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/controls/SceneButton.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

// Player presses and the solution shown after a skip take the same path: OnButtonClicked changes
// the character or reveals a part, then saves, and DemoStep calls it with button names of its own.
// The board itself is the visibility of parts and lamps, with mPhase counting the parts revealed
// since the last clearing. StepGame runs two countdowns, one that clears a failed attempt and one
// that paces DemoStep, and OnButtonClicked refuses input while either is above zero. RestoreGame
// relies on InitGame having filled the pieces and set mReady.
constexpr const char* kCharacterProperty = "currentCharacter";
constexpr const char* kPhaseProperty = "currentPhase";
constexpr const char* kBigButtonSound = "LOC_8_PUSH_BIG_BUTTON";
constexpr const char* kButtonSound = "LOC_8_PUSH_BUTTON";

// The character (0..3) of each of parts 0..14.
constexpr int32_t kOwnerOf[15] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3};

bool IsSafePieceShown(const SceneObject* object) { return object != nullptr && object->IsEffectivelyVisible(); }

// Every decimal digit of the id after its first character.
std::string NumberOf(const std::string& id) {
  std::string number;
  // Starting at 1 skips the owner's digit: "4part12" gives "12", and "3part_1" gives "1", the same
  // number as "1part1".
  for (size_t i = 1; i < id.size(); ++i)
    if (std::isdigit(static_cast<unsigned char>(id[i])) != 0) number += id[i];
  return number;
}

}  // namespace

SafeMiniGame::SafeMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) { DebugLog("SafeMiniGame"); }

std::string SafeMiniGame::PartId(int32_t part) {
  // Part 15 has no entry in kOwnerOf, so it is answered before the table is read. Part 9 belongs
  // to character 2 and gives "3part9".
  if (part == kPartCount - 1) return "3part_1";
  return FormatString("%ipart%i", kOwnerOf[part] + 1, part);
}

void SafeMiniGame::InitGame() {
  mWinCharacter = 0;
  if (HasProperty("winCharacter") &&
      !ReadSavedInt(*this, "winCharacter", 0, kCharacterCount - 1, &mWinCharacter)) {
    DebugLog("SafeMiniGame %s: \"winCharacter\" \"%s\" is no character 0..3; only a skip wins", mId,
             GetProperty(*this, "winCharacter"));
    // -1 equals no selectable character, so ShowsSolution stays false.
    mWinCharacter = -1;
  }
  ReadSavedPosition();
  mReady = true;
  for (int32_t i = 0; i < kButtonCount; ++i) {
    // An object of that name which is not a SceneButton casts to null and counts as missing.
    mButtons[i] = dynamic_cast<SceneButton*>(FindObject(FormatString("button%i", i)));
    mReady = mReady && mButtons[i] != nullptr;
  }
  mResetButton = dynamic_cast<SceneButton*>(FindObject("reset_button"));
  mChangeButton = dynamic_cast<SceneButton*>(FindObject("change_button"));
  mReady = mReady && mResetButton != nullptr && mChangeButton != nullptr;
  for (int32_t i = 0; i < kPartCount; ++i) {
    mParts[i] = FindObject(PartId(i));
    mReady = mReady && mParts[i] != nullptr;
  }
  for (int32_t k = 0; k < kLampCount; ++k) {
    // The ids count from 1 and the arrays from 0, so mLamps[0] is "glow1". One loop serves both
    // arrays because there are as many indicators as lamps.
    mLamps[k] = FindObject(FormatString("glow%i", k + 1));
    mIndicators[k] = FindObject(FormatString("ready%i", k + 1));
    mReady = mReady && mLamps[k] != nullptr && mIndicators[k] != nullptr;
  }
  if (!mReady) DebugLog("SafeMiniGame %s: a button, part, lamp or indicator is missing; nothing to play", mId);
}

void SafeMiniGame::ReadSavedPosition() {
  // Both values start again from 0, so a second call, from RestoreGame after InitGame, keeps
  // nothing from the first when a property is absent.
  mCharacter = 0;
  mPhase = 0;
  if (HasProperty(kCharacterProperty) &&
      !ReadSavedInt(*this, kCharacterProperty, 0, kCharacterCount - 1, &mCharacter)) {
    DebugLog("SafeMiniGame %s: saved character \"%s\" is no character 0..3; character 0 is selected", mId,
             GetProperty(*this, kCharacterProperty));
    mCharacter = 0;
  }
  // 4 is allowed as a saved phase although it is no lamp index: it means four parts are out, and
  // OnButtonClicked then reveals no more.
  if (HasProperty(kPhaseProperty) && !ReadSavedInt(*this, kPhaseProperty, 0, kLampCount, &mPhase)) {
    DebugLog("SafeMiniGame %s: saved phase \"%s\" is no phase 0..4; starting from 0", mId,
             GetProperty(*this, kPhaseProperty));
    mPhase = 0;
  }
}

void SafeMiniGame::RestoreGame() {
  ReadSavedPosition();
  if (mReady) mIndicators[mCharacter]->SetVisible(true);
  mResetCountdown = 0;
  mDemoCountdown = 0;
  mDemoButton = nullptr;
  // Must be cleared before OnWin is called below, which returns at once when it is set.
  mWinHandled = false;
  if (!mReady || GetStatus() != kMiniGameWon) return;
  // The win shows again from its start: a board solved by play stays, a
  // skipped one is pressed again from a cleared board, as at the skip.
  if (ShowsSolution()) {
    mWinHandled = true;
  } else {
    OnWin();
  }
}

void SafeMiniGame::SaveState() {
  SetProperty(kCharacterProperty, FormatString("%i", mCharacter));
  SetProperty(kPhaseProperty, FormatString("%i", mPhase));
}

void SafeMiniGame::ResetBoard() {
  mPhase = 0;
  for (SceneObject* part : mParts) FadeOutPiece(part);
  for (SceneObject* lamp : mLamps) FadeOutPiece(lamp);
}

void SafeMiniGame::OnButtonClicked(const std::string& name) {
  if (mResetCountdown > 0 || mDemoCountdown > 0 || GetStatus() == kMiniGameIdle || GetStatus() == kMiniGameFinished) return;
  if (!mReady) {
    SceneBaseGame::OnButtonClicked(name);
    return;
  }
  if (name == "change_button") {
    PlayGameSound(kBigButtonSound);
    mIndicators[mCharacter]->SetVisible(false);
    mCharacter = (mCharacter + 1) % kCharacterCount;
    mIndicators[mCharacter]->SetVisible(true);
    FadeInPiece(mIndicators[mCharacter]);
    ResetBoard();
  }
  SceneBaseGame::OnButtonClicked(name);
  // The names of the change and reset buttons contain "button" too, but their keys come out as
  // "_button" and "button", which match no part number. At phase 4 there is no lamp left to index,
  // so the press stops here.
  if (name.find("button") != std::string::npos && mPhase != kLampCount) PressNumbered(name);
  if (name == "reset_button") {
    PlayGameSound(kBigButtonSound);
    ResetBoard();
  }
  SaveState();
}

void SafeMiniGame::PressNumbered(const std::string& name) {
  PlayGameSound(kButtonSound);
  // Drops the six letters of "button", so "button10" gives "10". The length test keeps substr
  // within the name.
  const std::string key = name.size() > 6 ? name.substr(6) : std::string();
  for (int32_t i = 0; i < kPartCount; ++i) {
    SceneObject* part = mParts[i];
    // Button 1 has two parts: the first press finds "1part1", and while that is shown the next
    // finds "3part_1".
    if (NumberOf(part->mId) != key || IsSafePieceShown(part)) continue;
    part->SetVisible(true);
    FadeInPiece(part);
    if (part->mId[0] == static_cast<char>('1' + mCharacter) &&
        (GetStatus() == kMiniGameActive || GetStatus() == kMiniGameWon)) {
      mLamps[mPhase]->SetVisible(true);
      FadeInPiece(mLamps[mPhase]);
    }
    // Counts a part of another character as well, which leaves a gap in the lamps. With character
    // 0, buttons 0, 4 and 1 light lamps 0 and 2, and lamp 1 stays dark.
    ++mPhase;
    break;
  }
  // The piece just revealed is already counted, since SetVisible ran before its fade in.
  int32_t parts = 0;
  int32_t lamps = 0;
  for (const SceneObject* p : mParts) parts += IsSafePieceShown(p) ? 1 : 0;
  for (const SceneObject* lamp : mLamps) lamps += IsSafePieceShown(lamp) ? 1 : 0;
  if (parts == kLampCount && lamps < kLampCount) mResetCountdown = kCountdown;
}

void SafeMiniGame::StepGame(float /*dt*/) {
  if (!mReady) return;
  if (mResetCountdown > 0) {
    if (--mResetCountdown == 0) {
      ResetBoard();
      // ResetBoard changes mPhase only in memory, so the 0 has to be written here.
      SaveState();
      mResetButton->SetState(SceneButton::kNormal, true);
    }
    return;
  }
  // The solution is pressed only while the win shows; once finished, a
  // step would light a lamp without its part.
  if (GetStatus() != kMiniGameWon) mDemoCountdown = 0;
  // DemoStep runs with the countdown at 0 and it is reloaded afterwards; the other way round
  // OnButtonClicked would refuse the demonstration's own press.
  if (mDemoCountdown > 0 && --mDemoCountdown == 0) {
    DemoStep();
    mDemoCountdown = kCountdown;
  }
}

void SafeMiniGame::DemoStep() {
  if (mDemoButton != nullptr) mDemoButton->SetState(SceneButton::kNormal, true);
  if (mCharacter != mWinCharacter) {
    // One change for each call, wrapping round: from character 1 to character 0 takes three, by
    // way of 2 and 3.
    OnButtonClicked("change_button");
    mChangeButton->SetState(SceneButton::kPressed, true);
    mDemoButton = mChangeButton;
    return;
  }
  // The next press is read from the board, not from a counter: with parts 0 and 1 shown, the loop
  // stops at 2 and presses "button2".
  for (int32_t i = 0; i < kLampCount; ++i) {
    if (IsSafePieceShown(mParts[i])) continue;
    OnButtonClicked(mButtons[i]->mId);
    mButtons[i]->SetState(SceneButton::kPressed, true);
    mDemoButton = mButtons[i];
    mLamps[i]->SetVisible(true);
    FadeInPiece(mLamps[i]);
    return;
  }
}

void SafeMiniGame::OnWin() {
  // IsWon sets mWinHandled when the solution is on the board, so a game won by play keeps its
  // lamps and parts. Only a win without it is cleared and demonstrated.
  if (mWinHandled || !mReady) return;
  mWinHandled = true;
  for (SceneObject* lamp : mLamps)
    if (IsSafePieceShown(lamp)) FadeOutPiece(lamp);
  for (SceneObject* part : mParts)
    if (IsSafePieceShown(part)) FadeOutPiece(part);
  mPhase = 0;
  mDemoCountdown = kCountdown;
}

bool SafeMiniGame::ShowsSolution() const {
  if (!mReady || mCharacter != mWinCharacter) return false;
  for (const SceneObject* lamp : mLamps)
    if (!IsSafePieceShown(lamp)) return false;
  return true;
}

bool SafeMiniGame::IsWon() {
  if (!ShowsSolution()) return false;
  // The win test has this side effect on purpose of OnWin, which must find the flag set to leave a
  // solved board alone.
  mWinHandled = true;
  return true;
}

}  // namespace Orvo
