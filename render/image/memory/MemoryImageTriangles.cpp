// Textured triangles and matrix blits: both are handed to the software
// rasteriser, which sits above this library and installs itself through the
// hook in TriangleRasterizer.h.
#include <cstring>

#include "core/math/Matrix3x3.h"
#include "render/image/memory/MemoryImagePixels.h"
#include "render/image/memory/MemoryImageTransforms.h"
#include "render/image/TriangleRasterizer.h"

namespace Orvo {

using namespace pixels;

namespace {

// Turns triangle lists and matrix blits into vertex strips for the installed rasteriser. Triangle
// lists are scanned for neighbouring pairs that form a quad, and such a pair is sent as one strip
// of four vertices. A matrix blit builds its own four-corner strip around the origin, transforms
// it and moves it into place. The MemoryImage methods that draw into the image itself cut the clip
// to its size and then report the change; the variants taking a pixel pointer pass their arguments
// straight on. Vertices are compared byte by byte, so a pair that differs in any bit is drawn as
// two triangles.
bool SameVertex(const TexVertex& a, const TexVertex& b) { return std::memcmp(&a, &b, sizeof(TexVertex)) == 0; }

// Whether triangles (A, B, C) and (B, D, C) follow at t: the strip A, B, C, D
// draws exactly those two, with the same pixels as one after another, as long
// as both take the same vertex-colour flag (the strip has one).
bool IsQuadPair(const TexVertex* t) {
  // A colour of zero means the vertex has none. Six vertices are read, so the caller must make
  // sure a second triangle exists.
  const bool firstColored = (t[0].color | t[1].color | t[2].color) != 0;
  const bool secondColored = (t[3].color | t[4].color | t[5].color) != 0;
  return SameVertex(t[3], t[1]) && SameVertex(t[5], t[2]) && firstColored == secondColored;
}

// 0x888 (alpha ignored) only for a destination declared opaque.
int32_t FormatCodeFor(const MemoryImage& image) {
  // If any of the three conditions fails, the format with alpha is used, so a destination that has
  // not declared its flags keeps its alpha channel.
  return image.AreAlphaFlagsExplicit() && !image.HasTransparency() && !image.HasAlpha() ? 0x888 : 0x8888;
}

}  // namespace

int32_t MemoryImage::PitchBytes() const {
  // The product is formed in 64 bits because a width of 536870912 would already exceed the 32-bit
  // range; such a pitch is capped.
  return static_cast<int32_t>(std::min<int64_t>(int64_t{mWidth} * 4, INT32_MAX));
}

void SoftwareDrawTriangles(const RgbaColor& color, const IntRect& clip, Image* texture, const TexVertex* triangles,
                           int32_t triangleCount, void* destBits, int32_t pitch, int32_t formatCode,
                           float translateX, float translateY, bool linearBlend, const DrawnRows& rows) {
  const TriangleStripRasterizer rasterize = GetTriangleRasterizer();
  // The texture, unlike the source of a matrix blit, is not tested here and goes to the rasteriser
  // as it is.
  if (!rasterize || triangleCount <= 0) return;
  MemoryImage* tex = AsMemoryImage(texture);
  for (int32_t t = 0; t < triangleCount; ++t) {
    // The two halves of a quad go as one strip, filled together.
    const TexVertex* first = triangles + 3 * t;
    // The count is tested first, so that IsQuadPair does not read past the last triangle.
    const int32_t corners = t + 1 < triangleCount && IsQuadPair(first) ? 4 : 3;
    TexVertex v[4];
    bool vertexColor = false;
    for (int i = 0; i < corners; ++i) {
      // Vertices 3 and 5 of a pair repeat B and C, so the fourth strip corner is D at index 4. The
      // translation is added to this copy and leaves the caller's array untouched.
      v[i] = first[i < 3 ? i : 4];
      v[i].x += translateX;
      v[i].y += translateY;
      // One coloured vertex sets the flag for the whole strip.
      vertexColor = vertexColor || v[i].color != 0;
    }
    rasterize(v, destBits, corners, tex, color, clip, pitch, formatCode, linearBlend, vertexColor, rows);
    // Steps over the second triangle of a pair: 4 - 3 = 1, and 0 for a single triangle.
    t += corners - 3;
  }
}

void MemoryImage::DrawTriangles(Image* texture, const TexVertex* triangles, int32_t triangleCount,
                                const IntRect& clip, const RgbaColor& color, int32_t, float translateX,
                                float translateY, bool linearBlend) {
  if (texture) texture->SetDrawn(true);
  if (triangleCount > 0 && triangles) {
    const IntRect safeClip = ClipToImage(clip, mWidth, mHeight);
    if (safeClip.mWidth > 0) {
      SoftwareDrawTriangles(color, safeClip, texture, triangles, triangleCount, GetBits(), PitchBytes(),
                            FormatCodeFor(*this), translateX, translateY, linearBlend, GetRasterRows());
    }
  }
  // Reached even when the clip or the list was empty, so callers see a change notice for every
  // call.
  BitsChanged();
}

void SoftwareBlitMatrix(const RgbaColor& color, Image* source, float x, float y, const Matrix3x3& matrix,
                        const IntRect& clip, const IntRect& sourceRect, void* destBits, int32_t pitch,
                        int32_t formatCode, bool linearBlend, const DrawnRows& rows) {
  const TriangleStripRasterizer rasterize = GetTriangleRasterizer();
  MemoryImage* src = AsMemoryImage(source);
  if (!rasterize || !src) return;
  const int32_t imageW = src->GetWidth();
  const int32_t imageH = src->GetHeight();
  // Only the part of the source rectangle inside the image is drawn, where
  // it lies within the whole rectangle (which is centred on the origin).
  const IntRect sr = ClipToImage(sourceRect, imageW, imageH);
  if (sr.mWidth <= 0) return;
  // The offset keeps a cut source where it would lie in the whole rectangle. With a source
  // rectangle at x = -10, 40 wide, on an image 100 wide, the visible part is 0 to 30: left is -20
  // + 10 = -10, right is 20, and u runs from 0 to 0.3. The subtraction is done in 64 bits so that
  // extreme positions cannot overflow.
  const float left = -static_cast<float>(sourceRect.mWidth) / 2 + static_cast<float>(int64_t{sr.mX} - sourceRect.mX);
  const float top = -static_cast<float>(sourceRect.mHeight) / 2 + static_cast<float>(int64_t{sr.mY} - sourceRect.mY);
  const float right = left + static_cast<float>(sr.mWidth);
  const float bottom = top + static_cast<float>(sr.mHeight);
  const float uLeft = static_cast<float>(sr.mX) / static_cast<float>(imageW);
  const float uRight = static_cast<float>(sr.mX + sr.mWidth) / static_cast<float>(imageW);
  const float vTop = static_cast<float>(sr.mY) / static_cast<float>(imageH);
  const float vBottom = static_cast<float>(sr.mY + sr.mHeight) / static_cast<float>(imageH);

  // Strip order is top left, top right, bottom left, bottom right, so the two triangles share the
  // diagonal; going round the outline instead would cover the wrong area.
  TexVertex strip[4] = {{left, top, uLeft, vTop, 0xFFFFFFFFu},
                        {right, top, uRight, vTop, 0xFFFFFFFFu},
                        {left, bottom, uLeft, vBottom, 0xFFFFFFFFu},
                        {right, bottom, uRight, vBottom, 0xFFFFFFFFu}};
  for (TexVertex& v : strip) {
    // The third component of 1 lets the matrix's translation take effect.
    const FloatVector3 p = matrix.TransformVector(v.x, v.y, 1.0f);
    // The half pixel is taken off after the transform, so it is not scaled or rotated by the
    // matrix. With an identity matrix, left = -20 and x = 20 the edge lands at -0.5.
    v.x = p.mX - 0.5f + x;
    v.y = p.mY - 0.5f + y;
  }
  // The vertex-colour flag is false, so the white in the strip is not put to use and tinting is
  // left to color.
  rasterize(strip, destBits, 4, src, color, clip, pitch, formatCode, linearBlend, false, rows);
}

void MemoryImage::BlitMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const IntRect& clip,
                             const RgbaColor& color, int32_t, const IntRect& sourceRect, bool linearBlend) {
  if (source) source->SetDrawn(true);
  // Without a usable source the method ends with no change notice, whereas an empty clip still
  // leads to BitsChanged.
  if (!AsMemoryImage(source)) return;
  const IntRect safeClip = ClipToImage(clip, mWidth, mHeight);
  if (safeClip.mWidth > 0) {
    SoftwareBlitMatrix(color, source, x, y, matrix, safeClip, sourceRect, GetBits(), PitchBytes(),
                       FormatCodeFor(*this), linearBlend, GetRasterRows());
  }
  BitsChanged();
}

void MemoryImage::BlitMatrixInto(const RgbaColor& color, Image* source, float x, float y, const Matrix3x3& matrix,
                                 const IntRect& clip, const IntRect& sourceRect, void* destBits, int32_t pitch,
                                 int32_t formatCode, bool linearBlend, const DrawnRows& rows) {
  // This image's own pixels are not involved: no clip is cut to its size and no change is
  // reported. The caller must supply a clip that fits destBits.
  SoftwareBlitMatrix(color, source, x, y, matrix, clip, sourceRect, destBits, pitch, formatCode, linearBlend, rows);
}

void MemoryImage::DrawTrianglesInto(const RgbaColor& color, const IntRect& clip, Image* texture,
                                    const TexVertex* triangles, int32_t triangleCount, void* destBits, int32_t pitch,
                                    int32_t formatCode, float translateX, float translateY, bool linearBlend,
                                    const DrawnRows& rows) {
  SoftwareDrawTriangles(color, clip, texture, triangles, triangleCount, destBits, pitch, formatCode, translateX,
                        translateY, linearBlend, rows);
}

}  // namespace Orvo
