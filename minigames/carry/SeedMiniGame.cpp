// The seeds: taking a takeable copy by a click, carrying its placed copy
// with the snap onto the target, dropping it, the win test and the flights
// home after a win or skip.

#include "minigames/carry/SeedMiniGame.h"

#include <cmath>
#include <numbers>

#include "core/util/Format.h"
#include "minigames/common/PieceLooks.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

SeedMiniGame::SeedMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("SeedMiniGame");
}

void SeedMiniGame::InitGame() {
  mReady = true;
  for (int32_t i = 0; i < kCount; ++i) {
    mTakeables[i] = FindObject(FormatString("object_to_take%i", i));
    mPlaced[i] = FindObject(FormatString("object_to_put%i", i));
    mReady = mReady && mTakeables[i] != nullptr && mPlaced[i] != nullptr;
  }
  mLayered = FindObject("objects_to_put");
  mCarry.Drop();
  if (!mReady) DebugLog("SeedMiniGame %s: an \"object_to_take0..9\" or \"object_to_put0..9\" is missing", mId);
}

void SeedMiniGame::RestoreGame() {
  mCarry.Drop();
  mLayers.Reset(0);
  mFlight = kFlightTicks;
  mFlying = nullptr;
  mAutoPlace = false;
  if (!mReady) return;
  for (int32_t i = 0; i < kCount; ++i) {
    mTargets[i] = PiecePosition(*mPlaced[i]);
    mPlaced[i]->SetIntProperty("_iLayer", 0);
    // Stored while in the hand without the game's save (a game hidden
    // before its location was stored, an older file): the shown placed copy
    // was the carried seed, which lies at its start again.
    if (GetProperty(*mPlaced[i], kCarriedProperty) == "1") PutBack(i);
  }
  if (mLayered != nullptr) mLayered->SortChildrenByLayer();
  // A won game shows every seed planted: the flights home after a win or
  // skip are not stored when the location is left.
  if (GetStatus() != kMiniGameWon && GetStatus() != kMiniGameFinished) return;
  for (int32_t i = 0; i < kCount; ++i) {
    mTakeables[i]->SetVisible(false);
    mPlaced[i]->SetVisible(true);
  }
}

void SeedMiniGame::SaveState() {
  // A seed in the hand would come back shown on its target, as if dropped
  // there: it lies at its start instead.
  if (mReady && mCarry.IsCarrying()) PutBack(mCarry.Drop());
}

void SeedMiniGame::TakeOut(int32_t i) {
  SetHighlight(mTakeables[i], false);
  mTakeables[i]->SetVisible(false);
  mPlaced[i]->SetVisible(true);
  mPlaced[i]->PlaceAt(PiecePosition(*mTakeables[i]));
  mLayers.Raise(*mPlaced[i], mLayered);
}

void SeedMiniGame::PutBack(int32_t i) {
  mPlaced[i]->SetVisible(false);
  mPlaced[i]->SetProperty(kCarriedProperty, "0");
  mTakeables[i]->SetVisible(true);
}

void SeedMiniGame::Plant(int32_t i) {
  mPlaced[i]->PlaceAt(mTargets[i]);
  mPlaced[i]->SetProperty(kCarriedProperty, "0");
}

void SeedMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!mReady || GetStatus() != kMiniGameActive) return;
  if (mCarry.IsCarrying()) {
    const int32_t i = mCarry.Index();
    ScenePoint at = mCarry.Follow(PointInGame(*this, x, y));
    if (at.Distance(mTargets[i]) <= kSnap) at = mTargets[i];
    mPlaced[i]->PlaceAt(at);
    return;
  }
  for (SceneObject* seed : mTakeables) SetHighlight(seed, seed->IsEffectivelyVisible() && seed->HitTest(x, y));
}

bool SeedMiniGame::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!mReady || GetStatus() != kMiniGameActive) return false;
  if (mCarry.IsCarrying()) {
    const int32_t i = mCarry.Drop();
    if (PiecePosition(*mPlaced[i]).Distance(mTargets[i]) <= kSnap) {
      Plant(i);
    } else {
      PutBack(i);
    }
    return false;
  }
  // The first hit in index order, whatever lies on top.
  for (int32_t i = 0; i < kCount; ++i) {
    if (!mTakeables[i]->IsEffectivelyVisible() || !mTakeables[i]->HitTest(x, y)) continue;
    TakeOut(i);
    mPlaced[i]->SetProperty(kCarriedProperty, "1");
    mCarry.Take(i, *mPlaced[i], PointInGame(*this, x, y), true);
    break;
  }
  return false;
}

bool SeedMiniGame::IsWon() {
  if (!mReady || mCarry.IsCarrying()) return false;
  for (SceneObject* seed : mPlaced)
    if (!seed->IsEffectivelyVisible()) return false;
  return true;
}

void SeedMiniGame::OnWin() {
  // A seed still in the hand at a skip lies down first and flies home in
  // its turn, rather than hanging where the pointer left it.
  if (mReady && mCarry.IsCarrying()) PutBack(mCarry.Drop());
  mAutoPlace = true;
}

void SeedMiniGame::StepGame(float /*dt*/) {
  if (!mReady) return;
  if (mFlight != kFlightTicks) {
    ++mFlight;
    if (mFlight == kFlightTicks) {
      mFlying->PlaceAt(mFlightEnd);
    } else {
      // Eases out: a quarter sine over the flight.
      const float s = std::sin(static_cast<float>(mFlight) * std::numbers::pi_v<float> / 2.0f * 0.02f);
      mFlying->PlaceAt(ScenePoint(mFlightStart.mX + s * (mFlightEnd.mX - mFlightStart.mX),
                                  mFlightStart.mY + s * (mFlightEnd.mY - mFlightStart.mY)));
    }
  }
  if (mFlight == kFlightTicks && mAutoPlace) Fly();
}

void SeedMiniGame::Fly() {
  for (int32_t i = 0; i < kCount; ++i) {
    if (mPlaced[i]->IsEffectivelyVisible()) continue;
    TakeOut(i);
    mFlying = mPlaced[i];
    mFlightStart = PiecePosition(*mPlaced[i]);
    mFlightEnd = mTargets[i];
    mFlight = 0;
    // The win waits for the flight.
    mWinTime += 500;
    return;
  }
}

}  // namespace Orvo
