#pragma once

// The software 3D system: what the program asks of the graphics adapter for
// its 3D path. It names the adapter, creates devices that render into
// display surfaces, and creates textures and palettes. Capabilities, offered
// texture formats and deliberate flaws are settings, and every call can be
// made to fail, so tests reach each error path.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/device3d/System3D.h"
#include "platform/window/DisplaySurface.h"
#include "platform/soft3d/Soft3DDevice.h"
#include "platform/soft3d/Soft3DTexture.h"
#include "platform/soft3d/Soft3DTypes.h"

namespace platform {

class Soft3DSystem : public System3D {
 public:
  // With the default settings and this program as the adapter's driver.
  Soft3DSystem();
  explicit Soft3DSystem(const Soft3DSettings& settings);

  const char* GetKind() const override { return "software"; }
  Soft3DSettings& GetSettings() override { return mSettings; }
  Soft3DFaults& GetFaults() override { return *mFaults; }

  // The step that hands out the 3D interface of a display object.
  int32_t QueryInterface() override;
  int32_t GetDeviceIdentifier(AdapterIdentity& out) override;
  // A device drawing into the target (of 8 bits or more; only 16-, 24- and
  // 32-bit targets are drawn into); it uses the settings as they are now.
  int32_t CreateDevice(const SurfacePtr& target, std::unique_ptr<Device3D>& out) override;
  // The same, typed for tests of this device.
  int32_t CreateDevice(const SurfacePtr& target, std::unique_ptr<Soft3DDevice>& out);
  // Sizes must be powers of two within the capabilities; the format one
  // that is offered and that the device can sample.
  int32_t CreateTexture(int32_t width, int32_t height, const TexturePixelFormat& format, Soft3DTexturePtr& out) override;
  int32_t CreatePalette(const std::array<PaletteEntry, 256>& entries, std::shared_ptr<Soft3DPalette>& out) override;

 protected:
  const Soft3DFaultsPtr& FaultsPtr() const { return mFaults; }

 private:
  Soft3DSettings mSettings;
  Soft3DFaultsPtr mFaults = std::make_shared<Soft3DFaults>();
};

}  // namespace platform
