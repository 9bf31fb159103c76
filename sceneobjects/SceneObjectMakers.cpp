// The rows of the object factory that this library's classes fill.

#include "sceneobjects/SceneObjectMakers.h"

#include "scene/factory/ObjectFactory.h"
#include "scene/host/RunTimeObjectServices.h"
#include "scene/services/SceneObjectServices.h"
#include "sceneobjects/RunTimeObjects.h"
#include "sceneobjects/SceneObjectAnswers.h"
#include "sceneobjects/balloons/SceneBaloon.h"
#include "sceneobjects/balloons/SceneBorder.h"
#include "sceneobjects/balloons/SceneDialogBaloon.h"
#include "sceneobjects/balloons/SceneTutorialBaloon.h"
#include "sceneobjects/controls/SceneButton.h"
#include "sceneobjects/controls/SceneCheckBox.h"
#include "sceneobjects/controls/SceneEdit.h"
#include "sceneobjects/controls/SceneProgress.h"
#include "sceneobjects/controls/SceneTextList.h"
#include "sceneobjects/drawables/ScenePolygon.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "sceneobjects/drawables/SceneText.h"
#include "sceneobjects/game/SceneFlyItem.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "sceneobjects/game/SceneGhost.h"
#include "sceneobjects/game/SceneHorde.h"
#include "sceneobjects/game/SceneWarp.h"
#include "sceneobjects/game/SceneWater.h"
#include "sceneobjects/minigame/SceneBaseGame.h"
#include "sceneobjects/particles/SceneParticleEmitter.h"
#include "sceneobjects/particles/SceneParticleForce.h"
#include "sceneobjects/particles/SceneParticleSystem.h"
#include "sceneobjects/sound/SceneSound.h"

namespace Orvo {

// Connects the scene classes to the engine in two steps. First each type id is paired with a
// function that builds the matching class, then the two service objects for run-time creation and
// script questions are installed. From then on the engine reaches these classes through ids and
// interfaces alone. A second call passes the same makers and the same service addresses again.
void RegisterSceneObjectClasses() {
  // Each row instantiates MakeSceneObject for one class and passes its address, which is why the
  // full class headers are included above. The sprite, text, button, check box and border rows
  // also serve the creators in RunTimeObjects.cpp, which reject an object of an unexpected class.
  RegisterSceneObjectMaker(kTypeSprite, &MakeSceneObject<SceneSprite>);
  RegisterSceneObjectMaker(kTypeText, &MakeSceneObject<SceneText>);
  RegisterSceneObjectMaker(kTypePolygon, &MakeSceneObject<ScenePolygon>);
  RegisterSceneObjectMaker(kTypeSound, &MakeSceneObject<SceneSound>);
  // Ids come from two places: a kTypeId constant inside the class, as here, or a free kType
  // constant, as in the rows above.
  RegisterSceneObjectMaker(SceneGameObject::kTypeId, &MakeSceneObject<SceneGameObject>);
  RegisterSceneObjectMaker(SceneParticleSystem::kTypeId, &MakeSceneObject<SceneParticleSystem>);
  RegisterSceneObjectMaker(SceneParticleEmitter::kTypeId, &MakeSceneObject<SceneParticleEmitter>);
  RegisterSceneObjectMaker(SceneParticleForce::kTypeId, &MakeSceneObject<SceneParticleForce>);
  RegisterSceneObjectMaker(SceneHorde::kTypeId, &MakeSceneObject<SceneHorde>);
  RegisterSceneObjectMaker(SceneHordeControl::kTypeId, &MakeSceneObject<SceneHordeControl>);
  RegisterSceneObjectMaker(SceneWater::kTypeId, &MakeSceneObject<SceneWater>);
  RegisterSceneObjectMaker(SceneGhost::kTypeId, &MakeSceneObject<SceneGhost>);
  RegisterSceneObjectMaker(SceneBaseGame::kTypeId, &MakeSceneObject<SceneBaseGame>);
  RegisterSceneObjectMaker(SceneFlyItem::kTypeId, &MakeSceneObject<SceneFlyItem>);
  RegisterSceneObjectMaker(kTypeWarp, &MakeSceneObject<SceneWarp>);
  RegisterSceneObjectMaker(kTypeTextList, &MakeSceneObject<SceneTextList>);
  RegisterSceneObjectMaker(kTypeButton, &MakeSceneObject<SceneButton>);
  RegisterSceneObjectMaker(kTypeEdit, &MakeSceneObject<SceneEdit>);
  RegisterSceneObjectMaker(kTypeCheckBox, &MakeSceneObject<SceneCheckBox>);
  RegisterSceneObjectMaker(kTypeProgress, &MakeSceneObject<SceneProgress>);
  // SceneBaloon derives from SceneBorder and that from SceneText, yet each needs its own row,
  // because a maker is tied to one exact class.
  RegisterSceneObjectMaker(kTypeBorder, &MakeSceneObject<SceneBorder>);
  RegisterSceneObjectMaker(kTypeBalloon, &MakeSceneObject<SceneBaloon>);
  RegisterSceneObjectMaker(kTypeTutorialBalloon, &MakeSceneObject<SceneTutorialBaloon>);
  RegisterSceneObjectMaker(kTypeDialogBalloon, &MakeSceneObject<SceneDialogBaloon>);
  // Both services are function-local statics, so the stored pointers stay good after this function
  // returns.
  SetRunTimeObjectServices(&GetSceneObjectCreators());
  SetSceneObjectServices(&GetSceneObjectAnswers());
}

}  // namespace Orvo
