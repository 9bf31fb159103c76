#pragma once

#include <cstdint>

namespace Orvo {

// A textured-triangle vertex: destination pixels x, y; texture fractions u, v
// (0..1 across the source); colour 0xAARRGGBB, where 0 means "no colour".
// Triangles are passed as runs of three. Only the colour is initialised.
struct TexVertex {
  float x;
  float y;
  float u;
  float v;
  uint32_t color = 0;

  TexVertex() {}  // NOLINT: members other than the colour are the caller's to fill
  TexVertex(float px, float py, float pu, float pv, uint32_t c = 0) : x(px), y(py), u(pu), v(pv), color(c) {}
};

static_assert(sizeof(TexVertex) == 20, "TexVertex is five 32-bit fields");

// Vertex of the 3D path's two-colour triangles: the second colour is the
// specular one.
struct TwoColorVertex {
  float x;
  float y;
  float u;
  float v;
  uint32_t color = 0;
  uint32_t color2 = 0;
};

// Vertex of the 3D path's two-texture triangles: u2, v2 address the second
// image's first texture directly.
struct TwoTextureVertex {
  float x;
  float y;
  float u;
  float v;
  uint32_t color = 0;
  uint32_t color2 = 0;
  float u2;
  float v2;
};

static_assert(sizeof(TwoColorVertex) == 24 && sizeof(TwoTextureVertex) == 32, "packed runs of 32-bit fields");

}  // namespace Orvo
