/*
 * Draws nothing; instead it folds the drawing calls made on it, with their arguments, into one
 * running hash, so that two runs of drawing can be compared without keeping either. A drawing
 * method puts in its kind first, then its images, geometry, colour and modes. Images go through
 * Source, which adds their content stamps and clears mReliable when an image has none; no method
 * here sets it again, so one such image marks the whole signature. A new argument to a drawing
 * call must be hashed here too, or calls that differ only in it will look the same.
 */
#include "render/image/SignatureImage.h"

#include "core/math/Matrix3x3.h"
#include "render/image/DrawCallHash.h"

namespace Orvo {

using namespace drawcall;

// The size is stored but not hashed, so images of different sizes start from the same value.
SignatureImage::SignatureImage(int32_t width, int32_t height) : mHash(kHashStart) {
  mWidth = width;
  mHeight = height;
}

// Keeps apart calls whose arguments are alike, such as a Blit and a BlitMirror of the same
// rectangle.
void SignatureImage::Call(int kind) { Values(kind); }

// Continues from the hash so far, so the result depends on what went in before as well as on these
// bytes.
void SignatureImage::Bytes(const void* data, size_t size) { mHash = HashBytes(mHash, data, size); }

// The pointer goes in even when null, so a call without an image still differs from one with an
// image. The stamp follows because the pointer alone stays the same when the image's pixels
// change.
void SignatureImage::Source(const Image* source) {
  Values(source);
  if (source == nullptr) return;
  uint64_t bits = 0, surface = 0;
  // Without a stamp a change of pixels would go unnoticed, so the signature can no longer vouch
  // for the picture. Hashing goes on regardless.
  if (!source->GetContentStamp(&bits, &surface)) mReliable = false;
  Values(bits, surface);
}

bool SignatureImage::FillPolygon(const IntPoint* points, int32_t count, const IntRect& clip, const RgbaColor& color,
                                 int32_t drawMode, float translateX, float translateY) {
  Call(kFillPolygon);
  // A count of 0 or less reads no points, but the call and the count are still hashed.
  for (int32_t i = 0; i < count; ++i) Values(points[i].mX, points[i].mY);
  Rect(clip);
  Color(color);
  Values(count, drawMode, translateX, translateY);
  // True means drawn, so a caller that falls back to other drawing on false will not do so here.
  return true;
}

// The rectangle goes in as given, not cut to the image's size, so a fill wholly outside the image
// still counts.
void SignatureImage::FillRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode) {
  Call(kFillRect);
  Rect(rect);
  Color(color);
  Values(drawMode);
}

// Hashed as one call of its own kind, not as the four fills that would give the same outline.
void SignatureImage::DrawRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode) {
  Call(kDrawRect);
  Rect(rect);
  Color(color);
  Values(drawMode);
}

void SignatureImage::ClearRect(const IntRect& rect) {
  Call(kClearRect);
  Rect(rect);
}

// The end points go in as doubles, unrounded, so a line moved by a fraction of a pixel counts as
// another line.
void SignatureImage::DrawLine(double x1, double y1, double x2, double y2, const RgbaColor& color, int32_t drawMode) {
  Call(kDrawLine);
  Values(x1, y1, x2, y2, drawMode);
  Color(color);
}

void SignatureImage::DrawLineAA(double x1, double y1, double x2, double y2, const RgbaColor& color, int32_t drawMode) {
  Call(kDrawLineAA);
  Values(x1, y1, x2, y2, drawMode);
  Color(color);
}

// Spans are hashed as passed, not as the pixels they cover: one span of width 10 and two adjoining
// spans of width 5 fill the same pixels but put different values in.
void SignatureImage::FillScanLines(const ScanSpan* spans, int32_t count, const RgbaColor& color, int32_t drawMode) {
  Call(kFillScanLines);
  for (int32_t i = 0; i < count; ++i) Values(spans[i].y, spans[i].x, spans[i].width);
  Color(color);
  Values(count, drawMode);
}

