/*
 * Draws a triangle the slow way, one pixel and one channel at a time, so that the fast fillers
 * have something to be compared with. ReferenceFill decodes the filler index and hands Walk a
 * per-pixel function; Walk steps the edges and six attributes in 16.16 fixed point and calls it
 * for each covered pixel. That function samples the texture, applies the colour factors, then
 * skips, overwrites or blends the destination. Rounding and wrap-around are part of the result, so
 * the order of shifts and multiplications matters as much as the formulas.
 */
#include "tests/raster/RasterReference.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>

namespace Orvo::test {

namespace {

using u32 = uint32_t;
using i64 = int64_t;

int32_t Low32(i64 value) { return static_cast<int32_t>(static_cast<u32>(static_cast<uint64_t>(value))); }
// Multiplies as unsigned because signed overflow is undefined, while here the low 64 bits are
// wanted.
i64 WrappingProduct(i64 a, i64 b) { return static_cast<i64>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); }

// (delta · 2^48/d) >> 32 with the low 64 bits of the product.
int32_t Slope(int32_t delta, i64 d) { return Low32(WrappingProduct(delta, (i64{1} << 48) / d) >> 32); }
// a·b >> 16, low 32 bits.
int32_t MulShr16(i64 a, i64 b) { return Low32(WrappingProduct(a, b) >> 16); }
int32_t Add32(int32_t a, int32_t b) { return Low32(i64{a} + b); }
// Gives the first whole row at or below y: 0x10000 stays row 1, 0x10001 becomes row 2. The
// addition wraps for y close to the 32-bit maximum.
int32_t Ceil16(int32_t y) { return static_cast<int32_t>(static_cast<u32>(y) + 0xFFFFu) >> 16; }

// Tells whether Slope loses no high bits for this edge: the delta must fit 32 bits and its product
// with the reciprocal 64. With d = 1 the reciprocal is 2^48, so a delta of 0x4000 passes (2^62)
// and 0x8000 fails (2^63). Needs d other than zero.
bool SlopeExact(int32_t x0, int32_t x1, i64 d) {
  const i64 delta = i64{x1} - x0;
  if (delta != static_cast<int32_t>(delta)) return false;
  const __int128 p = static_cast<__int128>(delta) * ((i64{1} << 48) / d);
  return p == static_cast<i64>(p);
}

// The order a, r, g, b, u, v is the one in which the pixel functions index q, so both must change
// together.
int32_t Attr(const RasterVertex& v, int i) {
  const int32_t fields[6] = {v.a, v.r, v.g, v.b, v.u, v.v};
  return fields[i];
}

// Calls pixel(row, column, attributes) for every covered pixel, left to right,
// top to bottom, with the attributes a, r, g, b, u, v as stepped.
void Walk(const RasterVertex* in, const std::function<void(int32_t, int32_t, const u32*)>& pixel) {
  RasterVertex s[3] = {in[0], in[1], in[2]};
  auto cx = [&](int i, int j) {
    // Only a strictly greater y swaps, so vertices on the same y keep their input order, which
    // decides the edge that counts as the long one.
    if (s[i].y > s[j].y) std::swap(s[i], s[j]);
  };
  cx(0, 1);
  cx(1, 2);
  cx(0, 1);
  const RasterVertex& T = s[0];
  const RasterVertex& M = s[1];
  const RasterVertex& B = s[2];
  const int32_t rt = Ceil16(T.y), rm = Ceil16(M.y), rb = Ceil16(B.y);
  // No whole row lies between top and bottom. Leaving here also keeps dLong above zero for the
  // divisions below.
  if (rt == rb) return;
  const i64 dLong = i64{B.y} - T.y;
  const int32_t dxL = Slope(Low32(i64{B.x} - T.x), dLong);
  int32_t dqL[6];
  for (int i = 0; i < 6; ++i) dqL[i] = Slope(Low32(i64{Attr(B, i)} - Attr(T, i)), dLong);
  // The long edge's x at the middle vertex's height; the triangle is widest on that line.
  const int32_t xs = Add32(T.x, MulShr16(dxL, i64{M.y} - T.y));
  // The three points are in line, and the division by M.x - xs below would be by zero.
  if (M.x == xs) return;
  int32_t gq[6];
  for (int i = 0; i < 6; ++i) {
    // How far the attribute at M differs from its value on the long edge at the same height.
    // Divided by the signed width M.x - xs, it gives the step per pixel to the right, whichever
    // side M is on.
    const i64 D = i64{Attr(M, i)} - Attr(T, i) - (WrappingProduct(dqL[i], i64{M.y} - T.y) >> 16);
    gq[i] = Low32(WrappingProduct(D, (i64{1} << 48) / (i64{M.x} - xs)) >> 32);
  }
  const bool longLeft = xs < M.x;

  // Spans stay in the triangle's x range where an edge cannot be stepped exactly.
  bool exact = SlopeExact(T.x, B.x, dLong) && (rm == rt || SlopeExact(T.x, M.x, i64{M.y} - T.y)) &&
               (rb == rm || SlopeExact(M.x, B.x, i64{B.y} - M.y));
  // Coordinates of 2^30 (16384 pixels) or more also count as inexact.
  for (const RasterVertex& v : s) {
    if (std::abs(i64{v.x}) >= (i64{1} << 30) || std::abs(i64{v.y}) >= (i64{1} << 30)) exact = false;
  }
  // Both limits round up to whole pixels, as the span ends do, and hi is exclusive: x from 0.5 to
  // 3.25 gives 1 and 4, so columns 1 to 3.
  const i64 lo = ((std::min({i64{T.x}, i64{M.x}, i64{B.x}}) + 0xFFFF) >> 16) << 16;
  const i64 hi = ((std::max({i64{T.x}, i64{M.x}, i64{B.x}}) + 0xFFFF) >> 16) << 16;

  // Distance from the top vertex down to the first row, from 0 to 0xFFFF: T.y = 0x4000 starts at
  // row 1 with p = 0xC000. Edge and attributes are moved by it, so they hold for the row and not
  // for the vertex.
  const i64 p = (i64{rt} << 16) - T.y;
  int32_t xL = Add32(T.x, MulShr16(dxL, p));
  int32_t qL[6];
  for (int i = 0; i < 6; ++i) qL[i] = Add32(Attr(T, i), MulShr16(dqL[i], p));

  auto span = [&](int32_t row, int32_t xS) {
    const int32_t Xl = longLeft ? xL : xS;
    const int32_t Xr = longLeft ? xS : xL;
    // Rounding both ends up draws a pixel exactly on the left edge and leaves out one exactly on
    // the right: edges at 1.0 and 3.0 cover columns 1 and 2, so triangles sharing an edge don't
    // draw it twice.
    i64 first = static_cast<int32_t>((static_cast<u32>(Xl) + 0xFFFFu) & 0xFFFF0000u);
    i64 end = static_cast<int32_t>((static_cast<u32>(Xr) + 0xFFFFu) & 0xFFFF0000u);
    if (!exact) {
      first = std::max(first, lo);
      end = std::min(end, hi);
    }
    // The exact case wraps the difference to 32 bits; a negative count simply runs no loop.
    const i64 count = exact ? (Low32(end - first) >> 16) : (end > first ? (end - first) >> 16 : 0);
    // Attributes are known on the long edge, so they are carried from there to the first pixel.
    // With the long edge on the right this distance is negative.
    const int32_t s0 = Low32(first - xL);
    u32 q[6];
    for (int i = 0; i < 6; ++i) q[i] = static_cast<u32>(Add32(qL[i], MulShr16(gq[i], s0)));
    for (i64 c = 0; c < count; ++c) {
      pixel(row, static_cast<int32_t>((first >> 16) + c), q);
      // Steps wrap modulo 2^32, so a channel that falls below zero turns into a very large
      // unsigned value, which the alpha thresholds then see as opaque.
      for (int i = 0; i < 6; ++i) q[i] += static_cast<u32>(gq[i]);
    }
  };
  // Moves both edges and the long edge's attributes down one row. It must follow span, which reads
  // xL and qL for the current row.
  auto step = [&](int32_t& xS, int32_t dxS) {
    xL = Add32(xL, dxL);
    for (int i = 0; i < 6; ++i) qL[i] = Add32(qL[i], dqL[i]);
    xS = Add32(xS, dxS);
  };
  // Skipped when no row lies between T and M, which also keeps M.y - T.y from being a zero
  // divisor.
  if (rm != rt) {
    const int32_t dxS = Slope(Low32(i64{M.x} - T.x), i64{M.y} - T.y);
    int32_t xS = Add32(T.x, MulShr16(dxS, p));
    for (int32_t r = rt; r < rm; ++r) {
      span(r, xS);
      step(xS, dxS);
    }
  }
  if (rb != rm) {
    const int32_t dxS = Slope(Low32(i64{B.x} - M.x), i64{B.y} - M.y);
    // The second short edge starts at M, so its first step is measured from M.y, while xL and qL
    // carry on from where the upper half left them.
    int32_t xS = Add32(M.x, MulShr16(dxS, (i64{rm} << 16) - M.y));
    for (int32_t r = rm; r < rb; ++r) {
      span(r, xS);
      step(xS, dxS);
    }
  }
}

// ---- samples -------------------------------------------------------------

u32 Texel(const RasterTexture& t, u32 index) { return index < t.texelCount ? t.bits[index] : 0u; }

u32 Ch(u32 word, int shift) { return (word >> shift) & 0xFFu; }

struct Sample {
  u32 a, r, g, b;
};

// The column isn't checked against the width, only the final index against the texel count: with
// width 4, column 5 of row 0 reads texel 5, which is column 1 of row 1.
Sample Nearest(const RasterTexture& t, u32 u, u32 v) {
  const u32 w = Texel(t, static_cast<u32>(t.width) * (v >> 16) + (u >> 16));
  return {Ch(w, 24), Ch(w, 16), Ch(w, 8), Ch(w, 0)};
}

// Returns colours already multiplied by texel alpha, unlike Nearest, so its callers must not scale
// them by that alpha again.
Sample Bilinear(const RasterTexture& t, u32 u, u32 v) {
  // Moving back half a texel makes the whole part name the upper left of the four texels. At a
  // texel's centre, 0x8000, the fraction becomes 0.
  const int32_t su = static_cast<int32_t>(u - 0x8000u);
  const int32_t sv = static_cast<int32_t>(v - 0x8000u);
  const int32_t fu = su & ~0xFFFF;  // floor toward minus infinity
  const int32_t fv = sv & ~0xFFFF;
  const u32 index = static_cast<u32>(t.width) * static_cast<u32>(fv >> 16) + static_cast<u32>(fu >> 16);
  const u32 w = static_cast<u32>(t.width);
  const u32 texel[4] = {Texel(t, index), Texel(t, index + 1), Texel(t, index + w), Texel(t, index + w + 1)};
  // The weight is odd, from 1 to 0xFFFF, so neither it nor its complement reaches 0x10000. Two
  // factors of 0x10000 would multiply to 2^32 and wrap to 0.
  const u32 wu = (static_cast<u32>(su - fu) & 0xFFFEu) + 1;
  const u32 wv = (static_cast<u32>(sv - fv) & 0xFFFEu) + 1;
  const u32 weight[4] = {((0x10000 - wu) * (0x10000 - wv)) >> 16, (wu * (0x10000 - wv)) >> 16,
                         ((0x10000 - wu) * wv) >> 16, (wu * wv) >> 16};
  Sample out{0, 0, 0, 0};
  u32 sr = 0, sg = 0, sb = 0;
  for (int i = 0; i < 4; ++i) {
    // Each share is cut to a whole number before summing: an opaque texel at its centre has weight
    // 0xFFFE and share 254, so white comes out as 255 * 254 >> 8 = 253.
    const u32 W = (weight[i] * Ch(texel[i], 24)) >> 16;
    out.a += W;
    sr += Ch(texel[i], 16) * W;
    sg += Ch(texel[i], 8) * W;
    sb += Ch(texel[i], 0) * W;
  }
  out.r = (sr >> 8) & 0xFF;
  out.g = (sg >> 8) & 0xFF;
  out.b = (sb >> 8) & 0xFF;
  return out;
}

// ---- destination rules ---------------------------------------------------

struct Rgb {
  u32 r, g, b;
};

enum class Format { kArgb, kX888, k565, k555 };

Format FormatOf(uint32_t index) {
  switch (index & 0x60) {
    case 0x20: return Format::kX888;
    case 0x40: return Format::k565;
    case 0x60: return Format::k555;
    default: return Format::kArgb;
  }
}

u32 Pack565(Rgb c) { return ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3); }
u32 Pack555(Rgb c) { return ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3); }

