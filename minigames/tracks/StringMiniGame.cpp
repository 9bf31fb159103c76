// The string game: the scatter and restore of the nodes, dragging and
// snapping, the string laid from node to node, the cyclic win test and the
// nodes eased onto the solution after a skip.

#include "minigames/tracks/StringMiniGame.h"

#include <cmath>
#include <string>

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "minigames/common/Placement.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

// A quarter turn, for the ease in StepGame: scaled by the tick it carries the sine from 0 up to 1.
constexpr double kHalfPi = 1.5707963267948966;

ScenePoint PositionOf(const SceneObject& object) { return object.mCombinedTransform.mPosition; }

std::string XProperty(int32_t i) { return FormatString("_fPosX%i", i); }
std::string YProperty(int32_t i) { return FormatString("_fPosY%i", i); }

}  // namespace

StringMiniGame::StringMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("StringMiniGame");
}

void StringMiniGame::InitGame() {
  mRect = FindObject("rect");
  mTemplate = FindObject("angle");
  mNodeTemplate = FindObject("node");
  mStrings = FindObject("strings");
  // The images to stretch are not part of this check: Build looks them up on the clones, and
  // RebuildString does without one that is null.
  mReady = mRect != nullptr && mTemplate != nullptr && mNodeTemplate != nullptr && mStrings != nullptr;
  for (int32_t i = 0; i < kNodes; ++i) {
    mSnaps[i] = FindObject(FormatString("snap%i", i));
    mReady = mReady && mSnaps[i] != nullptr;
  }
  mBuilt = false;
  if (!mReady) DebugLog("StringMiniGame %s: \"rect\", \"angle\", \"node\", \"strings\" or a snap 0..9 is missing", mId);
}

// The test is a box, not a circle: points 49 px apart on both axes are too close, while 50 px on
// one axis alone is enough. It reads segments 0 to n - 1, so these must already be placed; for n =
// 0 it is true at once.
bool StringMiniGame::ClearOfEarlier(int32_t n, const ScenePoint& p) const {
  for (int32_t k = 0; k < n; ++k) {
    const ScenePoint q = PositionOf(*mSegments[k]);
    if (std::fabs(q.mX - p.mX) < kScatterGap && std::fabs(q.mY - p.mY) < kScatterGap) return false;
  }
  return true;
}

ScenePoint StringMiniGame::DrawScatterPoint() {
  const SceneQuad quad = mRect->GetLocalQuad();
  const int32_t w = static_cast<int32_t>(quad.mCorners[1].mX - quad.mCorners[0].mX);
  const int32_t h = static_cast<int32_t>(quad.mCorners[3].mY - quad.mCorners[0].mY);
  const ScenePoint origin = PositionOf(*mRect);
  // Height, sign and width are drawn from the shared seed in this order; swapping the calls would
  // give another scatter for the same seed. The sign spreads the points above and below the origin
  // of "rect", while the width moves them to one side.
  const int32_t m = RandomBelow(gGameRandomSeed, h / 2);
  const int32_t s = RandomBelow(gGameRandomSeed, 2);
  const int32_t d = RandomBelow(gGameRandomSeed, w / 2);
  return ScenePoint(origin.mX + static_cast<float>(d), s == 0 ? origin.mY + static_cast<float>(m)
                                                              : origin.mY - static_cast<float>(m));
}

// Bead and segment i must stand on the same point: RebuildString lays the string from the
// segments, while the win test and the saving read the beads.
void StringMiniGame::PlaceNode(int32_t i, const ScenePoint& p) {
  SetCombinedPosition(*mNodeObjects[i], p);
  SetCombinedPosition(*mSegments[i], p);
}

// Hidden only until the game starts: a won or finished board shows its
// string and beads (laid on the solution by a skip) when it comes back.
bool StringMiniGame::StringShown() const { return GetStatus() != kMiniGameIdle; }

