#pragma once

// Where particles appear and how fast they leave: a type and ten plain fields
// whose meaning depends on the type. Random points are drawn from the
// effects' generator in a fixed order, so one seed replays one effect.

#include <cstdint>

#include "core/math/Matrix3x3.h"

namespace Orvo {

struct ParticleShape {
  enum Type : int32_t {
    kPoint = 0,
    kLine = 1,
    kBox = 2,
    kTriangle = 3,
    kParallelogram = 4,
    kArc = 5,
    kAlignedArc = 6,
    kMovingSegment = 7,
  };

  int32_t type = kPoint;
  // f1 .. f10: see the setters and RandomPoint for what each type keeps here.
  float f1 = 0, f2 = 0, f3 = 0, f4 = 0, f5 = 0, f6 = 0, f7 = 0, f8 = 0, f9 = 0, f10 = 0;

  void SetLine(float x0, float y0, float x1, float y1);
  void SetTriangle(float x0, float y0, float x1, float y1, float x2, float y2);
  void SetArc(float cx, float cy, float r1, float r2, float sx, float sy);
  void SetAlign(float cx, float cy, float r1, float r2, float speed1, float speed2, float angle1, float angle2);
  static ParticleShape InitAlign(float cx, float cy, float r1, float r2, float speed1, float speed2, float angle1,
                                 float angle2);

  // A random point of the shape; (0, 0) for a type without points.
  void RandomPoint(FloatPoint* out) const;
  // Aligned arc: a position on the ring and the emission speed added to
  // `velocity`; returns the emission angle (counter-clockwise on screen).
  float RandomPolar(FloatPoint* position, FloatPoint* velocity) const;
  // Shifts the shape; a moving segment keeps spanning its last step.
  void Move(const FloatPoint& d);
};

// u = r / 32767 from the effects' generator: 0 to 1 inclusive.
float EffectRandomFraction();

// The nearest integer, halves to the even neighbour: how effects and
// particles round counts and colours.
int RoundHalfToEven(double v);

}  // namespace Orvo
