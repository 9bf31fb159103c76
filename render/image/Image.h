#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "render/image/ImageAnimation.h"
#include "render/image/Rect.h"
#include "render/image/RgbaColor.h"
#include "render/image/TexVertex.h"

namespace Orvo {

class Matrix3x3;
class Image;

// Told on its thread when an image is about to be destroyed or its pixels
// to change (SetBits, Create, Clear, a lock of its surface; pixels written
// through GetBits are told at BitsChanged, once written), so that drawing
// held back for later (FrameRecord) can be done from the image as it was.
class ImageChangeWatch {
 public:
  virtual ~ImageChangeWatch() = default;
  virtual void ImageChanging(const Image* image) = 0;
};
// Installs the calling thread's watch (null: none); returns the one before.
ImageChangeWatch* SetImageChangeWatch(ImageChangeWatch* watch);
void NotifyImageChanging(const Image* image);

// One span of a scan-line fill: row y, first column x, width in pixels.
struct ScanSpan {
  int32_t y;
  int32_t x;
  int32_t width;
};
static_assert(sizeof(ScanSpan) == 12, "spans are passed as runs of three ints");

// The root of the image classes. It keeps what every image has (path, size,
// cel grid, optional animation) and declares the drawing operations that
// Graphics calls. Here they draw nothing, so a plain Image (gEmptyImage)
// swallows everything drawn into it; MemoryImage draws into ARGB bits and the
// display image into a surface or through the 3D path.
//
// Draw modes: 0 normal blending, 1 additive; the 3D path knows more.
class Image {
 public:
  Image() = default;
  // Copies size, cel grid and animation; the path starts empty, drawn false.
  Image(const Image& other);
  Image& operator=(const Image&) = delete;
  virtual ~Image();

  int32_t GetWidth() const { return mWidth; }
  int32_t GetHeight() const { return mHeight; }

  const std::string& GetFilePath() const { return mFilePath; }
  void SetFilePath(const std::string& path) { mFilePath = path; }

  // Set on an image whenever a display image draws it as a source.
  bool IsDrawn() const { return mDrawn; }
  void SetDrawn(bool drawn) { mDrawn = drawn; }

  int32_t GetCelRows() const { return mCelRows; }
  int32_t GetCelColumns() const { return mCelColumns; }
  void SetCelRows(int32_t rows) { mCelRows = rows; }
  void SetCelColumns(int32_t columns) { mCelColumns = columns; }
  // A grid below 1 (bad data) gives cels of size 0 rather than a crash.
  int32_t GetCelWidth() const { return mCelColumns >= 1 ? mWidth / mCelColumns : 0; }
  int32_t GetCelHeight() const { return mCelRows >= 1 ? mHeight / mCelRows : 0; }
  // No range check: a cel beyond the grid lies outside the image.
  IntRect GetCelRect(int32_t column, int32_t row) const;

  const ImageAnimation* GetAnimation() const { return mAnimation.get(); }
  ImageAnimation* GetAnimation() { return mAnimation.get(); }
  void SetAnimation(std::unique_ptr<ImageAnimation> animation) { mAnimation = std::move(animation); }

  // Gives the target this image's cel grid and a copy of its animation.
  void CopyAttributesTo(Image* target) const;

  // Two numbers that change whenever the image's pixels may have changed,
  // so that a picture drawn from it can be told from an earlier one; false
  // when the image cannot tell, as a plain Image cannot.
  virtual bool GetContentStamp(uint64_t* bits, uint64_t* surface) const;

  // ---- drawing operations ----

  // While set, the rasterised drawings (triangles, matrix blits) write only
  // these rows, each exactly as drawn whole: the clip still cuts them as it
  // would. A frame drawn again over some of its rows sets it.
  void SetRasterRows(const DrawnRows& rows) { mRasterRows = rows; }
  void ClearRasterRows() { mRasterRows = DrawnRows{}; }
  const DrawnRows& GetRasterRows() const { return mRasterRows; }

