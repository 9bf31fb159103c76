// Unscaled blits onto the display image's surface, matrix blits and
// triangles through the software rasteriser.

#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/display/DDImage.h"
#include "render/d3d/D3DInterface.h"
#include "render/display/DDInterface.h"
#include "render/display/SurfacePixels.h"
#include "render/display/SurfaceRows.h"

namespace Orvo {

namespace {

using surface_bits::U;

// Draws source images, matrix blits and triangles into a display image, choosing for each call
// between the 3D path, a surface-to-surface copy, software loops on the locked surface and the
// memory image. The software blits share one path: lock the surface, clip the source rectangle,
// read the source's native pixels and run lengths, then let BlendRuns apply a blend object run by
// run. That object may take a run whole or be asked pixel by pixel, and both ways have to give the
// same pixels. Each successful lock is paired with an unlock, and the public calls drop the memory
// copies after drawing on the surface.
bool IsOpaqueWhite(const RgbaColor& c) {
  return c.mRed == 255 && c.mGreen == 255 && c.mBlue == 255 && c.mAlpha == 255;
}

using surface_bits::Fold;
using surface_bits::Spread;

// Rasteriser format code of a locked surface; 0 when it has none.
int32_t FormatCode(const platform::SurfaceFormat& f) {
  // Any 32-bit surface is accepted without a look at its masks, while a 16-bit one must match a
  // known set of masks exactly. The result 0 makes DrawIntoLockedSurface give up before it draws.
  if (f.mBitCount == 32) return 0x888;
  if (f.mBitCount == 16 && f.mRedMask == 0xF800u && f.mGreenMask == 0x7E0u && f.mBlueMask == 0x1Fu) return 0x565;
  if (f.mBitCount == 16 && f.mRedMask == 0x7C00u && f.mGreenMask == 0x3E0u && f.mBlueMask == 0x1Fu) return 0x555;
  return 0;
}

// Source pixel access through the palette or the bits.
struct SourceReader {
  MemoryImage* mImage;
  const uint32_t* mNative;
  const uint32_t* mBits;
  const uint32_t* mPalette;
  const uint8_t* mIndices;

