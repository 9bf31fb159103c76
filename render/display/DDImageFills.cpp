// Rectangle fills, lines and coverage spans of the display image.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/display/DDImage.h"
#include "render/d3d/D3DInterface.h"
#include "render/display/DDInterface.h"
#include "render/display/SurfacePixels.h"
#include "render/display/SurfaceRows.h"

namespace Orvo {

namespace {

using surface_bits::U;

// Red, green and blue sit at indexes 0, 1 and 2 of both arrays, and the loops below rely on that
// order to pair a mask with its colour value.
struct Channels {
  uint32_t mMask[3];
  uint32_t mColor[3];
};

Channels ChannelsOf(const platform::SurfaceLock& lock, const RgbaColor& color) {
  return Channels{{lock.mFormat.mRedMask, lock.mFormat.mGreenMask, lock.mFormat.mBlueMask},
                  {U(color.mRed), U(color.mGreen), U(color.mBlue)}};
}

// The colour with each channel ((c x M) >> 8) & M.
uint32_t PlainColor(const Channels& ch) {
  uint32_t v = 0;
  // The final AND drops fraction bits that the shift pushed below the channel. With a green mask
  // of 0x7E0, the value 255 gives 514080 >> 8 = 0x7D8, of which 0x7C0 remains.
  for (int i = 0; i < 3; ++i) v |= ((ch.mColor[i] * ch.mMask[i]) >> 8) & ch.mMask[i];
  return v;
}

// Rounds toward zero, so 0.5 and -0.5 both become 0. The truncated value must fit in int32_t.
int32_t Trunc(double v) { return static_cast<int32_t>(v); }

// Every pixel of the rectangle through `blend` (old pixel to new), row by
// row in the surface's layout, or pixel by pixel for the tests' walk.
template <typename Blend>
void FillRows(const platform::SurfaceLock& lock, const IntRect& rect, Blend blend) {
  // Both walks visit the same pixels and apply the same blend. Neither loop clips the rectangle
  // itself, and a zero or negative width or height makes the loops run no times.
  if (gSurfacePerPixelWalk) {
    const SurfacePixels px{lock};
    for (int32_t y = rect.mY; y < rect.mY + rect.mHeight; ++y)
      for (int32_t x = rect.mX; x < rect.mX + rect.mWidth; ++x) px.Put(x, y, blend(px.Get(x, y)));
    return;
  }
  // The bounds and the blend are copies: written through the row's bytes,
  // the pixels could alias them, and the compiler would read them again for
  // every pixel.
  const int32_t left = rect.mX, right = rect.mX + rect.mWidth;
  const int32_t top = rect.mY, bottom = rect.mY + rect.mHeight;
  const Blend apply = blend;
  // The generic lambda is instantiated for the layout type it is handed, so the pixel format is
  // settled before the loops start and not inside them.
  WithSurfaceLayout(lock, [&, left, right, top, bottom, apply](auto layout) {
    for (int32_t y = top; y < bottom; ++y) {
      const SurfaceRow<decltype(layout)> row(lock, y);
      for (int32_t x = left; x < right; ++x) row.Put(x, apply(row.Get(x)));
    }
  });
}

// Every pixel of the rectangle set to one stored value, row by row.
void FillRowsSolid(const platform::SurfaceLock& lock, const IntRect& rect, uint32_t value) {
  // An empty width goes to FillRows too, where the column loop simply does not run. The blend
  // there ignores the old pixel and returns the stored value.
  if (gSurfacePerPixelWalk || rect.mWidth <= 0) {
    FillRows(lock, rect, [value](uint32_t) { return value; });
    return;
  }
  const int32_t left = rect.mX, width = rect.mWidth;
  const int32_t top = rect.mY, bottom = rect.mY + rect.mHeight;
  WithSurfaceLayout(lock, [&, left, width, top, bottom, value](auto layout) {
    using Pixel = typename decltype(layout)::Pixel;
    // The value is already in the surface's format; the cast only narrows it to the stored pixel
    // size.
    const auto v = static_cast<Pixel>(value);
    for (int32_t y = top; y < bottom; ++y) {
      // The pitch counts bytes, so the row offset is added before the cast to Pixel, while `left`
      // counts pixels and is added after it.
      auto* row = reinterpret_cast<Pixel*>(lock.mBits + static_cast<intptr_t>(y) * lock.mPitch) + left;
      std::fill_n(row, width, v);
    }
  });
}

}  // namespace

// The result tells the caller whether the polygon was handed to the device; on false nothing has
// been drawn.
bool DDImage::FillPolygon(const IntPoint* points, int32_t count, const IntRect& clip, const RgbaColor& color,
                          int32_t drawMode, float translateX, float translateY) {
  // Polygons are drawn only by the 3D device.
  if (!IsOn3DPath()) return false;
  D3D()->FillPolygon(&clip, points, count, color, drawMode, translateX, translateY);
  return true;
}

// Picks one of three routes: the 3D device, the memory image, or the locked surface.
// DrawLineOfKind tests the same conditions in the same order, so a change to the routing here has
// to be made there as well.
void DDImage::FillRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode) {
  if (IsOn3DPath()) {
    D3D()->FillRect(rect, color, drawMode);
    return;
  }
  if (mHasTransparency || mHasAlpha || mDriver->Is3DPath()) {
    MemoryImage::FillRect(rect, color, drawMode);
    return;
  }
  // The surface is written between CommitBits and DropMemoryCopies, because memory copies from
  // before the fill would no longer match its pixels. A draw mode other than 0 or 1 draws nothing
  // but still passes through both calls.
  CommitBits();
  if (drawMode == 0) FillRectOnSurface(rect, color);
  else if (drawMode == 1) AdditiveFillRectOnSurface(rect, color);
  DropMemoryCopies();
}

