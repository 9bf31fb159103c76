/*
 * Checks the JPEG writer and reader against plain libjpeg. Written files are decoded by a second,
 * separate path, whose samples are compared loosely with the source, since JPEG is lossy, and
 * exactly with what the reader under test returns. The remaining tests decode files built in
 * memory: grey, four-component, cut short and damaged ones.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "imagefile_fixtures.h"
#include "render/image/files/ImageLib.h"
#include "render/image/files/JpegFile.h"

namespace imagefile_test {
namespace {

std::unique_ptr<ImageLib::Image> DecodeJpegBytes(const Bytes& bytes) {
  // The source only has to last for this call. Callers pass temporaries, so the returned image
  // must not point into the bytes.
  ImageLib::ImageMemorySource source(bytes.data(), bytes.size());
  return ImageLib::DecodeJpeg(source);
}

// Smooth RGB samples, which JPEG keeps closely.
Bytes SmoothRgb(int width, int height) {
  // Red grows by 4 per column and green by 4 per row, so up to 64 columns and rows the largest
  // value is 63 x 4 = 252. A longer side would wrap to 0 and put a hard edge into the picture.
  Bytes s;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      s.insert(s.end(), {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), static_cast<uint8_t>(128)});
    }
  }
  return s;
}

// What libjpeg itself makes of a file: RGB samples and the first luminance
// quantisation value.
struct PlainDecode {
  int width = 0;
  int height = 0;
  Bytes rgb;
  int firstQuant = 0;
};

PlainDecode DecodeIndependently(const Bytes& file) {
  PlainDecode out;
  jpeg_decompress_struct cinfo;
  // The standard error manager ends the process on a fatal error, so this helper is only for files
  // that are expected to be valid.
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  // libjpeg reads straight from this buffer, so the file must stay alive until decoding is
  // finished.
  jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&cinfo, TRUE);
  // The table belongs to the decompressor and is gone after jpeg_destroy_decompress, so the value
  // is copied out here.
  out.firstQuant = cinfo.quant_tbl_ptrs[0]->quantval[0];
  // Must come after jpeg_read_header, which sets the default colour space, and before
  // jpeg_start_decompress, which acts on it.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  out.rgb.resize(static_cast<size_t>(out.width * out.height * 3));
  while (cinfo.output_scanline < cinfo.output_height) {
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
    // row: at width 40 a row takes 120 bytes, so row 2 starts at byte 240.
    JSAMPROW row = out.rgb.data() + static_cast<size_t>(cinfo.output_scanline) * static_cast<size_t>(out.width * 3);
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

TEST(JpegTest, WrittenFilesAreBaselineRgbAtQualityEighty) {
  ScratchDir dir;
  const int w = 40;
  const int h = 24;
  std::unique_ptr<ImageLib::Image> image = ImageLib::Image::Create(w, h);
  const Bytes rgb = SmoothRgb(w, h);
  for (int i = 0; i < w * h; ++i) {
    // Alpha is dropped, whatever it is.
    image->mBits[i] = static_cast<uint32_t>(i % 3) << 24 | uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 |
                      rgb[3 * i + 2];
  }
  const std::string path = dir.Path("out.jpg");
  ASSERT_TRUE(ImageLib::WriteJpegFile(path, *image));

  const PlainDecode plain = DecodeIndependently(ReadBytes(path));
  EXPECT_EQ(plain.width, w);
  EXPECT_EQ(plain.height, h);
  // Quality 80 scales the standard luminance table (first entry 16) to 40 %.
  EXPECT_EQ(plain.firstQuant, 6);
  for (size_t i = 0; i < plain.rgb.size(); ++i) EXPECT_NEAR(plain.rgb[i], rgb[i], 12) << i;

  // The expected pixels come from the libjpeg decode and not from the source samples. The
  // compression loss is then the same on both sides, and equality can be exact.
  std::unique_ptr<ImageLib::Image> back = ImageLib::ReadJpegImage(path);
  ASSERT_NE(back, nullptr);
  for (int i = 0; i < w * h; ++i) {
    const uint32_t expected = 0xFF000000u | uint32_t{plain.rgb[3 * i]} << 16 | uint32_t{plain.rgb[3 * i + 1]} << 8 |
                              plain.rgb[3 * i + 2];
    EXPECT_EQ(back->mBits[i], expected) << i;
  }
}

// The first image is valid, so only the missing folder can make the write fail. The second has a
// writable path but no pixels.
TEST(JpegTest, WriterFailuresAreFalse) {
  ScratchDir dir;
  std::unique_ptr<ImageLib::Image> image = ImageLib::Image::Create(2, 2);
  EXPECT_FALSE(ImageLib::WriteJpegFile(dir.Path("missing/folder/x.jpg"), *image));
  ImageLib::Image empty;
  EXPECT_FALSE(ImageLib::WriteJpegFile(dir.Path("empty.jpg"), empty));
}

TEST(JpegTest, GreyFilesGiveGreyOpaquePixels) {
  Bytes grey;
  // The first 64 samples are the upper four rows of 16, the rest the lower four.
  for (int i = 0; i < 16 * 8; ++i) grey.push_back(static_cast<uint8_t>(i < 64 ? 40 : 200));
  std::unique_ptr<ImageLib::Image> image = DecodeJpegBytes(MakeJpeg(16, 8, 1, grey, 100));
  ASSERT_NE(image, nullptr);
  for (int i = 0; i < 16 * 8; ++i) {
    const uint32_t p = image->mBits[i];
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF);
    EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), grey[static_cast<size_t>(i)], 3);
  }
}

TEST(JpegTest, FourComponentFilesAreRefused) {
  const Bytes cmyk(8 * 8 * 4, 0x40);
  EXPECT_EQ(DecodeJpegBytes(MakeJpeg(8, 8, 4, cmyk)), nullptr);
}

// Missing data at the end must still give an image of the full size and not null. Only the top 8
// rows, 512 pixels, are compared, because the later ones may lie beyond the cut.
TEST(JpegTest, AFileThatEndsEarlyStillDecodes) {
  const int w = 64;
  const int h = 64;
  const Bytes file = MakeJpeg(w, h, 3, SmoothRgb(w, h));
  std::unique_ptr<ImageLib::Image> full = DecodeJpegBytes(file);
  ASSERT_NE(full, nullptr);
  std::unique_ptr<ImageLib::Image> cut = DecodeJpegBytes(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() * 2 / 3)));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->GetWidth(), w);
  EXPECT_EQ(cut->GetHeight(), h);
  // The first rows came from the data and match the whole file.
  for (int i = 0; i < w * 8; ++i) EXPECT_EQ(cut->mBits[i], full->mBits[i]) << i;
}

TEST(JpegTest, UnreadableFilesGiveNull) {
  const Bytes good = MakeJpeg(8, 8, 3, SmoothRgb(8, 8));
  Bytes noFrame = {0xFF, 0xD8, 0xFF, 0xD9};
  Bytes garbage(200, 0x5A);
  // The frame header's height set to 0.
  Bytes noHeight = good;
  // Writing the bound as i + 6 < size avoids an unsigned subtraction that would wrap for a very
  // short file.
  for (size_t i = 0; i + 6 < noHeight.size(); ++i) {
    if (noHeight[i] == 0xFF && noHeight[i + 1] == 0xC0) {
      // Counted from the marker: two bytes of marker, two of segment length, one of sample
      // precision, then the height in bytes 5 and 6.
      noHeight[i + 5] = 0;
      noHeight[i + 6] = 0;
      break;
    }
  }
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"start and end markers only", noFrame},
      {"not a JPEG", garbage},
      {"cut inside the header", Bytes(good.begin(), good.begin() + 30)},
      {"zero height", noHeight},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeJpegBytes(c.bytes), nullptr) << c.name;
  ScratchDir dir;
  EXPECT_EQ(ImageLib::ReadJpegImage(dir.Path("missing.jpg")), nullptr);
}

}  // namespace
}  // namespace imagefile_test