  size_t Index(int32_t x, int32_t y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(mImage->GetWidth()) + static_cast<size_t>(x);
  }
  uint32_t Native(int32_t x, int32_t y) const {
    const size_t i = Index(x, y);
    // With a palette source the native array is a table of converted palette entries, looked up by
    // index; otherwise it holds one entry per image pixel. Code that steps through mNative
    // directly must therefore first make sure that mIndices is null.
    return mIndices != nullptr ? mNative[mIndices[i]] : mNative[i];
  }
  uint32_t Argb(int32_t x, int32_t y) const {
    const size_t i = Index(x, y);
    if (mIndices != nullptr && mPalette != nullptr) return mPalette[mIndices[i]];
    return mBits != nullptr ? mBits[i] : 0;
  }
};

SourceReader ReaderOf(MemoryImage* source, const DisplayPixelFormat& format) {
  const uint32_t* native = source->GetNativeAlphaData(format);
  const uint32_t* palette = source->GetPalette();
  const uint8_t* indices = source->GetIndices();
  // The bits are not requested from a palette source, because Argb gets its values from the
  // palette. mBits stays null in that case.
  const uint32_t* bits = palette != nullptr ? nullptr : source->GetBits();
  return SourceReader{source, native, bits, palette, indices};
}

// Clips the source rectangle to the source image; the destination moves along.
bool ClipSource(const MemoryImage* source, IntRect& r, int32_t& x, int32_t& y) {
  // A source rectangle at x = -2, 10 wide, on an image 8 wide becomes x = 0, width 8, and the
  // destination moves right by 2, so the remaining pixels land where they would have without
  // clipping. Only the source side is bounded here; the destination is shifted but not clipped.
  // False means that nothing is left to draw.
  const IntRect c = r.Intersection(IntRect(0, 0, source->GetWidth(), source->GetHeight()));
  x += c.mX - r.mX;
  y += c.mY - r.mY;
  r = c;
  return r.mWidth > 0 && r.mHeight > 0;
}

// Walks the clipped source rectangle row by row through the runs the source
// stores for it (1 without them). A run whose first native pixel `skip`
// rejects is passed over whole; the others reach `draw` pixel by pixel as
// (column, row, native pixel, the run's first native pixel).
template <typename Skip, typename Draw>
void WalkSourceRuns(const SourceReader& src, const uint8_t* runs, int32_t sourceWidth, const IntRect& rect, Skip skip,
                    Draw draw) {
  for (int32_t row = 0; row < rect.mHeight; ++row) {
    const int32_t sy = rect.mY + row;
    int32_t col = 0;
    while (col < rect.mWidth) {
      const int32_t sx = rect.mX + col;
      int32_t run = runs != nullptr ? runs[static_cast<size_t>(sy) * static_cast<size_t>(sourceWidth) + sx] : 1;
      // A stored run may reach past the right edge of the rectangle, so it is cut there: a run of
      // 9 with 4 columns left counts as 4. The lower bound of 1 keeps the loop moving if the
      // stored length is 0.
      run = std::max(1, std::min(run, rect.mWidth - col));
      const uint32_t first = src.Native(sx, sy);
      if (skip(first)) {
        col += run;
        continue;
      }
      for (int32_t i = 0; i < run; ++i, ++col) draw(col, row, src.Native(rect.mX + col, sy), first);
    }
  }
}

// WalkSourceRuns row by row: `draw` gets each run's pixels on one typed
// row of the surface as (destination row, column, native pixel, the run's
// first native pixel). A run whose first pixel `copyRun` accepts is stored
// as it is from column dx0 on; one that `blendRun` (destination, natives,
// count) takes is drawn by it whole. The source must hold its native
// pixels as an array.
template <typename Layout, typename Skip, typename CopyRun, typename BlendRun, typename Draw>
void WalkRunRows(const platform::SurfaceLock& lock, const SourceReader& src, const uint8_t* runs, int32_t sourceWidth,
                 const IntRect& rect, int32_t dx0, int32_t dy0, Skip skip, CopyRun copyRun, BlendRun blendRun,
                 Draw draw) {
  for (int32_t row = 0; row < rect.mHeight; ++row) {
    const int32_t sy = rect.mY + row;
    // Rows are addressed straight in the native array, which only works without palette indices.
    // BlendRuns ensures this by sending indexed sources through WalkSourceRuns.
    const uint32_t* native = src.mNative + static_cast<size_t>(sy) * static_cast<size_t>(sourceWidth);
    const uint8_t* rowRuns = runs != nullptr ? runs + static_cast<size_t>(sy) * static_cast<size_t>(sourceWidth) : nullptr;
    const SurfaceRow<Layout> out(lock, dy0 + row);
    int32_t col = 0;
    while (col < rect.mWidth) {
      const int32_t sx = rect.mX + col;
      int32_t run = rowRuns != nullptr ? rowRuns[sx] : 1;
      run = std::max(1, std::min(run, rect.mWidth - col));
      const uint32_t first = native[sx];
      if (skip(first)) {
        col += run;
        continue;
      }
      // The order of the tests matters: skipping costs least, then the plain copy, then the
      // whole-run blend, and the per-pixel draw takes what the others declined. Both whole-run
      // forms write forwards from dx0 + col, so a mirrored blit must refuse them.
      if (copyRun(first)) {
        // The run's native pixels as they are, in one copy.
        typename Layout::Pixel* to = reinterpret_cast<typename Layout::Pixel*>(out.mBits) + dx0 + col;
        // Narrowing to the layout's pixel type drops the alpha byte of the native word on 16-bit
        // surfaces.
        for (int32_t i = 0; i < run; ++i) to[i] = static_cast<typename Layout::Pixel>(native[sx + i]);
        col += run;
        continue;
      }
      if (blendRun(out.mBits + static_cast<size_t>(dx0 + col) * sizeof(typename Layout::Pixel), native + sx, run)) {
        col += run;
        continue;
      }
      for (int32_t i = 0; i < run; ++i, ++col) draw(out, col, native[rect.mX + col], first);
    }
  }
}

// Runs of a source onto the surface, through the rows or (for palette
// sources and in tests) pixel by pixel; `blend` maps (old, native, first)
// to the new pixel.
template <typename Layout, typename Skip, typename Blend>
void BlendRuns(const platform::SurfaceLock& lock, const SourceReader& src, const uint8_t* runs, int32_t sourceWidth,
               const IntRect& rect, int32_t dx0, int32_t dy0, bool mirror, Skip skip, Blend blend) {
  // Both walks use the same skip test and the same blend, so they should agree on each pixel. A
  // change to one of them has to be made in the other as well.
  if (gSurfacePerPixelWalk || src.mIndices != nullptr) {
    const SurfacePixels px{lock};
    WalkSourceRuns(src, runs, sourceWidth, rect, skip, [&](int32_t col, int32_t row, uint32_t nat, uint32_t first) {
      const int32_t dx = mirror ? dx0 - col : dx0 + col, dy = dy0 + row;
      px.Put(dx, dy, blend(px.Get(dx, dy), nat, first));
    });
    return;
  }
  // Mirrored runs run backwards: no run is copied whole.
  const auto copyRun = [&](uint32_t first) { return !mirror && blend.CopiesRun(first); };
  const auto blendRun = [&](uint8_t* to, const uint32_t* from, int32_t count) {
    return !mirror && blend.BlendRun(to, from, count);
  };
  WalkRunRows<Layout>(lock, src, runs, sourceWidth, rect, dx0, dy0, skip, copyRun, blendRun,
                      [&](const SurfaceRow<Layout>& out, int32_t col, uint32_t nat, uint32_t first) {
                        const int32_t dx = mirror ? dx0 - col : dx0 + col;
                        out.Put(dx, blend(out.Get(dx), nat, first));
                      });
}

// Pixels i to count - 1 of a run onto 32 bits through the blend's scalar
// arithmetic (from[0] is the run's first pixel).
template <typename Blend>
void BlendTail(uint8_t* to, const uint32_t* from, int32_t i, int32_t count, const Blend& blend) {
  // The index goes on from where the four-pixel loop stopped, while from still points at the start
  // of the run: a run of 7 leaves pixels 4 to 6 for this loop, and from[0] still tells the blend
  // what kind of run it is. The memcpy calls read and write words through a byte pointer without
  // alignment or aliasing trouble.
  for (; i < count; ++i) {
    uint32_t old;
    std::memcpy(&old, to + i * 4, 4);
    const uint32_t v = blend(old, from[i], from[0]);
    std::memcpy(to + i * 4, &v, 4);
  }
}

// The blend of an alpha source, white or tinted, in the layout's arithmetic.
template <typename Layout>
struct RunBlend {
  uint32_t mMasks[3];
  bool mWhite;
  uint32_t mAlpha;
  uint32_t mTint[3];  // the tint's channels times its alpha, of 255
  bool mEqual;

