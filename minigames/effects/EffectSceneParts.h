#pragma once

// What the four effect scenes read the same way: their activation variable,
// the source area in their own space, a particle-system child's pool and
// their images by id. Anything the scene file leaves out reads as absent
// (0, no area, no system, no image), never as an error.

#include <cstdint>
#include <string>

#include "render/graphics/GraphicsQuad.h"

namespace Orvo {

class Image;
class SceneBaseGame;
class SceneObject;
class cParticleSystem;

// The integer game variable named by "_sActivateVar"; 0 when unset.
int32_t ReadActivationVariable(const SceneBaseGame& game);
// The source object's world quad in the scene's local space, corners in
// quad order; false (and nothing written) without a source.
bool SourceAreaInScene(const SceneObject& scene, const SceneObject* source, SceneQuad* area);
// The particle pool of the descendant with that id when it is a
// particle-system object; null otherwise.
cParticleSystem* FindParticleSystemChild(SceneObject& scene, const std::string& id);
// The game's image of the id; null when the resources lack it.
Image* FindEffectImage(const std::string& id);
// "_sFinalMode" written straight into the property map.
void SetFinalMode(SceneObject& scene, const char* mode);

}  // namespace Orvo
