// Feathers: released with a random phase and sideways push, then swinging
// around a point above the image while they fall off the bottom edge.

#include <cmath>

#include "minigames/effects/EffectMath.h"
#include "minigames/effects/EffectRandom.h"
#include "minigames/effects/EffectSprite.h"
#include "render/image/Image.h"

namespace Orvo {

namespace {
// The screen's height: a feather below it is gone.
constexpr float kBottomEdge = 768.0f;
}  // namespace

void EffectSprite::InitFeather(ScenePoint position, ScenePoint scale, float angleIn, const RgbaColor& colorIn,
                               Image* imageIn, ScenePoint pivot) {
  kind = EffectKind::kFeather;
  x = position.mX;
  y = position.mY;
  scaleX = scale.mX;
  scaleY = scale.mY;
  angle = angleIn;
  color = colorIn;
  image = imageIn;
  flags |= kEffectAlive;
  UpdateTransform();
  feather = FeatherMotion{};
  FeatherMotion& f = feather;
  f.phase = effect_random::Below(3000);
  f.age = 0;
  f.pivotX = pivot.mX;
  f.pivotY = pivot.mY;
  f.speedX = effect_random::Signed(7.0f);
  f.speedY = 0.5f;
}

void EffectSprite::StepFeather() {
  FeatherMotion& f = feather;
  f.age += 10;
  // A swing of +-0.3 pi over three seconds.
  angle = 0.9424779f * effect_math::CycleSine(f.phase + f.age, 3000);
  f.speedX *= 0.99f;
  x += f.speedX;
  y += f.speedY;
  // Larger feathers fall faster.
  f.speedY += 0.01f * scaleX;
  const float height = image != nullptr ? static_cast<float>(image->GetHeight()) : 0.0f;
  if (height + y + f.pivotY > kBottomEdge) flags &= static_cast<uint8_t>(~kEffectAlive);
  // The image hangs off (x, y) by the pivot offset and swings around it.
  Matrix3x3 move;
  move.SetTranslation(x, y);
  Matrix3x3 scale;
  scale.SetScale(scaleX, scaleY);
  Matrix3x3 turn;
  turn.SetRotation(angle);
  Matrix3x3 hang;
  hang.SetTranslation(-f.pivotX, -f.pivotY);
  Matrix3x3 a;
  move.MultiplyBy(&a, scale);
  Matrix3x3 b;
  a.MultiplyBy(&b, turn);
  b.MultiplyBy(&transform, hang);
}

}  // namespace Orvo
