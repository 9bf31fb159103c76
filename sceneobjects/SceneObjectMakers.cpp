// The rows of the object factory that this library's classes fill.

#include "sceneobjects/SceneObjectMakers.h"

#include "scene/factory/ObjectFactory.h"
#include "sceneobjects/drawables/ScenePolygon.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "sceneobjects/drawables/SceneText.h"
#include "sceneobjects/drawables/SceneWarp.h"
#include "sceneobjects/sound/SceneSound.h"

namespace Orvo {

void RegisterSceneObjectClasses() {
  RegisterSceneObjectMaker(1, &MakeSceneObject<SceneSprite>);
  RegisterSceneObjectMaker(2, &MakeSceneObject<SceneText>);
  RegisterSceneObjectMaker(4, &MakeSceneObject<ScenePolygon>);
  RegisterSceneObjectMaker(5, &MakeSceneObject<SceneSound>);
  RegisterSceneObjectMaker(26, &MakeSceneObject<SceneWarp>);
}

}  // namespace Orvo
