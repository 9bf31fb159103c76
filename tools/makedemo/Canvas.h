#pragma once

// A floating-point RGBA canvas with the few painting operations the demo
// pictures need: blending a colour over a pixel with a coverage, and filling
// antialiased triangles and discs. Converted to an ImageLib picture at the
// end, rounding every channel the same way on every run.

#include <cstdint>
#include <memory>
#include <vector>

#include "render/image/files/ImageLib.h"

namespace demo {

struct Color {
  double r = 0, g = 0, b = 0;
};

Color Mix(const Color& a, const Color& b, double t);
Color Scale(const Color& c, double factor);
double Clamp01(double v);
double SmoothStep(double edge0, double edge1, double x);

class Canvas {
 public:
  Canvas(int width, int height);
  // Columns left .. left + width - 1: a scene's background paints its side
  // strips at negative x and past the play area's width.
  Canvas(int left, int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The first column and one past the last.
  int Left() const { return left_; }
  int Right() const { return left_ + width_; }
  Color& At(int x, int y) { return pixels_[Index(x, y)]; }
  const Color& At(int x, int y) const { return pixels_[Index(x, y)]; }
  double& Alpha(int x, int y) { return alpha_[Index(x, y)]; }
  double Alpha(int x, int y) const { return alpha_[Index(x, y)]; }

  // Every pixel transparent black.
  void ClearTransparent();
  // From now on Blend and the fills leave the columns outside left .. right
  // - 1 alone (At still reaches them): the objects painted over a scene's
  // background stay in its play area.
  void ClipColumns(int left, int right);
  // Colour over the pixel by coverage (0..1); outside the canvas or the
  // clip nothing.
  void Blend(int x, int y, const Color& color, double coverage);
  // 4 x 4 samples per pixel decide the coverage.
  void FillTriangle(double x0, double y0, double x1, double y1, double x2, double y2, const Color& color,
                    double opacity);
  void FillDisc(double cx, double cy, double radius, const Color& color, double opacity);
  void FillRect(double x, double y, double w, double h, const Color& color, double opacity);

  // Oil-paint look: every pixel takes the mean of the calmest of the four
  // quadrants around it. The columns inside the clip and those either side
  // of it are filtered apart, each as it would be alone: a play area
  // filtered on a wider canvas comes out as on a canvas of its own.
  void Kuwahara(int radius);

  std::unique_ptr<ImageLib::Image> ToImage() const;
  // The columns left .. left + width - 1 alone.
  std::unique_ptr<ImageLib::Image> ToImage(int left, int width) const;

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x - left_);
  }

  int left_ = 0;
  int width_;
  int height_;
  int clipLeft_;
  int clipRight_;
  std::vector<Color> pixels_;
  std::vector<double> alpha_;
};

}  // namespace demo
