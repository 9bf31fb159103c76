// The scripts' questions about scene object classes, answered by the classes
// themselves.

#include "sceneobjects/SceneObjectAnswers.h"

#include "scene/services/SceneObjectServices.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "sceneobjects/particles/SceneParticleSystem.h"

namespace Orvo {

namespace {

// Answers questions about an object's class by dynamic_cast, so the asking side needs no knowledge
// of the concrete types and derived classes count as their base. A failed cast yields false or
// null.
class SceneObjectAnswers : public SceneObjectServices {
 public:
  bool IsPolygon(const SceneObject& object) override { return dynamic_cast<const ScenePolygon*>(&object) != nullptr; }
  bool GetSpriteImageId(const SceneObject& object, std::string* imageId) override {
    const auto* sprite = dynamic_cast<const SceneSprite*>(&object);
    // On false the caller's string is left untouched.
    if (sprite == nullptr) return false;
    *imageId = sprite->mTextureName;
    return true;
  }
  cParticleSystem* GetParticleSystem(SceneObject& object) override {
    auto* system = dynamic_cast<SceneParticleSystem*>(&object);
    // Points into the scene object itself, so it is valid only as long as that object lives.
    return system != nullptr ? &system->mSystem : nullptr;
  }
};

}  // namespace

SceneObjectServices& GetSceneObjectAnswers() {
  static SceneObjectAnswers answers;
  return answers;
}

}  // namespace Orvo