  // Polygons are filled only by the 3D path; false means nothing was drawn.
  virtual bool FillPolygon(const IntPoint* points, int32_t count, const IntRect& clip, const RgbaColor& color,
                           int32_t drawMode, float translateX, float translateY);
  virtual void FillRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode);
  // An outline of (width + 1) x (height + 1) pixels, as four fills.
  virtual void DrawRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode);
  virtual void ClearRect(const IntRect& rect);
  virtual void DrawLine(double x1, double y1, double x2, double y2, const RgbaColor& color, int32_t drawMode);
  virtual void DrawLineAA(double x1, double y1, double x2, double y2, const RgbaColor& color, int32_t drawMode);
  // One FillRect per span.
  virtual void FillScanLines(const ScanSpan* spans, int32_t count, const RgbaColor& color, int32_t drawMode);
  // The coverage byte at (x - coverageX, y - coverageY) weights each pixel.
  // The display image's 3D path moves the spans in place.
  virtual void FillScanLinesWithCoverage(ScanSpan* spans, int32_t count, const RgbaColor& color, int32_t drawMode,
                                         const uint8_t* coverage, int32_t coverageX, int32_t coverageY,
                                         int32_t coveragePitch, int32_t coverageHeight);
  virtual void Blit(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                    int32_t drawMode);
  virtual void BlitFloat(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                         const RgbaColor& color, int32_t drawMode);
  virtual void BlitRotated(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                           const RgbaColor& color, int32_t drawMode, double angle, float centerX, float centerY);
  virtual void StretchBlit(Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
                           const RgbaColor& color, int32_t drawMode, bool fastStretch);
  virtual void BlitMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const IntRect& clip,
                          const RgbaColor& color, int32_t drawMode, const IntRect& sourceRect, bool linearBlend);
  virtual void DrawTriangles(Image* texture, const TexVertex* triangles, int32_t triangleCount, const IntRect& clip,
                             const RgbaColor& color, int32_t drawMode, float translateX, float translateY,
                             bool linearBlend);
  virtual void DrawTrianglesTwoColors(Image* texture, const TwoColorVertex* triangles, int32_t triangleCount,
                                      const IntRect& clip, const RgbaColor& color, int32_t drawMode, float translateX,
                                      float translateY, bool linearBlend);
  virtual void DrawTrianglesTwoTextures(Image* texture, const TwoTextureVertex* triangles, int32_t triangleCount,
                                        const IntRect& clip, const RgbaColor& color, int32_t drawMode,
                                        float translateX, float translateY, bool linearBlend, Image* secondTexture,
                                        int32_t combineMode);
  virtual void DrawTrianglesTwoColorsWrapped(Image* texture, const TwoColorVertex* triangles, int32_t triangleCount,
                                             const IntRect& clip, const RgbaColor& color, int32_t drawMode,
                                             float translateX, float translateY, bool linearBlend);
  virtual void BlitMirror(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                          int32_t drawMode);
  virtual void StretchBlitMirror(Image* source, const IntRect& destRect, const IntRect& sourceRect,
                                 const IntRect& clip, const RgbaColor& color, int32_t drawMode, bool fastStretch);
  virtual void BlitTwoTextures(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                               int32_t drawMode, Image* secondImage, float u2Start, float v2Start, float u2End,
                               float v2End, int32_t combineMode);
  virtual void StretchBlitTwoTextures(Image* source, float x, float y, float width, float height,
                                      const RgbaColor& color, int32_t drawMode, int32_t unused, float u0, float v0,
                                      float u1, float v1);
  // World, projection and view matrices of the 3D device (16 floats each),
  // passed on unchanged.
  virtual void SetMatrices(const float* world, const float* projection, const float* view);
  virtual void ResetMatrices();

 protected:
  bool mDrawn = false;
  std::string mFilePath;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  int32_t mCelRows = 1;
  int32_t mCelColumns = 1;
  std::unique_ptr<ImageAnimation> mAnimation;
  DrawnRows mRasterRows;
};

}  // namespace Orvo
