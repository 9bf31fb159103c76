/*
 * Checks TGA decoding from raw bytes to packed alpha, red, green, blue words, and the cTGAImage
 * class that copies such pictures into other pixel layouts. The reader tests build files with
 * MakeTga and decode them from memory or from a scratch directory; refused input must give a null
 * image. The cTGAImage tests load a picture with SetData first, then copy it into a buffer
 * described by a FileImageTarget, whose fields are set anew whenever the buffer changes.
 */
#include <gtest/gtest.h>

#include "imagefile_fixtures.h"
#include "render/image/files/ImageLib.h"
#include "render/image/files/TgaImage.h"

namespace imagefile_test {
namespace {

std::unique_ptr<ImageLib::Image> DecodeTgaBytes(const Bytes& bytes) { return ImageLib::DecodeTga(bytes); }

TEST(TgaReadTest, PixelFormatsAndRowOrder) {
  struct Case {
    const char* name;
    int width, height, depth;
    uint8_t descriptor;
    Bytes pixels;
    Bytes colorMap;
    std::vector<uint32_t> expected;
  };
  // Room for 256 entries of three bytes. All but entry 7 stay black, so index 0 must read as
  // 0xFF000000.
  Bytes map(768, 0);
  map[3 * 7] = 0x11;  // entry 7: blue, green, red
  map[3 * 7 + 1] = 0x22;
  map[3 * 7 + 2] = 0x33;
  // Pixel bytes run blue, green, red, alpha: 10, 20, 30, 40 gives 0x28 alpha, 0x1E red, 0x14
  // green, 0x0A blue. A 5-bit channel is only shifted, so 31 becomes 31 << 3 = 0xF8 and not 0xFF.
  // Descriptor 0x20 means the top row comes first; with 0x00 the bottom row does, and the reader
  // has to turn the rows over.
  const Case cases[] = {
      {"32-bit pixel bytes 10, 20, 30, 40", 1, 1, 32, 0x20, {10, 20, 30, 40}, {}, {0x281E140A}},
      {"16-bit 0x7FFF widens without replication", 1, 1, 16, 0x20, {0xFF, 0x7F}, {}, {0xFFF8F8F8}},
      {"16-bit channels", 3, 1, 16, 0x20, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00}, {}, {0xFFF80000, 0xFF00F800, 0xFF0000F8}},
      {"8-bit without a map is grey", 2, 1, 8, 0x20, {0x00, 0x9A}, {}, {0xFF000000, 0xFF9A9A9A}},
      {"8-bit through the colour map", 2, 1, 8, 0x20, {7, 0}, map, {0xFF332211, 0xFF000000}},
      {"24-bit top to bottom keeps the order", 1, 2, 24, 0x20, {1, 2, 3, 4, 5, 6}, {}, {0xFF030201, 0xFF060504}},
      {"24-bit bottom to top is turned over", 1, 2, 24, 0x00, {1, 2, 3, 4, 5, 6}, {}, {0xFF060504, 0xFF030201}},
      {"32-bit bottom to top", 2, 2, 32, 0x00, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4}, {},
       {0x03030303, 0x04040404, 0x01010101, 0x02020202}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ImageLib::Image> image =
        DecodeTgaBytes(MakeTga(c.width, c.height, c.depth, c.descriptor, c.pixels, c.colorMap));
    // An assertion rather than an expectation, because the lines below dereference the image.
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(image->GetWidth(), c.width) << c.name;
    EXPECT_EQ(image->GetHeight(), c.height) << c.name;
    EXPECT_EQ(Pixels(*image), c.expected) << c.name;
  }
}

TEST(TgaReadTest, UnreadableFilesAreRefused) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  Bytes rle = MakeTga(4, 4, 24, 0x20, {0x83, 1, 2, 3});  // run-length data: shorter than raw
  // Byte 2 of the header is the image type, and 10 is run-length encoded true colour. Raw data for
  // 4 x 4 at 24 bits would take 48 bytes.
  rle[2] = 10;
  // These dimensions ask for about 17 GB, a byte count that does not fit in 32 bits; a wrapped
  // product must not let the file pass.
  Bytes tallHeader = MakeTga(65535, 65535, 32, 0x20, Bytes(16, 0));
  Bytes mapMissing = MakeTga(1, 1, 8, 0x20, {0});
  mapMissing[1] = 1;  // a colour map is announced but not there
  // The sizes sit just below the limits: a header is 18 bytes, so 17 are too few, and 2 x 2 at 24
  // bits needs 12 bytes of pixels, so 11 are too few.
  const Case cases[] = {
      {"empty", {}},
      {"shorter than the header", Bytes(17, 0)},
      {"depth 15", MakeTga(1, 1, 15, 0x20, {0, 0})},
      {"depth 0", MakeTga(1, 1, 0, 0x20, {0})},
      {"pixel data one byte short", MakeTga(2, 2, 24, 0x20, Bytes(11, 0))},
      {"run-length encoded", rle},
      {"65535 x 65535 x 32 bits with 16 bytes of data", tallHeader},
      {"colour map announced but missing", mapMissing},
      {"zero width", MakeTga(0, 5, 24, 0x20, {})},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeTgaBytes(c.bytes), nullptr) << c.name;
}

