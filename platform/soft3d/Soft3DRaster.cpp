#include "platform/soft3d/Soft3DRaster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/soft3d/Soft3DScaledRows.h"
#include "platform/soft3d/Soft3DTypes.h"
#include "platform/soft3d/Soft3DWideRows.h"

namespace platform {

namespace {

// ---- the target ----

struct Channel {
  uint32_t mMask = 0;
  int32_t mShift = 0;
  int32_t mBits = 0;
};

Channel ChannelOf(uint32_t mask) {
  Channel c;
  c.mMask = mask;
  if (mask == 0) return c;
  c.mShift = std::countr_zero(mask);
  c.mBits = 32 - std::countl_zero(mask) - c.mShift;
  return c;
}

// An n-bit value widened to 8 bits by repeating its top bits.
uint32_t Widen(uint32_t v, int32_t bits) {
  if (bits <= 0) return 0;
  if (bits >= 8) return v >> (bits - 8);
  uint32_t out = 0;
  int32_t filled = 0;
  while (filled < 8) {
    out = (out << bits) | v;
    filled += bits;
  }
  return out >> (filled - 8);
}

struct Target {
  uint8_t* mBits = nullptr;
  int32_t mPitch = 0;
  int32_t mBytes = 0;
  Channel mChannels[3];

  explicit Target(const SurfaceLock& lock) {
    mBits = lock.mBits;
    mPitch = lock.mPitch;
    mBytes = static_cast<int32_t>(lock.mFormat.mBitCount / 8);
    if (lock.mFormat.mBitCount != 16 && lock.mFormat.mBitCount != 24 && lock.mFormat.mBitCount != 32) mBits = nullptr;
    mChannels[0] = ChannelOf(lock.mFormat.mRedMask);
    mChannels[1] = ChannelOf(lock.mFormat.mGreenMask);
    mChannels[2] = ChannelOf(lock.mFormat.mBlueMask);
  }
  bool Writable() const { return mBits != nullptr; }
  uint8_t* At(int32_t x, int32_t y) const {
    return mBits + static_cast<intptr_t>(y) * mPitch + static_cast<intptr_t>(x) * mBytes;
  }
  uint32_t Raw(int32_t x, int32_t y) const {
    uint32_t v = 0;
    std::memcpy(&v, At(x, y), static_cast<size_t>(mBytes));
    return v;
  }
  // r, g, b as 0..255.
  void Read(int32_t x, int32_t y, int32_t out[3]) const {
    const uint32_t p = Raw(x, y);
    for (int i = 0; i < 3; ++i)
      out[i] = static_cast<int32_t>(Widen((p & mChannels[i].mMask) >> mChannels[i].mShift, mChannels[i].mBits));
  }
  uint32_t Pack(const int32_t rgb[3]) const {
    uint32_t p = 0;
    for (int i = 0; i < 3; ++i) {
      const Channel& c = mChannels[i];
      if (c.mBits <= 0) continue;
      const uint32_t v = static_cast<uint32_t>(rgb[i]);
      const uint32_t n = c.mBits >= 8 ? v << (c.mBits - 8) : v >> (8 - c.mBits);
      p |= (n << c.mShift) & c.mMask;
    }
    return p;
  }
  void Write(int32_t x, int32_t y, uint32_t p) const { std::memcpy(At(x, y), &p, static_cast<size_t>(mBytes)); }
  // Asks for the first cache lines of pixels x0..x1 of row y ahead of
  // their use: small sprites land all over the frame, and a row's pixels
  // are otherwise waited for at its first blend. Longer rows the processor
  // streams in by itself.
  void Prefetch(int64_t y, int64_t x0, int64_t x1) const {
    const uint8_t* first = At(static_cast<int32_t>(x0), static_cast<int32_t>(y));
    const uint8_t* last = At(static_cast<int32_t>(x1), static_cast<int32_t>(y));
    constexpr ptrdiff_t kLine = 64;
    for (int i = 0; i < 3 && first <= last; ++i, first += kLine) __builtin_prefetch(first, 1);
    __builtin_prefetch(last, 1);
  }
};

int32_t Clamp255(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// ---- texture stages ----

// floor(v) for |v| below 2^52, without the library call: the spans take
// one per attribute and row.
inline int64_t FloorOf(double v) {
  const int64_t i = static_cast<int64_t>(v);
  return i - (static_cast<double>(i) > v ? 1 : 0);
}

int64_t SafeFloor(double v) {
  if (!(v == v)) return 0;
  return FloorOf(std::clamp(v, -1e12, 1e12));
}

int32_t Address(int64_t i, int32_t n, uint32_t mode) {
  if (mode == kAddressClamp) return static_cast<int32_t>(std::clamp<int64_t>(i, 0, n - 1));
  if (mode == kAddressMirror) {
    const int64_t period = 2 * int64_t{n};
    int64_t m = i % period;
    if (m < 0) m += period;
    return static_cast<int32_t>(m < n ? m : period - 1 - m);
  }
  int64_t m = i % n;
  if (m < 0) m += n;
  return static_cast<int32_t>(m);
}

void Unpack(uint32_t argb, int32_t out[4]) {
  out[0] = static_cast<int32_t>(argb >> 24);
  out[1] = static_cast<int32_t>((argb >> 16) & 255u);
  out[2] = static_cast<int32_t>((argb >> 8) & 255u);
  out[3] = static_cast<int32_t>(argb & 255u);
}

// Texture coordinates in fixed point: 1/65536 texel, measured from the texel
// centres, plus half a 1/256 step so that the 1/256 position below rounds.
constexpr double kTexScale = 65536.0;

int64_t TexFixed(double u, int32_t size) {
  const double v = (u * size - 0.5) * kTexScale + 128.0;
  if (!(v == v)) return 0;
  return FloorOf(std::clamp(v, -1e15, 1e15));
}

// Pinned so that stepping across the widest span cannot overflow.
int64_t TexStep(double dudx, int32_t size) {
  const double v = dudx * size * kTexScale;
  if (!(v == v)) return 0;
  return FloorOf(std::clamp(v, -1e12, 1e12) + 0.5);
}

// The nearest texel (a, r, g, b) at fixed-point texture coordinates.
inline uint32_t NearestTexel(const RasterStage& stage, int64_t su, int64_t sv) {
  const Soft3DTexture* texture = stage.mTexture;
  const int32_t w = texture->GetWidth();
  const int32_t h = texture->GetHeight();
  const int64_t px = (su - 128 + 32768) >> 16, py = (sv - 128 + 32768) >> 16;
  const int32_t x = px >= 0 && px < w ? static_cast<int32_t>(px) : Address(px, w, stage.mAddressU);
  const int32_t y = py >= 0 && py < h ? static_cast<int32_t>(py) : Address(py, h, stage.mAddressV);
  return texture->Texel(x, y);
}

// The four texels around the coordinates, weighted in 1/256 steps.
inline uint32_t LinearTexel(const RasterStage& stage, int64_t su, int64_t sv) {
  const Soft3DTexture* texture = stage.mTexture;
  const int32_t w = texture->GetWidth();
  const int32_t h = texture->GetHeight();
  const int64_t tu = su >> 8, tv = sv >> 8;
  const int64_t x0 = tu >> 8, y0 = tv >> 8;
  const uint32_t fx = static_cast<uint32_t>(tu & 255), fy = static_cast<uint32_t>(tv & 255);
  const int32_t ax = x0 >= 0 && x0 < w ? static_cast<int32_t>(x0) : Address(x0, w, stage.mAddressU);
  const int32_t ay = y0 >= 0 && y0 < h ? static_cast<int32_t>(y0) : Address(y0, h, stage.mAddressV);
  if (fx == 0 && fy == 0) return texture->Texel(ax, ay);
  const int32_t bx = x0 + 1 < w && x0 >= 0 ? static_cast<int32_t>(x0 + 1) : Address(x0 + 1, w, stage.mAddressU);
  const int32_t by = y0 + 1 < h && y0 >= 0 ? static_cast<int32_t>(y0 + 1) : Address(y0 + 1, h, stage.mAddressV);
  const uint32_t t00 = texture->Texel(ax, ay), t10 = texture->Texel(bx, ay);
  const uint32_t t01 = texture->Texel(ax, by), t11 = texture->Texel(bx, by);
  const uint32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy, w11 = fx * fy;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t c = (((t00 >> shift) & 255u) * w00 + ((t10 >> shift) & 255u) * w10 +
                        ((t01 >> shift) & 255u) * w01 + ((t11 >> shift) & 255u) * w11 + 32768u) >> 16;
    out |= c << shift;
  }
  return out;
}

#if defined(__SSE2__)
// Lanes a four times, then b four times (a, b at most 256).
inline __m128i FourAndFour(uint32_t a, uint32_t b) {
  const __m128i pair = _mm_shufflelo_epi16(_mm_cvtsi32_si128(static_cast<int>(a | b << 16)), 0x50);
  return _mm_unpacklo_epi32(pair, pair);
}
inline __m128i FilterWeights(uint32_t f) { return FourAndFour(256 - f, f); }

// The first pass of InsideLinearTexel: the left column's four channels,
// then the right's, each at most 255 x 256.
inline __m128i FilterDown(__m128i topPair, __m128i bottomPair, uint32_t fy) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i top = _mm_unpacklo_epi8(topPair, zero);
  const __m128i bottom = _mm_unpacklo_epi8(bottomPair, zero);
  const __m128i wy = FilterWeights(fy);
  return _mm_add_epi16(_mm_mullo_epi16(top, _mm_shuffle_epi32(wy, 0x00)),
                       _mm_mullo_epi16(bottom, _mm_shuffle_epi32(wy, 0xFF)));
}

inline __m128i FilterDown(const uint32_t* p, int32_t pitch, uint32_t fy) {
  return FilterDown(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + pitch)), fy);
}

// InsideLinearTexel for two pixels at once, into the low eight bytes.
inline __m128i InsideLinearTexelPair(const uint32_t* p0, const uint32_t* p1, int32_t pitch, uint32_t fx0,
                                     uint32_t fy0, uint32_t fx1, uint32_t fy1) {
  const __m128i down0 = FilterDown(p0, pitch, fy0), down1 = FilterDown(p1, pitch, fy1);
  const __m128i left = _mm_unpacklo_epi64(down0, down1), right = _mm_unpackhi_epi64(down0, down1);
  const __m128i nearWeight = FourAndFour(256 - fx0, 256 - fx1), farWeight = FourAndFour(fx0, fx1);
  const __m128i byte = _mm_set1_epi16(255);
  const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(left, 8), nearWeight),
                                     _mm_mullo_epi16(_mm_srli_epi16(right, 8), farWeight));
  const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(left, byte), nearWeight),
                                    _mm_mullo_epi16(_mm_and_si128(right, byte), farWeight));
  const __m128i sum =
      _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(high, _mm_srli_epi16(low, 8)), _mm_set1_epi16(128)), 8);
  return _mm_packus_epi16(sum, sum);
}

