#pragma once

#include "raster/RasterIsa.h"
#include <cstdint>
#include <type_traits>
#include <utility>

#include "raster/QuadKernels.h"
#include "raster/SpanFetch.h"
#include "raster/TargetFormats.h"
#include "raster/TexelSampling.h"
#include "raster/TriangleBatch.h"
#include "raster/TriangleWalk.h"

// The filler members, written once over the destination format. Each member
// is the triangle walk around one per-pixel step; the step of a member makes
// no tests of draw flags, only of its alpha thresholds.
namespace Orvo {

// Untextured triangles without vertex colours carry no colour of their own;
// they draw nothing.
void FillNothing(const RasterVertex* vertices, void* destBits, int32_t pitch, const RasterTexture& texture,
                 const RasterColor& color, RasterRows rows);

inline namespace SILVA_RASTER_ISA {

// Shared thresholds: a blended sample whose own alpha is 8 or less leaves the
// pixel alone; a source alpha of 240 or more is written opaque.
constexpr uint32_t kSkipAlpha = 8;
constexpr uint32_t kOpaqueAlpha = 240;

// ---- Modulators: the factors a sample is scaled by, per pixel -------------

struct Factors {
  uint32_t a, r, g, b;
};

struct TintModulation {
  static constexpr bool kColors = false;
  Factors factors;
  TintModulation(const SpanAttributes&, const SpanAttributes&, const RasterColor& color)
      : factors{static_cast<uint32_t>(color.alpha), static_cast<uint32_t>(color.red),
                static_cast<uint32_t>(color.green), static_cast<uint32_t>(color.blue)} {}
  Factors Get() const { return factors; }
  void Step() {}
  // Channels outside 0..255 leave the 16-bit lanes; those draws stay scalar.
  bool FitsLanes() const { return factors.a <= 255 && factors.r <= 255 && factors.g <= 255 && factors.b <= 255; }
};

// The integer parts of the stepped vertex channels.
struct VertexModulation {
  static constexpr bool kColors = true;
  uint32_t a, r, g, b;
  uint32_t da, dr, dg, db;
  VertexModulation(const SpanAttributes& start, const SpanAttributes& step, const RasterColor&)
      : a(start.value[kAttrA]), r(start.value[kAttrR]), g(start.value[kAttrG]), b(start.value[kAttrB]),
        da(step.value[kAttrA]), dr(step.value[kAttrR]), dg(step.value[kAttrG]), db(step.value[kAttrB]) {}
  Factors Get() const { return {a >> 16, r >> 16, g >> 16, b >> 16}; }
  void Step() {
    a += da;
    r += dr;
    g += dg;
    b += db;
  }
};

// Vertex channels times the colour, bits 24..31 of the product: the colour
// enters each pixel once and the vertices are never scaled.
struct VertexTintModulation : VertexModulation {
  uint32_t ta, tr, tg, tb;
  VertexTintModulation(const SpanAttributes& start, const SpanAttributes& step, const RasterColor& color)
      : VertexModulation(start, step, color), ta(static_cast<uint32_t>(color.alpha)),
        tr(static_cast<uint32_t>(color.red)), tg(static_cast<uint32_t>(color.green)),
        tb(static_cast<uint32_t>(color.blue)) {}
  Factors Get() const { return {(a * ta) >> 24, (r * tr) >> 24, (g * tg) >> 24, (b * tb) >> 24}; }
};

struct NoModulation {
  static constexpr bool kColors = false;
  NoModulation(const SpanAttributes&, const SpanAttributes&, const RasterColor&) {}
  void Step() {}
};

// ---- Per-pixel steps of the textured members ------------------------------

// The plain nearest member: the texel, opaque.
template <class Target>
struct PlainShade {
  static constexpr bool kColors = false;
  static constexpr bool kBilinear = false;
  PlainShade(const SpanAttributes&, const SpanAttributes&, const RasterColor&) {}
  SILVA_RASTER_INLINE void Pixel(typename Target::Pixel* pixel, uint32_t texel) { *pixel = Target::Opaque(texel); }
#if SILVA_RASTER_QUADS
  static constexpr bool kQuads = sizeof(typename Target::Pixel) == 4;
  SILVA_RASTER_INLINE void PixelVector(typename Target::Pixel* pixels, Quad texels) {
    if constexpr (kQuads) StoreQuad(pixels, Lanes::Or(texels, Lanes::Set32(0xFF000000u)));
  }
#endif
};

// Nearest texel modulated without the blend bit: the alpha comes from the
// modulator only, scaled by 255/256; no skip threshold.
template <class Target, class Modulation>
struct ModulatedShade {
  static constexpr bool kColors = Modulation::kColors;
  static constexpr bool kBilinear = false;
  Modulation modulation;
  ModulatedShade(const SpanAttributes& start, const SpanAttributes& step, const RasterColor& color)
      : modulation(start, step, color) {
#if SILVA_RASTER_QUADS
    if constexpr (kQuads) {
      // One modulator for the whole span: the vector step writes opaque
      // pixels only, the rest go lane by lane.
      const Factors k = modulation.Get();
      mLanesFit = modulation.FitsLanes();
      mOpaqueLanes = mLanesFit && ((k.a * 255u) >> 8) >= kOpaqueAlpha;
      mColorBy255 = k.r == 255 && k.g == 255 && k.b == 255;
      // The alpha lane carries the modulator's alpha for the blend below; the
      // opaque step overwrites that byte.
      mFactors = Lanes::Factors(static_cast<int16_t>(k.b), static_cast<int16_t>(k.g), static_cast<int16_t>(k.r),
                                static_cast<int16_t>(k.a));
    }
#endif
  }
#if SILVA_RASTER_QUADS
  static constexpr bool kQuads = (std::is_same_v<Target, ArgbTarget> || std::is_same_v<Target, X888Target>) &&
                                 std::is_same_v<Modulation, TintModulation>;
  static constexpr bool kArgb = std::is_same_v<Target, ArgbTarget>;
  Quad mFactors;
  bool mLanesFit = false;
  bool mOpaqueLanes = false;
  bool mColorBy255 = false;
  template <class Loop>
  SILVA_RASTER_INLINE void WithVectorStep(Loop loop) {
    if constexpr (kQuads) {
      if (mOpaqueLanes && mColorBy255) {
        loop([](uint32_t* pixels, Quad texels) SILVA_RASTER_LAMBDA {
          StoreQuad(pixels, Lanes::Or(ModulateBy255Quad(texels), Lanes::Set32(0xFF000000u)));
        });
        return;
      }
      if (mOpaqueLanes) {
        loop([this](uint32_t* pixels, Quad texels)
                 SILVA_RASTER_LAMBDA { StoreQuad(pixels, ModulateOpaqueQuad(texels, mFactors)); });
        return;
      }
    }
    loop([this](uint32_t* pixels, Quad texels) SILVA_RASTER_LAMBDA { PixelVector(pixels, texels); });
  }
  SILVA_RASTER_INLINE void PixelVector(typename Target::Pixel* pixels, Quad texels) {
    if constexpr (kQuads) {
      if (mOpaqueLanes) {
        StoreQuad(pixels, mColorBy255 ? Lanes::Or(ModulateBy255Quad(texels), Lanes::Set32(0xFF000000u))
                                      : ModulateOpaqueQuad(texels, mFactors));
        return;
      }
      // The texel's own alpha does not count here: as a texel of alpha 255
      // under the modulator's alpha it is never skipped and blends with
      // (a × 255) >> 8, the alpha of the scalar step.
      if (mLanesFit && BlendNearestQuad<kArgb, true>(pixels, Lanes::Or(texels, Lanes::Set32(0xFF000000u)), mFactors))
        return;
      alignas(32) uint32_t t[kQuadPixels];
      StoreQuad(t, texels);
      for (int i = 0; i < kQuadPixels; ++i) Pixel(pixels + i, t[i]);
    }
  }
#endif
  SILVA_RASTER_INLINE void Pixel(typename Target::Pixel* pixel, uint32_t texel) {
    const Factors k = modulation.Get();
    const uint32_t color = ModulateColor(texel, k.r, k.g, k.b);
    const uint32_t alpha = (k.a * 255u) >> 8;
    if (alpha >= kOpaqueAlpha) {
      *pixel = Target::Opaque(color);
    } else {
      Target::Blend(pixel, alpha, ScaleColor(color, alpha));
    }
    modulation.Step();
  }
};

// Nearest texel with the blend bit: skipped on its own alpha, written opaque
// with its straight colour, blended with its colour times the whole alpha.
template <class Target, class Modulation>
struct BlendNearestShade {
  static constexpr bool kColors = Modulation::kColors;
  static constexpr bool kBilinear = false;
  Modulation modulation;
  BlendNearestShade(const SpanAttributes& start, const SpanAttributes& step, const RasterColor& color)
      : modulation(start, step, color) {
#if SILVA_RASTER_QUADS
    if constexpr (kQuads) {
      if constexpr (std::is_same_v<Modulation, TintModulation>) {
        const Factors k = modulation.Get();
        mLanesFit = modulation.FitsLanes();
        mBy255 = k.a == 255 && k.r == 255 && k.g == 255 && k.b == 255;
        mFactors = Lanes::Factors(static_cast<int16_t>(k.b), static_cast<int16_t>(k.g), static_cast<int16_t>(k.r),
                                  static_cast<int16_t>(k.a));
      } else {
        mFactors = Lanes::Zero();
      }
    }
#endif
  }
#if SILVA_RASTER_QUADS
  static constexpr bool kQuads =
      (std::is_same_v<Target, ArgbTarget> || std::is_same_v<Target, X888Target>) &&
      (std::is_same_v<Modulation, NoModulation> || std::is_same_v<Modulation, TintModulation>);
  Quad mFactors;
  bool mLanesFit = true;
  bool mBy255 = false;
  static constexpr bool kArgb = std::is_same_v<Target, ArgbTarget>;
  static constexpr bool kTint = std::is_same_v<Modulation, TintModulation>;
  template <class Loop>
  SILVA_RASTER_INLINE void WithVectorStep(Loop loop) {
    if (kTint && mBy255) {
      loop([this](uint32_t* pixels, Quad texels) SILVA_RASTER_LAMBDA {
        if (!BlendNearestQuad<kArgb, kTint, true>(pixels, texels, mFactors)) PixelsOneByOne(pixels, texels);
      });
    } else if (mLanesFit) {
      loop([this](uint32_t* pixels, Quad texels) SILVA_RASTER_LAMBDA {
        if (!BlendNearestQuad<kArgb, kTint>(pixels, texels, mFactors)) PixelsOneByOne(pixels, texels);
      });
    } else {
      loop([this](uint32_t* pixels, Quad texels) SILVA_RASTER_LAMBDA { PixelsOneByOne(pixels, texels); });
    }
  }
  SILVA_RASTER_INLINE void PixelVector(typename Target::Pixel* pixels, Quad texels) {
    if constexpr (kQuads) {
      if (kTint && mBy255) {
        if (BlendNearestQuad<kArgb, kTint, true>(pixels, texels, mFactors)) return;
      } else if (mLanesFit && BlendNearestQuad<kArgb, kTint>(pixels, texels, mFactors)) {
        return;
      }
      PixelsOneByOne(pixels, texels);
    }
  }
  SILVA_RASTER_INLINE void PixelsOneByOne(typename Target::Pixel* pixels, Quad texels) {
    alignas(32) uint32_t t[kQuadPixels];
    StoreQuad(t, texels);
    for (int i = 0; i < kQuadPixels; ++i) Pixel(pixels + i, t[i]);
  }
#endif
  SILVA_RASTER_INLINE void Pixel(typename Target::Pixel* pixel, uint32_t texel) {
    const uint32_t sampleAlpha = texel >> 24;
    if (sampleAlpha > kSkipAlpha) {
      uint32_t color;
      uint32_t alpha;
      if constexpr (std::is_same_v<Modulation, NoModulation>) {
        color = texel & 0xFFFFFFu;
        alpha = sampleAlpha;
      } else {
        const Factors k = modulation.Get();
        color = ModulateColor(texel, k.r, k.g, k.b);
        alpha = (sampleAlpha * k.a) >> 8;
      }
      if (alpha >= kOpaqueAlpha) {
        *pixel = Target::Opaque(color);
      } else {
        Target::Blend(pixel, alpha, ScaleColor(color, alpha));
      }
    }
    modulation.Step();
  }
};

// Bilinear sample with the blend bit: the sample is already premultiplied by
// the texel alphas, so only the modulator's alpha scales it further; it is
// written and added as it is.
template <class Target, class Modulation>
struct BlendBilinearShade {
  static constexpr bool kColors = Modulation::kColors;
  static constexpr bool kBilinear = true;
  Modulation modulation;
  BlendBilinearShade(const SpanAttributes& start, const SpanAttributes& step, const RasterColor& color)
      : modulation(start, step, color) {}
  SILVA_RASTER_INLINE void Pixel(typename Target::Pixel* pixel, BilinearResult sample) {
    if (sample.alpha > kSkipAlpha) {
      uint32_t premultiplied;
      uint32_t alpha;
      if constexpr (std::is_same_v<Modulation, NoModulation>) {
        premultiplied = sample.color;
        alpha = sample.alpha;
      } else {
        const Factors k = modulation.Get();
        const uint32_t color = ModulateColor(sample.color, k.r, k.g, k.b);
        alpha = (sample.alpha * k.a) >> 8;
        premultiplied = ModulateColor(color, k.a, k.a, k.a);
      }
      if (alpha >= kOpaqueAlpha) {
        *pixel = Target::Opaque(premultiplied);
      } else {
        Target::Blend(pixel, alpha, premultiplied);
      }
    }
    modulation.Step();
  }
};

// ---- Members ---------------------------------------------------------------

// The shade a nearest span takes when its vertex colours do not change along
// it: the same factors on every pixel, as a constant modulator gives them,
// whose shades have vector steps. void where there is none to take.
template <class Shade>
struct ConstantColorShade {
  using Type = void;
};
template <class Target, class Modulation>
  requires std::is_base_of_v<VertexModulation, Modulation>
struct ConstantColorShade<ModulatedShade<Target, Modulation>> {
  using Type = ModulatedShade<Target, TintModulation>;
};
template <class Target, class Modulation>
  requires std::is_base_of_v<VertexModulation, Modulation>
struct ConstantColorShade<BlendNearestShade<Target, Modulation>> {
  using Type = BlendNearestShade<Target, TintModulation>;
};

template <class Target, class ShadeType>
struct TexturedMember {
  using Shade = ShadeType;
  using Pixel = typename Target::Pixel;
  using Triangle = SpanTexture;
  static constexpr bool kColors = Shade::kColors;
  static constexpr bool kTexture = true;
  static constexpr bool kTintVertices = false;
  // A pixel depends on its u and v only through the texel they pick.
  static constexpr bool kTexelsOnly = !Shade::kBilinear;
#if SILVA_RASTER_QUADS
  // Short nearest spans read a vector of guarded texels at once (SpanFetch.h).
  static constexpr bool kShortSpansGathered =
      Lanes::kGuardedGather && !Shade::kBilinear &&
      (HasQuads<Shade>::value || HasQuads<typename ConstantColorShade<Shade>::Type>::value);
  // Two short spans side by side drawn as one row (SpanPair): a shade whose
  // vector step depends on the colour alone draws both alike.
  static constexpr bool kPairsGathered = kShortSpansGathered && HasQuads<Shade>::value;
#else
  static constexpr bool kShortSpansGathered = false;
  static constexpr bool kPairsGathered = false;
#endif

  // Spans a and then b, b beginning where a ends, together at most
  // kShortGatheredSpan pixels; only where kPairsGathered.
  SILVA_RASTER_SPAN static void SpanPair(Pixel* dest, int32_t countA, const SpanAttributes& startA,
                                         const SpanAttributes& stepA, int32_t countB, const SpanAttributes& startB,
                                         const SpanAttributes& stepB, const SpanTexture& texture,
                                         const RasterColor& color) {
#if SILVA_RASTER_QUADS
    if constexpr (kPairsGathered) {
      Shade shade(startA, stepA, color);
      const Lanes::SpanSteps a{startA.value[kAttrU], startA.value[kAttrV], stepA.value[kAttrU], stepA.value[kAttrV]};
      const Lanes::SpanSteps b{startB.value[kAttrU], startB.value[kAttrV], stepB.value[kAttrU], stepB.value[kAttrV]};
      NearestSpanPair(dest, a, countA, b, countB, texture, shade);
      return;
    }
#endif
    // Without the vector form no caller asks for a pair.
    (void)dest, (void)countA, (void)startA, (void)stepA, (void)countB, (void)startB, (void)stepB, (void)texture,
        (void)color;
  }

#if SILVA_RASTER_QUADS
  static constexpr bool kScaledPairs = !Shade::kBilinear && HasQuads<Shade>::value;
#else
  static constexpr bool kScaledPairs = false;
#endif

  // Spans a and then b, b beginning where a ends, drawn as one stretched row
  // (ScaledRowPair) where they fit it; false, with nothing drawn, otherwise.
  SILVA_RASTER_SPAN static bool ScaledPair(Pixel* dest, int32_t countA, const SpanAttributes& startA,
                                           const SpanAttributes& stepA, int32_t countB, const SpanAttributes& startB,
                                           const SpanAttributes& stepB, const SpanTexture& texture,
                                           const RasterColor& color) {
#if SILVA_RASTER_QUADS
    if constexpr (kScaledPairs) {
      const uint32_t ua = startA.value[kAttrU], va = startA.value[kAttrV];
      const uint32_t ub = startB.value[kAttrU], vb = startB.value[kAttrV];
      if (!ScaledPairFits(texture, ua, va, stepA.value[kAttrU], stepA.value[kAttrV], countA, ub, vb,
                          stepB.value[kAttrU], stepB.value[kAttrV], countB)) {
        return false;
      }
      Shade shade(startA, stepA, color);
      const uint32_t* row = texture.texture.bits + static_cast<uint32_t>(texture.texture.width) * (va >> 16);
      ScaledRowPair(dest, row, ua, stepA.value[kAttrU], countA, ub, stepB.value[kAttrU], countB,
                    texture.texture.width, shade);
      return true;
    }
#endif
    (void)dest, (void)countA, (void)startA, (void)stepA, (void)countB, (void)startB, (void)stepB, (void)texture,
        (void)color;
    return false;
  }

  SILVA_RASTER_SPAN static void Span(Pixel* dest, int32_t count, const SpanAttributes& start, const SpanAttributes& step,
                   const SpanTexture& texture, const RasterColor& color) {
    Shade shade(start, step, color);
    using Constant = typename ConstantColorShade<Shade>::Type;
    if constexpr (!std::is_void_v<Constant>) {
      if ((step.value[kAttrA] | step.value[kAttrR] | step.value[kAttrG] | step.value[kAttrB]) == 0) {
        const Factors k = shade.modulation.Get();
        const RasterColor factors{static_cast<int32_t>(k.a), static_cast<int32_t>(k.r), static_cast<int32_t>(k.g),
                                  static_cast<int32_t>(k.b)};
        Constant constant(start, step, factors);
        NearestSpan(dest, count, start.value[kAttrU], start.value[kAttrV], step.value[kAttrU], step.value[kAttrV],
                    texture, constant);
        return;
      }
    }
    if constexpr (Shade::kBilinear) {
      BilinearSpan(dest, count, start.value[kAttrU], start.value[kAttrV], step.value[kAttrU], step.value[kAttrV],
                   texture, shade);
    } else {
      NearestSpan(dest, count, start.value[kAttrU], start.value[kAttrV], step.value[kAttrU], step.value[kAttrV],
                  texture, shade);
    }
  }
};

// Untextured with vertex colours: opaque above an alpha of 240.0, blended
// above 8.0 with the integer part of the alpha, skipped otherwise. The tinted
// member walks vertex copies scaled by the colour.
template <class Target, bool kTinted>
struct GouraudMember {
  using Pixel = typename Target::Pixel;
  struct Triangle {
    explicit Triangle(const RasterTexture&) {}
  };
  static constexpr bool kColors = true;
  static constexpr bool kTexture = false;
  static constexpr bool kTintVertices = kTinted;
  static constexpr bool kTexelsOnly = false;
  static constexpr bool kShortSpansGathered = false;
  static constexpr bool kPairsGathered = false;
  static void SpanPair(Pixel*, int32_t, const SpanAttributes&, const SpanAttributes&, int32_t, const SpanAttributes&,
                       const SpanAttributes&, const Triangle&, const RasterColor&) {}
  static constexpr bool kScaledPairs = false;
  static bool ScaledPair(Pixel*, int32_t, const SpanAttributes&, const SpanAttributes&, int32_t,
                         const SpanAttributes&, const SpanAttributes&, const Triangle&, const RasterColor&) {
    return false;
  }

  SILVA_RASTER_SPAN static void Span(Pixel* dest, int32_t count, const SpanAttributes& start, const SpanAttributes& step,
                   const Triangle&, const RasterColor&) {
    uint32_t a = start.value[kAttrA], r = start.value[kAttrR], g = start.value[kAttrG], b = start.value[kAttrB];
    const uint32_t da = step.value[kAttrA], dr = step.value[kAttrR], dg = step.value[kAttrG],
                   db = step.value[kAttrB];
    for (int32_t i = 0; i < count; ++i, a += da, r += dr, g += dg, b += db) {
      if (a > 0xF00000u) {
        dest[i] = Target::Opaque(ColorFromFixedChannels(r, g, b));
      } else if (a > 0x80000u) {
        const uint32_t alpha = a >> 16;
        Target::Blend(dest + i, alpha, Target::GouraudPremultiplied(r, g, b, alpha));
      }
    }
  }
};

template <class Member>
void FillTriangle(const RasterVertex* vertices, void* destBits, int32_t pitch, const RasterTexture& texture,
                  const RasterColor& color, RasterRows rows) {
  WalkTriangle<Member>(vertices, destBits, pitch, texture, color, rows);
}

// The member a textured member's spans become when their vertex colours do
// not change along them; void where there is none.
template <class Member>
struct ConstantColorTwin {
  using Type = void;
};
template <class Target, class Shade>
struct ConstantColorTwin<TexturedMember<Target, Shade>> {
  using Constant = typename ConstantColorShade<Shade>::Type;
  using Type = std::conditional_t<std::is_void_v<Constant>, void, TexturedMember<Target, Constant>>;
};

inline bool OneCornerColor(const RasterVertex* corners, int32_t count) {
  for (int32_t i = 1; i < count; ++i) {
    if (corners[i].a != corners[0].a || corners[i].r != corners[0].r || corners[i].g != corners[0].g ||
        corners[i].b != corners[0].b) {
      return false;
    }
  }
  return true;
}

// The batch filler of a member. Corners of one colour (a sprite drawn in the
// colour of its context) give every span that colour unchanged: the twin
// walks them without stepping the colours, drawing with the factors each span
// would take.
template <class Member>
void WalkBatch(const RasterVertex* corners, int32_t triangleCount, void* destBits, int32_t pitch,
               const RasterTexture& texture, const RasterColor& color, RasterRows rows) {
  using Twin = typename ConstantColorTwin<Member>::Type;
  if constexpr (!std::is_void_v<Twin>) {
    if (triangleCount > 0 && OneCornerColor(corners, 3 * triangleCount)) {
      SpanAttributes start{};
      start.value[kAttrA] = static_cast<uint32_t>(corners[0].a);
      start.value[kAttrR] = static_cast<uint32_t>(corners[0].r);
      start.value[kAttrG] = static_cast<uint32_t>(corners[0].g);
      start.value[kAttrB] = static_cast<uint32_t>(corners[0].b);
      const SpanAttributes still{};
      const Factors k = decltype(std::declval<typename Member::Shade>().modulation)(start, still, color).Get();
      const RasterColor factors{static_cast<int32_t>(k.a), static_cast<int32_t>(k.r), static_cast<int32_t>(k.g),
                                static_cast<int32_t>(k.b)};
      WalkTriangles<Twin>(corners, triangleCount, destBits, pitch, texture, factors, rows);
      return;
    }
  }
  WalkTriangles<Member>(corners, triangleCount, destBits, pitch, texture, color, rows);
}

// One table entry and its batch twin from the same member.
template <class Member>
void SetFiller(TriangleFiller* group, BatchFillerEntry* batchGroup, uint32_t bits) {
  group[bits] = FillTriangle<Member>;
  batchGroup[bits] = BatchFillerEntry{FillTriangle<Member>, WalkBatch<Member>};
}

// Stores the members of one format group into its 32 table entries and their
// batch twins. The plain nearest member is given (shared by groups); it
// draws like PlainTarget's.
template <class Target, class PlainTarget>
void RegisterGroupFillers(TriangleFiller* group, BatchFillerEntry* batchGroup, TriangleFiller plainNearest) {
  for (uint32_t bits = 0; bits < 0x10; ++bits) {
    // Untextured: the bilinear and (never formed) blend bits are ignored.
    if ((bits & kFillerVertexColor) == 0) {
      group[bits] = Orvo::FillNothing;
      batchGroup[bits] = BatchFillerEntry{nullptr, nullptr};
    } else if (bits & kFillerTint) {
      SetFiller<GouraudMember<Target, true>>(group, batchGroup, bits);
    } else {
      SetFiller<GouraudMember<Target, false>>(group, batchGroup, bits);
    }
  }
  group[kFillerTextured] = plainNearest;
  batchGroup[kFillerTextured] =
      BatchFillerEntry{plainNearest, WalkTriangles<TexturedMember<PlainTarget, PlainShade<PlainTarget>>>};
  SetFiller<TexturedMember<Target, ModulatedShade<Target, TintModulation>>>(group, batchGroup,
                                                                            kFillerTextured | kFillerTint);
  SetFiller<TexturedMember<Target, ModulatedShade<Target, VertexModulation>>>(group, batchGroup,
                                                                              kFillerTextured | kFillerVertexColor);
  SetFiller<TexturedMember<Target, ModulatedShade<Target, VertexTintModulation>>>(
      group, batchGroup, kFillerTextured | kFillerVertexColor | kFillerTint);

  constexpr uint32_t kBlend = kFillerTextured | kFillerBlend;
  SetFiller<TexturedMember<Target, BlendNearestShade<Target, NoModulation>>>(group, batchGroup, kBlend);
  SetFiller<TexturedMember<Target, BlendNearestShade<Target, TintModulation>>>(group, batchGroup,
                                                                               kBlend | kFillerTint);
  SetFiller<TexturedMember<Target, BlendNearestShade<Target, VertexModulation>>>(group, batchGroup,
                                                                                 kBlend | kFillerVertexColor);
  SetFiller<TexturedMember<Target, BlendNearestShade<Target, VertexTintModulation>>>(
      group, batchGroup, kBlend | kFillerVertexColor | kFillerTint);
  SetFiller<TexturedMember<Target, BlendBilinearShade<Target, NoModulation>>>(group, batchGroup,
                                                                              kBlend | kFillerBilinear);
  SetFiller<TexturedMember<Target, BlendBilinearShade<Target, TintModulation>>>(group, batchGroup,
                                                                                kBlend | kFillerBilinear | kFillerTint);
  SetFiller<TexturedMember<Target, BlendBilinearShade<Target, VertexModulation>>>(
      group, batchGroup, kBlend | kFillerBilinear | kFillerVertexColor);
  SetFiller<TexturedMember<Target, BlendBilinearShade<Target, VertexTintModulation>>>(
      group, batchGroup, kBlend | kFillerBilinear | kFillerVertexColor | kFillerTint);
}

}  // namespace SILVA_RASTER_ISA
}  // namespace Orvo
