// The slot of the scene object classes' answers, with the defaults.

#include "scene/services/SceneObjectServices.h"

#include "scene/model/SceneObject.h"

namespace Orvo {

namespace {

SceneObjectServices gDefaultQueries;
SceneObjectServices* gQueries = nullptr;

}  // namespace

bool SceneObjectServices::IsPolygon(const SceneObject& object) { return object.mTypeId == kTypePolygon; }

void SetSceneObjectServices(SceneObjectServices* queries) { gQueries = queries; }

SceneObjectServices& GetSceneObjectServices() { return gQueries != nullptr ? *gQueries : gDefaultQueries; }

}  // namespace Orvo