// LinearTexel's filter on the texel pairs (left, right) of the top and
// bottom rows, given in the low eight bytes. The weighted sum is taken in
// two 16-bit passes, down and then across, the second on the high and low
// bytes of the first's results apart, so no lane overflows and the rounding
// is the one-pass (sum + 32768) >> 16.
inline uint32_t FilterFour(__m128i topPair, __m128i bottomPair, uint32_t fx, uint32_t fy) {
  const __m128i down = FilterDown(topPair, bottomPair, fy);
  const __m128i wx = FilterWeights(fx);
  __m128i high = _mm_mullo_epi16(_mm_srli_epi16(down, 8), wx);
  __m128i low = _mm_mullo_epi16(_mm_and_si128(down, _mm_set1_epi16(255)), wx);
  high = _mm_add_epi16(high, _mm_srli_si128(high, 8));
  low = _mm_add_epi16(low, _mm_srli_si128(low, 8));
  const __m128i sum =
      _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(high, _mm_srli_epi16(low, 8)), _mm_set1_epi16(128)), 8);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}

// LinearTexel for four texels that are all inside the texture, at p and
// p + 1 on this row and the next (`pitch` texels on).
inline uint32_t InsideLinearTexel(const uint32_t* p, int32_t pitch, uint32_t fx, uint32_t fy) {
  return FilterFour(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + pitch)), fx, fy);
}
#endif

#if defined(__SSE2__)
// LinearTexel for texels whose four neighbours reach past the texture: the
// four are found by the stage's addressing, then filtered as inside; out
// of the hot loop, for the few texels it takes.
[[gnu::noinline]] uint32_t OutsideLinearTexel(const RasterStage& stage, int64_t su, int64_t sv) {
  const Soft3DTexture& texture = *stage.mTexture;
  const int32_t w = texture.GetWidth(), h = texture.GetHeight();
  const int64_t tu = su >> 8, tv = sv >> 8;
  const int64_t x0 = tu >> 8, y0 = tv >> 8;
  const auto address = [](int64_t i, int32_t n, uint32_t mode) {
    if (mode == kAddressClamp) return static_cast<int32_t>(i < 0 ? 0 : (i >= n ? n - 1 : i));
    return Address(i, n, mode);
  };
  const int32_t ax = address(x0, w, stage.mAddressU), bx = address(x0 + 1, w, stage.mAddressU);
  const int32_t ay = address(y0, h, stage.mAddressV), by = address(y0 + 1, h, stage.mAddressV);
  const uint32_t* top = texture.GetArgbRow(ay);
  const uint32_t* bottom = texture.GetArgbRow(by);
  const auto pair = [](uint32_t left, uint32_t right) {
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(left)), _mm_cvtsi32_si128(static_cast<int>(right)));
  };
  return FilterFour(pair(top[ax], top[bx]), pair(bottom[ax], bottom[bx]), static_cast<uint32_t>(tu & 255),
                    static_cast<uint32_t>(tv & 255));
}
#endif

#if defined(__SSE2__)
// The widest piece LinearTexelsAlongRow takes, in pixels.
constexpr int32_t kAlongRowPiece = 64;

// LinearTexels for a piece of a span that runs along one texture row (the
// picture scaled, not turned: v does not change) magnified or one to one,
// with every texel's four neighbours inside: the filter's first pass, down
// the two rows, is the same for a texel column wherever the span meets it,
// so it is taken once per column instead of once per pixel. The same sums
// as InsideLinearTexelPair, so the same pixels.
// False, doing nothing, where the columns read in pairs would pass the
// row's end.
inline bool LinearTexelsAlongRow(const uint32_t* top, int32_t pitch, uint32_t fy, int64_t u, int64_t du,
                                 int32_t count, uint32_t* out) {
  const int64_t last = u + du * (count - 1);
  const int64_t first = std::min(u, last) >> 16;
  const int32_t columns = static_cast<int32_t>((std::max(u, last) >> 16) - first) + 2;
  if (first + ((columns + 1) & ~1) > pitch) return false;
  // Two columns a vector: the left one's four channels, then the right's.
  alignas(16) uint64_t down[kAlongRowPiece + 4];
  for (int32_t c = 0; c < columns; c += 2)
    _mm_store_si128(reinterpret_cast<__m128i*>(down + c), FilterDown(top + first + c, pitch, fy));
  const auto pair = [&](int64_t tu) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(down + ((tu >> 16) - first)));
  };
  const __m128i byte = _mm_set1_epi16(255);
  for (int32_t i = 0; i < count; i += 2, u += 2 * du) {
    const int64_t u1 = i + 1 < count ? u + du : u;
    const __m128i d0 = pair(u), d1 = pair(u1);
    const __m128i left = _mm_unpacklo_epi64(d0, d1), right = _mm_unpackhi_epi64(d0, d1);
    const uint32_t fx0 = static_cast<uint32_t>((u >> 8) & 255), fx1 = static_cast<uint32_t>((u1 >> 8) & 255);
    const __m128i nearWeight = FourAndFour(256 - fx0, 256 - fx1), farWeight = FourAndFour(fx0, fx1);
    const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(left, 8), nearWeight),
                                       _mm_mullo_epi16(_mm_srli_epi16(right, 8), farWeight));
    const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(left, byte), nearWeight),
                                      _mm_mullo_epi16(_mm_and_si128(right, byte), farWeight));
    const __m128i sum =
        _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(high, _mm_srli_epi16(low, 8)), _mm_set1_epi16(128)), 8);
    const __m128i packed = _mm_packus_epi16(sum, sum);
    if (i + 1 < count) _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), packed);
    else out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(packed));
  }
  return true;
}
#endif

// `count` bilinear texels along a span from (su, sv) by (du, dv); su and sv
// are left past the last. Texels whose four neighbours lie inside the
// texture take the direct filter, the rest the addressed one.
inline void LinearTexels(const RasterStage& stage, int64_t& su, int64_t& sv, int64_t du, int64_t dv, int32_t count,
                         uint32_t* out, bool wideRows) {
  int64_t u = su, v = sv;
#if defined(__SSE2__)
  const Soft3DTexture& texture = *stage.mTexture;
  const int32_t w = texture.GetWidth();
  const uint64_t lastX = static_cast<uint64_t>(w) - 1, lastY = static_cast<uint64_t>(texture.GetHeight()) - 1;
  const uint32_t* texels = texture.GetArgbRow(0);
  const auto inside = [&](int64_t tu, int64_t tv) {
    return static_cast<uint64_t>(tu >> 16) < lastX && static_cast<uint64_t>(tv >> 16) < lastY;
  };
  const auto at = [&](int64_t tu, int64_t tv) { return texels + (tv >> 16) * w + (tu >> 16); };
  const auto fraction = [](int64_t t) { return static_cast<uint32_t>((t >> 8) & 255); };
#endif
  // Texels i .. end - 1, from (u, v) on.
  const auto general = [&](int32_t i, int32_t end) {
    while (i < end) {
#if defined(__SSE2__)
      if (inside(u, v)) {
        const int64_t u1 = u + du, v1 = v + dv;
        if (i + 1 < end && inside(u1, v1)) {
          _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i),
                           InsideLinearTexelPair(at(u, v), at(u1, v1), w, fraction(u), fraction(v), fraction(u1),
                                                 fraction(v1)));
          i += 2;
          u = u1 + du;
          v = v1 + dv;
          continue;
        }
        out[i] = InsideLinearTexel(at(u, v), w, fraction(u), fraction(v));
      } else {
        out[i] = OutsideLinearTexel(stage, u, v);
      }
#else
      out[i] = LinearTexel(stage, u, v);
#endif
      ++i;
      u += du;
      v += dv;
    }
  };
#if defined(__SSE2__)
  // Along one texture row, magnified: the texels whose four neighbours lie
  // inside are one run (u only grows, or only shrinks), filtered a column
  // at a time; the few before and after it the general way.
  // On the row's texel centres (a picture stretched across only) there is
  // no filter down, so the row below is not read, not even past the last
  // row: the wide kernel blends neighbours across.
  const uint64_t rowIndex = static_cast<uint64_t>(v >> 16);
  const uint32_t fy = static_cast<uint32_t>((v >> 8) & 255);
  const bool across = fy == 0 && wideRows && w < 32768;
  const bool lastRow = rowIndex == lastY;
  if (dv == 0 && count >= 4 && du >= -65536 && du <= 65536 && (rowIndex < lastY || (lastRow && across))) {
    const auto columnInside = [&](int64_t tu) { return static_cast<uint64_t>(tu >> 16) < lastX; };
    int32_t first = 0, end = count;
    while (first < count && !columnInside(u + du * first)) ++first;
    while (end > first && !columnInside(u + du * (end - 1))) --end;
    const int32_t run = end - first;
    if (run >= 4) {
      const int64_t runStart = u + du * first;
      const uint32_t* row = texels + (v >> 16) * w;
      int32_t done = across ? wide::BlendAcrossRow(row, static_cast<int32_t>(runStart), static_cast<int32_t>(du), run,
                                                   out + first)
                            : 0;
      while (!lastRow && done < run) {
        const int32_t n = std::min(kAlongRowPiece, run - done);
        if (!LinearTexelsAlongRow(row, w, fy, runStart + du * done, du, n, out + first + done)) break;
        done += n;
      }
      const int64_t u0 = u;
      general(0, first);
      u = u0 + du * (first + done);
      general(first + done, count);
      su = u;
      return;
    }
  }
#endif
  general(0, count);
  su = u;
  sv = v;
}

// The texel colour (a, r, g, b) at fixed-point texture coordinates.
inline uint32_t SampleArgb(const RasterStage& stage, int64_t su, int64_t sv, bool magnify) {
  const uint32_t filter = magnify ? stage.mMagFilter : stage.mMinFilter;
  return filter == kFilterLinear ? LinearTexel(stage, su, sv) : NearestTexel(stage, su, sv);
}

int32_t Operate(uint32_t op, int32_t a, int32_t b) {
  switch (op) {
    case kOpSelectArg1: return a;
    case kOpSelectArg2: return b;
    case kOpModulate: return (a * b + 127) / 255;
    case kOpModulate2x: return std::min(255, (2 * a * b + 127) / 255);
    case kOpModulate4x: return std::min(255, (4 * a * b + 127) / 255);
    case kOpAdd: return std::min(255, a + b);
    case kOpAddSigned: return Clamp255(a + b - 128);
    default: return a;
  }
}