void WriteOpaque(Format f, void* pixel, Rgb c) {
  switch (f) {
    case Format::kArgb:
    case Format::kX888: *static_cast<u32*>(pixel) = 0xFF000000u | (c.r << 16) | (c.g << 8) | c.b; break;
    case Format::k565: *static_cast<uint16_t*>(pixel) = static_cast<uint16_t>(Pack565(c)); break;
    case Format::k555: *static_cast<uint16_t*>(pixel) = static_cast<uint16_t>(Pack555(c)); break;
  }
}

// Source over a destination that keeps its alpha; nothing over nothing
// (no coverage) leaves the pixel as it was.
void ArgbBlend(u32* pixel, u32 A, Rgb P) {
  const u32 D = *pixel;
  const u32 Da = Ch(D, 24);
  // Joint coverage on a scale up to 256, stored less one. Alpha 128 over a clear pixel gives G =
  // 128 and stored alpha 127; over an opaque pixel G is 256 and alpha stays 255.
  const u32 G = 256 - (((256 - Da) * (256 - A)) >> 8);
  // G is zero only when both alphas are, and channel divides by it.
  if (G == 0) return;
  // Dividing by G turns the premultiplied sum back into a straight colour: 200 at alpha 128 over a
  // clear pixel is 100 * 256 / 128 = 200.
  auto channel = [&](u32 p, u32 d) { return ((p * 256 + ((d * Da) >> 8) * (256 - A)) / G) & 0xFF; };
  *pixel = ((G - 1) << 24) | (channel(P.r, Ch(D, 16)) << 16) | (channel(P.g, Ch(D, 8)) << 8) | channel(P.b, Ch(D, 0));
}

