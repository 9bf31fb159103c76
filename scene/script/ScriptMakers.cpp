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

// Fills a table owned by the caller, indexed by type id, with the function that makes the object
// of each script class. Each row goes through one bounds-checked helper, and rows of type ids not
// listed here keep what the caller put there. The order of the rows has no effect as long as their
// ids differ.
void RegisterScriptMakers(SceneObjectMaker* table, size_t count) {
  const auto put = [&](int32_t typeId, SceneObjectMaker maker) {
    // An id outside the table is skipped without a report: with a count of 40, id 39 is written,
    // while 40 and -1 are not.
    if (typeId >= 0 && static_cast<size_t>(typeId) < count) table[typeId] = maker;
  };
  put(kTypeOnClick, &MakeSceneObject<ConditionClick>);
  put(kTypeOnNoClick, &MakeSceneObject<ConditionNoClick>);
  put(kTypeOnWinMiniGame, &MakeSceneObject<ConditionWin>);
  put(kTypeOnCloseMiniGame, &MakeSceneObject<ConditionClose>);
  put(kTypeOnSkipMiniGame, &MakeSceneObject<ConditionSkip>);
  put(kTypeOnCheckVar, &MakeSceneObject<ConditionCheckVar>);
  put(kTypeOnFinishAnimation, &MakeSceneObject<ConditionFinishAnimation>);
  put(kTypeOnInit, &MakeSceneObject<ConditionInit>);
  put(kTypeOnFinishMessage, &MakeSceneObject<ConditionFinishMessage>);
  put(kTypeOnFinishEffect, &MakeSceneObject<ConditionFinishEffect>);
  put(kTypeOnCombination, &MakeSceneObject<ConditionCombination>);
  // Another script class needs its include above and a row here, and its type id must lie below
  // the caller's count for the row to take effect.
  put(kTypeAddQuest, &MakeSceneObject<ActionAddQuest>);
  put(kTypeFinishQuest, &MakeSceneObject<ActionFinishQuest>);
  put(kTypeChangeLocation, &MakeSceneObject<ActionChangeLocation>);
  put(kTypePlayAnimation, &MakeSceneObject<ActionPlayAnimation>);
  put(kTypeExecuteScript, &MakeSceneObject<ActionExecuteScript>);
  put(kTypePutToInventar, &MakeSceneObject<ActionPutInventar>);
  put(kTypeSetVisible, &MakeSceneObject<ActionSetVisible>);
  put(kTypeSetVar, &MakeSceneObject<ActionSetVar>);
  put(kTypePutOnMouse, &MakeSceneObject<ActionPutOnMouse>);
  put(kTypeSetInterface, &MakeSceneObject<ActionChangeInterface>);
  put(kTypeAddPage, &MakeSceneObject<ActionAddPage>);
  put(kTypeSetTutorial, &MakeSceneObject<ActionSetTutorial>);
}

}  // namespace Orvo
