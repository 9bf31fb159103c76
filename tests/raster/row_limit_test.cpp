// A strip drawn over some rows (and columns) only writes those pixels, each
// exactly as the whole strip draws it: the triangles keep the clip's cut,
// their edges and their texturing wherever the limits begin and end. Checked
// for every filler variant the processor runs, filled together and one after
// another, over a table of strips (a background quad, scaled and filtered,
// turned and translucent, small sparks, vertex colours, a strip cut into fans
// by the clip) and of limits that cross the triangles' edges and middles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "raster/FillerTableInit.h"
#include "raster/Raster.h"
#include "raster/RasterTypes.h"
#include "raster/TriangleStrip.h"
#include "tests/raster/RasterTestUtil.h"

namespace Orvo {
namespace row_limit_test {

constexpr int32_t kWidth = 40;
constexpr int32_t kHeight = 32;

using test::Mix;

class Texels : public StripTexture {
 public:
  Texels(int32_t width, int32_t height, bool opaque) : mWidth(width), mHeight(height) {
    for (int32_t i = 0; i < width * height; ++i) {
      const uint32_t r = Mix(static_cast<uint32_t>(i) * 5u + 3u);
      const uint32_t alpha = opaque ? 255u : (i % 4 == 0 ? 0u : (i % 4 == 1 ? 255u : r >> 24));
      mBits.push_back(alpha << 24 | (r & 0xFFFFFFu));
    }
  }
  int32_t GetWidth() const override { return mWidth; }
  int32_t GetHeight() const override { return mHeight; }
  const uint32_t* GetBits() override { return mBits.data(); }

