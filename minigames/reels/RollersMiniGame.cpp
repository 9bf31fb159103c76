// The rollers: the segment table read from the roller objects, a press
// playing the hovered roller's next segment, the lock on the win frame, and
// the run to the win frames after the win.

#include "minigames/reels/RollersMiniGame.h"

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "minigames/common/Placement.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

constexpr const char* kWinSounds[] = {"LOC_22_WIN_1", "LOC_22_WIN_2", "LOC_22_WIN_3", "LOC_22_WIN_4"};
constexpr const char* kSegmentProperty = "currentAnim";
constexpr const char* kLockedProperty = "_bLocked";
constexpr const char* kFrameProperty = "_iFrame";
// Frames beyond this are no frame of a roller's strip.
constexpr int32_t kMaxFrame = 100000;

// An object without an animation gives 0, so any seek computed from it goes to time 0.
float FrameTime(const SceneObject& object) {
  const SceneAnimation* animation = object.GetCurrentAnimation();
  return animation != nullptr ? animation->GetFrameTime() : 0.0f;
}

}  // namespace

RollersMiniGame::RollersMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("RollersMiniGame");
}

int32_t RollersMiniGame::ShownFrame(const SceneGameObject& object) { return object.mCellRow; }

void RollersMiniGame::InitGame() {
  // Cleared first, so each early return below leaves an empty game instead of an old table.
  mRollers.clear();
  mSegments.clear();
  SceneObject* counts = FindObject("rollers_anim");
  if (counts == nullptr) return;
  const int32_t rollerCount = counts->GetIntProperty("count_rollers");
  const int32_t segmentCount = counts->GetIntProperty("count_anim");
  // Tested before the resize, because a negative count cast to size_t would ask for a huge vector.
  if (rollerCount < 0 || segmentCount < 0 || rollerCount > kMaxCount || segmentCount > kMaxCount) {
    DebugLog("RollersMiniGame %s: %i rollers and %i segments are not 0..%i; no rollers", mId, rollerCount,
             segmentCount, kMaxCount);
    return;
  }
  mRollers.resize(static_cast<size_t>(rollerCount));
  mSegments.resize(static_cast<size_t>(segmentCount));
  for (int32_t i = 0; i < rollerCount; ++i) {
    Roller& roller = mRollers[i];
    roller.object = dynamic_cast<SceneGameObject*>(FindObject(FormatString("anim_%i", i + 1)));
    // The cast also gives null for an object of another type. The roller keeps its slot with a
    // null object, so the other methods have to test for it, and MouseMove never hovers it.
    if (roller.object == nullptr) {
      DebugLog("RollersMiniGame %s: roller %i has no clickable object anim_%i; only a skip wins", mId, i, i + 1);
      continue;
    }
    // Only the first segmentCount rollers supply segments. With 4 rollers and 3 segments the
    // fourth one's range is not read; with more segments than rollers the rest stay 0..0.
    if (i < segmentCount) {
      mSegments[i].start = roller.object->GetIntProperty("anim_start");
      mSegments[i].finish = roller.object->GetIntProperty("anim_finish");
    }
    roller.winFrame = roller.object->GetIntProperty("winFrame", -1);
    roller.segment = roller.object->GetIntProperty(kSegmentProperty);
  }
  // A second pass, because the table is shared: a roller's win frame may be the end of a segment
  // that a later roller supplied.
  for (int32_t i = 0; i < rollerCount; ++i) {
    if (mRollers[i].object == nullptr) continue;
    bool reached = false;
    for (const Segment& segment : mSegments) reached = reached || segment.finish == mRollers[i].winFrame;
    if (!reached)
      DebugLog("RollersMiniGame %s: no segment ends on the win frame %i of roller %i; only a skip wins", mId,
               mRollers[i].winFrame, i);
  }
}

void RollersMiniGame::TakeSegment(Roller& roller) {
  // Still reached with an empty table, where even segment 0 is out of range; the roller then has
  // the range 0..0.
  if (roller.segment < 0 || static_cast<size_t>(roller.segment) >= mSegments.size()) {
    roller.fromFrame = 0;
    roller.toFrame = 0;
    return;
  }
  roller.fromFrame = mSegments[roller.segment].start;
  roller.toFrame = mSegments[roller.segment].finish;
}

void RollersMiniGame::RestoreGame() {
  mTurning = -1;
  mHovered = -1;
  mWinMusic = 0;
  for (size_t i = 0; i < mRollers.size(); ++i) {
    Roller& roller = mRollers[i];
    roller.locked = false;
    // The saved state came back after OnInit read the scene's values.
    int32_t frame = -1;
    if (roller.object != nullptr) {
      roller.segment = roller.object->GetIntProperty(kSegmentProperty);
      ReadSavedFlag(*roller.object, kLockedProperty, &roller.locked);
      ReadSavedInt(*roller.object, kFrameProperty, 0, kMaxFrame, &frame);
    }
    // Put right before TakeSegment, so that a bad value also gets the range of segment 0 and
    // CloseSegment counts on from a valid index.
    if (roller.segment < 0 || static_cast<size_t>(roller.segment) >= mSegments.size()) {
      DebugLog("RollersMiniGame %s: roller %i starts on segment %i, outside the %i segments; it starts on 0", mId,
               static_cast<int32_t>(i), roller.segment, static_cast<int32_t>(mSegments.size()));
      roller.segment = 0;
    }
    TakeSegment(roller);
    // A game won before the visit shows every roller on its win frame, as
    // the win leaves them.
    if (GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished) {
      roller.locked = true;
      frame = roller.winFrame;
    }
    ShowFrame(roller, frame >= 0 ? frame : roller.fromFrame);
  }
}

