#pragma once

#include "raster/RasterIsa.h"
#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <cstdint>

#include "raster/RasterTypes.h"
#include "raster/SpanFetch.h"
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
                                     int32_t pitch, const RasterTexture& texture, const RasterColor& color,
                                     RasterRows rows);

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
                           int32_t pitch, const RasterTexture& texture, const RasterColor& color,
                           RasterRows rows = kAllRasterRows);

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

// Whether stepping the texture coordinate i from the run's end onwards reads
// the same texel column (u) or row (v) at every pixel of span b as b's own
// stepping does. The two differ by d, linear along b; adding d to b's value
// keeps its texel while b's fraction stays d away from the texel's edges, and
// that fraction is linear too unless it wraps, so both ends decide.
inline bool SameTexels(const RowSpan& run, const SpanAttributes& runStep, const RowSpan& b,
                       const SpanAttributes& bStep, int i) {
  const uint32_t reached = run.start.value[i] + static_cast<uint32_t>(run.count) * runStep.value[i];
  const int64_t last = b.count - 1;
  const int64_t d0 = static_cast<int32_t>(reached - b.start.value[i]);
  const int64_t dEnd = d0 + last * static_cast<int32_t>(runStep.value[i] - bStep.value[i]);
  if (std::max(std::abs(d0), std::abs(dEnd)) >= 0x8000) return false;
  const int64_t low = std::max<int64_t>(0, -std::min(d0, dEnd));
  const int64_t high = 0x10000 - std::max<int64_t>(0, std::max(d0, dEnd));
  const int64_t fraction0 = b.start.value[i] & 0xFFFFu;
  const int64_t fractionEnd = fraction0 + last * static_cast<int16_t>(bStep.value[i] & 0xFFFFu);
  if (std::min(fraction0, fractionEnd) >= low && std::max(fraction0, fractionEnd) < high) return true;
  // A turned picture's short rows cross texels: asked pixel by pixel, which
  // costs less than the second span it saves.
  if (b.count > 16) return false;
  uint32_t joined = reached;
  uint32_t own = b.start.value[i];
  for (int32_t k = 0; k < b.count; ++k, joined += runStep.value[i], own += bStep.value[i]) {
    if ((joined >> 16) != (own >> 16)) return false;
  }
  return true;
}

// Whether span b, beginning where the run ends, can be drawn as the run's
// continuation: the run's stepping reaches b's attributes exactly, or, for a
// member whose pixels depend on u and v only through the texel each reads,
// the colours (if any) continue exactly and every pixel of b reads the same
// texel either way. sameSteps: whether the two step alike.
template <class Member>
bool ContinuesInto(const RowSpan& run, const SpanAttributes& runStep, const RowSpan& b, const SpanAttributes& bStep,
                   bool sameSteps) {
  const auto reaches = [&](int i) {
    return run.start.value[i] + static_cast<uint32_t>(run.count) * runStep.value[i] == b.start.value[i];
  };
  bool exact = sameSteps;
  for (int i = TriangleRows<Member>::kFirstAttr; i < TriangleRows<Member>::kEndAttr; ++i) exact = exact && reaches(i);
  if constexpr (Member::kTexelsOnly) {
    if (exact) return true;
    for (int i = TriangleRows<Member>::kFirstAttr; i < kAttrU; ++i) {
      if (runStep.value[i] != bStep.value[i] || !reaches(i)) return false;
    }
    return SameTexels(run, runStep, b, bStep, kAttrU) && SameTexels(run, runStep, b, bStep, kAttrV);
  }
  return exact;
}

template <class Member>
bool SameSteps(const SpanAttributes& a, const SpanAttributes& b) {
  bool same = true;
  for (int i = TriangleRows<Member>::kFirstAttr; i < TriangleRows<Member>::kEndAttr; ++i) {
    same = same && a.value[i] == b.value[i];
  }
  return same;
}

// The same for spans anywhere on the row: b must begin where the run ends.
template <class Member>
bool SpanJoins(const RowSpan& run, const SpanAttributes& runStep, const RowSpan& b, const SpanAttributes& bStep) {
  return int64_t{run.first} + (int64_t{run.count} << 16) == b.first &&
         ContinuesInto<Member>(run, runStep, b, bStep, SameSteps<Member>(runStep, bStep));
}

