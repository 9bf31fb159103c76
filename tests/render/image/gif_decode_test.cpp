/*
 * Builds small GIF files in memory, decodes them and compares every pixel with a list worked out
 * by hand or by a loop. A GifSpec describes the file, GifLzw or GifPackCodes makes its compressed
 * data, and MakeGif turns both into bytes for the decoder. Two kinds of bad input are kept apart:
 * a broken code stream still gives an image whose unreached pixels are zero, while an unusable
 * header or structure gives null.
 */
#include <gtest/gtest.h>

#include "imagefile_fixtures.h"
#include "render/image/files/GifFile.h"
#include "render/image/files/ImageLib.h"

namespace imagefile_test {
namespace {

// Colours without alpha: black, red, green and blue. Four entries match the minimum code size of 2
// used with them.
const std::vector<uint32_t> kTable = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// The bytes are handed over as pointer and length, so they must stay alive during the decode. The
// caller owns the returned image, which is null when the file cannot be decoded.
std::unique_ptr<ImageLib::Image> DecodeGifBytes(const Bytes& bytes) {
  ImageLib::ImageMemorySource source(bytes.data(), bytes.size());
  return ImageLib::DecodeGif(source);
}

// Turns a table colour into the expected pixel: a colour found in the table comes out with full
// alpha, so black is 0xFF000000 and differs from an undrawn 0.
uint32_t Opaque(uint32_t rgb) { return 0xFF000000u | rgb; }

TEST(GifDecodeTest, DecodesIndicesThroughTheColourTable) {
  GifSpec g;
  g.width = 3;
  g.height = 2;
  g.globalTable = kTable;
  g.data = GifLzw({0, 1, 2, 3, 3, 3}, 2);
  std::unique_ptr<ImageLib::Image> image = DecodeGifBytes(MakeGif(g));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 3);
  EXPECT_EQ(image->GetHeight(), 2);
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{Opaque(0), Opaque(0xFF0000), Opaque(0x00FF00), Opaque(0x0000FF),
                                                   Opaque(0x0000FF), Opaque(0x0000FF)}));
}

TEST(GifDecodeTest, LongRunsUseTheGrowingCodeTable) {
  // Long repeats exercise the not-yet-defined code, width growth up to 12 bits
  // and the reset when the table is full.
  for (const bool deferred : {false, true}) {
    GifSpec g;
    g.width = 200;
    g.height = 150;
    g.globalTable.resize(256);
    for (uint32_t i = 0; i < 256; ++i) g.globalTable[i] = i * 0x010101u;
    g.minCodeSize = 8;
    Bytes indices(static_cast<size_t>(g.width) * g.height);
    uint32_t seed = 7;
    for (size_t i = 0; i < indices.size(); ++i) {
      // Alternates 1500 equal indices with 1500 noisy ones. The runs call for codes that are used
      // before they are fully defined, and the noise adds new strings fast enough to fill the
      // 4096-entry table.
      if (i % 3000 < 1500) {
        indices[i] = 5;
      } else {
        // Unsigned arithmetic wraps by definition, so the sequence is the same everywhere. The top
        // byte is taken because the low bits of such a generator repeat quickly; the first index
        // from seed 7 is 204.
        seed = seed * 1103515245u + 12345u;
        indices[i] = static_cast<uint8_t>(seed >> 24);
      }
    }
    g.data = GifLzw(indices, 8, deferred);
    std::unique_ptr<ImageLib::Image> image = DecodeGifBytes(MakeGif(g));
    ASSERT_NE(image, nullptr);
    std::vector<uint32_t> expected;
    for (uint8_t i : indices) expected.push_back(Opaque(i * 0x010101u));
    EXPECT_EQ(Pixels(*image), expected) << "deferred clear " << deferred;
  }
}

