/*
 * Paints on doubles: pixels_ holds straight colour and alpha_ the opacity of the same pixel, both
 * row by row and reached through Index. The fills work out how much of each pixel a shape covers
 * and hand that fraction to Blend, which does the bounds check and the compositing, so painting
 * order decides what ends up on top. The clip columns limit Blend and the fills, and they split
 * Kuwahara into separately filtered parts. ToImage comes last, as it clamps and rounds the colours
 * to bytes.
 */
#include "tools/makedemo/Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace demo {

Color Mix(const Color& a, const Color& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Color Scale(const Color& c, double factor) { return {c.r * factor, c.g * factor, c.b * factor}; }

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Has flat ends: a quarter of the way gives 0.0625 * 2.5 = 0.15625. With edge0 above edge1 the
// curve falls instead. The two edges must differ, as their distance is the divisor.
double SmoothStep(double edge0, double edge1, double x) {
  const double t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

Canvas::Canvas(int width, int height) : Canvas(0, width, height) {}

// A new canvas is opaque black with the clip wide open; a cut-out shape has to call
// ClearTransparent before it paints.
Canvas::Canvas(int left, int width, int height)
    : left_(left),
      width_(width),
      height_(height),
      clipLeft_(left),
      clipRight_(left + width),
      pixels_(static_cast<size_t>(width) * height),
      alpha_(static_cast<size_t>(width) * height, 1.0) {}

// Replaces the earlier clip instead of narrowing it, and keeps it on the canvas so that the fills
// can use it as loop bounds.
void Canvas::ClipColumns(int left, int right) {
  clipLeft_ = std::max(left, left_);
  clipRight_ = std::min(right, left_ + width_);
}

void Canvas::Blend(int x, int y, const Color& color, double coverage) {
  if (x < clipLeft_ || y < 0 || x >= clipRight_ || y >= height_ || coverage <= 0) return;
  const double cover = Clamp01(coverage);
  Color& pixel = At(x, y);
  double& alpha = Alpha(x, y);
  // "Over" on straight (not premultiplied) colour.
  const double outAlpha = cover + alpha * (1 - cover);
  if (outAlpha <= 0) return;
  // The old colour's share of the result. At alpha 0.5 and cover 0.5 outAlpha is 0.75 and keep
  // 0.25 / 0.75 = 1/3; on a fully transparent pixel keep is 0, so its stored black does not darken
  // an edge.
  const double keep = alpha * (1 - cover) / outAlpha;
  pixel = Mix(color, pixel, keep);
  alpha = outAlpha;
}

void Canvas::ClearTransparent() {
  std::fill(pixels_.begin(), pixels_.end(), Color{});
  std::fill(alpha_.begin(), alpha_.end(), 0.0);
}

namespace {

double Edge(double ax, double ay, double bx, double by, double px, double py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

}  // namespace

void Canvas::FillTriangle(double x0, double y0, double x1, double y1, double x2, double y2, const Color& color,
                          double opacity) {
  const int left = std::max(clipLeft_, static_cast<int>(std::floor(std::min({x0, x1, x2}))));
  const int right = std::min(clipRight_ - 1, static_cast<int>(std::ceil(std::max({x0, x1, x2}))));
  const int top = std::max(0, static_cast<int>(std::floor(std::min({y0, y1, y2}))));
  const int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({y0, y1, y2}))));
  const double area = Edge(x0, y0, x1, y1, x2, y2);
  // Without this return a degenerate triangle would have three zero weights at each sample and
  // fill its whole bounding box.
  if (area == 0) return;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      int inside = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const double px = x + (sx + 0.5) / 4;
          const double py = y + (sy + 0.5) / 4;
          // The factor area makes the three weights non-negative inside for either winding, so
          // callers may list the corners in any order.
          const double w0 = Edge(x1, y1, x2, y2, px, py) * area;
          const double w1 = Edge(x2, y2, x0, y0, px, py) * area;
          const double w2 = Edge(x0, y0, x1, y1, px, py) * area;
          if (w0 >= 0 && w1 >= 0 && w2 >= 0) ++inside;
        }
      }
      if (inside > 0) Blend(x, y, color, opacity * inside / 16.0);
    }
  }
}

void Canvas::FillDisc(double cx, double cy, double radius, const Color& color, double opacity) {
  const int left = std::max(clipLeft_, static_cast<int>(std::floor(cx - radius - 1)));
  const int right = std::min(clipRight_ - 1, static_cast<int>(std::ceil(cx + radius + 1)));
  const int top = std::max(0, static_cast<int>(std::floor(cy - radius - 1)));
  const int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(cy + radius + 1)));
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      // Coverage falls from 1 to 0 across one pixel at the rim: for radius 10, distance 9.5 gives
      // 1, 10 gives 0.5 and 10.5 gives 0.
      Blend(x, y, color, opacity * Clamp01(radius + 0.5 - d));
    }
  }
}

