#pragma once

#include "raster/RasterIsa.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "raster/FixedPoint.h"
#include "raster/RasterTypes.h"

// The triangle walk shared by every filler: sort the corners by y, step the
// long edge and the two short edges row by row, and give each row's span to
// the filler's per-pixel loop. Pixel (c, r) is sampled at (c, r) itself: top
// and left edges are inclusive, bottom and right edges exclusive.
// TriangleRows is the walk of one triangle as a source of row spans, so that
// several triangles can be walked together (raster/TriangleBatch.h). A walk
// limited to some rows steps over the others as it would draw them, so the
// rows it draws are the whole walk's.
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

// One row's span: pixels first >> 16 .. first >> 16 + count - 1 (none when
// count <= 0), with the attributes of its first pixel.
struct RowSpan {
  int32_t first;
  int32_t count;
  SpanAttributes start;
};

// A Member supplies: Pixel; kColors and kTexture (the attributes it steps);
// kTintVertices (scale vertex copies by the colour before the walk);
// kTexelsOnly (u and v matter only through the texel they pick);
// Triangle, what its spans share, made once per triangle from the texture;
// and Span(Pixel* first, int32_t count, SpanAttributes start, const
// SpanAttributes& step, const Triangle&, const RasterColor&).
template <class Member>
class AlignedPairRows;

template <class Member>
class TriangleRows {
 public:
  static constexpr int kFirstAttr = Member::kColors ? kAttrA : kAttrU;
  static constexpr int kEndAttr = Member::kTexture ? kAttrCount : kAttrU;

  // Sorts the corners and sets up the edges; false when the triangle covers
  // no row or has no width (it writes nothing).
  bool Begin(const RasterVertex* vertices, const RasterColor& color);

  int32_t Top() const { return mRowTop; }
  int32_t Bottom() const { return mRowBottom; }
  // The triangle's columns, first .. end - 1 (whole pixels).
  int32_t FirstColumn() const { return static_cast<int32_t>(mSpanFloor >> 16); }
  int32_t EndColumn() const { return static_cast<int32_t>(mSpanCeiling >> 16); }
  // Per-pixel steps of the attributes, the same on every row.
  const SpanAttributes& Gradient() const { return mGradient; }

  // The span of row Top() on the first call, of the next row on each further
  // call; called at most Bottom() - Top() times. Only the attributes the
  // member steps are written.
  void Next(RowSpan& span) {
    EnterRow();
    const int32_t left = mLongIsLeft ? mLongX : mShortX;
    const int32_t right = mLongIsLeft ? mShortX : mLongX;
    span.first = static_cast<int32_t>((static_cast<uint32_t>(left) + 0xFFFFu) & 0xFFFF0000u);
    const int32_t end = static_cast<int32_t>((static_cast<uint32_t>(right) + 0xFFFFu) & 0xFFFF0000u);
    if (mExact) {
      span.count = WrapSub(end, span.first) >> 16;
    } else {
      // Edges whose slope cannot be stepped exactly keep spans inside the
      // triangle's own x range, so nothing lands outside it.
      const int64_t clampedFirst = std::max<int64_t>(span.first, mSpanFloor);
      const int64_t clampedEnd = std::min<int64_t>(end, mSpanCeiling);
      span.count = clampedEnd > clampedFirst ? static_cast<int32_t>((clampedEnd - clampedFirst) >> 16) : 0;
      span.first = static_cast<int32_t>(clampedFirst);
    }
    if (span.count > 0) {
      const int32_t offset = WrapSub(span.first, mLongX);
      for (int i = kFirstAttr; i < kEndAttr; ++i) {
        span.start.value[i] =
            mLongQ[i] + static_cast<uint32_t>(MulShift16(static_cast<int32_t>(mGradient.value[i]), offset));
      }
    }
    Step();
  }

  // Passes over the next count rows as Next would, without their spans.
  void Skip(int32_t count) {
    for (; count > 0; --count) {
      EnterRow();
      Step();
    }
  }

 private:
  void EnterRow() {
    if (mRow == mRowMid) {
      // Lower part: the short edge middle -> bottom; the long edge goes on.
      mShortX = mLowerX;
      mShortDx = mLowerDx;
    }
  }
  void Step() {
    mLongX = WrapAdd(mLongX, mLongDx);
    for (int i = kFirstAttr; i < kEndAttr; ++i) mLongQ[i] += static_cast<uint32_t>(mLongDq[i]);
    mShortX = WrapAdd(mShortX, mShortDx);
    ++mRow;
  }

