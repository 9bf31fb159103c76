#include "raster/PolygonClipper.h"

#include <cstdint>

namespace Orvo {

namespace {

struct VertexPool {
  TexVertex records[kClipListSize];
  int used = 0;
};

VertexPool gClipPool;

enum class Side { kLeft, kRight, kTop, kBottom };

// A plain float comparison, so a coordinate that is not a number is inside.
bool IsOutside(const TexVertex& v, Side side, float bound) {
  switch (side) {
    case Side::kLeft: return v.x < bound;
    case Side::kRight: return v.x > bound;
    case Side::kTop: return v.y < bound;
    case Side::kBottom: return v.y > bound;
  }
  return false;
}

uint32_t LerpChannel(uint32_t outside, uint32_t inside, float t, int shift) {
  const float from = static_cast<float>((outside >> shift) & 0xFFu);
  const float to = static_cast<float>((inside >> shift) & 0xFFu);
  // Lies between the two channels, so truncation is its floor; the guards
  // only matter for coordinates that are not numbers.
  float value = from + t * (to - from);
  if (!(value >= 0.0f)) value = 0.0f;
  if (value > 255.0f) value = 255.0f;
  return static_cast<uint32_t>(static_cast<int32_t>(value)) << shift;
}

// Measured from the outside end toward the inside end, so an edge shared by
// two triangles is cut at the same point in both.
const TexVertex* Intersect(const TexVertex& out, const TexVertex& in, Side side, float bound) {
  if (gClipPool.used >= kClipListSize) return nullptr;
  const bool alongX = side == Side::kLeft || side == Side::kRight;
  const float from = alongX ? out.x : out.y;
  const float to = alongX ? in.x : in.y;
  const float t = (bound - from) / (to - from);
  TexVertex& v = gClipPool.records[gClipPool.used++];
  v.x = out.x + (in.x - out.x) * t;
  v.y = out.y + (in.y - out.y) * t;
  v.u = out.u + (in.u - out.u) * t;
  v.v = out.v + (in.v - out.v) * t;
  v.color = LerpChannel(out.color, in.color, t, 24) | LerpChannel(out.color, in.color, t, 16) |
            LerpChannel(out.color, in.color, t, 8) | LerpChannel(out.color, in.color, t, 0);
  return &v;
}

// One Sutherland-Hodgman pass. The output keeps the input's cyclic order and
// starts with what the first edge emitted.
int ClipPass(const TexVertex* const* in, const TexVertex** out, Side side, float bound) {
  int n = 0;
  while (in[n] != nullptr) ++n;
  int emitted = 0;
  auto emit = [&](const TexVertex* v) {
    // Cannot happen for a triangle; a full list just stops growing.
    if (v != nullptr && emitted < kClipListSize - 1) out[emitted++] = v;
  };
  for (int i = 0; i < n; ++i) {
    const TexVertex* p = in[i];
    const TexVertex* q = in[(i + 1) % n];
    const bool pOut = IsOutside(*p, side, bound);
    const bool qOut = IsOutside(*q, side, bound);
    if (!pOut) {
      emit(p);
      if (qOut) emit(Intersect(*q, *p, side, bound));
    } else if (!qOut) {
      emit(Intersect(*p, *q, side, bound));
    }
  }
  out[emitted] = nullptr;
  return emitted;
}

}  // namespace

int ClipPolygonToRect(const TexVertex* v0, const TexVertex* v1, const TexVertex* v2, const TexVertex** out,
                      const ClipBounds& bounds) {
  gClipPool.used = 0;
  // Inside every bound (the usual case), each pass gives the triangle back
  // as it came.
  const auto inside = [&bounds](const TexVertex* v) {
    return !IsOutside(*v, Side::kLeft, bounds.left) && !IsOutside(*v, Side::kRight, bounds.right) &&
           !IsOutside(*v, Side::kTop, bounds.top) && !IsOutside(*v, Side::kBottom, bounds.bottom);
  };
  if (inside(v0) && inside(v1) && inside(v2)) {
    out[0] = v0;
    out[1] = v1;
    out[2] = v2;
    out[3] = nullptr;
    return 3;
  }
  out[0] = nullptr;
  // All beyond one bound: no pass can leave more than a line on that bound,
  // which covers no pixel.
  for (const Side side : {Side::kLeft, Side::kRight, Side::kTop, Side::kBottom}) {
    const float bound = side == Side::kLeft    ? bounds.left
                        : side == Side::kRight ? bounds.right
                        : side == Side::kTop   ? bounds.top
                                               : bounds.bottom;
    if (IsOutside(*v0, side, bound) && IsOutside(*v1, side, bound) && IsOutside(*v2, side, bound)) return 0;
  }
  const TexVertex* triangle[4] = {v0, v1, v2, nullptr};
  const TexVertex* scratch[kClipListSize];
  auto none = [out] {
    out[0] = nullptr;
    return 0;
  };
  if (ClipPass(triangle, scratch, Side::kLeft, bounds.left) < 3) return none();
  if (ClipPass(scratch, out, Side::kRight, bounds.right) < 3) return none();
  if (ClipPass(out, scratch, Side::kTop, bounds.top) < 3) return none();
  const int count = ClipPass(scratch, out, Side::kBottom, bounds.bottom);
  return count < 3 ? none() : count;
}

}  // namespace Orvo
