#pragma once

// The routines behind the transformed blits of MemoryImage. The display
// image reuses them for its own memory and surface paths, so their contracts
// are fixed: each takes rectangles already in the coordinates it states.

#include <cstdint>

#include "render/image/Rect.h"
#include "render/image/RgbaColor.h"
#include "render/image/TexVertex.h"

namespace Orvo {

class Image;
class Matrix3x3;
class MemoryImage;

// The bounding box of a w x h source rectangle rotated by the angle about
// (centerX, centerY) (relative to the rectangle's top-left) and placed at
// (x, y), intersected with the clip rectangle. False when nothing remains.
bool GetRotatedBlitRect(RealRect& out, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                        double angle, float centerX, float centerY);

// The destination clipped to the clip rectangle and the part of the source
// that maps onto it. False when the source part has no area.
bool GetStretchSourceRect(RealRect& source, IntRect& clipped, const IntRect& destRect, const IntRect& sourceRect,
                          const IntRect& clip);
// The same for a stretch mirrored left to right.
bool GetStretchSourceRectMirror(RealRect& source, IntRect& clipped, const IntRect& destRect,
                                const IntRect& sourceRect, const IntRect& clip);

// Resamples the source area smoothly into the destination rectangle (which
// must lie inside the destination); the colour is not applied.
void SmoothStretchBlit(MemoryImage* dest, MemoryImage* source, const IntRect& clipped, const RealRect& sourceArea);
// Nearest-pixel stretch; draws only with an untinted (white) colour.
void FastStretchBlit(MemoryImage* dest, MemoryImage* source, const IntRect& clipped, const RealRect& sourceArea,
                     const RgbaColor& color);

// Draw through the software rasteriser into raw pixels (pitch in bytes,
// format code 0x8888, 0x888, 0x565 or 0x555). The clip rectangle must lie
// inside the pixels. Nothing is drawn while no rasteriser is installed; only
// the given rows are written (see TriangleRasterizer.h).
void SoftwareBlitMatrix(const RgbaColor& color, Image* source, float x, float y, const Matrix3x3& matrix,
                        const IntRect& clip, const IntRect& sourceRect, void* destBits, int32_t pitch,
                        int32_t formatCode, bool linearBlend, const DrawnRows& rows);
void SoftwareDrawTriangles(const RgbaColor& color, const IntRect& clip, Image* texture, const TexVertex* triangles,
                           int32_t triangleCount, void* destBits, int32_t pitch, int32_t formatCode,
                           float translateX, float translateY, bool linearBlend, const DrawnRows& rows);

}  // namespace Orvo
