// The alpha scan that committing a memory image's bits runs against the plain
// loop: one special alpha value at every place of pictures on both sides of
// the block size, over opaque and over transparent ground.
#include <gtest/gtest.h>

#include <vector>

#include "render/image/memory/AlphaScan.h"

namespace Orvo {
namespace {

TEST(AlphaScan, AgreesWithThePlainLoopWhereverOneAlphaStandsOut) {
  const uint32_t grounds[] = {0xFF123456u, 0x00123456u, 0x7F123456u};
  const uint32_t marks[] = {0x00000000u, 0x01ABCDEFu, 0x80ABCDEFu, 0xFEABCDEFu, 0xFFABCDEFu};
  for (const size_t count : {0u, 1u, 7u, 31u, 32u, 33u, 64u, 65u, 100u}) {
    for (const uint32_t ground : grounds) {
      std::vector<uint32_t> words(count, ground);
      ASSERT_EQ(ScanAlphaFlags(words.data(), count), ScanAlphaFlagsReference(words.data(), count)) << count;
      for (const uint32_t mark : marks) {
        for (size_t at = 0; at < count; ++at) {
          words.assign(count, ground);
          words[at] = mark;
          EXPECT_EQ(ScanAlphaFlags(words.data(), count), ScanAlphaFlagsReference(words.data(), count))
              << count << " " << std::hex << ground << " " << mark << " at " << std::dec << at;
        }
      }
    }
  }
}

TEST(AlphaScan, BothKindsInOnePictureAreFoundInAnyOrder) {
  std::vector<uint32_t> words(200, 0xFF000000u);
  words[3] = 0x00000000u;
  words[150] = 0x20000000u;
  EXPECT_EQ(ScanAlphaFlags(words.data(), words.size()), (AlphaFlags{true, true}));
  std::swap(words[3], words[150]);
  EXPECT_EQ(ScanAlphaFlags(words.data(), words.size()), (AlphaFlags{true, true}));
}

}  // namespace
}  // namespace Orvo
