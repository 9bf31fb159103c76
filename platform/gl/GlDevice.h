#pragma once

// The OpenGL device: keeps its states, checks its calls and records its
// draws exactly as the software device does (it is one, less the pixel
// work), and hands clears and primitives to the context's renderer, which
// batches them for the card. Strips and fans become indexed triangle lists
// and line strips indexed line lists, so draws of one state join one batch
// and a quad's four corners go to the card once.

#include <cstdint>
#include <vector>

#include "platform/gl/GlRenderer.h"
#include "platform/soft3d/Soft3DDevice.h"

namespace platform {

class GlDevice : public Soft3DDevice {
 public:
  // The renderer outlives the device (the system that made both sees to it).
  GlDevice(const Soft3DSettings& settings, Soft3DFaultsPtr faults, SurfacePtr target, GlRenderer& renderer);

  int32_t SetRenderTarget(const SurfacePtr& target) override;
  int32_t Clear(uint32_t argb, float z, uint32_t stencil) override;
  int32_t EndScene() override;
  int32_t DrawPrimitive(Primitive type, uint32_t fvf, const void* vertices, uint32_t count) override;

 private:
  SurfaceRect Clip() const;
  GlDrawState StateForDraw(bool lines) const;

  GlRenderer& mRenderer;
  std::vector<GlVertex> mDecoded;
  std::vector<uint32_t> mIndices;
};

}  // namespace platform
