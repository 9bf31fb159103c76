#pragma once

#include <cstdint>

namespace Orvo {

// One triangle corner as the fillers see it. Positions and texture
// coordinates are 16.16 fixed point; colour channels are 0..255 shifted left
// by 16. A filler reads only the fields its table index promises.
struct RasterVertex {
  int32_t x;
  int32_t y;
  int32_t a;
  int32_t r;
  int32_t g;
  int32_t b;
  int32_t u;
  int32_t v;
};

// The texture as the fillers see it: ARGB texels row after row with no gap.
// Every read is guarded by an unsigned comparison with texelCount.
struct RasterTexture {
  const uint32_t* bits;
  int32_t width;
  uint32_t texelCount;
};

// The drawing colour, each channel 0..255, in the order alpha, red, green, blue.
struct RasterColor {
  int32_t alpha;
  int32_t red;
  int32_t green;
  int32_t blue;
};

// The destination rows a fill writes, top .. bottom - 1, and within them the
// columns left .. right - 1. The triangles are walked as they are, whatever
// the limits: each pixel written gets exactly what the whole fill gives it,
// so a drawing can be redone over some rows and columns.
struct RasterRows {
  int32_t top;
  int32_t bottom;
  int32_t left = INT32_MIN;
  int32_t right = INT32_MAX;
  bool LimitsColumns() const { return left != INT32_MIN || right != INT32_MAX; }
};
inline constexpr RasterRows kAllRasterRows{INT32_MIN, INT32_MAX};

// Destination bits are 32-bit pixels for the ARGB and X888 groups and 16-bit
// pixels for the 565 and 555 groups; pitch is in bytes.
using TriangleFiller = void (*)(const RasterVertex* vertices, void* destBits, int32_t pitch,
                                const RasterTexture& texture, const RasterColor& color, RasterRows rows);

// Filler index: a format group plus five draw bits.
enum : uint32_t {
  kFillerGroupArgb = 0x00,
  kFillerGroupX888 = 0x20,
  kFillerGroup565 = 0x40,
  kFillerGroup555 = 0x60,

  kFillerTextured = 0x10,
  kFillerBlend = 0x08,
  kFillerVertexColor = 0x04,
  kFillerTint = 0x02,
  kFillerBilinear = 0x01,

  kFillerCount = 128,
};

// Pixel-format codes passed with a destination; any other code draws as ARGB.
enum : int32_t {
  kPixelFormatArgb = 0x8888,
  kPixelFormatX888 = 0x888,
  kPixelFormat565 = 0x565,
  kPixelFormat555 = 0x555,
};

// Null until InitTriangleFillers runs; read-only afterwards.
extern TriangleFiller gTriangleFillers[kFillerCount];

// The format group of a pixel-format code.
uint32_t FillerGroupOfFormat(int32_t formatCode);

// Forms the filler index from the flags (only the low byte of each counts)
// and calls the entry; a null entry draws nothing.
void DispatchTriangleFill(int32_t textured, int32_t blend, int32_t formatCode, int32_t vertexColor, int32_t tint,
                          const RasterVertex* vertices, void* destBits, int32_t pitch, const RasterTexture& texture,
                          const RasterColor& color, int32_t bilinear, RasterRows rows = kAllRasterRows);

}  // namespace Orvo
