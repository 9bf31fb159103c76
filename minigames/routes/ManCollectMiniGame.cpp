// The man-collect game: stations bound and hovered, trips started and
// stepped, each arrival judged, the skip's own walk, and the restore of what
// was collected.

#include "minigames/routes/ManCollectMiniGame.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "sceneobjects/minigame/GamePieces.h"

namespace Orvo {

namespace {

constexpr const char* kCurrentProperty = "_currentObject";
constexpr const char* kAttachProperty = "_isAttach";
constexpr const char* kAttachIdProperty = "_attachID";
constexpr const char* kMotionSound = "LOC_24_MOTION";
constexpr const char* kWinSound = "LOC_24_WIN_GAME";

}  // namespace

ManCollectMiniGame::ManCollectMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  // The trip that ends the game is judged before the status machine
  // polls the win, in the same update.
  mStepBeforeBase = true;
  DebugLog("ManCollectMiniGame");
}

void ManCollectMiniGame::InitGame() {
  mStations.clear();
  mObjects = FindObject("objects");
  mDoor = FindObject("door_open");
  int32_t count = 0;
  if (mObjects != nullptr) {
    ParseInt(GetProperty(*mObjects, "count"), &count);
    ParseInt(GetProperty(*mObjects, "movetime"), &mMoveTime);
  }
  if (count > kMaxStations) {
    DebugLog("ManCollectMiniGame %s: \"count\" %i cut to %i stations", mId, count, kMaxStations);
    count = kMaxStations;
  }
  mStations.resize(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < GetStationCount(); ++i)
    mStations[i].object = dynamic_cast<SceneGameObject*>(FindObject(FormatString("object%i", i)));
  // Station 5 is the hub of every trip and 4 the end of the walk: without
  // them no trip can be made.
  mPlayable = count >= kMinStations;
  for (int32_t i = 0; mPlayable && i < kMinStations; ++i) mPlayable = mStations[i].object != nullptr;
  if (!mPlayable)
    DebugLog("ManCollectMiniGame %s: needs \"count\" of at least 6 and game objects \"object0..5\"; only a skip wins",
             mId);
}

ScenePoint ManCollectMiniGame::PositionOf(int32_t station) const {
  return mStations[station].object->mCombinedTransform.mPosition;
}

void ManCollectMiniGame::PlaceCarrying(int32_t station, const ScenePoint& at) {
  for (int32_t carried : mStations[station].carried)
    if (SceneGameObject* o = mStations[carried].object) o->PlaceAt(at);
  mStations[station].object->PlaceAt(at);
}

void ManCollectMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!mPlayable || GetStatus() != kMiniGameActive || mSkipped || mTravelling) return;
  if (mHovered >= 0) {
    SetHighlight(mStations[mHovered].object, false);
    mHovered = -1;
  }
  for (int32_t i = 0; i < GetStationCount(); ++i) {
    const Station& s = mStations[i];
    if (i == kHub || s.attached || s.object == nullptr || !PieceContains(*s.object, x, y)) continue;
    mHovered = i;
    SetHighlight(s.object, true);
    break;
  }
  if (mSelected >= 0) SetHighlight(mStations[mSelected].object, true);
}

bool ManCollectMiniGame::PressGame(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  if (!mPlayable || GetStatus() != kMiniGameActive || mSkipped || mTravelling || mHovered < 0) return false;
  if (mSelected < 0) {
    mSelected = mHovered;
    if (mSelected == kFigure && mStep == -1) mStep = 0;
  } else if (mHovered != mSelected && mTarget < 0) {
    StartMove(mHovered);
    mHovered = -1;
  }
  return false;
}

void ManCollectMiniGame::StartMove(int32_t target) {
  mTarget = target;
  mPath.Start({PositionOf(mSelected), PositionOf(kHub), PositionOf(target)}, mMoveTime);
  mTravelling = true;
  PlayGameSound(kMotionSound);
}

void ManCollectMiniGame::Unselect() {
  if (mSelected >= 0) SetHighlight(mStations[mSelected].object, false);
  mSelected = -1;
}

void ManCollectMiniGame::StepGame(float /*dt*/) {
  if (!mPlayable) return;
  // After a skip the figure walks the rest as the game's closing motion.
  const bool closing = mSkipped && GetStatus() != kMiniGameIdle;
  if (GetStatus() != kMiniGameActive && !closing) return;
  if (mTravelling) {
    mPath.Step();
    // The last tick puts the object on the station itself: the path ends
    // there exactly.
    PlaceCarrying(mSelected, mPath.GetPosition());
    if (mPath.IsDone()) Arrive();
  } else if (mSkipPending) {
    mSkipPending = false;
    if (mStep == -1) mStep = 0;
    if (mSelected != kFigure) Unselect();
    mSelected = kFigure;
    if (mStep < kLastStation) StartMove(mStep + 1);
  }
}

