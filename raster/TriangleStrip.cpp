#include "raster/TriangleStrip.h"

#include <algorithm>
#include <cmath>

#include "raster/PolygonClipper.h"
#include "raster/TriangleBatch.h"

namespace Orvo {

namespace {

// Positions must fit 16.16 with room for rounding up to the next pixel; a
// triangle reaching further (or not a number) is skipped.
constexpr float kMaxPosition = 32767.0f;
constexpr float kMinPosition = -32768.0f;

bool PositionFits(const TexVertex& v) {
  return v.x >= kMinPosition && v.x <= kMaxPosition && v.y >= kMinPosition && v.y <= kMaxPosition;
}

bool PositionFinite(const TexVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Coordinates of 32768 pixels and more are beyond the range drawing is made
// for: cuts computed from them carry rounding errors of whole pixels.
bool WithinDrawingRange(const TexVertex& v) {
  return std::fabs(v.x) < 32768.0f && std::fabs(v.y) < 32768.0f;
}

// Brings a cut of such a far triangle back into the clip, which keeps its
// writes in memory the clip allows. Cuts of other triangles are not moved:
// one that lands a rounding error past a bound still lies within the pixel
// the inclusive bound names, and moving it would shift edges and colours.
float Pin(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }

int32_t ToFixedPosition(float value) { return static_cast<int32_t>(static_cast<double>(value) * 65536.0); }

// Truncation toward zero with saturation: NaN reads as 0.
int32_t ToFixedSaturated(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Whether the polygon's rows (those its walk visits) meet the rows drawn.
bool ReachesRows(const RasterVertex* polygon, int count, RasterRows rows) {
  int32_t top = polygon[0].y;
  int32_t bottom = polygon[0].y;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, polygon[i].y);
    bottom = std::max(bottom, polygon[i].y);
  }
  return FixedCeilToInt(top) < rows.bottom && FixedCeilToInt(bottom) > rows.top;
}

}  // namespace

void DrawTriangleStrip(const TexVertex* vertices, int32_t vertexCount, void* destBits, const IntRect& clip,
                       const StripDraw& draw) {
  if (vertexCount < 3 || vertices == nullptr || destBits == nullptr) return;
  const ClipBounds bounds{static_cast<float>(clip.mX), static_cast<float>(int64_t{clip.mX} + clip.mWidth - 1),
                          static_cast<float>(clip.mY), static_cast<float>(int64_t{clip.mY} + clip.mHeight - 1)};
  const bool textured = draw.texture != nullptr;
  const double textureWidth = textured ? static_cast<float>(draw.texture->GetWidth()) : 0.0;
  const double textureHeight = textured ? static_cast<float>(draw.texture->GetHeight()) : 0.0;

  const TexVertex* clipped[kClipListSize];
  RasterVertex fixed[kClipListSize];
  const uint32_t index = FillerIndex(textured, draw.blend, draw.formatCode, draw.vertexColor, draw.tint, draw.bilinear);
  RasterVertex batch[kMaxBatchTriangles * 3];
  int32_t batchCount = 0;
  RasterTexture batchTexture{nullptr, 0, 0};
  auto flush = [&] {
    if (batchCount > 0) {
      DispatchTriangleBatch(index, batch, batchCount, destBits, draw.pitch, batchTexture, draw.color, draw.rows);
    }
    batchCount = 0;
  };
  if (draw.rows.top >= draw.rows.bottom) return;
  for (int32_t k = 0; k + 2 < vertexCount; ++k) {
    const TexVertex* v0 = &vertices[k];
    const TexVertex* v1 = &vertices[(k & 1) ? k + 2 : k + 1];
    const TexVertex* v2 = &vertices[(k & 1) ? k + 1 : k + 2];
    if (!PositionFinite(*v0) || !PositionFinite(*v1) || !PositionFinite(*v2)) continue;
    const int count = ClipPolygonToRect(v0, v1, v2, clipped, bounds);
    if (count == 0) continue;
    const bool far = !WithinDrawingRange(*v0) || !WithinDrawingRange(*v1) || !WithinDrawingRange(*v2);

    bool drawable = true;
    for (int i = 0; i < count; ++i) {
      if (!PositionFits(*clipped[i])) drawable = false;
    }
    if (!drawable) continue;

    RasterTexture texture{nullptr, 0, 0};
    if (textured) {
      texture.bits = draw.texture->GetBits();
      if (texture.bits == nullptr) continue;
      const int32_t width = draw.texture->GetWidth();
      const int32_t height = draw.texture->GetHeight();
      texture.width = width;
      texture.texelCount = (width > 0 && height > 0)
                               ? static_cast<uint32_t>(static_cast<uint64_t>(width) * static_cast<uint64_t>(height))
                               : 0u;
    }
    for (int i = 0; i < count; ++i) {
      const TexVertex& in = *clipped[i];
      RasterVertex& out = fixed[i];
      const float x = far ? Pin(in.x, bounds.left, bounds.right) : in.x;
      const float y = far ? Pin(in.y, bounds.top, bounds.bottom) : in.y;
      out = RasterVertex{ToFixedPosition(x), ToFixedPosition(y), 0, 0, 0, 0, 0, 0};
      if (textured) {
        out.u = ToFixedSaturated(static_cast<double>(in.u) * textureWidth * 65536.0);
        out.v = ToFixedSaturated(static_cast<double>(in.v) * textureHeight * 65536.0);
      }
      if (draw.vertexColor) {
        out.a = static_cast<int32_t>((in.color >> 24) << 16);
        out.r = static_cast<int32_t>(((in.color >> 16) & 0xFFu) << 16);
        out.g = static_cast<int32_t>(((in.color >> 8) & 0xFFu) << 16);
        out.b = static_cast<int32_t>((in.color & 0xFFu) << 16);
      }
    }
    if (!ReachesRows(fixed, count, draw.rows)) continue;
    // A fan from the first vertex; the fillers leave the records unchanged.
    if (!draw.together || count - 2 > kMaxBatchTriangles) {
      flush();
      for (int j = 2; j < count; ++j) {
        const RasterVertex triangle[3] = {fixed[0], fixed[j - 1], fixed[j]};
        DispatchTriangleFill(textured, draw.blend, draw.formatCode, draw.vertexColor, draw.tint, triangle, destBits,
                             draw.pitch, texture, draw.color, draw.bilinear, draw.rows);
      }
      continue;
    }
    const bool sameTexture = texture.bits == batchTexture.bits && texture.width == batchTexture.width &&
                             texture.texelCount == batchTexture.texelCount;
    if (!sameTexture || batchCount + (count - 2) > kMaxBatchTriangles) flush();
    batchTexture = texture;
    for (int j = 2; j < count; ++j, ++batchCount) {
      batch[3 * batchCount] = fixed[0];
      batch[3 * batchCount + 1] = fixed[j - 1];
      batch[3 * batchCount + 2] = fixed[j];
    }
  }
  flush();
}

}  // namespace Orvo