// Builds the source colour once in surface format, then either stores it directly or adds it to a
// faded old pixel. Each successful LockSurface is paired with the UnlockSurface at the end, also
// when the surface turns out not to be drawable.
void DDImage::FillRectOnSurface(const IntRect& rect, const RgbaColor& color) {
  if (mDrawsInVideoMemory) return;
  GetSurface();
  if (!LockSurface()) return;
  const SurfacePixels px{mLockDesc};
  if (px.Drawable()) {
    const Channels ch = ChannelsOf(mLockDesc, color);
    const uint32_t a = U(color.mAlpha);
    const bool is16 = px.Depth() == 16;
    uint32_t src = 0;
    for (int i = 0; i < 3; ++i) {
      // On an opaque 16-bit fill the added 1 lets 255 reach the full mask: 256 * 0x7E0 >> 8 is
      // 0x7E0. The translucent branch scales by alpha first: at 16 bits, alpha 128 and value 255
      // give (32640 + 128) >> 8 = 128, plus 1 is 129, and 129 * 0x7E0 >> 8 masked is 0x3E0.
      if (a == 255) src |= (((is16 ? ch.mColor[i] + 1 : ch.mColor[i]) * ch.mMask[i]) >> 8) & ch.mMask[i];
      else src += (((((a * ch.mColor[i] + (is16 ? 128u : 127u)) >> 8) + 1) * ch.mMask[i]) >> 8) & ch.mMask[i];
    }
    // At 16 bits a whole mask is added before the shift, which raises the old pixel's weight from
    // 256 - a to 257 - a. At other depths nothing is added.
    const uint32_t round[3] = {is16 ? ch.mMask[0] : 0u, is16 ? ch.mMask[1] : 0u, is16 ? ch.mMask[2] : 0u};
    if (a == 255) {
      FillRowsSolid(mLockDesc, rect, src);
    } else {
      const uint32_t masks[3] = {ch.mMask[0], ch.mMask[1], ch.mMask[2]};
      FillRows(mLockDesc, rect, [=](uint32_t old) {
        uint32_t v = src;
        // Plain addition works because both parts are truncated to whole channel steps. For a full
        // green of 0x7E0 under alpha 128, the old part is 129 * 0x7E0 >> 8 masked, or 0x3E0, and
        // with a source part of 0x3E0 the result is 0x7C0, still inside the mask. Bits outside the
        // three masks come out as zero.
        for (int i = 0; i < 3; ++i) v += (((old & masks[i]) * (256 - a) + round[i]) >> 8) & masks[i];
        return v;
      });
    }
  }
  UnlockSurface();
}

namespace {

// Adds a constant colour to surface pixels through the driver's add tables. The constructor does
// the work that is the same for the whole shape, and Apply then handles one pixel at a time.
struct AdditiveSource {
  // Amount to add per channel, in channel steps and not yet shifted into place.
  uint32_t mPart[3];
  uint32_t mMask[3];
  int32_t mShift[3];
  // These point at the tables returned by the driver and own nothing, so the tables must stay in
  // place while this object is in use.
  const std::vector<int32_t>* mTable[3];

