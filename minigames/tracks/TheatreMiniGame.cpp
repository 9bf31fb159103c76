// The puppet theatre: characters lifted and put down on posts by clicks,
// the cord that starts the show, the walk of characters and posts along
// the path and back, the cover that fades out for a right show and in
// again after it, the parade after a skip and the save during a show.

#include "minigames/tracks/TheatreMiniGame.h"

#include <cmath>
#include <string>

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "minigames/common/Placement.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

// Upper bound for the highest layer accepted from a save.
constexpr int32_t kMaxSavedLayer = 1000000;

// The first list is kept on the game, the second on each character. WriteShow clears both by these
// names, so a new property of the show must be added here too.
constexpr const char* kShowProperties[] = {"_bShowRunning", "_bCorrect", "_bCoverBack"};
constexpr const char* kWalkProperties[] = {"_iPost", "_iWaypoint", "_bWalkingBack"};

float Distance(const ScenePoint& a, const ScenePoint& b) { return a.Distance(b); }

}  // namespace

TheatreMiniGame::TheatreMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("TheatreMiniGame");
}

void TheatreMiniGame::InitGame() {
  mReady = FindObject("posts_and_characters") != nullptr;
  // The positions copied below come from the combined transforms, so these are brought up to date
  // first.
  UpdateTransformTree();
  for (int32_t i = 0; i < kCharacters; ++i) {
    mCharacters[i].object = FindObject(FormatString("character%i", i));
    mPosts[i] = FindObject(FormatString("post%i", i));
    mReady = mReady && mCharacters[i].object != nullptr && mPosts[i] != nullptr;
    // Posts travel with their characters during a show; this copy remembers where they began,
    // which RestoreShow needs for the way back.
    if (mPosts[i] != nullptr) mPostOrigins[i] = mPosts[i]->mCombinedTransform.mPosition;
  }
  for (int32_t j = 0; j < kPathPoints; ++j) {
    SceneObject* point = FindObject(FormatString("path%i", j));
    mReady = mReady && point != nullptr;
    if (point != nullptr) mPath[j] = point->mCombinedTransform.mPosition;
  }
  mCoverReshowPending = false;
  if (!mReady)
    DebugLog("TheatreMiniGame %s: \"posts_and_characters\", a character or post 0..6 or a path point 0..14 is missing",
             mId);
}

// ---- Places and layers ------------------------------------------------------------------

ScenePoint TheatreMiniGame::PositionOf(int32_t character) const {
  return mCharacters[character].object->mCombinedTransform.mPosition;
}

ScenePoint TheatreMiniGame::PostPosition(int32_t post) const { return mPosts[post]->mCombinedTransform.mPosition; }

void TheatreMiniGame::Place(SceneObject* object, const ScenePoint& point) { SetCombinedPosition(*object, point); }

void TheatreMiniGame::WritePosition(Character& c) {
  const ScenePoint p = c.object->mCombinedTransform.mPosition;
  c.object->SetFloatProperty("_fPosX", p.mX);
  c.object->SetFloatProperty("_fPosY", p.mY);
}

void TheatreMiniGame::SetLayer(SceneObject* object, int32_t layer) { object->SetIntProperty("_iLayer", layer); }

void TheatreMiniGame::SortLayers() {
  if (SceneObject* parent = FindObject("posts_and_characters")) parent->SortChildrenByLayer();
}

// Returns the lowest-numbered post in range, not the nearest, or -1. Callers pass 1 px for a
// character standing on its post and wider distances where it may be slightly off.
int32_t TheatreMiniGame::PostWithin(const ScenePoint& point, float distance) const {
  for (int32_t k = 0; k < kCharacters; ++k)
    if (WithinDistance(PostPosition(k), point, distance)) return k;
  return -1;
}

// Entry 0 is the post a character sets out from and comes back to. Swapping it leaves the path
// entries at their indices, so waypoint numbers stay valid.
void TheatreMiniGame::ReplaceFirstWaypoint(Character& c, const ScenePoint& point) {
  if (!c.waypoints.empty()) c.waypoints.pop_front();
  c.waypoints.push_front(point);
}