  friend class AlignedPairRows<Member>;
  int32_t mRow = 0, mRowTop = 0, mRowMid = 0, mRowBottom = 0;
  int32_t mLongX = 0, mLongDx = 0;
  int32_t mShortX = 0, mShortDx = 0;  // upper part first
  int32_t mLowerX = 0, mLowerDx = 0;  // the short edge of the lower part
  bool mLongIsLeft = false;
  bool mExact = true;
  int64_t mSpanFloor = 0, mSpanCeiling = 0;
  uint32_t mLongQ[kAttrCount] = {};
  int32_t mLongDq[kAttrCount] = {};
  SpanAttributes mGradient{};
};

template <class Member>
bool TriangleRows<Member>::Begin(const RasterVertex* vertices, const RasterColor& color) {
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

  mRowTop = FixedCeilToInt(top.y);
  mRowMid = FixedCeilToInt(mid.y);
  mRowBottom = FixedCeilToInt(bottom.y);
  mRow = mRowTop;
  if (mRowTop == mRowBottom) return false;

  // Long edge top -> bottom.
  const int64_t longReciprocal = FixedReciprocal(int64_t{bottom.y} - top.y);
  mLongDx = EdgeSlope(WrapSub(bottom.x, top.x), longReciprocal);
  for (int i = kFirstAttr; i < kEndAttr; ++i) {
    mLongDq[i] = EdgeSlope(WrapSub(VertexAttribute(bottom, i), VertexAttribute(top, i)), longReciprocal);
  }

  // Split: the long edge's x at the middle vertex's height.
  const int64_t midDy = int64_t{mid.y} - top.y;
  const int32_t split = WrapAdd(top.x, MulShift16(mLongDx, midDy));
  if (mid.x == split) return false;

  // Horizontal gradients across the triangle.
  const int64_t widthReciprocal = FixedReciprocal(int64_t{mid.x} - split);
  for (int i = kFirstAttr; i < kEndAttr; ++i) {
    const int64_t alongLong =
        static_cast<int64_t>(static_cast<uint64_t>(int64_t{mLongDq[i]}) * static_cast<uint64_t>(midDy)) >> 16;
    const int64_t across = int64_t{VertexAttribute(mid, i)} - VertexAttribute(top, i) - alongLong;
    mGradient.value[i] = static_cast<uint32_t>(MulHigh32(across, widthReciprocal));
  }
  mLongIsLeft = split < mid.x;

  const int64_t upperReciprocal = mRowMid != mRowTop ? FixedReciprocal(int64_t{mid.y} - top.y) : 0;
  const int64_t lowerReciprocal = mRowBottom != mRowMid ? FixedReciprocal(int64_t{bottom.y} - mid.y) : 0;
  mExact = EdgeSlopeIsExact(top.x, bottom.x, longReciprocal) &&
           (mRowMid == mRowTop || EdgeSlopeIsExact(top.x, mid.x, upperReciprocal)) &&
           (mRowBottom == mRowMid || EdgeSlopeIsExact(mid.x, bottom.x, lowerReciprocal));
  for (const RasterVertex* v : {&top, &mid, &bottom}) {
    if (v->x <= -kExactCoordinateLimit || v->x >= kExactCoordinateLimit || v->y <= -kExactCoordinateLimit ||
        v->y >= kExactCoordinateLimit) {
      mExact = false;
    }
  }
  const int64_t minX = std::min({top.x, mid.x, bottom.x});
  const int64_t maxX = std::max({top.x, mid.x, bottom.x});
  mSpanFloor = ((minX + 0xFFFF) >> 16) << 16;
  mSpanCeiling = ((maxX + 0xFFFF) >> 16) << 16;

  // Pre-step to the first row.
  const int64_t preStep = (int64_t{mRowTop} << 16) - top.y;
  mLongX = WrapAdd(top.x, MulShift16(mLongDx, preStep));
  for (int i = kFirstAttr; i < kEndAttr; ++i) {
    mLongQ[i] = static_cast<uint32_t>(WrapAdd(VertexAttribute(top, i), MulShift16(mLongDq[i], preStep)));
  }

  // Upper part: the short edge top -> middle; the lower part's from the
  // middle row on.
  if (mRowMid != mRowTop) {
    mShortDx = EdgeSlope(WrapSub(mid.x, top.x), upperReciprocal);
    mShortX = WrapAdd(top.x, MulShift16(mShortDx, preStep));
  }
  if (mRowBottom != mRowMid) {
    mLowerDx = EdgeSlope(WrapSub(bottom.x, mid.x), lowerReciprocal);
    const int64_t midPreStep = (int64_t{mRowMid} << 16) - mid.y;
    mLowerX = WrapAdd(mid.x, MulShift16(mLowerDx, midPreStep));
  }
  return true;
}

