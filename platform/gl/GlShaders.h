#pragma once

// The shader programs of the OpenGL device, written from the state of the
// two texture stages: each combination of stage operations, arguments,
// texture use and specular adding gets one small fragment shader that does
// exactly those steps, so no shader branches per pixel. The steps follow
// the software device's pixel pipeline (platform/soft3d/Soft3DRaster.cpp).

#include <cstdint>
#include <string>

namespace platform {

struct GlStageKey {
  uint8_t mColorOp = 0;
  uint8_t mColorArg1 = 0;
  uint8_t mColorArg2 = 0;
  uint8_t mAlphaOp = 0;
  uint8_t mAlphaArg1 = 0;
  uint8_t mAlphaArg2 = 0;
  uint8_t mCoordSet = 0;  // 0 or 1
  uint8_t mSamples = 0;   // a texture is bound and read
  bool operator==(const GlStageKey&) const = default;
};

struct GlShaderKey {
  GlStageKey mStages[2];
  uint8_t mSpecular = 0;
  bool operator==(const GlShaderKey&) const = default;
  uint64_t Hash() const;
};

// Vertex attributes, bound to these locations in every program.
enum GlAttribute : uint32_t { kGlPosition = 0, kGlDiffuse = 1, kGlSpecular = 2, kGlTexCoords = 3 };

// `es`: the OpenGL ES 2 shading language, else that of OpenGL 2.1. The
// vertex shader of a key passes on only what its fragment shader reads.
std::string GlVertexSource(const GlShaderKey& key, bool es);
std::string GlFragmentSource(const GlShaderKey& key, bool es);
// The program that shows a finished frame: one texture, no colour.
std::string GlPresentVertexSource(bool es);
std::string GlPresentFragmentSource(bool es);

}  // namespace platform