  // A white blit stores an opaque run's native pixels as they are.
  bool CopiesRun(uint32_t first) const { return mWhite && first >> 24 == 255; }

  // A white run (from[0] its first pixel) onto 32 bits, four pixels at a time: each channel of the
  // old pixel times (256 - a) >> 8 (the 16-bit lanes hold the products
  // whole, as the 32-bit words do), plus the native pixel as one word.
  bool BlendRun(uint8_t* to, const uint32_t* from, int32_t count) const {
    if constexpr (!std::is_same_v<Layout, Surface32>) {
      return false;
    } else {
      // Only white blits have a whole-run form. Returning false sends a tinted run back to the
      // per-pixel operator.
      if (!mWhite) return false;
      int32_t i = 0;
#if defined(__SSE2__)
      const __m128i zero = _mm_setzero_si128(), rgb = _mm_set1_epi32(0x00FFFFFF), n256 = _mm_set1_epi16(256);
      for (; i + 4 <= count; i += 4) {
        const __m128i nat = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        // The top byte of the old pixel is cleared first, so the stored top byte comes from the
        // native pixel alone, as in the scalar formula.
        const __m128i old = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i * 4)), rgb);
        const __m128i alpha = _mm_srli_epi32(nat, 24);
        const __m128i alpha16 = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        // Each pixel's alpha is copied into all four of its 16-bit lanes, then turned into the
        // share of the old pixel that stays. The largest product is 255 * 256 = 65280, which still
        // fits an unsigned 16-bit lane.
        const __m128i keepLo = _mm_sub_epi16(n256, _mm_unpacklo_epi32(alpha16, alpha16));
        const __m128i keepHi = _mm_sub_epi16(n256, _mm_unpackhi_epi32(alpha16, alpha16));
        const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(old, zero), keepLo), 8);
        const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(old, zero), keepHi), 8);
        // The final addition works on whole 32-bit words, not on bytes, so that a carry behaves
        // just as it does in the scalar code that finishes the run.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i * 4), _mm_add_epi32(_mm_packus_epi16(lo, hi), nat));
      }
