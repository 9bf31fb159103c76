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
  int32_t SetViewport(const Viewport& viewport) override;
  int32_t SetRenderState(RenderState state, uint32_t value) override;
  int32_t SetTextureStageState(uint32_t stage, StageState state, uint32_t value) override;
  int32_t SetTexture(uint32_t stage, const Soft3DTexturePtr& texture) override;
  int32_t Clear(uint32_t argb, float z, uint32_t stencil) override;
  int32_t EndScene() override;
  int32_t DrawPrimitive(Primitive type, uint32_t fvf, const void* vertices, uint32_t count) override;

 private:
  SurfaceRect Clip() const;
  GlDrawState StateForDraw(bool lines) const;
  // The state of the next draw: worked out again only after a setting
  // changed (the caller sets the same states before every sprite).
  const GlDrawState& CurrentState(bool lines);

  GlRenderer& mRenderer;
  std::vector<GlVertex> mDecoded;
  std::vector<uint32_t> mIndices;
  GlDrawState mState;
  bool mStateStale = true;
};

}  // namespace platform