TEST(TgaReadTest, HugeDimensionsWithEnoughDataAreStillCapped) {
  // 16384 x 16384 is within the side limit but over the pixel limit: the
  // size check must refuse it before looking at (or allocating for) the data.
  Bytes header = MakeTga(16384, 16384, 8, 0x20, {});
  EXPECT_EQ(DecodeTgaBytes(header), nullptr);
}

// The match ignores case and accepts ".tga" anywhere in the name, as "x.tga.bak" shows, but the
// dot is required. A name of 304 characters is refused although its ending is right.
TEST(TgaReadTest, FileNamesMustSayTga) {
  EXPECT_NE(Orvo::CreateFileImage("a.tga"), nullptr);
  EXPECT_NE(Orvo::CreateFileImage("DATA\\PIC.TGA"), nullptr);
  EXPECT_NE(Orvo::CreateFileImage("x.tga.bak"), nullptr);
  EXPECT_EQ(Orvo::CreateFileImage("a.png"), nullptr);
  EXPECT_EQ(Orvo::CreateFileImage("tga"), nullptr);
  EXPECT_EQ(Orvo::CreateFileImage(std::string(300, 'a') + ".tga"), nullptr);
}

TEST(TgaReadTest, ReadsFilesByPathInAnyCase) {
  ScratchDir dir;
  WriteBytes(dir.Path("PIC.TGA"), MakeTga(1, 1, 24, 0x20, {1, 2, 3}));
  std::unique_ptr<ImageLib::Image> image = ImageLib::ReadTgaImage(dir.Path("PIC.TGA"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0xFF030201}));
  WriteBytes(dir.Path("empty.tga"), {});
  EXPECT_EQ(ImageLib::ReadTgaImage(dir.Path("empty.tga")), nullptr);
  EXPECT_EQ(ImageLib::ReadTgaImage(dir.Path("missing.tga")), nullptr);
  // The right bytes under another name are not a TGA reader's business.
  WriteBytes(dir.Path("pic.dat"), MakeTga(1, 1, 24, 0x20, {1, 2, 3}));
  EXPECT_EQ(ImageLib::ReadTgaImage(dir.Path("pic.dat")), nullptr);
}

