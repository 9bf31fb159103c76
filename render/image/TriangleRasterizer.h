#pragma once

#include <cstdint>

#include "render/image/Rect.h"
#include "render/image/RgbaColor.h"
#include "render/image/TexVertex.h"

namespace Orvo {

class MemoryImage;

// The software triangle rasteriser lives above this library (raster/), yet the
// image classes here must call it for matrix blits and triangle lists. It
// installs itself through this hook when its filler table is set up; until
// then the hook is null and callers draw nothing.
//
// Arguments: a strip of vertices in destination pixels, the destination's
// top-left pixel, the number of strip vertices, the texture (or null), the
// drawing colour, the clip rectangle in destination pixels, the destination
// pitch in bytes, its pixel-format code (0x8888, 0x888, 0x565, 0x555), the
// bilinear flag, the vertex-colour flag, and the rows written: the strip is
// clipped and drawn as for every row, but only these rows are written.
using TriangleStripRasterizer = void (*)(const TexVertex* vertices, void* destBits, int32_t vertexCount,
                                         MemoryImage* texture, const RgbaColor& color, const IntRect& clip,
                                         int32_t pitch, int32_t formatCode, bool bilinear, bool vertexColor,
                                         const DrawnRows& rows);

void SetTriangleRasterizer(TriangleStripRasterizer rasterizer);
TriangleStripRasterizer GetTriangleRasterizer();

}  // namespace Orvo