#endif
      BlendTail(to, from, i, count, *this);
      return true;
    }
  }

  // The native colour is added without being multiplied by its own alpha, so it has to arrive
  // already scaled by it. With a = 128, an old channel of 200 and a native one of 64 the result is
  // (200 * 128 >> 8) + 64 = 164. Using 256 - a instead of 255 - a leaves the old value exact at a
  // = 0.
  uint32_t operator()(uint32_t old, uint32_t nat, uint32_t first) const {
    const bool opaqueRun = first >> 24 == 255;
    const uint32_t a = nat >> 24;
    if (mWhite && opaqueRun) return nat;
    uint32_t v = 0;
    if (mWhite) {
      if constexpr (Layout::kPacked) {
        // Spreading the pixel leaves free bits above each channel, so one multiplication scales
        // all three. The factor (256 - a) >> 3 runs from 0 to 32 and the shift by 5 divides by 32:
        // a = 0 gives 32 and keeps the old pixel whole, a = 128 gives 16 and keeps half.
        v = Fold(((Spread(old, Layout::kSpread) * ((256 - a) >> 3)) >> 5) & Layout::kSpread) + nat;
        v &= 0xFFFFu;
      } else if constexpr (Layout::k16) {
        v = nat;
        for (int c = 0; c < 3; ++c) v += (((old & mMasks[c]) * (256 - a)) >> 8) & mMasks[c];
      } else {
        v = ((((old & 0xFF00FFu) * (256 - a)) >> 8) & 0xFF00FFu) + nat + ((((old & 0xFF00u) * (256 - a)) >> 8) & 0xFF00u);
      }
      return v;
    }
    // An opaque run under a tint of full alpha would leave the old pixel a weight of only 1 in
    // 256, so the formulas below drop that term.
    const bool full = opaqueRun && mAlpha == 255;
    // The pixel's alpha is scaled by the tint's alpha before it is taken from 256: with both at
    // 128 the product gives 16384 / 255 = 64, and the old pixel keeps 192 of 256.
    const uint32_t dw = 256 - a * mAlpha / 255u;
    // A grey tint has the same factor for all channels, so several channels can share one
    // multiplication. Here the factor is cut to five bits to fit the gaps of the spread pixel: 128
    // becomes 16, which is half of 32.
    if (mEqual && Layout::kPacked) {
      const uint32_t s = Layout::kSpread, mm = mTint[0] >> 3;
      return full ? Fold(((Spread(nat, s) * mm) >> 5) & s)
                  : Fold(((Spread(nat, s) * mm + Spread(old, s) * (dw >> 3)) >> 5) & s);
    }
    // On 32 bits red and blue share one multiplication, with the empty green byte between them
    // taking the overflow of the lower one; green is done on its own.
    if (mEqual && !Layout::k16) {
      const uint32_t mm = mTint[0];
      if (full) return ((((nat & 0xFF00FFu) * mm) >> 8) & 0xFF00FFu) | ((((nat & 0xFF00u) * mm) >> 8) & 0xFF00u);
      return ((((old & 0xFF00FFu) * dw + (nat & 0xFF00FFu) * mm) >> 8) & 0xFF00FFu) |
             ((((old & 0xFF00u) * dw + (nat & 0xFF00u) * mm) >> 8) & 0xFF00u);
    }
    // Unequal tints, and 16-bit layouts that are not packed, go through the masks one channel at a
    // time, each with its own tint factor.
    for (int c = 0; c < 3; ++c)
      v += full ? (((nat & mMasks[c]) * mTint[c]) >> 8) & mMasks[c]
                : ((((old & mMasks[c]) * dw + (nat & mMasks[c]) * mTint[c]) >> 8) & mMasks[c]);
    return v;
  }
};

}  // namespace

// Setting this sends BlendRuns and the keyed copy in BlitOnSurface through SurfacePixels for each
// pixel. The ARGB route of BlitOnSurface does not look at it.
bool gSurfacePerPixelWalk = false;

void DDImage::Blit(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                   int32_t drawMode) {
  if (source != nullptr) source->SetDrawn(true);
  CommitBits();
  if (IsOn3DPath()) {
    auto* ddSource = dynamic_cast<DDImage*>(source);
    // The direct surface copy can only copy or leave out whole pixels, so it is limited to an
    // untinted normal blit of a source without alpha. Everything else on this path goes to the 3D
    // interface.
    if (ddSource != nullptr && ddSource->PeekSurface() != nullptr && D3D()->AllowsSurfaceBlits() && drawMode == 0 &&
        color.IsOpaqueWhite() && !ddSource->HasAlpha() && mSurface != nullptr) {
      const bool wasLocked = mLockCount > 0;
      // The copy runs with the surface unlocked, and an outer lock is put back afterwards.
      // mLockCount is left alone throughout, so the holder of that lock still unlocks the right
      // number of times. The holder's pixel pointer should be read again from mLockDesc.
      if (wasLocked) mSurface->Unlock();
      const platform::SurfaceRect s{sourceRect.mX, sourceRect.mY, sourceRect.mX + sourceRect.mWidth,
                                    sourceRect.mY + sourceRect.mHeight};
      const platform::SurfaceRect d{x, y, x + sourceRect.mWidth, y + sourceRect.mHeight};
      mSurface->Blt(&d, *ddSource->PeekSurface(), &s, ddSource->HasTransparency());
      if (wasLocked) mSurface->Lock(mLockDesc);
      return;
    }
    D3D()->Blit(source, drawMode, static_cast<float>(x), static_cast<float>(y), sourceRect, color);
    return;
  }
  // Only an image with neither transparency nor alpha is drawn on its surface; others fall through
  // to the memory image, which draws into the bits. With a driver on the 3D path this branch is
  // kept for the cursor area image.
  if (!mHasTransparency && !mHasAlpha && (!mDriver->Is3DPath() || IsCursorAreaImage())) {
    if (drawMode == 0) BlitOnSurface(source, x, y, sourceRect, color);
    else if (drawMode == 1) AdditiveBlitOnSurface(source, x, y, sourceRect, color);
    DropMemoryCopies();
    return;
  }
  MemoryImage::Blit(source, x, y, sourceRect, color, drawMode);
}