// The halves (P0, P1, P2) and (P1, P3, P2) of a rectangle with its sides
// along the axes and P0 its top-left corner, as an unturned sprite is drawn.
// The first half's left edge and the second's right edge are vertical and
// both step the diagonal alike, so a row's spans come from one stepped
// diagonal, with the first half's offset into its row the same on every row.
// Take checks that shape on the two begun walks; Next then gives each row's
// two spans exactly as the walks' own Next would.
template <class Member>
class AlignedPairRows {
 public:
  using Rows = TriangleRows<Member>;
  static constexpr int kFirstAttr = Rows::kFirstAttr;
  static constexpr int kEndAttr = Rows::kEndAttr;

  bool Take(const Rows& a, const Rows& b) {
    const bool shaped = a.mExact && b.mExact && a.mRowTop == b.mRowTop && a.mRowBottom == b.mRowBottom &&
                        a.mRowMid == a.mRowTop && a.mLongDx == 0 && a.mLongIsLeft && b.mRowMid == b.mRowBottom &&
                        b.mShortDx == 0 && b.mLongIsLeft && a.mLowerX == b.mLongX && a.mLowerDx == b.mLongDx;
    if (!shaped) return false;
    mDiagonal = b.mLongX;
    mDiagonalDx = b.mLongDx;
    mFirstA = static_cast<int32_t>((static_cast<uint32_t>(a.mLongX) + 0xFFFFu) & 0xFFFF0000u);
    mEndB = static_cast<int32_t>((static_cast<uint32_t>(b.mShortX) + 0xFFFFu) & 0xFFFF0000u);
    const int32_t offsetA = WrapSub(mFirstA, a.mLongX);
    for (int i = kFirstAttr; i < kEndAttr; ++i) {
      mStartA[i] = a.mLongQ[i] + static_cast<uint32_t>(MulShift16(static_cast<int32_t>(a.mGradient.value[i]), offsetA));
      mStepA[i] = static_cast<uint32_t>(a.mLongDq[i]);
      mLongB[i] = b.mLongQ[i];
      mStepB[i] = static_cast<uint32_t>(b.mLongDq[i]);
      mGradientB[i] = static_cast<int32_t>(b.mGradient.value[i]);
    }
    return true;
  }

  void Next(RowSpan& a, RowSpan& b) {
    const int32_t meet = static_cast<int32_t>((static_cast<uint32_t>(mDiagonal) + 0xFFFFu) & 0xFFFF0000u);
    a.first = mFirstA;
    a.count = WrapSub(meet, mFirstA) >> 16;
    b.first = meet;
    b.count = WrapSub(mEndB, meet) >> 16;
    const int32_t offsetB = WrapSub(meet, mDiagonal);
    for (int i = kFirstAttr; i < kEndAttr; ++i) {
      a.start.value[i] = mStartA[i];
      b.start.value[i] = mLongB[i] + static_cast<uint32_t>(MulShift16(mGradientB[i], offsetB));
      mStartA[i] += mStepA[i];
      mLongB[i] += mStepB[i];
    }
    mDiagonal = WrapAdd(mDiagonal, mDiagonalDx);
  }

  // Passes over the next count rows as Next would, without their spans.
  void Skip(int32_t count) {
    for (; count > 0; --count) {
      for (int i = kFirstAttr; i < kEndAttr; ++i) {
        mStartA[i] += mStepA[i];
        mLongB[i] += mStepB[i];
      }
      mDiagonal = WrapAdd(mDiagonal, mDiagonalDx);
    }
  }

 private:
  int32_t mDiagonal = 0, mDiagonalDx = 0;
  int32_t mFirstA = 0, mEndB = 0;
  uint32_t mStartA[kAttrCount] = {}, mStepA[kAttrCount] = {};
  uint32_t mLongB[kAttrCount] = {}, mStepB[kAttrCount] = {};
  int32_t mGradientB[kAttrCount] = {};
};

