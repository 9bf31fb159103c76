// The pinball table: its bodies built from the scene, the pull and the
// launch, the knights turned by clicks, and the tick that steps the world
// and plays the states through.

#include "minigames/forces/PinBallMiniGame.h"

#include <cmath>
#include <numbers>

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/Placement.h"
#include "minigames/forces/PinBallPhysics.h"
#include "scene/animation/SceneAnimation.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/drawables/ScenePolygonKey.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

using pinball::ToPhysics;
using pinball::ToPixels;

// Seconds per world step. StepGame makes one such step a call and ignores the elapsed time it is
// given, so the ball's speed depends on how often the game is ticked. The prepare sound counts
// down 10 ms a call on the same footing.
constexpr float kStep = 0.01f;
constexpr int32_t kVelocityIterations = 10;
constexpr int32_t kPositionIterations = 10;
constexpr float kChainRadius = 0.01f;
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
constexpr const char* kPrepareSound = "LOC2_1_PINBALL_PREPARE";
constexpr const char* kDownSound = "LOC2_1_PINBALL_DOWN";
// The table as the win left it, kept on the game (the pieces are sprites,
// whose properties the location does not keep).
constexpr const char* kBallX = "_fBallX";
constexpr const char* kBallY = "_fBallY";
constexpr const char* kBallAngle = "_fBallAngle";
constexpr const char* kBallScale = "_fBallScale";
constexpr const char* kBallShown = "_bBallShown";
constexpr const char* kShadowShown = "_bShadowShown";
constexpr const char* kBallState = "_iBallState";
// Numbered by position in mKnights, not by the scene's knight number. With "knight_1" left out,
// "knight_2" is saved as step 1.
constexpr const char* kKnightStep = "_iKnightStep%i";

// The knight's outline in its own frame, metres.
const b2Vec2 kKnightOutline[] = {{-0.15f, -0.45f}, {0.15f, -0.15f}, {0.0f, 0.0f},  {0.32f, -0.2f},
                                     {0.45f, -0.25f},  {0.45f, 0.25f},  {0.32f, 0.2f}, {0.0f, 0.0f},
                                     {0.15f, 0.15f},   {-0.15f, 0.45f}, {-0.05f, 0.0f}};

ScenePoint CombinedPosition(const SceneObject& object) { return object.mCombinedTransform.mPosition; }

void SetEnabled(b2Body* body, bool enabled) {
  if (body != nullptr) body->SetEnabled(enabled);
}

// Sets both axes alike. The transforms are brought up to date at once because ResetBall works out
// the ball's radius from the combined scale straight after a change.
void SetBaseScale(SceneObject& object, float scale) {
  object.mBaseTransform.mScale = ScenePoint(scale, scale);
  object.UpdateTransformTree();
}

// The first key of the object's current animation, when it carries a quad.
ScenePolygonKey* FirstQuadKey(const SceneObject& object) {
  SceneAnimation* animation = object.GetCurrentAnimation();
  return animation != nullptr ? dynamic_cast<ScenePolygonKey*>(animation->GetFirstKey()) : nullptr;
}

// Cuts the scene's "_count" off at kMostPoints but passes zero and negative counts on. The callers
// must deal with those before sizing a vector from the result; the knights' loop simply does not
// run.
int32_t CountOf(SceneObject* holder, const char* what) {
  const int32_t count = holder->GetIntProperty("_count", 0);
  if (count > PinBallMiniGame::kMostPoints) {
    DebugLog("PinBallMiniGame: %s has %i points; the first %i are taken", what, count, PinBallMiniGame::kMostPoints);
    return PinBallMiniGame::kMostPoints;
  }
  return count;
}

}  // namespace

PinBallMiniGame::PinBallMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("PinBallMiniGame");
  mWorld = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
  mWorld->SetContactListener(this);
}

PinBallMiniGame::~PinBallMiniGame() = default;

ScenePoint PinBallMiniGame::ToGameSpace(int32_t x, int32_t y) const {
  return WorldToLocal(ScenePoint(static_cast<float>(x), static_cast<float>(y)));
}

