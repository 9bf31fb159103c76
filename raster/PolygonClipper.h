#pragma once

#include "render/image/TexVertex.h"

// Cuts a triangle by the four bounds of the clip rectangle, one after the
// other, interpolating position, texture coordinates and each colour channel
// for the new vertices.
namespace Orvo {

// Room in every vertex list, terminator included, and in the vertex pool.
constexpr int kClipListSize = 64;

// Inclusive bounds in destination pixels.
struct ClipBounds {
  float left;
  float right;
  float top;
  float bottom;
};

// Clips the triangle (v0, v1, v2) and writes the resulting convex polygon to
// out (kClipListSize entries) as a null-terminated list of vertex pointers:
// surviving input vertices by address, new ones in a static pool that stays
// valid until the next call. Returns the vertex count: 0 or at least 3. One
// thread at a time.
int ClipPolygonToRect(const TexVertex* v0, const TexVertex* v1, const TexVertex* v2, const TexVertex** out,
                      const ClipBounds& bounds);

}  // namespace Orvo