// A small quad (a particle, a spark) lies on rows far apart in memory, each
// row's pixels in a line of their own that is seldom in the cache: asked for
// all at once, their loads overlap instead of waiting one after another.
template <class Pixel>
void PrefetchSmallQuad(const Pixel* firstRow, size_t rowStride, int32_t rows, int32_t firstColumn,
                       int32_t endColumn) {
  constexpr int32_t kMostRows = 32;
  constexpr int32_t kMostColumns = 64 / static_cast<int32_t>(sizeof(Pixel)) * 2;
  if (rows > kMostRows || endColumn <= firstColumn || endColumn - firstColumn > kMostColumns) return;
  for (int32_t r = 0; r < rows; ++r, firstRow += rowStride) {
    __builtin_prefetch(firstRow + firstColumn, 1);
    __builtin_prefetch(firstRow + endColumn - 1, 1);
  }
}

// Two triangles, as the halves of a quad: each row is one span where the
// halves join, else the first's span and then the second's. Rows top ..
// bottom - 1 are the two walks' together; only those within `within` are drawn.
template <class Member>
void DrawRowPairs(TriangleRows<Member>& first, TriangleRows<Member>& second, void* destBits, size_t rowStride,
                  int32_t top, int32_t bottom, const typename Member::Triangle& shared, const RasterColor& color,
                  RasterRows within) {
  using Pixel = typename Member::Pixel;
  const SpanAttributes& firstStep = first.Gradient();
  const SpanAttributes& secondStep = second.Gradient();
  const int32_t walked = top;
  top = std::max(top, within.top);
  bottom = std::min(bottom, within.bottom);
  if (top >= bottom) return;
  Pixel* row = static_cast<Pixel*>(destBits) + static_cast<ptrdiff_t>(top) * static_cast<ptrdiff_t>(rowStride);
  PrefetchSmallQuad(row, rowStride, bottom - top, std::min(first.FirstColumn(), second.FirstColumn()),
                    std::max(first.EndColumn(), second.EndColumn()));
  RowSpan a{};
  RowSpan b{};
  auto drawRow = [&](int32_t r) {
    // Two short spans of a turned picture cost less drawn apart than the
    // test whether they join.
    const bool shortSpans = Member::kShortSpansGathered && a.count <= kShortGatheredSpan && b.count <= kShortGatheredSpan;
    if constexpr (Member::kPairsGathered) {
      // Side by side and short: one row of each pixel's own texels. Limited
      // to some columns, the two are cut and drawn apart.
      if (!within.LimitsColumns() && a.count > 0 && b.count > 0 && a.count + b.count <= kShortGatheredSpan) {
        const bool aLeft = a.first <= b.first;
        const RowSpan& left = aLeft ? a : b;
        const RowSpan& right = aLeft ? b : a;
        if (int64_t{left.first} + (int64_t{left.count} << 16) == right.first) {
          Member::SpanPair(row + (left.first >> 16), left.count, left.start, aLeft ? firstStep : secondStep,
                           right.count, right.start, aLeft ? secondStep : firstStep, shared, color);
          return;
        }
      }
    }
    if (a.count > 0 && b.count > 0 && !shortSpans) {
      const bool aLeft = a.first <= b.first;
      const RowSpan& left = aLeft ? a : b;
      const RowSpan& right = aLeft ? b : a;
      const SpanAttributes& leftStep = aLeft ? firstStep : secondStep;
      if (SpanJoins<Member>(left, leftStep, right, aLeft ? secondStep : firstStep)) {
        const int32_t count = left.count + right.count;
        if (r + 1 < bottom) PrefetchRow(row + rowStride + (left.first >> 16), count);
        CutSpan<Member>(row, left.first, count, left.start, leftStep, shared, color, within);
        return;
      }
    }
    if (a.count > 0) CutSpan<Member>(row, a.first, a.count, a.start, firstStep, shared, color, within);
    if (b.count > 0) CutSpan<Member>(row, b.first, b.count, b.start, secondStep, shared, color, within);
  };
  AlignedPairRows<Member> aligned;
  if (aligned.Take(first, second)) {
    aligned.Skip(top - walked);
    // The first half is on the left and ends where the second begins.
    const bool sameSteps = SameSteps<Member>(firstStep, secondStep);
    for (int32_t r = top; r < bottom; ++r, row += rowStride) {
      aligned.Next(a, b);
      if (a.count > 0 && b.count > 0 && ContinuesInto<Member>(a, firstStep, b, secondStep, sameSteps)) {
        const int32_t count = a.count + b.count;
        if (r + 1 < bottom) PrefetchRow(row + rowStride + (a.first >> 16), count);
        CutSpan<Member>(row, a.first, count, a.start, firstStep, shared, color, within);
        continue;
      }
      // The joined pair is drawn only where no column is cut away.
      if constexpr (Member::kScaledPairs) {
        if (a.count > 0 && b.count > 0 && !within.LimitsColumns() &&
            Member::ScaledPair(row + (a.first >> 16), a.count, a.start, firstStep, b.count, b.start, secondStep,
                               shared, color)) {
          continue;
        }
      }
      if (a.count > 0) CutSpan<Member>(row, a.first, a.count, a.start, firstStep, shared, color, within);
      if (b.count > 0) CutSpan<Member>(row, b.first, b.count, b.start, secondStep, shared, color, within);
    }
    return;
  }
  for (TriangleRows<Member>* walk : {&first, &second}) {
    walk->Skip(std::clamp(top, walk->Top(), walk->Bottom()) - walk->Top());
  }
  for (int32_t r = top; r < bottom; ++r, row += rowStride) {
    a.count = 0;
    b.count = 0;
    if (r >= first.Top() && r < first.Bottom()) first.Next(a);
    if (r >= second.Top() && r < second.Bottom()) second.Next(b);
    drawRow(r);
  }
}

