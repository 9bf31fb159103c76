// The slot of the scene object classes' answers, with the defaults.

#include "scene/services/SceneObjectQueries.h"

#include "scene/model/SceneObject.h"

namespace Orvo {

namespace {

SceneObjectQueries gDefaultQueries;
SceneObjectQueries* gQueries = nullptr;

}  // namespace

bool SceneObjectQueries::IsPolygon(const SceneObject& object) { return object.mTypeId == kTypePolygon; }

void SetSceneObjectQueries(SceneObjectQueries* queries) { gQueries = queries; }

SceneObjectQueries& GetSceneObjectQueries() { return gQueries != nullptr ? *gQueries : gDefaultQueries; }

}  // namespace Orvo
