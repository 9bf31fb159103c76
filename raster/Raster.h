#pragma once

#include <cstdint>

#include "render/image/Rect.h"
#include "render/image/RgbaColor.h"
#include "render/image/TexVertex.h"

// The software triangle rasteriser. Every transformed blit and textured
// triangle list that does not go through the 3D path is drawn here: a strip of
// vertices in float pixels is cut into triangles, each clipped to the clip
// rectangle, converted to 16.16 fixed point and filled as a fan through a
// table of filler routines, chosen by the destination format (ARGB, X888, 565,
// 555) and by whether the draw is textured, blended, vertex-coloured, tinted
// and bilinear. All per-pixel work is integer arithmetic on the caller's
// thread; nothing is allocated and nothing is reported.
namespace Orvo {

class MemoryImage;

// Fills the filler table and installs the rasteriser as the render library's
// triangle hook. Called once at start-up, before anything is drawn.
void InitTriangleFillers();

// Draws a strip of vertices (x, y in destination pixels, u, v in texture
// units 0..1, colour 0xAARRGGBB) into destination bits with the given pitch in
// bytes and pixel-format code, clipped to clip. The texture may be null.
// Only the given rows are written, each exactly as the whole strip draws it.
void RasterizeTriangleStrip(const TexVertex* vertices, void* destBits, int32_t vertexCount, MemoryImage* texture,
                            const RgbaColor& color, const IntRect& clip, int32_t pitch, int32_t formatCode,
                            bool bilinear, bool vertexColor, const DrawnRows& rows = DrawnRows{});

}  // namespace Orvo
