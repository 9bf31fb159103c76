// Hint avatars: a spark spirals onto its target in 301 updates and ends in
// one burst of rays; two sparks started together differ in phase; a spark
// that follows an inventory cell ends, without a burst, when the cell goes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "gameplay/hints/HintAvatarList.h"
#include "gameplay/modes/InventoryInterface.h"
#include "scene/particles/ParticlePreset.h"

namespace Orvo {
namespace hint_avatar_test {

class HintAvatarTest : public ::testing::Test {
 protected:
  HintAvatarTest() {
    particles.Init(400, 8);
    spark = CreateParticlePreset("hint_spark1");
    ray = CreateParticlePreset("bigbang_door_ray");
  }
  ~HintAvatarTest() override { ClearParticlePresets(); }

  int ActiveBursts() {
    int active = 0;
    for (int i = 0; i < particles.GetEmitterCount(); ++i) active += particles.GetEmitter(i)->IsActive() ? 1 : 0;
    return active;
  }

  cParticleSystem particles;
  ParticlePreset* spark = nullptr;
  ParticlePreset* ray = nullptr;
  HintAvatarList avatars{&particles, nullptr};
};

TEST_F(HintAvatarTest, ASparkEndsOnItsTargetAfter301UpdatesWithOneBurst) {
  avatars.AddAvatar(ScenePoint(50.0f, 60.0f));
  const HintAvatar& avatar = *avatars.GetAvatars().front();
  avatars.Tick();
  // It starts 150 away from the target and trails a particle each update.
  const float startDistance =
      std::hypot(avatar.mEmitter.positionShape.f1 - 50.0f, avatar.mEmitter.positionShape.f2 - 60.0f);
  EXPECT_NEAR(startDistance, 150.0f, 0.1f);
  for (int i = 1; i < 300; ++i) avatars.Tick();
  ASSERT_EQ(avatars.GetAvatars().size(), 1u);
  EXPECT_NEAR(avatar.mEmitter.positionShape.f1, 50.0f, 1e-3f);
  EXPECT_NEAR(avatar.mEmitter.positionShape.f2, 60.0f, 1e-3f);
  EXPECT_EQ(ActiveBursts(), 0);
  EXPECT_GE(particles.CountLive(), 100);
  avatars.Tick();
  EXPECT_TRUE(avatars.GetAvatars().empty());
  ASSERT_EQ(ActiveBursts(), 1);
  const ParticleEmitter& burst = *particles.GetEmitter(0);
  EXPECT_EQ(burst.presets[0], ray);
  EXPECT_EQ(burst.position.mX, 50.0f);
  EXPECT_EQ(burst.position.mY, 60.0f);
  EXPECT_EQ(burst.life, 500);
}

TEST_F(HintAvatarTest, SparksStartedTogetherHaveDifferentPhases) {
  avatars.AddAvatar(ScenePoint(0.0f, 0.0f));
  avatars.AddAvatar(ScenePoint(0.0f, 0.0f));
  EXPECT_NE(avatars.GetAvatars()[0]->mStartAngle, avatars.GetAvatars()[1]->mStartAngle);
  for (const auto& avatar : avatars.GetAvatars()) {
    EXPECT_GE(avatar->mStartAngle, 0.0f);
    EXPECT_LT(avatar->mStartAngle, 6.2832f);
  }
}

TEST_F(HintAvatarTest, AMovableSparkEndsWithoutABurstWhenItsCellGoes) {
  cInventoryInterface inventory(nullptr, 0, "INT_QUEST");
  inventory.GetOrCreateCell("stick")->collected = 1;
  avatars.AddMovableAvatar("stick", &inventory);
  for (int i = 0; i < 10; ++i) avatars.Tick();
  ASSERT_EQ(avatars.GetAvatars().size(), 1u);
  inventory.RemoveItem("stick");
  avatars.Tick();
  EXPECT_TRUE(avatars.GetAvatars().empty());
  EXPECT_EQ(ActiveBursts(), 0);

  // A cell five places away from the first shown one is out of reach too.
  for (int i = 0; i < 6; ++i) inventory.GetOrCreateCell("c" + std::to_string(i))->collected = 1;
  avatars.AddMovableAvatar("c5", &inventory);
  avatars.AddMovableAvatar("c4", &inventory);
  avatars.Tick();
  ASSERT_EQ(avatars.GetAvatars().size(), 1u);
  avatars.Clear();
  EXPECT_TRUE(avatars.GetAvatars().empty());
}

}  // namespace hint_avatar_test
}  // namespace Orvo
