#pragma once

// The display driver's 3D path as the drawing context and the system fonts
// see it.

#include "render/graphics/Graphics3DPath.h"

namespace Orvo {

class DDInterface;

class D3DGraphicsPath : public Graphics3DPath {
 public:
  explicit D3DGraphicsPath(DDInterface* driver) : mDriver(driver) {}

  bool IsOn3DPath(Image* image) override;
  bool IsScreenImageOn3D(Image* image) override;
  bool IsSceneReady() override;
  void EndScene() override;
  void FillTriangleFan(const FloatPoint* points, int32_t count, uint32_t argb, int32_t drawMode) override;

 private:
  DDInterface* mDriver;
};

}  // namespace Orvo
