// Stretched blits: a nearest-pixel path and a smooth resampling path that
// treats the two axes one after the other with integer sums.
#include <cmath>
#include <vector>

#include "render/image/memory/MemoryImagePixels.h"
#include "render/image/memory/MemoryImageTransforms.h"

namespace Orvo {

using namespace pixels;

namespace {

// Scales a source rectangle into a destination rectangle. The clip is applied to the destination
// first, and the matching fractional source area is worked out from what is left, so clipping does
// not shift or rescale the picture. The fast path then picks one source pixel per destination
// pixel, while the smooth path resamples rows into one buffer, columns into a second, and blends
// that onto the destination. Both index the destination without bounds tests and so depend on the
// clipped rectangle lying inside it.
bool StretchSource(RealRect& source, IntRect& clipped, const IntRect& dest, const IntRect& src, const IntRect& clip,
                   bool mirror) {
  clipped = dest.Intersection(clip);
  // Guards the two divisions below; clipped has already been filled in by then.
  if (dest.mWidth <= 0 || dest.mHeight <= 0) return false;
  const double sx = static_cast<double>(src.mWidth) / dest.mWidth;
  const double sy = static_cast<double>(src.mHeight) / dest.mHeight;
  // Mirrored, the source's left edge shows at the destination's right, so the offset is what was
  // cut off on the right. For a 100 wide source stretched to 200 with 50 cut from the left, the
  // plain offset is 50 and the source starts 25 in; the mirrored offset is 0. The width is 75
  // either way.
  const double fromLeft = mirror ? (static_cast<double>(dest.mX) + dest.mWidth - clipped.mX - clipped.mWidth)
                                 : (static_cast<double>(clipped.mX) - dest.mX);
  source.mX = src.mX + sx * fromLeft;
  source.mY = src.mY + sy * (static_cast<double>(clipped.mY) - dest.mY);
  source.mWidth = src.mWidth + sx * (static_cast<double>(clipped.mWidth) - dest.mWidth);
  source.mHeight = src.mHeight + sy * (static_cast<double>(clipped.mHeight) - dest.mHeight);
  return source.mWidth > 0 && source.mHeight > 0;
}

}  // namespace

bool GetStretchSourceRect(RealRect& source, IntRect& clipped, const IntRect& destRect, const IntRect& sourceRect,
                          const IntRect& clip) {
  return StretchSource(source, clipped, destRect, sourceRect, clip, false);
}

bool GetStretchSourceRectMirror(RealRect& source, IntRect& clipped, const IntRect& destRect,
                                const IntRect& sourceRect, const IntRect& clip) {
  return StretchSource(source, clipped, destRect, sourceRect, clip, true);
}

void FastStretchBlit(MemoryImage* dest, MemoryImage* source, const IntRect& clipped, const RealRect& area,
                     const RgbaColor& color) {
  if (!color.IsOpaqueWhite() || clipped.mHeight <= 0 || clipped.mWidth <= 0) return;
  const SourcePixels sp(source);
  uint32_t* bits = dest->GetBits();
  if (!sp.Valid() || !bits) return;
  const int32_t sw = source->GetWidth();
  const int32_t sh = source->GetHeight();
  for (int32_t i = 0; i < clipped.mHeight; ++i) {
    // Cells of the source rectangle outside the source (data) draw nothing.
    const int32_t sy = ToInt(area.mY + i * area.mHeight / clipped.mHeight);
    if (sy < 0 || sy >= sh) continue;
    uint32_t* d = bits + static_cast<size_t>(clipped.mY + i) * static_cast<size_t>(dest->GetWidth()) +
                  static_cast<size_t>(clipped.mX);
    for (int32_t j = 0; j < clipped.mWidth; ++j) {
      const int32_t sx = ToInt(area.mX + j * area.mWidth / clipped.mWidth);
      if (sx < 0 || sx >= sw) continue;
      const uint32_t s = sp.At(sx, sy);
      if (A(s) == 0) continue;
      Over(d[j], static_cast<int32_t>(R(s)), static_cast<int32_t>(G(s)), static_cast<int32_t>(B(s)),
           static_cast<int32_t>(A(s)));
    }
  }
}

namespace {

// Four running sums per entry, in the order blue, green, red, alpha.
struct Sums {
  uint32_t c[4];
};

// Colour is summed without being multiplied by the pixel's alpha, so the four channels are
// averaged independently.
void AddPixel(Sums& to, uint32_t p, uint32_t weight) {
  to.c[0] += (p & 0xFF) * weight;
  to.c[1] += ((p >> 8) & 0xFF) * weight;
  to.c[2] += ((p >> 16) & 0xFF) * weight;
  to.c[3] += (p >> 24) * weight;
}

void AddSums(Sums& to, const Sums& from, uint32_t weight) {
  for (int i = 0; i < 4; ++i) to.c[i] += from.c[i] * weight;
}

// Rounding differences can make a share slightly negative, which must not reach the unsigned cast;
// it counts as zero. Fractions are dropped, so 128.5 becomes 128.
uint32_t Weight(double w) { return w > 0 ? static_cast<uint32_t>(std::min(w, 65536.0)) : 0; }

}  // namespace

void SmoothStretchBlit(MemoryImage* dest, MemoryImage* source, const IntRect& clipped, const RealRect& area) {
  const int32_t width = clipped.mWidth;
  const int32_t height = clipped.mHeight;
  if (width <= 0 || height <= 0) return;
  const int32_t imageW = source->GetWidth();
  const int32_t imageH = source->GetHeight();

  // The whole source pixels the area touches, inside the image.
  int64_t x0 = ToInt(std::floor(area.mX));
  int64_t y0 = ToInt(std::floor(area.mY));
  // Counted from the unclamped x0, so this must come before the clamping. An area from 1.5 with
  // width 2 touches columns 1, 2 and 3: ceil(0.5 + 2) = 3.
  int64_t cols = ToInt(std::ceil(area.mX - static_cast<double>(x0) + area.mWidth));
  int64_t rows = ToInt(std::ceil(area.mY - static_cast<double>(y0) + area.mHeight));
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  cols = std::min<int64_t>(cols, imageW - x0);
  rows = std::min<int64_t>(rows, imageH - y0);
  if (cols < 1 || rows <= 0) return;

  const SourcePixels sp(source);
  uint32_t* bits = dest->GetBits();
  if (!sp.Valid() || !bits) return;

  // Destination pixels use entries 1 to width. The spare entries on either side take the parts of
  // edge pixels that fall outside the area, and the compositing loop does not read them.
  const size_t rowEntries = static_cast<size_t>(width) + 4;
  auto inRow = [&](int64_t entry) { return entry >= 0 && entry < static_cast<int64_t>(rowEntries); };

  // Horizontal pass: each buffer row holds one source row resampled to the
  // destination width, weights summing to 257 per pixel.
  std::vector<Sums> horizontal(static_cast<size_t>(rows) * rowEntries, Sums{});
  const double sw = area.mWidth;
  for (int64_t r = 0; r < rows; ++r) {
    Sums* out = &horizontal[static_cast<size_t>(r) * rowEntries];
    const int32_t srcY = static_cast<int32_t>(y0 + r);
    // Shrinking: each source pixel covers g destination entries, at most one, so it falls into one
    // entry or is split between two. From 4 to 2 columns g is 0.5, and the first two pixels cover
    // 1 to 1.5 and 1.5 to 2, both feeding entry 1.
    if (width <= sw) {
      const double g = width / sw;
      for (int64_t i = 0; i < cols; ++i) {
        const uint32_t p = sp.At(static_cast<int32_t>(x0 + i), srcY);
        const double t = g * (static_cast<double>(x0) - area.mX) + 1 + g * static_cast<double>(i);
        const int64_t at = ToInt(t);
        const int64_t next = ToInt(t + g);
        if (at == next) {
          if (inRow(at)) AddPixel(out[at], p, Weight(g * 257));
        } else {
          if (inRow(at)) AddPixel(out[at], p, Weight((static_cast<double>(next) - t) * 257));
          if (inRow(at + 1)) AddPixel(out[at + 1], p, Weight((t + g - static_cast<double>(next)) * 257));
        }
      }
    } else {
      // Enlarging: the sample positions run from the area's first pixel to its last, both
      // included. From 3 to 5 columns the step is 0.5, giving 0, 0.5, 1, 1.5 and 2. A single
      // output column would divide by zero and is handled apart.
      const double e = width == 1 ? sw / width : (sw - 1) / (width - 1);
      for (int32_t i = 1; i <= width; ++i) {
        const double o = area.mX + e * (i - 1);
        const double whole = std::floor(o);
        const int64_t column = ToInt(whole);
        const uint32_t g = Weight((1 - (o - whole)) * 257);
        if (column >= 0 && column < imageW) AddPixel(out[i], sp.At(static_cast<int32_t>(column), srcY), g);
        // The neighbour gets the exact remainder, so the pair totals 257: at 1.5, column 1 gets
        // 128 and column 2 gets 129. A column outside the image adds nothing, which fades the
        // edge.
        if (g < 257 && column + 1 >= 0 && column + 1 < imageW) {
          AddPixel(out[i], sp.At(static_cast<int32_t>(column + 1), srcY), 257 - g);
        }
      }
    }
  }

  // Vertical pass: buffer rows resampled to the destination height, weights
  // summing to 256, so a sum >> 16 is a channel again.
  std::vector<Sums> vertical((static_cast<size_t>(height) + 4) * rowEntries, Sums{});
  auto addRow = [&](int64_t outRow, int64_t bufferRow, uint32_t weight) {
    // Spills beyond either buffer are dropped here, so the callers need not test their row
    // numbers.
    if (outRow < 0 || outRow >= height + 4 || bufferRow < 0 || bufferRow >= rows) return;
    Sums* to = &vertical[static_cast<size_t>(outRow) * rowEntries];
    const Sums* from = &horizontal[static_cast<size_t>(bufferRow) * rowEntries];
    for (size_t j = 0; j < rowEntries; ++j) AddSums(to[j], from[j], weight);
  };
  const double sh = area.mHeight;
  if (height <= sh) {
    const double h = height / sh;
    for (int64_t i = 0; i < rows; ++i) {
      const double t = h * (static_cast<double>(y0) - area.mY) + 1 + h * static_cast<double>(i);
      // The same split as in the horizontal pass, applied to whole buffer rows. Full weight is 255
      // * 257 * 256, which fits 32 bits and shifts down to 255; the extra unit in 257 makes up for
      // one lost to truncation.
      const int64_t n = ToInt(std::floor(t));
      const int64_t m = ToInt(std::floor(t + h));
      if (n == m) {
        addRow(n, i, Weight(h * 256));
      } else {
        addRow(n, i, Weight((static_cast<double>(m) - t) * 256));
        addRow(m, i, Weight((t + h - static_cast<double>(m)) * 256));
      }
    }
  } else {
    const double l = height == 1 ? sh / height : (sh - 1) / (height - 1);
    // Buffer row 0 is the row holding the area's top edge, so positions are measured from there
    // and keep just the fraction of area.mY.
    const double fraction = area.mY - std::floor(area.mY);
    for (int32_t i = 1; i <= height; ++i) {
      const double u = fraction + l * (i - 1);
      const int64_t m = ToInt(u);
      const uint32_t k = Weight((1 - (u - static_cast<double>(m))) * 256);
      addRow(i, m, k);
      // Past the last buffered row the same row is used twice, keeping the total at 256 so the
      // bottom edge does not fade. The min stops the unsigned subtraction from wrapping.
      addRow(i, m + 1 < rows ? m + 1 : m, 256 - std::min(k, 256u));
    }
  }

  // Composite onto the destination.
  const size_t dw = static_cast<size_t>(dest->GetWidth());
  for (int32_t i = 0; i < height; ++i) {
    // Output rows and entries start at 1 in the buffer, hence the + 1 here and in row[j + 1].
    const Sums* row = &vertical[(static_cast<size_t>(i) + 1) * rowEntries];
    uint32_t* d = bits + static_cast<size_t>(clipped.mY + i) * dw + static_cast<size_t>(clipped.mX);
    for (int32_t j = 0; j < width; ++j) {
      const Sums& e = row[j + 1];
      const int32_t a = static_cast<int32_t>(std::min(e.c[3] >> 16, 255u));
      if (a == 0) continue;
      uint32_t& p = d[j];
      auto blend = [a](uint32_t dv, uint32_t sum) {
        const int32_t sv = static_cast<int32_t>(std::min(sum >> 16, 255u));
        return static_cast<uint32_t>(static_cast<int32_t>(dv) * (256 - a) / 256 + sv * a / 256);
      };
      const int32_t da = static_cast<int32_t>(A(p));
      // Alpha grows towards 255 by the uncovered share: da = 0 with a = 128 gives 128, and da =
      // 255 stays 255.
      p = Pack(static_cast<uint32_t>(da + (255 - da) * a / 255), blend(R(p), e.c[2]), blend(G(p), e.c[1]),
               blend(B(p), e.c[0]));
    }
  }
}

void MemoryImage::StretchBlit(Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
                              const RgbaColor& color, int32_t, bool fastStretch) {
  if (source) source->SetDrawn(true);
  MemoryImage* src = AsMemoryImage(source);
  if (!src) return;
  // Never past this image, whatever clip the caller gives.
  const IntRect safeClip = ClipToImage(clip, mWidth, mHeight);
  RealRect area;
  IntRect clipped;
  // The area belongs to the part that survives safeClip, which is what lets both routines write
  // without checking. Returning here skips BitsChanged, since no pixel has been touched.
  if (!GetStretchSourceRect(area, clipped, destRect, sourceRect, safeClip)) return;
  if (fastStretch) {
    FastStretchBlit(this, src, clipped, area, color);
  } else {
    SmoothStretchBlit(this, src, clipped, area);
  }
  BitsChanged();
}

}  // namespace Orvo