ScenePoint PinBallMiniGame::GetBallPosition() const {
  return mBallBody != nullptr ? ToPixels(mBallBody->GetPosition()) : ScenePoint();
}

// The old bodies die with the old world, so the pointers to them are cleared before ResetBall
// runs. Otherwise ResetBall would ask the new world to destroy a body of the old one. The listener
// belongs to a world and has to be set again on the new one.
void PinBallMiniGame::InitGame() {
  // Every reset of the host builds the table afresh.
  mWorld = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
  mWorld->SetContactListener(this);
  mInnerWall = mOuterWall = mBallBody = mFinishHole = mStartHole = nullptr;
  mKnights.clear();
  mKnightSteps.clear();
  mKnightStartAngles.clear();
  mKnightBodies.clear();
  mContactFlag = false;
  mLastKnight = -1;
  ResetBall();
  BuildWalls();
  BuildKnights();
  BuildHoles();
  mState = kPinBallResting;
  // Knights and a finish hole are not required here. Past this check the play code uses mBall and
  // mBallBody without testing them, since ResetBall makes a body whenever it finds the ball.
  mInert = mBall == nullptr || mInnerWall == nullptr || mOuterWall == nullptr || mStartHole == nullptr;
  if (mInert) DebugLog("PinBallMiniGame %s: no ball, walls or start hole to play with; the table stays still", mId);
}

void PinBallMiniGame::OnWin() {
  // Nothing moves once the table is won (or skipped): the knights and the
  // ball are written as they stand, for a later visit to show them so.
  for (size_t i = 0; i < mKnights.size(); ++i)
    SetIntProperty(FormatString(kKnightStep, static_cast<int32_t>(i)), mKnightSteps[i]);
  SetIntProperty(kBallState, mState);
  if (mBall == nullptr) return;
  SetFloatProperty(kBallX, CombinedPosition(*mBall).mX);
  SetFloatProperty(kBallY, CombinedPosition(*mBall).mY);
  SetFloatProperty(kBallAngle, GetCombinedAngle(*mBall));
  SetFloatProperty(kBallScale, mBall->mBaseTransform.mScale.mX);
  SetProperty(kBallShown, mBall->mBaseTransform.mVisible ? "1" : "0");
  SetProperty(kShadowShown, mShadow != nullptr && mShadow->mBaseTransform.mVisible ? "1" : "0");
}

void PinBallMiniGame::RestoreGame() {
  if (GetStatus() != kMiniGameWon && GetStatus() != kMiniGameFinished) return;
  // A saved step is the number of turns already made: step 2 adds kKnightTurns[0] and
  // kKnightTurns[1] to the start angle. Only the sprites are turned here, not their bodies,
  // because the world is not stepped unless the game is active.
  for (size_t i = 0; i < mKnights.size(); ++i) {
    int32_t step = 0;
    if (!ReadSavedIndex(*this, FormatString(kKnightStep, static_cast<int32_t>(i)), kKnightTurns.size(), &step))
      continue;
    float turned = 0.0f;
    for (int32_t s = 0; s < step; ++s) turned += kKnightTurns[s];
    SetCombinedAngle(*mKnights[i], mKnightStartAngles[i] + turned * kDegrees);
    mKnightSteps[i] = step;
  }
  ScenePoint at;
  float angle = 0.0f;
  float scale = 1.0f;
  bool ballShown = true;
  bool shadowShown = true;
  int32_t state = kPinBallResting;
  // All or nothing: the values are read into locals first, so one missing or malformed value
  // leaves the ball just as the scene placed it. A missing ball ends the chain before anything is
  // read.
  const bool saved = mBall != nullptr && ReadSavedFloat(*this, kBallX, &at.mX) &&
                     ReadSavedFloat(*this, kBallY, &at.mY) && ReadSavedFloat(*this, kBallAngle, &angle) &&
                     ReadSavedFloat(*this, kBallScale, &scale) && ReadSavedFlag(*this, kBallShown, &ballShown) &&
                     ReadSavedFlag(*this, kShadowShown, &shadowShown) &&
                     ReadSavedInt(*this, kBallState, kPinBallResting, kPinBallInFinishHole, &state);
  // The ball is only ever made smaller.
  if (!saved || scale <= 0.0f || scale > 1.0f) return;
  SetBaseScale(*mBall, scale);
  SetCombinedPosition(*mBall, at);
  SetCombinedAngle(*mBall, angle);
  mBall->SetVisible(ballShown);
  if (mShadow != nullptr) {
    SetCombinedPosition(*mShadow, ScenePoint(at.mX - kShadowOffset, at.mY));
    mShadow->SetVisible(shadowShown);
  }
  // The table stays still from here (its play state at rest); a ball won in
  // the launch channel keeps the channel's edges stretched to it.
  if (state == kPinBallPulled || state == kPinBallLaunched) UpdatePlunger(true);
}

