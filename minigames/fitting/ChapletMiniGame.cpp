// The chaplet: details picked up and put down by releases on their parts,
// placed near their spots or gliding home, the hover glow, the saved
// "_iUsed" flags and the flight of every detail onto its spot after a win.

#include "minigames/fitting/ChapletMiniGame.h"

#include <algorithm>
#include <string>

#include "core/util/Format.h"
#include "minigames/common/PieceLooks.h"
#include "minigames/fitting/CombinedPosition.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GameSavedValues.h"
#include "sceneobjects/minigame/GamePieces.h"

namespace Orvo {

namespace {

// The vector from `to` to `from`, one tenth of its length per 10 px step:
// a detail moved by its negative comes kGlidePerTick closer each tick.
ScenePoint GlideStep(const ScenePoint& from, const ScenePoint& to) {
  const float distance = from.Distance(to);
  // A distance of zero, or one that is not a number, gives a zero step instead of a division by
  // zero.
  if (!(distance > 0.0f)) return ScenePoint();
  // Dividing by a tenth of the distance leaves a vector 10 px long: an offset of (30, 40) has
  // distance 50 and share 5, which gives the step (6, 8).
  const float share = 0.1f * distance;
  return ScenePoint((from.mX - to.mX) / share, (from.mY - to.mY) / share);
}

// Subtracts, because GlideStep points away from the target. The step is fixed when the glide
// starts and is not aimed again, so the distance tests in StepGame have to end the movement.
void MoveBack(SceneObject& object, const ScenePoint& step) {
  const ScenePoint at = CombinedPosition(object);
  object.PlaceAt(ScenePoint(at.mX - step.mX, at.mY - step.mY));
}

}  // namespace

ChapletMiniGame::ChapletMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("ChapletMiniGame");
}

// Binds the scene objects by name, numbered from 1 in the scene and from 0 in mDetails. A missing
// detail or finish spot clears mReady, which the other methods test before they use the details'
// pointers.
void ChapletMiniGame::InitGame() {
  mReady = true;
  for (int32_t i = 0; i < kDetails; ++i) {
    const int32_t number = i + 1;
    ChapletDetail& d = mDetails[i];
    d = ChapletDetail();
    d.detail = FindObject(FormatString("Detail%i", number));
    d.finish = FindObject(FormatString("Det%iFinish", number));
    if (d.detail == nullptr || d.finish == nullptr) {
      mReady = false;
      continue;
    }
    // These counts bound the later loops over the fixed arrays, so they are clamped to the array
    // sizes, and a negative property becomes 0.
    d.partCount = std::clamp(d.detail->GetIntProperty("_iNumOfDetails"), 0, kMaxParts);
    d.ropeCount = std::clamp(d.detail->GetIntProperty("_iNumOfRopes"), 0, kMaxRopes);
    for (int32_t k = 0; k < d.partCount; ++k) {
      d.parts[k] = FindObject(FormatString("Det%iPart%i", number, k + 1));
      d.shadows[k] = FindObject(FormatString("Det%iShadow%i", number, k + 1));
    }
    for (int32_t k = 0; k < d.ropeCount; ++k) d.ropes[k] = FindObject(FormatString("Det%iRope%i", number, k + 1));
  }
  mContainer = FindObject("Details");
  mReady = mReady && mContainer != nullptr;
  mSolved = false;
  mAnyHeld = false;
  if (!mReady)
    DebugLog("ChapletMiniGame %s: \"Details\", a detail 1..14 or its finish spot is missing; the game stays still", mId);
}

bool ChapletMiniGame::PartHit(const ChapletDetail& d, int32_t x, int32_t y) const {
  for (int32_t k = 0; k < d.partCount; ++k)
    if (d.parts[k] != nullptr && d.parts[k]->HitTest(x, y)) return true;
  return false;
}

void ChapletMiniGame::SetPartsHighlight(const ChapletDetail& d, bool on) const {
  for (int32_t k = 0; k < d.partCount; ++k) SetHighlight(d.parts[k], on, true);
}

