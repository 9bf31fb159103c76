// The three random sources: our generator in the manner of the C library
// (its first numbers from a known seed are those of the generator it
// follows), its shuffle written out, and the seeds set and read together.

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "minigames/common/RandomSources.h"
#include "scene/model/SceneRandom.h"

namespace Orvo {
namespace {

class RandomSourcesTest : public ::testing::Test {
 protected:
  RandomSourcesTest() : mSaved(GetMiniGameSeeds()) {}
  ~RandomSourcesTest() override { SetMiniGameSeeds(mSaved); }
  MiniGameSeeds mSaved;
};

TEST_F(RandomSourcesTest, FirstNumbersFromKnownSeeds) {
  // Seed 1 is the C library's generator before any srand.
  SeedCrtRandom(1);
  const std::array<int, 10> fromOne = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int expected : fromOne) EXPECT_EQ(CrtRandom(), expected);

  SeedCrtRandom(0);
  EXPECT_EQ(CrtRandom(), 38);  // 2531011 >> 16
  EXPECT_EQ(CrtRandom(), 7719);
  // Every number has 15 bits, whatever the seed.
  SeedCrtRandom(0xFFFFFFFFu);
  for (int i = 0; i < 1000; ++i) {
    const int r = CrtRandom();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
  }
}

TEST_F(RandomSourcesTest, ShuffleSwapsEachItemWithOneBelowIt) {
  // From seed 1: 41 % 2 = 1, 18467 % 3 = 2, 6334 % 4 = 2, 26500 % 5 = 0.
  SeedCrtRandom(1);
  std::array<int, 5> items = {0, 1, 2, 3, 4};
  CrtShuffle(std::span<int>(items));
  EXPECT_EQ(items, (std::array<int, 5>{4, 1, 3, 2, 0}));
  EXPECT_EQ(CrtRandom(), 19169) << "n - 1 numbers drawn";

  // Nothing to draw for fewer than two items.
  SeedCrtRandom(1);
  std::vector<int> one = {7};
  CrtShuffle(std::span<int>(one));
  std::vector<int> none;
  CrtShuffle(std::span<int>(none));
  EXPECT_EQ(one, std::vector<int>{7});
  EXPECT_EQ(CrtRandom(), 41);

  // The same seed deals the same; the result is a permutation.
  std::vector<int> a(14), b(14);
  std::iota(a.begin(), a.end(), 0);
  std::iota(b.begin(), b.end(), 0);
  SeedCrtRandom(125423);
  CrtShuffle(std::span<int>(a));
  SeedCrtRandom(125423);
  CrtShuffle(std::span<int>(b));
  EXPECT_EQ(a, b);
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 14; ++i) EXPECT_EQ(sorted[i], i);
}

TEST_F(RandomSourcesTest, SeedsAreSetAndReadTogether) {
  SetMiniGameSeeds({11, 22, 33});
  EXPECT_EQ(gGameRandomSeed, 11u);
  EXPECT_EQ(gEffectRandomSeed, 22u);
  EXPECT_EQ(gCrtRandomSeed, 33u);
  // Each source draws from its own seed only.
  const int game = RandomBelow(gGameRandomSeed, 100);
  EXPECT_EQ(gEffectRandomSeed, 22u);
  EXPECT_EQ(gCrtRandomSeed, 33u);
  CrtRandom();
  const MiniGameSeeds now = GetMiniGameSeeds();
  EXPECT_EQ(now.effect, 22u);
  EXPECT_EQ(now.crt, 33u * 214013u + 2531011u);
  uint32_t same = 11;
  EXPECT_EQ(game, RandomBelow(same, 100));
  EXPECT_EQ(now.game, same);
}

}  // namespace
}  // namespace Orvo
