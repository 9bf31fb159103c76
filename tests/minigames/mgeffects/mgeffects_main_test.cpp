// Every test of this program may draw textured triangles in memory and build
// scene objects through the object factory, so the rasteriser is installed
// and the scene classes are registered before the first test.

#include <gtest/gtest.h>

#include "raster/Raster.h"
#include "sceneobjects/SceneObjectMakers.h"

namespace {

class EffectsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Orvo::RegisterSceneObjectClasses();
    Orvo::InitTriangleFillers();
  }
};

const auto* const kEffectsEnvironment = ::testing::AddGlobalTestEnvironment(new EffectsEnvironment);

}  // namespace