void ChapletMiniGame::ShowShadows(const ChapletDetail& d, bool visible) const {
  for (int32_t k = 0; k < d.partCount; ++k)
    if (d.shadows[k] != nullptr) d.shadows[k]->SetVisible(visible);
}

void ChapletMiniGame::HideRopes(const ChapletDetail& d) const {
  for (int32_t k = 0; k < d.ropeCount; ++k)
    if (d.ropes[k] != nullptr) d.ropes[k]->SetVisible(false);
}

void ChapletMiniGame::SetScale(const ChapletDetail& d, float scale) const {
  const ScenePoint animated = d.detail->mAnimatedTransform.mScale;
  // The wanted scale is the base scale times the animated one, so the base gets the quotient: 1.1
  // under an animated scale of 0.5 needs a base of 2.2. A zero animated axis can't be divided out
  // and takes the scale as it is.
  d.detail->mBaseTransform.mScale = ScenePoint(animated.mX != 0.0f ? scale / animated.mX : scale,
                                               animated.mY != 0.0f ? scale / animated.mY : scale);
  d.detail->UpdateTransformTree();
}

void ChapletMiniGame::RestoreGame() {
  mSolved = false;
  mAnyHeld = false;
  if (!mReady) return;
  for (ChapletDetail& d : mDetails) {
    // Home is wherever the detail stands now, so this has to run before LoadState, which sends
    // unplaced details there, and before anything moves them.
    d.home = CombinedPosition(*d.detail);
    d.held = false;
    d.returning = false;
    // Layer 0 is the resting layer. MouseUp raises a detail to 1 when it is picked up.
    d.detail->SetProperty("_iLayer", "0");
    for (int32_t k = 0; k < d.partCount; ++k) {
      if (d.shadows[k] == nullptr) continue;
      d.shadows[k]->SetAlpha(128);
      d.shadows[k]->SetVisible(true);
    }
  }
}

void ChapletMiniGame::LoadState() {
  if (!mReady) return;
  for (ChapletDetail& d : mDetails) {
    int32_t used = 0;
    // Absent, malformed or out of range reads 0: not placed.
    ReadSavedInt(*d.detail, "_iUsed", INT32_MIN, INT32_MAX, &used);
    SetPartsHighlight(d, false);
    d.held = false;
    d.returning = false;
    // Any value but 0 counts as placed, although the game itself writes just "1".
    d.placed = used != 0;
    if (d.placed) {
      HideRopes(d);
      d.detail->PlaceAt(CombinedPosition(*d.finish));
    } else {
      d.detail->PlaceAt(d.home);
    }
  }
  mAnyHeld = false;
}

void ChapletMiniGame::SaveState() {
  if (!mReady) return;
  // Nothing is written for the other details: play doesn't take a placed detail off its spot, so a
  // flag once set has no need to be cleared here.
  for (const ChapletDetail& d : mDetails)
    if (d.placed) d.detail->SetProperty("_iUsed", "1");
}

void ChapletMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!mReady || GetStatus() != kMiniGameActive) return;
  for (ChapletDetail& d : mDetails) {
    // The glow follows the pointer while the hand is empty. A detail picked up keeps the glow it
    // had until Settle clears it.
    if (!mAnyHeld && !d.placed) SetPartsHighlight(d, PartHit(d, x, y));
    // No grab offset is kept, so the detail's origin goes to the pointer itself wherever the part
    // was clicked.
    if (d.held) d.detail->PlaceAt(ScreenToParent(*d.detail, x, y));
  }
}