int32_t BlendFactor(uint32_t factor, int32_t channel, const int32_t src[4], const int32_t dst[3]) {
  switch (factor) {
    case kBlendZero: return 0;
    case kBlendOne: return 255;
    case kBlendSrcColor: return src[channel + 1];
    case kBlendInvSrcColor: return 255 - src[channel + 1];
    case kBlendSrcAlpha: return src[0];
    case kBlendInvSrcAlpha: return 255 - src[0];
    case kBlendDestAlpha: return 255;  // targets keep no alpha
    case kBlendInvDestAlpha: return 0;
    case kBlendDestColor: return dst[channel];
    case kBlendInvDestColor: return 255 - dst[channel];
    default: return 0;
  }
}

// The attributes in one array: diffuse a, r, g, b, specular r, g, b, u0, v0, u1, v1.
constexpr int kAttributes = 11;

void Attributes(const RasterVertex& v, double out[kAttributes]) {
  for (int i = 0; i < 4; ++i) out[i] = v.mDiffuse[i];
  for (int i = 0; i < 3; ++i) out[4 + i] = v.mSpecular[i];
  out[7] = v.mU[0];
  out[8] = v.mV[0];
  out[9] = v.mU[1];
  out[10] = v.mV[1];
}

[[gnu::always_inline]] inline int32_t ToChannel(double v) {
  if (!(v == v)) return 0;
  // Not negative, so truncation is the floor.
  return static_cast<int32_t>(std::clamp(v + 0.5, 0.0, 255.0));
}

// The stretched-row kernels step u in 32-bit lanes: u, and its steps across
// a span, stay below this.
constexpr int64_t kAcrossLimit = int64_t{1} << 30;

// One span's interpolation: colours by double steps, texture coordinates by
// fixed-point steps.
struct SpanValues {
  double mColor[7];      // diffuse a, r, g, b, specular r, g, b
  double mColorStep[7];
  bool mColorVaries = false;
  int64_t mTex[2][2];    // stage, u or v
  int64_t mTexStep[2][2];
  // The stretched-row kernel of the triangle's spans and its settings but
  // the row and u, found at the first span that could take it.
  enum class Across : uint8_t { kUnknown, kNone, kReady };
  Across mAcross = Across::kUnknown;
  scaled::AcrossKernel mAcrossKernel = nullptr;
  scaled::AcrossSpan mAcrossSpan;
  int32_t mAcrossLongest = 0;
};

// What a specialised span does with the target pixel.
enum class SpanBlend {
  kReplace,   // no blending, or one / zero
  kAlpha,     // source alpha / inverse source alpha
  kAlphaAdd,  // source alpha / one
  kAdd,       // one / one
  kMultiply,  // zero / source colour
  kMultiply2x,  // destination colour / source colour: twice the product
  kKeep,      // zero / one: the target stays as it is
};

// How a kernel reaches the target's pixels: in place, widened from 5-6-5,
// 5-5-5 or 24 bits and packed back, or not at all.
enum class Packing { kXrgb, kRgb565, kRgb555, kRgb888, kNone };

class Shader {
 public:
  // colorVaries: the vertex colours differ, so spans step them.
  Shader(const RasterState& state, const Target& target, bool magnify0, bool magnify1, bool colorVaries)
      : mState(state), mTarget(target), mMagnify{magnify0, magnify1}, mColorVaries(colorVaries) {
    const uint32_t flawed[3][3] = {{kFlawAlphaBlend, kBlendSrcAlpha, kBlendInvSrcAlpha},
                                   {kFlawAdditiveBlend, kBlendOne, kBlendOne},
                                   {kFlawAlphaAddBlend, kBlendSrcAlpha, kBlendOne}};
    mSrcBlend = state.mSrcBlend;
    mDestBlend = state.mDestBlend;
    for (const auto& f : flawed)
      if ((state.mFlaws & f[0]) != 0 && mSrcBlend == f[1] && mDestBlend == f[2]) {
        mSrcBlend = kBlendZero;
        mDestBlend = kBlendOne;
      }
    for (uint32_t s = 0; s < 2; ++s) {
      const RasterStage& st = state.mStages[s];
      mSamples[s] = st.mTexture != nullptr && (st.mColorArg1 == kArgTexture || st.mColorArg2 == kArgTexture ||
                                               st.mAlphaArg1 == kArgTexture || st.mAlphaArg2 == kArgTexture);
      mSet[s] = std::min<uint32_t>(st.mTexCoordIndex, 1);
    }
    mAlphaOp0 = state.mStages[0].mAlphaOp;
    if (mAlphaOp0 == kOpModulate && (state.mFlaws & kFlawAlphaModulate) != 0) mAlphaOp0 = kOpSelectArg1;
    mAlphaOp1 = state.mStages[1].mAlphaOp;
    if (mAlphaOp1 == kOpModulate && (state.mFlaws & kFlawAlphaModulate) != 0) mAlphaOp1 = kOpSelectArg1;
    mRgb565 = target.mBytes == 2 && target.mChannels[0].mMask == 0xF800u && target.mChannels[1].mMask == 0x07E0u &&
              target.mChannels[2].mMask == 0x001Fu;
    mXrgb = target.mBytes == 4 && target.mChannels[0].mMask == 0xFF0000u && target.mChannels[1].mMask == 0xFF00u &&
            target.mChannels[2].mMask == 0xFFu;
    const bool rgb888 = target.mBytes == 3 && target.mChannels[0].mMask == 0xFF0000u &&
                        target.mChannels[1].mMask == 0xFF00u && target.mChannels[2].mMask == 0xFFu;
    const bool rgb555 = target.mBytes == 2 && target.mChannels[0].mMask == 0x7C00u &&
                        target.mChannels[1].mMask == 0x03E0u && target.mChannels[2].mMask == 0x001Fu;
    mPacking = mXrgb     ? Packing::kXrgb
               : mRgb565 ? Packing::kRgb565
               : rgb555  ? Packing::kRgb555
               : rgb888  ? Packing::kRgb888
                         : Packing::kNone;
    // The common case: one stage, texture times the vertex colour.
    const RasterStage& s0 = state.mStages[0];
    const auto isCurrent = [](uint32_t a) { return a == kArgCurrent || a == kArgDiffuse; };
    const bool oneStage =
        state.mStages[1].mColorOp == kOpDisable && !state.mSpecular && (state.mFlaws & kFlawNoise) == 0;
    const bool textureAlpha = (mAlphaOp0 == kOpModulate && s0.mAlphaArg1 == kArgTexture && isCurrent(s0.mAlphaArg2)) ||
                              (mAlphaOp0 == kOpSelectArg1 && s0.mAlphaArg1 == kArgTexture);
    mSimple = oneStage && textureAlpha &&
              ((s0.mColorOp == kOpModulate && s0.mColorArg1 == kArgTexture && isCurrent(s0.mColorArg2)) ||
               (s0.mColorOp == kOpSelectArg1 && s0.mColorArg1 == kArgTexture));
    // The colour drawing modes: the colour is the vertex colour (squared,
    // when modulated with itself), the alpha the texture's.
    mDiffuseColor = oneStage && textureAlpha && s0.mColorArg1 == kArgDiffuse &&
                    ((s0.mColorOp == kOpModulate && isCurrent(s0.mColorArg2)) || s0.mColorOp == kOpSelectArg1);
    mModulateColor = s0.mColorOp == kOpModulate;
    mModulateAlpha = mAlphaOp0 == kOpModulate;
    mAlphaBlend = state.mBlend && mSrcBlend == kBlendSrcAlpha && mDestBlend == kBlendInvSrcAlpha;
    mWide = !state.mNarrowVectors && wide::Available();
    ChooseKernel();
  }

  // Whether spans shade alike through this shader and the other (one made
  // for another triangle of the same draw).
  bool SameShading(const Shader& other) const {
    return mKernel == other.mKernel && mMagnify[0] == other.mMagnify[0] && mMagnify[1] == other.mMagnify[1] &&
           mColorVaries == other.mColorVaries;
  }

  // Pixels x0..x1 of row y.
  void ShadeSpan(int32_t y, int32_t x0, int32_t x1, SpanValues& v) const {
    if (mKernel != nullptr) {
      (this->*mKernel)(y, x0, x1, v);
      return;
    }
    GenericSpan(y, x0, x1, v);
  }

