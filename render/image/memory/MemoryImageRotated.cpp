// Blits at fractional positions and under rotation, sampled bilinearly in
// 16.16 fixed point.
#include <cmath>

#include "render/image/memory/MemoryImagePixels.h"
#include "render/image/memory/MemoryImageTransforms.h"
#include "render/image/RotatedSpan.h"

namespace Orvo {

using namespace pixels;
namespace {
// Draws a source rectangle by walking the destination pixels and mapping them back into the
// source, so a rotated result has no holes. The rotated corners give a bounding box cut to the
// clip; each row of that box is mapped back once in floating point, then stepped in fixed point
// with the cosine and sine as increments. Four neighbouring source pixels are weighted at each
// step and either blended over the destination or added to it. The unrotated blit takes the same
// path with angle zero.
inline uint32_t Alpha(uint32_t p) { return p >> 24; }
}  // namespace

bool GetRotatedBlitRect(RealRect& out, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                        double angle, float centerX, float centerY) {
  const float c = static_cast<float>(std::cos(angle));
  const float s = static_cast<float>(std::sin(angle));
  const float w = static_cast<float>(sourceRect.mWidth);
  const float h = static_cast<float>(sourceRect.mHeight);
  const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  float minX = 10000000.0f, minY = 10000000.0f, maxX = -10000000.0f, maxY = -10000000.0f;
  for (const auto& p : corners) {
    const float px = p[0] - centerX;
    const float py = p[1] - centerY;
    // A positive angle turns counterclockwise on a screen whose y grows downwards. For a 4 x 2
    // source, centre (0, 0) and a quarter turn, corner (4, 0) goes to (0, -4) and (4, 2) to (2,
    // -4), so the box spans x 0 to 2 and y -4 to 0 before x and y are added.
    const float X = x + centerX + px * c + py * s;
    const float Y = y + centerY + py * c - px * s;
    minX = std::min(minX, X);
    maxX = std::max(maxX, X);
    minY = std::min(minY, Y);
    maxY = std::max(maxY, Y);
  }
  out = RealRect(minX, minY, static_cast<double>(maxX) - minX, static_cast<double>(maxY) - minY)
            .Intersection(RealRect(clip.mX, clip.mY, clip.mWidth, clip.mHeight));
  return out.mWidth > 0 && out.mHeight > 0;
}

namespace {

int64_t ToFixed(double v) {
  v *= 65536.0;
  // NaN would pass through the clamp and make the cast undefined. The 1e15 limit also leaves room
  // in 64 bits for k * step to be added later.
  if (!(v == v)) return 0;
  return static_cast<int64_t>(std::clamp(v, -1e15, 1e15));
}

}  // namespace

void MemoryImage::BlitFloat(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                            const RgbaColor& color, int32_t drawMode) {
  BlitRotated(source, x, y, sourceRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

void MemoryImage::BlitRotated(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                              const RgbaColor& color, int32_t drawMode, double angle, float centerX, float centerY) {
  if (source) source->SetDrawn(true);
  MemoryImage* src = AsMemoryImage(source);
  if (!src) return;

  const IntRect sr = CutRotatedSource(sourceRect, src->GetWidth(), src->GetHeight(), x, y, centerX, centerY);
  if (sr.mWidth <= 0) return;

  RealRect box;
  if (!GetRotatedBlitRect(box, x, y, sr, clip, angle, centerX, centerY)) return;

  const pixels::SourcePixels sp(src);
  uint32_t* bits = GetBits();
  if (!sp.Valid() || !bits) {
    BitsChanged();
    return;
  }
  const Color col(color);
  const bool white = col.IsWhite();
  const float c = static_cast<float>(std::cos(angle));
  const float s = static_cast<float>(std::sin(angle));
  const int64_t stepX = ToFixed(c);
  const int64_t stepY = ToFixed(s);
  const int32_t X0 = ToInt(box.mX);
  const int32_t Y0 = ToInt(box.mY);
  const int64_t lastK = ToInt(box.mWidth - 1);
  const size_t srcOrigin = static_cast<size_t>(sr.mY) * sp.width + static_cast<size_t>(sr.mX);

  for (int64_t r = std::max<int64_t>(0, -int64_t{Y0}); r < box.mHeight && Y0 + r < mHeight; ++r) {
    const float V = static_cast<float>(X0) - centerX - x;
    const float U = static_cast<float>(Y0 + r) - centerY - y;
    // The inverse of the rotation in GetRotatedBlitRect, with the same signs for s. One
    // destination pixel to the right adds 1 to V, which moves the source position by (c, s); hence
    // stepX and stepY.
    const float sourceX = c * V - s * U + centerX;
    const float sourceY = centerY + s * V + c * U;
    const int64_t fx = ToFixed(sourceX);
    const int64_t fy = ToFixed(sourceY);
    // Stay inside this image as well.
    int64_t first = std::max<int64_t>(0, -int64_t{X0});
    int64_t last = std::min<int64_t>(lastK, int64_t{mWidth} - 1 - X0);
    // Both axes narrow the same first and last, so the loop below needs no bounds test per pixel.
    if (!NarrowSpan(fx, stepX, sr.mWidth, false, first, last)) continue;
    if (!NarrowSpan(fy, stepY, sr.mHeight, true, first, last)) continue;

    uint32_t* d = bits + static_cast<size_t>(Y0 + r) * static_cast<size_t>(mWidth);
    for (int64_t k = first; k <= last; ++k) {
      const int64_t px = fx + k * stepX;
      const int64_t py = fy + k * stepY;
      const size_t at = srcOrigin + static_cast<size_t>(py >> 16) * sp.width + static_cast<size_t>(px >> 16);
      const uint32_t p[4] = {sp.At(at), sp.At(at + 1), sp.At(at + sp.width), sp.At(at + sp.width + 1)};
      // Forcing the fraction odd keeps it within 1 to 65535, so neither side's share is ever zero
      // or the full 65536. A position exactly on a pixel gives xf = yf = 1 and a first weight of
      // 65534.
      const uint64_t xf = static_cast<uint64_t>((px & 0xFFFE) + 1);
      const uint64_t yf = static_cast<uint64_t>((py & 0xFFFE) + 1);
      const uint64_t w[4] = {(65536 - xf) * (65536 - yf) / 65536, xf * (65536 - yf) / 65536,
                             (65536 - xf) * yf / 65536, xf * yf / 65536};
      int32_t a[4];
      int32_t A = 0;
      for (int i = 0; i < 4; ++i) {
        a[i] = static_cast<int32_t>(w[i] * Alpha(p[i]) / 65536);
        // Tint alpha enters here for blending; the additive mode applies it later, together with
        // the tint colour.
        if (drawMode == 0 && !white) a[i] = col.a * a[i] / 256;
        A += a[i];
      }
      if (A == 0) continue;
      int32_t C[3] = {0, 0, 0};
      for (int i = 0; i < 4; ++i) {
        C[0] += a[i] * static_cast<int32_t>(R(p[i]));
        C[1] += a[i] * static_cast<int32_t>(G(p[i]));
        C[2] += a[i] * static_cast<int32_t>(B(p[i]));
      }
      uint32_t& dp = d[X0 + k];
      const int32_t dc[3] = {static_cast<int32_t>(R(dp)), static_cast<int32_t>(G(dp)), static_cast<int32_t>(B(dp))};
      const int32_t cc[3] = {col.r, col.g, col.b};
      int32_t out[3];
      uint32_t outAlpha = Alpha(dp);
      if (drawMode == 0) {
        if (!white) {
          for (int i = 0; i < 3; ++i) C[i] = C[i] * (cc[i] + 1) / 256;
        }
        // Truncation costs a little alpha: four opaque neighbours can sum to as little as 251 when
        // untinted. Such a pixel counts as opaque, so the background does not shine through.
        if (A >= 251) {
          for (int i = 0; i < 3; ++i) out[i] = C[i] / 256;
          outAlpha = 255;
        } else {
          const int32_t da = static_cast<int32_t>(Alpha(dp));
          // Combined coverage on a 256 scale, at least 1 here, so the division holds. With A = 128
          // over da = 0, D is 128 and a channel of 200 gives 25600 / 128 = 200 again; the stored
          // alpha is 127.
          const int32_t D = 256 - ((256 - A) * (256 - da)) / 256;
          for (int i = 0; i < 3; ++i) out[i] = (C[i] + (256 - A) * (da * dc[i] / 256)) / D;
          outAlpha = static_cast<uint32_t>(D - 1);
        }
      } else {
        for (int i = 0; i < 3; ++i) {
          // Additive drawing leaves the destination alpha as it was. Sums above 255 are capped
          // when the pixel is packed.
          const int32_t add = white ? C[i] / 256 : (col.a * cc[i] / 255) * (C[i] / 256) / 256;
          out[i] = dc[i] + add;
        }
      }
      dp = Pack(outAlpha, static_cast<uint32_t>(std::min(out[0], 255)), static_cast<uint32_t>(std::min(out[1], 255)),
                static_cast<uint32_t>(std::min(out[2], 255)));
    }
  }
  BitsChanged();
}

}  // namespace Orvo
