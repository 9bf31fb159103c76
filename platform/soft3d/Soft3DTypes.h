#pragma once

// The values of the software 3D device: call results, the pre-transformed
// vertex formats it reads, primitive types, render and texture-stage states,
// texture pixel formats, capabilities, the adapter's identity, and the
// faults that tests can inject.

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Results beyond those of the display surfaces (DisplaySurface.h); 0 is
// success, failures are negative.
enum Soft3DResult : int32_t {
  kSoft3DInvalidCall = -20,
  kSoft3DInvalidVertexFormat = -21,
  kSoft3DInvalidPrimitiveType = -22,
  kSoft3DSceneInScene = -23,
  kSoft3DSceneNotInScene = -24,
  kSoft3DTextureBadSize = -25,
};

// The result's name ("D3DERR_INVALIDCALL", "DDERR_SURFACEBUSY", ...).
const char* Soft3DResultText(int32_t result);

// Vertex format bits; a vertex is read as x, y, z, rhw, then the parts in
// the order of the bits: diffuse, specular, one or two (u, v) pairs.
enum : uint32_t {
  kFvfXyzRhw = 0x004,
  kFvfDiffuse = 0x040,
  kFvfSpecular = 0x080,
  kFvfTex1 = 0x100,
  kFvfTex2 = 0x200,
};
constexpr uint32_t kFvfTLVertex = kFvfXyzRhw | kFvfDiffuse | kFvfSpecular | kFvfTex1;   // 32 bytes
constexpr uint32_t kFvfTLVertexTwoTex = kFvfXyzRhw | kFvfDiffuse | kFvfTex2;            // 36 bytes
constexpr uint32_t kFvfTLVertex2 = kFvfXyzRhw | kFvfDiffuse | kFvfSpecular | kFvfTex2;  // 40 bytes

// Bytes per vertex of one of the three formats above; 0 for any other.
uint32_t VertexStride(uint32_t fvf);

