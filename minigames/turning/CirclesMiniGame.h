#pragma once

// Game type "game_circles" (type id 77): ten objects "object0".."object9" on
// three overlapping circles "circle0".."circle2" (ellipses round each
// circle's position, its local quad's half width and half height across
// and down), each with "_iObjectsOnCircle" slots. Four buttons
// "gameButton0".."gameButton3" turn circle 0 forwards, circle 2 forwards,
// circle 2 back and circle 1 back by one slot at 0.01 rad a tick
// ("LOC_13_BIG_MECH"), carrying every object on that circle, those at the
// crossings too; after a turn an object belongs to each circle whose
// ellipse passes within 30 px of it. Won when objects 4, 5, 6 and 7 stand
// left to right within 30 px of the line across circle 0's centre.
//
// Saved, on each object: "_bCircle0".."_bCircle2" ("1" on that circle) and
// "_fLocalPosX", "_fLocalPosY" ("%f"), written after every turn (and at a
// win or skip in the middle of one, where that turn will end). A reload
// puts each object at its saved position snapped onto the slots of its
// circles; one whose saved set names no circle, or whose saved position is
// no pair of finite numbers, stays at its scene-file slot (and belongs to
// the circles that pass there). A circle without slots never turns and
// snaps nothing.

#include <array>
#include <cstdint>

#include "scene/model/SceneGeometry.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class SceneButton;

// The circle each game button turns, and which way: +1 clockwise on screen.
inline constexpr int32_t CirclesGameButtonCircle[4] = {0, 2, 2, 1};
inline constexpr int32_t CirclesGameButtonDirection[4] = {1, 1, -1, -1};

class CirclesMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameCircles;
  static constexpr int32_t kCircleCount = 3;
  static constexpr int32_t kObjectCount = 10;
  static constexpr int32_t kButtonCount = 4;
  static constexpr float kTurnStep = 0.01f;
  // An object belongs to a circle whose ellipse passes this near.
  static constexpr float kOnCircle = 30.0f;

  CirclesMiniGame(AnimationCore* owner, bool init);

  void OnButtonClicked(const std::string& name) override;
  bool IsWon() override;
  // A circle still turning: its objects count once it stops.
  bool IsMoveUnderWay() const override { return mTurningCircle >= 0; }

  bool IsTurning() const { return mTurningCircle >= 0; }
  // The point of the circle's ellipse at the angle.
  ScenePoint EllipsePoint(int32_t circle, float angle) const;
  ScenePoint CircleCentre(int32_t circle) const;

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  bool OnCircle(int32_t object, int32_t circle) const;
  void SetOnEllipse(int32_t object, int32_t circle, float angle);
  // "_bCircle<c>" of the object from where it stands: within 30 px.
  void WriteMembership(int32_t object);
  void WriteMembershipAt(int32_t object, const ScenePoint& at);
  // The object's circles and position as saved, for it standing there.
  void WriteObject(int32_t object, const ScenePoint& at);
  float SnappedAngle(int32_t circle, float angle) const;

  std::array<SceneObject*, kCircleCount> mCircles{};
  std::array<int32_t, kCircleCount> mSlotCount{};
  std::array<float, kCircleCount> mAspect{};
  std::array<ScenePoint, kCircleCount> mHalfAxes{};
  std::array<SceneObject*, kObjectCount> mObjects{};
  std::array<SceneButton*, kButtonCount> mButtons{};
  int32_t mTurningCircle = -1;
  float mTurnLeft = 0.0f;
  std::array<float, kObjectCount> mAngle{};
  bool mButtonsEnabled = true;
};

}  // namespace Orvo