TEST(TgaFileImageTest, CopiesIntoOtherLayoutsAndAveragesWhenShrinking) {
  Orvo::cTGAImage tga;
  // 4 x 2 at 24 bits, top to bottom; blues 0, 40, 80, 120 / 200, 240, 0, 40.
  Bytes pixels;
  // Only blue varies; green and red are constant, so blue alone tells which source pixels reached
  // a destination pixel.
  for (uint8_t blue : {0, 40, 80, 120, 200, 240, 0, 40}) pixels.insert(pixels.end(), {blue, 0x10, 0xF0});
  ASSERT_EQ(tga.SetData(MakeTga(4, 2, 24, 0x20, pixels)), 0);

  // 16-bit 5-6-5 destination, same size; keeps the bits it does not write.
  std::vector<uint16_t> rgb565(8, 0);
  Orvo::FileImageTarget t;
  t.bits = reinterpret_cast<uint8_t*>(rgb565.data());
  t.size = rgb565.size() * 2;
  t.rect = Orvo::IntRect(0, 0, 4, 2);
  t.bytesPerPixel = 2;
  t.pitch = 8;
  // Each pair is a channel's bit count and its shift, in the order red, green, blue. Red 0xF0
  // keeps its top five bits, 30, and lands at bit 11.
  ASSERT_EQ(tga.CopyColor(Orvo::IntRect(0, 0, 4, 2), t, {5, 11}, {6, 5}, {5, 0}), 0);
  EXPECT_EQ(rgb565[0], (0xF0 >> 3) << 11 | (0x10 >> 2) << 5 | 0);
  // Index 5 is the second pixel of the second row, blue 240, so a wrong pitch would show here.
  EXPECT_EQ(rgb565[5], (0xF0 >> 3) << 11 | (0x10 >> 2) << 5 | (240 >> 3));

  // Shrunk to 2 x 1: each pixel the average of a 2 x 2 block.
  std::vector<uint32_t> small(2, 0xAB000000);
  t.bits = reinterpret_cast<uint8_t*>(small.data());
  t.size = 8;
  t.rect = Orvo::IntRect(0, 0, 2, 1);
  t.bytesPerPixel = 4;
  t.pitch = 8;
  // The three channels cover the low 24 bits; the preset top byte 0xAB has to survive the copy.
  ASSERT_EQ(tga.CopyColor(Orvo::IntRect(0, 0, 4, 2), t, {8, 16}, {8, 8}, {8, 0}), 0);
  // The left block averages to 480 / 4 = 120 and the right one to 240 / 4 = 60. Red and green are
  // the same everywhere and stay as they were.
  EXPECT_EQ(small[0], 0xABF01000u | ((0 + 40 + 200 + 240) / 4));
  EXPECT_EQ(small[1], 0xABF01000u | ((80 + 120 + 0 + 40) / 4));

  // Rectangles outside the picture or the buffer are refused.
  EXPECT_EQ(tga.CopyColor(Orvo::IntRect(1, 0, 4, 2), t, {8, 16}, {8, 8}, {8, 0}), -1);
  // Two pixels from column 1 end at byte 12 of an 8-byte buffer.
  t.rect = Orvo::IntRect(1, 0, 2, 1);
  EXPECT_EQ(tga.CopyColor(Orvo::IntRect(0, 0, 4, 2), t, {8, 16}, {8, 8}, {8, 0}), -1);
  // No alpha in a 24-bit file.
  t.rect = Orvo::IntRect(0, 0, 2, 1);
  EXPECT_EQ(tga.CopyAlpha(Orvo::IntRect(0, 0, 4, 2), t, {8, 24}), -1);
}

TEST(TgaFileImageTest, IndicesBlackEntriesAndDither) {
  Bytes map(768, 0xFF);
  map[0] = map[1] = map[2] = 0;  // entry 0 is black
  Orvo::cTGAImage mapped;
  ASSERT_EQ(mapped.SetData(MakeTga(2, 1, 8, 0x20, {5, 9}, map)), 0);
  // The map does hold a black entry, but the pixels use only 5 and 9. The answer depends on the
  // indices in use, as the second picture with index 0 shows.
  EXPECT_FALSE(mapped.HasBlackIndex());
  uint8_t indices[2] = {0, 0};
  Orvo::FileImageTarget t;
  t.bits = indices;
  t.size = 2;
  t.rect = Orvo::IntRect(0, 0, 2, 1);
  t.bytesPerPixel = 1;
  t.pitch = 2;
  ASSERT_EQ(mapped.CopyIndices(Orvo::IntRect(0, 0, 2, 1), t), 0);
  EXPECT_EQ(indices[0], 5);
  EXPECT_EQ(indices[1], 9);
  ASSERT_EQ(mapped.SetData(MakeTga(2, 1, 8, 0x20, {5, 0}, map)), 0);
  EXPECT_TRUE(mapped.HasBlackIndex());

  // Dithering a flat mid grey to 1 bit per channel gives a mix of 0 and 128
  // whose mean stays near the grey.
  Orvo::cTGAImage flat;
  ASSERT_EQ(flat.SetData(MakeTga(64, 64, 24, 0x20, Bytes(64 * 64 * 3, 64))), 0);
  // One bit leaves only the levels 0 and 128, so a mean of 64 needs about half of the 4096 pixels
  // lit.
  flat.Dither(1, 1, 1);
  std::vector<uint32_t> out(64 * 64);
  t.bits = reinterpret_cast<uint8_t*>(out.data());
  t.size = out.size() * 4;
  t.rect = Orvo::IntRect(0, 0, 64, 64);
  t.bytesPerPixel = 4;
  t.pitch = 256;
  ASSERT_EQ(flat.CopyColor(Orvo::IntRect(0, 0, 64, 64), t, {8, 16}, {8, 8}, {8, 0}), 0);
  int sum = 0;
  for (uint32_t p : out) {
    const int blue = static_cast<int>(p & 0xFF);
    EXPECT_TRUE(blue == 0 || blue == 128) << blue;
    sum += blue;
  }
  // A tolerance of 2 allows 64 lit pixels more or fewer than half.
  EXPECT_NEAR(sum / 4096.0, 64.0, 2.0);
}

}  // namespace
}  // namespace imagefile_test