// X888: the premultiplied source plus the destination times (255 - A) / 256.
void X888Blend(u32* pixel, u32 A, Rgb P) {
  const u32 D = *pixel;
  // White at alpha 128 over white gives 127 + 126 = 253, as both parts round down.
  auto channel = [&](u32 p, u32 d) { return p + ((d * (255 - A)) >> 8); };
  *pixel = 0xFF000000u | (channel(P.r, Ch(D, 16)) << 16) | (channel(P.g, Ch(D, 8)) << 8) | channel(P.b, Ch(D, 0));
}

// 16-bit kept destination: each field times ((255 - w) >> 3) / 32.
u32 Kept565(u32 D, u32 w) {
  // The factor runs from 31 at w = 0 to 0 at w = 255, so even at zero weight a full field of 31
  // drops to 30.
  const u32 f = (255 - w) >> 3;
  return ((((D >> 11) & 0x1F) * f >> 5) << 11) | ((((D >> 5) & 0x3F) * f >> 5) << 5) | (((D & 0x1F) * f) >> 5);
}
u32 Kept555(u32 D, u32 w) {
  const u32 k = (255 - w) >> 3;
  return ((((D >> 10) & 0x1F) * k >> 5) << 10) | ((((D >> 5) & 0x1F) * k >> 5) << 5) | (((D & 0x1F) * k) >> 5);
}
// Weighted source S(C, w) of the 16-bit blends.
u32 Weighted565(Rgb c, u32 w) { return (((c.r * w) >> 11) << 11) | (((c.g * w) >> 10) << 5) | ((c.b * w) >> 11); }
// With channels and w up to 255, a kept field plus a weighted one never exceeds the field's
// maximum, so the blends can add the packed words without a carry into the next field.
u32 Weighted555(Rgb c, u32 w) { return (((c.r * w) >> 11) << 10) | (((c.g * w) >> 11) << 5) | ((c.b * w) >> 11); }

