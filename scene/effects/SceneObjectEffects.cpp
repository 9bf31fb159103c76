// Starting a show or hide effect on a scene object; the object's update then
// steps it every 10 ms.

#include "scene/model/SceneObject.h"

namespace Orvo {

void SceneObject::StartEffect(const SceneEffect* effect, float offsetX, float offsetY, cParticleSystem* particles) {
  // Null cancels a running effect without a finish event.
  mCurrentEffect = effect;
  mEffectTime = 0;
  mEffectOffset = ScenePoint(offsetX, offsetY);
  // The first state shows at once.
  if (effect != nullptr) StepEffect(effect, this, 0, particles);
}

}  // namespace Orvo