  AdditiveSource(const DDInterface& d, const platform::SurfaceLock& lock, const RgbaColor& color) {
    const int32_t bits[3] = {d.mRedBits, d.mGreenBits, d.mBlueBits};
    const uint32_t c[3] = {U(color.mRed), U(color.mGreen), U(color.mBlue)};
    mMask[0] = lock.mFormat.mRedMask;
    mMask[1] = lock.mFormat.mGreenMask;
    mMask[2] = lock.mFormat.mBlueMask;
    mShift[0] = d.mRedShift;
    mShift[1] = d.mGreenShift;
    mShift[2] = d.mBlueShift;
    mTable[0] = &d.GetRedAddTable();
    mTable[1] = &d.GetGreenAddTable();
    mTable[2] = &d.GetBlueAddTable();
    // The colour is scaled by alpha and then cut to the channel's width. With alpha 128, value 255
    // and 5 bits, 32640 / 255 = 128, and 128 >> 3 = 16 steps. The shift requires widths of 0 to 8
    // bits.
    for (int i = 0; i < 3; ++i) mPart[i] = ((U(color.mAlpha) * c[i]) / 255u) >> (8 - bits[i]);
  }
  uint32_t Lookup(int i, uint32_t index) const {
    const std::vector<int32_t>& t = *mTable[i];
    // An empty table yields 0 for the channel, and an index past the end takes the last entry, so
    // a large sum cannot read outside the vector.
    if (t.empty()) return 0;
    return U(t[std::min<size_t>(index, t.size() - 1)]);
  }
  uint32_t Apply(uint32_t old) const {
    uint32_t v = 0;
    // The sum is formed on the channel moved down to bit 0, so it cannot spill into a neighbour.
    // The table's result is shifted back without masking, so its entries must fit the channel.
    for (int i = 0; i < 3; ++i) v |= Lookup(i, ((old & mMask[i]) >> mShift[i]) + mPart[i]) << mShift[i];
    return v;
  }
};

}  // namespace

void DDImage::AdditiveFillRectOnSurface(const IntRect& rect, const RgbaColor& color) {
  if (mDrawsInVideoMemory) return;
  GetSurface();
  if (!LockSurface()) return;
  const SurfacePixels px{mLockDesc};
  if (px.Drawable()) {
    // Built after the lock because the masks come from the lock description. The blend lambda
    // holds a reference to it, which stays valid for the whole FillRows call.
    const AdditiveSource add(*mDriver, mLockDesc, color);
    FillRows(mLockDesc, rect, [&](uint32_t old) { return add.Apply(old); });
  }
  UnlockSurface();
}

namespace {

// A horizontal or vertical line on the surface is a one-pixel-wide fill;
// false for any other line.
bool FillStraightLine(DDImage& image, double x0, double y0, double x1, double y1, const RgbaColor& color,
                      int32_t drawMode) {
  // The comparison is exact, so ends that merely truncate to the same row do not count as
  // horizontal. A line whose ends coincide takes this branch and becomes a single pixel.
  if (y0 == y1) {
    const int32_t left = Trunc(std::min(x0, x1));
    // Both end pixels belong to the line, hence the + 1: from 2.7 to 5.2 the fill starts at 2 and
    // is 5 - 2 + 1 = 4 wide.
    image.FillRect(IntRect(left, Trunc(y0), Trunc(std::max(x0, x1)) - left + 1, 1), color, drawMode);
    return true;
  }
  if (x0 == x1) {
    const int32_t top = Trunc(std::min(y0, y1));
    image.FillRect(IntRect(Trunc(x0), top, 1, Trunc(std::max(y0, y1)) - top + 1), color, drawMode);
    return true;
  }
  return false;
}

}  // namespace

void DDImage::DrawLine(double x0, double y0, double x1, double y1, const RgbaColor& color, int32_t drawMode) {
  DrawLineOfKind(false, x0, y0, x1, y1, color, drawMode);
}

void DDImage::DrawLineAA(double x0, double y0, double x1, double y1, const RgbaColor& color, int32_t drawMode) {
  DrawLineOfKind(true, x0, y0, x1, y1, color, drawMode);
}

