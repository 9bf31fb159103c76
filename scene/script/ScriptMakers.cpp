// The script classes in the object factory's maker table.

#include "scene/script/ScriptMakers.h"

#include "scene/script/actions/ActionPlayAnimation.h"
#include "scene/script/actions/ActionSetVar.h"
#include "scene/script/actions/ActionSetVisible.h"
#include "scene/script/actions/GameScreenActions.h"
#include "scene/script/actions/InventoryActions.h"
#include "scene/script/commands/ActionExecuteScript.h"
#include "scene/script/conditions/ConditionCheckVar.h"
#include "scene/script/conditions/ConditionClick.h"
#include "scene/script/conditions/EventConditions.h"
#include "scene/script/conditions/NamedConditions.h"

namespace Orvo {

void RegisterScriptMakers(SceneObjectMaker* table, size_t count) {
  const auto put = [&](int32_t typeId, SceneObjectMaker maker) {
    if (typeId >= 0 && static_cast<size_t>(typeId) < count) table[typeId] = maker;
  };
  put(29, &MakeSceneObject<ConditionClick>);
  put(30, &MakeSceneObject<ConditionNoClick>);
  put(31, &MakeSceneObject<ConditionWin>);
  put(32, &MakeSceneObject<ConditionClose>);
  put(33, &MakeSceneObject<ConditionSkip>);
  put(34, &MakeSceneObject<ConditionCheckVar>);
  put(35, &MakeSceneObject<ConditionFinishAnimation>);
  put(36, &MakeSceneObject<ConditionInit>);
  put(37, &MakeSceneObject<ConditionFinishMessage>);
  put(38, &MakeSceneObject<ConditionFinishEffect>);
  put(39, &MakeSceneObject<ConditionCombination>);
  put(42, &MakeSceneObject<ActionAddQuest>);
  put(43, &MakeSceneObject<ActionFinishQuest>);
  put(44, &MakeSceneObject<ActionChangeLocation>);
  put(45, &MakeSceneObject<ActionPlayAnimation>);
  put(46, &MakeSceneObject<ActionExecuteScript>);
  put(47, &MakeSceneObject<ActionPutInventar>);
  put(48, &MakeSceneObject<ActionSetVisible>);
  put(49, &MakeSceneObject<ActionSetVar>);
  put(50, &MakeSceneObject<ActionPutOnMouse>);
  put(51, &MakeSceneObject<ActionChangeInterface>);
  put(52, &MakeSceneObject<ActionAddPage>);
  put(53, &MakeSceneObject<ActionSetTutorial>);
}

}  // namespace Orvo
