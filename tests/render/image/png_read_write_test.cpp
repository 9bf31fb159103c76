/*
 * Tests the PNG writer and reader with files made by libpng helpers and with byte strings put
 * together by hand. Valid files in many colour types must arrive as the same kind of ARGB words,
 * and interlaced files must match their plain versions. Damaged, oversized and forged files must
 * end in null, with the growth of peak memory bounded where a chunk claims a huge length. The
 * small byte builders write chunks with correct checksums, so that a refusal has another cause.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include "imagefile_fixtures.h"
#include "render/image/files/ImageLib.h"
#include "render/image/files/PngFile.h"

namespace imagefile_test {
namespace {

std::unique_ptr<ImageLib::Image> MakeImage(int width, int height, const std::vector<uint32_t>& argb) {
  std::unique_ptr<ImageLib::Image> image = ImageLib::Image::Create(width, height);
  // The copy is unchecked, so argb must not hold more than width x height words.
  std::copy(argb.begin(), argb.end(), image->mBits);
  return image;
}

// Colour and alpha vary independently, so a writer that premultiplied or dropped alpha would be
// noticed. Pixel (1, 0) has alpha 37, red 13, green 0 and blue 7: 0x250D0007.
std::vector<uint32_t> Gradient(int width, int height) {
  std::vector<uint32_t> px;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t a = static_cast<uint32_t>((x * 37 + y * 11) & 0xFF);
      px.push_back(a << 24 | static_cast<uint32_t>(x * 13 & 0xFF) << 16 | static_cast<uint32_t>(y * 29 & 0xFF) << 8 |
                   static_cast<uint32_t>((x ^ y) * 7 & 0xFF));
    }
  }
  return px;
}

// The separate reader comes first because a mistake shared by our writer and our reader, such as
// swapped channels, would cancel out in a round trip.
TEST(PngTest, WrittenFilesReadBackExactlyInAnIndependentReader) {
  ScratchDir dir;
  const std::vector<uint32_t> px = Gradient(7, 5);
  const std::string path = dir.Path("out.png");
  ASSERT_TRUE(ImageLib::WritePngFile(path, *MakeImage(7, 5, px)));

  int w = 0;
  int h = 0;
  std::vector<uint32_t> independent;
  ASSERT_TRUE(ReadPngIndependently(path, w, h, independent));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(independent, px);

  std::unique_ptr<ImageLib::Image> ours = ImageLib::ReadPngImage(path);
  ASSERT_NE(ours, nullptr);
  EXPECT_EQ(Pixels(*ours), px);
}

TEST(PngTest, WriterFailuresAreFalse) {
  ScratchDir dir;
  EXPECT_FALSE(ImageLib::WritePngFile(dir.Path("no/such/folder/x.png"), *MakeImage(1, 1, {0})));
  ImageLib::Image empty;
  EXPECT_FALSE(ImageLib::WritePngFile(dir.Path("empty.png"), empty));
}

// Samples of fewer than 8 bits are packed from the top of the byte: 0xA0 starts with the bits 1,
// 0, 1 and gives white, black, white. The palette byte 0x10 names entry 1, then entry 0. The
// transparency list has a single value, so entry 0 gets alpha 0x40 and entry 1 stays opaque.
TEST(PngTest, EveryColourTypeAndDepthArrivesAsArgbWords) {
  struct Case {
    const char* name;
    PngSpec shape;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"rgb 8", {2, 1, 8, PNG_COLOR_TYPE_RGB, false, {1, 2, 3, 4, 5, 6}, {}, {}}, {0xFF010203, 0xFF040506}},
      {"rgba 8", {1, 1, 8, PNG_COLOR_TYPE_RGBA, false, {1, 2, 3, 4}, {}, {}}, {0x04010203}},
      {"grey 8", {2, 1, 8, PNG_COLOR_TYPE_GRAY, false, {0x00, 0x7F}, {}, {}}, {0xFF000000, 0xFF7F7F7F}},
      {"grey alpha 8", {1, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, {0x30, 0x90}, {}, {}}, {0x90303030}},
      {"grey 1 bit", {3, 1, 1, PNG_COLOR_TYPE_GRAY, false, {0xA0}, {}, {}}, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
      {"palette 4 bit with transparency",
       {2, 1, 4, PNG_COLOR_TYPE_PALETTE, false, {0x10}, {9, 8, 7, 6, 5, 4}, {0x40}},
       {0xFF060504, 0x40090807}},
      {"rgb 16 keeps the high bytes",
       {1, 1, 16, PNG_COLOR_TYPE_RGB, false, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, {}, {}},
       {0xFF12569A}},
      {"rgba 16", {1, 1, 16, PNG_COLOR_TYPE_RGBA, false, {1, 0xFF, 2, 0xFF, 3, 0xFF, 4, 0xFF}, {}, {}}, {0x04010203}},
      {"grey 16", {1, 1, 16, PNG_COLOR_TYPE_GRAY, false, {0xAB, 0xCD}, {}, {}}, {0xFFABABAB}},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.Path("case.png");
    WritePng(path, c.shape);
    std::unique_ptr<ImageLib::Image> image = ImageLib::ReadPngImage(path);
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(Pixels(*image), c.expected) << c.name;
  }
}

TEST(PngTest, InterlacedFilesMatchTheirPlainTwins) {
  struct Case {
    int width, height, bitDepth, colorType, channels;
  };
  // Small and narrow sizes leave some interlace passes without pixels. At width 1, the passes that
  // start in column 1, 2 or 4 are empty; at height 2, those that start in row 2 or 4 are. The 9 x
  // 9 picture fills all seven.
  const Case cases[] = {{9, 9, 8, PNG_COLOR_TYPE_RGB, 3}, {5, 3, 16, PNG_COLOR_TYPE_RGBA, 4},
                        {1, 11, 8, PNG_COLOR_TYPE_GRAY, 1}, {13, 2, 8, PNG_COLOR_TYPE_RGBA, 4}};
  ScratchDir dir;
  for (const Case& c : cases) {
    Bytes rows;
    // Dividing the depth by 8 works because the table has only depths 8 and 16: 5 x 3 x 4 x 2 =
    // 120 bytes for the second case.
    const size_t count = static_cast<size_t>(c.width * c.height * c.channels * (c.bitDepth / 8));
    for (size_t i = 0; i < count; ++i) rows.push_back(static_cast<uint8_t>(i * 31 + 7));
    PngSpec shape{c.width, c.height, c.bitDepth, c.colorType, false, rows, {}, {}};
    WritePng(dir.Path("plain.png"), shape);
    // Nothing else changes between the two files, so a difference in the pixels comes from the
    // interlacing.
    shape.interlaced = true;
    WritePng(dir.Path("interlaced.png"), shape);
    std::unique_ptr<ImageLib::Image> plain = ImageLib::ReadPngImage(dir.Path("plain.png"));
    std::unique_ptr<ImageLib::Image> interlaced = ImageLib::ReadPngImage(dir.Path("interlaced.png"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(interlaced, nullptr);
    EXPECT_EQ(Pixels(*interlaced), Pixels(*plain)) << c.width << " x " << c.height;
  }
}

void PutU32(Bytes& b, uint32_t v) {
  // Most significant byte first, as PNG stores its numbers: 13 becomes 00 00 00 0D.
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
}

// A PNG signature and an IHDR chunk with a correct CRC, nothing else.
Bytes HeaderOnly(uint32_t width, uint32_t height) {
  Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // The length counts only the data, 4 + 4 + 5 bytes, and not the type name.
  PutU32(b, 13);
  Bytes chunk = {'I', 'H', 'D', 'R'};
  PutU32(chunk, width);
  PutU32(chunk, height);
  // Depth 8, colour type 6 (RGB with alpha), then compression, filter and interlace methods, all
  // 0.
  chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
  b.insert(b.end(), chunk.begin(), chunk.end());
  // The checksum covers type and data but not the length. The whole result is 8 + 4 + 17 + 4 = 33
  // bytes.
  PutU32(b, static_cast<uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
  return b;
}

// A chunk of any type, its declared length and its data, with a correct CRC.
Bytes Chunk(const char* type, uint32_t declaredLength, const Bytes& data) {
  Bytes b;
  // The declared length is written as given and may differ from data.size(); that is how the tests
  // claim data that is not there.
  PutU32(b, declaredLength);
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  b.insert(b.end(), body.begin(), body.end());
  PutU32(b, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
  return b;
}

std::unique_ptr<ImageLib::Image> DecodePngBytes(const Bytes& bytes) {
  ImageLib::ImageMemorySource source(bytes.data(), bytes.size());
  return ImageLib::DecodePng(source);
}

TEST(PngTest, LibraryErrorsGiveNullWithoutEndingTheProcess) {
  ScratchDir dir;
  WritePng(dir.Path("good.png"), {8, 8, 8, PNG_COLOR_TYPE_RGB, false, Bytes(8 * 8 * 3, 0x55), {}, {}});
  const Bytes good = ReadBytes(dir.Path("good.png"));
  // The undamaged file must load first, otherwise the null results below would prove nothing.
  ASSERT_NE(DecodePngBytes(good), nullptr);

  Bytes badCrc = good;
  // Byte 20 is the first byte of the height: 8 of signature, 4 of length, 4 of type and 4 of width
  // come before it. The stored checksum is left as it was and no longer matches.
  badCrc[20] ^= 0x01;  // inside IHDR
  Bytes badSignature = good;
  badSignature[1] = 'Q';
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"cut in the middle", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
      {"cut after the header", Bytes(good.begin(), good.begin() + 33)},
      {"header CRC wrong", badCrc},
      {"signature wrong", badSignature},
      {"too large to allocate", HeaderOnly(16384, 16384)},
      {"wider than any side limit", HeaderOnly(1000000, 1)},
      {"zero width", HeaderOnly(0, 1)},
  };
  // At four bytes per pixel, 16384 x 16384 would take 1 GiB. The headers made by HeaderOnly have
  // correct checksums, so the size itself is what these cases put to the decoder.
  for (const Case& c : cases) EXPECT_EQ(DecodePngBytes(c.bytes), nullptr) << c.name;
  EXPECT_EQ(ImageLib::ReadPngImage(dir.Path("missing.png")), nullptr);
}

TEST(PngTest, TextChunksAreSkippedUnread) {
  ScratchDir dir;
  WritePng(dir.Path("good.png"), {2, 1, 8, PNG_COLOR_TYPE_RGB, false, {1, 2, 3, 4, 5, 6}, {}, {}});
  const Bytes good = ReadBytes(dir.Path("good.png"));
  // The iterator points into good, which must stay alive and unchanged while the new files are put
  // together.
  const auto afterHeader = good.begin() + 33;  // signature and IHDR

  Bytes withText(good.begin(), afterHeader);
  // Nine bytes: "Title", a zero that separates it from the text, and "abc".
  const Bytes text = Chunk("tEXt", 9, {'T', 'i', 't', 'l', 'e', 0, 'a', 'b', 'c'});
  withText.insert(withText.end(), text.begin(), text.end());
  withText.insert(withText.end(), afterHeader, good.end());
  std::unique_ptr<ImageLib::Image> image = DecodePngBytes(withText);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0xFF010203, 0xFF040506}));

  // A text chunk that claims half a gigabyte is passed over, not allocated;
  // the file then ends inside it.
  Bytes forged(good.begin(), afterHeader);
  // 0x20000000 is 536,870,912 bytes declared, with three present.
  const Bytes huge = Chunk("zTXt", 0x20000000, {'x', 0, 0});
  forged.insert(forged.end(), huge.begin(), huge.end());
  EXPECT_EQ(DecodePngBytes(forged), nullptr);
}

TEST(PngTest, SideChunksWithForgedLengthsCostNothing) {
  ScratchDir dir;
  WritePng(dir.Path("good.png"), {2, 1, 8, PNG_COLOR_TYPE_RGB, false, {1, 2, 3, 4, 5, 6}, {}, {}});
  const Bytes good = ReadBytes(dir.Path("good.png"));
  const auto afterHeader = good.begin() + 33;  // signature and IHDR
  // A palette picture whose second pixel names an entry the palette lacks.
  WritePng(dir.Path("index.png"), {2, 1, 8, PNG_COLOR_TYPE_PALETTE, false, {0, 5}, {9, 8, 7}, {}});

  // The signature, IHDR and the start of a chunk claiming about 1 GiB: 57
  // bytes that once made the reader allocate and clear a gigabyte.
  auto forged = [&](const char* type) {
    Bytes b(good.begin(), afterHeader);
    // 0x3FFFFFF5 is 1,073,741,813, eleven less than 1 GiB.
    const Bytes chunk = Chunk(type, 0x3FFFFFF5, Bytes(16, 0));
    // Takes 4 bytes of length, 4 of type and the 16 of data but leaves out the checksum: 33 + 24 =
    // 57 bytes.
    b.insert(b.end(), chunk.begin(), chunk.begin() + 24);
    return b;
  };
  // Puts a complete chunk between IHDR and the rest of a valid file, so the picture should still
  // load.
  auto inserted = [&](const Bytes& chunk) {
    Bytes b(good.begin(), afterHeader);
    b.insert(b.end(), chunk.begin(), chunk.end());
    b.insert(b.end(), afterHeader, good.end());
    return b;
  };
  struct Case {
    const char* name;
    Bytes bytes;
    bool loads;
  };
  const Case cases[] = {
      {"huge pCAL", forged("pCAL"), false},
      {"huge sCAL", forged("sCAL"), false},
      {"huge hIST", forged("hIST"), false},
      {"huge private chunk", forged("prVt"), false},
      {"pCAL that is read", inserted(Chunk("pCAL", 3, {'a', 0, 0})), true},
      {"sCAL that is read", inserted(Chunk("sCAL", 4, {1, '1', 0, '1'})), true},
      {"palette index out of range", ReadBytes(dir.Path("index.png")), true},
  };
  for (const Case& c : cases) {
    // Guards the table itself: the names of the forged files, and no others, begin with 'h', and
    // exactly those must be 57 bytes long.
    ASSERT_EQ(c.bytes.size() == 57, c.name[0] == 'h') << c.name;
    const uint64_t before = PeakResidentBytes();
    std::unique_ptr<ImageLib::Image> image = DecodePngBytes(c.bytes);
    // 64 MiB is far below the claimed gigabyte, so a reader that allocated and touched the claimed
    // size would exceed it.
    EXPECT_LT(PeakResidentBytes() - before, uint64_t{64} << 20) << c.name;
    EXPECT_EQ(image != nullptr, c.loads) << c.name;
  }
}

}  // namespace
}  // namespace imagefile_test