void StringMiniGame::Build() {
  const bool shown = StringShown();
  for (int32_t n = 0; n < kNodes; ++n) {
    ScenePoint p = DrawScatterPoint();
    int32_t draws = 1;
    // Works because the nodes before n were placed in earlier rounds of this loop. The first draw
    // is counted as well.
    while (!ClearOfEarlier(n, p) && draws < kMaxScatterDraws) {
      p = DrawScatterPoint();
      ++draws;
    }
    if (!ClearOfEarlier(n, p))
      DebugLog("StringMiniGame %s: no free spot in \"rect\" for node %i after %i draws; it keeps the last", mId, n,
               kMaxScatterDraws);
    const std::string segmentId = FormatString("stringAngle%i", n);
    const std::string nodeId = FormatString("node%i", n);
    // A second load on the same scene finds the clones of the first.
    mSegments[n] = mStrings->FindChild(segmentId);
    if (mSegments[n] == nullptr) mSegments[n] = mTemplate->Clone(segmentId, mStrings);
    mImages[n] = mSegments[n]->FindObject(segmentId + "_scale");
    mNodeObjects[n] = mStrings->FindChild(nodeId);
    if (mNodeObjects[n] == nullptr) mNodeObjects[n] = mNodeTemplate->Clone(nodeId, mStrings);
    PlaceNode(n, p);
    mSegments[n]->SetVisible(shown);
    mNodeObjects[n]->SetVisible(shown);
  }
  // Set once all clones exist, since the input, saving and stepping code uses them without null
  // checks as soon as this is true.
  mBuilt = true;
}

void StringMiniGame::RestoreGame() {
  // A board loaded past the idle state counts as started: Build makes its clones visible, so
  // StepGame need not do it.
  mStarted = StringShown();
  if (!mReady) return;
  // The scatter comes first, even with a saved game, so that a node the loop below does not reach
  // still has a place.
  Build();
  for (int32_t i = 0; i < kNodes; ++i) {
    // A saved position that is missing or no finite number ends the
    // restore, as a missing x does.
    float x = 0.0f;
    float y = 0.0f;
    if (!ReadSavedFloat(*this, XProperty(i), &x) || !ReadSavedFloat(*this, YProperty(i), &y)) {
      if (HasProperty(XProperty(i)))
        DebugLog("StringMiniGame %s: saved position of node %i is no number; the rest keep their scatter", mId, i);
      break;
    }
    PlaceNode(i, ScenePoint(x, y));
  }
  RebuildString();
  mDragged = -1;
  mSolutionStep = -1;
  // Without this reset a skip from before the load would start gliding nodes again.
  mWinRequested = false;
  mSolvedByPlay = false;
}

// Lays segment i from node i to the next one, with the modulo leading node 9 back to node 0.
// Moving one node changes two segments, its own and the one before it, so this must run after the
// nodes have been moved.
void StringMiniGame::RebuildString() {
  for (int32_t i = 0; i < kNodes; ++i) {
    const ScenePoint p = PositionOf(*mSegments[i]);
    const ScenePoint q = PositionOf(*mSegments[(i + 1) % kNodes]);
    const float dx = q.mX - p.mX;
    const float dy = q.mY - p.mY;
    if (mImages[i] != nullptr) {
      const SceneQuad quad = mImages[i]->GetLocalQuad();
      const float w = quad.mCorners[1].mX - quad.mCorners[0].mX;
      // An image without width cannot be stretched; it keeps its scale.
      if (w != 0.0f) mImages[i]->mBaseTransform.mScale = ScenePoint(std::sqrt(dx * dx + dy * dy) / w, 1.0f);
    }
    // The animated angle is taken off so that base and animated angle add up to the negated
    // direction of the next node.
    mSegments[i]->mBaseTransform.mAngle =
        -static_cast<float>(std::atan2(dy, dx)) - mSegments[i]->mAnimatedTransform.mAngle;
    mSegments[i]->UpdateTransformTree();
    mSegments[i]->SetIntProperty("_iLayer", 2 * i);
    // Segments get the even layers 0 to 18 and nodes 1 to 9 the odd ones 3 to 19, each just above
    // its own segment. Node 0 gets 20 instead of 1, or the last segment, on layer 18, would cover
    // it where the loop closes.
    mNodeObjects[i]->SetIntProperty("_iLayer", i == 0 ? 2 * kNodes : 2 * i + 1);
  }
  mStrings->SortChildrenByLayer();
}