Rgb Scaled(Rgb c, u32 w) { return {(c.r * w) >> 8, (c.g * w) >> 8, (c.b * w) >> 8}; }

// Blend of a straight colour C at alpha A (its source share is C × A).
void BlendStraight(Format f, void* pixel, u32 A, Rgb C) {
  switch (f) {
    case Format::kArgb: ArgbBlend(static_cast<u32*>(pixel), A, Scaled(C, A)); break;
    case Format::kX888: X888Blend(static_cast<u32*>(pixel), A, Scaled(C, A)); break;
    case Format::k565: {
      auto* p = static_cast<uint16_t*>(pixel);
      *p = static_cast<uint16_t>(Kept565(*p, A) + Weighted565(C, A));
      break;
    }
    case Format::k555: {
      auto* p = static_cast<uint16_t*>(pixel);
      *p = static_cast<uint16_t>(Kept555(*p, A) + Weighted555(C, A));
      break;
    }
  }
}

// Blend of an already premultiplied colour P at alpha A (added as it is).
void BlendPremultiplied(Format f, void* pixel, u32 A, Rgb P) {
  switch (f) {
    case Format::kArgb: ArgbBlend(static_cast<u32*>(pixel), A, P); break;
    case Format::kX888: X888Blend(static_cast<u32*>(pixel), A, P); break;
    case Format::k565: {
      auto* p = static_cast<uint16_t*>(pixel);
      *p = static_cast<uint16_t>(Kept565(*p, A) + Pack565(P));
      break;
    }
    case Format::k555: {
      auto* p = static_cast<uint16_t*>(pixel);
      *p = static_cast<uint16_t>(Kept555(*p, A) + Pack555(P));
      break;
    }
  }
}

