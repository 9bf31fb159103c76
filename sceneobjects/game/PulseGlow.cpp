// The pulsing halo and its pool: start, retarget, the 10 ms step and the
// drawing of the image's first cel through the halo's matrix.

#include "sceneobjects/game/PulseGlow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/sound/AppSoundServices.h"
#include "render/graphics/Graphics.h"
#include "render/image/Image.h"
#include "sceneobjects/drawables/ObjectDrawState.h"
#include "sceneobjects/game/PlacedMatrix.h"

namespace Orvo {

namespace {

// Animates an image's size, colour and angle in steps of 10 ms. Start and Retarget set a base and
// a difference for size and colour; Update turns the elapsed time into a fraction of that
// difference, and Draw uses the results. The pool steps and draws just its active halos, sharing
// one transform and one draw mode among them.
constexpr int32_t kGlowStep = 10;

void ToRgba(const HslaColor& color, int32_t out[4]) {
  const uint32_t argb = AppSoundServices::HslToArgb(color.hue, color.saturation, color.lightness);
  out[0] = static_cast<int32_t>((argb >> 16) & 0xFF);
  out[1] = static_cast<int32_t>((argb >> 8) & 0xFF);
  out[2] = static_cast<int32_t>(argb & 0xFF);
  // The alpha comes from the given colour, not from the top byte of the converted value.
  out[3] = color.alpha;
}

}  // namespace

void PulseGlow::SetColorRange(const int32_t from[4], const int32_t to[4]) {
  for (int i = 0; i < 4; ++i) {
    mColorFrom[i] = from[i];
    mColorTo[i] = to[i];
    mColorDelta[i] = static_cast<float>(to[i] - from[i]);
  }
}

void PulseGlow::Start(Image* image, FloatPoint position, int32_t duration, float startAngle, float endAngle,
                      float sizeBase, float sizeAmplitude, const HslaColor& from, const HslaColor& to, bool loop,
                      bool ramp) {
  mImage = image;
  mPosition = position;
  mDuration = std::max(duration, kGlowStep);
  mTime = 0;
  mAngle = startAngle;
  // The duration x 0.1 is the number of steps: a half turn over 1000 ms is pi / 100 per step.
  mAngleStep = (endAngle - startAngle) / (static_cast<float>(mDuration) * 0.1f);
  mSizeBase = sizeBase;
  mSizeAmplitude = sizeAmplitude;
  mScale = sizeBase;  // a factor until the first step
  int32_t fromRgba[4];
  int32_t toRgba[4];
  ToRgba(from, fromRgba);
  ToRgba(to, toRgba);
  SetColorRange(fromRgba, toRgba);
  std::copy(fromRgba, fromRgba + 4, mColor);
  mFlags = static_cast<uint8_t>((loop ? kLoop : 0) | (ramp ? kRamp : 0));
  mActive = 1;
}

float PulseGlow::GetSize() const {
  return mImage != nullptr ? static_cast<float>(mImage->GetWidth()) * mScale : 0.0f;
}

void PulseGlow::Retarget(const HslaColor& to, int32_t duration, float sizeGrowth) {
  // The fade starts from full alpha, whatever alpha the halo has now.
  const int32_t from[4] = {mColor[0], mColor[1], mColor[2], 255};
  int32_t toRgba[4];
  ToRgba(to, toRgba);
  SetColorRange(from, toRgba);
  const int32_t newDuration = std::max(duration, kGlowStep);
  // This needs the old mDuration, so it must run before the new one is stored. Going from 1000 to
  // 300 ms makes the step about 3.3 times larger.
  mAngleStep = mAngleStep * static_cast<float>(mDuration) / static_cast<float>(newDuration);
  // The size on screen becomes the new base, so the halo does not jump.
  mSizeBase = GetSize();
  mSizeAmplitude = sizeGrowth;
  mDuration = newDuration;
  mTime = 0;
  // Dropping kLoop lets Update end the halo when the time is up. mActive is not touched, so an
  // inactive halo stays inactive.
  mFlags = kRamp;
}

void PulseGlow::Update() {
  mTime += kGlowStep;
  // The step at exactly mDuration still runs, so a ramp reaches its full end value before the next
  // step switches it off.
  if ((mFlags & kLoop) == 0 && mTime > mDuration) {
    mActive = 0;
    return;
  }
  mAngle += mAngleStep;
  double fraction;
  if ((mFlags & kRamp) != 0) {
    fraction = mTime > mDuration ? 1.0 : static_cast<double>(mTime) / mDuration;
  } else {
    // Half a sine wave goes from 0 to 1 and back: for 1000 ms the fraction is 1 at 500 and 0 again
    // at 1000, where the loop restarts.
    fraction = std::sin((mTime % mDuration) * std::numbers::pi / mDuration);
  }
  // Without an image the size has no meaning; the scale stays as it was.
  if (mImage != nullptr && mImage->GetWidth() > 0)
    mScale = static_cast<float>((fraction * mSizeAmplitude + mSizeBase) / mImage->GetWidth());
  for (int i = 0; i < 4; ++i) {
    // For example alpha 64 going to 32 is 48 at fraction 0.5.
    const double value = mColorFrom[i] + fraction * mColorDelta[i];
    mColor[i] = std::clamp(static_cast<int32_t>(std::lround(value)), 0, 255);
  }
}

// Sets the colour but not the draw mode or colourising; the caller must set those and deal with
// the changed colour.
void PulseGlow::Draw(Graphics& g, const Matrix3x3& parent) const {
  if (mImage == nullptr) return;
  g.SetColor(RgbaColor(mColor[0], mColor[1], mColor[2], mColor[3]));
  const Matrix3x3 matrix = PlacedMatrix(parent, mPosition, mScale, mScale, mAngle);
  SceneQuad quad;
  quad.SetCentered(static_cast<float>(mImage->GetCelWidth()), static_cast<float>(mImage->GetCelHeight()));
  g.DrawImageTransformed(mImage, quad, matrix, IntRect(0, 0, mImage->GetCelWidth(), mImage->GetCelHeight()));
}

// The elements start inactive, and a negative count gives an empty pool.
PulseGlowPool::PulseGlowPool(int32_t count) : mElements(static_cast<size_t>(std::max(count, 0))) {}

PulseGlowPool::~PulseGlowPool() = default;

void PulseGlowPool::Reset() {
  for (PulseGlow& element : mElements) element.mActive = 0;
}

void PulseGlowPool::Update() {
  for (PulseGlow& element : mElements) {
    if (element.mActive != 0) element.Update();
  }
}

void PulseGlowPool::Draw(Graphics& g) {
  g.SetColorizeImages(true);
  g.SetDrawMode(kDrawModeAdditive);
  for (const PulseGlow& element : mElements) {
    if (element.mActive != 0) element.Draw(g, mTransform);
  }
  // These are fixed values, not the caller's earlier state.
  g.SetDrawMode(kDrawModeNormal);
  g.SetColorizeImages(false);
}

}  // namespace Orvo
