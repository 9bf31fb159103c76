#pragma once

// What the scripts ask of scene object classes that live in the library above
// this one (sceneobjects/): whether an object is of the polygon family, the
// image id of a sprite, and the particle system of a particle-system object.
// That library installs its answers; until then only plain polygons (type 4)
// are polygons and no object is a sprite or a particle system.

#include <string>

namespace Orvo {

class SceneObject;
class cParticleSystem;

class SceneObjectServices {
 public:
  virtual ~SceneObjectServices() = default;
  // A ScenePolygon or one of its subclasses (sprites, texts...).
  virtual bool IsPolygon(const SceneObject& object);
  // True, with the texture's image id, when the object is a sprite.
  virtual bool GetSpriteImageId(const SceneObject& /*object*/, std::string* /*imageId*/) { return false; }
  // The embedded particle system of a "particle_system" object; else null.
  virtual cParticleSystem* GetParticleSystem(SceneObject& /*object*/) { return nullptr; }
};

// Not owned; null puts the defaults back.
void SetSceneObjectServices(SceneObjectServices* queries);
SceneObjectServices& GetSceneObjectServices();

}  // namespace Orvo
