#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "render/image/Rect.h"
#include "render/image/TexVertex.h"

// Cutting a strip into triangles, clipping each, converting it to fixed point
// and drawing it as a fan through the filler table.
namespace Orvo {

// What drawing a strip needs of its texture.
class StripTexture {
 public:
  virtual ~StripTexture() = default;
  virtual int32_t GetWidth() const = 0;
  virtual int32_t GetHeight() const = 0;
  // Width × height ARGB texels, asked for every triangle that survives
  // clipping; null when the texture cannot be read (its triangles are skipped).
  virtual const uint32_t* GetBits() = 0;
};

struct StripDraw {
  StripTexture* texture = nullptr;  // null: untextured
  bool blend = false;               // texture transparency or alpha, or bilinear
  bool tint = false;                // colour other than opaque white
  bool bilinear = false;
  bool vertexColor = false;
  RasterColor color{255, 255, 255, 255};
  int32_t formatCode = kPixelFormatArgb;
  int32_t pitch = 0;
  // The strip's triangles filled together, row by row (the same pixels as
  // one after another, which tests keep as the reference).
  bool together = true;
  // The destination rows written; the triangles are clipped and walked as
  // for all rows, so these rows get exactly the pixels the whole strip gives.
  RasterRows rows = kAllRasterRows;
};

// Draws triangles k = 0 .. count-3 of the strip, (V[k], V[k+1], V[k+2]) for
// even k and (V[k], V[k+2], V[k+1]) for odd k, clipped to the clip rectangle
// and written only over draw.rows.
void DrawTriangleStrip(const TexVertex* vertices, int32_t vertexCount, void* destBits, const IntRect& clip,
                       const StripDraw& draw);

}  // namespace Orvo
