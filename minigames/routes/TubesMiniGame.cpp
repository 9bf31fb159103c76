// The tubes game: pipes turned, carried and laid, the water started, the
// valves opened in order or turned back, the skip's own play, and the saved
// state.

#include "minigames/routes/TubesMiniGame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "minigames/common/Placement.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GamePieces.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

constexpr const char* kTurnProperty = "_iCurrentTurn";
constexpr const char* kPlacedCountProperty = "_iNTubesInPlaces";
constexpr const char* kSpinedProperty = "_bSpined";
constexpr const char* kInPlaceProperty = "_bIsInPlace";
constexpr const char* kAngleProperty = "_fAngle";
constexpr const char* kCraneSound = "LOC_15_CRANE";
constexpr const char* kWaterSound = "LOC_15_WATER";
constexpr double kTubesPi = std::numbers::pi;
constexpr double kTubesTwoPi = 2.0 * std::numbers::pi;

// Within a quarter turn's half of a whole number of turns, bounds included.
bool IsUpright(float angle) { return std::fabs(std::remainder(static_cast<double>(angle), kTubesTwoPi)) <= kTubesPi / 4.0; }

bool WorldQuadContains(const SceneObject& o, int32_t x, int32_t y) {
  return o.GetWorldQuad().Contains(FloatPoint{static_cast<float>(x), static_cast<float>(y)});
}

float EasedStep(int32_t t) { return static_cast<float>(std::sin(static_cast<double>(t) * (kTubesPi / 2.0) * 0.02)); }

}  // namespace

TubesMiniGame::TubesMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) { DebugLog("TubesMiniGame"); }

void TubesMiniGame::InitGame() {
  mPlayable = true;
  for (int32_t v = 0; v < kValves; ++v) {
    mValveObjects[v] = FindObject(FormatString("valve%i", v + 1));
    mShadows[v] = FindObject(FormatString("shadow%i", v + 1));
    mFlows[v] = FindObject(FormatString("flow%i", v + 1));
    mPlayable = mPlayable && mValveObjects[v] != nullptr && mShadows[v] != nullptr;
  }
  for (int32_t k = 0; k < kTubes; ++k) {
    mTubeObjects[k] = FindObject(FormatString("tube%i", k + 1));
    mPlaces[k] = FindObject(FormatString("glow%i", k + 1));
    mButtons[k] = FindObject(FormatString("left%i", k + 1));
    mPlayable = mPlayable && mTubeObjects[k] != nullptr && mPlaces[k] != nullptr && mButtons[k] != nullptr;
  }
  mTubesLayer = FindObject("tubes");
  mPlaced.fill(false);
  if (!mPlayable)
    DebugLog("TubesMiniGame %s: a valve, shadow, tube, glow or button (1..7, 1..6) is missing; only a skip wins", mId);
}

ScenePoint TubesMiniGame::PlaceOf(int32_t k) const { return mPlaces[k]->mCombinedTransform.mPosition; }

void TubesMiniGame::RestoreGame() {
  mValveTicks.fill(kRestTicks);
  mOpen.fill(false);
  for (int32_t v = 0; v < kValves; ++v) ShowFlow(v, false, false);
  mPlaced.fill(false);
  mPlacedCount = 0;
  mHeld = -1;
  mDirection = 1;
  mCurrentTurn = 0;
  mTravelling = false;
  mLayer = 0;
  if (!mPlayable) return;
  for (int32_t k = 0; k < kTubes; ++k) {
    SceneObject& tube = *mTubeObjects[k];
    mHomes[k] = tube.mCombinedTransform.mPosition;
    mTravelTicks[k] = kRestTicks;
    tube.SetProperty("_iLayer", "0");
    const int32_t quarter = RandomBelow(gGameRandomSeed, 4);
    tube.mBaseTransform.mAngle = static_cast<float>(quarter) * 1.5707964f - tube.mAnimatedTransform.mAngle;
    tube.UpdateTransformTree();
    mRotationTicks[k] = kRestTicks;
    mRotationEnd[k] = 0.0f;
  }
  if (GetStatus() != kMiniGameActive) {
    mStarted = false;
    for (SceneObject* button : mButtons) button->SetVisible(false);
  } else {
    // Loaded already active: the buttons stand as they were saved, so a
    // laid tube's button stays hidden.
    mStarted = true;
  }
}

