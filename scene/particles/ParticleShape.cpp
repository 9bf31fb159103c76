// Emission shapes: setters, random points and movement.

#include "scene/particles/ParticleShape.h"

#include <algorithm>
#include <cmath>

#include "scene/model/SceneRandom.h"

namespace Orvo {

// Turns a type and ten shared fields into random positions and velocities. The setters store
// values in the layout that RandomPoint and RandomPolar read back, so a slot's meaning must change
// in both places together. Draws go through one shared seed, which makes their number and order
// part of the result.
float EffectRandomFraction() { return static_cast<float>(RandomNext15(gEffectRandomSeed)) / 32767.0f; }

// nearbyint follows the current rounding mode, which is half-to-even by default: 2.5 gives 2 and
// 3.5 gives 4.
int RoundHalfToEven(double v) { return static_cast<int>(std::nearbyint(v)); }

void ParticleShape::SetLine(float x0, float y0, float x1, float y1) {
  type = kLine;
  f1 = x0;
  f2 = y0;
  f3 = x1 - x0;
  f4 = y1 - y0;
}

// Keeps one corner and the two edge vectors leaving it, the layout RandomPoint also reads for a
// parallelogram.
void ParticleShape::SetTriangle(float x0, float y0, float x1, float y1, float x2, float y2) {
  type = kTriangle;
  f1 = x0;
  f2 = y0;
  f5 = x1 - x0;
  f6 = y1 - y0;
  f7 = x2 - x0;
  f8 = y2 - y0;
}

void ParticleShape::SetArc(float cx, float cy, float r1, float r2, float sx, float sy) {
  type = kArc;
  f1 = cx;
  f2 = cy;
  f9 = std::max(r1, r2);
  f10 = std::min(r1, r2);
  f5 = sx;
  f6 = sy;
}

// Shares the radius slots with the arc, but f5 and f6 hold the angle range here instead of the
// axis factors.
void ParticleShape::SetAlign(float cx, float cy, float r1, float r2, float speed1, float speed2, float angle1,
                             float angle2) {
  type = kAlignedArc;
  f1 = cx;
  f2 = cy;
  f9 = std::max(r1, r2);
  f10 = std::min(r1, r2);
  f7 = std::min(speed1, speed2);
  f8 = std::max(speed1, speed2);
  f5 = std::min(angle1, angle2);
  f6 = std::max(angle1, angle2);
}

ParticleShape ParticleShape::InitAlign(float cx, float cy, float r1, float r2, float speed1, float speed2,
                                       float angle1, float angle2) {
  ParticleShape shape;
  shape.SetAlign(cx, cy, r1, r2, speed1, speed2, angle1, angle2);
  return shape;
}

void ParticleShape::RandomPoint(FloatPoint* out) const {
  switch (type) {
    case kPoint:
      *out = {f1, f2};
      return;
    case kLine:
    case kMovingSegment: {
      const float u = EffectRandomFraction();
      *out = {f1 + u * f3, f2 + u * f4};
      return;
    }
    // f3 and f4 are the opposite corner, not a size, hence the subtraction.
    case kBox: {
      const float u = EffectRandomFraction();
      out->mX = f1 + (f3 - f1) * u;
      const float v = EffectRandomFraction();
      out->mY = f2 + (f4 - f2) * v;
      return;
    }
    case kTriangle:
    case kParallelogram: {
      float a = EffectRandomFraction();
      float b = EffectRandomFraction();
      // Folding the far half back keeps every point inside the triangle.
      if (type == kTriangle && a + b >= 1.0f) {
        // For example a = 0.9, b = 0.4 becomes 0.1 and 0.6, whose sum of 0.7 is inside.
        a = 1.0f - a;
        b = 1.0f - b;
      }
      *out = {f1 + a * f5 + b * f7, f2 + a * f6 + b * f8};
      return;
    }
    case kArc: {
      const float a = EffectRandomFraction();
      const float b = EffectRandomFraction();
      float dx = a - 0.5f;
      float dy = b - 0.5f;
      const float length = std::sqrt(dx * dx + dy * dy);
      // A draw this close to the middle has no usable direction; skipping the division leaves a
      // point almost at the centre.
      if (length > 0.001f) {
        dx /= length;
        dy /= length;
      }
      // Equal radii skip the third draw, so such an arc advances the generator less.
      const float radius = (f9 != f10) ? f10 + EffectRandomFraction() * (f9 - f10) : f9;
      *out = {f1 + f5 * dx * radius, f2 + f6 * dy * radius};
      return;
    }
    default:
      *out = {0.0f, 0.0f};
      return;
  }
}

float ParticleShape::RandomPolar(FloatPoint* position, FloatPoint* velocity) const {
  const float a = EffectRandomFraction();
  const float b = EffectRandomFraction();
  const float c = EffectRandomFraction();
  const float angle = f5 + (f6 - f5) * a;
  const float radius = f9 + (f10 - f9) * c;
  const float cosA = std::cos(angle);
  const float sinA = std::sin(angle);
  *position = {f1 + radius * cosA, f2 - radius * sinA};
  const float speed = f7 + (f8 - f7) * b;
  // Added to what the caller already has in `velocity`; y is subtracted because screen y grows
  // downwards.
  velocity->mX += speed * cosA;
  velocity->mY -= speed * sinA;
  return angle;
}

void ParticleShape::Move(const FloatPoint& d) {
  switch (type) {
    case kBox:
      f1 += d.mX;
      f2 += d.mY;
      f3 += d.mX;
      f4 += d.mY;
      return;
    case kMovingSegment: {
      // The old start becomes the far end: the direction points back to it.
      f3 = -d.mX;
      f4 = -d.mY;
      // A start at x = 10 moved by 3 becomes f1 = 13, f3 = -3, spanning 13 back to 10.
      f1 += d.mX;
      f2 += d.mY;
      return;
    }
    default:
      f1 += d.mX;
      f2 += d.mY;
      return;
  }
}

}  // namespace Orvo
