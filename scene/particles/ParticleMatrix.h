#pragma once

// The matrix a particle is drawn through: its preset's base transform, its
// rotation, its scale, its position and the system's transform, each applied
// after the ones before. Built directly for the usual particle (no base
// transform) without the products of whole matrices, to the same values.

#include "core/math/Matrix3x3.h"

namespace Orvo {

struct ParticlePlacement {
  const Matrix3x3* baseTransform = nullptr;  // null: none
  bool rotate = false;
  float angle = 0.0f;  // radians, when rotate
  bool scale = false;
  float scaleX = 1.0f, scaleY = 1.0f;  // when scale
  float x = 0.0f, y = 0.0f;
};

Matrix3x3 ParticleMatrix(const ParticlePlacement& placement, const Matrix3x3& systemTransform);

// The same as a product of one matrix per part: the reference the direct
// form is tested against.
Matrix3x3 ParticleMatrixByProducts(const ParticlePlacement& placement, const Matrix3x3& systemTransform);

}  // namespace Orvo