// The routes are tried in order, and each relies on the earlier ones having declined. Once the run
// blend has taken sources with alpha and all tinted blits, the surface copy and the keyed copy
// only see an untinted source without alpha, so neither has to blend.
void DDImage::BlitOnSurface(Image* sourceImage, int32_t x, int32_t y, const IntRect& sourceRect,
                            const RgbaColor& color) {
  if (sourceImage != nullptr) sourceImage->SetDrawn(true);
  auto* source = AsMemoryImage(sourceImage);
  if (source == nullptr) return;
  source->CommitBits();
  auto* ddSource = dynamic_cast<DDImage*>(source);
  const bool sourceHasSurface = ddSource != nullptr && ddSource->PeekSurface() != nullptr;
  const bool white = IsOpaqueWhite(color);
  IntRect rect = sourceRect;

  if (source->IsSurfaceBlitAllowed() && white && !sourceHasSurface && !mDrawsInVideoMemory) {
    // Route B: blend straight from the ARGB values.
    GetSurface();
    if (!LockSurface()) return;
    const SurfacePixels px{mLockDesc};
    if (px.Drawable() && ClipSource(source, rect, x, y)) {
      const DisplayPixelFormat format = mDriver->GetPixelFormat();
      const SourceReader src = ReaderOf(source, format);
      const platform::SurfaceFormat& f = mLockDesc.mFormat;
      const uint32_t masks[3] = {f.mRedMask, f.mGreenMask, f.mBlueMask};
      for (int32_t row = 0; row < rect.mHeight; ++row)
        for (int32_t col = 0; col < rect.mWidth; ++col) {
          const uint32_t argb = src.Argb(rect.mX + col, rect.mY + row);
          const uint32_t a = argb >> 24;
          const int32_t dx = x + col, dy = y + row;
          const uint32_t old = px.Get(dx, dy);
          uint32_t v = 0;
          if (px.Depth() == 16 && gDisplayRgbOrder && f.mGreenMask == 0x7E0u) {
            // The ARGB channels are cut to 5, 6 and 5 bits and put straight into spread form, with
            // green moved up to bits 21 to 26, so that they line up with the spread old pixel.
            const uint32_t s = ((argb & 0xFC00u) << 11) | ((argb >> 3) & 0x1Fu) | ((argb >> 8) & 0xF800u);
            const uint32_t o = Spread(old, 0x07E0F81Fu);
            // This moves the old pixel towards the source by a / 256 in steps of 1/32: with a =
            // 128, old blue 10 and source blue 20 it gives 10 + (16 * 10 >> 5) = 15. The unsigned
            // difference may wrap when the source is darker. That does no harm, since the shift
            // leaves 27 correct low bits and the mask uses no higher ones.
            v = Fold((o + (((a >> 3) * (s - o)) >> 5)) & 0x07E0F81Fu);
          } else if (px.Depth() == 16 && gDisplayRgbOrder && f.mGreenMask == 0x3E0u) {
            const uint32_t s = ((argb >> 3) & 0x1Fu) | ((argb >> 9) & 0x7C00u) | ((argb & 0xF800u) << 10);
            const uint32_t o = Spread(old, 0x03E07C1Fu);
            v = Fold((o + (((a >> 3) * (s - o)) >> 5)) & 0x03E07C1Fu);
          } else if (px.Depth() == 32 && gDisplayRgbOrder) {
            // Red and blue go together and green separately, again as old plus a share of the
            // difference: old 100, source 200 and a = 128 give 150. Bits that wrap above the
            // channels are removed by the mask.
            for (uint32_t m : {0xFF00FFu, 0xFF00u})
              v |= ((old & m) + ((((argb & m) - (old & m)) * a) >> 8)) & m;
          } else {
            const uint32_t c[3] = {(argb >> 16) & 255u, (argb >> 8) & 255u, argb & 255u};
            // For other layouts the mask itself serves as the channel's top value, and half of it
            // is added for rounding. With mask 0x1F, old 0, source 255 and a = 128 this is (31 *
            // 32640 / 256 + 15) >> 8 = 15.
            for (int i = 0; i < 3; ++i)
              v += (((old & masks[i]) * (256 - a) + masks[i] * (c[i] * a) / 256 + (masks[i] >> 1)) >> 8) & masks[i];
          }
          px.Put(dx, dy, v);
        }
    }
    UnlockSurface();
    return;
  }
  if (source->HasAlpha() || !white) {
    BlendRunsOnSurface(source, x, y, sourceRect, color, false);
    return;
  }
  // The surface copy is refused only when the source wants video memory and this image does not;
  // that pair falls through to the keyed copy.
  if (sourceHasSurface && (mWantsVideoMemory || !ddSource->WantsVideoMemory())) {
    // Route D: a surface-to-surface copy.
    if (GetSurface() == nullptr) return;
    const bool wasLocked = mLockCount > 0;
    if (wasLocked) mSurface->Unlock();
    const platform::SurfaceRect s{rect.mX, rect.mY, rect.mX + rect.mWidth, rect.mY + rect.mHeight};
    const platform::SurfaceRect d{x, y, x + rect.mWidth, y + rect.mHeight};
    // The device check only decides whether the copy is made. The lock is restored either way, so
    // an outer lock survives a refused copy.
    if (mDriver->GetDevice()->Check(platform::DisplayCall::kBlt) >= 0)
      mSurface->Blt(&d, *ddSource->PeekSurface(), &s, source->HasTransparency());
    if (wasLocked) mSurface->Lock(mLockDesc);
    return;
  }
  // Route K: keyed copy of the native values.
  if (mDrawsInVideoMemory) return;
  GetSurface();
  if (!LockSurface()) return;
  const SurfacePixels px{mLockDesc};
  if (px.Drawable() && ClipSource(source, rect, x, y)) {
    const SourceReader src = ReaderOf(source, mDriver->GetPixelFormat());
    const bool transparent = source->HasTransparency();
    WithSurfaceLayout(mLockDesc, [&](auto layout) {
      using Layout = decltype(layout);
      for (int32_t row = 0; row < rect.mHeight; ++row) {
        if (!gSurfacePerPixelWalk && src.mIndices == nullptr) {
          // Straight from the native row.
          const uint32_t* from = src.mNative + src.Index(rect.mX, rect.mY + row);
          auto* to = reinterpret_cast<typename Layout::Pixel*>(SurfaceRow<Layout>(mLockDesc, y + row).mBits) + x;
          if (transparent) {
            for (int32_t col = 0; col < rect.mWidth; ++col)
              if ((from[col] >> 24) != 0) to[col] = static_cast<typename Layout::Pixel>(from[col]);
          } else {
            for (int32_t col = 0; col < rect.mWidth; ++col) to[col] = static_cast<typename Layout::Pixel>(from[col]);
          }
          continue;
        }
        for (int32_t col = 0; col < rect.mWidth; ++col) {
          const uint32_t nat = src.Native(rect.mX + col, rect.mY + row);
          if (transparent && (nat >> 24) == 0) continue;
          px.Put(x + col, y + row, nat);
        }
      }
    });
  }
  UnlockSurface();
}

