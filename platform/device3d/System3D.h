#pragma once

// What the program asks of the graphics adapter for its 3D path, as an
// interface: the adapter's name, devices that render into display surfaces,
// textures and palettes, and for adapters that own the screen, the present
// of a finished frame. Settings (capabilities, offered formats, deliberate
// flaws) and injected failures work alike on every adapter, so tests reach
// each error path.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/device3d/Device3D.h"
#include "platform/soft3d/Soft3DTexture.h"
#include "platform/soft3d/Soft3DTypes.h"
#include "platform/window/DisplaySurface.h"

namespace platform {

class System3D {
 public:
  virtual ~System3D() = default;

  // "software" or "opengl".
  virtual const char* GetKind() const = 0;
  virtual Soft3DSettings& GetSettings() = 0;
  virtual Soft3DFaults& GetFaults() = 0;

  // The step that hands out the 3D interface of a display object.
  virtual int32_t QueryInterface() = 0;
  virtual int32_t GetDeviceIdentifier(AdapterIdentity& out) = 0;
  // A device drawing into the target (of 8 bits or more); it uses the
  // settings as they are now.
  virtual int32_t CreateDevice(const SurfacePtr& target, std::unique_ptr<Device3D>& out) = 0;
  // Sizes must be powers of two within the capabilities; the format one
  // that is offered and that the device can sample.
  virtual int32_t CreateTexture(int32_t width, int32_t height, const TexturePixelFormat& format,
                                Soft3DTexturePtr& out) = 0;
  virtual int32_t CreatePalette(const std::array<PaletteEntry, 256>& entries,
                                std::shared_ptr<Soft3DPalette>& out) = 0;

  // ---- adapters that own the screen ----
  // True when this adapter shows frames itself (Present below); the others
  // leave that to the display's presenter.
  virtual bool PresentsFrames() const { return false; }
  // Shows the frame's source rectangle letterboxed in the window, waiting
  // for the vertical blank when asked. kDisplaySurfaceLost when the adapter
  // lost its context: the display then starts again.
  virtual int32_t Present(const SurfacePtr& /*frame*/, const SurfaceRect& /*source*/, bool /*vsync*/) {
    return kSoft3DInvalidCall;
  }
  // The adapter cannot draw any more (its context was lost, or its window
  // is gone); a new one has to be made.
  virtual bool IsLost() const { return false; }
};

}  // namespace platform
