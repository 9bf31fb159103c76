#pragma once

// The answers the scene engine's scripts need about this library's classes
// (polygons, sprite images, particle systems), installed by
// RegisterSceneObjectClasses.

namespace Orvo {

class SceneObjectServices;

SceneObjectServices& GetSceneObjectAnswers();

}  // namespace Orvo
