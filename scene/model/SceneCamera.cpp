// Camera matrix and vector operations of the game's start-up.

#include "scene/model/SceneCamera.h"

#include "scene/model/SceneGeometry.h"

namespace Orvo {

// Scales vectors with the approximate inverse root and fills matrices for row vectors, translation
// in the fourth row. SetLookAt builds its axes from the vector operations. Leftover elements
// survive the projection and view setters, so clear a reused matrix first.
void Vector3::Normalize(float length) {
  const float f = FastInverseSqrt(mX * mX + mY * mY + mZ * mZ) * length;
  mX *= f;
  mY *= f;
  mZ *= f;
}

float Vector3::Dot(const Vector3& o) const { return mX * o.mX + mY * o.mY + mZ * o.mZ; }

void Vector3::Cross(Vector3* out, const Vector3& o) const {
  const Vector3 r{mY * o.mZ - mZ * o.mY, mZ * o.mX - mX * o.mZ, mX * o.mY - mY * o.mX};
  *out = r;
}

void Matrix4x4::SetZero() {
  for (auto& row : m) {
    for (float& v : row) v = 0.0f;
  }
}

void Matrix4x4::SetIdentity() {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0f : 0.0f;
  }
}

void Matrix4x4::SetPerspective(float w, float h, float n, float f) {
  m[0][0] = 2 * n / w;
  m[1][1] = 2 * n / h;
  m[2][2] = f / (f - n);
  // Copies view z into w; after the divide, depth runs from 0 at n to 1 at f, so the two must
  // differ.
  m[2][3] = 1;
  m[3][2] = n * f / (n - f);
  m[3][3] = 0;
}

void Matrix4x4::SetOrthographic(float w, float h, float n, float f) {
  m[0][0] = 2 / w;
  m[1][1] = 2 / h;
  m[2][2] = 1 / (f - n);
  m[3][2] = n / (n - f);
  m[3][3] = 1;
}

void Matrix4x4::SetLookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
  Vector3 z{target.mX - eye.mX, target.mY - eye.mY, target.mZ - eye.mZ};
  z.Normalize(1.0f);
  Vector3 x;
  up.Cross(&x, z);
  x.Normalize(1.0f);
  Vector3 y;
  // Both inputs are perpendicular and near unit length, so y needs no scaling of its own.
  z.Cross(&y, x);
  const Vector3* axes[3] = {&x, &y, &z};
  for (int c = 0; c < 3; ++c) {
    m[0][c] = axes[c]->mX;
    m[1][c] = axes[c]->mY;
    m[2][c] = axes[c]->mZ;
    m[3][c] = -axes[c]->Dot(eye);
  }
  m[3][3] = 1;
}

}  // namespace Orvo