// Only reads the spans, though the parameter lets an implementation move them. The coverage must
// hold pitch * height bytes: 64 by 16 hashes 1024 bytes, including those no span touches. With a
// null coverage, or a pitch or height of 0 or less, just the numbers are hashed.
void SignatureImage::FillScanLinesWithCoverage(ScanSpan* spans, int32_t count, const RgbaColor& color, int32_t drawMode,
                                               const uint8_t* coverage, int32_t coverageX, int32_t coverageY,
                                               int32_t coveragePitch, int32_t coverageHeight) {
  Call(kFillScanLinesWithCoverage);
  for (int32_t i = 0; i < count; ++i) Values(spans[i].y, spans[i].x, spans[i].width);
  Color(color);
  Values(count, drawMode, coverageX, coverageY, coveragePitch, coverageHeight);
  // The coverage is the caller's scratch: its bytes, not its address, say
  // what is drawn.
  if (coverage != nullptr && coveragePitch > 0 && coverageHeight > 0)
    Bytes(coverage, static_cast<size_t>(coveragePitch) * static_cast<size_t>(coverageHeight));
}

void SignatureImage::Blit(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                          int32_t drawMode) {
  PlainBlit(kBlit, source, x, y, sourceRect, color, drawMode);
}

// Shared by Blit and BlitMirror, which take the same arguments; kind alone tells them apart.
void SignatureImage::PlainBlit(int kind, Image* source, int32_t x, int32_t y, const IntRect& sourceRect,
                               const RgbaColor& color, int32_t drawMode) {
  Call(kind);
  Source(source);
  Values(x, y, drawMode);
  Rect(sourceRect);
  Color(color);
}

void SignatureImage::BlitFloat(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                               const RgbaColor& color, int32_t drawMode) {
  Call(kBlitFloat);
  Source(source);
  Values(x, y, drawMode);
  Rect(sourceRect);
  Rect(clip);
  Color(color);
}

// The angle is hashed as given, not reduced to one turn, so 0 and a full turn count as different
// even though they place the image alike.
void SignatureImage::BlitRotated(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                                 const RgbaColor& color, int32_t drawMode, double angle, float centerX, float centerY) {
  Call(kBlitRotated);
  Source(source);
  Values(x, y, drawMode, angle, centerX, centerY);
  Rect(sourceRect);
  Rect(clip);
  Color(color);
}

void SignatureImage::StretchBlit(Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
                                 const RgbaColor& color, int32_t drawMode, bool fastStretch) {
  Stretch(kStretchBlit, source, destRect, sourceRect, clip, color, drawMode, fastStretch);
}

// Serves both the plain and the mirrored stretch. The three rectangles go in a fixed order, so
// exchanging destination and source changes what is hashed.
void SignatureImage::Stretch(int kind, Image* source, const IntRect& destRect, const IntRect& sourceRect,
                             const IntRect& clip, const RgbaColor& color, int32_t drawMode, bool fastStretch) {
  Call(kind);
  Source(source);
  Rect(destRect);
  Rect(sourceRect);
  Rect(clip);
  Color(color);
  Values(drawMode, fastStretch);
}

// linearBlend is part of the signature because the same geometry sampled another way can give
// other pixels.
void SignatureImage::BlitMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const IntRect& clip,
                                const RgbaColor& color, int32_t drawMode, const IntRect& sourceRect, bool linearBlend) {
  Call(kBlitMatrix);
  Source(source);
  Values(x, y, matrix.m, drawMode, linearBlend);
  Rect(clip);
  Color(color);
  Rect(sourceRect);
}

void SignatureImage::DrawTriangles(Image* texture, const TexVertex* triangles, int32_t triangleCount,
                                   const IntRect& clip, const RgbaColor& color, int32_t drawMode, float translateX,
                                   float translateY, bool linearBlend) {
  Call(kDrawTriangles);
  Source(texture);
  // The array must hold three vertices per triangle: 2 triangles read indices 0 to 5. Fields go in
  // one by one, so any padding in the vertex type would stay out of the hash.
  for (int32_t i = 0; i < triangleCount * 3; ++i) {
    const TexVertex& v = triangles[i];
    Values(v.x, v.y, v.u, v.v, v.color);
  }
  Rect(clip);
  Color(color);
  Values(triangleCount, drawMode, translateX, translateY, linearBlend);
}

void SignatureImage::DrawTrianglesTwoColors(Image* texture, const TwoColorVertex* triangles, int32_t triangleCount,
                                            const IntRect& clip, const RgbaColor& color, int32_t drawMode,
                                            float translateX, float translateY, bool linearBlend) {
  TwoColorTriangles(kDrawTrianglesTwoColors, texture, triangles, triangleCount, clip, color, drawMode, translateX,
                    translateY, linearBlend);
}