// Where characters overlap, the one on the highest layer is picked, so the click takes the one
// drawn in front; -1 means none was hit.
int32_t TheatreMiniGame::PickCharacter(const ScenePoint& point) {
  int32_t best = -1;
  int32_t bestLayer = 0;
  for (int32_t i = 0; i < kCharacters; ++i) {
    SceneObject* object = mCharacters[i].object;
    if (!object->HitTest(static_cast<int32_t>(point.mX), static_cast<int32_t>(point.mY))) continue;
    const int32_t layer = object->GetIntProperty("_iLayer");
    if (best < 0 || layer > bestLayer) {
      best = i;
      bestLayer = layer;
    }
  }
  return best;
}

// Tests the box between two opposite corners of the post, widened by kPostMargin on all sides.
// MouseUp uses it to let a character be put down a little beside a post.
bool TheatreMiniGame::IsNearPost(int32_t post, const ScenePoint& point) const {
  const SceneQuad quad = mPosts[post]->GetWorldQuad();
  return point.mX >= quad.mCorners[0].mX - kPostMargin && point.mX <= quad.mCorners[2].mX + kPostMargin &&
         point.mY >= quad.mCorners[0].mY - kPostMargin && point.mY <= quad.mCorners[2].mY + kPostMargin;
}

// ---- Loading and saving -------------------------------------------------------------------

void TheatreMiniGame::RestoreGame() {
  if (!mReady) return;
  mHeld = -1;
  UpdateTransformTree();
  for (int32_t i = 0; i < kCharacters; ++i) {
    Character& c = mCharacters[i];
    // Home is read before the saved positions are applied below; a character dropped off the posts
    // goes back there.
    c.home = PositionOf(i);
    if (GetProperty(*c.object, "_iLayer").empty()) c.object->SetProperty("_iLayer", "0");
    c.waypoint = 1;
    c.stepReady = false;
    c.walkingBack = false;
    c.post = -1;
    c.waypoints.clear();
    // The list is the post followed by the path: with path points 0 to 14 it has 16 entries, index
    // 0 the post and index 15 the last path point.
    c.waypoints.push_back(PostPosition(i));
    for (const ScenePoint& p : mPath) c.waypoints.push_back(p);
    // One past the last index a character may walk to: 15 here, so a wrong show turns at index 14.
    // A right show uses 16 and goes on to index 15.
    c.lastIndex = static_cast<int32_t>(c.waypoints.size()) - 1;
  }
  for (int32_t i = 0; i < kCharacters; ++i) {
    // A position that is missing or no finite number counts as absent.
    float x = 0.0f;
    float y = 0.0f;
    SceneObject* object = mCharacters[i].object;
    if (ReadSavedFloat(*object, "_fPosX", &x) && ReadSavedFloat(*object, "_fPosY", &y)) {
      Place(object, ScenePoint(x, y));
    } else if (object->HasProperty("_fPosX") || object->HasProperty("_fPosY")) {
      DebugLog("TheatreMiniGame %s: saved position of %s is no number; it stays where the scene puts it", mId,
               object->mId);
    }
  }
  mShowRunning = false;
  mMaxLayer = 1;
  ReadSavedInt(*this, "_iMaxLayer", 0, kMaxSavedLayer, &mMaxLayer);
  // Who stands where is not saved but found again from the positions, so this must follow their
  // restore. An entry holds the character's number plus one, with 0 for an empty post.
  for (int32_t k = 0; k < kCharacters; ++k) {
    mOccupants[k] = 0;
    for (int32_t i = 0; i < kCharacters; ++i) {
      if (WithinDistance(PositionOf(i), PostPosition(k), 1.0f)) {
        mOccupants[k] = i + 1;
        break;
      }
    }
  }
  mCorrect = false;
  mCoverReshowPending = false;
  if (GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished) {
    ShowParadeEnded();
  } else if (GetStatus() == kMiniGameActive) {
    RestoreShow();
  }
  SortLayers();
}

