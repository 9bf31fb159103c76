// Stand-ins for the parts of SceneObject that the show and hide effects
// provide, so the object model links and runs on its own: effects that end
// at their first step. Each stand-in goes when its real definition arrives.

#include "scene/model/SceneObject.h"

namespace Orvo {

bool SceneObject::StepEffect(const SceneEffect* /*effect*/, SceneObject* /*object*/, int32_t /*dtMs*/,
                             cParticleSystem* /*particles*/) {
  return false;
}

void SceneObject::OnEffectFinished(const SceneEffect* effect) {
  if (mCurrentEffect == effect) mCurrentEffect = nullptr;
  mEffectMesh.reset();
}

}  // namespace Orvo