struct K {
  u32 a, r, g, b;
};

// Factors come from the vertex channel, the colour, or their product. The product loses one step:
// 255 with 0xFF0000 gives 254, and 128 gives 127. Callers ask only when tint or vertex colours are
// on.
K Factors(uint32_t bits, const u32* q, const RasterColor& c) {
  const bool tint = bits & 2, vc = bits & 4;
  const u32 t[4] = {static_cast<u32>(c.alpha), static_cast<u32>(c.red), static_cast<u32>(c.green),
                    static_cast<u32>(c.blue)};
  u32 k[4];
  for (int i = 0; i < 4; ++i) {
    if (tint && vc) {
      k[i] = (t[i] * q[i]) >> 24;
    } else if (vc) {
      k[i] = q[i] >> 16;
    } else {
      k[i] = t[i];
    }
  }
  return {k[0], k[1], k[2], k[3]};
}

// Divides by 256 and not 255, so a factor of 255 turns 255 into 254.
Rgb Modulate(Rgb s, K k) { return {((s.r * k.r) >> 8) & 0xFF, ((s.g * k.g) >> 8) & 0xFF, ((s.b * k.b) >> 8) & 0xFF}; }

}  // namespace

// The empty entries are the textured ones that ask for bilinear without blending; the format bits
// play no part.
bool ReferenceHasFiller(uint32_t index) {
  const uint32_t bits = index & 0x1F;
  return !((bits & 0x10) && !(bits & 0x08) && (bits & 0x01));
}

