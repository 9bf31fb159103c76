#include "render/image/TriangleRasterizer.h"

namespace Orvo {

namespace {
// Written once at start-up before anything is drawn, then only read.
TriangleStripRasterizer gTriangleRasterizer = nullptr;
}  // namespace

void SetTriangleRasterizer(TriangleStripRasterizer rasterizer) { gTriangleRasterizer = rasterizer; }

TriangleStripRasterizer GetTriangleRasterizer() { return gTriangleRasterizer; }

}  // namespace Orvo