void TubesMiniGame::LoadState() {
  if (!mPlayable || GetProperty(*this, kTurnProperty).empty()) return;
  int32_t turn = 0;
  int32_t placed = 0;
  if (!ReadSavedInt(*this, kTurnProperty, 0, kValves, &turn) ||
      !ReadSavedInt(*this, kPlacedCountProperty, 0, kTubes, &placed)) {
    DebugLog("TubesMiniGame %s: saved turn \"%s\" or laid count \"%s\" is out of range; a fresh game", mId,
             GetProperty(*this, kTurnProperty), GetProperty(*this, kPlacedCountProperty));
    for (int32_t k = 0; k < kTubes; ++k) {
      mPlaces[k]->SetVisible(false);
      mButtons[k]->SetVisible(GetStatus() == kMiniGameActive);
    }
    return;
  }
  mCurrentTurn = turn;
  for (int32_t v = 0; v < kValves; ++v) {
    int32_t spined = 0;
    if (mOpen[v] || !ParseInt(GetProperty(*mValveObjects[v], kSpinedProperty), &spined) || spined == 0) continue;
    mOpen[v] = true;
    mValveTicks[v] = kRestTicks;
  }
  for (int32_t v = 0; v < kValves; ++v) ShowFlow(v, mOpen[v], false);
  mPlacedCount = 0;
  for (int32_t k = 0; k < kTubes; ++k) {
    SceneObject& tube = *mTubeObjects[k];
    mPlaced[k] = GetProperty(tube, kInPlaceProperty) == "1";
    if (mPlaced[k]) {
      ++mPlacedCount;
      tube.PlaceAt(PlaceOf(k));
    }
    // A tube held when the location was left is home again, with its
    // button.
    mButtons[k]->SetVisible(!mPlaced[k] && GetStatus() == kMiniGameActive);
    float angle = 0.0f;
    if (ReadSavedFloat(tube, kAngleProperty, &angle))
      SetCombinedAngle(tube, static_cast<float>(std::fmod(static_cast<double>(angle), kTubesTwoPi)));
    // The water glows in every pipe whose two valves are open.
    mPlaces[k]->SetVisible(mOpen[kWaterPairs[k][0]] && mOpen[kWaterPairs[k][1]]);
  }
}

void TubesMiniGame::SaveState() {
  if (!mPlayable) return;
  if (mHeld >= 0) {
    mTubeObjects[mHeld]->PlaceAt(mHomes[mHeld]);
    mTravelTicks[mHeld] = kRestTicks;
    mButtons[mHeld]->SetVisible(true);
    mHeld = -1;
  }
  WriteState();
}

// The state is written whenever it changes, and by SaveState. A valve
// counts as open once its opening turn is over (the turn it completes
// counts then too); one still turning open comes back shut, so the count
// and the open valves always agree.
void TubesMiniGame::WriteState() {
  if (!mPlayable) return;
  // Won, the valves still opening by themselves count as open.
  const bool solved = GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished;
  for (int32_t v = 0; v < kValves; ++v) {
    const bool open = solved || (mOpen[v] && !IsValveTurning(v));
    mValveObjects[v]->SetProperty(kSpinedProperty, open ? "1" : "0");
  }
  SetIntProperty(kTurnProperty, solved ? kValves : mCurrentTurn);
  SetIntProperty(kPlacedCountProperty, mPlacedCount);
  for (int32_t k = 0; k < kTubes; ++k) {
    SceneObject& tube = *mTubeObjects[k];
    tube.SetProperty(kInPlaceProperty, mPlaced[k] ? "1" : "0");
    const float angle = IsTubeTurning(k) ? mRotationEnd[k] : GetCombinedAngle(tube);
    tube.SetProperty(kAngleProperty, FormatString("%f", angle));
  }
}

void TubesMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!mPlayable || GetStatus() != kMiniGameActive || mTravelling) return;
  if (mPlacedCount >= kTubes) {
    for (int32_t v = 0; v < kValves; ++v)
      SetHighlight(mValveObjects[v], !IsValveTurning(v) && WorldQuadContains(*mValveObjects[v], x, y));
  } else if (mHeld < 0) {
    for (int32_t k = 0; k < kTubes; ++k)
      SetHighlight(mTubeObjects[k], !mPlaced[k] && WorldQuadContains(*mTubeObjects[k], x, y));
  } else {
    SceneObject& tube = *mTubeObjects[mHeld];
    tube.PlaceAt(ScreenToParent(tube, x, y));
  }
}

