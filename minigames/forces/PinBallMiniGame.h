#pragma once

// Game type "game_pin_ball" (type id 88): a pinball table seen from above.
// The player pulls the ball "ball" down (0 to 100 px below where it rests)
// and lets go; more than 20 px launches it ("LOC2_1_PINBALL_START") up the
// channel between "left_sub" and "right_sub", whose inner edges stretch
// with it, onto a table without gravity, where it bounces off the knights
// "knight_<i>" ("LOC2_1_PINBALL_REBOUND" once per knight until another is
// hit). A click on a knight turns it by -45, +45, +45, -45 degrees in turn
// ("LOC2_1_PINBALL_ROTATE"). When the ball touches the outer wall (points
// "v<i>out" of "field_perimeter") it drops to the lower level: smaller, its
// shadow "ball_shadow" gone, under gravity inside the inner wall ("v<i>"),
// rolling ("LOC2_1_PINBALL_DOWN", looping) into the finish hole ("d<i>" of
// "finish_hole": won) or the start hole ("s<i>" of "start_hole": the table
// is reset in the same tick). The finish hole catches the ball in every
// state. Each wall is symmetric about x = 0 of the game's space: its points
// give one half, mirrored for the other. Pulling loops
// "LOC2_1_PINBALL_PREPARE" until 100 ms after the last move.
//
// A table without "field_perimeter" or "start_hole", or whose walls or
// start hole cannot be built (see PinBallPhysics.h), stays inert and is won
// only by Skip. Nothing of the play is saved: a table entered again starts
// at rest. A won (or skipped) table is written at the win, on the game:
// each knight's turn step "_iKnightStep<i>", the ball's place "_fBallX",
// "_fBallY", "_fBallAngle", "_fBallScale", whether ball and shadow show
// ("_bBallShown", "_bShadowShown") and the play state "_iBallState"; a later
// visit shows the table so (values out of range leave that part as the
// scene has it).
// The physics steps 0.01 s per update with 10 velocity and 10 position
// iterations, so the same input gives the same run.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "scene/model/SceneGeometry.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

// 0 resting, 1 pulled, 2 launched, 3 past the gate, 4 dropping, 5 in the
// start hole, 6 in the finish hole.
enum PinBallPlayState : int32_t {
  kPinBallResting = 0,
  kPinBallPulled = 1,
  kPinBallLaunched = 2,
  kPinBallPastGate = 3,
  kPinBallDropping = 4,
  kPinBallInStartHole = 5,
  kPinBallInFinishHole = 6,
};

class PinBallMiniGame : public SceneBaseGame, public b2ContactListener {
 public:
  static constexpr int32_t kTypeId = kTypeGamePinBall;
  // A release further below the rest line than this launches.
  static constexpr float kLaunchPull = 20.0f;
  // The pull follows the pointer this far below the rest line.
  static constexpr float kLongestPull = 100.0f;
  static constexpr float kShadowOffset = 12.0f;
  static constexpr float kDroppedScale = 0.6f;
  // The turn table of a knight, degrees.
  static constexpr std::array<float, 4> kKnightTurns = {-45.0f, 45.0f, 45.0f, -45.0f};
  // At most this many points a chain and knights a table: counts are scene
  // data.
  static constexpr int32_t kMostPoints = 1024;

  PinBallMiniGame(AnimationCore* owner, bool init);
  ~PinBallMiniGame() override;

  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override { return mState == kPinBallInFinishHole; }

  void BeginContact(b2Contact* contact) override;

  // ---- Read by the tests ----
  PinBallPlayState GetState() const { return mState; }
  bool IsInert() const { return mInert; }
  ScenePoint GetStartPoint() const { return mStartPoint; }
  // The ball body's position in pixels of the game's space.
  ScenePoint GetBallPosition() const;

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;
  void OnWin() override;

 private:
  void ResetBall();
  void BuildWalls();
  void BuildKnights();
  void BuildHoles();
  // A closed chain through "<format>" points, mirrored when asked; null
  // (and a debug-log line) when it cannot be built.
  b2Body* BuildChainBody(const char* what, int32_t count, const char* format, bool mirrored, const b2FixtureDef& settings);
  void TurnKnight(size_t index);
  void UpdatePlunger(bool follow);
  void DropBall();
  void ResetTable();
  void SyncBall();
  ScenePoint ToGameSpace(int32_t x, int32_t y) const;

  SceneObject* mBall = nullptr;
  SceneObject* mShadow = nullptr;
  SceneObject* mLeftLauncher = nullptr;
  SceneObject* mRightLauncher = nullptr;
  std::vector<SceneObject*> mKnights;
  std::vector<int32_t> mKnightSteps;
  // Each knight's angle when the table was built: a turn sets the angle
  // from it, so four turns come back to it exactly.
  std::vector<float> mKnightStartAngles;
  int32_t mPrepareSoundMs = 0;
  int32_t mLastKnight = -1;
  PinBallPlayState mState = kPinBallResting;
  SceneQuad mLeftQuad;
  SceneQuad mRightQuad;
  bool mContactFlag = false;
  ScenePoint mStartPoint;
  bool mInert = false;
  std::unique_ptr<b2World> mWorld;
  b2Body* mInnerWall = nullptr;
  b2Body* mOuterWall = nullptr;
  b2Body* mBallBody = nullptr;
  b2Body* mFinishHole = nullptr;
  b2Body* mStartHole = nullptr;
  std::vector<b2Body*> mKnightBodies;
};

}  // namespace Orvo