TEST(GifDecodeTest, TransparentIndexGivesTransparentBlack) {
  GifSpec g;
  g.width = 4;
  g.globalTable = kTable;
  g.transparent = 3;
  g.data = GifLzw({3, 1, 3, 2}, 2);
  std::unique_ptr<ImageLib::Image> image = DecodeGifBytes(MakeGif(g));
  ASSERT_NE(image, nullptr);
  // The whole pixel is zero: the blue that the table holds for index 3 is dropped along with the
  // alpha.
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0, Opaque(0xFF0000), 0, Opaque(0x00FF00)}));
}

// Both tables have entries for indices 0 and 1, so the result shows which one was used; the global
// table would give black and red.
TEST(GifDecodeTest, LocalTableWinsOverGlobal) {
  GifSpec g;
  g.width = 2;
  g.globalTable = kTable;
  g.localTable = {0x111111, 0x222222};
  g.data = GifLzw({0, 1}, 2);
  std::unique_ptr<ImageLib::Image> image = DecodeGifBytes(MakeGif(g));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{Opaque(0x111111), Opaque(0x222222)}));
}

// The passes take every 8th row from 0, every 8th from 4, every 4th from 2 and every 2nd from 1.
// For height 10 that is 0 8, then 4, then 2 6, then 1 3 5 7 9. At height 2 the two middle passes
// are empty and must be skipped.
TEST(GifDecodeTest, InterlacedRowsFollowTheFourPasses) {
  struct Case {
    int height;
    std::vector<int> fileRowOrder;  // picture row of each stored row
  };
  const Case cases[] = {
      {2, {0, 1}},
      {5, {0, 4, 2, 1, 3}},
      {10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}},
  };
  for (const Case& c : cases) {
    GifSpec g;
    g.width = 1;
    g.height = c.height;
    g.interlaced = true;
    g.globalTable.resize(16);
    for (uint32_t i = 0; i < 16; ++i) g.globalTable[i] = i;
    g.minCodeSize = 4;
    Bytes stored;
    // Each stored row holds its own picture row number, and the table maps a number to the same
    // colour, so after decoding row y must read y.
    for (int row : c.fileRowOrder) stored.push_back(static_cast<uint8_t>(row));
    g.data = GifLzw(stored, 4);
    std::unique_ptr<ImageLib::Image> image = DecodeGifBytes(MakeGif(g));
    ASSERT_NE(image, nullptr);
    std::vector<uint32_t> expected;
    for (int y = 0; y < c.height; ++y) expected.push_back(Opaque(static_cast<uint32_t>(y)));
    EXPECT_EQ(Pixels(*image), expected) << "height " << c.height;
  }
}

TEST(GifDecodeTest, MissingOrShortColourTablesGiveZeroPixels) {
  // No table at all: every pixel is transparent black.
  GifSpec none;
  none.width = 3;
  none.data = GifLzw({0, 1, 3}, 2);
  std::unique_ptr<ImageLib::Image> image = DecodeGifBytes(MakeGif(none));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>(3, 0)));

  // A two-entry table, indices up to 255.
  GifSpec small;
  small.width = 4;
  small.globalTable = {0xABCDEF, 0x123456};
  // The code size may allow more indices than the table has colours. Indices 2, 200 and 255 lie
  // past its end and must give 0, not opaque black.
  small.minCodeSize = 8;
  small.data = GifLzw({1, 2, 200, 255}, 8);
  image = DecodeGifBytes(MakeGif(small));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{Opaque(0x123456), 0, 0, 0}));
}

