// The three circles: turns that carry the objects along the ellipses and
// hand them from circle to circle at the crossings, and the reload that
// snaps them back onto the slots.

#include "minigames/turning/CirclesMiniGame.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/Placement.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/controls/SceneButton.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

constexpr float kCirclesPi = std::numbers::pi_v<float>;
// The snap's candidates reach 0.1 rad short of pi and no further.
constexpr float kSnapReach = 0.1f;

// Each object carries one such flag per circle, so at a crossing it can have more than one set.
std::string CircleFlag(int32_t circle) { return FormatString("_bCircle%i", circle); }

}  // namespace

CirclesMiniGame::CirclesMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("CirclesMiniGame");
}

void CirclesMiniGame::InitGame() {
  for (int32_t i = 0; i < kObjectCount; ++i) mObjects[i] = FindObject(FormatString("object%i", i));
  for (int32_t c = 0; c < kCircleCount; ++c) {
    mCircles[c] = FindObject(FormatString("circle%i", c));
    mSlotCount[c] = 0;
    mAspect[c] = 1.0f;
    mHalfAxes[c] = ScenePoint();
    if (mCircles[c] == nullptr) continue;
    ParseInt(GetProperty(*mCircles[c], "_iObjectsOnCircle"), &mSlotCount[c]);
    const SceneQuad quad = mCircles[c]->GetLocalQuad();
    const float width = quad.mCorners[1].mX - quad.mCorners[0].mX;
    const float height = quad.mCorners[3].mY - quad.mCorners[0].mY;
    mHalfAxes[c] = ScenePoint(width / 2, height / 2);
    // The aspect lets a click turn a position back into an ellipse angle; a quad without width
    // gets 1 to avoid dividing by zero.
    mAspect[c] = width != 0.0f ? height / width : 1.0f;
  }
  // An object that is not a SceneButton becomes null here and is passed over wherever the buttons
  // are used.
  for (int32_t b = 0; b < kButtonCount; ++b)
    mButtons[b] = dynamic_cast<SceneButton*>(FindObject(FormatString("gameButton%i", b)));
  mButtonsEnabled = true;
}

ScenePoint CirclesMiniGame::CircleCentre(int32_t circle) const {
  return mCircles[circle] != nullptr ? mCircles[circle]->mCombinedTransform.mPosition : ScenePoint();
}

// The angle is the ellipse's parameter, not the direction seen from the centre: with half axes 200
// and 100, 45 degrees gives the offset (141, 71), which is seen at about 27 degrees.
ScenePoint CirclesMiniGame::EllipsePoint(int32_t circle, float angle) const {
  const ScenePoint centre = CircleCentre(circle);
  return ScenePoint(centre.mX + std::cos(angle) * mHalfAxes[circle].mX, centre.mY + std::sin(angle) * mHalfAxes[circle].mY);
}

void CirclesMiniGame::SetOnEllipse(int32_t object, int32_t circle, float angle) {
  if (mObjects[object] != nullptr) SetCombinedPosition(*mObjects[object], EllipsePoint(circle, angle));
}

// Reads the stored flag, not the position, so the answer does not change while an object is
// carried through a crossing.
bool CirclesMiniGame::OnCircle(int32_t object, int32_t circle) const {
  return mObjects[object] != nullptr && GetProperty(*mObjects[object], CircleFlag(circle)) == "1";
}

float CirclesMiniGame::SnappedAngle(int32_t circle, float angle) const {
  float best = 0.0f;
  if (mSlotCount[circle] <= 0) return best;
  const float spacing = 2.0f * kCirclesPi / static_cast<float>(mSlotCount[circle]);
  // The reach lets k = n in despite rounding, so that pi is a candidate as well as -pi. With 4
  // slots an angle of 3.0 snaps to pi; from -pi it would be over 6 rad away.
  for (int32_t k = 0; -kCirclesPi + static_cast<float>(k) * spacing - kSnapReach < kCirclesPi; ++k) {
    const float candidate = -kCirclesPi + static_cast<float>(k) * spacing;
    if (std::fabs(candidate - angle) < std::fabs(best - angle)) best = candidate;
  }
  return best;
}

