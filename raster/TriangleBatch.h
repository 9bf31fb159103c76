#pragma once

#include "raster/RasterIsa.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "raster/RasterTypes.h"
#include "raster/TriangleWalk.h"

// The triangles of one strip (the two halves of a quad, the fans of clipped
// polygons) filled together, row by row: each destination row is visited
// once instead of once per triangle, and where the spans of a row meet end to
// end and step their attributes alike they are drawn as one span. Every pixel
// gets exactly what the triangles drawn one after another give it: spans of
// one row that overlap are drawn in triangle order, and a texture that shares
// memory with the rows drawn sends the triangles one after another.
namespace Orvo {

// The most triangles filled together: the fans of two clipped strip triangles
// (at most five each) with room to spare.
constexpr int32_t kMaxBatchTriangles = 16;

// corners holds 3 × triangleCount vertices, triangle after triangle.
using TriangleBatchFiller = void (*)(const RasterVertex* corners, int32_t triangleCount, void* destBits,
                                     int32_t pitch, const RasterTexture& texture, const RasterColor& color);

// A batch filler and the table entry it draws like: it stands in for that
// entry only while gTriangleFillers still holds it.
struct BatchFillerEntry {
  TriangleFiller single;
  TriangleBatchFiller batch;
};

// Parallel to gTriangleFillers, filled with it.
extern BatchFillerEntry gTriangleBatchFillers[kFillerCount];

// The filler index of a draw's flags (only the low byte of each counts).
uint32_t FillerIndex(int32_t textured, int32_t blend, int32_t formatCode, int32_t vertexColor, int32_t tint,
                     int32_t bilinear);

// Fills the triangles through the entry's batch filler, or one after another
// through gTriangleFillers when the table entry was replaced.
void DispatchTriangleBatch(uint32_t index, const RasterVertex* corners, int32_t triangleCount, void* destBits,
                           int32_t pitch, const RasterTexture& texture, const RasterColor& color);

inline namespace SILVA_RASTER_ISA {

// Whether the texels may be among the destination rows top .. bottom - 1;
// drawing them row by row would then read pixels a later triangle reads in
// another state.
template <class Pixel>
bool TextureSharesRows(const RasterTexture& texture, const void* destBits, size_t rowStride, int32_t top,
                       int32_t bottom) {
  if (texture.bits == nullptr) return false;
  const uintptr_t texels = reinterpret_cast<uintptr_t>(texture.bits);
  const uintptr_t texelsEnd = texels + static_cast<uintptr_t>(texture.texelCount) * sizeof(uint32_t);
  const uintptr_t rowBytes = static_cast<uintptr_t>(rowStride) * sizeof(Pixel);
  const uintptr_t rows = reinterpret_cast<uintptr_t>(destBits) + static_cast<uintptr_t>(static_cast<intptr_t>(top)) * rowBytes;
  const uintptr_t rowsEnd = rows + static_cast<uintptr_t>(static_cast<intptr_t>(bottom - top) + 1) * rowBytes;
  return texels < rowsEnd && rows < texelsEnd;
}

template <int kFirstAttr, int kEndAttr>
bool SameGradient(const SpanAttributes& a, const SpanAttributes& b) {
  bool same = true;
  for (int i = kFirstAttr; i < kEndAttr; ++i) same = same && a.value[i] == b.value[i];
  return same;
}

// Whether span b begins where span a ends, with the attributes a's stepping
// reaches there: the two are then one span.
template <int kFirstAttr, int kEndAttr>
bool SpanContinues(const RowSpan& a, const RowSpan& b, const SpanAttributes& step) {
  if (int64_t{a.first} + (int64_t{a.count} << 16) != b.first) return false;
  bool continues = true;
  for (int i = kFirstAttr; i < kEndAttr; ++i) {
    continues = continues && a.start.value[i] + static_cast<uint32_t>(a.count) * step.value[i] == b.start.value[i];
  }
  return continues;
}

// Two triangles that step alike, as the halves of a quad do: each row is one
// span where the halves meet, else the first's span and then the second's.
template <class Member>
void DrawRowPairs(TriangleRows<Member>& first, TriangleRows<Member>& second, void* destBits, size_t rowStride,
                  int32_t top, int32_t bottom, const typename Member::Triangle& shared, const RasterColor& color) {
  using Pixel = typename Member::Pixel;
  using Rows = TriangleRows<Member>;
  const SpanAttributes& step = first.Gradient();
  Pixel* row = static_cast<Pixel*>(destBits) + static_cast<ptrdiff_t>(top) * static_cast<ptrdiff_t>(rowStride);
  RowSpan a{};
  RowSpan b{};
  for (int32_t r = top; r < bottom; ++r, row += rowStride) {
    a.count = 0;
    b.count = 0;
    if (r >= first.Top() && r < first.Bottom()) first.Next(a);
    if (r >= second.Top() && r < second.Bottom()) second.Next(b);
    if (a.count > 0 && b.count > 0) {
      const bool aLeft = a.first <= b.first;
      const RowSpan& left = aLeft ? a : b;
      const RowSpan& right = aLeft ? b : a;
      if (SpanContinues<Rows::kFirstAttr, Rows::kEndAttr>(left, right, step)) {
        const int32_t count = left.count + right.count;
        if (r + 1 < bottom) PrefetchRow(row + rowStride + (left.first >> 16), count);
        Member::Span(row + (left.first >> 16), count, left.start, step, shared, color);
        continue;
      }
    }
    if (a.count > 0) Member::Span(row + (a.first >> 16), a.count, a.start, step, shared, color);
    if (b.count > 0) Member::Span(row + (b.first >> 16), b.count, b.start, step, shared, color);
  }
}

template <class Member>
void WalkTriangles(const RasterVertex* corners, int32_t triangleCount, void* destBits, int32_t pitch,
                   const RasterTexture& texture, const RasterColor& color) {
  using Pixel = typename Member::Pixel;
  using Rows = TriangleRows<Member>;
  constexpr int kFirstAttr = Rows::kFirstAttr;
  constexpr int kEndAttr = Rows::kEndAttr;
  const typename Member::Triangle shared(texture);

  Rows rows[kMaxBatchTriangles];
  int32_t live = 0;
  int32_t top = 0, bottom = 0;
  triangleCount = std::min(triangleCount, kMaxBatchTriangles);
  for (int32_t t = 0; t < triangleCount; ++t) {
    if (!rows[live].Begin(corners + 3 * t, color)) continue;
    top = live == 0 ? rows[live].Top() : std::min(top, rows[live].Top());
    bottom = live == 0 ? rows[live].Bottom() : std::max(bottom, rows[live].Bottom());
    ++live;
  }
  if (live == 0) return;
  const size_t rowStride = RowStride<Pixel>(pitch);
  if (live == 1 || TextureSharesRows<Pixel>(texture, destBits, rowStride, top, bottom)) {
    for (int32_t t = 0; t < live; ++t) DrawTriangleRows(rows[t], destBits, pitch, shared, color);
    return;
  }

  // Triangles of one kind step every attribute alike; only their spans join.
  if (live == 2 && SameGradient<kFirstAttr, kEndAttr>(rows[0].Gradient(), rows[1].Gradient())) {
    DrawRowPairs(rows[0], rows[1], destBits, rowStride, top, bottom, shared, color);
    return;
  }
  int8_t kind[kMaxBatchTriangles];
  for (int32_t t = 0; t < live; ++t) {
    kind[t] = static_cast<int8_t>(t);
    for (int32_t o = 0; o < t; ++o) {
      if (SameGradient<kFirstAttr, kEndAttr>(rows[o].Gradient(), rows[t].Gradient())) {
        kind[t] = kind[o];
        break;
      }
    }
  }

  Pixel* row = static_cast<Pixel*>(destBits) + static_cast<ptrdiff_t>(top) * static_cast<ptrdiff_t>(rowStride);
  RowSpan spans[kMaxBatchTriangles] = {};
  int8_t owner[kMaxBatchTriangles];
  for (int32_t r = top; r < bottom; ++r, row += rowStride) {
    int32_t n = 0;
    for (int32_t t = 0; t < live; ++t) {
      if (r < rows[t].Top() || r >= rows[t].Bottom()) continue;
      rows[t].Next(spans[n]);
      if (spans[n].count > 0) owner[n++] = static_cast<int8_t>(t);
    }
    if (n == 0) continue;
    if (n == 1) {
      if (r + 1 < bottom) PrefetchRow(row + rowStride + (spans[0].first >> 16), spans[0].count);
      Member::Span(row + (spans[0].first >> 16), spans[0].count, spans[0].start, rows[owner[0]].Gradient(), shared,
                   color);
      continue;
    }

    // Left to right; spans that overlap keep the triangle order instead.
    int8_t order[kMaxBatchTriangles];
    for (int32_t k = 0; k < n; ++k) {
      int32_t at = k;
      for (; at > 0 && spans[order[at - 1]].first > spans[k].first; --at) order[at] = order[at - 1];
      order[at] = static_cast<int8_t>(k);
    }
    bool disjoint = true;
    for (int32_t k = 0; k + 1 < n; ++k) {
      const RowSpan& a = spans[order[k]];
      if (int64_t{a.first} + (int64_t{a.count} << 16) > spans[order[k + 1]].first) disjoint = false;
    }
    const RowSpan& leftmost = spans[order[0]];
    const RowSpan& rightmost = spans[order[n - 1]];
    if (r + 1 < bottom) {
      PrefetchRow(row + rowStride + (leftmost.first >> 16),
                  static_cast<int32_t>((int64_t{rightmost.first} - leftmost.first) >> 16) + rightmost.count);
    }
    if (!disjoint) {
      for (int32_t k = 0; k < n; ++k) {
        Member::Span(row + (spans[k].first >> 16), spans[k].count, spans[k].start, rows[owner[k]].Gradient(), shared,
                     color);
      }
      continue;
    }
    for (int32_t k = 0; k < n;) {
      const RowSpan& head = spans[order[k]];
      const int8_t headKind = kind[owner[order[k]]];
      const SpanAttributes& step = rows[owner[order[k]]].Gradient();
      RowSpan run = head;
      int32_t next = k + 1;
      for (; next < n; ++next) {
        const RowSpan& s = spans[order[next]];
        if (kind[owner[order[next]]] != headKind || !SpanContinues<kFirstAttr, kEndAttr>(run, s, step)) break;
        run.count += s.count;
      }
      Member::Span(row + (run.first >> 16), run.count, run.start, step, shared, color);
      k = next;
    }
  }
}

}  // namespace SILVA_RASTER_ISA
}  // namespace Orvo