 private:
  // The reference pipeline, a pixel at a time.
  void GenericSpan(int32_t y, int32_t x0, int32_t x1, SpanValues& v) const {
    int32_t diffuse[4], specular[3];
    for (int i = 0; i < 4; ++i) diffuse[i] = ToChannel(v.mColor[i]);
    for (int i = 0; i < 3; ++i) specular[i] = ToChannel(v.mColor[4 + i]);
    if (!mState.mReferenceSpans && CopySpan(y, x0, x1, v, diffuse)) return;
    for (int32_t x = x0; x <= x1; ++x) {
      if (v.mColorVaries && x != x0) {
        for (int i = 0; i < 7; ++i) v.mColor[i] += v.mColorStep[i];
        for (int i = 0; i < 4; ++i) diffuse[i] = ToChannel(v.mColor[i]);
        for (int i = 0; i < 3; ++i) specular[i] = ToChannel(v.mColor[4 + i]);
      }
      uint32_t texel[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
      for (int s = 0; s < 2; ++s)
        if (mSamples[s]) {
          const int set = static_cast<int>(mSet[s]);
          texel[s] = SampleArgb(mState.mStages[s], v.mTex[set][0], v.mTex[set][1], mMagnify[s]);
        }
      for (int set = 0; set < 2; ++set) {
        v.mTex[set][0] += v.mTexStep[set][0];
        v.mTex[set][1] += v.mTexStep[set][1];
      }
      int32_t current[4];
      if (mSimple) {
        Unpack(texel[0], current);
        if (mModulateColor)
          for (int i = 1; i < 4; ++i) current[i] = (current[i] * diffuse[i] + 127) / 255;
        if (mModulateAlpha) current[0] = (current[0] * diffuse[0] + 127) / 255;
      } else {
        Combine(texel, diffuse, specular, current);
      }
      Write(x, y, current);
    }
  }

  using Kernel = void (Shader::*)(int32_t, int32_t, int32_t, SpanValues&) const;

  // The specialised span for the common state: one textured stage, times
  // the vertex colour or not, onto an X8R8G8B8 or R5G6B5 target with one of
  // the usual blends. Null when the state is any other, or the reference is
  // asked for.
  void ChooseKernel() {
    mKernel = nullptr;
    // Without a texture the stage reads white texels: the vertex colour.
    if (mState.mReferenceSpans || !(mSimple || (mDiffuseColor && !mColorVaries)) || mPacking == Packing::kNone ||
        (!mSamples[0] && mState.mStages[0].mTexture != nullptr))
      return;
    SpanBlend blend;
    if (!mState.mBlend || (mSrcBlend == kBlendOne && mDestBlend == kBlendZero)) blend = SpanBlend::kReplace;
    else if (mSrcBlend == kBlendSrcAlpha && mDestBlend == kBlendInvSrcAlpha) blend = SpanBlend::kAlpha;
    else if (mSrcBlend == kBlendSrcAlpha && mDestBlend == kBlendOne) blend = SpanBlend::kAlphaAdd;
    else if (mSrcBlend == kBlendOne && mDestBlend == kBlendOne) blend = SpanBlend::kAdd;
    else if (mSrcBlend == kBlendZero && mDestBlend == kBlendSrcColor) blend = SpanBlend::kMultiply;
    else if (mSrcBlend == kBlendDestColor && mDestBlend == kBlendSrcColor) blend = SpanBlend::kMultiply2x;
    else if (mSrcBlend == kBlendZero && mDestBlend == kBlendOne) blend = SpanBlend::kKeep;
    else return;
    const RasterStage& stage = mState.mStages[0];
    const bool linear = (mMagnify[0] ? stage.mMagFilter : stage.mMinFilter) == kFilterLinear;
    switch (mPacking) {
      case Packing::kXrgb: mKernel = PickKernel<SpanBlend::kReplace, Packing::kXrgb>(blend, linear); break;
      case Packing::kRgb565: mKernel = PickKernel<SpanBlend::kReplace, Packing::kRgb565>(blend, linear); break;
      case Packing::kRgb555: mKernel = PickKernel<SpanBlend::kReplace, Packing::kRgb555>(blend, linear); break;
      case Packing::kRgb888: mKernel = PickKernel<SpanBlend::kReplace, Packing::kRgb888>(blend, linear); break;
      case Packing::kNone: break;
    }
  }

  // The kernel for the blend, walking the enumeration at compile time.
  template <SpanBlend kBlend, Packing kPacking>
  Kernel PickKernel(SpanBlend blend, bool linear) const {
    if (blend == kBlend) {
      if (linear)
        return mColorVaries ? &Shader::RowKernel<true, true, kBlend, kPacking>
                            : &Shader::RowKernel<true, false, kBlend, kPacking>;
      return mColorVaries ? &Shader::RowKernel<false, true, kBlend, kPacking>
                          : &Shader::RowKernel<false, false, kBlend, kPacking>;
    }
    if constexpr (kBlend != SpanBlend::kKeep)
      return PickKernel<static_cast<SpanBlend>(static_cast<int>(kBlend) + 1), kPacking>(blend, linear);
    return nullptr;
  }

  // The widest span a 16- or 24-bit kernel takes; wider ones go the
  // generic way.
  static constexpr int32_t kWideSpan = 2048;

  // The span onto the target: X8R8G8B8 pixels in place, or 16- and 24-bit
  // ones widened to X8R8G8B8 as the generic pipeline reads them, shaded, and
  // packed back as it writes them, so a pixel left as it was packs back to
  // itself. The unused top bit of a 5-5-5 pixel rides in the unused top
  // byte, which the kernels keep where they do not write and clear where
  // they do, as the generic pipeline keeps or clears the bit.
  template <bool kLinear, bool kVarying, SpanBlend kBlend, Packing kPacking>
  void RowKernel(int32_t y, int32_t x0, int32_t x1, SpanValues& v) const {
    const int32_t count = x1 - x0 + 1;
    if constexpr (kPacking == Packing::kXrgb) {
      ShadeInto<kLinear, kVarying, kBlend>(mTarget.At(x0, y), count, v);
    } else {
      if (count > kWideSpan) {
        GenericSpan(y, x0, x1, v);
        return;
      }
      uint8_t* at = mTarget.At(x0, y);
      uint32_t wide[kWideSpan];
      constexpr size_t kBytes = kPacking == Packing::kRgb888 ? 3 : 2;
      for (int32_t i = 0; i < count; ++i) {
        uint32_t p = 0;
        std::memcpy(&p, at + static_cast<size_t>(i) * kBytes, kBytes);
        if constexpr (kPacking == Packing::kRgb565) {
          const uint32_t r = p >> 11, g = (p >> 5) & 63u, b = p & 31u;
          p = (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
        } else if constexpr (kPacking == Packing::kRgb555) {
          const uint32_t r = (p >> 10) & 31u, g = (p >> 5) & 31u, b = p & 31u;
          p = (p & 0x8000u) << 16 | (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
        }
        wide[i] = p;
      }
      ShadeInto<kLinear, kVarying, kBlend>(reinterpret_cast<uint8_t*>(wide), count, v);
      for (int32_t i = 0; i < count; ++i) {
        uint32_t p = wide[i];
        if constexpr (kPacking == Packing::kRgb565)
          p = (p >> 19 & 31u) << 11 | (p >> 10 & 63u) << 5 | (p >> 3 & 31u);
        else if constexpr (kPacking == Packing::kRgb555)
          p = (p >> 16 & 0x8000u) | (p >> 19 & 31u) << 10 | (p >> 11 & 31u) << 5 | (p >> 3 & 31u);
        std::memcpy(at + static_cast<size_t>(i) * kBytes, &p, kBytes);
      }
    }
  }

  // Gives exactly the generic path's pixels for its states: the same
  // sampling, rounding and blending, with the choices made once per span.
  // `out` is the span's first X8R8G8B8 pixel.
  template <bool kLinear, bool kVarying, SpanBlend kBlend>
  void ShadeInto(uint8_t* out, int32_t count, SpanValues& v) const {
    if constexpr (kBlend == SpanBlend::kKeep) {
      // The colour stays; the write clears the unused top byte.
      for (int32_t i = 0; i < count; ++i, out += 4) {
        uint32_t p;
        std::memcpy(&p, out, 4);
        p &= 0xFFFFFFu;
        std::memcpy(out, &p, 4);
      }
      return;
    }
    if (!mSamples[0]) {
      static constexpr uint32_t kWhite[8] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
      if (kVarying) ShadeRow<kVarying, kBlend>(out, count, v, [](int32_t) { return ~0u; });
      else DirectRow<kBlend>(out, count, v, kWhite, 0);
      return;
    }
    const RasterStage& stage = mState.mStages[0];
    const int set = static_cast<int>(mSet[0]);
    const int64_t su = v.mTex[set][0], sv = v.mTex[set][1];
    const int64_t du = v.mTexStep[set][0], dv = v.mTexStep[set][1];
    // Texels one to one along a texture row, each at its centre (or, for
    // nearest sampling, anywhere in it): the row is read straight through.
    if (du == 65536 && dv == 0 && (!kLinear || (((su >> 8) & 255) == 0 && ((sv >> 8) & 255) == 0))) {
      const int64_t tx = kLinear ? su >> 16 : (su - 128 + 32768) >> 16;
      const int64_t ty = kLinear ? sv >> 16 : (sv - 128 + 32768) >> 16;
      const Soft3DTexture& texture = *stage.mTexture;
      if (tx >= 0 && ty >= 0 && ty < texture.GetHeight() && tx + count <= texture.GetWidth()) {
        const uint32_t* row = texture.GetArgbRow(static_cast<int32_t>(ty)) + tx;
        if (kVarying) ShadeRow<kVarying, kBlend>(out, count, v, [row](int32_t i) { return row[i]; });
        else DirectRow<kBlend>(out, count, v, row, 1);
        return;
      }
    }
    if constexpr (kLinear && !kVarying) {
      if (StretchedAcross<kBlend>(out, count, v, stage, su, sv, du)) return;
    }
    int64_t u = su, w = sv;
    if constexpr (kLinear) {
      // Filtered ahead a piece at a time, then shaded as a row of texels;
      // pieces as long as a window's row keep the set-ups few.
      constexpr int32_t kPiece = 512;
      uint32_t texels[kPiece];
      if constexpr (!kVarying) {
        for (int32_t from = 0; from < count; from += kPiece) {
          const int32_t n = std::min(kPiece, count - from);
          LinearTexels(stage, u, w, du, dv, n, texels, mWide);
          DirectRow<kBlend>(out + static_cast<size_t>(from) * 4, n, v, texels, 1);
        }
      } else {
        ShadeRow<kVarying, kBlend>(out, count, v, [&](int32_t i) {
          if (i % kPiece == 0) LinearTexels(stage, u, w, du, dv, std::min(kPiece, count - i), texels, mWide);
          return texels[i % kPiece];
        });
      }
      return;
    }
    if constexpr (!kVarying) {
      constexpr int32_t kPiece = 64;
      uint32_t texels[kPiece];
      for (int32_t from = 0; from < count; from += kPiece) {
        const int32_t n = std::min(kPiece, count - from);
        for (int32_t i = 0; i < n; ++i, u += du, w += dv) texels[i] = NearestTexel(stage, u, w);
        DirectRow<kBlend>(out + static_cast<size_t>(from) * 4, n, v, texels, 1);
      }
      return;
    }
    ShadeRow<kVarying, kBlend>(out, count, v, [&](int32_t) {
      const uint32_t t = NearestTexel(stage, u, w);
      u += du;
      w += dv;
      return t;
    });
  }

  // A bilinear span along one texture row at its texel centres (a picture
  // stretched across, not down): filtered and blended in one pass by the
  // stretched-row kernels, which hold the columns inside the row. False,
  // doing nothing, where the span is not one, or its columns reach past
  // the row's ends under another addressing than the clamp's.
  template <SpanBlend kBlend>
  bool StretchedAcross(uint8_t* out, int32_t count, SpanValues& v, const RasterStage& stage, int64_t su, int64_t sv,
                       int64_t du) const {
    if constexpr (kBlend == SpanBlend::kMultiply2x || kBlend == SpanBlend::kKeep) {
      return false;
    } else {
      if (v.mAcross == SpanValues::Across::kUnknown) PrepareAcross<kBlend>(v, stage);
      if (v.mAcross != SpanValues::Across::kReady) return false;
      const Soft3DTexture& texture = *stage.mTexture;
      const int64_t y = sv >> 16;
      // Every pixel's u, and those of the lanes past the last, in 31 bits.
      if (((sv >> 8) & 255) != 0 || y < 0 || y >= texture.GetHeight() || su <= -kAcrossLimit || su >= kAcrossLimit ||
          count > v.mAcrossLongest)
        return false;
      if (stage.mAddressU != kAddressClamp) {
        // The clamp's columns are the mirror's one texel past either end,
        // and any addressing's inside.
        const int64_t a = su >> 16, b = (su + du * (count - 1)) >> 16;
        const int64_t margin = stage.mAddressU == kAddressMirror ? 1 : 0;
        if (std::min(a, b) < -margin || std::max(a, b) > texture.GetWidth() - 2 + margin) return false;
      }
      v.mAcrossSpan.mRow = texture.GetArgbRow(static_cast<int32_t>(y));
      v.mAcrossSpan.mU = static_cast<int32_t>(su);
      v.mAcrossKernel(v.mAcrossSpan, out, count);
      return true;
    }
  }

  // What StretchedAcross needs that is the same for all of a triangle's
  // spans (one colour, one texture step): found once, at its first span.
  template <SpanBlend kBlend>
  void PrepareAcross(SpanValues& v, const RasterStage& stage) const {
    v.mAcross = SpanValues::Across::kNone;
    const Soft3DTexture& texture = *stage.mTexture;
    const int set = static_cast<int>(mSet[0]);
    const int64_t du = v.mTexStep[set][0];
    if (v.mTexStep[set][1] != 0 || mDiffuseColor || texture.GetWidth() >= 32768 || du <= -kAcrossLimit ||
        du >= kAcrossLimit)
      return;
    // The longest span whose steps, and those of the lanes past its end,
    // stay below the limit.
    v.mAcrossLongest = du == 0 ? std::numeric_limits<int32_t>::max()
                               : static_cast<int32_t>((kAcrossLimit - 1) / (du < 0 ? -du : du) - 8);
    scaled::AcrossSpan& span = v.mAcrossSpan;
    span.mWidth = texture.GetWidth();
    span.mDu = static_cast<int32_t>(du);
    for (int i = 0; i < 4; ++i) span.mColor[i] = static_cast<uint32_t>(ToChannel(v.mColor[i]));
    // (t x 255 + 127) / 255 is t: white modulates nothing.
    const bool white = span.mColor[0] == 255 && span.mColor[1] == 255 && span.mColor[2] == 255 && span.mColor[3] == 255;
    span.mModulateColor = mModulateColor && !white;
    span.mModulateAlpha = mModulateAlpha && !white;
    scaled::ScaledBlend blend = kBlend == SpanBlend::kAlpha      ? scaled::ScaledBlend::kAlpha
                                : kBlend == SpanBlend::kAlphaAdd ? scaled::ScaledBlend::kAlphaAdd
                                : kBlend == SpanBlend::kAdd      ? scaled::ScaledBlend::kAdd
                                : kBlend == SpanBlend::kMultiply ? scaled::ScaledBlend::kMultiply
                                                                 : scaled::ScaledBlend::kReplace;
    // Opaque texels at their own alpha blend as they are copied.
    if (blend == scaled::ScaledBlend::kAlpha && texture.IsOpaque() && (!span.mModulateAlpha || span.mColor[0] == 255))
      blend = scaled::ScaledBlend::kReplace;
    v.mAcrossKernel = scaled::ChooseAcross(blend, mWide, span.mModulateColor || span.mModulateAlpha);
    if (v.mAcrossKernel != nullptr) v.mAcross = SpanValues::Across::kReady;
  }

  // (x + 127) / 255 without a division, exact for x up to 65663.
  static uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
  }

  // A span of one colour reading a texture row straight through (or, with
  // step 0, eight texels again and again), eight pixels at a time in loops
  // the compiler can vectorise: eight opaque unmodulated texels are stored
  // as they are, eight clear ones skipped.
  template <SpanBlend kBlend>
  void DirectRow(uint8_t* out, int32_t count, const SpanValues& v, const uint32_t* row, int32_t step) const {
    uint32_t d[4];
    for (int i = 0; i < 4; ++i) d[i] = static_cast<uint32_t>(ToChannel(v.mColor[i]));
    bool modulateColor = mModulateColor, modulateAlpha = mModulateAlpha;
    if (d[0] == 255 && d[1] == 255 && d[2] == 255 && d[3] == 255) modulateColor = modulateAlpha = false;
    if (mDiffuseColor) {
      // The texels' colour replaced by the vertex colour, as the generic
      // stage computes it, and left unmodulated.
      const auto channel = [&](int k) { return mModulateColor ? Div255(d[k] * d[k]) : d[k]; };
      const uint32_t rgb = channel(1) << 16 | channel(2) << 8 | channel(3);
      constexpr int32_t kPiece = 64;
      uint32_t texels[kPiece];
      for (int32_t from = 0; from < count; from += kPiece) {
        const int32_t n = std::min(kPiece, count - from);
        for (int32_t k = 0; k < n; ++k) texels[k] = (row[(from + k) * step] & 0xFF000000u) | rgb;
        Chunks<kBlend>(out + static_cast<size_t>(from) * 4, n, texels, 1, d, false, modulateAlpha);
      }
      return;
    }
    Chunks<kBlend>(out, count, row, step, d, modulateColor, modulateAlpha);
  }

  // ChunkRow, in AVX2 where the processor has it.
  template <SpanBlend kBlend>
  void Chunks(uint8_t* out, int32_t count, const uint32_t* row, int32_t step, const uint32_t d[4],
              bool modulateColor, bool modulateAlpha) const {
    constexpr wide::WideBlend kWide = kBlend == SpanBlend::kAlpha      ? wide::WideBlend::kAlpha
                                      : kBlend == SpanBlend::kAlphaAdd ? wide::WideBlend::kAlphaAdd
                                      : kBlend == SpanBlend::kAdd      ? wide::WideBlend::kAdd
                                      : kBlend == SpanBlend::kMultiply ? wide::WideBlend::kMultiply
                                                                       : wide::WideBlend::kReplace;
    if constexpr (kBlend != SpanBlend::kMultiply2x && kBlend != SpanBlend::kKeep) {
      if (mWide && count > 0) {
        const int32_t done = wide::ShadeEights(kWide, out, count, row, step, d, modulateColor, modulateAlpha);
        out += static_cast<size_t>(done) * 4;
        row += done * step;
        count -= done;
      }
    }
    ChunkRow<kBlend>(out, count, row, step, d, modulateColor, modulateAlpha);
  }

  // DirectRow's pixels once the colour and modulation are settled.
  template <SpanBlend kBlend>
  static void ChunkRow(uint8_t* out, int32_t count, const uint32_t* row, int32_t step, const uint32_t d[4],
                       bool modulateColor, bool modulateAlpha) {
    int32_t i = 0;
    for (; i + 8 <= count; i += 8)
      Chunk<kBlend, 8>(row + i * step, out + static_cast<size_t>(i) * 4, d, modulateColor, modulateAlpha);
    const int32_t rest = count - i;
    if (rest == 1) {
      Chunk<kBlend, 1>(row + i * step, out + static_cast<size_t>(i) * 4, d, modulateColor, modulateAlpha);
    } else if (rest > 1) {
      // The last few as a chunk of eight padded with clear texels, whose
      // pixels are not copied back.
      uint32_t texels[8] = {0, 0, 0, 0, 0, 0, 0, 0}, pixels[8] = {0, 0, 0, 0, 0, 0, 0, 0};
      for (int32_t k = 0; k < rest; ++k) texels[k] = row[(i + k) * step];
      std::memcpy(pixels, out + static_cast<size_t>(i) * 4, static_cast<size_t>(rest) * 4);
      Chunk<kBlend, 8>(texels, reinterpret_cast<uint8_t*>(pixels), d, modulateColor, modulateAlpha);
      std::memcpy(out + static_cast<size_t>(i) * 4, pixels, static_cast<size_t>(rest) * 4);
    }
  }

#if defined(__SSE2__)
  // (x + 127) / 255 in each 16-bit lane, x up to 65025.
  // With t = x + 128: (t + (t >> 8)) >> 8 is (t x 257) >> 16, the high
  // half of one product.
  static __m128i Div255x8(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
  }

  // Four pixels at once, with the scalar Chunk's arithmetic in 16-bit lanes.
  template <SpanBlend kBlend>
  static void Chunk4(const uint32_t* t, uint8_t* out, __m128i tint, bool modulate) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    __m128i lo = _mm_unpacklo_epi8(src, zero), hi = _mm_unpackhi_epi8(src, zero);
    if (modulate) {
      lo = Div255x8(_mm_mullo_epi16(lo, tint));
      hi = Div255x8(_mm_mullo_epi16(hi, tint));
    }
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    __m128i result;
    if constexpr (kBlend == SpanBlend::kReplace) {
      result = _mm_and_si128(_mm_packus_epi16(lo, hi), rgb);
    } else if constexpr (kBlend == SpanBlend::kAlpha) {
      const __m128i alphaLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF);
      const __m128i alphaHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF);
      const __m128i n255 = _mm_set1_epi16(255);
      const __m128i dLo = _mm_unpacklo_epi8(old, zero), dHi = _mm_unpackhi_epi8(old, zero);
      const __m128i mixLo = Div255x8(_mm_add_epi16(_mm_mullo_epi16(lo, alphaLo),
                                                   _mm_mullo_epi16(dLo, _mm_sub_epi16(n255, alphaLo))));
      const __m128i mixHi = Div255x8(_mm_add_epi16(_mm_mullo_epi16(hi, alphaHi),
                                                   _mm_mullo_epi16(dHi, _mm_sub_epi16(n255, alphaHi))));
      const __m128i mixed = _mm_and_si128(_mm_packus_epi16(mixLo, mixHi), rgb);
      // A clear pixel is not written at all: its unused top byte stays.
      const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(_mm_packus_epi16(lo, hi), 24), zero);
      result = _mm_or_si128(_mm_and_si128(clear, old), _mm_andnot_si128(clear, mixed));
    } else if constexpr (kBlend == SpanBlend::kAlphaAdd) {
      const __m128i alphaLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF);
      const __m128i alphaHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF);
      const __m128i add = _mm_packus_epi16(Div255x8(_mm_mullo_epi16(lo, alphaLo)), Div255x8(_mm_mullo_epi16(hi, alphaHi)));
      result = _mm_and_si128(_mm_adds_epu8(old, add), rgb);
    } else if constexpr (kBlend == SpanBlend::kMultiply) {
      const __m128i dLo = _mm_unpacklo_epi8(old, zero), dHi = _mm_unpackhi_epi8(old, zero);
      result = _mm_and_si128(
          _mm_packus_epi16(Div255x8(_mm_mullo_epi16(lo, dLo)), Div255x8(_mm_mullo_epi16(hi, dHi))), rgb);
    } else {
      result = _mm_and_si128(_mm_adds_epu8(old, _mm_packus_epi16(lo, hi)), rgb);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), result);
  }