void ReferenceFill(uint32_t index, const RasterVertex* vertices, void* destBits, int32_t pitch,
                   const RasterTexture& texture, const RasterColor& color) {
  const uint32_t bits = index & 0x1F;
  if (!ReferenceHasFiller(index)) return;
  const Format f = FormatOf(index);
  const bool textured = bits & 0x10, blend = bits & 0x08, vc = bits & 0x04, tint = bits & 0x02,
             bilinear = bits & 0x01;
  if (!textured && !vc) return;  // untextured without colours draws nothing

  const size_t pixelSize = (f == Format::kArgb || f == Format::kX888) ? 4 : 2;
  // The pitch is rounded down to whole pixels: 43 bytes with 4-byte pixels steps 40 per row.
  const size_t stride = (static_cast<u32>(pitch) / pixelSize) * pixelSize;
  auto at = [&](int32_t row, int32_t column) -> void* {
    return static_cast<uint8_t*>(destBits) + static_cast<ptrdiff_t>(row) * static_cast<ptrdiff_t>(stride) +
           static_cast<ptrdiff_t>(column) * static_cast<ptrdiff_t>(pixelSize);
  };

  RasterVertex v[3] = {vertices[0], vertices[1], vertices[2]};
  if (!textured) {
    // Gouraud; the tinted member walks copies scaled by the colour.
    if (tint) {
      // Scaling the corners before the walk means the gradients come from scaled values too. The
      // largest product, 0xFF0000 * 255, still fits 32 bits unsigned.
      for (RasterVertex& x : v) {
        x.a = static_cast<int32_t>((static_cast<u32>(x.a) * static_cast<u32>(color.alpha)) >> 8);
        x.r = static_cast<int32_t>((static_cast<u32>(x.r) * static_cast<u32>(color.red)) >> 8);
        x.g = static_cast<int32_t>((static_cast<u32>(x.g) * static_cast<u32>(color.green)) >> 8);
        x.b = static_cast<int32_t>((static_cast<u32>(x.b) * static_cast<u32>(color.blue)) >> 8);
      }
    }
    Walk(v, [&](int32_t row, int32_t column, const u32* q) {
      const u32 a = q[0], r = q[1], g = q[2], b = q[3];
      void* pixel = at(row, column);
      const Rgb c{(r >> 16) & 0xFF, (g >> 16) & 0xFF, (b >> 16) & 0xFF};
      // Compares the whole 16.16 value: 0xF00000 still blends as 240 and 0xF00001 is opaque.
      // Exactly 8.0 and below leaves the pixel alone.
      if (a > 0xF00000u) {
        WriteOpaque(f, pixel, c);
      } else if (a > 0x80000u) {
        const u32 A = a >> 16;
        if (f == Format::kArgb) {
          // Red keeps 16 fraction bits, green 8, blue none.
          ArgbBlend(static_cast<u32*>(pixel), A,
                    {((r * A) >> 24) & 0xFF, (((g >> 8) * A) >> 16) & 0xFF, (((b >> 16) * A) >> 8) & 0xFF});
        } else {
          BlendStraight(f, pixel, A, c);
        }
      }
    });
    return;
  }

  Walk(v, [&](int32_t row, int32_t column, const u32* q) {
    void* pixel = at(row, column);
    const u32 u = q[4], vv = q[5];
    if (!blend) {
      const Sample s = Nearest(texture, u, vv);
      const Rgb S{s.r, s.g, s.b};
      if (!tint && !vc) {
        WriteOpaque(f, pixel, S);
        return;
      }
      const K k = Factors(bits, q, color);
      const Rgb M = Modulate(S, k);
      // Texel alpha plays no part here and there is no lower threshold. A factor of 241 becomes
      // 240 and is opaque; 240 becomes 239 and blends.
      const u32 A = (k.a * 255) >> 8;
      if (A >= 240) {
        WriteOpaque(f, pixel, M);
      } else {
        BlendStraight(f, pixel, A, M);
      }
      return;
    }
    if (!bilinear) {
      const Sample s = Nearest(texture, u, vv);
      // Tests the texel's own alpha before any factor, so a tint can still bring A to 8 or less
      // and blend. Texels outside the texture read as 0 and end here.
      if (s.a <= 8) return;
      Rgb C{s.r, s.g, s.b};
      u32 A = s.a;
      if (tint || vc) {
        const K k = Factors(bits, q, color);
        C = Modulate(C, k);
        A = (s.a * k.a) >> 8;
      }
      if (A >= 240) {
        WriteOpaque(f, pixel, C);
      } else {
        BlendStraight(f, pixel, A, C);
      }
      return;
    }
    const Sample s = Bilinear(texture, u, vv);
    if (s.a <= 8) return;
    Rgb P{s.r, s.g, s.b};
    u32 A = s.a;
    if (tint || vc) {
      const K k = Factors(bits, q, color);
      const Rgb M = Modulate(P, k);
      A = (s.a * k.a) >> 8;
      // The sample holds texel alpha already; only the factor's alpha is still to be multiplied
      // in.
      P = Rgb{((M.r * k.a) >> 8) & 0xFF, ((M.g * k.a) >> 8) & 0xFF, ((M.b * k.a) >> 8) & 0xFF};
    }
    if (A >= 240) {
      WriteOpaque(f, pixel, P);
    } else {
      // P goes in as it is; BlendStraight would apply the alpha a second time.
      BlendPremultiplied(f, pixel, A, P);
    }
  });
}

}  // namespace Orvo::test