// Gives the ball a fresh body at the start point, with no speed left over, and takes its radius
// from the scale the sprite has now. A caller that changes the scale must do so first, and one
// that wants the ball elsewhere must move the new body afterwards. It destroys and creates bodies,
// so it must not run inside a world step.
void PinBallMiniGame::ResetBall() {
  if (mBallBody != nullptr) {
    mWorld->DestroyBody(mBallBody);
    mBallBody = nullptr;
  }
  mBall = FindObject("ball");
  mShadow = FindObject("ball_shadow");
  if (mBall == nullptr) return;
  SceneQuad quad = mBall->GetLocalQuad();
  if (const ScenePolygonKey* key = FirstQuadKey(*mBall)) quad = key->mQuad;
  // Half the drawn width, in metres.
  float radius = (quad.mCorners[1].mX - quad.mCorners[0].mX) * 0.005f * mBall->mCombinedTransform.mScale.mX;
  // The test also catches a zero width and a mirrored quad, whose radius comes out negative. For a
  // normal ball 40 px wide at scale 1, the line above gives 40 * 0.005 = 0.2 m.
  if (!std::isfinite(radius) || radius <= b2_linearSlop || radius > 10.0f) {
    DebugLog("PinBallMiniGame %s: a ball of radius %f m cannot roll; it is made 0.1 m", mId, radius);
    radius = 0.1f;
  }
  // Taken while the point is still zero and kept from then on. Later calls, made when the sprite
  // has moved away, therefore still build the body at the original place.
  if (mStartPoint.mX == 0.0f && mStartPoint.mY == 0.0f) mStartPoint = CombinedPosition(*mBall);
  b2Vec2 start = ToPhysics(mStartPoint);
  if (!std::isfinite(start.x) || !std::isfinite(start.y) || std::fabs(start.x) > pinball::kFarthestMetres ||
      std::fabs(start.y) > pinball::kFarthestMetres)
    start = b2Vec2(0.0f, 0.0f);

  b2BodyDef body;
  body.type = b2_dynamicBody;
  body.position = start;
  body.angle = 3.1415927f;
  body.allowSleep = true;
  body.awake = true;
  body.bullet = true;
  body.enabled = true;
  // The world has no gravity at first, so this has no effect until DropBall switches gravity on.
  body.gravityScale = 1.0f;
  mBallBody = mWorld->CreateBody(&body);
  b2CircleShape circle;
  circle.m_radius = radius;
  b2FixtureDef fixture;
  fixture.shape = &circle;
  fixture.density = 4.0f;
  fixture.friction = 1.0f;
  fixture.restitution = 0.0f;
  // Box2D copies the shape into the fixture, so the local circle may go out of scope.
  mBallBody->CreateFixture(&fixture);

  mLeftLauncher = FindObject("left_sub");
  mRightLauncher = FindObject("right_sub");
  // These quads are the launchers' rest shapes, to which UpdatePlunger adds its offset. They are
  // read again at each reset, so the launchers should be back at rest before the ball is dropped;
  // StepGame sees to that as the ball passes the gate.
  if (mLeftLauncher != nullptr) mLeftQuad = mLeftLauncher->GetLocalQuad();
  if (mRightLauncher != nullptr) mRightQuad = mRightLauncher->GetLocalQuad();
}