void RollersMiniGame::ShowFrame(Roller& roller, int32_t frame) {
  if (roller.object == nullptr) return;
  roller.object->StopAnimationTree(true);
  // Animations are sought by time, not by frame: frame 12 at 0.05 seconds per frame is 0.6.
  roller.object->SeekAnimationTree(static_cast<float>(frame) * FrameTime(*roller.object), true);
  roller.object->StopAnimationTree(true);
}

void RollersMiniGame::SaveState() {
  // A turn under way ends at once, on the frame the turn ends on.
  int32_t ended = -1;
  int32_t endedFrame = 0;
  if (GetStatus() == kMiniGameActive && mTurning >= 0) {
    ended = mTurning;
    // Taken before CloseSegment, which may load the next segment over toFrame and resets mTurning.
    // For a turn over 0..12 the saved frame is 12, while the saved segment is already the
    // following one.
    endedFrame = mRollers[ended].toFrame;
    ShowFrame(mRollers[ended], endedFrame);
    CloseSegment();
  }
  for (size_t i = 0; i < mRollers.size(); ++i) {
    const Roller& roller = mRollers[i];
    if (roller.object == nullptr) continue;
    roller.object->SetIntProperty(kSegmentProperty, roller.segment);
    roller.object->SetProperty(kLockedProperty, roller.locked ? "1" : "0");
    // The roller just ended takes the remembered frame, so the value does not depend on its cell
    // row having followed the seek yet.
    const int32_t frame = static_cast<int32_t>(i) == ended ? endedFrame : ShownFrame(*roller.object);
    roller.object->SetIntProperty(kFrameProperty, frame);
  }
}

// Sets only where the animation starts. Nothing here bounds its end; during play EndSegment
// watches for toFrame.
void RollersMiniGame::PlayFrom(Roller& roller) {
  if (roller.object != nullptr)
    roller.object->SeekAnimationTree(static_cast<float>(roller.fromFrame) * FrameTime(*roller.object), true);
}

void RollersMiniGame::MouseMove(int32_t x, int32_t y) {
  if (GetStatus() != kMiniGameActive) return;
  // The old hover is dropped before the search, so a pointer over no free roller leaves mHovered
  // at -1 and a press does nothing.
  if (mHovered >= 0) {
    SetHighlight(mRollers[mHovered].object, false);
    mHovered = -1;
  }
  for (size_t i = 0; i < mRollers.size(); ++i) {
    const Roller& roller = mRollers[i];
    if (roller.locked || roller.object == nullptr) continue;
    if (!roller.object->GetLocalQuad().Contains(ScreenToLocal(*roller.object, x, y))) continue;
    SetHighlight(roller.object, true);
    mHovered = static_cast<int32_t>(i);
    return;
  }
}

bool RollersMiniGame::PressGame(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  // Hovering another roller is allowed during a turn, but pressing it is refused until
  // CloseSegment sets mTurning back to -1.
  if (GetStatus() != kMiniGameActive || mTurning >= 0 || mHovered < 0) return false;
  mTurning = mHovered;
  Roller& roller = mRollers[mTurning];
  PlayFrom(roller);
  // Four win sounds, for the segments 0..3; a win segment past them turns
  // with the plain sound.
  const bool winSound = roller.toFrame == roller.winFrame && roller.segment >= 0 && roller.segment < 4;
  PlayGameSound(winSound ? kWinSounds[roller.segment] : "LOC_22_ROTATE");
  return false;
}

// Called on each tick of an active game with a roller turning. The turn stays open until the shown
// row equals toFrame.
void RollersMiniGame::EndSegment() {
  Roller& roller = mRollers[mTurning];
  if (roller.object == nullptr || ShownFrame(*roller.object) != roller.toFrame) return;
  roller.object->StopAnimationTree(true);
  CloseSegment();
}

// Shared by EndSegment and SaveState, and needs a valid mTurning. A locked roller keeps its
// segment and range.
void RollersMiniGame::CloseSegment() {
  Roller& roller = mRollers[mTurning];
  if (roller.toFrame == roller.winFrame) {
    roller.locked = true;
    SetHighlight(roller.object, false);
    // PressGame does not test the lock itself, so a hover left here would let the locked roller be
    // turned again without a pointer move.
    if (mHovered == mTurning) mHovered = -1;
  } else {
    // Wraps round: with 3 segments, segment 2 is followed by 0. The test for an empty table avoids
    // a division by zero.
    roller.segment = mSegments.empty() ? 0 : (roller.segment + 1) % static_cast<int32_t>(mSegments.size());
    TakeSegment(roller);
  }
  mTurning = -1;
}

void RollersMiniGame::StepGame(float /*dt*/) {
  if (GetStatus() == kMiniGameActive && mTurning >= 0) EndSegment();
  // Counts whatever the status, since it starts with the win. Set to 100, it sounds on the
  // hundredth tick and then rests at 0.
  if (mWinMusic > 0 && --mWinMusic == 0) PlayGameSound("LOC_22_WIN_MUSIC");
}

bool RollersMiniGame::IsWon() {
  for (const Roller& roller : mRollers)
    if (!roller.locked) return false;
  return true;
}

void RollersMiniGame::OnWin() {
  for (Roller& roller : mRollers) {
    // After a win by hand every roller is locked and the loop changes nothing; it matters after a
    // skip. The locks are left as they are, so IsWon does not turn true through this.
    if (roller.locked) continue;
    roller.toFrame = roller.winFrame;
    PlayFrom(roller);
  }
  mWinMusic = kWinMusicDelay;
}

}  // namespace Orvo
