// The wires game: terminals selected and joined, wires cloned from their
// templates and reused, the switch thrown by the full wiring or by hand,
// the judgement and the reset, and the saved wiring.

#include "minigames/routes/WiresMiniGame.h"

#include <algorithm>

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/controls/SceneCheckBox.h"
#include "sceneobjects/minigame/GamePieces.h"

namespace Orvo {

namespace {

constexpr const char* kSaveProperty = "save";
constexpr const char* kTumblerSound = "LOC_6_TUMBLER_CLICK";
constexpr const char* kConnectionSound = "LOC_6_WIRE_CONNECTION_CLICK";
// The start terminal each template is drawn at: w0..w4, then wf1..wf4.
constexpr int32_t kTemplateStarts[9] = {0, 2, 1, 1, 0, 3, 3, 3, 4};

float CombinedX(const SceneObject* o) { return o->mCombinedTransform.mPosition.mX; }

}  // namespace

WiresMiniGame::WiresMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  // The switch throws itself and the countdown runs before the status
  // machine judges the wiring: the right wiring wins in the update that
  // throws the switch, and a switch thrown by hand waits 50 updates.
  mStepBeforeBase = true;
  DebugLog("I am start");
}

// The id is six characters long for single-digit terminals, so index 4 is the start digit and
// index 5 the end digit; WireId(3, 2) gives "wire32". EndTaken, Connect, SaveState and OnWin read
// the digits at these positions.
std::string WiresMiniGame::WireId(int32_t start, int32_t end) {
  return std::string("wire") + static_cast<char>('0' + start) + static_cast<char>('0' + end);
}

void WiresMiniGame::InitGame() {
  mPlayable = true;
  // Records a failed lookup but still returns the pointer, so the remaining lookups run and one
  // missing object clears mPlayable for good.
  auto need = [&](SceneObject* o) {
    mPlayable = mPlayable && o != nullptr;
    return o;
  };
  for (int32_t d = 0; d < kTerminals; ++d) mTemplates[d] = need(FindObject(FormatString("w%i", d)));
  for (int32_t d = 1; d < kTerminals; ++d) mLeftTemplates[d - 1] = need(FindObject(FormatString("wf%i", d)));
  // Scene names count from 1 and the arrays from 0, so "s1" is start 0. The lamps bypass need()
  // and may be null, which is why the lamp loops test each one.
  for (int32_t i = 0; i < kTerminals; ++i) {
    mStarts[i] = need(FindObject(FormatString("s%i", i + 1)));
    mEnds[i] = need(FindObject(FormatString("e%i", i + 1)));
    mLamps[i] = FindObject(FormatString("g%i", i + 1));
  }
  mStartZone = need(FindObject("starts_click_zone"));
  mEndZone = need(FindObject("ends_click_zone"));
  // The cast gives null both for a missing object and for one that is not a check box; either way
  // the game becomes unplayable.
  mSwitch = dynamic_cast<SceneCheckBox*>(FindObject("electricity_check"));
  need(mSwitch);
  mSaveHolder = need(FindObject("my_wires_save"));
  if (!mPlayable)
    DebugLog("WiresMiniGame %s: a terminal, template, click zone, the switch or \"my_wires_save\" is missing; "
             "only a skip wins",
             mId);
}

void WiresMiniGame::RestoreGame() {
  if (!mPlayable) return;
  // Measures how far a template lies from the start terminal it is drawn at; Connect adds this to
  // another start's x. Indices 0..4 are the right-hand templates and 5..8 the left-hand ones, so
  // index 5 is "wf1", measured from start 3.
  for (int32_t t = 0; t < 9; ++t) {
    const SceneObject* wire = t < kTerminals ? mTemplates[t] : mLeftTemplates[t - kTerminals];
    mOffsets[t] = CombinedX(wire) - CombinedX(mStarts[kTemplateStarts[t]]);
  }
}

bool WiresMiniGame::IsSwitchOn() const { return mSwitch != nullptr && mSwitch->IsChecked(); }

bool WiresMiniGame::EndTaken(int32_t end) const {
  return std::any_of(mConnections.begin(), mConnections.end(),
                     [&](const std::string& id) { return id[5] == '0' + end; });
}

