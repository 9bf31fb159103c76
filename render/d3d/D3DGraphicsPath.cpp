/*
 * Forwards the 3D drawing questions and calls to the display driver's D3D interface, with image
 * checks tied to this driver. IsSceneReady opens the scene as well as testing for it, and EndScene
 * closes it.
 */
#include "render/d3d/D3DGraphicsPath.h"

#include "render/d3d/D3DInterface.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"

namespace Orvo {

namespace {

bool BelongsTo(Image* image, const DDInterface* driver) {
  // A null image or one of another class casts to null and answers false.
  auto* dd = dynamic_cast<DDImage*>(image);
  return dd != nullptr && dd->GetDriver() == driver && dd->IsOn3DPath();
}

}  // namespace

bool D3DGraphicsPath::IsOn3DPath(Image* image) { return BelongsTo(image, mDriver); }

bool D3DGraphicsPath::IsScreenImageOn3D(Image* image) {
  return image != nullptr && image == mDriver->GetScreenImage() && mDriver->Is3DPath();
}

bool D3DGraphicsPath::IsSceneReady() { return mDriver->Is3DPath() && mDriver->GetD3D()->BeginScene(); }

void D3DGraphicsPath::EndScene() { mDriver->GetD3D()->EndScene(); }

void D3DGraphicsPath::FillTriangleFan(const FloatPoint* points, int32_t count, uint32_t argb, int32_t drawMode) {
  mDriver->GetD3D()->FillFan(points, count, argb, drawMode);
}

}  // namespace Orvo
