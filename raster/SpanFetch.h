#pragma once

#include "raster/RasterIsa.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "raster/QuadKernels.h"
#include "raster/TexelSampling.h"

// Texel fetching along one span. The pixels whose texels all lie inside the
// texture form one run (u and v are linear along the span); that run reads
// without guards; where it steps one texel per pixel along a row it reads
// the row straight, and where it stays on one row at another step (a picture
// scaled, as in a window that is not the game's size) it picks the row's
// columns a vector at a time. Pixels before and after it take the guarded
// reads. Every path reads exactly the texels the guarded reads would.
namespace Orvo {
inline namespace SILVA_RASTER_ISA {

// Whether a shade has a vector form (PixelVector: one vector of pixels at once).
template <class Shade, class = void>
struct HasQuads : std::false_type {};
#if SILVA_RASTER_QUADS
template <class Shade>
struct HasQuads<Shade, std::void_t<decltype(Shade::kQuads)>> : std::bool_constant<Shade::kQuads> {};
#endif

// The longest span read a vector of guarded texels at a time where the
// processor gathers (longer ones find the run inside the texture).
#if SILVA_RASTER_QUADS
constexpr int32_t kShortGatheredSpan = 2 * kQuadPixels;
#else
constexpr int32_t kShortGatheredSpan = 0;
#endif

struct PixelRange {
  int32_t begin;
  int32_t end;
};

inline int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The pixels i in [0, count) with 0 <= start + i × step < limit, where start
// and step are the signed 32-bit patterns stepped along the span. Inside that
// range the wrapping 32-bit value equals the exact one. The divisions are
// only needed when the span leaves the range; they are kept out of line.
[[gnu::noinline]] inline PixelRange LinearRangePartlyInside(int64_t start, int64_t step, int32_t count, int64_t limit) {
  int64_t lo = 0;
  int64_t hi = count;
  if (step == 0) {
    if (start < 0 || start >= limit) return {0, 0};
  } else if (step > 0) {
    if (start < 0) lo = FloorDiv(-start + step - 1, step);
    hi = std::min<int64_t>(hi, FloorDiv(limit - 1 - start, step) + 1);
  } else {
    const int64_t down = -step;
    hi = std::min<int64_t>(hi, FloorDiv(start, down) + 1);
    if (start >= limit) lo = FloorDiv(start - limit, down) + 1;
  }
  lo = std::max<int64_t>(lo, 0);
  hi = std::min<int64_t>(hi, count);
  if (hi <= lo) return {0, 0};
  return {static_cast<int32_t>(lo), static_cast<int32_t>(hi)};
}

inline PixelRange LinearRangeInside(uint32_t startBits, uint32_t stepBits, int32_t count, int64_t limit) {
  const int64_t start = static_cast<int32_t>(startBits);
  const int64_t step = static_cast<int32_t>(stepBits);
  // Beyond 2^31 the signed and unsigned readings of the pattern part.
  limit = std::min<int64_t>(limit, int64_t{1} << 31);
  if (limit <= 0) return {0, 0};
  // Both ends inside: the whole span is (the usual case, without divisions).
  const int64_t last = start + step * (count - 1);
  if (start >= 0 && start < limit && last >= 0 && last < limit) return {0, count};
  return LinearRangePartlyInside(start, step, count, limit);
}

inline PixelRange Intersect(PixelRange a, PixelRange b) {
  const PixelRange r{std::max(a.begin, b.begin), std::min(a.end, b.end)};
  return r.end > r.begin ? r : PixelRange{0, 0};
}

// Rows of whole texels in the texture (partial rows past width × rows are
// left to the guarded reads).
inline int64_t TextureRows(const RasterTexture& texture) {
  return texture.width > 0 ? texture.texelCount / static_cast<uint32_t>(texture.width) : 0;
}

// What every span of one triangle reads the same: the texture and its rows,
// found once per triangle rather than with a division per span.
struct SpanTexture {
  explicit SpanTexture(const RasterTexture& t) : texture(t), rows(TextureRows(t)) {}
  const RasterTexture& texture;
  int64_t rows;
};

#if SILVA_RASTER_QUADS
// Calls loop(step), step(pixels, texels) being the vector step the shade
// takes on every vector of this span: a shade whose step depends on its span
// alone decides once here instead of once a vector.
template <class Shade, class Loop>
SILVA_RASTER_INLINE void WithVectorStep(Shade& shade, Loop loop) {
  if constexpr (requires { shade.WithVectorStep(loop); }) {
    shade.WithVectorStep(loop);
  } else {
    loop([&shade](uint32_t* pixels, Quad texels) SILVA_RASTER_LAMBDA { shade.PixelVector(pixels, texels); });
  }
}
#endif

// Texels one to one with pixels along one texture row, all inside: the
// pixels take source[0 .. length - 1] in turn.
template <class Pixel, class Shade>
SILVA_RASTER_INLINE void StraightRow(Pixel* run, const uint32_t* source, int32_t length, Shade& shade) {
  int32_t k = 0;
#if SILVA_RASTER_QUADS
  if constexpr (HasQuads<Shade>::value) {
    constexpr uintptr_t kVectorBytes = sizeof(Quad);
    const uintptr_t misalignment = reinterpret_cast<uintptr_t>(run) & (kVectorBytes - 1);
    if (length >= 32 * kQuadPixels && misalignment != 0 && misalignment % sizeof(Pixel) == 0) {
      // Long rows store whole aligned vectors (a store across two cache
      // lines costs two): the first few pixels go through a padded vector.
      const int32_t head = static_cast<int32_t>((kVectorBytes - misalignment) / sizeof(Pixel));
      alignas(32) uint32_t pixels[kQuadPixels];
      StoreQuad(pixels, Lanes::LoadFirst(run, head));
      shade.PixelVector(pixels, Lanes::LoadFirst(source, head));
      Lanes::StoreFirst(run, LoadQuad(pixels), head);
      k = head;
    }
    WithVectorStep(shade, [&](auto step) SILVA_RASTER_LAMBDA {
      for (; k + kQuadPixels <= length; k += kQuadPixels) step(run + k, LoadQuad(source + k));
    });
    if (k < length) {
      // The last pixels through a padded vector; the padding texels are
      // clear, so their lanes change nothing, and they are not stored.
      const int32_t rest = length - k;
      alignas(32) uint32_t pixels[kQuadPixels];
      StoreQuad(pixels, Lanes::LoadFirst(run + k, rest));
      shade.PixelVector(pixels, Lanes::LoadFirst(source + k, rest));
      Lanes::StoreFirst(run + k, LoadQuad(pixels), rest);
      k = length;
    }
  }
#endif
  for (; k < length; ++k) shade.Pixel(run + k, source[k]);
}

#if SILVA_RASTER_QUADS
// Pixels along one texture row of width texels, all inside, pixel k taking
// the column (u + k × du) >> 16: the columns are picked a vector at a time,
// the last few through a padded vector as StraightRow's are. At most one
// column a pixel on (a picture stretched), every vector's texels are among
// kQuadPixels neighbours of the row, read with one load.
// The neighbour picks of a stretched row's vectors (NeighbourPicks), kept
// from a row to the next: the rows of a picture stretched across (a
// background, a sprite) start at one column and step alike, so where a row
// asks for what the row before asked, the picks are made once and read back.
struct ColumnPlan {
  static constexpr int32_t kMostVectors = 320;
  uint32_t u = 0, du = 0, lastWindow = 0;
  int32_t vectors = 0;  // vectors planned for that start (none the first time it is asked for)
  Quad picks[kMostVectors];
  uint32_t first[kMostVectors];

  // The plan of at least `vectors` vectors for the start, or null where the
  // start is new (then remembered for the next row).
  const ColumnPlan* For(uint32_t startU, uint32_t stepU, uint32_t window, int32_t count) {
    if (count > kMostVectors) return nullptr;
    if (startU != u || stepU != du || window != lastWindow) {
      u = startU;
      du = stepU;
      lastWindow = window;
      vectors = 0;
      return nullptr;
    }
    if (vectors < count) {
      Lanes::Columns columns = Lanes::StartColumns(u, du);
      for (int32_t k = 0; k < count; ++k) picks[k] = Lanes::NeighbourPicks(columns, lastWindow, first[k]);
      vectors = count;
    }
    return this;
  }
};
inline thread_local ColumnPlan tColumnPlan;

template <class Pixel, class Shade>
SILVA_RASTER_INLINE void ScaledRow(Pixel* run, const uint32_t* row, uint32_t u, uint32_t du, int32_t length,
                                   int64_t width, Shade& shade) {
  Lanes::Columns columns = Lanes::StartColumns(u, du);
  const bool neighbours = Lanes::kNeighbourColumns && du <= 0x10000u && width >= kQuadPixels;
  const uint32_t lastWindow = neighbours ? static_cast<uint32_t>(width - kQuadPixels) : 0u;
  // Rows of a few vectors are not worth the plan's bookkeeping.
  const int32_t vectors = length / kQuadPixels;
  const ColumnPlan* plan = neighbours && vectors >= 8 ? tColumnPlan.For(u, du, lastWindow, vectors) : nullptr;
  WithVectorStep(shade, [&](auto step) SILVA_RASTER_LAMBDA {
    int32_t k = 0;
    if (plan != nullptr) {
      for (int32_t i = 0; i < vectors; ++i, k += kQuadPixels) {
        step(run + k, Lanes::PickNeighbours(row, plan->first[i], plan->picks[i]));
      }
      columns = Lanes::StartColumns(u + static_cast<uint32_t>(k) * du, du);
    } else if (neighbours) {
      for (; k + kQuadPixels <= length; k += kQuadPixels) step(run + k, Lanes::NeighbourNext(row, columns, lastWindow));
    } else {
      for (; k + kQuadPixels <= length; k += kQuadPixels) step(run + k, Lanes::GatherNext(row, columns));
    }
    if (k < length) {
      // The padding texels are clear, so their lanes change nothing.
      const int32_t rest = length - k;
      alignas(32) uint32_t pixels[kQuadPixels];
      StoreQuad(pixels, Lanes::LoadFirst(run + k, rest));
      step(pixels, neighbours ? Lanes::And(Lanes::NeighbourNext(row, columns, lastWindow), Lanes::FirstMask(rest))
                              : Lanes::GatherFirst(row, columns, rest));
      Lanes::StoreFirst(run + k, LoadQuad(pixels), rest);
    }
  });
}

// Two spans side by side along one texture row, a and then b, each inside
// the row and at most one column a pixel on: the halves of a stretched
// picture's row where their steppings pick a texel apart somewhere. Drawn as
// one row of vectors, the vector where a ends taking each pixel's own texel,
// which costs far less than two rows with their own ends.
template <class Pixel, class Shade>
SILVA_RASTER_INLINE void ScaledRowPair(Pixel* run, const uint32_t* row, uint32_t ua, uint32_t dua, int32_t na,
                                       uint32_t ub, uint32_t dub, int32_t nb, int64_t width, Shade& shade) {
  const uint32_t lastWindow = static_cast<uint32_t>(width - kQuadPixels);
  const int32_t count = na + nb;
  WithVectorStep(shade, [&](auto step) SILVA_RASTER_LAMBDA {
    // The last pixels through a padded vector whose padding texels are clear.
    const auto padded = [&](int32_t k, Quad texels) SILVA_RASTER_LAMBDA {
      const int32_t rest = count - k;
      alignas(32) uint32_t pixels[kQuadPixels];
      StoreQuad(pixels, Lanes::LoadFirst(run + k, rest));
      step(pixels, Lanes::And(texels, Lanes::FirstMask(rest)));
      Lanes::StoreFirst(run + k, LoadQuad(pixels), rest);
    };
    Lanes::Columns columns = Lanes::StartColumns(ua, dua);
    int32_t k = 0;
    for (; k + kQuadPixels <= na; k += kQuadPixels) step(run + k, Lanes::NeighbourNext(row, columns, lastWindow));
    alignas(32) uint32_t seam[kQuadPixels] = {};
    const int32_t inSeam = std::min<int32_t>(kQuadPixels, count - k);
    for (int32_t i = 0; i < inSeam; ++i) {
      const int32_t p = k + i;
      const uint32_t u = p < na ? ua + static_cast<uint32_t>(p) * dua : ub + static_cast<uint32_t>(p - na) * dub;
      seam[i] = row[u >> 16];
    }
    if (inSeam < kQuadPixels) {
      padded(k, LoadQuad(seam));
      return;
    }
    step(run + k, LoadQuad(seam));
    k += kQuadPixels;
    if (k == count) return;
    columns = Lanes::StartColumns(ub + static_cast<uint32_t>(k - na) * dub, dub);
    for (; k + kQuadPixels <= count; k += kQuadPixels) step(run + k, Lanes::NeighbourNext(row, columns, lastWindow));
    if (k < count) padded(k, Lanes::NeighbourNext(row, columns, lastWindow));
  });
}

// Whether ScaledRowPair draws the spans a and b of a texture: both along
// one texture row of it, inside, stepping at most one column a pixel.
inline bool ScaledPairFits(const SpanTexture& spanTexture, uint32_t ua, uint32_t va, uint32_t dua, uint32_t dva,
                           int32_t na, uint32_t ub, uint32_t vb, uint32_t dub, uint32_t dvb, int32_t nb) {
  const int64_t width = spanTexture.texture.width;
  if (!Lanes::kNeighbourColumns || width < kQuadPixels || dva != 0 || dvb != 0 || (va >> 16) != (vb >> 16) ||
      dua > 0x10000u || dub > 0x10000u || na <= 0 || nb <= 0) {
    return false;
  }
  const int64_t row = static_cast<int32_t>(va);
  if (row < 0 || row >= std::min<int64_t>(spanTexture.rows << 16, int64_t{1} << 31)) return false;
  const int64_t limit = std::min<int64_t>(width << 16, int64_t{1} << 31);
  const auto inside = [limit](uint32_t u, uint32_t du, int32_t n) {
    const int64_t first = static_cast<int32_t>(u);
    return first >= 0 && first + int64_t{du} * (n - 1) < limit;
  };
  return inside(ua, dua, na) && inside(ub, dub, nb);
}
#endif

// Calls shade.Pixel(pixel, texel) for every pixel of the span with the
// nearest texel.
template <class Pixel, class Shade>
SILVA_RASTER_INLINE void NearestSpan(Pixel* dest, int32_t count, uint32_t u, uint32_t v, uint32_t du, uint32_t dv,
                                     const SpanTexture& spanTexture, Shade& shade) {
  const RasterTexture& texture = spanTexture.texture;
  const int64_t width = texture.width;
  if (dv == 0 && du - 1u < 0x1FFFFu) {
    // The usual sprite row, told apart cheaply: along one texture row, each
    // step one column on (a step below two columns that covers count - 1
    // columns in count - 1 steps takes exactly one each time), all inside.
    const int64_t firstU = static_cast<int32_t>(u);
    const int64_t lastU = firstU + int64_t{du} * (count - 1);
    const int64_t row = static_cast<int32_t>(v);
    if (firstU >= 0 && lastU < std::min<int64_t>(width << 16, int64_t{1} << 31) && row >= 0 &&
        row < std::min<int64_t>(spanTexture.rows << 16, int64_t{1} << 31) && (lastU >> 16) - (firstU >> 16) == count - 1) {
      StraightRow(dest, texture.bits + static_cast<uint32_t>(width) * (v >> 16) + (u >> 16), count, shade);
      return;
    }
  }
#if SILVA_RASTER_QUADS
  if constexpr (HasQuads<Shade>::value && Lanes::kGuardedGather) {
    if (count <= kShortGatheredSpan) {
      // A turned sprite's short rows: every pixel's guarded read at once, a
      // vector at a time, instead of finding the run inside the texture.
      for (int32_t i = 0; i < count; i += kQuadPixels, u += du * kQuadPixels, v += dv * kQuadPixels) {
        const int32_t n = std::min<int32_t>(kQuadPixels, count - i);
        const Quad texels = Lanes::GatherGuarded(texture.bits, texture.texelCount, static_cast<uint32_t>(width), u, v,
                                                 du, dv, n);
        if (n == kQuadPixels) {
          shade.PixelVector(dest + i, texels);
          continue;
        }
        // The rest through a padded vector whose padding lanes are opaque
        // black under clear texels, worked on in the copy and never stored.
        alignas(32) uint32_t pixels[kQuadPixels];
        StoreQuad(pixels, Lanes::Select(Lanes::FirstMask(n), Lanes::LoadFirst(dest + i, n), Lanes::Set32(0xFF000000u)));
        shade.PixelVector(pixels, texels);
        Lanes::StoreFirst(dest + i, LoadQuad(pixels), n);
      }
      return;
    }
  }
#endif
  const PixelRange inside = Intersect(LinearRangeInside(u, du, count, width << 16),
                                      LinearRangeInside(v, dv, count, spanTexture.rows << 16));
  int32_t i = 0;
  for (; i < inside.begin; ++i, u += du, v += dv) shade.Pixel(dest + i, NearestTexel(texture, u, v));
  if (inside.end > inside.begin) {
    const uint32_t lastU = u + du * static_cast<uint32_t>(inside.end - 1 - i);
    const uint32_t lastV = v + dv * static_cast<uint32_t>(inside.end - 1 - i);
    const int32_t stepI = static_cast<int32_t>(du);
    if ((v >> 16) == (lastV >> 16) && stepI > 0 && stepI < 0x20000 &&
        static_cast<int32_t>((lastU >> 16) - (u >> 16)) == inside.end - 1 - i) {
      // One texel per pixel along one row.
      const int32_t length = inside.end - i;
      StraightRow(dest + i, texture.bits + static_cast<uint32_t>(width) * (v >> 16) + (u >> 16), length, shade);
      i = inside.end;
      u += du * static_cast<uint32_t>(length);
      v += dv * static_cast<uint32_t>(length);
    } else {
      const uint32_t w = static_cast<uint32_t>(width);
#if SILVA_RASTER_QUADS
      if constexpr (HasQuads<Shade>::value) {
        if ((v >> 16) == (lastV >> 16)) {
          // Along one texture row (a picture scaled, not turned).
          const int32_t length = inside.end - i;
          ScaledRow(dest + i, texture.bits + w * (v >> 16), u, du, length, width, shade);
          i = inside.end;
          u += du * static_cast<uint32_t>(length);
          v += dv * static_cast<uint32_t>(length);
        }
        for (; i + kQuadPixels <= inside.end; i += kQuadPixels) {
          alignas(32) uint32_t texels[kQuadPixels];
          for (int j = 0; j < kQuadPixels; ++j, u += du, v += dv) texels[j] = texture.bits[w * (v >> 16) + (u >> 16)];
          shade.PixelVector(dest + i, LoadQuad(texels));
        }
        if (i < inside.end) {
          // The last few (a turned sprite's rows are short) through a padded
          // vector: its padding lanes are opaque black under clear texels,
          // worked on in the copy and never stored.
          const int32_t rest = inside.end - i;
          alignas(32) uint32_t texels[kQuadPixels] = {};
          alignas(32) uint32_t pixels[kQuadPixels];
          for (int j = 0; j < rest; ++j, u += du, v += dv) texels[j] = texture.bits[w * (v >> 16) + (u >> 16)];
          for (int j = 0; j < kQuadPixels; ++j) pixels[j] = j < rest ? dest[i + j] : 0xFF000000u;
          shade.PixelVector(pixels, LoadQuad(texels));
          for (int j = 0; j < rest; ++j) dest[i + j] = pixels[j];
          i = inside.end;
        }
      }
#endif
      for (; i < inside.end; ++i, u += du, v += dv) shade.Pixel(dest + i, texture.bits[w * (v >> 16) + (u >> 16)]);
    }
  }
  for (; i < count; ++i, u += du, v += dv) shade.Pixel(dest + i, NearestTexel(texture, u, v));
}

#if SILVA_RASTER_QUADS
// Two short nearest spans side by side on a row (a turned picture's halves),
// a first, drawn as the one row they make: every pixel reads its own span's
// guarded texel, and a shade whose vector step is the same for both spans
// works a vector at a time. na + nb is at most kShortGatheredSpan.
template <class Pixel, class Shade>
SILVA_RASTER_INLINE void NearestSpanPair(Pixel* dest, const Lanes::SpanSteps& a, int32_t na, const Lanes::SpanSteps& b,
                                         int32_t nb, const SpanTexture& spanTexture, Shade& shade) {
  const RasterTexture& texture = spanTexture.texture;
  const int32_t count = na + nb;
  for (int32_t i = 0; i < count; i += kQuadPixels) {
    const Quad texels = Lanes::GatherGuardedPair(texture.bits, texture.texelCount,
                                                 static_cast<uint32_t>(texture.width), a, na, b, nb, i);
    const int32_t n = std::min<int32_t>(kQuadPixels, count - i);
    if (n == kQuadPixels) {
      shade.PixelVector(dest + i, texels);
      continue;
    }
    alignas(32) uint32_t pixels[kQuadPixels];
    StoreQuad(pixels, Lanes::Select(Lanes::FirstMask(n), Lanes::LoadFirst(dest + i, n), Lanes::Set32(0xFF000000u)));
    shade.PixelVector(pixels, texels);
    Lanes::StoreFirst(dest + i, LoadQuad(pixels), n);
  }
}
#endif

// Calls shade.Pixel(pixel, sample) for every pixel of the span with the
// bilinear sample.
template <class Pixel, class Shade>
SILVA_RASTER_INLINE void BilinearSpan(Pixel* dest, int32_t count, uint32_t u, uint32_t v, uint32_t du, uint32_t dv,
                         const SpanTexture& spanTexture, Shade& shade) {
  const RasterTexture& texture = spanTexture.texture;
  const int64_t width = texture.width;
  // The whole 2 × 2 neighbourhood inside: column 0..width-2, row 0..rows-2.
  const PixelRange inside = Intersect(LinearRangeInside(u - 0x8000u, du, count, (width - 1) << 16),
                                      LinearRangeInside(v - 0x8000u, dv, count, (spanTexture.rows - 1) << 16));
  int32_t i = 0;
  for (; i < inside.begin; ++i, u += du, v += dv) shade.Pixel(dest + i, BilinearSample(texture, u, v));
  const uint32_t w = static_cast<uint32_t>(width);
  for (; i < inside.end; ++i, u += du, v += dv) {
    const uint32_t su = u - 0x8000u;
    const uint32_t sv = v - 0x8000u;
    const uint32_t* t = texture.bits + w * (sv >> 16) + (su >> 16);
    shade.Pixel(dest + i, BlendFourTexels(t[0], t[1], t[w], t[w + 1], MakeBilinearWeights(su, sv)));
  }
  for (; i < count; ++i, u += du, v += dv) shade.Pixel(dest + i, BilinearSample(texture, u, v));
}

}  // namespace SILVA_RASTER_ISA
}  // namespace Orvo