bool TubesMiniGame::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!mPlayable || GetStatus() != kMiniGameActive || mDirection == -1 || mTravelling) return false;
  if (mPlacedCount < kTubes) {
    TubePhaseClick(x, y);
  } else {
    ValvePhaseClick(x, y);
  }
  return false;
}

void TubesMiniGame::StartTravel(int32_t k, const ScenePoint& to) {
  mTravelStart[k] = mTubeObjects[k]->mCombinedTransform.mPosition;
  mTravelEnd[k] = to;
  mTravelTicks[k] = 0;
  mTravelling = true;
}

bool TubesMiniGame::TubePhaseClick(int32_t x, int32_t y) {
  if (mHeld < 0) {
    for (int32_t k = 0; k < kTubes; ++k) {
      SceneObject& tube = *mTubeObjects[k];
      if (mButtons[k]->IsEffectivelyVisible() && mButtons[k]->HitTest(x, y)) {
        if (!IsTubeTurning(k)) {
          mRotationStart[k] = GetCombinedAngle(tube);
          mRotationEnd[k] = mRotationStart[k] + static_cast<float>(kTubesPi / 2.0);
          mRotationTicks[k] = 0;
          WriteState();
        }
        return true;
      }
      if (mPlaced[k] || !WorldQuadContains(tube, x, y)) continue;
      mHeld = k;
      tube.SetIntProperty("_iLayer", ++mLayer);
      if (mTubesLayer != nullptr) mTubesLayer->SortChildrenByLayer();
      SetHighlight(&tube, false);
      mButtons[k]->SetVisible(false);
      return true;
    }
    return false;
  }
  const int32_t k = mHeld;
  SceneObject& tube = *mTubeObjects[k];
  // A tube still turning is judged by the angle it turns to: it would
  // otherwise be laid upright and then turn on across its place.
  const float angle = IsTubeTurning(k) ? mRotationEnd[k] : GetCombinedAngle(tube);
  if (tube.mCombinedTransform.mPosition.Distance(PlaceOf(k)) < kPlaceDistance && IsUpright(angle)) {
    StartTravel(k, PlaceOf(k));
    mPlaced[k] = true;
    if (++mPlacedCount == kTubes) {
      const float volume = GetFloatProperty("_sound_volume", 0.0f);
      for (SceneObject* valve : mValveObjects) valve->StartLoopSound(kWaterSound, volume, 1);
    }
  } else {
    StartTravel(k, mHomes[k]);
    mButtons[k]->SetVisible(true);
  }
  mHeld = -1;
  WriteState();
  return true;
}

void TubesMiniGame::StartValve(int32_t v) {
  mOpen[v] = true;
  mValveTicks[v] = 0;
}

void TubesMiniGame::TurnAllBack() {
  for (int32_t v = 0; v < kValves; ++v) {
    if (!mOpen[v]) continue;
    mValveTicks[v] = 0;
    mOpen[v] = false;
    ShowFlow(v, false, true);
  }
}

// Without its own look an open valve differs from a shut one only by the
// hair the turn falls short of a whole one.
void TubesMiniGame::ShowFlow(int32_t v, bool open, bool fade) {
  SceneObject* flow = mFlows[v];
  if (flow == nullptr) return;
  if (!fade) {
    flow->SetVisible(open);
  } else if (open) {
    flow->SetVisible(true);
    FadeInPiece(flow);
  } else if (flow->mBaseTransform.mVisible) {
    FadeOutPiece(flow);
  }
}

void TubesMiniGame::FadeAllPlaces() {
  for (SceneObject* place : mPlaces) FadeOutPiece(place);
}

void TubesMiniGame::ValvePhaseClick(int32_t x, int32_t y) {
  for (int32_t v = 0; v < kValves; ++v) {
    if (IsValveTurning(v) || !WorldQuadContains(*mValveObjects[v], x, y)) continue;
    PlayGameSound(kCraneSound);
    if (!mOpen[v]) {
      SetHighlight(mValveObjects[v], false);
      StartValve(v);
    } else {
      mCurrentTurn = 0;
      mDirection = -1;
      TurnAllBack();
      mValveObjects[v]->StopLoopSound(kWaterSound);
      FadeAllPlaces();
      WriteState();
    }
    return;
  }
}

