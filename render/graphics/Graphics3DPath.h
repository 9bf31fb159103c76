#pragma once

#include <cstdint>

#include "core/math/Matrix3x3.h"

namespace Orvo {

class Image;

// What Graphics and the system fonts need of the hardware-accelerated path,
// which the display driver above this library provides. Until a driver
// installs itself there is no 3D path: polygons are not filled (memory
// images cannot), and text is always rendered in software.
class Graphics3DPath {
 public:
  virtual ~Graphics3DPath() = default;

  // The image is drawn by the 3D device (a display image on its surface).
  virtual bool IsOn3DPath(Image* image) = 0;
  // The image is the screen while the 3D path is on, so a scene may be open.
  virtual bool IsScreenImageOn3D(Image* image) = 0;
  // Begins the scene and sets default states when needed; false draws nothing.
  virtual bool IsSceneReady() = 0;
  // Ends the scene in progress, if one was begun.
  virtual void EndScene() = 0;
  // A triangle fan around the first point, untextured, in the colour
  // (0xAARRGGBB) with normal or additive blending; points are in destination
  // pixels.
  virtual void FillTriangleFan(const FloatPoint* points, int32_t count, uint32_t argb, int32_t drawMode) = 0;
};

// The installed path, or null.
Graphics3DPath* GetGraphics3DPath();
void SetGraphics3DPath(Graphics3DPath* path);

}  // namespace Orvo