// Replaces the start's earlier wire but does not check the end: MouseUp and LoadState test
// EndTaken first, and OnWin relies on the solution covering all the starts.
void WiresMiniGame::Connect(int32_t start, int32_t end) {
  mStartWired[start] = true;
  const std::string id = WireId(start, end);
  for (auto it = mConnections.begin(); it != mConnections.end(); ++it) {
    // A start has at most one wire, so the loop can stop after one erase, which also invalidates
    // the iterator it was using.
    if ((*it)[4] != id[4] || *it == id) continue;
    if (SceneObject* old = FindChild(*it)) old->SetVisible(false);
    mConnections.erase(it);
    break;
  }
  mConnections.insert(id);
  // An id is cloned at most once; later connections find the hidden child by its id and show it
  // again.
  const bool made = mCreated.insert(id).second;
  SceneObject* wire = FindChild(id);
  if (made && wire == nullptr) {
    // For start 1 and end 3, d is 2 and "w2" is cloned with offset 2; for start 3 and end 2, d is
    // 1 and "wf1" is cloned with offset 5.
    const bool right = end >= start;
    const int32_t d = right ? end - start : start - end;
    SceneObject* source = right ? mTemplates[d] : mLeftTemplates[d - 1];
    wire = source->Clone(id, this);
    // The animated x is subtracted because it comes on top of the base position. Only x is set; y
    // stays as cloned.
    wire->mBaseTransform.mPosition.mX =
        mOffsets[right ? d : 4 + d] + CombinedX(mStarts[start]) - wire->mAnimatedTransform.mPosition.mX;
    wire->UpdateTransformTree();
  }
  if (wire == nullptr) return;
  wire->SetVisible(true);
  FadeInPiece(wire);
}

void WiresMiniGame::SaveState() {
  if (!mPlayable) return;
  // The selections are dropped; so are their glows, which would otherwise
  // come back lit over no selection.
  if (mSelectedStart >= 0) mStarts[mSelectedStart]->SetVisible(false);
  if (mSelectedEnd >= 0) mEnds[mSelectedEnd]->SetVisible(false);
  mSelectedStart = mSelectedEnd = -1;
  std::string save;
  // The set is sorted, so the same wiring gives the same text: wire01 and wire32 are saved as
  // "0132".
  for (const std::string& id : mConnections) save += id.substr(4, 2);
  mSaveHolder->SetProperty(kSaveProperty, save);
}

void WiresMiniGame::LoadState() {
  if (!mPlayable) return;
  const std::string save = GetProperty(*mSaveHolder, kSaveProperty);
  // The digit test keeps both indices inside the five-element arrays. An empty text passes and
  // simply connects nothing.
  const bool wellFormed =
      save.size() % 2 == 0 && std::all_of(save.begin(), save.end(), [](char c) { return c >= '0' && c <= '4'; });
  if (!wellFormed) {
    DebugLog("WiresMiniGame %s: saved wiring \"%s\" is not pairs of digits 0..4; no wire restored", mId, save);
    return;
  }
  for (size_t i = 0; i < save.size(); i += 2) {
    const int32_t start = save[i] - '0';
    const int32_t end = save[i + 1] - '0';
    // One wire an end: a wire from another start onto a taken end is left
    // out.
    if (EndTaken(end) && !mConnections.contains(WireId(start, end))) continue;
    // Going through Connect also marks the start as wired, so a restored full wiring lets StepGame
    // throw the switch. If a start appears twice, its later wire replaces the earlier one.
    Connect(start, end);
  }
}

bool WiresMiniGame::HitsTerminal(SceneObject& zone, SceneObject& terminal, int32_t x, int32_t y) {
  // One zone serves a whole side and stays where the last test left it, so it must be moved before
  // each hit test.
  zone.PlaceAt(terminal.mCombinedTransform.mPosition);
  return PieceContains(zone, x, y);
}

void WiresMiniGame::Deselect(int32_t* selected, SceneObject* const* side) {
  if (*selected >= 0) FadeOutPiece(side[*selected]);
  *selected = -1;
}

void WiresMiniGame::Select(SceneObject* terminal, int32_t* selected, int32_t index, SceneObject* const* side) {
  // The old glow must fade out first: when the same terminal is picked again, the opposite order
  // would leave the selected one fading away.
  Deselect(selected, side);
  *selected = index;
  terminal->SetVisible(true);
  FadeInPiece(terminal);
}