// Builds a static body from numbered scene points, or returns null when a point is missing or the
// outline is refused. The body is created after those checks, so a refusal leaves nothing behind
// in the world. The world owns the result. The count must be at least 1.
b2Body* PinBallMiniGame::BuildChainBody(const char* what, int32_t count, const char* format, bool mirrored,
                                        const b2FixtureDef& settings) {
  std::vector<b2Vec2> points(mirrored ? 2 * count : count);
  for (int32_t i = 0; i < count; ++i) {
    SceneObject* point = FindObject(FormatString(format, i));
    if (point == nullptr) {
      DebugLog("PinBallMiniGame %s: %s lacks its point \"%s\"; it is left out", mId, what, FormatString(format, i));
      return nullptr;
    }
    const ScenePoint p = CombinedPosition(*point);
    points[i] = ToPhysics(p);
    // The reflected half is filled from the back so that the outline runs on without crossing
    // itself. With three points the order is p0, p1, p2, p2', p1', p0', and the closing edge joins
    // p0' to p0. The mirror line is x = 0.
    if (mirrored) points[2 * count - 1 - i] = ToPhysics(ScenePoint(-p.mX, p.mY));
  }
  const std::string refused = pinball::CheckClosedChain(points);
  if (!refused.empty()) {
    DebugLog("PinBallMiniGame %s: %s is left out: %s", mId, what, refused);
    return nullptr;
  }
  b2BodyDef definition;
  definition.type = b2_staticBody;
  b2Body* body = mWorld->CreateBody(&definition);
  pinball::AddClosedChain(*body, points, settings, kChainRadius);
  return body;
}

void PinBallMiniGame::BuildWalls() {
  SceneObject* field = FindObject("field_perimeter");
  if (field == nullptr) return;
  const int32_t count = CountOf(field, "the field");
  if (count < 1) return;
  b2FixtureDef settings;
  settings.friction = 1.0f;
  settings.restitution = 0.0f;
  settings.density = 1.0f;
  mInnerWall = BuildChainBody("the inner wall", count, "v%i", true, settings);
  settings.density = 0.0f;
  mOuterWall = BuildChainBody("the outer wall", count, "v%iout", true, settings);
  // Both walls start switched off. The outer one would stand in the way of the launch and comes on
  // once the ball is past the gate; the inner one comes on when the ball drops.
  SetEnabled(mInnerWall, false);
  SetEnabled(mOuterWall, false);
}

void PinBallMiniGame::BuildHoles() {
  b2FixtureDef settings;
  settings.density = 0.0f;
  // Sensors report a touch to BeginContact without pushing the ball, so the friction and
  // restitution set below do not affect its path.
  settings.isSensor = true;
  if (SceneObject* finish = FindObject("finish_hole")) {
    const int32_t count = CountOf(finish, "the finish hole");
    settings.friction = 1.0f;
    settings.restitution = 0.0f;
    if (count > 0) mFinishHole = BuildChainBody("the finish hole", count, "d%i", false, settings);
  }
  if (SceneObject* start = FindObject("start_hole")) {
    const int32_t count = CountOf(start, "the start hole");
    settings.friction = 0.0f;
    settings.restitution = 1.0f;
    if (count > 0) mStartHole = BuildChainBody("the start hole", count, "s%i", false, settings);
    // Off until DropBall, so that a ball being pulled or launched cannot set off a reset.
    SetEnabled(mStartHole, false);
  }
}