void ManCollectMiniGame::Arrive() {
  if (mReturning) {
    mReturning = false;
    Unselect();
    mTravelling = false;
    return;
  }
  if (mTarget < 0) return;
  SetHighlight(mStations[mTarget].object, false);
  if (mSelected != kFigure || mTarget != mStep + 1) {
    mTarget = -1;
    mReturning = true;
    mPath.StartReverse();
    PlayGameSound(kMotionSound);
    return;
  }
  mStep = mTarget;
  mTarget = -1;
  mStations[mStep].attached = true;
  mStations[kFigure].carried.push_back(mStep);
  MarkCollected(mStep);
  AdvanceFinish();
}

void ManCollectMiniGame::AdvanceFinish() {
  if (mStep < 3) {
    if (mSkipped) {
      StartMove(mStep + 1);
    } else {
      Unselect();
      mTravelling = false;
    }
  } else if (mStep == 3) {
    if (mDoor != nullptr) mDoor->PlayAnimationTree(true);
    StartMove(kLastStation);
  } else {
    PlayGameSound(kWinSound);
    if (mObjects != nullptr) mObjects->PlayAnimationTree(true);
    // Still travelling: no more input is taken.
    mWon = true;
  }
}

void ManCollectMiniGame::Skip() {
  if (mSkipped) return;
  mSkipped = true;
  if (mPlayable) {
    mSkipPending = true;
    // The skip wins at once: every station is marked collected now, so a
    // visit elsewhere before the figure's walk ends comes back with it on
    // the last station; the walk plays out as the closing motion, and the
    // game closes only once it can have ended.
    for (int32_t i = mStep + 1; i <= kLastStation; ++i) MarkCollected(i);
    const int64_t trips = kLastStation - std::max(mStep, 0) + (mTravelling ? 1 : 0);
    const int64_t walkMs = trips * 2 * std::max<int64_t>(mMoveTime, 1) * 10;
    mWinTime = static_cast<int32_t>(std::min<int64_t>(int64_t{mWinTime} + walkMs, INT32_MAX));
  }
  SceneBaseGame::Skip();
}

void ManCollectMiniGame::MarkCollected(int32_t station) {
  if (station < 1 || mStations[station].object == nullptr) return;
  SceneGameObject& collected = *mStations[station].object;
  collected.SetProperty(kCurrentProperty, "1");
  collected.SetProperty(kAttachProperty, "1");
  collected.SetProperty(kAttachIdProperty, FormatString("%i", kFigure));
}

bool ManCollectMiniGame::ReadSaved() {
  const int32_t count = GetStationCount();
  for (int32_t i = 0; i < count; ++i) {
    const SceneGameObject* o = mStations[i].object;
    if (o == nullptr) continue;
    // Only the stations collected in order carry these marks.
    if (!GetProperty(*o, kCurrentProperty).empty()) {
      if (i < 1 || i > kLastStation) return false;
      mStep = i;
    }
    if (GetProperty(*o, kAttachProperty).empty()) continue;
    int32_t k = -1;
    if (i == kHub || !ParseInt(GetProperty(*o, kAttachIdProperty), &k) || k < 0 || k >= count || k == i ||
        mStations[k].object == nullptr)
      return false;
    mStations[i].attached = true;
    mStations[k].carried.push_back(i);
    PlaceCarrying(k, PositionOf(i));
  }
  return true;
}

void ManCollectMiniGame::RestoreGame() {
  mWon = false;
  if (!mPlayable) return;
  if (ReadSaved()) {
    if (GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished) ShowWon();
    return;
  }
  DebugLog("ManCollectMiniGame %s: saved stations name no station; the figure starts on station 0", mId);
  mStep = -1;
  for (Station& s : mStations) {
    s.attached = false;
    s.carried.clear();
    if (s.object == nullptr) continue;
    // Positions are not saved: the scene file has put every object home.
    s.object->mBaseTransform.mPosition = ScenePoint(0.0f, 0.0f);
    s.object->UpdateTransformTree();
    RemoveProperty(*s.object, kCurrentProperty);
    RemoveProperty(*s.object, kAttachProperty);
    RemoveProperty(*s.object, kAttachIdProperty);
  }
}

void ManCollectMiniGame::ShowWon() {
  // The door open and the closing animation ended, as the walk leaves them
  // (a skip left before the walk came so far played neither).
  for (SceneObject* played : {mDoor, mObjects})
    if (played != nullptr && !played->mPlayer.IsRunning() && played->mPlayer.GetTotalTime() <= 0.0f)
      played->FinishAnimationTree(true);
}

}  // namespace Orvo