#endif

  template <SpanBlend kBlend, int kCount>
  static void Chunk(const uint32_t* t, uint8_t* out, const uint32_t d[4], bool modulateColor, bool modulateAlpha) {
#if defined(__SSE2__)
    if constexpr (kCount == 8) {
      const __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
      const __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 4));
      const __m128i top = _mm_set1_epi32(static_cast<int>(0xFF000000u));
      const bool opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_and_si128(t0, t1), top), top)) == 0xFFFF;
      if (!modulateColor && !modulateAlpha && (kBlend == SpanBlend::kReplace || (kBlend == SpanBlend::kAlpha && opaque))) {
        const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_and_si128(t0, rgb));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_and_si128(t1, rgb));
        return;
      }
      const bool clear = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_or_si128(t0, t1), top),
                                                           _mm_setzero_si128())) == 0xFFFF;
      if (kBlend == SpanBlend::kAlpha && clear) return;
    }
    constexpr bool kShortcutsTaken = kCount == 8;  // just above, in SSE2
#else
    constexpr bool kShortcutsTaken = false;
#endif
    if constexpr (!kShortcutsTaken) {
      uint32_t all = 0xFFFFFFFFu, any = 0;
      for (int k = 0; k < kCount; ++k) {
        all &= t[k];
        any |= t[k];
      }
      if (!modulateColor && !modulateAlpha &&
          (kBlend == SpanBlend::kReplace || (kBlend == SpanBlend::kAlpha && all >= 0xFF000000u))) {
        for (int k = 0; k < kCount; ++k) {
          const uint32_t p = t[k] & 0xFFFFFFu;
          std::memcpy(out + k * 4, &p, 4);
        }
        return;
      }
      if (kBlend == SpanBlend::kAlpha && any < 0x01000000u) return;
    }