template <class Member>
void WalkTriangles(const RasterVertex* corners, int32_t triangleCount, void* destBits, int32_t pitch,
                   const RasterTexture& texture, const RasterColor& color, RasterRows within) {
  using Pixel = typename Member::Pixel;
  using Rows = TriangleRows<Member>;
  const typename Member::Triangle shared(texture);
  const size_t rowStride = RowStride<Pixel>(pitch);

  if (triangleCount == 2) {
    // A quad, the usual batch: two walks, without readying sixteen.
    Rows first;
    Rows second;
    const bool hasFirst = first.Begin(corners, color);
    const bool hasSecond = second.Begin(corners + 3, color);
    if (hasFirst && hasSecond) {
      const int32_t top = std::min(first.Top(), second.Top());
      const int32_t bottom = std::max(first.Bottom(), second.Bottom());
      if (!TextureSharesRows<Pixel>(texture, destBits, rowStride, top, bottom)) {
        DrawRowPairs(first, second, destBits, rowStride, top, bottom, shared, color, within);
        return;
      }
    }
    if (hasFirst) DrawTriangleRows(first, destBits, pitch, shared, color, within);
    if (hasSecond) DrawTriangleRows(second, destBits, pitch, shared, color, within);
    return;
  }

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
  if (live == 1 || TextureSharesRows<Pixel>(texture, destBits, rowStride, top, bottom)) {
    for (int32_t t = 0; t < live; ++t) DrawTriangleRows(rows[t], destBits, pitch, shared, color, within);
    return;
  }

  if (live == 2) {
    DrawRowPairs(rows[0], rows[1], destBits, rowStride, top, bottom, shared, color, within);
    return;
  }

  top = std::max(top, within.top);
  bottom = std::min(bottom, within.bottom);
  if (top >= bottom) return;
  for (int32_t t = 0; t < live; ++t) rows[t].Skip(std::clamp(top, rows[t].Top(), rows[t].Bottom()) - rows[t].Top());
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
      CutSpan<Member>(row, spans[0].first, spans[0].count, spans[0].start, rows[owner[0]].Gradient(), shared, color,
                      within);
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
        CutSpan<Member>(row, spans[k].first, spans[k].count, spans[k].start, rows[owner[k]].Gradient(), shared, color,
                        within);
      }
      continue;
    }
    for (int32_t k = 0; k < n;) {
      const SpanAttributes& step = rows[owner[order[k]]].Gradient();
      RowSpan run = spans[order[k]];
      int32_t next = k + 1;
      for (; next < n; ++next) {
        const RowSpan& s = spans[order[next]];
        if (!SpanJoins<Member>(run, step, s, rows[owner[order[next]]].Gradient())) break;
        run.count += s.count;
      }
      CutSpan<Member>(row, run.first, run.count, run.start, step, shared, color, within);
      k = next;
    }
  }
}

}  // namespace SILVA_RASTER_ISA
}  // namespace Orvo
