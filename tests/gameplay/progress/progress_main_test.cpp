// The inventory tests build panels through the object factory and draw
// textured triangles in memory: the classes are registered and the software
// rasteriser installed before the first test.

#include <gtest/gtest.h>

#include "gameplay/inventory/SceneInventory.h"
#include "raster/Raster.h"
#include "sceneobjects/SceneObjectMakers.h"

namespace {

class ProgressEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Orvo::RegisterSceneObjectClasses();
    Orvo::RegisterInventoryObjectClass();
    Orvo::InitTriangleFillers();
  }
};

const auto* const kProgressEnvironment = ::testing::AddGlobalTestEnvironment(new ProgressEnvironment);

}  // namespace