void TubesMiniGame::StepValves() {
  if (GetStatus() == kMiniGameWon && mCurrentTurn < kValves && !IsValveTurning(kOrder[mCurrentTurn]))
    StartValve(kOrder[mCurrentTurn]);
  bool turning = false;
  for (int32_t v = 0; v < kValves; ++v) {
    if (!IsValveTurning(v)) continue;
    turning = true;
    const int32_t t = ++mValveTicks[v];
    const float step = static_cast<float>(std::sin(static_cast<double>(t) * kTubesPi * 0.02) * mDirection * (kTubesPi / 16.0));
    SetCombinedAngle(*mValveObjects[v], GetCombinedAngle(*mValveObjects[v]) + step);
    SetCombinedAngle(*mShadows[v], GetCombinedAngle(*mShadows[v]) + step);
    if (t != kRestTicks || mDirection != 1) continue;
    if (mCurrentTurn < kValves && v == kOrder[mCurrentTurn]) {
      ++mCurrentTurn;
      ShowFlow(v, true, true);
      for (int32_t k = 0; k < kTubes; ++k) {
        const auto& pair = kWaterPairs[k];
        if ((pair[0] != v && pair[1] != v) || !mOpen[pair[0]] || !mOpen[pair[1]]) continue;
        mPlaces[k]->SetVisible(true);
        FadeInPiece(mPlaces[k]);
      }
    } else {
      mCurrentTurn = 0;
      mDirection = -1;
      TurnAllBack();
      FadeAllPlaces();
    }
    WriteState();
  }
  if (!turning) mDirection = 1;
}

void TubesMiniGame::StepGame(float /*dt*/) {
  if (!mPlayable) return;
  if (!mStarted && GetStatus() == kMiniGameActive) {
    mStarted = true;
    for (SceneObject* button : mButtons) button->SetVisible(true);
    // The deal's angles, kept for a visit after leaving.
    WriteState();
  }
  for (int32_t k = 0; k < kTubes; ++k) {
    if (!IsTubeTurning(k)) continue;
    const int32_t t = ++mRotationTicks[k];
    const float angle = t >= kRestTicks ? mRotationEnd[k]
                                        : mRotationStart[k] + EasedStep(t) * (mRotationEnd[k] - mRotationStart[k]);
    SetCombinedAngle(*mTubeObjects[k], angle);
  }
  if (mTravelling) {
    mTravelling = false;
    for (int32_t k = 0; k < kTubes; ++k) {
      if (mTravelTicks[k] >= kRestTicks) continue;
      mTravelling = true;
      const int32_t t = ++mTravelTicks[k];
      const ScenePoint& a = mTravelStart[k];
      const ScenePoint& b = mTravelEnd[k];
      const float e = t >= kRestTicks ? 1.0f : EasedStep(t);
      mTubeObjects[k]->PlaceAt(t >= kRestTicks ? b : ScenePoint(a.mX + e * (b.mX - a.mX), a.mY + e * (b.mY - a.mY)));
    }
    return;
  }
  StepValves();
}

void TubesMiniGame::OnWin() {
  mDirection = 1;
  // After a skip the valves left open one by one, 51 ticks each: the game
  // stays won (and updated) until the last has turned, whatever the win
  // time.
  mWinTime = std::max(mWinTime, (kValves - mCurrentTurn) * (kRestTicks + 1) * 10 + 500);
  if (!mPlayable) return;
  mHeld = -1;
  mTravelling = false;
  for (int32_t k = 0; k < kTubes; ++k) {
    SceneObject& tube = *mTubeObjects[k];
    mRotationTicks[k] = mTravelTicks[k] = kRestTicks;
    tube.mBaseTransform.mAngle = -tube.mAnimatedTransform.mAngle;
    tube.PlaceAt(PlaceOf(k));
    mPlaced[k] = true;
    mButtons[k]->SetVisible(false);
  }
  mPlacedCount = kTubes;
  for (SceneObject* valve : mValveObjects) valve->StopLoopSound(kWaterSound);
  // The solved board, for a visit after a skip.
  WriteState();
}

}  // namespace Orvo
