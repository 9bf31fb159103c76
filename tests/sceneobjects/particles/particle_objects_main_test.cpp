// The particle objects are built through the object factory in these tests,
// so the library's classes are registered before the first test.

#include <gtest/gtest.h>

#include "sceneobjects/SceneObjectMakers.h"

namespace {

class ParticleObjectsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { Orvo::RegisterSceneObjectClasses(); }
};

const auto* const kParticleObjectsEnvironment =
    ::testing::AddGlobalTestEnvironment(new ParticleObjectsEnvironment);

}  // namespace
