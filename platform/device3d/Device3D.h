#pragma once

// The 3D device the program draws its 3D path with, as an interface: render
// target and viewport, clear, scenes, render and texture-stage states, two
// texture stages, transforms, and pre-transformed primitives in the three
// vertex formats of Soft3DTypes.h. Two devices implement it: the software
// one (platform/soft3d/) and the OpenGL one (platform/gl/). The values and
// result codes are those of Soft3DTypes.h for both.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/soft3d/Soft3DTexture.h"
#include "platform/soft3d/Soft3DTypes.h"
#include "platform/window/DisplaySurface.h"

namespace platform {

struct Viewport {
  uint32_t mX = 0;
  uint32_t mY = 0;
  uint32_t mWidth = 0;
  uint32_t mHeight = 0;
  float mMinZ = 0.0f;
  float mMaxZ = 1.0f;
};

// One DrawPrimitive call as the device received it, for tests.
struct DrawRecord {
  Primitive mType = Primitive::kTriangleList;
  uint32_t mFvf = 0;
  uint32_t mCount = 0;
  std::vector<uint32_t> mWords;  // the vertices, 32-bit field by field
  std::array<const Soft3DTexture*, 2> mTextures{};
  uint32_t mSrcBlend = 0;
  uint32_t mDestBlend = 0;
  uint32_t mColorArg1 = 0;
  uint32_t mAddressU = 0;
};

class Device3D {
 public:
  static constexpr uint32_t kStages = 2;
  using Recorder = std::function<void(const DrawRecord&)>;

  virtual ~Device3D() = default;

  virtual int32_t GetCaps(Soft3DCaps& out) = 0;
  virtual int32_t EnumTextureFormats(std::vector<TexturePixelFormat>& out) = 0;

  virtual int32_t SetRenderTarget(const SurfacePtr& target) = 0;
  virtual const SurfacePtr& GetRenderTarget() const = 0;
  virtual int32_t SetViewport(const Viewport& viewport) = 0;
  virtual const Viewport& GetViewport() const = 0;
  // Fills the viewport of the render target; z and stencil are not kept.
  virtual int32_t Clear(uint32_t argb, float z, uint32_t stencil) = 0;

  virtual int32_t BeginScene() = 0;
  virtual int32_t EndScene() = 0;
  virtual bool IsInScene() const = 0;

  virtual int32_t SetRenderState(RenderState state, uint32_t value) = 0;
  virtual uint32_t GetRenderState(RenderState state) const = 0;
  virtual int32_t SetTextureStageState(uint32_t stage, StageState state, uint32_t value) = 0;
  virtual uint32_t GetTextureStageState(uint32_t stage, StageState state) const = 0;
  virtual int32_t SetTexture(uint32_t stage, const Soft3DTexturePtr& texture) = 0;
  virtual const Soft3DTexture* GetTexture(uint32_t stage) const = 0;

  // Kept for the caller; pre-transformed vertices do not use them.
  virtual int32_t SetTransform(TransformKind kind, const Matrix4& matrix) = 0;
  virtual int32_t GetTransform(TransformKind kind, Matrix4& out) = 0;

  virtual int32_t DrawPrimitive(Primitive type, uint32_t fvf, const void* vertices, uint32_t count) = 0;

  // Every later DrawPrimitive is handed to the recorder as well.
  virtual void SetRecorder(Recorder recorder) = 0;
};

}  // namespace platform
