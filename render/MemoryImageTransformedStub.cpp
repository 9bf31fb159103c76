/*
 * Gives MemoryImage's transformed draws empty bodies, so calling them changes no pixel. A program
 * links either these or the bodies in MemoryImageTriangles.cpp, never both, because DrawTriangles
 * and BlitMatrix would then be defined twice.
 */
#include "render/MemoryImage.h"

namespace Orvo {

void MemoryImage::BlitFloat(Image*, float, float, const IntRect&, const IntRect&, const RgbaColor&, int32_t) {}
void MemoryImage::BlitRotated(Image*, float, float, const IntRect&, const IntRect&, const RgbaColor&, int32_t, double,
                              float, float) {}
void MemoryImage::StretchBlit(Image*, const IntRect&, const IntRect&, const IntRect&, const RgbaColor&, int32_t, bool) {
}
void MemoryImage::BlitMatrix(Image*, float, float, const Matrix3x3&, const IntRect&, const RgbaColor&, int32_t,
                             const IntRect&, bool) {}
void MemoryImage::DrawTriangles(Image*, const TexVertex*, int32_t, const IntRect&, const RgbaColor&, int32_t, float,
                                float, bool) {}

}  // namespace Orvo
