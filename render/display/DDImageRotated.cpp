// Blits at fractional positions and under rotation onto the display image's
// surface: a bilinear blitter stepping its source position in 16.16 fixed
// point, with the valid span of each row worked out once.

#include <cmath>
#include <vector>

#include "render/display/DDImage.h"
#include "render/d3d/D3DInterface.h"
#include "render/display/DDInterface.h"
#include "render/image/memory/MemoryImagePixels.h"
#include "render/image/memory/MemoryImageTransforms.h"
#include "render/display/SurfacePixels.h"
#include "render/image/RotatedSpan.h"

namespace Orvo {

namespace {

using surface_bits::U;

// Float to 16.16 by truncation; NaN and huge values (from data) are pinned.
int64_t ToFixed(float v) {
  const double f = static_cast<double>(v) * 65536.0;
  // NaN is the one value that differs from itself, and casting it to an integer would be
  // undefined.
  if (!(f == f)) return 0;
  // The limit fits in int64_t with room to add the per-pixel steps later. As an example, 1.5
  // becomes 98304.
  return static_cast<int64_t>(std::clamp(f, -1e15, 1e15));
}

using surface_bits::Fold;
using surface_bits::Spread;

}  // namespace

void DDImage::BlitFloat(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                        const RgbaColor& color, int32_t drawMode) {
  if (source != nullptr) source->SetDrawn(true);
  // Off the 3D path a fractional blit is a rotation by angle 0, so both share the bilinear loop of
  // BlitRotated.
  if (!IsOn3DPath()) {
    BlitRotated(source, x, y, sourceRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
    return;
  }
  const RealRect whole(x, y, sourceRect.mWidth, sourceRect.mHeight);
  const RealRect inside = whole.Intersection(RealRect(clip.mX, clip.mY, clip.mWidth, clip.mHeight));
  if (inside.mWidth <= 0 || inside.mHeight <= 0) return;
  // An image wholly inside the clip needs no clipping and takes the plain blit; a partly covered
  // one passes the clip along.
  if (inside.mWidth == whole.mWidth && inside.mHeight == whole.mHeight) {
    D3D()->Blit(source, drawMode, x, y, sourceRect, color);
  } else {
    D3D()->BlitFloat(source, x, y, sourceRect, clip, color, drawMode);
  }
}

void DDImage::BlitRotated(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                          const RgbaColor& color, int32_t drawMode, double angle, float centerX, float centerY) {
  if (source != nullptr) source->SetDrawn(true);
  if (mDrawsInVideoMemory) return;
  CommitBits();
  if (IsOn3DPath()) {
    D3D()->BlitRotated(source, x, y, clip, color, drawMode, centerX, centerY, sourceRect, angle);
    return;
  }
  if (mHasTransparency || mHasAlpha || mDriver->Is3DPath()) {
    MemoryImage::BlitRotated(source, x, y, sourceRect, clip, color, drawMode, angle, centerX, centerY);
    return;
  }

  auto* src = AsMemoryImage(source);
  IntRect sr = sourceRect;
  if (src != nullptr) {
    // From here on the cut rectangle is used for the box and for the source origin; an empty cut
    // draws nothing.
    sr = pixels::CutRotatedSource(sourceRect, src->GetWidth(), src->GetHeight(), x, y, centerX, centerY);
    if (sr.mWidth <= 0) return;
  }
  RealRect box;
  const IntRect safeClip = pixels::ClipToImage(clip, mWidth, mHeight);
  if (!GetRotatedBlitRect(box, x, y, sr, safeClip, angle, centerX, centerY)) return;
  if (src == nullptr) {
    DropMemoryCopies();
    return;
  }
  // Pending changes of the source are committed before SourcePixels is built on it.
  src->CommitBits();
  const pixels::SourcePixels sp(src);
  if (!sp.Valid()) return;

  const float c = static_cast<float>(std::cos(angle));
  const float s = static_cast<float>(std::sin(angle));
  // Moving one pixel right on the target moves the source position by (cos, sin). Angle 0 gives
  // steps of 65536 and 0, one whole source pixel along u.
  const int64_t dU = ToFixed(c);
  const int64_t dV = ToFixed(s);
  GetSurface();
  if (!LockSurface()) return;
  const SurfacePixels px{mLockDesc};
  if (px.Drawable()) {
    const platform::SurfaceFormat& f = mLockDesc.mFormat;
    const uint32_t masks[3] = {f.mRedMask, f.mGreenMask, f.mBlueMask};
    const int32_t shifts[3] = {mDriver->mRedShift, mDriver->mGreenShift, mDriver->mBlueShift};
    const int32_t bits[3] = {mDriver->mRedBits, mDriver->mGreenBits, mDriver->mBlueBits};
    const std::vector<int32_t>* tables[3] = {&mDriver->GetRedAddTable(), &mDriver->GetGreenAddTable(),
                                             &mDriver->GetBlueAddTable()};
    const bool white = color.IsOpaqueWhite();
    const uint32_t A = U(color.mAlpha) & 255u;
    const uint32_t tint[3] = {U(color.mRed) & 255u, U(color.mGreen) & 255u, U(color.mBlue) & 255u};
    // Colour times alpha, used by draw mode 1 alone; mode 0 applies alpha to the weights and the
    // tint separately.
    const uint32_t m[3] = {A * tint[0] / 255u, A * tint[1] / 255u, A * tint[2] / 255u};
    const bool is16 = px.Depth() == 16;
    // Red must be the top channel because the packed branch assembles its pixel in that order.
    const bool packed16 = is16 && gDisplayRgbOrder && (f.mGreenMask == 0x7E0u || f.mGreenMask == 0x3E0u);
    const bool six = f.mGreenMask == 0x7E0u;
    const uint32_t spreadMask = six ? 0x07E0F81Fu : 0x03E07C1Fu;
    const bool rgb32 = !is16 && gDisplayRgbOrder;
    auto reduce = [&](int i, uint32_t v8) -> uint32_t {
      // Clamping keeps the shift between 0 and 8. With 5 bits, 200 becomes 200 >> 3 = 25 before it
      // is moved into place.
      const int32_t b = std::clamp(bits[i], 0, 8);
      return ((v8 >> (8 - b)) << shifts[i]) & masks[i];
    };
    auto lookup = [&](int i, uint32_t index) -> uint32_t {
      const std::vector<int32_t>& t = *tables[i];
      return t.empty() ? 0u : U(t[std::min<size_t>(index, t.size() - 1)]);
    };

    const int32_t X0 = pixels::ToInt(box.mX);
    const int32_t Y0 = pixels::ToInt(box.mY);
    const int64_t lastT = pixels::ToInt(box.mWidth - 1);
    const size_t origin = static_cast<size_t>(sr.mY) * sp.width + static_cast<size_t>(sr.mX);
    const int32_t surfaceW = std::min(mLockDesc.mWidth, mWidth);
    const int32_t surfaceH = std::min(mLockDesc.mHeight, mHeight);
    // Offset of the box's first column from the rotation centre, which lies at x + centerX on the
    // target.
    const float a = static_cast<float>(X0) - centerX - x;
    for (int64_t r = 0; r < box.mHeight; ++r) {
      const int64_t Y = int64_t{Y0} + r;
      if (Y < 0 || Y >= surfaceH) continue;
      const float b = static_cast<float>(Y) - centerY - y;
      // Rotates the target offset back into source coordinates. At angle 0 this is just the column
      // minus x, so column 11 with x = 10.25 gives 0.75, or 49152.
      const int64_t u0 = ToFixed(a * c - b * s + centerX);
      const int64_t v0 = ToFixed(a * s + b * c + centerY);
      int64_t first = 0;
      int64_t last = lastT;
      // The pixel loop makes no test of its own on the source position; it relies on this span for
      // both axes.
      if (!NarrowSpan(u0, dU, sr.mWidth, false, first, last)) continue;
      if (!NarrowSpan(v0, dV, sr.mHeight, true, first, last)) continue;
      // Keeps the target columns on the surface: with X0 = -3 the span starts at 3 or later. If
      // first passes last, the row is empty.
      first = std::max<int64_t>(first, -int64_t{X0});
      last = std::min<int64_t>(last, int64_t{surfaceW} - 1 - X0);
      for (int64_t t = first; t <= last; ++t) {
        // Computed from the row's start and not accumulated, so the loop can begin at whatever
        // `first` came out as.
        const int64_t uu = u0 + t * dU;
        const int64_t vv = v0 + t * dV;
        const size_t at = origin + static_cast<size_t>(vv >> 16) * sp.width + static_cast<size_t>(uu >> 16);
        const uint32_t p[4] = {sp.At(at), sp.At(at + 1), sp.At(at + sp.width), sp.At(at + sp.width + 1)};
        // Forces the fraction to an odd value from 1 to 65535. With a fraction of 0 in both
        // directions, 0x10000 * 0x10000 would wrap to 0 in 32 bits and the top left pixel would
        // lose its weight.
        const uint32_t fu = static_cast<uint32_t>((uu & 0xFFFE) + 1);
        const uint32_t fv = static_cast<uint32_t>((vv & 0xFFFE) + 1);
        const uint32_t w[4] = {((0x10000u - fu) * (0x10000u - fv)) >> 16, (fu * (0x10000u - fv)) >> 16,
                               ((0x10000u - fu) * fv) >> 16, (fu * fv) >> 16};
        uint32_t q[4];
        uint32_t sumQ = 0;
        for (int i = 0; i < 4; ++i) {
          // Weights the source alpha into each neighbour's share. Mode 0 also applies the colour's
          // alpha here, while mode 1 has it in m.
          q[i] = static_cast<uint32_t>((uint64_t{w[i]} * (p[i] >> 24)) >> 16);
          if (!white && drawMode == 0) q[i] = (q[i] * A) >> 8;
          sumQ += q[i];
        }
        // The four weights add to at most 65536 and alpha is at most 255, so sumQ stays at or
        // below 255 and this cannot wrap.
        const uint32_t d = 256 - sumQ;
        uint32_t sum[3] = {0, 0, 0};
        for (int i = 0; i < 4; ++i) {
          sum[0] += ((p[i] >> 16) & 255u) * q[i];
          sum[1] += ((p[i] >> 8) & 255u) * q[i];
          sum[2] += (p[i] & 255u) * q[i];
        }
        const int32_t dx = static_cast<int32_t>(X0 + t);
        const int32_t dy = static_cast<int32_t>(Y);
        const uint32_t old = px.Get(dx, dy);
        uint32_t v = 0;
        if (drawMode == 0) {
          if (white && packed16) {
            const uint32_t S[3] = {sum[0] >> 8, sum[1] >> 8, sum[2] >> 8};
            const uint32_t sample = six ? ((S[0] >> 3) << 11) | ((S[1] >> 2) << 5) | (S[2] >> 3)
                                        : ((S[0] >> 3) << 10) | ((S[1] >> 3) << 5) | (S[2] >> 3);
            // The old pixel is scaled in 32 steps, so d = 256 gives 32 and leaves it as it was.
            // The sample already contains its alpha and is added directly.
            v = (Fold(((Spread(old, spreadMask) * (d >> 3)) >> 5) & spreadMask) + sample) & 0xFFFFu;
          } else if (white && rgb32) {
            for (int i = 0; i < 3; ++i) {
              const uint32_t o = (old & masks[i]) >> shifts[i];
              v |= ((sum[i] + o * d) >> 8) << shifts[i];
            }
          } else {
            for (int i = 0; i < 3; ++i) {
              uint32_t sample = sum[i] >> 8;
              // Adding 1 makes a tint of 255 neutral, since sample * 256 >> 8 is the sample.
              if (!white) sample = (sample * (tint[i] + 1)) >> 8;
              // The product is 64 bits wide because a mask in the top byte times a weight of up to
              // 256 would not fit in 32.
              v += reduce(i, sample) + static_cast<uint32_t>(((uint64_t{old & masks[i]} * d) >> 8) & masks[i]);
            }
          }
        } else if (drawMode == 1) {
          for (int i = 0; i < 3; ++i) {
            const uint32_t sample = ((sum[i] >> 8) * m[i]) >> 8;
            // Both terms are in channel steps at bit 0, and lookup takes the last table entry when
            // their sum runs past the end.
            const uint32_t added = ((old & masks[i]) >> shifts[i]) + (reduce(i, sample) >> shifts[i]);
            v |= lookup(i, added) << shifts[i];
          }
        } else {
          // Other draw modes leave the pixel untouched.
          continue;
        }
        px.Put(dx, dy, v);
      }
    }
  }
  UnlockSurface();
  DropMemoryCopies();
}

}  // namespace Orvo
