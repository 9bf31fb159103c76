/*
 * Clips polygons held in vertex buffers against a single limit on one vertex component. The four
 * public entry points differ only in vertex type and in which side they keep, and all run the same
 * template. Output is appended without clearing, so a caller reusing a buffer between planes has
 * to clear it first.
 */
#include "render/d3d/PlaneClipper.h"

#include <stdexcept>
#include <string>

namespace Orvo {

namespace {

// The default stands for kV; Clip has already rejected values outside kX to kV.
float ComponentOf(const TLVertex& v, int component) {
  switch (component) {
    case PlaneClipper::kX: return v.x;
    case PlaneClipper::kY: return v.y;
    case PlaneClipper::kZ: return v.z;
    case PlaneClipper::kU: return v.u;
    default: return v.v;
  }
}

float ComponentOf(const TLVertex2& v, int component) {
  switch (component) {
    case PlaneClipper::kX: return v.x;
    case PlaneClipper::kY: return v.y;
    case PlaneClipper::kZ: return v.z;
    case PlaneClipper::kU: return v.u1;
    default: return v.v1;
  }
}

TLVertex Lerp(const TLVertex& a, const TLVertex& b, float t) { return LerpTLVertex(a, b, t); }
TLVertex2 Lerp(const TLVertex2& a, const TLVertex2& b, float t) { return LerpTLVertex2(a, b, t); }

template <typename Vertex>
void Clip(InlineVertexBuffer<Vertex>& out, int component, float limit, const InlineVertexBuffer<Vertex>& in,
          bool keepAbove) {
  // Checked before the vertex count, so a bad component throws even for an empty polygon.
  if (component < PlaneClipper::kX || component > PlaneClipper::kV)
    throw std::invalid_argument("PlaneClipper: no vertex component " + std::to_string(component));
  const size_t n = in.Count();
  if (n < 2) return;
  auto inside = [&](float value) { return keepAbove ? value >= limit : value < limit; };

  // p and c point into the input's storage, which appending to that same buffer could move.
  const Vertex* p = &in[n - 1];
  for (size_t i = 0; i < n; ++i) {
    const Vertex* c = &in[i];
    const float pv = ComponentOf(*p, component);
    const float cv = ComponentOf(*c, component);
    const bool pIn = inside(pv);
    const bool cIn = inside(cv);
    // Only one endpoint is inside when crossing, so the two values differ.
    if (pIn != cIn) out.Append(Lerp(*c, *p, (limit - pv) / (cv - pv)));
    if (cIn) out.Append(*c);
    p = c;
  }
}

}  // namespace

void PlaneClipper::ClipMin(TLVertexBuffer& out, int component, float limit, const TLVertexBuffer& in) {
  Clip(out, component, limit, in, true);
}
void PlaneClipper::ClipMin(TLVertex2Buffer& out, int component, float limit, const TLVertex2Buffer& in) {
  Clip(out, component, limit, in, true);
}
void PlaneClipper::ClipMax(TLVertexBuffer& out, int component, float limit, const TLVertexBuffer& in) {
  Clip(out, component, limit, in, false);
}
void PlaneClipper::ClipMax(TLVertex2Buffer& out, int component, float limit, const TLVertex2Buffer& in) {
  Clip(out, component, limit, in, false);
}

}  // namespace Orvo