void DDImage::BlendRunsOnSurface(MemoryImage* source, int32_t x, int32_t y, const IntRect& sourceRect,
                                 const RgbaColor& color, bool mirror) {
  if (mDrawsInVideoMemory) return;
  GetSurface();
  if (!LockSurface()) return;
  const SurfacePixels px{mLockDesc};
  IntRect rect = sourceRect;
  int32_t dx0 = x, dy0 = y;
  if (px.Drawable() && ClipSource(source, rect, dx0, dy0)) {
    // Mirrored drawing starts at the right end and steps left, so the shift made by ClipSource is
    // replaced. With x = 10 and a width of 8, column 0 goes to 17 and column 7 to 10. If 2 columns
    // were clipped on the left, the start becomes 15.
    if (mirror) dx0 = x + sourceRect.mWidth - 1 - (rect.mX - sourceRect.mX);
    const SourceReader src = ReaderOf(source, mDriver->GetPixelFormat());
    const uint8_t* runs = source->GetRLAlphaData();
    const platform::SurfaceFormat& f = mLockDesc.mFormat;
    const uint32_t A = U(color.mAlpha);
    // The tint is multiplied by its alpha once here: red 255 at alpha 128 gives 128. RunBlend then
    // needs no further alpha factor for the source side.
    const uint32_t m[3] = {A * U(color.mRed) / 255u, A * U(color.mGreen) / 255u, A * U(color.mBlue) / 255u};
    auto transparent = [](uint32_t first) { return first >> 24 == 0; };
    WithSurfaceLayout(mLockDesc, [&](auto layout) {
      using Layout = decltype(layout);
      const RunBlend<Layout> blend{{f.mRedMask, f.mGreenMask, f.mBlueMask}, IsOpaqueWhite(color), A,
                                   {m[0], m[1], m[2]}, m[0] == m[1] && m[1] == m[2]};
      BlendRuns<Layout>(mLockDesc, src, runs, source->GetWidth(), rect, dx0, dy0, mirror, transparent, blend);
    });
  }
  UnlockSurface();
}

