#pragma once

#include "render/d3d/InlineVertexBuffer.h"
#include "render/d3d/TLVertex.h"

namespace Orvo {

// Cuts a polygon against one axis-aligned plane (Sutherland-Hodgman), walking
// the edges (last, 0), (0, 1), ..., (n-2, n-1). The result is appended to the
// output buffer, which must not be the input. Inputs of fewer than 2 vertices
// give nothing. Crossing points come from LerpTLVertex / LerpTLVertex2.
class PlaneClipper {
 public:
  // Vertex component a plane is on; for TLVertex2, U and V are the first pair.
  enum Component { kX = 0, kY = 1, kZ = 2, kU = 3, kV = 4 };

  // Keeps component >= limit (a vertex on the limit is inside).
  static void ClipMin(TLVertexBuffer& out, int component, float limit, const TLVertexBuffer& in);
  static void ClipMin(TLVertex2Buffer& out, int component, float limit, const TLVertex2Buffer& in);
  // Keeps component < limit (a vertex on the limit is outside).
  static void ClipMax(TLVertexBuffer& out, int component, float limit, const TLVertexBuffer& in);
  static void ClipMax(TLVertex2Buffer& out, int component, float limit, const TLVertex2Buffer& in);
};

}  // namespace Orvo