#if defined(__SSE2__)
    // Twice the product overflows 16-bit lanes: that blend stays scalar.
    if constexpr (kCount % 4 == 0 && kBlend != SpanBlend::kMultiply2x) {
      // Lanes b, g, r, a of two pixels; 255 leaves a channel as it is.
      const auto m = [](bool on, uint32_t v) { return static_cast<short>(on ? v : 255u); };
      const __m128i tint = _mm_setr_epi16(m(modulateColor, d[3]), m(modulateColor, d[2]), m(modulateColor, d[1]),
                                          m(modulateAlpha, d[0]), m(modulateColor, d[3]), m(modulateColor, d[2]),
                                          m(modulateColor, d[1]), m(modulateAlpha, d[0]));
      for (int k = 0; k < kCount; k += 4) Chunk4<kBlend>(t + k, out + k * 4, tint, modulateColor || modulateAlpha);
      return;
    }
#endif
    uint32_t result[kCount];
    for (int k = 0; k < kCount; ++k) {
      uint32_t old;
      std::memcpy(&old, out + k * 4, 4);
      uint32_t a = t[k] >> 24, r = (t[k] >> 16) & 255u, g = (t[k] >> 8) & 255u, b = t[k] & 255u;
      if (modulateColor) {
        r = Div255(r * d[1]);
        g = Div255(g * d[2]);
        b = Div255(b * d[3]);
      }
      if (modulateAlpha) a = Div255(a * d[0]);
      const uint32_t dr = (old >> 16) & 255u, dg = (old >> 8) & 255u, db = old & 255u;
      if constexpr (kBlend == SpanBlend::kAlpha) {
        // A clear pixel is not written at all: its unused top byte stays.
        const uint32_t ia = 255 - a;
        const uint32_t p = Div255(r * a + dr * ia) << 16 | Div255(g * a + dg * ia) << 8 | Div255(b * a + db * ia);
        result[k] = a == 0 ? old : p;
      } else if constexpr (kBlend == SpanBlend::kAlphaAdd) {
        // (s a + d 255 + 127) / 255 is d + (s a + 127) / 255.
        result[k] = std::min(255u, dr + Div255(r * a)) << 16 | std::min(255u, dg + Div255(g * a)) << 8 |
                    std::min(255u, db + Div255(b * a));
      } else if constexpr (kBlend == SpanBlend::kAdd) {
        result[k] = std::min(255u, dr + r) << 16 | std::min(255u, dg + g) << 8 | std::min(255u, db + b);
      } else if constexpr (kBlend == SpanBlend::kMultiply) {
        result[k] = Div255(dr * r) << 16 | Div255(dg * g) << 8 | Div255(db * b);
      } else if constexpr (kBlend == SpanBlend::kMultiply2x) {
        result[k] = std::min(255u, (2 * dr * r + 127) / 255) << 16 | std::min(255u, (2 * dg * g + 127) / 255) << 8 |
                    std::min(255u, (2 * db * b + 127) / 255);
      } else {
        result[k] = r << 16 | g << 8 | b;
      }
    }
    std::memcpy(out, result, sizeof result);
  }

  // One span's pixels from the texels fetch(0), fetch(1), ... in order.
  template <bool kVarying, SpanBlend kBlend, typename Fetch>
  void ShadeRow(uint8_t* out, int32_t count, const SpanValues& v, Fetch fetch) const {
    double color[4];
    int32_t d[4];
    for (int i = 0; i < 4; ++i) {
      color[i] = v.mColor[i];
      d[i] = ToChannel(color[i]);
    }
    bool modulateColor = mModulateColor, modulateAlpha = mModulateAlpha;
    // (t x 255 + 127) / 255 is t: white modulates nothing.
    if (!kVarying && d[0] == 255 && d[1] == 255 && d[2] == 255 && d[3] == 255) modulateColor = modulateAlpha = false;
    for (int32_t i = 0; i < count; ++i, out += 4) {
      if (kVarying && i != 0) {
        for (int k = 0; k < 4; ++k) {
          color[k] += v.mColorStep[k];
          d[k] = ToChannel(color[k]);
        }
      }
      const uint32_t t = fetch(i);
      uint32_t a = t >> 24, r = (t >> 16) & 255u, g = (t >> 8) & 255u, b = t & 255u;
      if (modulateColor) {
        r = (r * static_cast<uint32_t>(d[1]) + 127) / 255;
        g = (g * static_cast<uint32_t>(d[2]) + 127) / 255;
        b = (b * static_cast<uint32_t>(d[3]) + 127) / 255;
      }
      if (modulateAlpha) a = (a * static_cast<uint32_t>(d[0]) + 127) / 255;
      if constexpr (kBlend == SpanBlend::kAlpha) {
        if (a == 0) continue;
      }
      if constexpr (kBlend != SpanBlend::kReplace) {
        if (kBlend != SpanBlend::kAlpha || a != 255) {
          uint32_t old;
          std::memcpy(&old, out, 4);
          const uint32_t dr = (old >> 16) & 255u, dg = (old >> 8) & 255u, db = old & 255u;
          if constexpr (kBlend == SpanBlend::kAlpha) {
            r = (r * a + dr * (255 - a) + 127) / 255;
            g = (g * a + dg * (255 - a) + 127) / 255;
            b = (b * a + db * (255 - a) + 127) / 255;
          } else if constexpr (kBlend == SpanBlend::kAlphaAdd) {
            r = std::min(255u, (r * a + dr * 255 + 127) / 255);
            g = std::min(255u, (g * a + dg * 255 + 127) / 255);
            b = std::min(255u, (b * a + db * 255 + 127) / 255);
          } else if constexpr (kBlend == SpanBlend::kMultiply) {
            r = (r * dr + 127) / 255;
            g = (g * dg + 127) / 255;
            b = (b * db + 127) / 255;
          } else if constexpr (kBlend == SpanBlend::kMultiply2x) {
            r = std::min(255u, (2 * r * dr + 127) / 255);
            g = std::min(255u, (2 * g * dg + 127) / 255);
            b = std::min(255u, (2 * b * db + 127) / 255);
          } else {
            r = std::min(255u, r + dr);
            g = std::min(255u, g + dg);
            b = std::min(255u, b + db);
          }
        }
      }
      const uint32_t p = r << 16 | g << 8 | b;
      std::memcpy(out, &p, 4);
    }
  }

  // The span of a plain blit: texels one to one along a texture row, each
  // sampled exactly at its centre, so the row is read straight through. Gives
  // the same pixels as the general path; false when the span is not one.
  bool CopySpan(int32_t y, int32_t x0, int32_t x1, const SpanValues& v, const int32_t diffuse[4]) const {
    if (!mSimple || v.mColorVaries || !mSamples[0] || mSet[0] != 0) return false;
    const RasterStage& stage = mState.mStages[0];
    const int64_t su = v.mTex[0][0], sv = v.mTex[0][1];
    if (v.mTexStep[0][0] != 65536 || v.mTexStep[0][1] != 0) return false;
    int64_t tx, ty;
    if ((mMagnify[0] ? stage.mMagFilter : stage.mMinFilter) == kFilterLinear) {
      if (((su >> 8) & 255) != 0 || ((sv >> 8) & 255) != 0) return false;
      tx = su >> 16;
      ty = sv >> 16;
    } else {
      tx = (su - 128 + 32768) >> 16;
      ty = (sv - 128 + 32768) >> 16;
    }
    const Soft3DTexture& texture = *stage.mTexture;
    const int64_t count = int64_t{x1} - x0 + 1;
    if (tx < 0 || ty < 0 || ty >= texture.GetHeight() || tx + count > texture.GetWidth()) return false;
    const uint32_t* row = texture.GetArgbRow(static_cast<int32_t>(ty)) + tx;
    const bool white = diffuse[0] == 255 && diffuse[1] == 255 && diffuse[2] == 255 && diffuse[3] == 255;
    const bool plainStore = mXrgb && (!mState.mBlend || mAlphaBlend);
    for (int64_t i = 0; i < count; ++i) {
      const uint32_t t = row[i];
      const int32_t x = static_cast<int32_t>(x0 + i);
      if (white && plainStore) {
        const uint32_t a = t >> 24;
        if (!mState.mBlend || a == 255) {
          const uint32_t p = t & 0xFFFFFFu;
          std::memcpy(mTarget.At(x, y), &p, 4);
          continue;
        }
        if (a == 0) continue;
      }
      int32_t current[4];
      Unpack(t, current);
      if (mModulateColor)
        for (int k = 1; k < 4; ++k) current[k] = (current[k] * diffuse[k] + 127) / 255;
      if (mModulateAlpha) current[0] = (current[0] * diffuse[0] + 127) / 255;
      Write(x, y, current);
    }
    return true;
  }

  void Combine(const uint32_t texel[2], const int32_t diffuse[4], const int32_t specular[3], int32_t current[4]) const {
    std::copy(diffuse, diffuse + 4, current);
    for (uint32_t s = 0; s < 2; ++s) {
      const RasterStage& stage = mState.mStages[s];
      if (stage.mColorOp == kOpDisable) break;
      int32_t t[4];
      Unpack(texel[s], t);
      auto arg = [&](uint32_t which, int i) -> int32_t {
        switch (which & 0xF) {
          case kArgDiffuse: return diffuse[i];
          case kArgTexture: return t[i];
          case kArgSpecular: return i == 0 ? 255 : specular[i - 1];
          default: return current[i];
        }
      };
      int32_t next[4];
      for (int i = 1; i < 4; ++i) next[i] = Operate(stage.mColorOp, arg(stage.mColorArg1, i), arg(stage.mColorArg2, i));
      const uint32_t alphaOp = s == 0 ? mAlphaOp0 : mAlphaOp1;
      next[0] = alphaOp == kOpDisable ? current[0] : Operate(alphaOp, arg(stage.mAlphaArg1, 0), arg(stage.mAlphaArg2, 0));
      std::copy(next, next + 4, current);
    }
    if (mState.mSpecular)
      for (int i = 0; i < 3; ++i) current[i + 1] = std::min(255, current[i + 1] + specular[i]);
  }

  void Write(int32_t x, int32_t y, const int32_t current[4]) const {
    int32_t out[3] = {current[1], current[2], current[3]};
    if (mState.mBlend) {
      // Exact shortcuts of (s x a + d x (255 - a) + 127) / 255.
      if (mAlphaBlend && current[0] == 0) return;
      if (!(mAlphaBlend && current[0] == 255)) {
        int32_t dst[3];
        if (mXrgb) {
          uint32_t p;
          std::memcpy(&p, mTarget.At(x, y), 4);
          dst[0] = static_cast<int32_t>((p >> 16) & 255u);
          dst[1] = static_cast<int32_t>((p >> 8) & 255u);
          dst[2] = static_cast<int32_t>(p & 255u);
        } else {
          mTarget.Read(x, y, dst);
        }
        for (int i = 0; i < 3; ++i) {
          const int32_t fs = BlendFactor(mSrcBlend, i, current, dst);
          const int32_t fd = BlendFactor(mDestBlend, i, current, dst);
          out[i] = std::min(255, (current[i + 1] * fs + dst[i] * fd + 127) / 255);
        }
      }
    }
    if ((mState.mFlaws & kFlawNoise) != 0 && ((x + y) & 1) != 0) out[0] = std::min(255, out[0] + 3);
    if (mXrgb) {
      const uint32_t p = static_cast<uint32_t>(out[0]) << 16 | static_cast<uint32_t>(out[1]) << 8 |
                         static_cast<uint32_t>(out[2]);
      std::memcpy(mTarget.At(x, y), &p, 4);
    } else {
      mTarget.Write(x, y, mTarget.Pack(out));
    }
  }

  const RasterState& mState;
  const Target& mTarget;
  bool mMagnify[2];
  uint32_t mSrcBlend;
  uint32_t mDestBlend;
  bool mSamples[2];
  uint32_t mSet[2];
  uint32_t mAlphaOp0;
  uint32_t mAlphaOp1;
  bool mXrgb;
  bool mRgb565;
  Packing mPacking;
  bool mSimple;
  bool mModulateColor;
  bool mModulateAlpha;
  bool mDiffuseColor;
  bool mWide;
  bool mAlphaBlend;
  bool mColorVaries;
  Kernel mKernel = nullptr;
};