void DDImage::AdditiveBlitOnSurface(Image* source, int32_t x, int32_t y, const IntRect& sourceRect,
                                    const RgbaColor& color) {
  AdditiveRunsOnSurface(source, x, y, sourceRect, color, false);
}

void DDImage::AdditiveRunsOnSurface(Image* sourceImage, int32_t x, int32_t y, const IntRect& sourceRect,
                                    const RgbaColor& color, bool mirror) {
  if (sourceImage != nullptr) sourceImage->SetDrawn(true);
  auto* source = AsMemoryImage(sourceImage);
  if (mDrawsInVideoMemory || source == nullptr) return;
  GetSurface();
  if (!LockSurface()) return;
  source->CommitBits();
  // This second lock belongs to the second UnlockSurface at the end of the method; remove or add
  // them only as a pair.
  LockSurface();
  const SurfacePixels px{mLockDesc};
  IntRect rect = sourceRect;
  int32_t dx0 = x, dy0 = y;
  if (px.Drawable() && ClipSource(source, rect, dx0, dy0)) {
    if (mirror) dx0 = x + sourceRect.mWidth - 1 - (rect.mX - sourceRect.mX);
    const DisplayPixelFormat format = mDriver->GetPixelFormat();
    const SourceReader src = ReaderOf(source, format);
    const uint8_t* runs = source->GetRLAdditiveData(format);
    const platform::SurfaceFormat& f = mLockDesc.mFormat;
    const uint32_t masks[3] = {f.mRedMask, f.mGreenMask, f.mBlueMask};
    const int32_t shifts[3] = {mDriver->mRedShift, mDriver->mGreenShift, mDriver->mBlueShift};
    const std::vector<int32_t>* tables[3] = {&mDriver->GetRedAddTable(), &mDriver->GetGreenAddTable(),
                                             &mDriver->GetBlueAddTable()};
    const bool white = IsOpaqueWhite(color);
    const uint32_t A = U(color.mAlpha);
    const uint32_t m[3] = {A * U(color.mRed) / 255u, A * U(color.mGreen) / 255u, A * U(color.mBlue) / 255u};
    const int32_t* table[3];
    size_t last[3];
    for (int c = 0; c < 3; ++c) {
      table[c] = tables[c]->data();
      last[c] = tables[c]->size() - 1;
    }
    auto lookup = [&](int c, uint32_t i) -> uint32_t {
      // An empty table has a last index of size_t(-1) and yields 0. Otherwise an index beyond the
      // table takes its last entry, so a channel sum past the top needs no test of its own.
      return table[c] == nullptr || last[c] == static_cast<size_t>(-1) ? 0u : U(table[c][std::min<size_t>(i, last[c])]);
    };
    // Adding black changes nothing, so such runs are skipped; the alpha byte plays no part in the
    // test.
    auto black = [](uint32_t first) { return (first & 0xFFFFFFu) == 0; };
    // The tables saturate each channel at its top value: a white blit onto
    // 8-bit channels in the low three bytes is a saturating byte add.
    bool bytes = white && f.mBitCount == 32;
    uint32_t covered = 0;
    for (int c = 0; c < 3; ++c) {
      // The byte add stands in for the tables only if each channel fills one of the three low
      // bytes, its shift agrees with its mask and its table ends at 255. The covered test after
      // the loop then rules out two channels sharing a byte.
      bytes = bytes && (masks[c] == 0xFFu || masks[c] == 0xFF00u || masks[c] == 0xFF0000u) &&
              masks[c] == 0xFFu << shifts[c] && last[c] != static_cast<size_t>(-1) && table[c][last[c]] == 255;
      covered |= masks[c];
    }
    bytes = bytes && covered == 0xFFFFFFu;
    // The blend keeps a reference to the lookup and pointers to arrays of this method, so it must
    // not outlive the call.
    struct Add {
      decltype(lookup)& mLookup;
      const uint32_t* mMasks;
      const int32_t* mShifts;
      const uint32_t* mTint;
      bool mWhite;
      bool mBytes;
      bool CopiesRun(uint32_t) const { return false; }
      bool BlendRun(uint8_t* to, const uint32_t* from, int32_t count) const {
        if (!mBytes) return false;
        int32_t i = 0;
#if defined(__SSE2__)
        const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
        for (; i + 4 <= count; i += 4) {
          const __m128i nat = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)), rgb);
          const __m128i old = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i * 4)), rgb);
          // Bytes saturate, so 200 + 100 stays at 255, where the lookup would clamp index 300 to
          // the last entry. Both inputs have their top byte cleared, which matches the scalar
          // result, made of channel bits only.
          _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i * 4), _mm_adds_epu8(old, nat));
        }