// Returns false if no show was saved or if its data are damaged. Relies on RestoreGame having
// filled the waypoint lists and placed the characters.
bool TheatreMiniGame::RestoreShow() {
  bool running = false;
  if (!ReadSavedFlag(*this, "_bShowRunning", &running)) return false;
  bool correct = false;
  bool coverBack = false;
  bool whole = ReadSavedFlag(*this, "_bCorrect", &correct) && ReadSavedFlag(*this, "_bCoverBack", &coverBack);
  for (int32_t i = 0; i < kCharacters && whole; ++i) {
    Character& c = mCharacters[i];
    // Set before the waypoint is read, as it limits the index: a right show may have one waypoint
    // more than a wrong one.
    c.lastIndex = static_cast<int32_t>(c.waypoints.size()) - (correct ? 0 : 1);
    whole = ReadSavedInt(*c.object, "_iPost", -1, kCharacters - 1, &c.post) &&
            ReadSavedIndex(*c.object, "_iWaypoint", static_cast<size_t>(c.lastIndex), &c.waypoint) &&
            ReadSavedFlag(*c.object, "_bWalkingBack", &c.walkingBack);
  }
  if (!whole) {
    DebugLog("TheatreMiniGame %s: the saved show is damaged; the characters stand where they were saved", mId);
    // All characters are reset, since those read before the damage was found already hold values
    // of the saved walk.
    for (Character& c : mCharacters) {
      c.lastIndex = static_cast<int32_t>(c.waypoints.size()) - 1;
      c.waypoint = 1;
      c.walkingBack = false;
      c.post = -1;
    }
    return false;
  }
  for (int32_t k = 0; k < kCharacters; ++k) {
    float x = 0.0f;
    float y = 0.0f;
    if (ReadSavedFloat(*mPosts[k], "_fPosX", &x) && ReadSavedFloat(*mPosts[k], "_fPosY", &y))
      Place(mPosts[k], ScenePoint(x, y));
    mOccupants[k] = 0;
  }
  // The posts are taken by the characters that set out from them.
  for (int32_t i = kCharacters - 1; i >= 0; --i) {
    Character& c = mCharacters[i];
    // Makes Walk work out the step anew from the restored position, as steps are not saved.
    c.stepReady = false;
    if (c.post < 0) continue;
    // The post itself may already be somewhere along the path, so the way back leads to the place
    // it had at the start.
    ReplaceFirstWaypoint(c, mPostOrigins[c.post]);
    mOccupants[c.post] = i + 1;
  }
  mShowRunning = running;
  mCorrect = correct;
  mCoverReshowPending = coverBack;
  // The room does not keep the cover: a right show has it away until the
  // show has ended and it faded in again.
  if (SceneObject* cover = FindObject("cover_door")) cover->SetVisible(!(correct && coverBack));
  return true;
}

void TheatreMiniGame::WriteShow() {
  // A won game comes back as its parade ends, whatever was under way.
  const bool kept = GetStatus() == kMiniGameActive && (mShowRunning || mCorrect);
  // The old values go first in every case: RestoreShow takes a readable "_bShowRunning" as a saved
  // show, so a leftover one would start it again.
  for (const char* name : kShowProperties) RemoveProperty(*this, name);
  for (int32_t i = 0; i < kCharacters; ++i) {
    for (const char* name : kWalkProperties) RemoveProperty(*mCharacters[i].object, name);
    for (const char* name : {"_fPosX", "_fPosY"}) RemoveProperty(*mPosts[i], name);
  }
  if (!kept) return;
  SetIntProperty("_bShowRunning", mShowRunning ? 1 : 0);
  SetIntProperty("_bCorrect", mCorrect ? 1 : 0);
  SetIntProperty("_bCoverBack", mCoverReshowPending ? 1 : 0);
  for (int32_t i = 0; i < kCharacters; ++i) {
    Character& c = mCharacters[i];
    c.object->SetIntProperty("_iPost", c.post);
    c.object->SetIntProperty("_iWaypoint", c.waypoint);
    c.object->SetIntProperty("_bWalkingBack", c.walkingBack ? 1 : 0);
    const ScenePoint p = PostPosition(i);
    mPosts[i]->SetFloatProperty("_fPosX", p.mX);
    mPosts[i]->SetFloatProperty("_fPosY", p.mY);
  }
}

