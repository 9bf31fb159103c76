// Stretched blits of the display image: a surface-to-surface stretch for
// opaque sources, a nearest-pixel stretch on the locked surface, and a
// smooth stretch through a temporary image that is then blitted.

#include <vector>

#include "render/display/DDImage.h"
#include "render/d3d/D3DInterface.h"
#include "render/display/DDInterface.h"
#include "render/image/memory/MemoryImagePixels.h"
#include "render/image/memory/MemoryImageTransforms.h"
#include "render/display/SurfacePixels.h"

namespace Orvo {

namespace {

using surface_bits::U;

}  // namespace

// Mode 0 blends or copies and mode 1 adds; NearestStretchOnSurface draws nothing for another mode.
void DDImage::StretchBlit(Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
                          const RgbaColor& color, int32_t drawMode, bool fastStretch) {
  StretchBlitAnyWay(source, destRect, sourceRect, clip, color, drawMode, fastStretch, false);
}

// The caller's choice of speed is ignored: fastStretch goes on as true, so off the 3D path a
// mirrored draw ends in NearestStretchOnSurface, the one route here that can reverse columns.
void DDImage::StretchBlitMirror(Image* source, const IntRect& destRect, const IntRect& sourceRect,
                                const IntRect& clip, const RgbaColor& color, int32_t drawMode, bool /*fastStretch*/) {
  StretchBlitAnyWay(source, destRect, sourceRect, clip, color, drawMode, true, true);
}

// Tries the routes in a fixed order. The 3D path gets the rectangles as given and clips nothing
// here. Otherwise the rectangles are clipped first, then the slow stretch, the memory stretch, the
// surface copy and the nearest-pixel loop are considered in turn.
void DDImage::StretchBlitAnyWay(Image* source, const IntRect& destRect, const IntRect& sourceRect,
                                const IntRect& clip, const RgbaColor& color, int32_t drawMode, bool fastStretch,
                                bool mirror) {
  if (source != nullptr) source->SetDrawn(true);
  CommitBits();
  if (IsOn3DPath()) {
    D3D()->StretchBlit(destRect, sourceRect, source, clip, color, drawMode, mirror);
    return;
  }

  // Never past this image, whatever clip the caller gives.
  const IntRect safeClip = pixels::ClipToImage(clip, mWidth, mHeight);
  // area is the part of the source, in fractions of a pixel, that lands on clipped, the
  // whole-pixel part of the destination that is left.
  RealRect area;
  IntRect clipped;
  const bool any = mirror ? GetStretchSourceRectMirror(area, clipped, destRect, sourceRect, safeClip)
                          : GetStretchSourceRect(area, clipped, destRect, sourceRect, safeClip);
  // An empty result must stop here, because the nearest-pixel loop divides by both clipped sizes.
  if (!any || clipped.mWidth <= 0 || clipped.mHeight <= 0) return;

  if (!fastStretch) {
    if (mHasTransparency || mHasAlpha || mDriver->Is3DPath()) {
      MemoryImage::StretchBlit(source, destRect, sourceRect, clip, color, drawMode, false);
      return;
    }
    auto* src = AsMemoryImage(source);
    if (src == nullptr) return;
    src->CommitBits();
    MemoryImage temporary(GetServices());
    temporary.Create(clipped.mWidth, clipped.mHeight);
    if (temporary.GetBits() == nullptr) return;
    // The temporary image is only as big as the clipped part, so the stretch writes from its
    // corner 0,0. Colour and draw mode wait for the Blit below, which also moves the result to its
    // place.
    SmoothStretchBlit(&temporary, src, IntRect(0, 0, clipped.mWidth, clipped.mHeight), area);
    temporary.BitsChanged();
    Blit(&temporary, clipped.mX, clipped.mY, IntRect(0, 0, clipped.mWidth, clipped.mHeight), color, drawMode);
    DropMemoryCopies();
    return;
  }

  // A translucent image never has a surface: it stretches in memory, as the
  // slow stretch does, instead of drawing nothing.
  if (mHasAlpha && !mirror) {
    MemoryImage::StretchBlit(source, destRect, sourceRect, clip, color, drawMode, true);
    return;
  }
  auto* ddSource = dynamic_cast<DDImage*>(source);
  // Blt takes two rectangles and a transparency flag and nothing else, so a tint, an additive
  // draw, a mirror or a source with alpha has to go to the pixel loop instead.
  if (!mirror && drawMode == 0 && color.IsOpaqueWhite() && ddSource != nullptr && !ddSource->HasAlpha() &&
      ddSource->GetSurface() != nullptr) {
    // Surface to surface.
    if (GetSurface() == nullptr) return;
    // A lock held by a caller is given up for the blit and taken again afterwards, which also
    // refreshes mLockDesc. mLockCount stays as it was, so the caller's own unlock still matches.
    const bool wasLocked = mLockCount > 0;
    if (wasLocked) mSurface->Unlock();
    const int32_t sx = pixels::ToInt(area.mX);
    const int32_t sy = pixels::ToInt(area.mY);
    const int32_t sw = pixels::ToInt(area.mWidth);
    const int32_t sh = pixels::ToInt(area.mHeight);
    // Right and bottom are one past the last pixel: an origin of 10 with a width of 5 gives 10 to
    // 15.
    const platform::SurfaceRect s{sx, sy, sx + sw, sy + sh};
    const platform::SurfaceRect d{clipped.mX, clipped.mY, clipped.mX + clipped.mWidth, clipped.mY + clipped.mHeight};
    if (mDriver->GetDevice()->Check(platform::DisplayCall::kBlt) >= 0)
      mSurface->Blt(&d, *ddSource->PeekSurface(), &s, ddSource->HasTransparency());
    if (wasLocked && mSurface->Lock(mLockDesc) < 0) return;
    DropMemoryCopies();
    return;
  }
  NearestStretchOnSurface(source, clipped, area, color, drawMode, mirror);
  DropMemoryCopies();
}

// Steps through the clipped destination in 16.16 fixed point, picks one source pixel for each
// step, and combines it with the surface in the surface's own pixel format.
void DDImage::NearestStretchOnSurface(Image* sourceImage, const IntRect& clipped, const RealRect& area,
                                      const RgbaColor& color, int32_t drawMode, bool mirror) {
  auto* source = AsMemoryImage(sourceImage);
  if (source == nullptr || mDrawsInVideoMemory) return;
  source->CommitBits();
  GetSurface();
  if (!LockSurface()) return;
  const SurfacePixels px{mLockDesc};
  const DisplayPixelFormat format = mDriver->GetPixelFormat();
  const uint32_t* native = source->GetNativeAlphaData(format);
  // With a palette the native data is a table looked up by index; without one it holds one value
  // for each pixel.
  const uint8_t* indices = source->GetPalette() != nullptr ? source->GetIndices() : nullptr;
  if (px.Drawable() && native != nullptr && (drawMode == 0 || drawMode == 1)) {
    const platform::SurfaceFormat& f = mLockDesc.mFormat;
    const uint32_t masks[3] = {f.mRedMask, f.mGreenMask, f.mBlueMask};
    const int32_t shifts[3] = {mDriver->mRedShift, mDriver->mGreenShift, mDriver->mBlueShift};
    const std::vector<int32_t>* tables[3] = {&mDriver->GetRedAddTable(), &mDriver->GetGreenAddTable(),
                                             &mDriver->GetBlueAddTable()};
    // An index past the end reads the last entry, which is the channel's full value; an empty
    // table reads as 0.
    auto lookup = [&](int i, uint32_t index) -> uint32_t {
      const std::vector<int32_t>& t = *tables[i];
      return t.empty() ? 0u : U(t[std::min<size_t>(index, t.size() - 1)]);
    };
    const bool white = color.IsOpaqueWhite();
    const uint32_t A = U(color.mAlpha) & 255u;
    // The tint is multiplied by its own alpha beforehand: alpha 128 with red 128 gives 128 * 128 /
    // 255 = 64.
    const uint32_t m[3] = {A * (U(color.mRed) & 255u) / 255u, A * (U(color.mGreen) & 255u) / 255u,
                           A * (U(color.mBlue) & 255u) / 255u};
    const uint32_t valueMask = px.Depth() == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    // Stretching 50 source pixels over 100 gives a step of 32768, half a pixel, so from a start of
    // 0 the columns read are 0, 0, 1, 1, 2 and so on.
    const int64_t stepX = static_cast<int64_t>(area.mWidth * 65536.0 / clipped.mWidth);
    const int64_t stepY = static_cast<int64_t>(area.mHeight * 65536.0 / clipped.mHeight);
    const int64_t startX = static_cast<int64_t>(area.mX * 65536.0);
    const int64_t startY = static_cast<int64_t>(area.mY * 65536.0);
    const int64_t sourceW = source->GetWidth();
    const int64_t sourceH = source->GetHeight();
    const int32_t surfaceW = std::min(mLockDesc.mWidth, mWidth);
    const int32_t surfaceH = std::min(mLockDesc.mHeight, mHeight);
    for (int32_t k = 0; k < clipped.mHeight; ++k) {
      const int64_t row = (startY + k * stepY) >> 16;
      const int32_t dy = clipped.mY + k;
      // A source rectangle reaching past the source image (bad data) reads nothing there.
      if (row < 0 || row >= sourceH || dy < 0 || dy >= surfaceH) continue;
      for (int32_t t = 0; t < clipped.mWidth; ++t) {
        const int64_t column = (startX + t * stepX) >> 16;
        // The source is still read left to right; only the target column runs backwards from the
        // right edge.
        const int32_t dx = mirror ? clipped.mX + clipped.mWidth - 1 - t : clipped.mX + t;
        if (column < 0 || column >= sourceW || dx < 0 || dx >= surfaceW) continue;
        const size_t at = static_cast<size_t>(row * sourceW + column);
        const uint32_t nat = indices != nullptr ? native[indices[at]] : native[at];
        const uint32_t alpha = nat >> 24;
        const uint32_t old = px.Get(dx, dy);
        uint32_t v = 0;
        if (drawMode == 0) {
          if (alpha == 0) continue;
          if (white) {
            // The source colour is added unscaled, so it counts as already multiplied by its
            // alpha. Only the old pixel is weighted, by 256 - alpha, and the mask cuts off bits
            // that slide into the next channel.
            v = nat & valueMask;
            for (int i = 0; i < 3; ++i) v += (((old & masks[i]) * (256 - alpha)) >> 8) & masks[i];
          } else {
            const uint32_t coverage = alpha * A / 255u;
            if (coverage == 0) continue;
            // The two products together can pass 32 bits for a channel in bits 16 to 23, so the
            // sum is made in 64 bits.
            const uint64_t w = 256 - coverage;
            for (int i = 0; i < 3; ++i)
              v += static_cast<uint32_t>(((uint64_t{old & masks[i]} * w + uint64_t{nat & masks[i]} * m[i]) >> 8) &
                                         masks[i]);
          }
        } else {
          // Black adds nothing, so the surface pixel can stay as it is.
          if ((nat & 0xFFFFFFu) == 0) continue;
          for (int i = 0; i < 3; ++i) {
            // The sum may be up to twice the channel's maximum, and the table brings it back into
            // range. White has its own form because a factor of 255 / 256 would darken the source
            // slightly: 200 would become 199.
            const uint32_t index = white ? ((old & masks[i]) + (nat & masks[i])) >> shifts[i]
                                         : ((old & masks[i]) >> shifts[i]) + (m[i] * ((nat & masks[i]) >> shifts[i])) / 256u;
            v |= lookup(i, index) << shifts[i];
          }
        }
        px.Put(dx, dy, v);
      }
    }
  }
  // Reached on every way out after the lock succeeded, also when the format or mode meant that
  // nothing was drawn.
  UnlockSurface();
}

}  // namespace Orvo