bool WiresMiniGame::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!mPlayable || IsSwitchOn() || GetStatus() != kMiniGameActive || mCountdown != 0) return false;
  // Only notes the throw; the switch is not turned here. The flag makes IsWon refuse the wiring
  // once the switch is on.
  if (PieceContains(*mSwitch, x, y)) {
    PlayGameSound(kTumblerSound);
    mThrownByHand = true;
    return false;
  }
  for (int32_t k = 0; k < kTerminals; ++k) {
    if (!HitsTerminal(*mStartZone, *mStarts[k], x, y)) continue;
    if (mSelectedEnd < 0) {
      Select(mStarts[k], &mSelectedStart, k, mStarts.data());
    } else if (EndTaken(mSelectedEnd)) {
      // A wire from a start to an end that already has one is refused, and the selected end is
      // dropped. In the loop over the ends, clicking a taken end leaves the selected start as it
      // is.
      Deselect(&mSelectedEnd, mEnds.data());
    } else {
      Connect(k, mSelectedEnd);
      Deselect(&mSelectedEnd, mEnds.data());
      PlayGameSound(kConnectionSound);
    }
    return false;
  }
  for (int32_t j = 0; j < kTerminals; ++j) {
    if (!HitsTerminal(*mEndZone, *mEnds[j], x, y)) continue;
    if (mSelectedStart < 0) {
      Select(mEnds[j], &mSelectedEnd, j, mEnds.data());
    } else if (!EndTaken(j)) {
      // Copied first, because Deselect sets mSelectedStart to -1 before Connect needs it.
      const int32_t start = mSelectedStart;
      Deselect(&mSelectedStart, mStarts.data());
      Connect(start, j);
      PlayGameSound(kConnectionSound);
    }
    return false;
  }
  return false;
}

void WiresMiniGame::ResetWiring() {
  for (SceneObject* lamp : mLamps)
    if (lamp != nullptr) lamp->SetVisible(false);
  for (const std::string& id : mConnections)
    if (SceneObject* wire = FindChild(id)) wire->SetVisible(false);
  // The wires are only hidden and mCreated is kept, so Connect can show the same clones again.
  mConnections.clear();
  mSwitch->SetChecked(false, false);
  // Left set, these flags would make StepGame throw the switch again in the next update with no
  // wires laid.
  mStartWired.fill(false);
  mThrownByHand = false;
}

void WiresMiniGame::StepGame(float /*dt*/) {
  if (!mPlayable) return;
  // A click on a switch that did not turn (one made inactive) threw
  // nothing: it must not spoil the next wiring.
  if (mThrownByHand && !IsSwitchOn() && mCountdown == 0) mThrownByHand = false;
  if (mCountdown > 0) {
    // The reset comes in the last counted update: a countdown of 100 resets in the hundredth step
    // and reaches 0 in the same one. A won or finished game counts down too but keeps its wires.
    if (mCountdown == 1 && GetStatus() != kMiniGameWon && GetStatus() != kMiniGameFinished) ResetWiring();
    --mCountdown;
  } else if (!IsSwitchOn() && std::all_of(mStartWired.begin(), mStartWired.end(), [](bool b) { return b; })) {
    PlayGameSound(kTumblerSound);
    mSwitch->SetChecked(true, false);
  }
}

bool WiresMiniGame::IsWon() {
  // A running countdown means this wiring has already been judged; without the test, each call
  // would start the count again.
  if (!mPlayable || !IsSwitchOn() || mCountdown > 0) return false;
  if (mThrownByHand) {
    mCountdown = kThrownByHandTicks;
    return false;
  }
  Deselect(&mSelectedStart, mStarts.data());
  Deselect(&mSelectedEnd, mEnds.data());
  // Set before the result is known: a wrong wiring stays powered for this time, while after a win
  // StepGame skips the reset.
  mCountdown = kWrongWiringTicks;
  // Five different ids with five different starts, and at most one wire a start, so containing
  // them all means the wiring is exactly the solution.
  return std::all_of(kSolution.begin(), kSolution.end(), [&](const char* id) { return mConnections.contains(id); });
}

void WiresMiniGame::OnWin() {
  for (SceneObject* lamp : mLamps)
    if (lamp != nullptr) lamp->SetVisible(true);
  if (!mPlayable) return;
  // The solution names each start once, so after a skip Connect replaces whatever wires the player
  // had laid.
  for (const char* id : kSolution) Connect(id[4] - '0', id[5] - '0');
}

}  // namespace Orvo