#endif
        BlendTail(to, from, i, count, *this);
        return true;
      }
      uint32_t operator()(uint32_t old, uint32_t nat, uint32_t) const {
        uint32_t v = 0;
        for (int c = 0; c < 3; ++c) {
          // White adds the masked fields before shifting them down. A tint scales the source
          // channel first: a native value of 100 with factor 128 adds 50 to the old one.
          const uint32_t idx = mWhite ? ((old & mMasks[c]) + (nat & mMasks[c])) >> mShifts[c]
                                      : ((old & mMasks[c]) >> mShifts[c]) + (mTint[c] * ((nat & mMasks[c]) >> mShifts[c])) / 256u;
          v |= mLookup(c, idx) << mShifts[c];
        }
        return v;
      }
    };
    const Add add{lookup, masks, shifts, m, white, bytes};
    WithSurfaceLayout(mLockDesc, [&](auto layout) {
      BlendRuns<decltype(layout)>(mLockDesc, src, runs, source->GetWidth(), rect, dx0, dy0, mirror, black, add);
    });
  }
  UnlockSurface();
  UnlockSurface();
}

void DDImage::BlitMirror(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                         int32_t drawMode) {
  CommitBits();
  if (IsOn3DPath()) {
    D3D()->BlitMirror(sourceRect, source, static_cast<float>(x), static_cast<float>(y), color, drawMode);
    return;
  }
  // Off the 3D path a mirrored blit goes to the surface whatever the image's transparency flags
  // say, unlike Blit, which turns to the memory image for those.
  if (drawMode == 0) BlitMirrorOnSurface(source, x, y, sourceRect, color);
  else if (drawMode == 1) AdditiveBlitMirrorOnSurface(source, x, y, sourceRect, color);
  DropMemoryCopies();
}

void DDImage::BlitMirrorOnSurface(Image* sourceImage, int32_t x, int32_t y, const IntRect& sourceRect,
                                  const RgbaColor& color) {
  if (sourceImage != nullptr) sourceImage->SetDrawn(true);
  auto* source = AsMemoryImage(sourceImage);
  if (source == nullptr) return;
  source->CommitBits();
  // Mirroring has no copy routes of its own: an opaque untinted source also takes the run blend,
  // which returns its native pixels unchanged.
  BlendRunsOnSurface(source, x, y, sourceRect, color, true);
}

void DDImage::AdditiveBlitMirrorOnSurface(Image* source, int32_t x, int32_t y, const IntRect& sourceRect,
                                          const RgbaColor& color) {
  AdditiveRunsOnSurface(source, x, y, sourceRect, color, true);
}

void DDImage::BlitMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const IntRect& clip,
                         const RgbaColor& color, int32_t drawMode, const IntRect& sourceRect, bool linearBlend) {
  if (source != nullptr) source->SetDrawn(true);
  if (IsOn3DPath()) {
    D3D()->BlitMatrix(source, &clip, color, drawMode, sourceRect, matrix, x, y, true);
    return;
  }
  DrawIntoLockedSurface([&](void* bits, int32_t pitch, int32_t code) {
    MemoryImage::BlitMatrixInto(color, source, x, y, matrix, clip, sourceRect, bits, pitch, code, linearBlend,
                                GetRasterRows());
  });
}

void DDImage::DrawTriangles(Image* texture, const TexVertex* triangles, int32_t triangleCount, const IntRect& clip,
                            const RgbaColor& color, int32_t drawMode, float translateX, float translateY,
                            bool linearBlend) {
  if (texture != nullptr) texture->SetDrawn(true);
  if (IsOn3DPath()) {
    // The 3D path gets the draw mode but not the clip, colour or filter flag; the software
    // rasteriser below gets those three and no draw mode.
    D3D()->DrawTriangles(texture, triangles, triangleCount, drawMode, translateX, translateY);
    return;
  }
  DrawIntoLockedSurface([&](void* bits, int32_t pitch, int32_t code) {
    MemoryImage::DrawTrianglesInto(color, clip, texture, triangles, triangleCount, bits, pitch, code, translateX,
                                   translateY, linearBlend, GetRasterRows());
  });
}

template <typename Draw>
void DDImage::DrawIntoLockedSurface(Draw draw) {
  GetSurface();
  if (!LockSurface()) return;
  const int32_t code = FormatCode(mLockDesc.mFormat);
  // Leaving here still has to release the lock. The memory copies are kept, because nothing was
  // drawn and they are no older than before.
  if (code == 0) {
    UnlockSurface();
    return;
  }
  draw(mLockDesc.mBits, mLockDesc.mPitch, code);
  UnlockSurface();
  DropMemoryCopies();
}

}  // namespace Orvo