// Pixels per destination row: the pitch rounded down to whole pixels.
template <class Pixel>
size_t RowStride(int32_t pitch) {
  constexpr unsigned kPixelShift = sizeof(Pixel) == 4 ? 2 : 1;
  return static_cast<size_t>(static_cast<uint32_t>(pitch) >> kPixelShift);
}

// The next row's pixels are needed soon after this span: asks for them now
// so their loads overlap this row's work.
template <class Pixel>
void PrefetchRow(const Pixel* pixels, int32_t count) {
  const char* next = reinterpret_cast<const char*>(pixels);
  const char* nextEnd = next + static_cast<size_t>(count) * sizeof(Pixel);
  for (int lines = 0; next < nextEnd && lines < 16; next += 64, ++lines) __builtin_prefetch(next, 1);
}

// A row's span [first >> 16, + count) drawn only over the columns within
// allows: the attributes are stepped to the first column kept, which is
// where the whole span has them (they step by wrapping integer additions).
template <class Member>
SILVA_RASTER_INLINE void CutSpan(typename Member::Pixel* row, int32_t first, int32_t count, const SpanAttributes& start,
                                 const SpanAttributes& step, const typename Member::Triangle& shared,
                                 const RasterColor& color, const RasterRows& within) {
  int32_t x = first >> 16;
  if (!within.LimitsColumns()) {
    Member::Span(row + x, count, start, step, shared, color);
    return;
  }
  const int32_t skip = within.left > x ? within.left - x : 0;
  const int64_t end = std::min<int64_t>(int64_t{x} + count, within.right);
  if (end - x - skip <= 0) return;
  SpanAttributes moved = start;
  for (int i = 0; i < kAttrCount; ++i) moved.value[i] += step.value[i] * static_cast<uint32_t>(skip);
  x += skip;
  Member::Span(row + x, static_cast<int32_t>(end - x), moved, step, shared, color);
}

// Draws the rows of one begun triangle that lie within the given rows.
template <class Member>
void DrawTriangleRows(TriangleRows<Member>& rows, void* destBits, int32_t pitch, const typename Member::Triangle& shared,
                      const RasterColor& color, RasterRows within) {
  using Pixel = typename Member::Pixel;
  const size_t rowStride = RowStride<Pixel>(pitch);
  const int32_t top = std::max(rows.Top(), within.top);
  const int32_t bottom = std::min(rows.Bottom(), within.bottom);
  if (top >= bottom) return;
  rows.Skip(top - rows.Top());
  Pixel* row = static_cast<Pixel*>(destBits) + static_cast<ptrdiff_t>(top) * static_cast<ptrdiff_t>(rowStride);
  RowSpan span{};
  for (int32_t r = top; r < bottom; ++r, row += rowStride) {
    rows.Next(span);
    if (span.count <= 0) continue;
    if (r + 1 < bottom) PrefetchRow(row + rowStride + (span.first >> 16), span.count);
    CutSpan<Member>(row, span.first, span.count, span.start, rows.Gradient(), shared, color, within);
  }
}

template <class Member>
void WalkTriangle(const RasterVertex* vertices, void* destBits, int32_t pitch, const RasterTexture& texture,
                  const RasterColor& color, RasterRows within) {
  TriangleRows<Member> rows;
  if (!rows.Begin(vertices, color)) return;
  const typename Member::Triangle shared(texture);
  DrawTriangleRows(rows, destBits, pitch, shared, color, within);
}

}  // namespace SILVA_RASTER_ISA
}  // namespace Orvo
