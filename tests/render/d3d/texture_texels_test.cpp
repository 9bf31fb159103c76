// Texels written into texture memory: the row copies of 32-bit pictures
// against the plain per-texel loop, byte for byte, over every format, with
// and without a palette, for parts inside the picture and parts padded at
// its right edge.
#include <gtest/gtest.h>

#include <vector>

#include "render/d3d/D3DTextureGrid.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {
namespace {

TEST(TextureTexels, RowCopiesMatchThePlainLoop) {
  constexpr int32_t kWidth = 37;
  constexpr int32_t kHeight = 11;
  std::vector<uint32_t> many(kWidth * kHeight);
  std::vector<uint32_t> few(kWidth * kHeight);
  for (size_t i = 0; i < many.size(); ++i) {
    many[i] = static_cast<uint32_t>(i * 2654435761u);
    few[i] = 0x80000000u | static_cast<uint32_t>((i % 5) * 0x00102030u);
  }
  struct Part {
    int32_t x, y, cw, ch;
    bool padRight;
  };
  const Part parts[] = {{0, 0, kWidth, kHeight, false}, {3, 2, 16, 5, false}, {21, 1, 16, 9, true},
                        {36, 10, 1, 1, true}, {0, 4, 1, 7, false}};
  const TextureFormat formats[] = {kTextureA8R8G8B8, kTextureA4R4G4B4, kTextureR5G6B5, kTexturePalette8};
  for (const bool palette : {false, true}) {
    MemoryImage image(nullptr);
    image.SetBits(palette ? few.data() : many.data(), kWidth, kHeight, true);
    if (palette) {
      ASSERT_TRUE(image.ConvertToPalette());
    }
    for (const TextureFormat format : formats) {
      for (const Part& p : parts) {
        const int32_t pitch = (p.cw + 3) * 4;
        std::vector<uint8_t> fast(static_cast<size_t>(pitch * p.ch), 0xAB);
        std::vector<uint8_t> plain(fast);
        CopyTextureTexels(&image, fast.data(), pitch, p.x, p.y, p.cw, p.ch, p.padRight, format);
        CopyTextureTexelsReference(&image, plain.data(), pitch, p.x, p.y, p.cw, p.ch, p.padRight, format);
        EXPECT_EQ(fast, plain) << "palette " << palette << " format " << format << " part " << p.x << "," << p.y;
      }
    }
  }
}

}  // namespace
}  // namespace Orvo
