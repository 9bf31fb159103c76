// Drawing that exists only on the 3D path, and the device's matrices.

#include "render/d3d/D3DInterface.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"

namespace Orvo {

// Hands over to the 3D interface the drawing that has no software counterpart here, together with
// the matrices that interface uses. The triangle calls mark their first texture as drawn whatever
// the path, then forward only when the image is on the 3D path; their clip, colour and filter
// arguments go no further. The two-texture blits commit this image's bits before they test the
// path. Off the 3D path these calls draw nothing and report nothing, so a caller that needs a
// fallback has to ask IsOn3DPath itself.
void DDImage::DrawTrianglesTwoColors(Image* texture, const TwoColorVertex* triangles, int32_t triangleCount,
                                     const IntRect& /*clip*/, const RgbaColor& /*color*/, int32_t drawMode,
                                     float translateX, float translateY, bool /*linearBlend*/) {
  if (texture != nullptr) texture->SetDrawn(true);
  if (IsOn3DPath()) D3D()->DrawTrianglesTwoColors(texture, triangles, triangleCount, drawMode, translateX, translateY);
}

void DDImage::DrawTrianglesTwoColorsWrapped(Image* texture, const TwoColorVertex* triangles, int32_t triangleCount,
                                            const IntRect& /*clip*/, const RgbaColor& /*color*/, int32_t drawMode,
                                            float translateX, float translateY, bool /*linearBlend*/) {
  if (texture != nullptr) texture->SetDrawn(true);
  if (IsOn3DPath())
    D3D()->DrawTrianglesTwoColorsWrapped(texture, triangles, triangleCount, drawMode, translateX, translateY);
}

void DDImage::DrawTrianglesTwoTextures(Image* texture, const TwoTextureVertex* triangles, int32_t triangleCount,
                                       const IntRect& /*clip*/, const RgbaColor& /*color*/, int32_t drawMode,
                                       float translateX, float translateY, bool /*linearBlend*/, Image* secondTexture,
                                       int32_t combineMode) {
  // Only the first texture is marked as drawn here; the second one is merely passed on, after the
  // first and ahead of the vertices.
  if (texture != nullptr) texture->SetDrawn(true);
  if (IsOn3DPath())
    D3D()->DrawTrianglesTwoTextures(texture, secondTexture, triangles, triangleCount, drawMode, translateX, translateY,
                                    combineMode);
}

void DDImage::BlitTwoTextures(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                              int32_t drawMode, Image* secondImage, float u2Start, float v2Start, float u2End,
                              float v2End, int32_t combineMode) {
  // The commit comes before the path test, so it takes place even when the blit then draws
  // nothing.
  CommitBits();
  if (IsOn3DPath())
    D3D()->BlitTwoTextures(source, secondImage, static_cast<float>(x), static_cast<float>(y), sourceRect, color,
                           drawMode, u2Start, v2Start, u2End, v2End, combineMode);
}

void DDImage::StretchBlitTwoTextures(Image* source, float x, float y, float width, float height,
                                     const RgbaColor& color, int32_t drawMode, int32_t /*unused*/, float u0, float v0,
                                     float u1, float v1) {
  CommitBits();
  if (IsOn3DPath()) D3D()->DrawWrappedQuad(source, x, y, width, height, color, drawMode, u0, v0, u1, v1);
}

// Unlike the drawing calls, the matrix calls do not ask IsOn3DPath: the driver must already have
// its 3D interface when they are made.
void DDImage::SetMatrices(const float* world, const float* projection, const float* view) {
  D3D()->SetMatrices(world, projection, view);
}

void DDImage::ResetMatrices() { D3D()->ResetMatrices(); }

}  // namespace Orvo