// A 32-bit field of a vertex, read from unaligned memory.
inline float VertexFloat(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}
inline uint32_t VertexWord(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

enum class Primitive : uint32_t { kLineStrip = 3, kTriangleList = 4, kTriangleStrip = 5, kTriangleFan = 6 };

enum class RenderState : uint32_t {
  kZEnable,
  kZWriteEnable,
  kAlphaBlendEnable,
  kSrcBlend,
  kDestBlend,
  kCullMode,
  kLighting,
  kDitherEnable,
  kSpecularEnable,
  kCount
};

enum Blend : uint32_t {
  kBlendZero = 1,
  kBlendOne,
  kBlendSrcColor,
  kBlendInvSrcColor,
  kBlendSrcAlpha,
  kBlendInvSrcAlpha,
  kBlendDestAlpha,
  kBlendInvDestAlpha,
  kBlendDestColor,
  kBlendInvDestColor,
};

enum Cull : uint32_t { kCullNone = 1, kCullClockwise, kCullCounterClockwise };

// Whether the cull mode drops the triangle (a, b, c); `flipped` for the odd
// triangles of a strip, whose winding is reversed.
bool IsCulledTriangle(uint32_t cull, float ax, float ay, float bx, float by, float cx, float cy, bool flipped);

enum class StageState : uint32_t {
  kColorOp,
  kColorArg1,
  kColorArg2,
  kAlphaOp,
  kAlphaArg1,
  kAlphaArg2,
  kAddressU,
  kAddressV,
  kMagFilter,
  kMinFilter,
  kMipFilter,
  kTexCoordIndex,
  kCount
};

enum TextureOp : uint32_t {
  kOpDisable = 1,
  kOpSelectArg1,
  kOpSelectArg2,
  kOpModulate,
  kOpModulate2x,
  kOpModulate4x,
  kOpAdd,
  kOpAddSigned,
};

enum TextureArg : uint32_t { kArgDiffuse = 0, kArgCurrent = 1, kArgTexture = 2, kArgSpecular = 4 };
enum TextureAddress : uint32_t { kAddressWrap = 1, kAddressMirror, kAddressClamp };
enum TextureFilter : uint32_t { kFilterPoint = 1, kFilterLinear = 2 };
enum MipFilter : uint32_t { kMipNone = 1, kMipPoint, kMipLinear };

enum class TransformKind : uint32_t { kWorld, kView, kProjection };
using Matrix4 = std::array<float, 16>;

// Pixel format of a texture.
enum : uint32_t { kPixelAlphaPixels = 0x1, kPixelPaletteIndexed8 = 0x20, kPixelRgb = 0x40 };

struct TexturePixelFormat {
  uint32_t mFlags = 0;
  uint32_t mBitCount = 0;
  uint32_t mRedMask = 0;
  uint32_t mGreenMask = 0;
  uint32_t mBlueMask = 0;
  uint32_t mAlphaMask = 0;

  static TexturePixelFormat A8R8G8B8() {
    return {kPixelRgb | kPixelAlphaPixels, 32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
  }
  static TexturePixelFormat A4R4G4B4() { return {kPixelRgb | kPixelAlphaPixels, 16, 0x0F00u, 0x00F0u, 0x000Fu, 0xF000u}; }
  static TexturePixelFormat R5G6B5() { return {kPixelRgb, 16, 0xF800u, 0x07E0u, 0x001Fu, 0}; }
  static TexturePixelFormat A1R5G5B5() { return {kPixelRgb | kPixelAlphaPixels, 16, 0x7C00u, 0x03E0u, 0x001Fu, 0x8000u}; }
  static TexturePixelFormat Palette8() { return {kPixelRgb | kPixelPaletteIndexed8, 8, 0, 0, 0, 0}; }
  bool operator==(const TexturePixelFormat&) const = default;
};

struct Soft3DCaps {
  int32_t mMaxTextureWidth = 2048;
  int32_t mMaxTextureHeight = 2048;
  int32_t mMinTextureWidth = 1;
  int32_t mMinTextureHeight = 1;
  // 0: any aspect.
  int32_t mMaxTextureAspect = 0;
  // Palettised textures may carry alpha in their palette.
  bool mAlphaPalette = true;
};

struct AdapterIdentity {
  std::string mDriver;  // the file that holds the driver
  std::string mDescription;
  std::array<uint8_t, 16> mGuid{};
};

// What the device gets wrong on purpose, so that tests can see how a faulty
// adapter is caught: each listed blend pair ignores its source, the stage
// alpha modulation takes the texture's alpha only, primitives reaching left
// of the target (past its half-pixel edge) move one pixel right, or every
// other pixel comes out a little too red.
enum Soft3DFlaw : uint32_t {
  kFlawAlphaBlend = 1,     // source alpha / inverse source alpha
  kFlawAdditiveBlend = 2,  // one / one
  kFlawAlphaAddBlend = 4,  // source alpha / one
  kFlawAlphaModulate = 8,
  kFlawClipping = 16,
  kFlawNoise = 32,
};

struct Soft3DSettings {
  Soft3DCaps mCaps;
  // Offered in this order.
  std::vector<TexturePixelFormat> mTextureFormats = {TexturePixelFormat::A8R8G8B8(), TexturePixelFormat::A4R4G4B4(),
                                                     TexturePixelFormat::A1R5G5B5(), TexturePixelFormat::R5G6B5(),
                                                     TexturePixelFormat::Palette8()};
  AdapterIdentity mIdentity;
  uint32_t mFlaws = 0;
  // A scene that repeats the last one command for command, over the
  // picture that one left unchanged, is not drawn again (off: every scene is
  // drawn, the reference the skipping is compared with).
  bool mSkipRepeatedScenes = true;
};

// The identity of the device built into this program: the driver file is the
// running program itself.
AdapterIdentity DefaultAdapterIdentity();

enum class Soft3DCall : int32_t {
  kQueryInterface,
  kQuerySurface,
  kGetDeviceIdentifier,
  kCreateDevice,
  kGetCaps,
  kEnumTextureFormats,
  kSetViewport,
  kClear,
  kSetRenderTarget,
  kBeginScene,
  kEndScene,
  kSetRenderState,
  kSetTextureStageState,
  kSetTexture,
  kDrawPrimitive,
  kCreateTexture,
  kCreatePalette,
  kLockTexture,
  kUnlockTexture,
  kSetTransform,
  kGetTransform,
  kCount
};

// Injected failures, shared by the system, its devices and textures.
class Soft3DFaults {
 public:
  // After `skip` good calls of this kind the next `count` fail with `result`.
  void Inject(Soft3DCall call, int32_t result, int32_t count = 1, int32_t skip = 0);
  void Clear();
  // 0, or the injected failure (which it consumes).
  int32_t Check(Soft3DCall call);

 private:
  struct Fault {
    int32_t mResult = 0;
    int32_t mCount = 0;
    int32_t mSkip = 0;
  };
  std::array<Fault, static_cast<size_t>(Soft3DCall::kCount)> mFaults{};
};

using Soft3DFaultsPtr = std::shared_ptr<Soft3DFaults>;

}  // namespace platform
