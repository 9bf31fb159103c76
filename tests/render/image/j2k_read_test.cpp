/*
 * Encodes small JPEG 2000 pictures on the spot, decodes them and compares the pixels with the
 * samples they were made from, then feeds the decoder damaged data and rewritten headers and
 * expects null. The fixture loads the codec before each test runs. Bare code streams and JP2 files
 * go through the same tables, and the last test also bounds how much the peak memory may grow
 * while a header is judged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "imagefile_fixtures.h"
#include "render/image/files/ImageLib.h"
#include "render/image/files/Jpeg2000File.h"

namespace imagefile_test {
namespace {

// The codec is state shared by the tests: one of them frees it and SetUp loads it again for the
// next, so their order does not matter. A failed ASSERT in SetUp keeps the test body from running.
class Jpeg2000Test : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ImageLib::LoadJpeg2000Codec()); }
};

Bytes Samples(int count, int components) {
  Bytes s;
  // The cast keeps the low eight bits, so the values run 11, 64, 117, 170, 223 and then 276 - 256
  // = 20. Neighbours differ widely, so swapped channels or shifted pixels show up in the
  // comparison.
  for (int i = 0; i < count * components; ++i) s.push_back(static_cast<uint8_t>(i * 53 + 11));
  return s;
}

TEST_F(Jpeg2000Test, CodeStreamsAndJp2FilesDecodeLosslessly) {
  struct Case {
    int width, height, components;
    bool jp2;
  };
  const Case cases[] = {{5, 3, 3, false}, {5, 3, 3, true}, {4, 7, 1, false}, {33, 17, 3, true}};
  for (const Case& c : cases) {
    const Bytes samples = Samples(c.width * c.height, c.components);
    const Bytes file = MakeJpeg2000(c.width, c.height, c.components, samples, c.jp2);
    std::unique_ptr<ImageLib::Image> image = ImageLib::DecodeJpeg2000(file.data(), file.size());
    ASSERT_NE(image, nullptr) << c.width << "x" << c.height << " jp2 " << c.jp2;
    ASSERT_EQ(image->GetWidth(), c.width);
    ASSERT_EQ(image->GetHeight(), c.height);
    for (int i = 0; i < c.width * c.height; ++i) {
      uint32_t expected;
      if (c.components == 1) {
        // The multiplication copies the grey byte into red, green and blue: sample 11 gives
        // 0xFF0B0B0B.
        expected = 0xFF000000u | samples[static_cast<size_t>(i)] * 0x010101u;
      } else {
        // Samples 11, 64 and 117 make the word 0xFF0B4075.
        expected = 0xFF000000u | uint32_t{samples[static_cast<size_t>(3 * i)]} << 16 |
                   uint32_t{samples[static_cast<size_t>(3 * i + 1)]} << 8 | samples[static_cast<size_t>(3 * i + 2)];
      }
      EXPECT_EQ(image->mBits[i], expected) << i;
    }
  }
}

TEST_F(Jpeg2000Test, ReadsBothExtensionsFromFiles) {
  ScratchDir dir;
  const Bytes samples = Samples(6, 3);
  WriteBytes(dir.Path("a.j2k"), MakeJpeg2000(3, 2, 3, samples, false));
  WriteBytes(dir.Path("b.jp2"), MakeJpeg2000(3, 2, 3, samples, true));
  EXPECT_NE(ImageLib::ReadJpeg2000Image(dir.Path("a.j2k")), nullptr);
  EXPECT_NE(ImageLib::ReadJpeg2000Image(dir.Path("b.jp2")), nullptr);
  EXPECT_EQ(ImageLib::ReadJpeg2000Image(dir.Path("c.j2k")), nullptr);
  // The same file loaded a moment ago, so null after this call comes from the freed codec and not
  // from the data.
  ImageLib::FreeJpeg2000Codec();
  EXPECT_EQ(ImageLib::ReadJpeg2000Image(dir.Path("a.j2k")), nullptr);
}

TEST_F(Jpeg2000Test, BrokenDataGivesNull) {
  const Bytes good = MakeJpeg2000(16, 16, 3, Samples(256, 3), false);
  Bytes garbled = good;
  for (size_t i = good.size() / 2; i < good.size(); ++i) garbled[i] = static_cast<uint8_t>(i * 97);
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"not JPEG 2000", Bytes(100, 0x33)},
      {"code stream start only", {0xFF, 0x4F, 0xFF, 0x51}},
      {"cut inside the main header", Bytes(good.begin(), good.begin() + 20)},
  };
  for (const Case& c : cases) EXPECT_EQ(ImageLib::DecodeJpeg2000(c.bytes.data(), c.bytes.size()), nullptr) << c.name;
  // Garbled tile data may decode to something or nothing, but never crash.
  ImageLib::DecodeJpeg2000(garbled.data(), garbled.size());
}

// A real file whose SIZ segment is rewritten: picture size, tile size and
// component count. The rest of the main header stays valid, so the codec
// would build its state for every tile.
Bytes WithSize(bool jp2, uint32_t width, uint32_t height, uint32_t tileWidth, uint32_t tileHeight) {
  Bytes file = MakeJpeg2000(16, 16, 1, Samples(256, 1), jp2);
  const uint8_t start[] = {0xFF, 0x4F, 0xFF, 0x51};
  // The code stream need not start at the first byte of a JP2 file, so it is searched for, and the
  // offsets below count from its first marker.
  auto siz = std::search(file.begin(), file.end(), std::begin(start), std::end(start));
  EXPECT_NE(siz, file.end());
  const size_t at = static_cast<size_t>(siz - file.begin());
  auto put = [&](size_t offset, uint32_t v) {
    // Most significant byte first: 8013744 is 0x007A47B0 and is stored as 00 7A 47 B0. The bytes
    // are replaced in place, so the file keeps its length.
    for (int i = 0; i < 4; ++i) file[at + offset + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  put(8, width);
  put(12, height);
  put(24, tileWidth);
  put(28, tileHeight);
  return file;
}

// The two "as made" cases pass through WithSize with their own 16 x 16 sizes, which shows that the
// rewriting alone does not make a file unreadable. The 65,536 tiles come from 1024 / 4 = 256 in
// each direction.
TEST_F(Jpeg2000Test, HeadersBeyondTheLimitsAreRefusedBeforeTheCodecSeesThem) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool loads;
  };
  const Case cases[] = {
      // 8 million rows in 46,864 tiles: seconds and hundreds of megabytes.
      {"8 million rows", WithSize(false, 16, 8013744, 16, 171), false},
      {"8 million rows in a JP2 file", WithSize(true, 16, 8013744, 16, 171), false},
      {"a small picture in 65,536 tiles", WithSize(false, 1024, 1024, 4, 4), false},
      {"a small picture in 65,536 tiles in a JP2 file", WithSize(true, 1024, 1024, 4, 4), false},
      // 342 tiles of 8x6 for 16,384 pixels: about a second of decoding.
      {"a narrow picture in tiles of 8x6", WithSize(false, 8, 2048, 8, 6), false},
      {"zero tile width", WithSize(false, 16, 16, 0, 16), false},
      {"as made", WithSize(false, 16, 16, 16, 16), true},
      {"as made, JP2", WithSize(true, 16, 16, 16, 16), true},
  };
  for (const Case& c : cases) {
    const uint64_t before = PeakResidentBytes();
    std::unique_ptr<ImageLib::Image> image = ImageLib::DecodeJpeg2000(c.bytes.data(), c.bytes.size());
    // The bound is 67,108,864 bytes and holds for the files that load as well as for the refused
    // ones.
    EXPECT_LT(PeakResidentBytes() - before, uint64_t{64} << 20) << c.name;
    EXPECT_EQ(image != nullptr, c.loads) << c.name;
  }
}

}  // namespace
}  // namespace imagefile_test