void PinBallMiniGame::BuildKnights() {
  SceneObject* holder = FindObject("knights");
  if (holder == nullptr) return;
  const int32_t count = CountOf(holder, "the knights");
  const std::vector<b2Vec2> outline(std::begin(kKnightOutline), std::end(kKnightOutline));
  b2FixtureDef settings;
  settings.density = 1.0f;
  settings.friction = 0.0f;
  // Box2D takes the larger restitution of the two fixtures, here 1 against the ball's 0, so the
  // ball rebounds at full speed. Friction is mixed as the root of the product, which is 0 here, so
  // a knight does not spin it.
  settings.restitution = 1.0f;
  for (int32_t i = 0; i < count; ++i) {
    SceneObject* knight = FindObject(FormatString("knight_%i", i));
    if (knight == nullptr) {
      DebugLog("PinBallMiniGame %s: no \"knight_%i\"", mId, i);
      continue;
    }
    const b2Vec2 at = ToPhysics(CombinedPosition(*knight));
    const float angle = GetCombinedAngle(*knight);
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || std::fabs(at.x) > pinball::kFarthestMetres ||
        std::fabs(at.y) > pinball::kFarthestMetres || !std::isfinite(angle)) {
      DebugLog("PinBallMiniGame %s: \"knight_%i\" stands out of reach; it is left out", mId, i);
      continue;
    }
    b2BodyDef definition;
    // Kinematic bodies are not moved by the ball's hits; a knight changes its angle only through
    // SetTransform.
    definition.type = b2_kinematicBody;
    b2Body* body = mWorld->CreateBody(&definition);
    pinball::AddClosedChain(*body, outline, settings, kChainRadius);
    body->SetTransform(at, angle);
    // The four vectors grow together and share one index. A skipped knight adds to none of them,
    // which keeps the sprite, step, start angle and body of each entry matched.
    mKnights.push_back(knight);
    mKnightSteps.push_back(0);
    mKnightStartAngles.push_back(angle);
    mKnightBodies.push_back(body);
  }
}

bool PinBallMiniGame::PressGame(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (GetStatus() != kMiniGameActive || mInert) return false;
  // Knights are tested before the ball, and one click turns at most one of them. They can be
  // turned in any state of the ball, while the ball can be taken only at rest.
  for (size_t i = 0; i < mKnights.size(); ++i) {
    if (PieceContains(*mKnights[i], x, y)) {
      TurnKnight(i);
      return false;
    }
  }
  if (mState == kPinBallResting && mBall != nullptr && PieceContains(*mBall, x, y)) mState = kPinBallPulled;
  return false;
}

void PinBallMiniGame::TurnKnight(size_t index) {
  // The table's turns add up to 0 over four clicks: the angle is the start
  // angle plus the turns so far, so it comes back exactly.
  float turned = 0.0f;
  // The bound includes the current step, so this sum already contains the turn being made. At step
  // 0 it is kKnightTurns[0]; at step 3 all four turns add up to 0 and the step then wraps to 0.
  for (int32_t s = 0; s <= mKnightSteps[index]; ++s) turned += kKnightTurns[s];
  SceneObject& knight = *mKnights[index];
  SetCombinedAngle(knight, mKnightStartAngles[index] + turned * kDegrees);
  mKnightSteps[index] = (mKnightSteps[index] + 1) % 4;
  // The body has to follow the sprite, or the ball would bounce off the knight's former outline.
  mKnightBodies[index]->SetTransform(ToPhysics(CombinedPosition(knight)), GetCombinedAngle(knight));
  PlayGameSound("LOC2_1_PINBALL_ROTATE");
}

void PinBallMiniGame::MouseMove(int32_t x, int32_t y) {
  if (GetStatus() != kMiniGameActive || mInert || mState != kPinBallPulled) return;
  const ScenePoint p = ToGameSpace(x, y);
  const float below = p.mY - mStartPoint.mY;
  // A pointer at or above the start point, or kLongestPull or more below it, is ignored and the
  // ball stays at its last accepted depth. Written as a negated range, the test also refuses a
  // NaN.
  if (!(below > 0.0f && below < kLongestPull)) return;
  // Only the height changes, so the ball is pulled straight down whatever the pointer's x. The
  // sign turns the scene's downward y into the world's upward y. The sprite follows at the next
  // SyncBall.
  mBallBody->SetTransform(b2Vec2(mBallBody->GetPosition().x, p.mY * -pinball::kMetresPerPixel), mBallBody->GetAngle());
  if (mPrepareSoundMs <= 0) StartLoopingSound(kPrepareSound, 0.0f);
  // Each accepted move renews the 100 ms, and StepGame takes off 10 a tick, so the loop stops ten
  // ticks after the last move.
  mPrepareSoundMs = 100;
}