// Positions in 1/256 pixel, pinned to +-2^21 pixels so edge products fit.
constexpr double kFixedLimit = static_cast<double>(int64_t{1} << 29);

bool ToFixed(float v, int64_t& out) {
  if (!std::isfinite(v)) return false;
  out = FloorOf(std::clamp(static_cast<double>(v) * 256.0, -kFixedLimit, kFixedLimit) + 0.5);
  return true;
}

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// floor(n / d), d > 0, for an n that grows by a fixed step each row: kept
// as quotient and remainder, so a row costs no division.
struct EdgeWalk {
  int64_t mQuotient = 0;
  int64_t mRemainder = 0;
  int64_t mDivisor = 1;
  int64_t mStepQuotient = 0;
  int64_t mStepRemainder = 0;

  void Start(int64_t n, int64_t d, int64_t step) {
    mDivisor = d;
    mQuotient = FloorDiv(n, d);
    mRemainder = n - mQuotient * d;
    mStepQuotient = FloorDiv(step, d);
    mStepRemainder = step - mStepQuotient * d;
  }
  // Without a branch: whether the remainder carries follows the edge's
  // slope, which the processor cannot guess row by row.
  void Step() {
    mQuotient += mStepQuotient;
    mRemainder += mStepRemainder;
    const int64_t carry = -static_cast<int64_t>(mRemainder >= mDivisor);
    mQuotient -= carry;
    mRemainder -= mDivisor & carry;
  }
};

// Whether a stage magnifies: at most one texel per pixel.
bool Magnifies(const RasterStage& stage, double dudx, double dudy, double dvdx, double dvdy) {
  if (stage.mTexture == nullptr) return true;
  const double w = stage.mTexture->GetWidth(), h = stage.mTexture->GetHeight();
  return std::fabs(dudx * w * dvdy * h - dudy * w * dvdx * h) <= 1.0;
}

// Texture size of the stage that reads a coordinate set (1 x 1 when none).
void SetSizes(const RasterState& state, int32_t sizes[2][2]) {
  for (int set = 0; set < 2; ++set) sizes[set][0] = sizes[set][1] = 1;
  for (int s = 1; s >= 0; --s) {
    const RasterStage& st = state.mStages[s];
    if (st.mTexture == nullptr) continue;
    const int set = static_cast<int>(std::min<uint32_t>(st.mTexCoordIndex, 1));
    sizes[set][0] = st.mTexture->GetWidth();
    sizes[set][1] = st.mTexture->GetHeight();
  }
}

// One triangle's spans, row by row: the attribute planes, the edges walked
// down the rows and the shader, set up once.
class TriangleRows {
 public:
  TriangleRows(const RasterState& state, const Target& target, const RasterVertex& a, const RasterVertex& b0,
               const RasterVertex& c0) {
    if (!target.Writable()) return;
    int64_t ax, ay, bx, by, cx, cy;
    if (!ToFixed(a.mX, ax) || !ToFixed(a.mY, ay) || !ToFixed(b0.mX, bx) || !ToFixed(b0.mY, by) ||
        !ToFixed(c0.mX, cx) || !ToFixed(c0.mY, cy))
      return;
    const RasterVertex* b = &b0;
    const RasterVertex* c = &c0;
    const int64_t area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (area == 0) return;
    if (area < 0) {
      std::swap(b, c);
      std::swap(bx, cx);
      std::swap(by, cy);
    }

    // Attribute planes, relative to vertex a.
    mX0 = a.mX;
    mY0 = a.mY;
    const double e1x = static_cast<double>(b->mX) - mX0, e1y = static_cast<double>(b->mY) - mY0;
    const double e2x = static_cast<double>(c->mX) - mX0, e2y = static_cast<double>(c->mY) - mY0;
    const double det = e1x * e2y - e2x * e1y;
    if (det == 0 || !std::isfinite(det)) return;
    double vb[kAttributes], vc[kAttributes];
    Attributes(a, mStart);
    Attributes(*b, vb);
    Attributes(*c, vc);
    bool colorVaries = false;
    for (int i = 0; i < kAttributes; ++i) {
      const double d1 = vb[i] - mStart[i], d2 = vc[i] - mStart[i];
      // A flat attribute's slopes are zero (a signed zero at most, which
      // adds nothing): the divisions are left out.
      if (d1 == 0 && d2 == 0) continue;
      mDdx[i] = (d1 * e2y - d2 * e1y) / det;
      mDdy[i] = (d2 * e1x - d1 * e2x) / det;
      if (i < 7) colorVaries = true;
    }
    mShader.emplace(state, target, Magnifies(state.mStages[0], mDdx[7], mDdy[7], mDdx[8], mDdy[8]),
                    Magnifies(state.mStages[1], mDdx[9], mDdy[9], mDdx[10], mDdy[10]), colorVaries);
    SetSizes(state, mSizes);
    mSpan.mColorVaries = colorVaries;
    for (int i = 0; i < 7; ++i) {
      mSpan.mColorStep[i] = mDdx[i];
      // One colour: the planes are flat, so every span starts with the
      // vertex's own.
      if (!colorVaries) mSpan.mColor[i] = mStart[i];
    }
    for (int set = 0; set < 2; ++set)
      for (int k = 0; k < 2; ++k) mSpan.mTexStep[set][k] = TexStep(mDdx[7 + set * 2 + k], mSizes[set][k]);

    mFirstRow = std::max<int64_t>(CeilDiv(std::min({ay, by, cy}), 256), state.mClipTop);
    mLastRow = std::min<int64_t>(FloorDiv(std::max({ay, by, cy}), 256), int64_t{state.mClipBottom} - 1);
    if (mFirstRow > mLastRow) return;
    // Coordinate sets no texture reads are left at 0.
    for (const RasterStage& st : state.mStages)
      if (st.mTexture != nullptr) mSetRead[std::min<uint32_t>(st.mTexCoordIndex, 1)] = true;
    mClipLeft = state.mClipLeft;
    mClipRight = int64_t{state.mClipRight} - 1;
    // Each edge as it runs down the rows: an edge going down bounds the span
    // on the right (top-left rule: a centre exactly on it is out), one going
    // up on the left (on it is in), a level one keeps all or nothing.
    const int64_t px[3] = {ax, bx, cx}, py[3] = {ay, by, cy};
    for (int e = 0; e < 3; ++e) {
      const int64_t sx = px[e], sy = py[e], tx = px[(e + 1) % 3], ty = py[(e + 1) % 3];
      const int64_t dx = tx - sx, dy = ty - sy;
      const int64_t row = dx * (mFirstRow * 256 - sy) + dy * sx;  // edge value at X = 0 on the first row
      if (dy > 0) {
        mKinds[e] = EdgeKind::kRight;
        mWalks[e].Start(row - 1, dy * 256, dx * 256);  // ceil(row / d) - 1
      } else if (dy < 0) {
        mKinds[e] = EdgeKind::kLeft;
        mWalks[e].Start(-row - 1, -dy * 256, -dx * 256);  // ceil(-row / d) - 1
      } else {
        mKinds[e] = EdgeKind::kLevel;
        mLevelRow[e] = row;
        mLevelStep[e] = dx * 256;
        mLevelIn[e] = dx > 0;
      }
    }
    mEmpty = false;
  }

