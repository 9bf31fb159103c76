// Fully transparent pixels keep their colour through every reader that
// gives alpha and through a memory image's palette form: games compare
// pictures pixel for pixel (the mask game's reference holds transparent
// white 0x00FFFFFF where nothing is painted), so an unpainted pixel must
// not turn into transparent black on the way in.

#include <gtest/gtest.h>
#include <png.h>

#include "imagefile_fixtures.h"
#include "render/image/files/ImageLib.h"
#include "render/image/files/PngFile.h"
#include "render/image/files/TgaImage.h"
#include "render/image/memory/MemoryImage.h"

namespace imagefile_test {
namespace {

TEST(TransparentColourTest, ReadersKeepTheColourOfFullyTransparentPixels) {
  struct Case {
    const char* name;
    PngSpec shape;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"rgba 8", {2, 1, 8, PNG_COLOR_TYPE_RGBA, false, {0xFF, 0xFF, 0xFF, 0, 0xC9, 0x20, 0x23, 0}, {}, {}},
       {0x00FFFFFF, 0x00C92023}},
      {"rgba 16", {1, 1, 16, PNG_COLOR_TYPE_RGBA, false, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}, {}, {}},
       {0x00FFFFFF}},
      {"grey alpha", {1, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, {0xFF, 0}, {}, {}}, {0x00FFFFFF}},
      {"palette with a transparent entry",
       {2, 1, 8, PNG_COLOR_TYPE_PALETTE, false, {0, 1}, {0xFF, 0xFF, 0xFF, 1, 2, 3}, {0x00, 0xFF}},
       {0x00FFFFFF, 0xFF010203}},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.Path("case.png");
    WritePng(path, c.shape);
    std::unique_ptr<ImageLib::Image> image = ImageLib::ReadImage(path, true);
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(Pixels(*image), c.expected) << c.name;
  }
  // A 32-bit TGA stores blue, green, red, alpha.
  std::unique_ptr<ImageLib::Image> tga = ImageLib::DecodeTga(MakeTga(1, 1, 32, 0x28, {0xFF, 0xFF, 0xFF, 0}));
  ASSERT_NE(tga, nullptr);
  EXPECT_EQ(Pixels(*tga), (std::vector<uint32_t>{0x00FFFFFF}));
  // A separate alpha file replaces only the alpha byte.
  WritePng(dir.Path("pic.png"), {2, 1, 8, PNG_COLOR_TYPE_RGB, false, {0xFF, 0xFF, 0xFF, 0x10, 0x20, 0x30}, {}, {}});
  WritePng(dir.Path("_pic.png"), {2, 1, 8, PNG_COLOR_TYPE_GRAY, false, {0, 0xFF}, {}, {}});
  std::unique_ptr<ImageLib::Image> merged = ImageLib::ReadImage(dir.Path("pic.png"), true);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(Pixels(*merged), (std::vector<uint32_t>{0x00FFFFFF, 0xFF102030}));
}

TEST(TransparentColourTest, AMemoryImageKeepsThemThroughItsPaletteForm) {
  const uint32_t bits[4] = {0x00FFFFFFu, 0x00000000u, 0xFFC92023u, 0x00FFFFFFu};
  Orvo::MemoryImage image;
  image.SetBits(bits, 2, 2, true);
  ASSERT_TRUE(image.ConvertToPalette());
  const uint32_t* back = image.GetBits();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::vector<uint32_t>(back, back + 4), std::vector<uint32_t>(bits, bits + 4));
}

}  // namespace
}  // namespace imagefile_test
