#pragma once

// What the scene engine asks of the mesh a dissolve or rise effect draws in
// place of an object: follow the object's world matrix, advance to a time,
// draw. The object owns it and deletes it through this base.

namespace Orvo {

class Graphics;
class Matrix3x3;

class EffectMesh {
 public:
  virtual ~EffectMesh() = default;
  virtual void SetMatrix(const Matrix3x3& matrix) = 0;
  virtual void SetProgress(int elapsedMs) = 0;
  virtual void Draw(Graphics& g) = 0;
};

}  // namespace Orvo
