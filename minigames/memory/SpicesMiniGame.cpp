// The spice pots opened and closed by clicks, pairs taken away, and the
// reveal of the remaining pairs after a skip.

#include "minigames/memory/SpicesMiniGame.h"

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

namespace {

// Which of its two lids is visible tells whether a pot is open, and the pot's own visibility tells
// whether it is still in play; mOpenPot only remembers the one waiting for a partner. MouseUp
// swaps the lids first and then decides from the result whether to wait, close or remove. After a
// win StepGame takes over, opening and then removing one remaining pair at a time with a pause
// after each action. InitGame must find all the pieces first, as the other methods use them only
// when mReady is set.
constexpr const char* kOpenSound = "LOC_25_GAME_OPEN";

bool IsSpicePieceShown(const SceneObject* object) { return object != nullptr && object->IsEffectivelyVisible(); }

}  // namespace

SpicesMiniGame::SpicesMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("SpicesMiniGame");
}

void SpicesMiniGame::InitGame() {
  mReady = true;
  for (int32_t i = 0; i < kPotCount; ++i) {
    Pot& pot = mPots[i];
    pot.pot = FindObject(FormatString("pot%i", i));
    pot.opened = FindObject(FormatString("cover_opened%i", i));
    pot.closed = FindObject(FormatString("cover_closed%i", i));
    pot.spice = FindObject(FormatString("spice%i", i));
    mReady = mReady && pot.pot != nullptr && pot.opened != nullptr && pot.closed != nullptr && pot.spice != nullptr;
  }
  if (!mReady) DebugLog("SpicesMiniGame %s: a pot, lid or spice of 0..13 is missing; nothing to play", mId);
}

void SpicesMiniGame::RestoreGame() {
  mOpenPot = -1;
  mRevealing = false;
  mCountdown = 0;
  if (!mReady) return;
  // The reveal after a skip is not kept: a game won before the visit has
  // every pair taken away, as the reveal ends.
  const bool won = GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished;
  // Lids are set from the pot alone, so a pot still in play comes back closed whatever its lids
  // showed before.
  for (Pot& pot : mPots) {
    if (won) pot.pot->SetVisible(false);
    // The pot's shown flag as the scene's state brought it back: a pair
    // taken away leaves neither its lids nor its spice.
    if (!won && pot.pot->mBaseTransform.mVisible) {
      pot.closed->SetVisible(true);
      pot.opened->SetVisible(false);
    } else {
      pot.closed->SetVisible(false);
      pot.opened->SetVisible(false);
      pot.spice->SetVisible(false);
    }
  }
}

bool SpicesMiniGame::IsThere(int32_t pot) const { return mReady && IsSpicePieceShown(mPots[pot].pot); }

bool SpicesMiniGame::IsOpen(int32_t pot) const { return mReady && IsSpicePieceShown(mPots[pot].opened); }

SceneObject* SpicesMiniGame::LidOf(int32_t pot) const {
  // For a pot already taken away this still returns the opened lid, so a caller that hit-tests it
  // has to ask IsThere as well.
  return IsSpicePieceShown(mPots[pot].closed) ? mPots[pot].closed : mPots[pot].opened;
}

void SpicesMiniGame::Toggle(int32_t pot) {
  // Each lid is flipped on its own, so one shown lid stays one shown lid only if exactly one was
  // visible before. The highlight goes from both, as the lid under the pointer changes.
  for (SceneObject* lid : {mPots[pot].closed, mPots[pot].opened}) {
    SetHighlight(lid, false);
    lid->SetVisible(!lid->IsEffectivelyVisible());
  }
}

void SpicesMiniGame::Remove(int32_t pot) {
  const Pot& p = mPots[pot];
  for (SceneObject* object : {p.pot, p.opened, p.closed, p.spice}) FadeOutPiece(object);
}

void SpicesMiniGame::CloseOpenPots() {
  if (!mReady) return;
  for (int32_t i = 0; i < kPotCount; ++i)
    if (IsOpen(i)) Toggle(i);
}

void SpicesMiniGame::SaveState() {
  // A pot left open is not kept as half a try: it is closed and forgotten together, so mOpenPot
  // never names a closed pot afterwards.
  mOpenPot = -1;
  CloseOpenPots();
}

void SpicesMiniGame::MouseMove(int32_t x, int32_t y) {
  if (GetStatus() != kMiniGameActive || !mReady) return;
  bool lit = false;
  for (int32_t i = 0; i < kPotCount; ++i) {
    SceneObject* lid = LidOf(i);
    // Once a pot is lit, later ones get false, so overlapping pots show a single highlight.
    const bool hit = !lit && IsThere(i) && lid->HitTest(x, y);
    SetHighlight(lid, hit);
    lit = lit || hit;
  }
}

bool SpicesMiniGame::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (GetStatus() != kMiniGameActive || !mReady) return false;
  for (int32_t i = 0; i < kPotCount; ++i) {
    if (!IsThere(i) || !LidOf(i)->HitTest(x, y)) continue;
    Toggle(i);
    PlayGameSound(kOpenSound);
    // The lids are already swapped here. With pot 4 open, clicking 4 finds it closed and ends the
    // try; clicking 5 gives the same half, 2, and removes both; clicking 7 closes 4 and leaves 7
    // waiting.
    if (!IsOpen(i)) {
      mOpenPot = -1;
    } else if (mOpenPot < 0) {
      mOpenPot = i;
    } else if (mOpenPot == i) {
      Toggle(i);
      mOpenPot = -1;
    } else if (mOpenPot / 2 == i / 2) {
      Remove(mOpenPot);
      Remove(i);
      mOpenPot = -1;
    } else {
      Toggle(mOpenPot);
      mOpenPot = i;
    }
  }
  return false;
}

bool SpicesMiniGame::IsWon() {
  // Pots under a hidden parent do not count as there, so a hidden game would otherwise pass as
  // won.
  if (!IsEffectivelyVisible() || !mReady) return false;
  for (int32_t i = 0; i < kPotCount; ++i)
    if (IsThere(i)) return false;
  return true;
}

void SpicesMiniGame::OnWin() {
  mRevealing = true;
  // StepGame reads one pot's lid to decide for its whole pair, so both must start closed. After a
  // win by play no pot is left and the reveal finds nothing to do.
  CloseOpenPots();
}

void SpicesMiniGame::StepGame(float /*dt*/) {
  if (mCountdown > 0) {
    --mCountdown;
    return;
  }
  if (!mRevealing || !mReady) return;
  int32_t found = -1;
  for (int32_t k = 0; k < kPotCount / 2 && found < 0; ++k) {
    if (IsThere(2 * k)) {
      found = 2 * k;
    } else if (IsThere(2 * k + 1)) {
      found = 2 * k + 1;
    }
  }
  if (found < 0) return;
  // Read once before the loop, because toggling the first pot of the pair changes the answer for
  // the second.
  const bool open = IsOpen(found);
  // Dividing and multiplying by 2 rounds down to the even pot: found 5 gives 4, and the loop
  // covers 4 and 5.
  for (int32_t i = found / 2 * 2; i <= found / 2 * 2 + 1; ++i) {
    if (!IsThere(i)) continue;  // only from a scene saved with half a pair
    if (open) {
      Remove(i);
    } else {
      Toggle(i);
    }
  }
  mCountdown = kRevealPause;
  // Added on each pass, and a pair takes two, one to open and one to remove, so seven pairs add
  // 7000.
  mWinTime += 500;
}

}  // namespace Orvo
