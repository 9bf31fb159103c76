// The klaxon: the magnet dragged about the hand's pivot with the top zone
// kept clear, the honk and its cooldown, and the winning click.

#include "minigames/forces/KlaxonMiniGame.h"

#include <cmath>

#include "minigames/common/GameSounds.h"
#include "minigames/common/Placement.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

constexpr double kHalfPi = 1.5707963267948966;
// The pieces' angles, kept on the game: the pieces are sprites, whose
// properties the location does not keep.
constexpr const char* kAngleProperties[3] = {"_fMagnetAngle", "_fHandAngle", "_fKlaxonAngle"};

}  // namespace

KlaxonMiniGame::KlaxonMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  // The sound and honk timers count before the status machine.
  mStepBeforeBase = true;
  DebugLog("KlaxonMiniGame");
}

void KlaxonMiniGame::InitGame() {
  mKlaxon = FindObject("klaxon");
  mMagnet = FindObject("magnet");
  mHand = FindObject("hand");
  // A border that is no number keeps the zone empty rather than making
  // every comparison false in its own way.
  mBorderAngle = GetFloatProperty("borderAngle", 0.0f);
  if (!std::isfinite(mBorderAngle)) mBorderAngle = 0.0f;
}

void KlaxonMiniGame::RestoreGame() {
  mDragging = false;
  mWon = false;
  mBlocked = false;
  // A klaxon won or skipped stands as the win left it; one still in play
  // starts again from the scene's angles.
  if (GetStatus() != kMiniGameWon && GetStatus() != kMiniGameFinished) return;
  SceneObject* pieces[3] = {mMagnet, mHand, mKlaxon};
  for (int32_t i = 0; i < 3; ++i) {
    float angle = 0.0f;
    if (pieces[i] != nullptr && ReadSavedFloat(*this, kAngleProperties[i], &angle)) SetCombinedAngle(*pieces[i], angle);
  }
}

void KlaxonMiniGame::StepGame(float /*dt*/) {
  if (mMagnetSoundMs > 0) {
    mMagnetSoundMs -= 10;
    if (mMagnetSoundMs <= 0) {
      StopLoopingSound("LOC_5_MAGNET");
      mMagnetSoundMs = 0;
    }
  }
  if (mHonkCooldownMs > 0) {
    mHonkCooldownMs -= 10;
    if (mHonkCooldownMs <= 0) mHonkCooldownMs = 0;
  }
}

bool KlaxonMiniGame::PressGame(int32_t x, int32_t y, int32_t /*clickCount*/) {
  const FloatPoint point{static_cast<float>(x), static_cast<float>(y)};
  if (mMagnet != nullptr && mMagnet->GetWorldQuad().Contains(point)) {
    mDragging = true;
    mLastX = point.mX;
    mLastY = point.mY;
  }
  if (mKlaxon != nullptr && mKlaxon->HitTest(x, y)) {
    if (mHonkCooldownMs <= 0) {
      PlayGameSound("LOC_5_CLAXON");
      mKlaxon->PlayAnimationTree(true);
      mHonkCooldownMs = kHonkCooldownMs;
    }
    if (std::fabs(GetCombinedAngle(*mKlaxon) - kPi) <= kWinTolerance) {
      if (!mWon) PlayGameSound("LOC_5_PAPER_FLY_AWAY");
      mWon = true;
    }
  }
  return false;
}

void KlaxonMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!mDragging || mWon || mHand == nullptr || mMagnet == nullptr) return;
  const ScenePoint pivot = mHand->GetWorldOrigin();
  const float px = static_cast<float>(x);
  const float py = static_cast<float>(y);
  double delta = std::atan2(py - pivot.mY, px - pivot.mX) - std::atan2(mLastY - pivot.mY, mLastX - pivot.mX);
  DebugLog("_%f", delta);
  // The pointer may circle the pivot by more than a quarter turn between two
  // moves; the turn is the wrapped amount.
  while (delta > kHalfPi) delta -= kPi;
  while (delta < -kHalfPi) delta += kPi;
  DebugLog("%f", delta);
  mLastX = px;
  mLastY = py;

  const float turn = static_cast<float>(delta);
  const float magnetAngle = GetCombinedAngle(*mMagnet);
  const float newAngle = magnetAngle - turn;
  if (!AllowTurn(magnetAngle, newAngle)) return;
  Turn(newAngle, turn);
  if (mMagnetSoundMs <= 0) StartLoopingSound("LOC_5_MAGNET", 0.0f);
  mMagnetSoundMs = kMagnetSoundMs;
}

bool KlaxonMiniGame::AllowTurn(float magnetAngle, float newAngle) {
  if (InTopZone(newAngle)) {
    mBlocked = true;
    return false;
  }
  if (!mBlocked) return true;
  // Refused before: out again only on the side the magnet came from.
  if (magnetAngle < kPi) {
    if (newAngle > kPi - mBorderAngle) return false;
    mBlocked = false;
    return true;
  }
  mBlocked = false;
  return magnetAngle == kPi || newAngle >= kPi + mBorderAngle;
}

void KlaxonMiniGame::Turn(float newMagnetAngle, float delta) {
  SetCombinedAngle(*mMagnet, newMagnetAngle);
  for (SceneObject* follower : {mHand, mKlaxon})
    if (follower != nullptr) SetCombinedAngle(*follower, GetCombinedAngle(*follower) - delta);
  // Written as they turn: a win (or a skip, which may come in the middle
  // of a drag) is kept with the angles it left.
  SceneObject* pieces[3] = {mMagnet, mHand, mKlaxon};
  for (int32_t i = 0; i < 3; ++i)
    if (pieces[i] != nullptr) SetFloatProperty(kAngleProperties[i], GetCombinedAngle(*pieces[i]));
}

bool KlaxonMiniGame::MouseUp(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  mDragging = false;
  return false;
}

}  // namespace Orvo
