#pragma once

// The flock of a horde: copies of one image (birds, bats, fish), each
// steering with a limited turn and a swinging speed towards a leader, which
// steers towards the flock's home point; a new leader is drawn every leader
// period. Positions are in the horde object's own space; the transform maps
// them to the screen.

#include <cstdint>
#include <vector>

#include "core/math/Matrix3x3.h"
#include "render/image/Rect.h"

namespace Orvo {

class Graphics;
class HordeFlock;
class Image;

struct HordeElement {
  float mX = 0.0f;
  float mY = 0.0f;
  float mHeading = 0.0f;     // radians
  int32_t mSpeedPhase = 0;   // ms into the speed swing
  HordeFlock* mFlock = nullptr;

  // One 10 ms step towards the target.
  void Step(FloatPoint target);
  // The speed of this step, pixels: from the minimum up to minimum + range.
  float CurrentSpeed() const;
};

class HordeFlock {
 public:
  // More elements than this are not made, whatever a scene file asks.
  static constexpr int32_t kMaxElements = 10000;

  HordeFlock() = default;
  HordeFlock(const HordeFlock&) = delete;
  HordeFlock& operator=(const HordeFlock&) = delete;

  // Spreads the elements over the ellipse of the half width and aspect
  // (height / width) around home; random draws from the effects' generator.
  void Init(FloatPoint home, float halfWidth, float aspect, int32_t count, float turnLimit, Image* image,
            int32_t leaderPeriod, float speedMin, float speedMax, int32_t speedPeriod);
  void Update();
  void Draw(Graphics& g);

  int32_t GetCount() const { return static_cast<int32_t>(mElements.size()); }
  HordeElement& GetElement(int32_t index) { return mElements[static_cast<size_t>(index)]; }
  HordeElement* GetLeader() { return mLeader; }

  FloatPoint mHome;
  float mTurnLimit = 0.31415927f;
  Image* mImage = nullptr;  // not owned
  int32_t mLeaderPeriod = 1000;
  int32_t mLeaderTimer = 0;
  int32_t mSpeedPeriod = 2000;
  float mSpeedMin = 1.0f;
  float mSpeedRange = 2.0f;
  Matrix3x3 mTransform;
  IntRect mSourceRect;
  int32_t mColor[4] = {255, 255, 255, 255};
  int32_t mDrawMode = 0;
  float mScaleX = 1.0f;
  float mScaleY = 1.0f;

 private:
  void PickLeader();

  std::vector<HordeElement> mElements;
  HordeElement* mLeader = nullptr;
};

}  // namespace Orvo
