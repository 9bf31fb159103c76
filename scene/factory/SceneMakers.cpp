// The scene engine's own classes in the maker table.
#include "scene/factory/SceneMakers.h"

#include "scene/animation/SceneController.h"
#include "scene/factory/ObjectTypeTables.h"
#include "scene/script/ScriptMakers.h"

namespace Orvo {

void RegisterSceneEngineMakers(SceneObjectMaker* table, size_t count) {
  const auto put = [&](int32_t typeId, SceneObjectMaker maker) {
    if (typeId >= 0 && static_cast<size_t>(typeId) < count) table[typeId] = maker;
  };
  put(kTypeController, &MakeSceneObject<SceneController>);
  RegisterScriptMakers(table, count);
}

}  // namespace Orvo
