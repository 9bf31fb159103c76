// Stand-ins for the parts of SceneObject that the object factory and the
// show and hide effects provide, so the object model links and runs on its
// own: key attributes that take nothing, a plain object of the type id, and effects that end at their first
// step. Each stand-in goes when its real definition arrives.

#include "scene/model/SceneObject.h"

namespace Orvo {

SceneObject* CreateSceneObject(int32_t typeId, AnimationCore* host) {
  auto* object = new SceneObject(host, true);
  object->mTypeId = typeId;
  return object;
}

bool SceneObject::StepEffect(const SceneEffect* /*effect*/, SceneObject* /*object*/, int32_t /*dtMs*/,
                             cParticleSystem* /*particles*/) {
  return false;
}

void SceneObject::OnEffectFinished(const SceneEffect* effect) {
  if (mCurrentEffect == effect) mCurrentEffect = nullptr;
  mEffectMesh.reset();
}

// Key attributes need the value parsers.
bool SceneObjectKey::SetAttribute(const std::string& /*name*/, const std::string& /*value*/) { return false; }

}  // namespace Orvo