void CirclesMiniGame::WriteMembership(int32_t object) {
  if (mObjects[object] != nullptr) WriteMembershipAt(object, mObjects[object]->mCombinedTransform.mPosition);
}

// Takes the point as an argument because OnWin passes places the objects have not reached yet. An
// object at a crossing gets "1" for both circles, and from then on a turn of either carries it.
void CirclesMiniGame::WriteMembershipAt(int32_t object, const ScenePoint& at) {
  SceneObject* piece = mObjects[object];
  if (piece == nullptr) return;
  for (int32_t c = 0; c < kCircleCount; ++c) {
    const ScenePoint centre = CircleCentre(c);
    const float a = std::atan2(at.mY - centre.mY, at.mX - centre.mX);
    piece->SetProperty(CircleFlag(c), at.Distance(EllipsePoint(c, a)) <= kOnCircle ? "1" : "0");
  }
}

// ---- Reload ----

void CirclesMiniGame::RestoreGame() {
  for (int32_t i = 0; i < kObjectCount; ++i) {
    SceneObject* piece = mObjects[i];
    if (piece == nullptr) continue;
    bool onAny = false;
    for (int32_t c = 0; c < kCircleCount; ++c) onAny = onAny || OnCircle(i, c);
    const bool saved = !GetProperty(*piece, "_fLocalPosX").empty() && !GetProperty(*piece, "_fLocalPosY").empty();
    ScenePoint at;
    const bool placed = saved && ReadSavedFloat(*piece, "_fLocalPosX", &at.mX) && ReadSavedFloat(*piece, "_fLocalPosY", &at.mY);
    // An object with a flag set but no saved position matches neither branch: it stays where the
    // scene puts it, with its flags as they are.
    if (onAny && placed) {
      SetCombinedPosition(*piece, at);
    } else if (!onAny || saved) {
      // On no circle, or a position that is no pair of numbers: the scene
      // file's slot, on the circles that pass there.
      WriteMembership(i);
    }
  }
  for (int32_t c = 0; c < kCircleCount; ++c) {
    // A circle without slots has nothing to snap to (and never turns).
    if (mSlotCount[c] <= 0) continue;
    const ScenePoint centre = CircleCentre(c);
    for (int32_t i = 0; i < kObjectCount; ++i) {
      if (!OnCircle(i, c)) continue;
      // Read again for each circle: an object on two circles is snapped to the first and then,
      // from there, to the second, which has the last word.
      const ScenePoint at = mObjects[i]->mCombinedTransform.mPosition;
      SetOnEllipse(i, c, SnappedAngle(c, std::atan2(at.mY - centre.mY, at.mX - centre.mX)));
    }
  }
  // A turn is not resumed; the objects stand where WriteObject last recorded them.
  mTurningCircle = -1;
  if (GetStatus() != kMiniGameActive) {
    mButtonsEnabled = false;
    for (SceneButton* button : mButtons)
      if (button != nullptr) button->SetState(SceneButton::kDisabled, true);
  }
}

// ---- Turns ----

void CirclesMiniGame::OnButtonClicked(const std::string& name) {
  SceneBaseGame::OnButtonClicked(name);
  // A second turn would replace mTurnLeft and the angles of the one under way, so clicks wait for
  // its end.
  if (mTurningCircle >= 0) return;
  for (int32_t b = 0; b < kButtonCount; ++b) {
    if (mButtons[b] == nullptr || mButtons[b]->mId != name) continue;
    const int32_t c = CirclesGameButtonCircle[b];
    if (mSlotCount[c] <= 0) return;
    PlayGameSound("LOC_13_BIG_MECH");
    mTurningCircle = c;
    mTurnLeft = static_cast<float>(CirclesGameButtonDirection[b]) * 2.0f * kCirclesPi / static_cast<float>(mSlotCount[c]);
    const ScenePoint centre = CircleCentre(c);
    for (int32_t i = 0; i < kObjectCount; ++i) {
      if (mObjects[i] == nullptr) continue;
      const ScenePoint at = mObjects[i]->mCombinedTransform.mPosition;
      // Scaling x by height / width undoes the ellipse: the offset (141, 71) on half axes 200 and
      // 100 becomes (71, 71), and the angle is 45 degrees again, the one EllipsePoint needs to
      // start the turn without a jump.
      mAngle[i] = std::atan2(at.mY - centre.mY, (at.mX - centre.mX) * mAspect[c]);
    }
    return;
  }
}

