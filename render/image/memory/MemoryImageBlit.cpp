// Unscaled blits of one memory image onto another, normal and additive.
#include "render/image/memory/AdditiveRows.h"
#include "render/image/memory/MemoryImagePixels.h"

namespace Orvo {

using namespace pixels;

namespace {

// Blit has already cut the rectangle to lie inside both images, so no coordinate is checked here.
// An opaque destination with an untinted source goes run by run; every other case goes pixel by
// pixel and works out the resulting alpha.
void BlitNormal(MemoryImage* dest, uint32_t* bits, MemoryImage* src, const IntRect& sr, int32_t x, int32_t y,
                const Color& c) {
  const size_t dw = static_cast<size_t>(dest->GetWidth());
  const size_t sw = static_cast<size_t>(src->GetWidth());

  // The flags asked are the destination's: with no alpha to keep there, the result can be stored
  // with alpha 255 outright.
  if (!dest->HasTransparency() && !dest->HasAlpha() && c.IsWhite()) {
    // Opaque destination, untinted: copy opaque runs, skip clear ones and
    // blend only the partial ones.
    const uint8_t* runs = src->GetRLAlphaData();
    // SourcePixels holds raw pointers into the form the source has now, so it is set up after
    // GetRLAlphaData, which commits the source and may call GetBits.
    const SourcePixels sp(src);
    if (!runs || !sp.Valid()) return;
    for (int32_t row = 0; row < sr.mHeight; ++row) {
      const size_t srcRow = static_cast<size_t>(sr.mY + row) * sw;
      uint32_t* d = bits + static_cast<size_t>(y + row) * dw + static_cast<size_t>(x);
      int32_t col = 0;
      while (col < sr.mWidth) {
        const size_t at = srcRow + static_cast<size_t>(sr.mX + col);
        // A table run can reach past the source rectangle, so it is cut to the columns left: a run
        // of 200 with 30 columns to go gives 30. The lower bound of 1 keeps the loop moving. A run
        // of 300 is taken as 255 and then 45.
        const int32_t n = std::clamp<int32_t>(runs[at], 1, sr.mWidth - col);
        // One alpha decides for the whole run, since a run is all clear, all opaque or all
        // partial. Partial pixels may still differ in alpha, so the blend below reads each one's
        // own.
        const uint32_t firstAlpha = A(sp.At(at));
        if (firstAlpha == 255) {
          for (int32_t i = 0; i < n; ++i) d[col + i] = sp.At(at + static_cast<size_t>(i));
        } else if (firstAlpha != 0) {
          for (int32_t i = 0; i < n; ++i) {
            const uint32_t s = sp.At(at + static_cast<size_t>(i));
            const uint32_t sa = A(s);
            uint32_t& p = d[col + i];
            // The two weights add up to 256: with sa 128, 200 over 100 gives (100 * 128 + 200 *
            // 128) / 256 = 150.
            p = Pack(255, (R(p) * (256 - sa) + R(s) * sa) / 256, (G(p) * (256 - sa) + G(s) * sa) / 256,
                     (B(p) * (256 - sa) + B(s) * sa) / 256);
          }
        }
        col += n;
      }
    }
    return;
  }

  const SourcePixels sp(src);
  if (!sp.Valid()) return;
  const bool white = c.IsWhite();
  for (int32_t row = 0; row < sr.mHeight; ++row) {
    uint32_t* d = bits + static_cast<size_t>(y + row) * dw + static_cast<size_t>(x);
    for (int32_t col = 0; col < sr.mWidth; ++col) {
      const uint32_t s = sp.At(sr.mX + col, sr.mY + row);
      const int32_t sa = static_cast<int32_t>(A(s));
      if (white) {
        if (sa > 0) Over(d[col], static_cast<int32_t>(R(s)), static_cast<int32_t>(G(s)), static_cast<int32_t>(B(s)), sa);
        continue;
      }
      // Tint alpha and source alpha combine into one weight: 128 with an opaque pixel gives 128.
      // Skipping 0 also keeps na at 1 or more, so the division below cannot be by zero.
      const int32_t m = c.a * sa / 255;
      if (m == 0) continue;
      uint32_t& p = d[col];
      const int32_t da = static_cast<int32_t>(A(p));
      const int32_t na = da + (255 - da) * m / 255;
      const int32_t w = m * 255 / na;
      // The tint is applied first, then the mix by w. With w 128, a source of 200 under tint 255
      // becomes 199, and over 100 the result is 99 + 50 = 149.
      auto channel = [w](uint32_t sv, int32_t cv, uint32_t dv) {
        return static_cast<uint32_t>((static_cast<int32_t>(sv) * cv / 256 * w) / 256 +
                                     static_cast<int32_t>(dv) * (256 - w) / 256);
      };
      p = Pack(static_cast<uint32_t>(na), channel(R(s), c.r, R(p)), channel(G(s), c.g, G(p)),
               channel(B(s), c.b, B(p)));
    }
  }
}

// Row by row through the row kernels; a palettised source is looked up into
// a short buffer first, so the kernels always read plain ARGB words.
void BlitAdditive(MemoryImage* dest, uint32_t* bits, MemoryImage* src, const IntRect& sr, int32_t x, int32_t y,
                  const Color& c) {
  const size_t dw = static_cast<size_t>(dest->GetWidth());
  // The commit comes before the form and the alpha flag are read, so both are taken as it leaves
  // them.
  src->CommitBits();
  const SourcePixels sp(src);
  if (!sp.Valid()) return;
  AdditiveWeights weights;
  weights.white = c.IsWhite();
  weights.hasAlpha = src->HasAlpha();
  // The tint's alpha is folded into each channel weight: alpha 128 with red 200 gives 100.
  weights.red = static_cast<uint32_t>(c.a * c.r / 255);
  weights.green = static_cast<uint32_t>(c.a * c.g / 255);
  weights.blue = static_cast<uint32_t>(c.a * c.b / 255);
  constexpr int32_t kChunk = 64;
  uint32_t looked[kChunk];
  for (int32_t row = 0; row < sr.mHeight; ++row) {
    uint32_t* d = bits + static_cast<size_t>(y + row) * dw + static_cast<size_t>(x);
    const size_t first = static_cast<size_t>(sr.mY + row) * sp.width + static_cast<size_t>(sr.mX);
    if (sp.bits != nullptr) {
      AddRow(d, sp.bits + first, sr.mWidth, weights);
      continue;
    }
    // A row of 150 palettised pixels goes through the buffer as 64, 64 and 22.
    for (int32_t col = 0; col < sr.mWidth; col += kChunk) {
      const int32_t n = std::min(kChunk, sr.mWidth - col);
      for (int32_t i = 0; i < n; ++i) looked[i] = sp.At(first + static_cast<size_t>(col + i));
      AddRow(d + col, looked, n, weights);
    }
  }
}

}  // namespace

void MemoryImage::Blit(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                       int32_t drawMode) {
  // The source is marked as drawn even when the type or mode check below then ends the call.
  if (source) source->SetDrawn(true);
  MemoryImage* src = AsMemoryImage(source);
  if (!src || (drawMode != 0 && drawMode != 1)) return;

  // The source rectangle may name cells outside the source (data): only the
  // part inside is drawn, at the place it would have had.
  IntRect sr = ClipToImage(sourceRect, src->GetWidth(), src->GetHeight());
  // A source rectangle starting at -3 is cut to start at 0, so the target moves right by 3. The
  // sums are 64-bit because extreme coordinates would overflow an int32_t.
  int64_t dx = int64_t{x} + (int64_t{sr.mX} - sourceRect.mX);
  int64_t dy = int64_t{y} + (int64_t{sr.mY} - sourceRect.mY);
  // And only the part that lands inside this image.
  const int64_t cutLeft = std::max<int64_t>(0, -dx), cutTop = std::max<int64_t>(0, -dy);
  // With dx -5, a source 20 wide and an image 10 wide, 5 columns are cut on the left and min(15,
  // 10) = 10 are drawn.
  const int64_t w = std::min<int64_t>(sr.mWidth - cutLeft, mWidth - (dx + cutLeft));
  const int64_t h = std::min<int64_t>(sr.mHeight - cutTop, mHeight - (dy + cutTop));
  if (sr.mWidth > 0 && w > 0 && h > 0) {
    sr = IntRect(sr.mX + static_cast<int32_t>(cutLeft), sr.mY + static_cast<int32_t>(cutTop), static_cast<int32_t>(w),
                 static_cast<int32_t>(h));
    dx += cutLeft;
    dy += cutTop;
    const Color c(color);
    uint32_t* bits = GetBits();
    if (drawMode == 0) {
      BlitNormal(this, bits, src, sr, static_cast<int32_t>(dx), static_cast<int32_t>(dy), c);
    } else {
      BlitAdditive(this, bits, src, sr, static_cast<int32_t>(dx), static_cast<int32_t>(dy), c);
    }
  }
  // Reached even when the cut left nothing to draw.
  BitsChanged();
}

}  // namespace Orvo
