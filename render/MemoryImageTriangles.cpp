// Textured triangles and matrix blits: both are handed to the software
// rasteriser, which sits above this library and installs itself through the
// hook in TriangleRasterizer.h.
#include "render/MemoryImagePixels.h"
#include "render/MemoryImageTransforms.h"
#include "render/TriangleRasterizer.h"

namespace Orvo {

using namespace pixels;

namespace {

// 0x888 (alpha ignored) only for a destination declared opaque.
int32_t FormatCodeFor(const MemoryImage& image) {
  // An image whose flags were not set explicitly gets 0x8888 even if both flags read false.
  return image.AreAlphaFlagsExplicit() && !image.HasTransparency() && !image.HasAlpha() ? 0x888 : 0x8888;
}

}  // namespace

int32_t MemoryImage::PitchBytes() const {
  // Multiplied in 64 bits and capped: a width of 536870912 would give 2147483648, one more than an
  // int32_t holds.
  return static_cast<int32_t>(std::min<int64_t>(int64_t{mWidth} * 4, INT32_MAX));
}

// Passes each triangle to the installed rasteriser as a strip of three vertices. The shift is
// applied to copies, so the caller's array stays as it was. Without a rasteriser nothing is drawn.
void SoftwareDrawTriangles(const RgbaColor& color, const IntRect& clip, Image* texture, const TexVertex* triangles,
                           int32_t triangleCount, void* destBits, int32_t pitch, int32_t formatCode,
                           float translateX, float translateY, bool linearBlend) {
  const TriangleStripRasterizer rasterize = GetTriangleRasterizer();
  if (!rasterize || triangleCount <= 0) return;
  MemoryImage* tex = AsMemoryImage(texture);
  for (int32_t t = 0; t < triangleCount; ++t) {
    TexVertex v[3];
    bool vertexColor = false;
    for (int i = 0; i < 3; ++i) {
      v[i] = triangles[3 * t + i];
      v[i].x += translateX;
      v[i].y += translateY;
      // One corner with a nonzero colour turns vertex colours on for the whole triangle; the flag
      // starts afresh for the next one.
      vertexColor = vertexColor || v[i].color != 0;
    }
    rasterize(v, destBits, 3, tex, color, clip, pitch, formatCode, linearBlend, vertexColor);
  }
}

// The source is marked as drawn and BitsChanged runs even when no triangle is drawn.
void MemoryImage::DrawTriangles(Image* texture, const TexVertex* triangles, int32_t triangleCount,
                                const IntRect& clip, const RgbaColor& color, int32_t, float translateX,
                                float translateY, bool linearBlend) {
  if (texture) texture->SetDrawn(true);
  if (triangleCount > 0 && triangles) {
    // The rasteriser writes straight into this image's bits, so the clip is first cut to the
    // image's own size.
    const IntRect safeClip = ClipToImage(clip, mWidth, mHeight);
    if (safeClip.mWidth > 0) {
      SoftwareDrawTriangles(color, safeClip, texture, triangles, triangleCount, GetBits(), PitchBytes(),
                            FormatCodeFor(*this), translateX, translateY, linearBlend);
    }
  }
  BitsChanged();
}

void MemoryImage::BlitMatrix(Image* source, float, float, const Matrix3x3&, const IntRect&, const RgbaColor&, int32_t,
                             const IntRect&, bool) {
  if (source) source->SetDrawn(true);
  // TODO: waiting for Matrix3x3.
}

}  // namespace Orvo