void TheatreMiniGame::ShowParadeEnded() {
  // Neither the posts' places nor the walk are stored: a won theatre comes
  // back as its show ends, everyone at the far end of the path and the
  // cover and the door shown again.
  mCorrect = true;
  const ScenePoint end = mPath[kPathPoints - 1];
  for (int32_t i = 0; i < kCharacters; ++i) {
    Character& c = mCharacters[i];
    Place(c.object, end);
    Place(mPosts[i], end);
    // Brings the saved positions in line with the end of the parade as well.
    WritePosition(c);
  }
  for (const char* id : {"cover_door", "door"})
    if (SceneObject* object = FindObject(id)) object->SetVisible(true);
}

void TheatreMiniGame::SaveState() {
  if (!mReady) return;
  // A character in the hand has no post, as lifting it cleared the entry, so it is sent home
  // before the positions are written.
  if (mHeld >= 0) Place(mCharacters[mHeld].object, mCharacters[mHeld].home);
  mHeld = -1;
  // The show goes on where it stands, and the cover stays as it is: taken
  // away by a right show, it comes back only when that show has ended.
  for (Character& c : mCharacters) WritePosition(c);
  WriteShow();
}

// ---- Input --------------------------------------------------------------------------------

void TheatreMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!mReady || GetStatus() != kMiniGameActive || mShowRunning) return;
  SceneObject* cord = FindObject("shnur_klick");
  // The cord comes before the characters: while the pointer is on it, a held character does not
  // follow.
  if (cord != nullptr && cord->HitTest(x, y)) {
    SetHighlight(cord, true);
    return;
  }
  SetHighlight(cord, false);
  if (mHeld < 0) {
    const int32_t hovered = PickCharacter(ScenePoint(static_cast<float>(x), static_cast<float>(y)));
    for (int32_t i = 0; i < kCharacters; ++i) SetHighlight(mCharacters[i].object, i == hovered);
    return;
  }
  Character& c = mCharacters[mHeld];
  const ScenePoint pointer = ScreenToParent(*c.object, x, y);
  Place(c.object, ScenePoint(pointer.mX + c.grab.mX, pointer.mY + c.grab.mY));
}

// Works by clicks rather than dragging: with empty hands a click pulls the cord or lifts a
// character, and the next click puts it down. Nothing is accepted while a show is running.
bool TheatreMiniGame::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!mReady || GetStatus() != kMiniGameActive || mShowRunning) return false;
  const ScenePoint point(static_cast<float>(x), static_cast<float>(y));
  SceneObject* cord = FindObject("shnur_klick");
  if (mHeld < 0 && cord != nullptr && cord->GetWorldQuad().Contains(point)) {
    cord->PlayAnimationTree(true);
    // The cord moves at any pull, but the show needs a character on each post, right or wrong.
    for (int32_t k = 0; k < kCharacters; ++k)
      if (mOccupants[k] == 0) return false;
    StartShow();
    return false;
  }
  if (mHeld < 0) {
    const int32_t i = PickCharacter(point);
    if (i < 0) return false;
    Character& c = mCharacters[i];
    mHeld = i;
    SetHighlight(c.object, false);
    const ScenePoint pointer = ScreenToParent(*c.object, x, y);
    const ScenePoint at = PositionOf(i);
    c.grab = ScenePoint(at.mX - pointer.mX, at.mY - pointer.mY);
    // A lifted character goes above all layers handed out so far. The maximum is stored right away
    // so that later lifts after a load still come out on top.
    ++mMaxLayer;
    SetLayer(c.object, mMaxLayer);
    SetIntProperty("_iMaxLayer", mMaxLayer);
    SortLayers();
    const int32_t post = PostWithin(at, kPostMargin);
    if (post >= 0) mOccupants[post] = 0;
    return false;
  }
  Character& c = mCharacters[mHeld];
  const ScenePoint origin = c.object->GetWorldOrigin();
  for (int32_t k = 0; k < kCharacters; ++k) {
    // Taken posts are passed over, so a character dropped on one lands on another free post in
    // reach or, failing that, goes home.
    if (mOccupants[k] != 0 || !IsNearPost(k, origin)) continue;
    Place(c.object, PostPosition(k));
    WritePosition(c);
    mOccupants[k] = mHeld + 1;
    mHeld = -1;
    return false;
  }
  Place(c.object, c.home);
  WritePosition(c);
  // Back home it gives up the raised layer it got when it was lifted.
  SetLayer(c.object, 0);
  SortLayers();
  mHeld = -1;
  return false;
}