void DDImage::DrawLineOfKind(bool antiAliased, double x0, double y0, double x1, double y1, const RgbaColor& color,
                             int32_t drawMode) {
  // The device receives the same call for both kinds of line; antiAliased has no effect on this
  // route.
  if (IsOn3DPath()) {
    D3D()->DrawLine(color, drawMode, x0, y0, x1, y1);
    return;
  }
  if (mHasTransparency || mHasAlpha || mDriver->Is3DPath()) {
    if (antiAliased) MemoryImage::DrawLineAA(x0, y0, x1, y1, color, drawMode);
    else MemoryImage::DrawLine(x0, y0, x1, y1, color, drawMode);
    return;
  }
  // Comes before CommitBits because FillRect makes that call, and DropMemoryCopies, itself.
  if (FillStraightLine(*this, x0, y0, x1, y1, color, drawMode)) return;
  CommitBits();
  if (drawMode == 0) {
    if (antiAliased) DrawLineAAOnSurface(x0, y0, x1, y1, color);
    else DrawLineOnSurface(x0, y0, x1, y1, color);
  } else if (drawMode == 1) {
    if (antiAliased) AdditiveDrawLineAAOnSurface(x0, y0, x1, y1, color);
    else AdditiveDrawLineOnSurface(x0, y0, x1, y1, color);
  }
  DropMemoryCopies();
}

// Bresenham from the real end points; stops when the minor step would leave
// the end points' bounding box.
template <typename Plot>
void DDImage::WalkLine(double x0, double y0, double x1, double y1, Plot plot) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double xmin = std::min(x0, x1), xmax = std::max(x0, x1);
  const double ymin = std::min(y0, y1), ymax = std::max(y0, y1);
  // The major axis is the one with the larger extent. A 45 degree line counts as steep and is
  // stepped along y.
  const bool steep = std::fabs(dx) <= std::fabs(dy);
  double sMaj = steep ? y0 : x0, sMin = steep ? x0 : y0, eMaj = steep ? y1 : x1, eMin = steep ? x1 : y1;
  // Swapping both coordinates makes the major axis run upwards, so just the minor step carries a
  // sign.
  if (eMaj < sMaj) {
    std::swap(sMaj, eMaj);
    std::swap(sMin, eMin);
  }
  const int32_t minorStep = eMin >= sMin ? 1 : -1;
  const double A = std::fabs(eMaj - sMaj), B = std::fabs(eMin - sMin);
  int32_t minor = Trunc(sMin);
  // Turns major and minor back into x and y for the caller's plot.
  auto draw = [&](int32_t major, int32_t minorIndex) {
    if (steep) plot(minorIndex, major);
    else plot(major, minorIndex);
  };
  draw(Trunc(sMaj), minor);
  const double f = sMin - Trunc(sMin);
  // The error term decides when the minor axis moves. From (0,0) to (4,2), A is 4 and B is 2, so e
  // starts at 0 with increments 4 and -4, and the pixels are (0,0), (1,0), (2,1), (3,1), (4,2). A
  // fractional start on the minor axis raises e and brings the first step closer.
  int32_t e = Trunc(f * Trunc(2 * B) + Trunc(2 * B - A));
  const int32_t inc1 = Trunc(2 * B), inc2 = Trunc(2 * (B - A));
  for (int32_t m = Trunc(sMaj) + 1; m <= eMaj; ++m) {
    if (e < 1) {
      e += inc1;
    } else {
      minor += minorStep;
      const double px = steep ? minor : m, py = steep ? m : minor;
      // The box uses the untruncated ends. Going down from 5.2 to 2.7, the minor values 4 and 3
      // pass and a step to 2 ends the line. The first pixel is drawn without this test.
      if (px < xmin || px > xmax || py < ymin || py > ymax) return;
      e += inc2;
    }
    draw(m, minor);
  }
}