// MouseUp also calls this for details that were not in the hand, so scale, shadows and glow are
// set outright, whatever their state was before.
void ChapletMiniGame::Settle(ChapletDetail& d) {
  SetScale(d, 1.0f);
  ShowShadows(d, true);
  SetPartsHighlight(d, false);
  const ScenePoint at = CombinedPosition(*d.detail);
  const ScenePoint spot = CombinedPosition(*d.finish);
  if (at.Distance(spot) < kPlaceDistance) {
    d.detail->PlaceAt(spot);
    d.placed = true;
    // Written now as well as by SaveState: a game hidden before its
    // location is stored is not asked for its state.
    d.detail->SetProperty("_iUsed", "1");
    d.held = false;
    d.returning = false;
    HideRopes(d);
    return;
  }
  // A detail dropped 5 px from home stays where it is; at 20 px it starts to glide.
  d.returning = at.Distance(d.home) > kRestDistance;
  if (d.returning) d.step = GlideStep(at, d.home);
}

// Picking up and putting down are both done by a release, which flips held. Unplaced details that
// are not in the hand are settled as the loop passes them.
bool ChapletMiniGame::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!mReady || GetStatus() != kMiniGameActive) return false;
  for (ChapletDetail& d : mDetails) {
    if (d.placed) continue;
    // A held detail needs no hit test, so it can be dropped anywhere. Others need an empty hand,
    // which keeps a second detail from being picked up.
    const bool toggles = (!mAnyHeld && d.partCount > 0 && PartHit(d, x, y)) || d.held;
    if (toggles) {
      d.held = !d.held;
      d.detail->SetProperty("_iLayer", "1");
      mAnyHeld = !mAnyHeld;
    }
    if (d.held) {
      d.detail->PlaceAt(ScreenToParent(*d.detail, x, y));
      SetScale(d, 1.1f);
      ShowShadows(d, false);
      // After a pick-up the loop goes on so that the later details are settled too; mAnyHeld is
      // true by now and keeps them from being taken.
      continue;
    }
    d.detail->SetProperty("_iLayer", "0");
    Settle(d);
    // After a drop the loop must end. mAnyHeld is false again, and a later detail under the
    // pointer would be picked up by the same release that put this one down.
    if (toggles) break;
  }
  return false;
}

bool ChapletMiniGame::IsWon() {
  if (!mReady) return false;
  for (const ChapletDetail& d : mDetails)
    if (!d.placed) return false;
  return true;
}

void ChapletMiniGame::OnWin() {
  mSolved = true;
  mAnyHeld = false;
  if (!mReady) return;
  for (ChapletDetail& d : mDetails) {
    if (d.held) {
      d.held = false;
      d.detail->SetProperty("_iLayer", "0");
      SetScale(d, 1.0f);
      ShowShadows(d, true);
    }
    d.placed = true;
    d.detail->SetProperty("_iUsed", "1");
    d.returning = false;
    // Aimed from where the detail is now, including one just taken out of the hand. A detail
    // exactly on its spot gets a zero step.
    d.step = GlideStep(CombinedPosition(*d.detail), CombinedPosition(*d.finish));
    HideRopes(d);
  }
}

void ChapletMiniGame::StepGame(float /*dt*/) {
  if (!mReady) return;
  // MouseUp and OnWin just write the layer property; this sort is what puts the children in that
  // order.
  mContainer->SortChildrenByLayer();
  for (ChapletDetail& d : mDetails) {
    if (mSolved) {
      // After a win the returning flag plays no part: each detail flies by its own step until it
      // is within 5.5 px of its spot.
      if (CombinedPosition(*d.detail).Distance(CombinedPosition(*d.finish)) > kRestDistance) MoveBack(*d.detail, d.step);
      continue;
    }
    if (!d.returning) continue;
    // A detail caught in mid-glide still has returning set, so held is tested to keep the glide
    // from pulling it out of the hand.
    if (!d.held) MoveBack(*d.detail, d.step);
    // The limit is a little over half a step, so a straight glide can't jump across the zone. From
    // 57 px the distances run 47, 37, 27, 17 and 7, then 3 px on the far side, where it stops.
    if (CombinedPosition(*d.detail).Distance(d.home) < kRestDistance) d.returning = false;
  }
}

}  // namespace Orvo
