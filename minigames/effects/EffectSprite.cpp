// What every kind of effect sprite shares: the transform, drawing with the
// scene's tint, the debris glint and the step dispatch.

#include "minigames/effects/EffectSprite.h"

#include <cmath>

#include "minigames/effects/EffectMath.h"
#include "render/graphics/Graphics.h"
#include "render/graphics/GraphicsQuad.h"
#include "render/image/Image.h"
#include "scene/particles/ParticleShape.h"

namespace Orvo {

namespace effect_math {

// Holds the timing curves the step functions use and the drawing that follows them. A step changes
// position, scale and angle, and UpdateTransform bakes them into the matrix; Draw reads that
// matrix alone, so a change without the rebuild does not show.
float CycleSine(int32_t time, int32_t period) {
  return std::sin(kTwoPi * static_cast<float>(time % period) / static_cast<float>(period));
}

float EaseIn(int32_t age, int32_t length) {
  // Also covers a length of 0, which would otherwise divide by zero.
  if (age >= length) return 1.0f;
  return std::sin(static_cast<float>(age) / static_cast<float>(length) * kHalfPi);
}

}  // namespace effect_math

void EffectSprite::UpdateTransform() {
  Matrix3x3 move;
  move.SetTranslation(x, y);
  Matrix3x3 scale;
  scale.SetScale(scaleX, scaleY);
  Matrix3x3 turn;
  turn.SetRotation(angle);
  Matrix3x3 moveScale;
  // Scaling comes after the turn, so unequal scales stretch along the scene's axes, not the
  // image's own.
  move.MultiplyBy(&moveScale, scale);
  moveScale.MultiplyBy(&transform, turn);
}

void EffectSprite::Draw(Graphics& g, const Matrix3x3& matrix, const RgbaColor& tint) const {
  if (image == nullptr) return;
  Matrix3x3 placed;
  matrix.MultiplyBy(&placed, transform);
  g.SetColor(RgbaColor(color.mRed * tint.mRed / 255, color.mGreen * tint.mGreen / 255,
                       color.mBlue * tint.mBlue / 255, color.mAlpha * tint.mAlpha / 255));
  const IntRect cel = image->GetCelRect(0, 0);
  SceneQuad quad;
  quad.SetCentered(static_cast<float>(cel.mWidth), static_cast<float>(cel.mHeight));
  g.DrawImageTransformed(image, quad, placed, cel);
}

void EffectSprite::DrawWithGlint(Graphics& g, const Matrix3x3& matrix, const RgbaColor& tint) const {
  Draw(g, matrix, tint);
  const DebrisMotion& d = debris;
  if (d.glintPeriod <= 0 || d.glintWidth <= 0) return;
  const int32_t t = d.age % d.glintPeriod;
  const int32_t half = d.glintWidth / 2;
  if (!(d.glintCentre - half < t && t < d.glintCentre + half)) return;
  // Runs from -pi to pi across the window. With centre 500 and width 300, t = 500 gives phase 0
  // and alpha 255, while t = 425 gives -pi/2 and about half.
  const float phase = effect_math::kTwoPi * static_cast<float>(t + half - d.glintCentre) /
                          static_cast<float>(d.glintWidth) -
                      effect_math::kPi;
  const int32_t alpha = RoundHalfToEven(255.0 * (std::cos(phase) + 1.0f) / 2.0);
  g.SetDrawMode(1);
  // White replaces only the scene's tint; Draw still multiplies in the piece's own colour.
  Draw(g, matrix, RgbaColor(255, 255, 255, alpha));
  g.SetDrawMode(0);
}

// The kind also tells which union member is valid, so it must match the init that filled it.
void EffectSprite::Step() {
  switch (kind) {
    case EffectKind::kDebris:
      StepDebris();
      return;
    case EffectKind::kFeather:
      StepFeather();
      return;
    case EffectKind::kDust:
      StepDust();
      return;
    case EffectKind::kSplash:
      StepSplash();
      return;
    case EffectKind::kNone:
      return;
  }
}

}  // namespace Orvo
