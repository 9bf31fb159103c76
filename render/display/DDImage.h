#pragma once

// An image that can live in a display surface in the display's pixel format.
// Each drawing operation draws either into the memory bits (the base class),
// or on the locked surface with the 16- and 32-bit software routines, after
// which the surface is the only copy of the pixels; the 3D path takes over
// the screen image when the driver has one.

#include <cstdint>

#include "platform/window/DisplaySurface.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

class D3DInterface;
class DDInterface;

class DDImage : public MemoryImage {
 public:
  explicit DDImage(DDInterface* driver);
  DDImage(const DDImage&) = delete;
  DDImage& operator=(const DDImage&) = delete;
  ~DDImage() override;

  // ---- drawing: routed to the 3D path, the bits or the surface ----
  bool FillPolygon(const IntPoint* points, int32_t count, const IntRect& clip, const RgbaColor& color,
                   int32_t drawMode, float translateX, float translateY) override;
  void FillRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode) override;
  void DrawLine(double x0, double y0, double x1, double y1, const RgbaColor& color, int32_t drawMode) override;
  void DrawLineAA(double x0, double y0, double x1, double y1, const RgbaColor& color, int32_t drawMode) override;
  void FillScanLinesWithCoverage(ScanSpan* spans, int32_t count, const RgbaColor& color, int32_t drawMode,
                                 const uint8_t* coverage, int32_t coverageX, int32_t coverageY, int32_t coveragePitch,
                                 int32_t coverageHeight) override;
  void Blit(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
            int32_t drawMode) override;
  void BlitMirror(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                  int32_t drawMode) override;
  void BlitFloat(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                 const RgbaColor& color, int32_t drawMode) override;
  // The centre is relative to the source rectangle.
  void BlitRotated(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                   const RgbaColor& color, int32_t drawMode, double angle, float centerX, float centerY) override;
  void StretchBlit(Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
                   const RgbaColor& color, int32_t drawMode, bool fastStretch) override;
  // Always the nearest-pixel stretch; the flag is not used.
  void StretchBlitMirror(Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
                         const RgbaColor& color, int32_t drawMode, bool fastStretch) override;
  void BlitMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const IntRect& clip,
                  const RgbaColor& color, int32_t drawMode, const IntRect& sourceRect, bool linearBlend) override;
  void DrawTriangles(Image* texture, const TexVertex* triangles, int32_t triangleCount, const IntRect& clip,
                     const RgbaColor& color, int32_t drawMode, float translateX, float translateY,
                     bool linearBlend) override;

  void DrawTrianglesTwoColors(Image* texture, const TwoColorVertex* triangles, int32_t triangleCount,
                              const IntRect& clip, const RgbaColor& color, int32_t drawMode, float translateX,
                              float translateY, bool linearBlend) override;
  void DrawTrianglesTwoTextures(Image* texture, const TwoTextureVertex* triangles, int32_t triangleCount,
                                const IntRect& clip, const RgbaColor& color, int32_t drawMode, float translateX,
                                float translateY, bool linearBlend, Image* secondTexture, int32_t combineMode) override;
  void DrawTrianglesTwoColorsWrapped(Image* texture, const TwoColorVertex* triangles, int32_t triangleCount,
                                     const IntRect& clip, const RgbaColor& color, int32_t drawMode, float translateX,
                                     float translateY, bool linearBlend) override;
  void BlitTwoTextures(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                       int32_t drawMode, Image* secondImage, float u2Start, float v2Start, float u2End, float v2End,
                       int32_t combineMode) override;
  void StretchBlitTwoTextures(Image* source, float x, float y, float width, float height, const RgbaColor& color,
                              int32_t drawMode, int32_t unused, float u0, float v0, float u1, float v1) override;
  void SetMatrices(const float* world, const float* projection, const float* view) override;
  void ResetMatrices() override;

  // ---- forms ----
  void PurgeBits() override;
  void DeleteExtraBuffers() override;
  void ReInit() override;
  void BitsChanged() override;
  // The change counter of the pixels in memory and the content version of
  // the surface, which drawing into the image changes.
  bool GetContentStamp(uint64_t* bits, uint64_t* surface) const override;
  void CommitBits() override;
  void DeleteNativeData() override;
  void Create(int32_t width, int32_t height) override;
  uint32_t* GetBits() override;
  bool ConvertToPalette() override;

  // ---- the surface ----
  bool IsOn3DPath() const;
  platform::DisplaySurface* GetSurface();
  platform::DisplaySurface* PeekSurface() const { return mSurface.get(); }
  bool LockSurface();
  bool UnlockSurface();
  // While set, drawing locks only rows [top, bottom) of the surface: a
  // writer that keeps to them (a frame drawn over its changed rows) lets
  // the presenter look at those rows alone.
  // Later locks keep to these rows, and columns [left, right) of them.
  void SetLockRows(int32_t top, int32_t bottom, int32_t left = 0, int32_t right = INT32_MAX);
  void ClearLockRows() { mLockRowsSet = false; }
  int32_t GetLockCount() const { return mLockCount; }
  const platform::SurfaceLock& GetLockDesc() const { return mLockDesc; }
  int32_t AdoptSurface(const platform::SurfacePtr& surface);
  bool GenerateSurface();
  virtual bool EnsureSurface();
  void DeleteSurface();
  void DropMemoryCopies();
  virtual void SetVideoMemory(bool wantsVideoMemory);
  // The driver's screen image: both video-memory flags at once.
  void SetVideoMemoryFlags(bool on) { mDrawsInVideoMemory = mWantsVideoMemory = on; }
  bool DrawsInVideoMemory() const { return mDrawsInVideoMemory; }
  bool WantsVideoMemory() const { return mWantsVideoMemory; }
  bool WantsSurface() const { return mWantsSurface; }
  void SetWantsSurface(bool on) { mWantsSurface = on; }
  bool IsAdopted() const { return mAdopted; }
  DDInterface* GetDriver() const { return mDriver; }

  // ---- software routines on the locked surface ----
  virtual void FillRectOnSurface(const IntRect& rect, const RgbaColor& color);
  virtual void AdditiveFillRectOnSurface(const IntRect& rect, const RgbaColor& color);
  virtual void BlitOnSurface(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color);
  virtual void AdditiveBlitOnSurface(Image* source, int32_t x, int32_t y, const IntRect& sourceRect,
                                     const RgbaColor& color);
  virtual void DrawLineOnSurface(double x0, double y0, double x1, double y1, const RgbaColor& color);
  virtual void AdditiveDrawLineOnSurface(double x0, double y0, double x1, double y1, const RgbaColor& color);
  virtual void DrawLineAAOnSurface(double x0, double y0, double x1, double y1, const RgbaColor& color);
  virtual void AdditiveDrawLineAAOnSurface(double x0, double y0, double x1, double y1, const RgbaColor& color);
  virtual void BlitMirrorOnSurface(Image* source, int32_t x, int32_t y, const IntRect& sourceRect,
                                   const RgbaColor& color);
  virtual void AdditiveBlitMirrorOnSurface(Image* source, int32_t x, int32_t y, const IntRect& sourceRect,
                                           const RgbaColor& color);

 private:
  bool IsCursorAreaImage() const;
  D3DInterface* D3D() const;
  // Route A of the blitters (run-length blend), written left to right or
  // mirrored.
  void BlendRunsOnSurface(MemoryImage* source, int32_t x, int32_t y, const IntRect& sourceRect,
                          const RgbaColor& color, bool mirror);
  void AdditiveRunsOnSurface(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                             bool mirror);
  // Locks the surface and hands its bits and format code to `draw`; nothing
  // happens on a surface that cannot be locked or has a format the memory
  // routines do not write.
  template <typename Draw>
  void DrawIntoLockedSurface(Draw draw);
  // Both line kinds: the 3D path, the memory copy of a translucent image, a
  // straight-line fill, or the surface routine of the draw mode.
  void DrawLineOfKind(bool antiAliased, double x0, double y0, double x1, double y1, const RgbaColor& color,
                      int32_t drawMode);
  void StretchBlitAnyWay(Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
                         const RgbaColor& color, int32_t drawMode, bool fastStretch, bool mirror);
  // Nearest-pixel stretch of the source area into the clipped destination
  // rectangle, columns right to left when mirrored.
  void NearestStretchOnSurface(Image* source, const IntRect& clipped, const RealRect& area, const RgbaColor& color,
                               int32_t drawMode, bool mirror);
  template <typename Plot>
  void WalkLine(double x0, double y0, double x1, double y1, Plot plot);

  DDInterface* mDriver;
  platform::SurfacePtr mSurface;
  bool mAdopted = false;
  bool mDrawsInVideoMemory = false;
  bool mWantsVideoMemory = false;
  bool mWantsSurface = false;
  int32_t mLockCount = 0;
  platform::SurfaceLock mLockDesc;
  bool mLockRowsSet = false;
  int32_t mLockTop = 0;
  int32_t mLockBottom = 0;
  int32_t mLockLeft = 0;
  int32_t mLockRight = 0;
};

// True for a display image that draws through the 3D path.
bool IsImageOn3DPath(Image* image);

}  // namespace Orvo