void DDImage::DrawLineOnSurface(double x0, double y0, double x1, double y1, const RgbaColor& color) {
  if (mDrawsInVideoMemory) return;
  GetSurface();
  if (!LockSurface()) return;
  const SurfacePixels px{mLockDesc};
  if (px.Drawable()) {
    const Channels ch = ChannelsOf(mLockDesc, color);
    const uint32_t a = U(color.mAlpha);
    if (a == 255) {
      // Rounds with half the mask, unlike the solid fill, so the same colour can differ by a
      // channel step between a slanted line and a rectangle.
      uint32_t v = 0;
      for (int i = 0; i < 3; ++i)
        v |= ((ch.mColor[i] * ch.mMask[i] + (ch.mMask[i] >> 1)) >> 8) & ch.mMask[i];
      WalkLine(x0, y0, x1, y1, [&](int32_t x, int32_t y) { px.Put(x, y, v); });
    } else {
      uint32_t src = 0;
      for (int i = 0; i < 3; ++i)
        src += ((((a * ch.mColor[i] + 128) >> 8) * ch.mMask[i] + (ch.mMask[i] >> 1)) >> 8) & ch.mMask[i];
      WalkLine(x0, y0, x1, y1, [&](int32_t x, int32_t y) {
        // The old pixel is read back and faded by 256 - a; src already carries the alpha, so the
        // two parts are simply added.
        const uint32_t old = px.Get(x, y);
        uint32_t v = src;
        for (int i = 0; i < 3; ++i)
          v += (((old & ch.mMask[i]) * (256 - a) + (ch.mMask[i] >> 1)) >> 8) & ch.mMask[i];
        px.Put(x, y, v);
      });
    }
  }
  UnlockSurface();
}

void DDImage::AdditiveDrawLineOnSurface(double x0, double y0, double x1, double y1, const RgbaColor& color) {
  if (mDrawsInVideoMemory) return;
  GetSurface();
  if (!LockSurface()) return;
  const SurfacePixels px{mLockDesc};
  if (px.Drawable()) {
    const AdditiveSource add(*mDriver, mLockDesc, color);
    // WalkLine advances the major coordinate by one for each later pixel, so no pixel receives the
    // addition twice.
    WalkLine(x0, y0, x1, y1, [&](int32_t x, int32_t y) { px.Put(x, y, add.Apply(px.Get(x, y))); });
  }
  UnlockSurface();
}

void DDImage::AdditiveDrawLineAAOnSurface(double, double, double, double, const RgbaColor&) {}

