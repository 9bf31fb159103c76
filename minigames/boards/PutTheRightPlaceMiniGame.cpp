// Put the right place: the deal, the selection and the exchange along an
// ellipse, the closing exchanges after the win, and the places saved and
// read back.

#include "minigames/boards/PutTheRightPlaceMiniGame.h"

#include <cmath>
#include <numbers>

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "minigames/common/Placement.h"
#include "scene/model/SceneRandom.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

// Swaps ten objects among ten fixed points until each is home. RestoreGame notes the scene's
// layout in mPlaces, shuffles the objects and then lays a valid saved arrangement over the
// shuffle. Two clicks in MouseUp start an exchange, which StepSwap carries on tick by tick; while
// mSwapping is set, input and the win test are held off. After OnWin the same exchange code,
// started by StartClosingSwap, takes the remaining objects home.
constexpr const char* kPlaceProperty = "_iPlaceIndex";
constexpr const char* kSwapSound = "LOC_23_SWAP";
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

// Refers to the object's live position: copy it before a PlaceAt if the old value is still needed.
const ScenePoint& PositionOf(const SceneObject& object) { return object.mCombinedTransform.mPosition; }

}  // namespace

PutTheRightPlaceMiniGame::PutTheRightPlaceMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("PutTheRightPlaceMiniGame");
}

void PutTheRightPlaceMiniGame::InitGame() {
  mPrefix = GetProperty(*this, "_sPrefix");
  mReady = true;
  for (int32_t i = 0; i < kObjectCount; ++i) {
    mObjects[i] = FindObject(FormatString("%sobject%i", mPrefix, i));
    mReady = mReady && mObjects[i] != nullptr;
  }
  mContainer = FindObject(mPrefix + "objects");
  if (!mReady) DebugLog("PutTheRightPlaceMiniGame %s: an object %sobject0..9 is missing; nothing to play", mId, mPrefix);
}

void PutTheRightPlaceMiniGame::SortLayers() {
  if (mContainer != nullptr) mContainer->SortChildrenByLayer();
}

void PutTheRightPlaceMiniGame::RestoreGame() {
  mWon = false;
  mSelected = -1;
  mSwapping = false;
  if (!mReady) return;
  // Must come before Deal, as the scene's layout is the only source of the home places.
  for (int32_t i = 0; i < kObjectCount; ++i) mPlaces[i] = PositionOf(*mObjects[i]);
  Deal();
  mLayerCounter = 0;
  for (SceneObject* object : mObjects) object->SetProperty("_iLayer", "0");
  SortLayers();
  // A won board stands solved: the closing exchanges may not have ended,
  // and leaving the location stores no places.
  if (GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished) {
    for (int32_t i = 0; i < kObjectCount; ++i) mObjects[i]->PlaceAt(mPlaces[i]);
    return;
  }
  std::array<int32_t, kObjectCount> saved{};
  if (!ReadSavedPlaces(&saved)) return;
  for (int32_t i = 0; i < kObjectCount; ++i) mObjects[i]->PlaceAt(mPlaces[saved[i]]);
}

// Goes through the objects in order and trades positions with one of index 0 to i, possibly
// itself. Object 3 is skipped as i and redrawn as j, so it keeps its place.
void PutTheRightPlaceMiniGame::Deal() {
  for (int32_t i = 0; i < kObjectCount; ++i) {
    if (i == kFixedObject) continue;
    int32_t j = 0;
    do {
      j = RandomBelow(gGameRandomSeed, i + 1);
    } while (j == kFixedObject);
    // Both points are copies; with references the first PlaceAt would overwrite the position the
    // second one needs.
    const ScenePoint atI = PositionOf(*mObjects[i]);
    const ScenePoint atJ = PositionOf(*mObjects[j]);
    mObjects[i]->PlaceAt(atJ);
    mObjects[j]->PlaceAt(atI);
  }
}