TEST(GifDecodeTest, BrokenCodeStreamsStopWithoutHarm) {
  // Minimum code size 2: clear 4, end 5, first free code 6, width 3.
  struct Case {
    const char* name;
    // Each pair is a code and the number of bits it is written with.
    std::vector<std::pair<int, int>> codes;
    std::vector<uint32_t> expected;  // 3 x 1 picture
  };
  // With table codes 1 = red and 2 = green, the third case draws red, then meets 7 while 6 is the
  // next free code, and stops, so the green is never drawn. In the last case the second 1 defines
  // 6 as two reds, of which one still fits.
  const Case cases[] = {
      {"undefined code with no previous code", {{4, 3}, {6, 3}, {1, 3}}, {0, 0, 0}},
      {"not-yet-defined code first in the data", {{6, 3}, {1, 3}}, {0, 0, 0}},
      {"code above the next free code", {{4, 3}, {1, 3}, {7, 3}, {2, 3}}, {Opaque(0xFF0000), 0, 0}},
      {"data ends early", {{4, 3}, {2, 3}}, {Opaque(0x00FF00), 0, 0}},
      {"clear forgets the previous code", {{4, 3}, {1, 3}, {4, 3}, {6, 3}}, {Opaque(0xFF0000), 0, 0}},
      // The last string is two pixels long with one pixel left.
      {"more pixels than the picture holds",
       {{4, 3}, {1, 3}, {1, 3}, {6, 3}, {5, 3}},
       {Opaque(0xFF0000), Opaque(0xFF0000), Opaque(0xFF0000)}},
  };
  for (const Case& c : cases) {
    GifSpec g;
    g.width = 3;
    g.globalTable = kTable;
    g.data = GifPackCodes(c.codes);
    std::unique_ptr<ImageLib::Image> image = DecodeGifBytes(MakeGif(g));
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(Pixels(*image), c.expected) << c.name;
  }
}

TEST(GifDecodeTest, UnreadableFilesGiveNull) {
  GifSpec good;
  good.width = 2;
  good.globalTable = kTable;
  good.data = GifLzw({1, 2}, 2);
  const Bytes file = MakeGif(good);
  ASSERT_NE(DecodeGifBytes(file), nullptr);

  Bytes badSignature = file;
  // Turns the version digits into 88; GIF knows just 87a and 89a.
  badSignature[4] = '8';
  EXPECT_EQ(DecodeGifBytes(badSignature), nullptr);

  // The trailer before any image.
  Bytes trailerFirst(file.begin(), file.begin() + 13 + 12);
  // The 25 bytes kept are the 13-byte header and four colours of 3 bytes, so the trailer stands
  // where the first block should begin.
  trailerFirst.push_back(';');
  EXPECT_EQ(DecodeGifBytes(trailerFirst), nullptr);

  // Cut inside the colour table.
  EXPECT_EQ(DecodeGifBytes(Bytes(file.begin(), file.begin() + 16)), nullptr);
  EXPECT_EQ(DecodeGifBytes(Bytes()), nullptr);

  GifSpec zero = good;
  zero.width = 0;
  EXPECT_EQ(DecodeGifBytes(MakeGif(zero)), nullptr);

  // Just the declared size changes while the data stays the same. Sizes 2, 4 and 8 decode in the
  // tests above; 0 and those over 8 are refused.
  for (int size : {0, 9, 12}) {
    GifSpec wide = good;
    wide.minCodeSize = size;
    EXPECT_EQ(DecodeGifBytes(MakeGif(wide)), nullptr) << "minimum code size " << size;
  }

  // A header asking for more pixels than any picture may have.
  GifSpec huge = good;
  // 65535 * 65535 is 4294836225 pixels, which overflows a signed 32-bit count and would need about
  // 17 GB at 4 bytes each, so the size must be refused rather than allocated.
  huge.width = 65535;
  huge.height = 65535;
  EXPECT_EQ(DecodeGifBytes(MakeGif(huge)), nullptr);
}

TEST(GifDecodeTest, ReadsFromAFile) {
  ScratchDir dir;
  GifSpec g;
  g.width = 2;
  g.globalTable = kTable;
  g.data = GifLzw({2, 1}, 2);
  WriteBytes(dir.Path("a.gif"), MakeGif(g));
  std::unique_ptr<ImageLib::Image> image = ImageLib::ReadGifImage(dir.Path("a.gif"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{Opaque(0x00FF00), Opaque(0xFF0000)}));
  // No b.gif was written, so a missing file gives null just as an undecodable one does.
  EXPECT_EQ(ImageLib::ReadGifImage(dir.Path("b.gif")), nullptr);
}

}  // namespace
}  // namespace imagefile_test