void DDImage::DrawLineAAOnSurface(double x0, double y0, double x1, double y1, const RgbaColor& color) {
  GetSurface();
  if (!LockSurface()) return;
  const SurfacePixels px{mLockDesc};
  if (px.Drawable()) {
    const Channels ch = ChannelsOf(mLockDesc, color);
    const uint32_t src = PlainColor(ch);
    const uint32_t a = U(color.mAlpha);
    const uint32_t green = mLockDesc.mFormat.mGreenMask;
    const bool is16 = px.Depth() == 16;
    const bool packed16 = is16 && (green == 0x7E0u || green == 0x3E0u);
    // Multiplying a 16-bit pixel by 65537 copies it into the upper half. This mask then keeps
    // green from one half and red and blue from the other, leaving at least five free bits above
    // each channel for a weight of up to 32.
    const uint32_t spreadMask = green == 0x7E0u ? 0x07E0F81Fu : 0x03E07C1Fu;
    // Blends src into the pixel with source weight s of 256 (or of 32 on
    // the packed 16-bit layouts).
    auto blendSeparate = [&](uint32_t old, uint32_t s) {
      uint32_t v = 0;
      if (!is16) {
        // Red and blue share one multiplication, since the gap between them holds the 8 extra
        // bits, and green goes separately. The weights add to 256, so no product carries into the
        // next channel.
        v |= (((src & 0xFF00FFu) * s + (old & 0xFF00FFu) * (256 - s)) >> 8) & 0xFF00FFu;
        v |= (((src & 0xFF00u) * s + (old & 0xFF00u) * (256 - s)) >> 8) & 0xFF00u;
        return v | (old & 0xFF000000u);
      }
      for (int i = 0; i < 3; ++i)
        v |= (((src & ch.mMask[i]) * s + (old & ch.mMask[i]) * (256 - s)) >> 8) & ch.mMask[i];
      return v;
    };
    auto plot = [&](int32_t x, int32_t y, uint32_t w, bool side) {
      const uint32_t old = px.Get(x, y);
      // A side pixel gets the complementary weight: with w = 64 the main pixel takes 191 parts of
      // colour and the side pixel 64.
      const uint32_t ww = side ? 255 - w : w;  // weight of the old pixel, as for the main pixel
      if (packed16) {
        uint32_t srcWeight = (255 - ww) >> 3;
        // The subtraction is signed for the case ww = 255: (254 - 255) >> 3 is -1, which makes the
        // old weight 32 and leaves the pixel unchanged.
        uint32_t dstWeight = U(31 - ((254 - static_cast<int32_t>(ww)) >> 3));
        if (a < 255) {
          // Alpha scales the source weight before it is cut to 5 bits. Alpha 127 with ww = 0 gives
          // 128 * 255 >> 8 = 127, then 127 >> 3 = 15, and the old pixel gets 17.
          srcWeight = (((a + 1) * (255 - ww)) >> 8) >> 3;
          dstWeight = 32 - srcWeight;
        }
        const uint32_t sp = (src * 65537u) & spreadMask, op = (old * 65537u) & spreadMask;
        const uint32_t sum = ((sp * srcWeight + op * dstWeight) >> 5) & spreadMask;
        // Folds the green in the upper half back between red and blue.
        px.Put(x, y, (sum | (sum >> 16)) & 0xFFFFu);
        return;
      }
      if (a < 255) {
        px.Put(x, y, blendSeparate(old, ((a + 1) * (255 - ww)) >> 8));
        return;
      }
      if (!side) {
        // (src x (255 - w) + old x (w + 1)) >> 8
        uint32_t v = 0;
        if (!is16) {
          v |= (((src & 0xFF00FFu) * (255 - w) + (old & 0xFF00FFu) * (w + 1)) >> 8) & 0xFF00FFu;
          v |= (((src & 0xFF00u) * (255 - w) + (old & 0xFF00u) * (w + 1)) >> 8) & 0xFF00u;
        } else {
          for (int i = 0; i < 3; ++i)
            v |= (((src & ch.mMask[i]) * (255 - w) + (old & ch.mMask[i]) * (w + 1)) >> 8) & ch.mMask[i];
        }
        px.Put(x, y, v);
      } else {
        px.Put(x, y, blendSeparate(old, w));
      }
    };

    int32_t sx = Trunc(x0), sy = Trunc(y0), ex = Trunc(x1), ey = Trunc(y1);
    double fsx = x0, fsy = y0, fex = x1, fey = y1;
    // Ordering the ends by y means that y only grows and x alone may step backwards. The truncated
    // and the real coordinates must be swapped together.
    if (ey < sy) {
      std::swap(sx, ex);
      std::swap(sy, ey);
      std::swap(fsx, fex);
      std::swap(fsy, fey);
    }
    int32_t dxi = ex - sx;
    const int32_t dyi = ey - sy;
    const int32_t xStep = dxi < 0 ? -1 : 1;
    dxi = std::abs(dxi);
    const double fx = std::fabs(fex - fsx), fy = fey - fsy;
    // The starting fraction is the product of the start point's two fractions: (2.5, 3.5) gives
    // 0.25 * 65536 = 16384, a weight of 64.
    uint32_t acc = static_cast<uint32_t>(
        Trunc(std::fabs(fsy - Trunc(fsy)) * std::fabs(fsx - Trunc(fsx)) * 65536.0));
    auto weight = [&] { return (acc >> 8) & 255u; };
    int32_t x = sx, y = sy;
    plot(x, y, weight(), false);
    // Converts the pitch from bytes to pixels, for example 2560 bytes at 16 bits to 1280. It
    // bounds the side pixels of the steep branch.
    const int32_t rowPixels = mLockDesc.mPitch / static_cast<int32_t>(px.Depth() / 8);
    if (dxi < dyi) {
      const uint32_t gradient = static_cast<uint32_t>(Trunc(fx / fy * 65536.0));
      // One step fewer than the distance, because both end pixels are plotted outside the loop.
      for (int32_t i = 0; i < dyi - 1; ++i) {
        acc += gradient;
        // Passing 65536 moves the line one pixel sideways and keeps the fraction. With a gradient
        // of 49152 from zero, the first step has weight 192; the second reaches 98304, moves x and
        // leaves 32768, weight 128.
        if (acc >= 65536) {
          acc &= 0xFFFFu;
          x += xStep;
        }
        ++y;
        plot(x, y, weight(), false);
        const bool inside = xStep > 0 ? x + 1 < rowPixels : x >= 1;
        if (inside) plot(x + xStep, y, weight(), true);
      }
    } else {
      // Through DrawLineOfKind fx is not zero here, because vertical lines were already drawn by
      // FillStraightLine.
      const uint32_t gradient = static_cast<uint32_t>(Trunc(fy / fx * 65536.0));
      for (int32_t i = 0; i < dxi - 1; ++i) {
        acc += gradient;
        if (acc >= 65536) {
          acc &= 0xFFFFu;
          ++y;
        }
        x += xStep;
        plot(x, y, weight(), false);
        // The side pixel lies one row down, so it is skipped on the image's last row.
        if (y < mHeight - 1) plot(x, y + 1, weight(), true);
      }
    }
    plot(ex, ey, weight(), false);
  }
  UnlockSurface();
}