// Among the nodes within reach the one on the highest layer wins, not the nearest: with nodes 2
// (layer 5) and 7 (layer 15) both in range, it returns 7. The layers are those RebuildString has
// set; -1 means no node is in reach.
int32_t StringMiniGame::NodeAt(int32_t x, int32_t y) const {
  const ScenePoint pointer(static_cast<float>(x), static_cast<float>(y));
  int32_t best = -1;
  int32_t bestLayer = 0;
  for (int32_t i = 0; i < kNodes; ++i) {
    if (!WithinDistance(mNodeObjects[i]->GetWorldOrigin(), pointer, kGrabRadius)) continue;
    const int32_t layer = mNodeObjects[i]->GetIntProperty("_iLayer");
    if (best < 0 || layer > bestLayer) {
      best = i;
      bestLayer = layer;
    }
  }
  return best;
}

bool StringMiniGame::PressGame(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!mBuilt || GetStatus() != kMiniGameActive) return false;
  const int32_t node = NodeAt(x, y);
  if (node < 0) return false;
  mDragged = node;
  const ScenePoint pointer = ScreenToParent(*mNodeObjects[node], x, y);
  const ScenePoint at = PositionOf(*mNodeObjects[node]);
  // Keeps the node from jumping to the pointer: grabbed at x = 90 while it stands at 100, it has
  // an offset of 10 and goes to 130 when the pointer reaches 120.
  mDragOffset = ScenePoint(at.mX - pointer.mX, at.mY - pointer.mY);
  SetHighlight(mNodeObjects[node], false);
  return false;
}

void StringMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!mBuilt || GetStatus() != kMiniGameActive || !IsInGameArea(x, y)) return;
  if (mDragged >= 0) {
    const ScenePoint pointer = ScreenToParent(*mNodeObjects[mDragged], x, y);
    const ScenePoint wanted(pointer.mX + mDragOffset.mX, pointer.mY + mDragOffset.mY);
    // The snaps are measured from where the pointer wants the node, not from where it stands, so a
    // snapped node comes loose once the pointer has led it beyond the radius. If two snaps are in
    // range, the lower number wins.
    for (int32_t s = 0; s < kNodes; ++s) {
      if (!WithinDistance(PositionOf(*mSnaps[s]), wanted, kSnapRadius)) continue;
      PlaceNode(mDragged, PositionOf(*mSnaps[s]));
      PlayGameSound("LOC_4_SNAP");
      RebuildString();
      return;
    }
    PlaceNode(mDragged, wanted);
    RebuildString();
    return;
  }
  const int32_t hovered = NodeAt(x, y);
  for (int32_t i = 0; i < kNodes; ++i) SetHighlight(mNodeObjects[i], i == hovered);
}

bool StringMiniGame::MouseUp(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  if (GetStatus() != kMiniGameActive) return false;
  // The nodes are written at every drop.
  if (mDragged >= 0) WriteNodePositions();
  mDragged = -1;
  return false;
}

void StringMiniGame::SaveState() {
  // A save ends the drag, and a node in the hand is kept where it was last placed.
  mDragged = -1;
  WriteNodePositions();
}