// Serves the plain and the wrapped two-colour drawing; without kind, the two would hash alike for
// the same vertices.
void SignatureImage::TwoColorTriangles(int kind, Image* texture, const TwoColorVertex* triangles, int32_t triangleCount,
                                       const IntRect& clip, const RgbaColor& color, int32_t drawMode, float translateX,
                                       float translateY, bool linearBlend) {
  Call(kind);
  Source(texture);
  for (int32_t i = 0; i < triangleCount * 3; ++i) {
    const TwoColorVertex& v = triangles[i];
    Values(v.x, v.y, v.u, v.v, v.color, v.color2);
  }
  Rect(clip);
  Color(color);
  Values(triangleCount, drawMode, translateX, translateY, linearBlend);
}

void SignatureImage::DrawTrianglesTwoTextures(Image* texture, const TwoTextureVertex* triangles, int32_t triangleCount,
                                              const IntRect& clip, const RgbaColor& color, int32_t drawMode,
                                              float translateX, float translateY, bool linearBlend,
                                              Image* secondTexture, int32_t combineMode) {
  Call(kDrawTrianglesTwoTextures);
  Source(texture);
  // Both textures go through Source, so a change in either one shows, and either one lacking a
  // stamp clears mReliable.
  Source(secondTexture);
  for (int32_t i = 0; i < triangleCount * 3; ++i) {
    const TwoTextureVertex& v = triangles[i];
    Values(v.x, v.y, v.u, v.v, v.color, v.color2, v.u2, v.v2);
  }
  Rect(clip);
  Color(color);
  Values(triangleCount, drawMode, translateX, translateY, linearBlend, combineMode);
}

void SignatureImage::DrawTrianglesTwoColorsWrapped(Image* texture, const TwoColorVertex* triangles,
                                                   int32_t triangleCount, const IntRect& clip, const RgbaColor& color,
                                                   int32_t drawMode, float translateX, float translateY,
                                                   bool linearBlend) {
  TwoColorTriangles(kDrawTrianglesTwoColorsWrapped, texture, triangles, triangleCount, clip, color, drawMode,
                    translateX, translateY, linearBlend);
}

void SignatureImage::BlitMirror(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                                int32_t drawMode) {
  PlainBlit(kBlitMirror, source, x, y, sourceRect, color, drawMode);
}

void SignatureImage::StretchBlitMirror(Image* source, const IntRect& destRect, const IntRect& sourceRect,
                                       const IntRect& clip, const RgbaColor& color, int32_t drawMode,
                                       bool fastStretch) {
  Stretch(kStretchBlitMirror, source, destRect, sourceRect, clip, color, drawMode, fastStretch);
}

void SignatureImage::BlitTwoTextures(Image* source, int32_t x, int32_t y, const IntRect& sourceRect,
                                     const RgbaColor& color, int32_t drawMode, Image* secondImage, float u2Start,
                                     float v2Start, float u2End, float v2End, int32_t combineMode) {
  Call(kBlitTwoTextures);
  Source(source);
  Source(secondImage);
  Values(x, y, drawMode, u2Start, v2Start, u2End, v2End, combineMode);
  Rect(sourceRect);
  Color(color);
}

// The unused argument is hashed like the others, so two calls that differ only there count as
// different.
void SignatureImage::StretchBlitTwoTextures(Image* source, float x, float y, float width, float height,
                                            const RgbaColor& color, int32_t drawMode, int32_t unused, float u0,
                                            float v0, float u1, float v1) {
  Call(kStretchBlitTwoTextures);
  Source(source);
  Values(x, y, width, height, drawMode, unused, u0, v0, u1, v1);
  Color(color);
}

void SignatureImage::SetMatrices(const float* world, const float* projection, const float* view) {
  Call(kSetMatrices);
  for (const float* matrix : {world, projection, view}) {
    // The flag records which matrices were null; without it, passing only a world matrix and
    // passing the same floats only as the view matrix would hash alike.
    Values(matrix != nullptr);
    // Takes the 16 floats themselves, since a caller may refill the same array between calls.
    if (matrix != nullptr) Bytes(matrix, sizeof(float) * 16);
  }
}

// There are no arguments, but the call must still count, because it changes how later drawings
// come out.
void SignatureImage::ResetMatrices() { Call(kResetMatrices); }

}  // namespace Orvo