void Canvas::FillRect(double x, double y, double w, double h, const Color& color, double opacity) {
  const int left = std::max(clipLeft_, static_cast<int>(std::floor(x)));
  const int right = std::min(clipRight_ - 1, static_cast<int>(std::ceil(x + w)));
  const int top = std::max(0, static_cast<int>(std::floor(y)));
  const int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(y + h)));
  for (int py = top; py <= bottom; ++py) {
    // Overlap of pixel and rectangle along one axis. From y = 2.25 with h = 1.5, rows 2 and 3 get
    // 0.75 each; row 4, let in by ceil, has a negative overlap, clamped to 0.
    const double cover_y = Clamp01(std::min(py + 1.0, y + h) - std::max(double(py), y));
    for (int px = left; px <= right; ++px) {
      const double cover_x = Clamp01(std::min(px + 1.0, x + w) - std::max(double(px), x));
      Blend(px, py, color, opacity * cover_x * cover_y);
    }
  }
}

void Canvas::Kuwahara(int radius) {
  if (clipLeft_ > left_ || clipRight_ < left_ + width_) {
    // Each part filtered alone, as a canvas of its own, with the very sums
    // (and roundings) it would have alone.
    for (const auto& [first, end] : {std::pair{left_, clipLeft_}, std::pair{clipLeft_, clipRight_},
                                     std::pair{clipRight_, left_ + width_}}) {
      if (end <= first) continue;
      // The part's own clip spans all its columns, so the call below recurses no deeper. Alpha is
      // neither read nor changed by the filter.
      Canvas part(end - first, height_);
      for (int y = 0; y < height_; ++y)
        for (int x = first; x < end; ++x) part.At(x - first, y) = At(x, y);
      part.Kuwahara(radius);
      for (int y = 0; y < height_; ++y)
        for (int x = first; x < end; ++x) At(x, y) = part.At(x - first, y);
    }
    return;
  }
  // Summed-area tables of each channel and of the luminance squared make
  // every quadrant's mean and variance a few lookups.
  const size_t stride = static_cast<size_t>(width_) + 1;
  const size_t size = stride * (static_cast<size_t>(height_) + 1);
  std::vector<double> sumR(size), sumG(size), sumB(size), sumL(size), sumL2(size);
  for (int y = 0; y < height_; ++y) {
    double rowR = 0, rowG = 0, rowB = 0, rowL = 0, rowL2 = 0;
    for (int x = 0; x < width_; ++x) {
      const Color& c = pixels_[Index(x + left_, y)];
      const double l = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
      rowR += c.r;
      rowG += c.g;
      rowB += c.b;
      rowL += l;
      rowL2 += l * l;
      const size_t i = (y + 1) * stride + x + 1;
      const size_t above = y * stride + x + 1;
      sumR[i] = sumR[above] + rowR;
      sumG[i] = sumG[above] + rowG;
      sumB[i] = sumB[above] + rowB;
      sumL[i] = sumL[above] + rowL;
      sumL2[i] = sumL2[above] + rowL2;
    }
  }
  // Both corners are inclusive. The sum up to the lower right loses the areas above and to the
  // left, and their common corner, subtracted twice, is added back.
  auto box = [&](const std::vector<double>& table, int x0, int y0, int x1, int y1) {
    return table[(y1 + 1) * stride + x1 + 1] - table[y0 * stride + x1 + 1] - table[(y1 + 1) * stride + x0] +
           table[y0 * stride + x0];
  };
  std::vector<Color> out(pixels_.size());
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      double bestVariance = 1e30;
      Color best;
      for (int q = 0; q < 4; ++q) {
        // Bit 0 of q picks right over left, bit 1 below over above; each quadrant includes the
        // pixel itself. At the borders it shrinks, hence n is counted anew.
        const int x0 = std::max(0, (q & 1) ? x : x - radius);
        const int x1 = std::min(width_ - 1, (q & 1) ? x + radius : x);
        const int y0 = std::max(0, (q & 2) ? y : y - radius);
        const int y1 = std::min(height_ - 1, (q & 2) ? y + radius : y);
        const double n = static_cast<double>(x1 - x0 + 1) * (y1 - y0 + 1);
        const double meanL = box(sumL, x0, y0, x1, y1) / n;
        const double variance = box(sumL2, x0, y0, x1, y1) / n - meanL * meanL;
        if (variance < bestVariance) {
          bestVariance = variance;
          best = {box(sumR, x0, y0, x1, y1) / n, box(sumG, x0, y0, x1, y1) / n, box(sumB, x0, y0, x1, y1) / n};
        }
      }
      out[Index(x + left_, y)] = best;
    }
  }
  pixels_.swap(out);
}

std::unique_ptr<ImageLib::Image> Canvas::ToImage() const { return ToImage(left_, width_); }

// Packs alpha, red, green, blue from the top byte down; 0.5 becomes 128. The clip has no effect
// here, but the columns must lie on the canvas, as At does not check them.
std::unique_ptr<ImageLib::Image> Canvas::ToImage(int left, int width) const {
  auto image = ImageLib::Image::Create(width, height_);
  if (!image) return nullptr;
  auto channel = [](double v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0)); };
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width; ++x) {
      const Color& c = At(left + x, y);
      image->GetBits()[static_cast<size_t>(y) * width + x] =
          channel(Alpha(left + x, y)) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
    }
  }
  return image;
}

}  // namespace demo
