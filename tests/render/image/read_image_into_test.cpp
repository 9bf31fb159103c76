// Pictures read straight into a memory image (the decoder's array taken over,
// never cleared first, the alpha flags from the block scan) against the old
// way: the picture decoded into a cleared array, copied into the image, and
// the plain alpha loop. Byte for byte over the demo's pictures and over files
// that take the decoders' less common paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <png.h>

#include "render/image/files/ImageLib.h"
#include "render/image/files/ReadImageInto.h"
#include "render/image/memory/AlphaScan.h"
#include "render/image/memory/MemoryImage.h"
#include "tests/render/image/imagefile_fixtures.h"

namespace Orvo {
namespace {

using imagefile_test::Bytes;
using imagefile_test::JpegCoding;
using imagefile_test::PngSpec;
using imagefile_test::ScratchDir;

// The old way: every word of a cleared array written by the decoder, then
// copied.
struct PlainRead {
  bool read = false;
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
};

PlainRead ReadThePlainWay(const std::string& path) {
  PlainRead out;
  std::unique_ptr<ImageLib::Image> loaded = ImageLib::ReadImage(path, true);
  if (!loaded) return out;
  out.read = true;
  out.width = loaded->GetWidth();
  out.height = loaded->GetHeight();
  out.pixels.assign(loaded->GetBits(), loaded->GetBits() + static_cast<size_t>(out.width) * out.height);
  return out;
}

// A freed block of the picture's size full of a pattern, so that pixels a
// decoder skipped would show instead of reading as a fresh page's zeros.
uint32_t* volatile gDirt = nullptr;

void DirtyTheHeap(size_t words) {
  auto* dirt = new uint32_t[words + 1];
  std::fill_n(dirt, words + 1, 0xA5C3E1F7u);
  gDirt = dirt;  // seen from outside: the filling stays
  delete[] gDirt;
}

void ExpectSameAsPlain(const std::string& path) {
  SCOPED_TRACE(path);
  const PlainRead plain = ReadThePlainWay(path);
  ASSERT_TRUE(plain.read);
  DirtyTheHeap(plain.pixels.size());
  MemoryImage image(nullptr);
  ASSERT_TRUE(ReadImageInto(image, path, true));
  ASSERT_EQ(image.GetWidth(), plain.width);
  ASSERT_EQ(image.GetHeight(), plain.height);
  const uint32_t* bits = image.PeekBits();
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(std::vector<uint32_t>(bits, bits + plain.pixels.size()), plain.pixels);
  EXPECT_EQ(bits[plain.pixels.size()], MemoryImage::kGuardWord);
  const AlphaFlags flags = ScanAlphaFlagsReference(plain.pixels.data(), plain.pixels.size());
  EXPECT_EQ(image.HasTransparency(), flags.transparency);
  EXPECT_EQ(image.HasAlpha(), flags.partial);
}

TEST(ReadImageInto, DemoPicturesAsTheOldWayReadThem) {
  const std::filesystem::path demo = std::filesystem::path(SILVA_SOURCE_DIR) / "demo";
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(demo)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".png" && ext != ".jpg") continue;
    ExpectSameAsPlain(entry.path().string());
    ++count;
  }
  EXPECT_GT(count, 100) << "the demo's pictures were not found";
}

Bytes Ramp(size_t count, int step) {
  Bytes out(count);
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(i * static_cast<size_t>(step) + i / 7);
  return out;
}

TEST(ReadImageInto, UncommonPngAndJpegFilesAsTheOldWayReadThem) {
  ScratchDir dir;
  struct PngCase {
    const char* name;
    PngSpec shape;
  };
  const PngCase pngs[] = {
      {"interlaced_rgba.png", {37, 23, 8, PNG_COLOR_TYPE_RGBA, true, Ramp(37 * 23 * 4, 13), {}, {}}},
      {"interlaced_tiny.png", {3, 2, 8, PNG_COLOR_TYPE_RGB, true, Ramp(3 * 2 * 3, 41), {}, {}}},
      {"palette_trns.png",
       {17, 9, 4, PNG_COLOR_TYPE_PALETTE, false, Ramp(9 * 9, 29), Ramp(16 * 3, 17), {0, 128, 255, 7}}},
      {"rgb16.png", {11, 7, 16, PNG_COLOR_TYPE_RGB, false, Ramp(11 * 7 * 6, 7), {}, {}}},
      {"rgba16_interlaced.png", {10, 10, 16, PNG_COLOR_TYPE_RGBA, true, Ramp(10 * 10 * 8, 3), {}, {}}},
      {"grey_alpha.png", {19, 5, 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, Ramp(19 * 5 * 2, 23), {}, {}}},
      {"grey2.png", {21, 4, 2, PNG_COLOR_TYPE_GRAY, false, Ramp(6 * 4, 37), {}, {}}},
  };
  for (const PngCase& c : pngs) {
    imagefile_test::WritePng(dir.Path(c.name), c.shape);
    ExpectSameAsPlain(dir.Path(c.name));
  }

  struct JpegCase {
    const char* name;
    int components;
    JpegCoding coding;
  };
  const JpegCase jpegs[] = {
      {"baseline420.jpg", 3, {}},
      {"progressive.jpg", 3, {true, 0, 2, 2}},
      {"restarts.jpg", 3, {false, 1, 2, 2}},
      {"progressive_restarts.jpg", 3, {true, 2, 1, 1}},
      {"sampled422.jpg", 3, {false, 0, 2, 1}},
      {"sampled444.jpg", 3, {false, 0, 1, 1}},
      {"grey.jpg", 1, {}},
  };
  const int width = 45;
  const int height = 29;
  for (const JpegCase& c : jpegs) {
    const Bytes file = imagefile_test::MakeJpegCoded(
        width, height, c.components, Ramp(static_cast<size_t>(width * height * c.components), 5), c.coding);
    imagefile_test::WriteBytes(dir.Path(c.name), file);
    ExpectSameAsPlain(dir.Path(c.name));
  }
}

TEST(ReadImageInto, AnUnreadableFileLeavesTheImageAsItWas) {
  ScratchDir dir;
  imagefile_test::WriteBytes(dir.Path("broken.png"), {0x89, 'P', 'N', 'G', 1, 2, 3});
  MemoryImage image(nullptr);
  const uint32_t pixels[2] = {0xFF010203u, 0x00000000u};
  image.SetBits(pixels, 2, 1, true);
  EXPECT_FALSE(ReadImageInto(image, dir.Path("broken.png"), true));
  EXPECT_FALSE(ReadImageInto(image, dir.Path("absent.png"), true));
  ASSERT_EQ(image.GetWidth(), 2);
  EXPECT_EQ(image.GetBits()[0], 0xFF010203u);
  EXPECT_TRUE(image.HasTransparency());
}

}  // namespace
}  // namespace Orvo