bool PinBallMiniGame::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (GetStatus() != kMiniGameActive || mInert || mState != kPinBallPulled) return false;
  // The pull is measured from the pointer at release, not from the ball, so it can exceed the
  // depth the ball was allowed to reach.
  if (ToGameSpace(x, y).mY - mStartPoint.mY > kLaunchPull) {
    PlayGameSound("LOC2_1_PINBALL_START");
    mState = kPinBallLaunched;
  } else {
    mState = kPinBallResting;
  }
  return false;
}

void PinBallMiniGame::StepGame(float /*dt*/) {
  if (GetStatus() != kMiniGameActive || mInert) return;
  // The step comes first because it calls BeginContact, which may only note what happened. The
  // changes to bodies that follow from it are made below, once the world is unlocked again.
  mWorld->Step(kStep, kVelocityIterations, kPositionIterations);
  if (mPrepareSoundMs > 0) {
    mPrepareSoundMs -= 10;
    if (mPrepareSoundMs <= 0) {
      StopLoopingSound(kPrepareSound);
      mPrepareSoundMs = 0;
    }
  }
  if (mState == kPinBallLaunched) {
    // The push is upwards and is applied anew each tick of the launch, so the ball keeps gaining
    // speed until it rises above its start point. After that it coasts without gravity until it
    // meets the outer wall.
    mBallBody->ApplyForceToCenter(b2Vec2(0.0f, 3.0f), true);
    if (CombinedPosition(*mBall).mY < mStartPoint.mY) {
      SetEnabled(mOuterWall, true);
      UpdatePlunger(false);
      mState = kPinBallPastGate;
    }
  }
  if (mContactFlag) {
    DropBall();
    mContactFlag = false;
  }
  if (mState == kPinBallPulled || mState == kPinBallLaunched) UpdatePlunger(true);
  if (mState == kPinBallInStartHole) ResetTable();
  if (mState == kPinBallInFinishHole) {
    mBall->SetVisible(false);
    if (mShadow != nullptr) mShadow->SetVisible(false);
  }
  // Comes last so that the sprite shows the body as the drop or reset above left it.
  SyncBall();
}

void PinBallMiniGame::SyncBall() {
  const b2Vec2 at = mBallBody->GetPosition();
  if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(mBallBody->GetAngle())) {
    // Not expected from a table that passed the checks; a ball lost this
    // way goes back to rest rather than carry a NaN into the scene.
    DebugLog("PinBallMiniGame %s: the ball left the world; the table is reset", mId);
    ResetTable();
  }
  // The position is read again rather than taken from the value above, because ResetTable may just
  // have replaced the body.
  const ScenePoint p = ToPixels(mBallBody->GetPosition());
  SetCombinedAngle(*mBall, mBallBody->GetAngle());
  SetCombinedPosition(*mBall, p);
  if (mShadow != nullptr) SetCombinedPosition(*mShadow, ScenePoint(p.mX - kShadowOffset, p.mY));
}

// Pulls the launchers' inner edges along with the ball, or lets them go back to rest when follow
// is false, as the offset then stays zero.
void PinBallMiniGame::UpdatePlunger(bool follow) {
  ScenePoint offset;
  if (follow && mBall != nullptr) {
    const ScenePoint ball = CombinedPosition(*mBall);
    offset = ScenePoint(ball.mX - mStartPoint.mX, ball.mY - mStartPoint.mY);
  }
  const auto stretch = [&](SceneObject* launcher, const SceneQuad& saved, int a, int b) {
    if (launcher == nullptr) return;
    ScenePolygonKey* key = FirstQuadKey(*launcher);
    if (key == nullptr) return;
    for (int corner : {a, b}) {
      // The offset is added to the saved rest corner, not to the current one, so repeated calls do
      // not add up. A ball 30 px below its start puts the corner 30 px below rest however often
      // this runs.
      key->mQuad.mCorners[corner].mX = saved.mCorners[corner].mX + offset.mX;
      key->mQuad.mCorners[corner].mY = saved.mCorners[corner].mY + offset.mY;
    }
    launcher->RewindAnimationTree(true);
  };
  stretch(mLeftLauncher, mLeftQuad, 1, 2);
  stretch(mRightLauncher, mRightQuad, 0, 3);
}