bool PutTheRightPlaceMiniGame::ReadSavedPlaces(std::array<int32_t, kObjectCount>* places) const {
  // No value on object 0: nothing was saved, the deal stands.
  if (GetProperty(*mObjects[0], kPlaceProperty).empty()) return false;
  std::array<bool, kObjectCount> taken{};
  for (int32_t i = 0; i < kObjectCount; ++i) {
    int32_t place = -1;
    // The last test works both ways: object 3 must be on place 3, and no other object may be. On
    // failure the array may be partly filled, so the caller uses it only after true.
    if (!ReadSavedIndex(*mObjects[i], kPlaceProperty, kObjectCount, &place) || taken[place] ||
        (i == kFixedObject) != (place == kFixedObject)) {
      DebugLog("PutTheRightPlaceMiniGame %s: the saved places are no arrangement of 0..9 with object 3 on place 3 "
               "(object %i: \"%s\"); the deal stands", mId, i, GetProperty(*mObjects[i], kPlaceProperty));
      return false;
    }
    taken[place] = true;
    (*places)[i] = place;
  }
  return true;
}

// An object between places gives 10, which is no valid index, so one such value makes the next
// load reject the whole saved set.
int32_t PutTheRightPlaceMiniGame::PlaceOf(int32_t object) const {
  for (int32_t k = 0; k < kObjectCount; ++k)
    if (WithinDistance(PositionOf(*mObjects[object]), mPlaces[k], kOnPlace)) return k;
  return kObjectCount;
}

void PutTheRightPlaceMiniGame::SaveState() {
  SceneBaseGame::SaveState();
  if (!mReady) return;
  // An object caught halfway would be saved as 10, so the running exchange is ended on its targets
  // first.
  if (mSwapping) LandSwap();
  for (int32_t i = 0; i < kObjectCount; ++i) mObjects[i]->SetProperty(kPlaceProperty, FormatString("%i", PlaceOf(i)));
}

int32_t PutTheRightPlaceMiniGame::ObjectAt(int32_t x, int32_t y) const {
  for (int32_t i = 0; i < kObjectCount; ++i)
    if (mObjects[i]->HitTest(x, y)) return i;
  return -1;
}

void PutTheRightPlaceMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!mReady || GetStatus() != kMiniGameActive || mSwapping) return;
  for (int32_t i = 0; i < kObjectCount; ++i) {
    // The selected object keeps its pulsing highlight; the hover test would replace it.
    if (i == mSelected) continue;
    SetHighlight(mObjects[i], mObjects[i]->HitTest(x, y));
  }
}

bool PutTheRightPlaceMiniGame::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!mReady || GetStatus() != kMiniGameActive || mSwapping) return false;
  const int32_t hit = ObjectAt(x, y);
  if (hit < 0) return false;
  if (mSelected < 0) {
    mSelected = hit;
    SetHighlight(mObjects[hit], true, true);
    return false;
  }
  PlayGameSound(kSwapSound);
  // When both clicks hit the same object, the ellipse has radius 0 and the exchange lands on the
  // next tick with nothing moved.
  StartSwap(mObjects[hit], mObjects[mSelected]);
  SetHighlight(mObjects[hit], false);
  SetHighlight(mObjects[mSelected], false);
  mSelected = -1;
  return false;
}

void PutTheRightPlaceMiniGame::StartSwap(SceneObject* b, SceneObject* a) {
  mSwapping = true;
  const ScenePoint& pa = PositionOf(*a);
  const ScenePoint& pb = PositionOf(*b);
  mSwapCentre = ScenePoint((pa.mX + pb.mX) / 2.0f, (pa.mY + pb.mY) / 2.0f);
  mLongRadius = mSwapCentre.Distance(pb);
  mShortRadius = mLongRadius * 0.33333334f;
  // Turns the long axis so that angle pi/2 lies on b's position and -pi/2 on a's. For b at 300,100
  // and a at 100,100 the centre is 200,100, the radii are 100 and 33.3 and the turn is pi/2.
  mSwapTurn = kHalfPi - std::atan2(pb.mY - mSwapCentre.mY, pb.mX - mSwapCentre.mX);
  mMoverB = Mover{b, pa, kHalfPi};
  mMoverA = Mover{a, pb, -kHalfPi};
  // The counter grows by two with each exchange, so the newest pair gets layers above those of
  // earlier ones, with a above b.
  b->SetProperty("_iLayer", FormatString("%i", mLayerCounter + 1));
  a->SetProperty("_iLayer", FormatString("%i", mLayerCounter + 2));
  mLayerCounter += 2;
  SortLayers();
}

