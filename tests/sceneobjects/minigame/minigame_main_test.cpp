// Every test of this program may build objects through the object factory
// and draw textured triangles in memory, so the library's classes are
// registered and the software rasteriser installed before the first test.

#include <gtest/gtest.h>

#include "raster/Raster.h"
#include "sceneobjects/SceneObjectMakers.h"

namespace {

class MiniGameEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Orvo::RegisterSceneObjectClasses();
    Orvo::InitTriangleFillers();
  }
};

const auto* const kMiniGameEnvironment = ::testing::AddGlobalTestEnvironment(new MiniGameEnvironment);

}  // namespace