// Runs inside the world's step, when Box2D forbids creating, destroying or switching bodies. It
// therefore sets only the state, the flag and the last knight, and leaves the rest to StepGame. A
// hole that was not built is null and cannot match, since the other body is not null past the
// check.
void PinBallMiniGame::BeginContact(b2Contact* contact) {
  b2Body* a = contact->GetFixtureA()->GetBody();
  b2Body* b = contact->GetFixtureB()->GetBody();
  b2Body* other = a == mBallBody ? b : (b == mBallBody ? a : nullptr);
  if (other == nullptr) return;
  if (other == mFinishHole) {
    mState = kPinBallInFinishHole;
  } else if (other == mStartHole) {
    mState = kPinBallInStartHole;
  } else if (other == mOuterWall) {
    // Only the first touch after the gate counts. The state then changes, so further touches of
    // the wall do not drop the ball a second time.
    if (mState == kPinBallPastGate) {
      mState = kPinBallDropping;
      mContactFlag = true;
    }
  } else {
    for (size_t i = 0; i < mKnightBodies.size(); ++i) {
      if (other != mKnightBodies[i]) continue;
      // Repeated contacts with one knight sound once until another is hit: hits on 2, 2, 5, 2 give
      // three sounds.
      if (static_cast<int32_t>(i) != mLastKnight) {
        PlayGameSound("LOC2_1_PINBALL_REBOUND");
        mLastKnight = static_cast<int32_t>(i);
      }
      break;
    }
  }
}

// Turns the flat, gravity-free table into a fall. The scale is set before ResetBall so that the
// new body gets the smaller radius, and the place is noted before it because the new body starts
// at the start point and has to be moved back.
void PinBallMiniGame::DropBall() {
  SetBaseScale(*mBall, kDroppedScale);
  if (mShadow != nullptr) mShadow->SetVisible(false);
  const ScenePoint at = CombinedPosition(*mBall);
  ResetBall();
  mBallBody->SetTransform(ToPhysics(at), mBallBody->GetAngle());
  SetEnabled(mInnerWall, true);
  SetEnabled(mStartHole, true);
  mWorld->SetGravity(b2Vec2(0.0f, -10.0f));
  // With the knights switched off, the ball falls past them and meets the inner wall and the holes
  // instead.
  for (b2Body* knight : mKnightBodies) knight->SetEnabled(false);
  const b2Vec2 p = mBallBody->GetPosition();
  const bool sameSign = (p.x > 0.0f && p.y > 0.0f) || (p.x <= 0.0f && p.y <= 0.0f);
  // The sideways kick depends on the quarter the ball is in. At (0.3, 1.2) the signs agree and it
  // goes right, at (-0.3, 1.2) it goes left; above the middle this drives it away from the centre
  // line. A coordinate of 0 counts as negative.
  mBallBody->ApplyLinearImpulseToCenter(b2Vec2(sameSign ? 0.5f : -0.5f, -0.5f), true);
  StartLoopingSound(kDownSound, 0.0f);
}

// Undoes DropBall and the gate, and leaves the ball ready for another pull. The knights keep the
// angles the player gave them. Full scale has to be back before ResetBall, or the new body would
// keep the dropped ball's radius.
void PinBallMiniGame::ResetTable() {
  StopLoopingSound(kDownSound);
  SetBaseScale(*mBall, 1.0f);
  if (mShadow != nullptr) mShadow->SetVisible(true);
  SetEnabled(mOuterWall, false);
  SetEnabled(mInnerWall, false);
  SetEnabled(mStartHole, false);
  mWorld->SetGravity(b2Vec2(0.0f, 0.0f));
  for (b2Body* knight : mKnightBodies) knight->SetEnabled(true);
  ResetBall();
  // Lets the first knight hit after the next launch sound, even if it was the last one hit before.
  mLastKnight = -1;
  mState = kPinBallResting;
}

}  // namespace Orvo
