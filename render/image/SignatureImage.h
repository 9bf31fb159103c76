/*
 * Lets existing drawing code run unchanged against a hash instead of pixels: the overrides keep
 * the signatures of Image, and private helpers turn their arguments into bytes. Rectangles and
 * colours are split into fields by Rect and Color, pass through Values and end in Bytes; Call
 * marks where each drawing call begins. The whole result is two fields, the running hash and the
 * reliability flag, and neither is guarded by a lock, so one walk belongs to one thread. Read both
 * getters after the walk has finished.
 */
#pragma once

// An image that draws nothing and remembers what was drawn into it: every
// drawing call folds its kind and its arguments into one 64-bit signature.
// Drawing a screen into it twice and comparing the signatures tells whether
// drawing it for real would give the same picture again, at the cost of the
// walk alone.
//
// A source image is known by its address and its content stamp. A source
// without one makes the signature unreliable: IsReliable() is then false and
// the picture must be taken as changed.

#include <cstddef>
#include <cstdint>

#include "render/image/Image.h"

namespace Orvo {

class SignatureImage : public Image {
 public:
  // Give it the size of the real target: drawing code that asks an image for its size could
  // otherwise issue other calls here than it does for the real picture.
  SignatureImage(int32_t width, int32_t height);

  // Covers the calls made so far, so a value read midway stands for only part of the picture. It
  // means something only together with IsReliable().
  uint64_t GetSignature() const { return mHash; }
  bool IsReliable() const { return mReliable; }

  bool FillPolygon(const IntPoint* points, int32_t count, const IntRect& clip, const RgbaColor& color, int32_t drawMode,
                   float translateX, float translateY) override;
  void FillRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode) override;
  void DrawRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode) override;
  void ClearRect(const IntRect& rect) override;
  // Coordinates are doubles here but floats in most blits; Values takes each at its own width, so
  // a double folds as 8 bytes and a float as 4, with no rounding in between.
  void DrawLine(double x1, double y1, double x2, double y2, const RgbaColor& color, int32_t drawMode) override;
  void DrawLineAA(double x1, double y1, double x2, double y2, const RgbaColor& color, int32_t drawMode) override;
  void FillScanLines(const ScanSpan* spans, int32_t count, const RgbaColor& color, int32_t drawMode) override;
  void FillScanLinesWithCoverage(ScanSpan* spans, int32_t count, const RgbaColor& color, int32_t drawMode,
                                 const uint8_t* coverage, int32_t coverageX, int32_t coverageY, int32_t coveragePitch,
                                 int32_t coverageHeight) override;
  void Blit(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
            int32_t drawMode) override;
  void BlitFloat(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                 const RgbaColor& color, int32_t drawMode) override;
  void BlitRotated(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                   const RgbaColor& color, int32_t drawMode, double angle, float centerX, float centerY) override;
  void StretchBlit(Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
                   const RgbaColor& color, int32_t drawMode, bool fastStretch) override;
  void BlitMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const IntRect& clip, const RgbaColor& color,
                  int32_t drawMode, const IntRect& sourceRect, bool linearBlend) override;
  // triangleCount counts triangles, not vertices: two triangles are 2 x 3 = 6 vertices of 20
  // bytes, 120 bytes in all.
  void DrawTriangles(Image* texture, const TexVertex* triangles, int32_t triangleCount, const IntRect& clip,
                     const RgbaColor& color, int32_t drawMode, float translateX, float translateY,
                     bool linearBlend) override;
  void DrawTrianglesTwoColors(Image* texture, const TwoColorVertex* triangles, int32_t triangleCount,
                              const IntRect& clip, const RgbaColor& color, int32_t drawMode, float translateX,
                              float translateY, bool linearBlend) override;
  // Two images take part, so the picture depends on the contents of both. One triangle is 3
  // vertices of 32 bytes, 96 bytes.
  void DrawTrianglesTwoTextures(Image* texture, const TwoTextureVertex* triangles, int32_t triangleCount,
                                const IntRect& clip, const RgbaColor& color, int32_t drawMode, float translateX,
                                float translateY, bool linearBlend, Image* secondTexture, int32_t combineMode) override;
  void DrawTrianglesTwoColorsWrapped(Image* texture, const TwoColorVertex* triangles, int32_t triangleCount,
                                     const IntRect& clip, const RgbaColor& color, int32_t drawMode, float translateX,
                                     float translateY, bool linearBlend) override;
  void BlitMirror(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                  int32_t drawMode) override;
  void StretchBlitMirror(Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
                         const RgbaColor& color, int32_t drawMode, bool fastStretch) override;
  void BlitTwoTextures(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                       int32_t drawMode, Image* secondImage, float u2Start, float v2Start, float u2End, float v2End,
                       int32_t combineMode) override;
  void StretchBlitTwoTextures(Image* source, float x, float y, float width, float height, const RgbaColor& color,
                              int32_t drawMode, int32_t unused, float u0, float v0, float u1, float v1) override;
  void SetMatrices(const float* world, const float* projection, const float* view) override;
  void ResetMatrices() override;

 private:
  // One call: its kind, then its arguments one by one.
  void Call(int kind);
  // The lowest step, which sees raw memory only. Whatever is passed must be fully initialised and
  // free of padding, or equal drawings could give different signatures.
  void Bytes(const void* data, size_t size);
  // Folds the arguments from left to right, each by its object bytes. Comparison is therefore
  // bitwise: 0.0f and -0.0f count as different, which at worst causes a needless redraw. A pointer
  // given here would contribute its address, not what it points to.
  template <typename... Ts>
  void Values(const Ts&... values) {
    (Bytes(&values, sizeof values), ...);
  }
  // Goes field by field rather than over the whole struct, so the result doesn't depend on padding
  // or on members added later.
  void Rect(const IntRect& r) { Values(r.mX, r.mY, r.mWidth, r.mHeight); }
  void Color(const RgbaColor& c) { Values(c.mRed, c.mGreen, c.mBlue, c.mAlpha); }
  void Source(const Image* source);
  // The calls that differ only in their kind share these.
  void PlainBlit(int kind, Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                 int32_t drawMode);
  // The kind is what separates a plain stretch from a mirrored one, since both take the same
  // argument list; without it the two would fold alike.
  void Stretch(int kind, Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
               const RgbaColor& color, int32_t drawMode, bool fastStretch);
  void TwoColorTriangles(int kind, Image* texture, const TwoColorVertex* triangles, int32_t triangleCount,
                         const IntRect& clip, const RgbaColor& color, int32_t drawMode, float translateX,
                         float translateY, bool linearBlend);

  // Has no initialiser, so the constructor must give it the same start value in every object;
  // otherwise two identical walks wouldn't match.
  uint64_t mHash;
  // Concerns the whole walk, not the last call: once one source has cleared it, later sources with
  // a stamp can't make up for that.
  bool mReliable = true;
};

}  // namespace Orvo
