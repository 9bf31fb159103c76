#pragma once

#include "raster/RasterIsa.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "raster/FixedPoint.h"
#include "raster/RasterTypes.h"

// The triangle walk shared by every filler: sort the corners by y, step the
// long edge and the two short edges row by row, and hand each row's span to
// the filler's per-pixel loop. Pixel (c, r) is sampled at (c, r) itself: top
// and left edges are inclusive, bottom and right edges exclusive.
namespace Orvo {
inline namespace SILVA_RASTER_ISA {

// The stepped attributes: a, r, g, b (vertex colour) and u, v (texture).
enum SpanAttribute { kAttrA, kAttrR, kAttrG, kAttrB, kAttrU, kAttrV, kAttrCount };

struct SpanAttributes {
  uint32_t value[kAttrCount];
};

inline int32_t VertexAttribute(const RasterVertex& vertex, int index) {
  switch (index) {
    case kAttrA: return vertex.a;
    case kAttrR: return vertex.r;
    case kAttrG: return vertex.g;
    case kAttrB: return vertex.b;
    case kAttrU: return vertex.u;
    default: return vertex.v;
  }
}

// Scales a vertex copy's colour by the drawing colour, channel by channel, in
// unsigned 32-bit arithmetic: 255.0 under 255 becomes 254.0039.
inline void TintVertexColor(RasterVertex& vertex, const RasterColor& color) {
  vertex.a = static_cast<int32_t>((static_cast<uint32_t>(vertex.a) * static_cast<uint32_t>(color.alpha)) >> 8);
  vertex.r = static_cast<int32_t>((static_cast<uint32_t>(vertex.r) * static_cast<uint32_t>(color.red)) >> 8);
  vertex.g = static_cast<int32_t>((static_cast<uint32_t>(vertex.g) * static_cast<uint32_t>(color.green)) >> 8);
  vertex.b = static_cast<int32_t>((static_cast<uint32_t>(vertex.b) * static_cast<uint32_t>(color.blue)) >> 8);
}

// Positions beyond 16384 pixels are outside what the stepped edges are exact
// for; such triangles keep their spans inside their own x range instead.
constexpr int32_t kExactCoordinateLimit = 1 << 30;

// A Member supplies: Pixel; kColors and kTexture (the attributes it steps);
// kTintVertices (scale vertex copies by the colour before the walk);
// Triangle, what its spans share, made once per triangle from the texture;
// and Span(Pixel* first, int32_t count, SpanAttributes start, const
// SpanAttributes& step, const Triangle&, const RasterColor&).
template <class Member>
void WalkTriangle(const RasterVertex* vertices, void* destBits, int32_t pitch, const RasterTexture& texture,
                  const RasterColor& color) {
  using Pixel = typename Member::Pixel;
  constexpr int kFirstAttr = Member::kColors ? kAttrA : kAttrU;
  constexpr int kEndAttr = Member::kTexture ? kAttrCount : kAttrU;

  // Sort by y with ties kept in input order.
  const RasterVertex* sorted[3] = {&vertices[0], &vertices[1], &vertices[2]};
  if (sorted[0]->y > sorted[1]->y) std::swap(sorted[0], sorted[1]);
  if (sorted[1]->y > sorted[2]->y) std::swap(sorted[1], sorted[2]);
  if (sorted[0]->y > sorted[1]->y) std::swap(sorted[0], sorted[1]);
  RasterVertex top = *sorted[0];
  RasterVertex mid = *sorted[1];
  RasterVertex bottom = *sorted[2];
  if constexpr (Member::kTintVertices) {
    TintVertexColor(top, color);
    TintVertexColor(mid, color);
    TintVertexColor(bottom, color);
  }

  const int32_t rowTop = FixedCeilToInt(top.y);
  const int32_t rowMid = FixedCeilToInt(mid.y);
  const int32_t rowBottom = FixedCeilToInt(bottom.y);
  if (rowTop == rowBottom) return;

  // Long edge top -> bottom.
  const int64_t longReciprocal = FixedReciprocal(int64_t{bottom.y} - top.y);
  const int32_t longDx = EdgeSlope(WrapSub(bottom.x, top.x), longReciprocal);
  int32_t longDq[kAttrCount] = {};
  for (int i = kFirstAttr; i < kEndAttr; ++i) {
    longDq[i] = EdgeSlope(WrapSub(VertexAttribute(bottom, i), VertexAttribute(top, i)), longReciprocal);
  }

  // Split: the long edge's x at the middle vertex's height.
  const int64_t midDy = int64_t{mid.y} - top.y;
  const int32_t split = WrapAdd(top.x, MulShift16(longDx, midDy));
  if (mid.x == split) return;

  // Horizontal gradients across the triangle.
  const int64_t widthReciprocal = FixedReciprocal(int64_t{mid.x} - split);
  SpanAttributes gradient{};
  for (int i = kFirstAttr; i < kEndAttr; ++i) {
    const int64_t alongLong =
        static_cast<int64_t>(static_cast<uint64_t>(int64_t{longDq[i]}) * static_cast<uint64_t>(midDy)) >> 16;
    const int64_t across = int64_t{VertexAttribute(mid, i)} - VertexAttribute(top, i) - alongLong;
    gradient.value[i] = static_cast<uint32_t>(MulHigh32(across, widthReciprocal));
  }
  const bool longIsLeft = split < mid.x;

  // Edges whose slope cannot be stepped exactly keep spans inside the
  // triangle's own x range, so nothing lands outside it.
  const int64_t upperReciprocal = rowMid != rowTop ? FixedReciprocal(int64_t{mid.y} - top.y) : 0;
  const int64_t lowerReciprocal = rowBottom != rowMid ? FixedReciprocal(int64_t{bottom.y} - mid.y) : 0;
  bool exact = EdgeSlopeIsExact(top.x, bottom.x, longReciprocal) &&
               (rowMid == rowTop || EdgeSlopeIsExact(top.x, mid.x, upperReciprocal)) &&
               (rowBottom == rowMid || EdgeSlopeIsExact(mid.x, bottom.x, lowerReciprocal));
  for (const RasterVertex* v : {&top, &mid, &bottom}) {
    if (v->x <= -kExactCoordinateLimit || v->x >= kExactCoordinateLimit || v->y <= -kExactCoordinateLimit ||
        v->y >= kExactCoordinateLimit) {
      exact = false;
    }
  }
  const int64_t minX = std::min({top.x, mid.x, bottom.x});
  const int64_t maxX = std::max({top.x, mid.x, bottom.x});
  const int64_t spanFloor = ((minX + 0xFFFF) >> 16) << 16;
  const int64_t spanCeiling = ((maxX + 0xFFFF) >> 16) << 16;

  // Pre-step to the first row.
  const int64_t preStep = (int64_t{rowTop} << 16) - top.y;
  int32_t longX = WrapAdd(top.x, MulShift16(longDx, preStep));
  uint32_t longQ[kAttrCount] = {};
  for (int i = kFirstAttr; i < kEndAttr; ++i) {
    longQ[i] = static_cast<uint32_t>(WrapAdd(VertexAttribute(top, i), MulShift16(longDq[i], preStep)));
  }

  constexpr unsigned kPixelShift = sizeof(Pixel) == 4 ? 2 : 1;
  const size_t rowStride = static_cast<size_t>(static_cast<uint32_t>(pitch) >> kPixelShift);
  const typename Member::Triangle shared(texture);
  Pixel* row = static_cast<Pixel*>(destBits) + static_cast<ptrdiff_t>(rowTop) * static_cast<ptrdiff_t>(rowStride);

  auto drawRows = [&](int32_t rowCount, int32_t shortX, int32_t shortDx) {
    for (int32_t r = 0; r < rowCount; ++r) {
      const int32_t left = longIsLeft ? longX : shortX;
      const int32_t right = longIsLeft ? shortX : longX;
      int32_t first = static_cast<int32_t>((static_cast<uint32_t>(left) + 0xFFFFu) & 0xFFFF0000u);
      const int32_t end = static_cast<int32_t>((static_cast<uint32_t>(right) + 0xFFFFu) & 0xFFFF0000u);
      int32_t count;
      if (exact) {
        count = WrapSub(end, first) >> 16;
      } else {
        const int64_t clampedFirst = std::max<int64_t>(first, spanFloor);
        const int64_t clampedEnd = std::min<int64_t>(end, spanCeiling);
        count = clampedEnd > clampedFirst ? static_cast<int32_t>((clampedEnd - clampedFirst) >> 16) : 0;
        first = static_cast<int32_t>(clampedFirst);
      }
      if (count > 0) {
        // The next row's pixels are needed soon after this span: ask for them
        // now so their loads overlap this span's work.
        if (r + 1 < rowCount) {
          const char* next = reinterpret_cast<const char*>(row + rowStride + (first >> 16));
          const char* nextEnd = next + static_cast<size_t>(count) * sizeof(Pixel);
          for (int lines = 0; next < nextEnd && lines < 16; next += 64, ++lines) __builtin_prefetch(next, 1);
        }
        const int32_t offset = WrapSub(first, longX);
        SpanAttributes start{};
        for (int i = kFirstAttr; i < kEndAttr; ++i) {
          start.value[i] =
              longQ[i] + static_cast<uint32_t>(MulShift16(static_cast<int32_t>(gradient.value[i]), offset));
        }
        Member::Span(row + (first >> 16), count, start, gradient, shared, color);
      }
      longX = WrapAdd(longX, longDx);
      for (int i = kFirstAttr; i < kEndAttr; ++i) longQ[i] += static_cast<uint32_t>(longDq[i]);
      shortX = WrapAdd(shortX, shortDx);
      row += rowStride;
    }
  };

  // Upper part: rows of the short edge top -> middle.
  if (rowMid != rowTop) {
    const int32_t shortDx = EdgeSlope(WrapSub(mid.x, top.x), upperReciprocal);
    drawRows(rowMid - rowTop, WrapAdd(top.x, MulShift16(shortDx, preStep)), shortDx);
  }
  // Lower part: rows of the short edge middle -> bottom; the long edge goes on.
  if (rowBottom != rowMid) {
    const int32_t shortDx = EdgeSlope(WrapSub(bottom.x, mid.x), lowerReciprocal);
    const int64_t midPreStep = (int64_t{rowMid} << 16) - mid.y;
    drawRows(rowBottom - rowMid, WrapAdd(mid.x, MulShift16(shortDx, midPreStep)), shortDx);
  }
}

}  // namespace SILVA_RASTER_ISA
}  // namespace Orvo
