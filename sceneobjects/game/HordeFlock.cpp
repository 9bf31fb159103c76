// The flock: spreading the elements, leader changes, the steering step and
// drawing every element through the flock's transform.

#include "sceneobjects/game/HordeFlock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/graphics/Graphics.h"
#include "render/image/Image.h"
#include "scene/model/SceneRandom.h"
#include "sceneobjects/game/PlacedMatrix.h"

namespace Orvo {

namespace {

// Moves a group of points that chase one of their number, and draws a copy of one image at each.
// Init scatters the elements and links them back to the flock, whose public settings they read at
// every step, so a changed setting counts from the next step. Update first counts the leader's
// time, then steps the elements. The leader is a pointer into the element vector, so the vector
// must not be resized without picking a leader again.
constexpr float kHordePi = std::numbers::pi_v<float>;
constexpr float kHordeTwoPi = 2.0f * kHordePi;

float RandomAngle() { return static_cast<float>(RandomNext15(gEffectRandomSeed)) * kHordeTwoPi / 32768.0f; }

}  // namespace

float HordeElement::CurrentSpeed() const {
  const HordeFlock& flock = *mFlock;
  // Without a period the speed does not swing: it stays half way.
  const double wave =
      flock.mSpeedPeriod > 0 ? std::sin(mSpeedPhase * 2.0 * std::numbers::pi / flock.mSpeedPeriod) : 0.0;
  // The sine of -1..1 is mapped to 0..1 first. With minimum 1 and range 2 the speed is 2 at phase
  // 0, 3 at a quarter of the period and 1 at three quarters.
  return static_cast<float>((wave + 1.0) * 0.5 * flock.mSpeedRange + flock.mSpeedMin);
}

void HordeElement::Step(FloatPoint target) {
  const HordeFlock& flock = *mFlock;
  float turn = std::atan2(target.mY - mY, target.mX - mX) - mHeading;
  // Takes the shorter way round: heading 6.0 and wanted angle -3.0 differ by -9.0, which becomes
  // about -2.72. One correction is enough while the heading stays within 0..2 pi.
  if (std::fabs(turn) >= kHordePi) turn += turn > 0.0f ? -kHordeTwoPi : kHordeTwoPi;
  turn = std::clamp(turn, -flock.mTurnLimit, flock.mTurnLimit);
  // The added full turn keeps fmod's input positive: 0.1 with a turn of -0.3 becomes about 6.08,
  // not -0.2.
  mHeading = std::fmod(mHeading + turn + kHordeTwoPi, kHordeTwoPi);
  const float speed = CurrentSpeed();
  mX += speed * std::cos(mHeading);
  mY += speed * std::sin(mHeading);
  mSpeedPhase = flock.mSpeedPeriod > 0 ? (mSpeedPhase + 10) % flock.mSpeedPeriod : 0;
}

void HordeFlock::PickLeader() {
  const int32_t count = GetCount();
  mLeader = count > 0 ? &mElements[static_cast<size_t>(RandomBelow(gEffectRandomSeed, count))] : nullptr;
}

void HordeFlock::Init(FloatPoint home, float halfWidth, float aspect, int32_t count, float turnLimit, Image* image,
                      int32_t leaderPeriod, float speedMin, float speedMax, int32_t speedPeriod) {
  mHome = home;
  mTurnLimit = turnLimit;
  mImage = image;
  mLeaderPeriod = leaderPeriod;
  mSpeedMin = speedMin;
  mSpeedRange = speedMax - speedMin;
  mSpeedPeriod = speedPeriod;
  mSourceRect = image != nullptr ? IntRect(0, 0, image->GetCelWidth(), image->GetCelHeight()) : IntRect();
  // The vector must be filled before PickLeader, which keeps a pointer into it. A negative count
  // gives an empty flock.
  mElements.assign(static_cast<size_t>(std::clamp(count, 0, kMaxElements)), HordeElement{});
  PickLeader();
  mLeaderTimer = 0;
  for (HordeElement& element : mElements) {
    // The draws share one generator, so changing their order changes the flock that a given seed
    // produces.
    const float direction = RandomAngle();
    const float distance = halfWidth * static_cast<float>(RandomNext15(gEffectRandomSeed)) / 32768.0f;
    element.mSpeedPhase = RandomNext15(gEffectRandomSeed) * std::max(speedPeriod, 0) / 32768;
    element.mHeading = RandomAngle();
    element.mX = home.mX + distance * std::cos(direction);
    element.mY = home.mY + aspect * distance * std::sin(direction);
    element.mFlock = this;
  }
}

void HordeFlock::Update() {
  if (mElements.empty()) return;
  mLeaderTimer += 10;
  // The test is strict: with a period of 1000 the change comes on the 101st step, at 1010 ms. The
  // same element may be drawn again.
  if (mLeaderTimer > mLeaderPeriod) {
    PickLeader();
    mLeaderTimer = 0;
  }
  for (HordeElement& element : mElements) {
    if (&element == mLeader) {
      element.Step(mHome);
    } else {
      // Elements stored after the leader chase its new position, those before it the position of
      // the previous step.
      element.Step(FloatPoint{mLeader->mX, mLeader->mY});
    }
  }
}

void HordeFlock::Draw(Graphics& g) {
  if (mImage == nullptr || mElements.empty()) return;
  const int32_t drawMode = g.GetDrawMode();
  const RgbaColor color = g.GetColor();
  const bool colorize = g.GetColorizeImages();
  g.SetDrawMode(mDrawMode);
  g.SetColorizeImages(true);
  g.SetColor(RgbaColor(mColor[0], mColor[1], mColor[2], mColor[3]));
  SceneQuad quad;
  quad.SetCentered(static_cast<float>(mSourceRect.mWidth), static_cast<float>(mSourceRect.mHeight));
  for (const HordeElement& element : mElements) {
    const Matrix3x3 matrix =
        PlacedMatrix(mTransform, FloatPoint{element.mX, element.mY}, mScaleX, mScaleY, -element.mHeading);
    g.DrawImageTransformed(mImage, quad, matrix, mSourceRect);
  }
  g.SetDrawMode(drawMode);
  g.SetColor(color);
  g.SetColorizeImages(colorize);
}

}  // namespace Orvo