void StringMiniGame::WriteNodePositions() {
  if (!mBuilt) return;
  // Won by a skip, the nodes still gliding onto their snaps are written
  // there: the board comes back solved. A won board that already stands
  // solved (laid by the player, perhaps turned, or by a finished skip)
  // keeps its own order, on every visit.
  const bool skipped = (GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished) && !StandsSolved();
  for (int32_t i = 0; i < kNodes; ++i) {
    // In the skipped case node i belongs on kCycle[i], the same goal as the glide in StepGame:
    // node 2 is written at snap 7.
    const ScenePoint p = skipped ? PositionOf(*mSnaps[kCycle[i]]) : PositionOf(*mNodeObjects[i]);
    SetFloatProperty(XProperty(i), p.mX);
    SetFloatProperty(YProperty(i), p.mY);
  }
}

bool StringMiniGame::OnSnap(int32_t node, int32_t snap) const {
  return WithinDistance(mNodeObjects[node]->GetWorldOrigin(), mSnaps[snap]->GetWorldOrigin(), kSnapRadius);
}

bool StringMiniGame::LoopFrom(int32_t start, int32_t direction) const {
  for (int32_t k = 0; k < kNodes; ++k) {
    // Adding kNodes before the second modulo keeps the index in 0..9 when walking backwards: start
    // 2, direction -1 and k = 5 give -3, which becomes 7, so node 5 must be on snap 5.
    const int32_t at = ((start + direction * k) % kNodes + kNodes) % kNodes;
    if (!OnSnap(k, kCycle[at])) return false;
  }
  return true;
}

// Node 0 fixes the start, then both directions are tried. With node 0 on snap 4 the start is 3,
// and node 1 must be on snap 8 going forwards or on snap 7 going backwards.
bool StringMiniGame::StandsSolved() const {
  if (!mBuilt) return false;
  int32_t start = -1;
  for (int32_t i = 0; i < kNodes && start < 0; ++i)
    if (OnSnap(0, kCycle[i])) start = i;
  if (start < 0) return false;
  return LoopFrom(start, -1) || LoopFrom(start, 1);
}

bool StringMiniGame::IsWon() {
  if (mDragged >= 0 || !StandsSolved()) return false;
  // Keeps StepGame from gliding after a win by play: a turned or reversed solution is right, yet
  // its nodes are off the snaps the glide would take them to.
  mSolvedByPlay = true;
  return true;
}

void StringMiniGame::OnWin() {
  mWinRequested = true;
  WriteNodePositions();
}

void StringMiniGame::StepGame(float /*dt*/) {
  if (!mBuilt) return;
  if (!mStarted && GetStatus() == kMiniGameActive) {
    mStarted = true;
    for (int32_t i = 0; i < kNodes; ++i) {
      mSegments[i]->SetVisible(true);
      mNodeObjects[i]->SetVisible(true);
    }
  }
  // Picks the first node that is off its goal whenever no glide is under way, so the nodes move
  // one by one; once all are in place no step is chosen. The first tick of a glide runs in this
  // same call.
  if (mSolutionStep < 0 && mWinRequested && !mSolvedByPlay) {
    for (int32_t i = 0; i < kNodes; ++i) {
      if (OnSnap(i, kCycle[i])) continue;
      mSolutionStep = i;
      mStepStart = PositionOf(*mNodeObjects[i]);
      mStepEnd = PositionOf(*mSnaps[kCycle[i]]);
      mStepTick = 0;
      // Added once for each node that has to glide, so four nodes off their snaps add 1000.
      mWinTime += 250;
      break;
    }
  }
  if (mSolutionStep < 0) return;
  ++mStepTick;
  // Fast at first and slow at the end: tick 25 gives about 0.71 of the way and tick 50 gives 1.
  // The factor 0.02 is one over kSolutionTicks, so the two must change together.
  const float e = static_cast<float>(std::sin(static_cast<double>(mStepTick) * kHalfPi * 0.02));
  PlaceNode(mSolutionStep, ScenePoint(mStepStart.mX + e * (mStepEnd.mX - mStepStart.mX),
                                      mStepStart.mY + e * (mStepEnd.mY - mStepStart.mY)));
  RebuildString();
  if (mStepTick == kSolutionTicks) mSolutionStep = -1;
}

}  // namespace Orvo