// ---- The show -----------------------------------------------------------------------------

void TheatreMiniGame::StartShow() {
  SetHighlight(FindObject("shnur_klick"), false);
  PlayGameSound("LOC_13_MOVE_GOOD");
  mShowRunning = true;
  mCorrect = true;
  for (int32_t i = 0; i < kCharacters; ++i) {
    Character& c = mCharacters[i];
    // The post found here becomes the start and the way back of the walk, and is kept in c.post so
    // that a saved show can be restored.
    const int32_t post = PostWithin(PositionOf(i), 5.0f);
    if (post >= 0) ReplaceFirstWaypoint(c, PostPosition(post));
    c.post = post;
    // The show is right when each character i stands on post i; a single one elsewhere makes
    // everyone turn back.
    if (post != i) mCorrect = false;
  }
  // Every show starts afresh from the posts: no step of an earlier leg.
  for (Character& c : mCharacters) {
    c.lastIndex = static_cast<int32_t>(c.waypoints.size()) - 1;
    c.waypoint = 1;
    c.stepReady = false;
    c.walkingBack = false;
  }
  if (mCorrect) {
    // One index more than set above, so the walk goes on to the last path point and nobody turns
    // round.
    for (Character& c : mCharacters) c.lastIndex = static_cast<int32_t>(c.waypoints.size());
    FadeOutPiece(FindObject("cover_door"));
    mCoverReshowPending = true;
  }
  // Going down from the last post gives post 0 the highest layer: with a maximum of 10, post 6
  // gets 11 and post 0 gets 17. Character and post share a layer so that each pair stays together
  // while they pass one another.
  for (int32_t k = kCharacters - 1; k >= 0; --k) {
    for (int32_t i = 0; i < kCharacters; ++i) {
      if (!WithinDistance(PositionOf(i), PostPosition(k), 1.0f)) continue;
      ++mMaxLayer;
      SetLayer(mCharacters[i].object, mMaxLayer);
      SetLayer(mPosts[k], mMaxLayer);
      SetIntProperty("_iMaxLayer", mMaxLayer);
      break;
    }
  }
  SortLayers();
}

// Moves each character by one step towards its current waypoint, takes the post under it along and
// picks the next waypoint on arrival. The step is worked out once per leg, which is why each
// change of waypoint clears stepReady.
void TheatreMiniGame::Walk() {
  for (int32_t i = 0; i < kCharacters; ++i) {
    Character& c = mCharacters[i];
    if (c.waypoints.empty()) continue;
    const ScenePoint target = c.waypoints[c.waypoint];
    const ScenePoint at = PositionOf(i);
    if (!c.stepReady) {
      c.stepReady = true;
      const float dx = target.mX - at.mX;
      const float dy = target.mY - at.mY;
      // The number of steps in the leg, so dividing by it gives a step as long as kWalkSpeed. With
      // dx = 30, dy = 40 and a speed of 5, n is 10 and the step is (3, 4). A leg of almost no
      // length gets a zero step, which avoids dividing by zero.
      const float n = std::sqrt(dx * dx + dy * dy) / kWalkSpeed;
      c.step = std::fabs(n) <= 0.01f ? ScenePoint(0.0f, 0.0f) : ScenePoint(dx / n, dy / n);
    }
    // Looked up before the character moves; afterwards it could be more than 1 px from its post,
    // which would then be left behind.
    const int32_t post = PostWithin(at, 1.0f);
    // The last stretch, no longer than one step, is covered by placing the character on the target
    // itself, so it neither overshoots nor stops short.
    const bool arrives = Distance(at, target) <= kWalkSpeed;
    Place(c.object, arrives ? target : ScenePoint(at.mX + c.step.mX, at.mY + c.step.mY));
    if (post >= 0) Place(mPosts[post], PositionOf(i));
    c.arrived = false;
    if (!arrives) continue;
    const int32_t reached = c.waypoint;
    // The first character to reach the turning point of a wrong show turns all of them. One
    // heading for waypoint 9 lies between 8 and 9, so going down by one sends it back to 8, the
    // point it came from.
    if (c.waypoint == c.lastIndex - 1 && !mCorrect && !c.walkingBack) {
      for (Character& other : mCharacters) {
        other.waypoint = std::max(other.waypoint - 1, 0);
        other.stepReady = false;
        other.walkingBack = true;
        other.arrived = false;
      }
    } else if (c.walkingBack) {
      c.waypoint = std::max(c.waypoint - 1, 0);
      c.stepReady = false;
    } else {
      // Held at the last index of the walk, so a character that is there early arrives again at
      // each step and waits for the others.
      c.waypoint = std::min(c.waypoint + 1, c.lastIndex - 1);
      c.stepReady = false;
    }
    // Still on it only at the end of its way, where the index stays.
    c.arrived = c.waypoint == reached;
  }
}