 private:
  int32_t mWidth;
  int32_t mHeight;
  std::vector<uint32_t> mBits;
};

struct Strip {
  const char* name;
  std::vector<TexVertex> vertices;
  bool opaqueTexture;  // false: untextured when vertexColor, else a translucent texture
  bool textured;
  bool bilinear;
  bool vertexColor;
  RasterColor color;
  IntRect clip;
};

// Four corners of a w x h picture turned by angle about (cx, cy), as a strip.
std::vector<TexVertex> Turned(float cx, float cy, float w, float h, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  std::vector<TexVertex> out;
  const float corners[4][4] = {{-w / 2, -h / 2, 0, 0}, {w / 2, -h / 2, 1, 0}, {-w / 2, h / 2, 0, 1}, {w / 2, h / 2, 1, 1}};
  for (const auto& k : corners) {
    out.push_back(TexVertex{cx + k[0] * c - k[1] * s, cy + k[0] * s + k[1] * c, k[2], k[3], 0xFFFFFFFFu});
  }
  return out;
}

std::vector<Strip> Strips() {
  const IntRect all(0, 0, kWidth, kHeight);
  const RasterColor white{255, 255, 255, 255};
  return {
      {"a background quad over the whole frame, reaching past it",
       {{-0.5f, -0.5f, 0, 0}, {kWidth - 0.5f, -0.5f, 1, 0}, {-0.5f, kHeight + 3.7f, 0, 1}, {kWidth - 0.5f, kHeight + 3.7f, 1, 1}},
       true, true, false, false, white, all},
      {"a scaled, filtered picture", {{3.3f, 2.6f, 0, 0}, {35.1f, 2.6f, 1, 0}, {3.3f, 29.2f, 0, 1}, {35.1f, 29.2f, 1, 1}},
       true, true, true, false, white, all},
      {"a turned, translucent, tinted picture", Turned(20.2f, 15.7f, 26.0f, 17.0f, 0.43f), false, true, false, false,
       RasterColor{180, 255, 200, 120}, all},
      {"a turned, filtered picture cut by a clip", Turned(18.0f, 17.0f, 34.0f, 30.0f, -0.7f), false, true, true, false,
       white, IntRect(4, 6, 31, 21)},
      {"a small turned spark, its rows short spans side by side", Turned(14.6f, 12.3f, 7.0f, 6.0f, 0.61f), false, true,
       false, false, RasterColor{255, 255, 230, 200}, all},
      {"vertex colours, translucent, without a texture",
       {{2.5f, 1.25f, 0, 0, 0xFFFF0000u}, {37.0f, 9.5f, 0, 0, 0x8000FF00u}, {6.0f, 30.75f, 0, 0, 0xC00000FFu}},
       false, false, false, true, white, all},
      {"textured and vertex-coloured triangles the clip cuts into fans",
       {{-8.0f, 4.5f, 0, 0, 0xFFFFFFFFu}, {47.0f, -6.0f, 1, 0, 0xFF80FFFFu}, {10.0f, 44.0f, 0, 1, 0xA0FFFF80u},
        {41.0f, 39.0f, 1, 1, 0xFFFFFFFFu}, {-3.0f, 20.0f, 0.5f, 0.5f, 0xFFFFFFFFu}},
       true, true, false, true, RasterColor{255, 230, 255, 255}, IntRect(1, 2, 37, 27)},
  };
}

// Limits: the frame's first and last rows, ranges starting or ending inside
// the triangles, one row, ranges past the frame, and none; then columns
// within them: a band inside the triangles, one column, the first and last,
// columns past either side, none, and all of the frame's.
const RasterRows kRows[] = {{0, 1},
                            {0, 7},
                            {5, 6},
                            {7, 23},
                            {13, 14},
                            {16, 29},
                            {31, 32},
                            {-9, 4},
                            {28, 1000},
                            {kHeight, 99},
                            {12, 12},
                            kAllRasterRows,
                            {7, 23, 5, 18},
                            {0, kHeight, 13, 14},
                            {2, 30, -6, 9},
                            {9, 27, 31, 1000},
                            {0, kHeight, 0, 1},
                            {0, kHeight, kWidth - 1, kWidth},
                            {4, 20, 17, 17},
                            {0, kHeight, 0, kWidth},
                            {INT32_MIN, INT32_MAX, 11, 26}};

int32_t PixelSize(int32_t format) { return format == kPixelFormat565 ? 2 : 4; }

std::vector<uint8_t> Destination(int32_t format) {
  std::vector<uint8_t> d(static_cast<size_t>(kWidth * kHeight * PixelSize(format)));
  for (size_t i = 0; i < d.size(); ++i) d[i] = static_cast<uint8_t>(Mix(static_cast<uint32_t>(i) + 99u));
  // Mostly opaque destination alpha: the ARGB blend takes its usual path.
  if (format != kPixelFormat565) {
    for (size_t i = 3; i < d.size(); i += 4) d[i] = i % 28 == 3 ? d[i] : 0xFF;
  }
  return d;
}

std::vector<uint8_t> Draw(const Strip& s, int32_t format, bool together, RasterRows rows) {
  std::vector<uint8_t> dest = Destination(format);
  Texels texture(11, 7, s.opaqueTexture);
  StripDraw draw;
  draw.texture = s.textured ? &texture : nullptr;
  draw.blend = s.textured && (!s.opaqueTexture || s.bilinear);
  draw.tint = s.color.alpha != 255 || s.color.red != 255 || s.color.green != 255 || s.color.blue != 255;
  draw.bilinear = s.bilinear;
  draw.vertexColor = s.vertexColor;
  draw.color = s.color;
  draw.formatCode = format;
  draw.pitch = kWidth * PixelSize(format);
  draw.together = together;
  draw.rows = rows;
  DrawTriangleStrip(s.vertices.data(), static_cast<int32_t>(s.vertices.size()), dest.data(), s.clip, draw);
  return dest;
}

TEST(RowLimit, RowsDrawnAloneAreTheWholeDrawingsRowsAndNothingElseIsWritten) {
  for (const RasterIsa isa : {RasterIsa::kPlain, RasterIsa::kSse2, RasterIsa::kSse41, RasterIsa::kAvx2}) {
    if (!RasterIsaAvailable(isa)) continue;
    FillTriangleTable(isa);
    for (const Strip& s : Strips()) {
      for (const int32_t format : {kPixelFormatArgb, kPixelFormatX888, kPixelFormat565}) {
        for (const bool together : {true, false}) {
          const std::vector<uint8_t> untouched = Destination(format);
          const std::vector<uint8_t> whole = Draw(s, format, together, kAllRasterRows);
          ASSERT_NE(whole, untouched) << s.name << ": the strip draws something";
          const size_t rowBytes = static_cast<size_t>(kWidth * PixelSize(format));
          for (const RasterRows rows : kRows) {
            SCOPED_TRACE(std::string(RasterIsaName(isa)) + ", " + s.name + ", format " + std::to_string(format) +
                         (together ? ", together" : ", one by one") + ", rows " + std::to_string(rows.top) + ".." +
                         std::to_string(rows.bottom) + ", columns " + std::to_string(rows.left) + ".." +
                         std::to_string(rows.right));
            const std::vector<uint8_t> limited = Draw(s, format, together, rows);
            const size_t pixel = static_cast<size_t>(PixelSize(format));
            for (int32_t y = 0; y < kHeight; ++y) {
              for (int32_t x = 0; x < kWidth; ++x) {
                const bool inside = y >= rows.top && y < rows.bottom && x >= rows.left && x < rows.right;
                const std::vector<uint8_t>& expected = inside ? whole : untouched;
                const auto from = static_cast<ptrdiff_t>(static_cast<size_t>(y) * rowBytes + x * pixel);
                const std::vector<uint8_t> want(expected.begin() + from, expected.begin() + from + pixel);
                const std::vector<uint8_t> got(limited.begin() + from, limited.begin() + from + pixel);
                ASSERT_EQ(got, want) << "pixel " << x << "," << y
                                     << (inside ? " differs from the whole drawing's" : " outside the limits was written");
              }
            }
          }
        }
      }
    }
  }
  FillTriangleTable();
}

}  // namespace row_limit_test
}  // namespace Orvo