  bool Empty() const { return mEmpty; }
  int64_t FirstRow() const { return mFirstRow; }
  int64_t LastRow() const { return mLastRow; }
  const Shader& GetShader() const { return *mShader; }

  // The next row's pixels [left, right] and the values at its first pixel;
  // false when the row has none. Rows come one after another from FirstRow.
  bool NextRow(int64_t y, int64_t& left, int64_t& right) {
    left = mClipLeft;
    right = mClipRight;
    for (int e = 0; e < 3; ++e) {
      switch (mKinds[e]) {
        case EdgeKind::kRight: right = std::min(right, mWalks[e].mQuotient); break;
        case EdgeKind::kLeft: left = std::max(left, mWalks[e].mQuotient + 1); break;
        case EdgeKind::kLevel:
          if (!(mLevelRow[e] > 0 || (mLevelRow[e] == 0 && mLevelIn[e]))) left = right + 1;
          mLevelRow[e] += mLevelStep[e];
          break;
      }
      mWalks[e].Step();
    }
    if (left > right) return false;
    const double rowY = static_cast<double>(y) - mY0, colX = static_cast<double>(left) - mX0;
    if (mSpan.mColorVaries)
      for (int i = 0; i < 7; ++i) mSpan.mColor[i] = mStart[i] + mDdy[i] * rowY + mDdx[i] * colX;
    for (int set = 0; set < 2; ++set)
      for (int k = 0; k < 2 && mSetRead[set]; ++k) {
        const int i = 7 + set * 2 + k;
        mSpan.mTex[set][k] = TexFixed(mStart[i] + mDdy[i] * rowY + mDdx[i] * colX, mSizes[set][k]);
      }
    return true;
  }

  // The values NextRow found, which shading steps along.
  SpanValues& Span() { return mSpan; }

  // Whether `next`'s span, starting `count` pixels after this one's start,
  // is this span carried on: one flat colour, the same shading, and texture
  // coordinates that the steps reach exactly. Then one span can shade both
  // and every pixel comes out as it would from its own triangle.
  bool ContinuedBy(const TriangleRows& next, int64_t count) const {
    const SpanValues& a = mSpan;
    const SpanValues& b = next.mSpan;
    if (a.mColorVaries || b.mColorVaries || !mShader->SameShading(*next.mShader)) return false;
    for (int i = 0; i < 7; ++i)
      if (a.mColor[i] != b.mColor[i]) return false;
    for (int set = 0; set < 2; ++set) {
      if (mSetRead[set] != next.mSetRead[set]) return false;
      for (int k = 0; k < 2 && mSetRead[set]; ++k)
        if (a.mTexStep[set][k] != b.mTexStep[set][k] || a.mTex[set][k] + count * a.mTexStep[set][k] != b.mTex[set][k])
          return false;
    }
    return true;
  }

 private:
  enum class EdgeKind { kRight, kLeft, kLevel };

  bool mEmpty = true;
  double mX0 = 0, mY0 = 0;
  double mStart[kAttributes] = {};
  double mDdx[kAttributes] = {};
  double mDdy[kAttributes] = {};
  std::optional<Shader> mShader;
  int32_t mSizes[2][2] = {};
  SpanValues mSpan{};
  bool mSetRead[2] = {false, false};
  int64_t mFirstRow = 0, mLastRow = -1;
  int64_t mClipLeft = 0, mClipRight = -1;
  EdgeKind mKinds[3] = {};
  EdgeWalk mWalks[3];
  int64_t mLevelRow[3] = {0, 0, 0}, mLevelStep[3] = {0, 0, 0};
  bool mLevelIn[3] = {false, false, false};
};

}  // namespace

void RasterizeTriangle(const RasterState& state, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  const Target target(state.mTarget);
  TriangleRows rows(state, target, a, b, c);
  if (rows.Empty()) return;
  int64_t left, right;
  for (int64_t y = rows.FirstRow(); y <= rows.LastRow(); ++y)
    if (rows.NextRow(y, left, right)) {
      if (y < rows.LastRow()) target.Prefetch(y + 1, left, right);
      rows.GetShader().ShadeSpan(static_cast<int32_t>(y), static_cast<int32_t>(left), static_cast<int32_t>(right),
                                 rows.Span());
    }
}

void RasterizeTrianglePair(const RasterState& state, const RasterVertex (&first)[3], const RasterVertex (&second)[3]) {
  if (state.mReferenceSpans) {
    RasterizeTriangle(state, first[0], first[1], first[2]);
    RasterizeTriangle(state, second[0], second[1], second[2]);
    return;
  }
  const Target target(state.mTarget);
  TriangleRows one(state, target, first[0], first[1], first[2]);
  TriangleRows two(state, target, second[0], second[1], second[2]);
  if (one.Empty() || two.Empty()) {
    for (TriangleRows* rows : {&one, &two}) {
      if (rows->Empty()) continue;
      int64_t left, right;
      for (int64_t y = rows->FirstRow(); y <= rows->LastRow(); ++y)
        if (rows->NextRow(y, left, right))
          rows->GetShader().ShadeSpan(static_cast<int32_t>(y), static_cast<int32_t>(left),
                                      static_cast<int32_t>(right), rows->Span());
    }
    return;
  }
  // Row by row, the first triangle's span before the second's: a pixel both
  // cover is still blended first by the first, as when they are drawn one
  // after the other.
  const int64_t top = std::min(one.FirstRow(), two.FirstRow()), bottom = std::max(one.LastRow(), two.LastRow());
  for (int64_t y = top; y <= bottom; ++y) {
    int64_t l1 = 0, r1 = -1, l2 = 0, r2 = -1;
    const bool has1 = y >= one.FirstRow() && y <= one.LastRow() && one.NextRow(y, l1, r1);
    const bool has2 = y >= two.FirstRow() && y <= two.LastRow() && two.NextRow(y, l2, r2);
    const auto y32 = static_cast<int32_t>(y);
    if (y < bottom && (has1 || has2))
      target.Prefetch(y + 1, std::min(has1 ? l1 : l2, has2 ? l2 : l1), std::max(has1 ? r1 : r2, has2 ? r2 : r1));
    if (has1 && has2) {
      if (r1 + 1 == l2 && one.ContinuedBy(two, l2 - l1)) {
        one.GetShader().ShadeSpan(y32, static_cast<int32_t>(l1), static_cast<int32_t>(r2), one.Span());
        continue;
      }
      if (r2 + 1 == l1 && two.ContinuedBy(one, l1 - l2)) {
        two.GetShader().ShadeSpan(y32, static_cast<int32_t>(l2), static_cast<int32_t>(r1), two.Span());
        continue;
      }
    }
    if (has1) one.GetShader().ShadeSpan(y32, static_cast<int32_t>(l1), static_cast<int32_t>(r1), one.Span());
    if (has2) two.GetShader().ShadeSpan(y32, static_cast<int32_t>(l2), static_cast<int32_t>(r2), two.Span());
  }
}

void RasterizeLine(const RasterState& state, const RasterVertex& a, const RasterVertex& b) {
  const Target target(state.mTarget);
  if (!target.Writable()) return;
  if (!std::isfinite(a.mX) || !std::isfinite(a.mY) || !std::isfinite(b.mX) || !std::isfinite(b.mY)) return;
  const double dx = static_cast<double>(b.mX) - a.mX, dy = static_cast<double>(b.mY) - a.mY;
  if (dx == 0 && dy == 0) return;
  const bool xMajor = std::fabs(dx) >= std::fabs(dy);
  const double start = xMajor ? a.mX : a.mY, end = xMajor ? b.mX : b.mY;
  const double delta = xMajor ? dx : dy;
  // A pixel is drawn when the line leaves the diamond around its centre.
  int64_t first, last;
  if (delta > 0) {
    first = SafeFloor(start - 0.5) + 1;
    last = SafeFloor(end - 0.5);
  } else {
    first = SafeFloor(end + 0.5) + (std::floor(end + 0.5) == end + 0.5 ? 0 : 1);
    last = SafeFloor(start + 0.5) - (std::floor(start + 0.5) == start + 0.5 ? 1 : 0);
  }
  const int64_t lo = xMajor ? state.mClipLeft : state.mClipTop;
  const int64_t hi = (xMajor ? state.mClipRight : state.mClipBottom) - int64_t{1};
  first = std::max(first, lo);
  last = std::min(last, hi);
  double va[kAttributes], vb[kAttributes];
  Attributes(a, va);
  Attributes(b, vb);
  const Shader shader(state, target, true, true, false);
  int32_t sizes[2][2];
  SetSizes(state, sizes);
  for (int64_t m = first; m <= last; ++m) {
    const double t = std::clamp((static_cast<double>(m) - start) / delta, 0.0, 1.0);
    const double minor = xMajor ? a.mY + t * dy : a.mX + t * dx;
    const int64_t n = SafeFloor(minor + 0.5);
    const int64_t x = xMajor ? m : n, y = xMajor ? n : m;
    if (x < state.mClipLeft || x >= state.mClipRight || y < state.mClipTop || y >= state.mClipBottom) continue;
    SpanValues span{};
    for (int i = 0; i < 7; ++i) span.mColor[i] = va[i] + t * (vb[i] - va[i]);
    for (int set = 0; set < 2; ++set)
      for (int k = 0; k < 2; ++k) {
        const int i = 7 + set * 2 + k;
        span.mTex[set][k] = TexFixed(va[i] + t * (vb[i] - va[i]), sizes[set][k]);
      }
    shader.ShadeSpan(static_cast<int32_t>(y), static_cast<int32_t>(x), static_cast<int32_t>(x), span);
  }
}

void FillTarget(const RasterState& state, uint32_t argb) {
  const Target target(state.mTarget);
  if (!target.Writable()) return;
  const int32_t rgb[3] = {static_cast<int32_t>((argb >> 16) & 255u), static_cast<int32_t>((argb >> 8) & 255u),
                          static_cast<int32_t>(argb & 255u)};
  const uint32_t p = target.Pack(rgb);
  if (state.mClipLeft >= state.mClipRight || state.mClipTop >= state.mClipBottom) return;
  // The first row pixel by pixel, the others copied from it.
  for (int32_t x = state.mClipLeft; x < state.mClipRight; ++x) target.Write(x, state.mClipTop, p);
  const size_t bytes = static_cast<size_t>(state.mClipRight - state.mClipLeft) * static_cast<size_t>(target.mBytes);
  const uint8_t* first = target.At(state.mClipLeft, state.mClipTop);
  for (int32_t y = state.mClipTop + 1; y < state.mClipBottom; ++y) std::memcpy(target.At(state.mClipLeft, y), first, bytes);
}

}  // namespace platform