void DDImage::FillScanLinesWithCoverage(ScanSpan* spans, int32_t count, const RgbaColor& color, int32_t drawMode,
                                        const uint8_t* coverage, int32_t coverageX, int32_t coverageY,
                                        int32_t coveragePitch, int32_t coverageHeight) {
  if (count <= 0) return;
  if (IsOn3DPath()) {
    // Filled into a temporary image of the spans' box, which is then blitted.
    int64_t left = spans[0].x, right = spans[0].x, top = spans[0].y, bottom = spans[0].y;
    // The box is computed in 64 bits so that x + width cannot overflow. Its right and bottom edges
    // are inclusive.
    for (int32_t i = 0; i < count; ++i) {
      left = std::min<int64_t>(left, spans[i].x);
      right = std::max<int64_t>(right, int64_t{spans[i].x} + spans[i].width - 1);
      top = std::min<int64_t>(top, spans[i].y);
      bottom = std::max<int64_t>(bottom, spans[i].y);
    }
    const int64_t width = right - left + 1, height = bottom - top + 1;
    // An empty or oversized box is dropped without drawing, before the spans have been altered.
    if (width <= 0 || height <= 0 || width > 65536 || height > 65536) return;
    const int32_t boxX = static_cast<int32_t>(left), boxY = static_cast<int32_t>(top);
    // Shifts the caller's own spans to the box's origin, and they are still shifted on return. The
    // coverage origin passed on below moves by the same amount, so each pixel keeps its coverage
    // byte.
    for (int32_t i = 0; i < count; ++i) {
      spans[i].x -= boxX;
      spans[i].y -= boxY;
    }
    MemoryImage temporary(GetServices());
    temporary.Create(static_cast<int32_t>(width), static_cast<int32_t>(height));
    temporary.FillScanLinesWithCoverage(spans, count, color, drawMode, coverage, coverageX - boxX, coverageY - boxY,
                                        coveragePitch, coverageHeight);
    // The colour is already in the temporary image, so the blit uses white as its tint.
    Blit(&temporary, boxX, boxY, IntRect(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)),
         gColorWhite, drawMode);
    // Must run while the temporary image still exists; it is destroyed when this block ends.
    mDriver->ReleaseImageTextures(&temporary);
    return;
  }
  GetSurface();
  if (LockSurface()) {
    const SurfacePixels px{mLockDesc};
    if (px.Drawable()) {
      const Channels ch = ChannelsOf(mLockDesc, color);
      const uint32_t src = PlainColor(ch);
      const uint32_t a = U(color.mAlpha);
      for (int32_t i = 0; i < count; ++i) {
        const ScanSpan& s = spans[i];
        // Coverage holds one byte per pixel and is addressed relative to its own origin, so the
        // spans must lie inside it.
        const uint8_t* k = coverage + static_cast<intptr_t>(s.y - coverageY) * coveragePitch + (s.x - coverageX);
        for (int32_t x = s.x; x < s.x + s.width; ++x, ++k) {
          // Combines coverage and alpha into a weight of 256. Coverage 255 at alpha 255 gives 255,
          // coverage 128 at alpha 128 gives 129 * 128 >> 8 = 64, and coverage 0 gives 0, which
          // keeps the old channels.
          const uint32_t t = ((U(*k) + 1) * a) >> 8;
          const uint32_t old = px.Get(x, s.y);
          uint32_t v = 0;
          for (int c = 0; c < 3; ++c)
            v |= (((src & ch.mMask[c]) * t + (old & ch.mMask[c]) * (256 - t)) >> 8) & ch.mMask[c];
          px.Put(x, s.y, v);
        }
      }
    }
    UnlockSurface();
  }
  DropMemoryCopies();
}

}  // namespace Orvo
