#pragma once

// Finding objects of the scene an object belongs to: its host's bound tree
// when it has a host, else the tree above it (objects made outside a host).

#include <string>

#include "scene/host/AnimationCore.h"
#include "scene/model/SceneObject.h"

namespace Orvo {

inline SceneObject* SceneRootOf(SceneObject& object) {
  SceneObject* root = &object;
  while (root->mParent != nullptr) root = root->mParent;
  return root;
}
inline const SceneObject* SceneRootOf(const SceneObject& object) {
  const SceneObject* root = &object;
  while (root->mParent != nullptr) root = root->mParent;
  return root;
}

// Null for the empty id or when nothing has it.
inline SceneObject* FindInScene(SceneObject& from, const std::string& id) {
  if (id.empty()) return nullptr;
  if (AnimationCore* host = from.GetOwner()) return host->FindObject(id);
  return SceneRootOf(from)->FindObject(id);
}

}  // namespace Orvo
