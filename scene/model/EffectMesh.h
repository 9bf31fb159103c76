#pragma once

// What the scene engine knows of the mesh a dissolve or rise effect draws in
// place of an object: the object owns it and deletes it through this base.
// The mesh classes themselves live with the scene objects.

namespace Orvo {

class EffectMesh {
 public:
  virtual ~EffectMesh() = default;
};

}  // namespace Orvo