bool TheatreMiniGame::ShowEnded() const {
  // Ended when everyone stands on the final point. Nearness is not
  // enough: a leg of 147.05 px leaves 0.05 px after its last whole step, and
  // a show ended there would leave that character off its post with the
  // step of the old leg still armed.
  for (const Character& c : mCharacters) {
    // For a right show the final index is that of the last path point; for a wrong one it is 0,
    // the post the character set out from.
    const int32_t final = mCorrect ? c.lastIndex - 1 : 0;
    if (c.waypoint != final || !c.arrived) return false;
  }
  return true;
}

// Called at each step but acts once per right show: it waits until the walk is over and the cover
// is fully out of sight, then clears the flag that StartShow or OnWin has set.
void TheatreMiniGame::ReshowCover() {
  SceneObject* cover = FindObject("cover_door");
  if (cover == nullptr || !IsEffectivelyVisible() || cover->IsEffectivelyVisible() || mShowRunning ||
      !mCoverReshowPending)
    return;
  cover->SetVisible(true);
  FadeInPiece(cover);
  if (SceneObject* door = FindObject("door")) {
    door->SetVisible(true);
    FadeInPiece(door);
  }
  mCoverReshowPending = false;
}

void TheatreMiniGame::StepGame(float /*dt*/) {
  if (!mReady) return;
  // Runs before the walk, so the cover comes back at the earliest in the step after the one that
  // ended the show.
  ReshowCover();
  if (!mShowRunning) return;
  Walk();
  if (ShowEnded()) mShowRunning = false;
}

// A right show is not yet a win: the characters must have reached the end and the cover must be
// visible again, which ReshowCover brings about.
bool TheatreMiniGame::IsWon() {
  const SceneObject* cover = FindObject("cover_door");
  return mReady && mCorrect && !mShowRunning && cover != nullptr && cover->IsEffectivelyVisible();
}

void TheatreMiniGame::OnWin() {
  // With mCorrect set the player's own right show has already been seen, so the parade below is
  // for a skip.
  if (!mReady || mCorrect) return;
  mHeld = -1;
  for (int32_t i = 0; i < kCharacters; ++i) {
    Character& c = mCharacters[i];
    Place(c.object, PostPosition(i));
    c.walkingBack = false;
    // Starts at the post rather than at 1 as in StartShow. The characters already stand there, so
    // the first step counts as an arrival and sends them on to the path.
    c.waypoint = 0;
    c.stepReady = false;
    c.lastIndex = static_cast<int32_t>(c.waypoints.size());
    ReplaceFirstWaypoint(c, PostPosition(i));
    c.post = i;
    SetLayer(mPosts[i], 0);
    // With seven characters, number 0 gets layer 7 and number 6 gets layer 1, which puts all of
    // them above the posts on layer 0.
    SetLayer(c.object, kCharacters - i);
  }
  mCorrect = true;
  SortLayers();
  FadeOutPiece(FindObject("cover_door"));
  mCoverReshowPending = true;
  // From here StepGame drives the parade like any right show, up to the return of the cover.
  mShowRunning = true;
}

}  // namespace Orvo
