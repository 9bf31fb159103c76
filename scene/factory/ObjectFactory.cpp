// The maker table and the three ways of building an object.
#include "scene/factory/ObjectFactory.h"

#include <array>

#include "scene/factory/ObjectTypeTables.h"
#include "scene/factory/SceneMakers.h"
#include "scene/model/SceneObject.h"

namespace Orvo {
namespace {

using MakerTable = std::array<SceneObjectMaker, kTypeLast + 1>;

// The table is built on the first call, so a registration may come from any start-up code. All
// rows begin as null, then the engine's own makers go in, before a caller's registration can
// replace one.
MakerTable& Makers() {
  static MakerTable table = [] {
    MakerTable made{};
    RegisterSceneEngineMakers(made.data(), made.size());
    return made;
  }();
  return table;
}

SceneObject* MakePlain(AnimationCore* host) { return new SceneObject(host, true); }

}  // namespace

bool RegisterSceneObjectMaker(int32_t typeId, SceneObjectMaker maker) {
  if (typeId < 0 || typeId > kTypeLast) return false;
  Makers()[static_cast<size_t>(typeId)] = maker;
  return true;
}

SceneObjectMaker GetSceneObjectMaker(int32_t typeId) {
  // Tested before the cast, since a negative id would turn into a huge index.
  if (typeId < 0 || typeId > kTypeLast) return nullptr;
  return Makers()[static_cast<size_t>(typeId)];
}

SceneObject* CreateSceneObject(int32_t typeId, AnimationCore* host) {
  SceneObjectMaker maker = GetSceneObjectMaker(typeId);
  // With no maker for id 60, row 55 is tried and the object still carries 60. Id 55 is left out
  // because its own row was just found empty.
  if (maker == nullptr && typeId > kTypeMiniGameBase && typeId <= kTypeLast)
    maker = GetSceneObjectMaker(kTypeMiniGameBase);
  SceneObject* object = (maker != nullptr ? maker : MakePlain)(host);
  // Set after construction, so a constructor cannot rely on this id.
  object->mTypeId = typeId;
  return object;
}

SceneObject* CreateObjectByTypeName(const std::string& typeName, AnimationCore* host) {
  const int32_t id = FindTypeId(gObjectTypeTable, typeName);
  return CreateSceneObject(id >= 0 ? id : kTypeDummy, host);
}

SceneObject* CreateMiniGameByTypeName(const std::string& gameTypeName, AnimationCore* host) {
  const int32_t id = FindTypeId(gMiniGameTypeTable, gameTypeName);
  return CreateSceneObject(id >= 0 ? id : kTypeMiniGameBase, host);
}

}  // namespace Orvo
