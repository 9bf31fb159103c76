// The controls and balloons are built through the object factory in several
// tests and drawn through the software rasteriser, so the library's classes
// are registered and the triangle fillers installed before the first test.

#include <gtest/gtest.h>

#include "raster/Raster.h"
#include "sceneobjects/SceneObjectMakers.h"

namespace {

class ControlsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Orvo::RegisterSceneObjectClasses();
    Orvo::InitTriangleFillers();
  }
};

const auto* const kControlsEnvironment = ::testing::AddGlobalTestEnvironment(new ControlsEnvironment);

}  // namespace
