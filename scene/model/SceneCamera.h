#pragma once

// The 4 x 4 camera matrix and three-float vector that the game's start-up
// fills; nothing in the engine reads the results, but the operations are
// kept exact so that a future reader gets the same numbers.

namespace Orvo {

struct Vector3 {
  float mX = 0.0f;
  float mY = 0.0f;
  float mZ = 0.0f;

  void Normalize(float length);
  float Dot(const Vector3& other) const;
  // out = this x other; out may be this.
  void Cross(Vector3* out, const Vector3& other) const;
};

// Row-major m[0][0] .. m[3][3].
struct Matrix4x4 {
  float m[4][4] = {};

  void SetZero();
  void SetIdentity();
  // Each writes only the elements it names; the others keep their values.
  void SetPerspective(float w, float h, float n, float f);
  void SetOrthographic(float w, float h, float n, float f);
  void SetLookAt(const Vector3& eye, const Vector3& target, const Vector3& up);
};

}  // namespace Orvo