void CirclesMiniGame::StepGame(float /*dt*/) {
  // RestoreGame disables the buttons of a game that is not active; they come back once, on the
  // first tick that finds it active.
  if (!mButtonsEnabled && GetStatus() == kMiniGameActive) {
    mButtonsEnabled = true;
    for (SceneButton* button : mButtons)
      if (button != nullptr) button->SetState(SceneButton::kNormal, true);
  }
  if (mTurningCircle < 0) return;
  float step = mTurnLeft >= 0.0f ? kTurnStep : -kTurnStep;
  bool last = false;
  // The last step is exactly what is left, so the steps add up to one slot.
  if (std::fabs(mTurnLeft) < kTurnStep) {
    step = mTurnLeft;
    last = true;
  }
  mTurnLeft -= step;
  for (int32_t i = 0; i < kObjectCount; ++i) {
    if (!OnCircle(i, mTurningCircle)) continue;
    mAngle[i] += step;
    SetOnEllipse(i, mTurningCircle, mAngle[i]);
  }
  if (!last) return;
  mTurningCircle = -1;
  // Flags are rewritten only now, for all objects: this is where one that stopped at a crossing
  // joins the other circle, while those that merely passed through stay with their own.
  for (int32_t i = 0; i < kObjectCount; ++i)
    if (mObjects[i] != nullptr) WriteObject(i, mObjects[i]->mCombinedTransform.mPosition);
}

// The object must not be null; the callers check. Despite the property names, the values are
// combined coordinates, and RestoreGame applies them as such.
void CirclesMiniGame::WriteObject(int32_t object, const ScenePoint& at) {
  WriteMembershipAt(object, at);
  mObjects[object]->SetFloatProperty("_fLocalPosX", at.mX);
  mObjects[object]->SetFloatProperty("_fLocalPosY", at.mY);
}

void CirclesMiniGame::OnWin() {
  // A skip in the middle of a turn lets the turn run out; the objects are
  // written where it ends, so a visit elsewhere before then brings the
  // board back as it will stand.
  if (mTurningCircle < 0) return;
  for (int32_t i = 0; i < kObjectCount; ++i) {
    if (mObjects[i] == nullptr) continue;
    // The angle reached plus the turn left is where the object will stop; objects off the turning
    // circle are already in their final place.
    const ScenePoint at = OnCircle(i, mTurningCircle) ? EllipsePoint(mTurningCircle, mAngle[i] + mTurnLeft)
                                                      : mObjects[i]->mCombinedTransform.mPosition;
    WriteObject(i, at);
  }
}

// Won when objects 4 to 7 lie on the horizontal line through the centre of circle 0 with x not
// decreasing. Values of 100, 160, 220, 280 pass; 100, 220, 160, 280 fail at object 6. During a
// turn the answer is no, as objects may just be passing the line.
bool CirclesMiniGame::IsWon() {
  if (mTurningCircle >= 0) return false;
  const float line = CircleCentre(0).mY;
  float previousX = 0.0f;
  for (int32_t i = 4; i <= 7; ++i) {
    if (mObjects[i] == nullptr) return false;
    const ScenePoint at = mObjects[i]->mCombinedTransform.mPosition;
    if (std::fabs(at.mY - line) > kOnCircle || (i > 4 && at.mX < previousX)) return false;
    previousX = at.mX;
  }
  return true;
}

}  // namespace Orvo