void PutTheRightPlaceMiniGame::LandSwap() {
  mMoverB.object->PlaceAt(mMoverB.target);
  mMoverA.object->PlaceAt(mMoverA.target);
  mSwapping = false;
}

void PutTheRightPlaceMiniGame::StepSwap() {
  const float sinTurn = std::sin(mSwapTurn);
  const float cosTurn = std::cos(mSwapTurn);
  bool arrived = false;
  for (Mover* mover : {&mMoverB, &mMoverA}) {
    // Half a turn takes about 63 steps of 0.05. In the example at StartSwap, b passes 200,133.3
    // halfway and a passes 200,66.7.
    mover->angle += kSwapStep;
    const float s = std::sin(mover->angle);
    const float c = std::cos(mover->angle);
    mover->object->PlaceAt(ScenePoint(mLongRadius * s * sinTurn + mShortRadius * c * cosTurn + mSwapCentre.mX,
                                      mLongRadius * s * cosTurn - mShortRadius * c * sinTurn + mSwapCentre.mY));
    arrived = arrived || WithinDistance(PositionOf(*mover->object), mover->target, kOnPlace);
  }
  // The movers run on opposite halves of one ellipse and arrive together;
  // both land, so neither is left a rounding short of its place.
  if (arrived) LandSwap();
}

// Starts one exchange per call, for the first object off its place, with the object standing
// there. If object 0 is on place 4, 4 on 7 and 7 on 0, the first exchange brings 0 home and leaves
// 7 on place 4; the second brings both 4 and 7 home.
void PutTheRightPlaceMiniGame::StartClosingSwap() {
  for (int32_t i = 0; i < kObjectCount; ++i) {
    // Uses 3 px where the win test allows 5, so a winning board can still have objects to put
    // right here.
    if (WithinDistance(PositionOf(*mObjects[i]), mPlaces[i], kOnPlace)) continue;
    int32_t there = -1;
    for (int32_t j = 0; j < kObjectCount && there < 0; ++j)
      if (WithinDistance(PositionOf(*mObjects[j]), mPlaces[i], kOnPlace)) there = j;
    if (there < 0) {
      // Nothing stands on its place to make way: it goes straight home.
      mObjects[i]->PlaceAt(mPlaces[i]);
      continue;
    }
    StartSwap(mObjects[i], mObjects[there]);
    mWinTime += kClosingSwapTime;
    return;
  }
}

// The status is not tested, as the closing exchanges run after the game is won. An exchange still
// running at the win is finished before the first closing one starts.
void PutTheRightPlaceMiniGame::StepGame(float /*dt*/) {
  if (!mReady) return;
  if (mSwapping) {
    StepSwap();
  } else if (mWon) {
    StartClosingSwap();
  }
}

bool PutTheRightPlaceMiniGame::IsWon() {
  if (!mReady || mSwapping) return false;
  for (int32_t i = 0; i < kObjectCount; ++i)
    if (!WithinDistance(PositionOf(*mObjects[i]), mPlaces[i], kWinDistance)) return false;
  return true;
}

void PutTheRightPlaceMiniGame::OnWin() {
  mWon = true;
  if (mSelected >= 0 && mReady) SetHighlight(mObjects[mSelected], false);
  mSelected = -1;
}

}  // namespace Orvo
