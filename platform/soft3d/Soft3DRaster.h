#pragma once

// The software 3D device's rasteriser and pixel pipeline: triangles by the
// top-left rule and lines by the diamond-exit rule, texture stages, blending
// and the write into a locked 16-, 24- or 32-bit target.

#include <array>
#include <cstdint>

#include "platform/window/DisplaySurface.h"
#include "platform/soft3d/Soft3DTexture.h"

namespace platform {

struct RasterVertex {
  float mX = 0;
  float mY = 0;
  float mDiffuse[4] = {0, 0, 0, 0};  // a, r, g, b as 0..255
  float mSpecular[3] = {0, 0, 0};    // r, g, b
  float mU[2] = {0, 0};
  float mV[2] = {0, 0};
};

struct RasterStage {
  uint32_t mColorOp = 0;
  uint32_t mColorArg1 = 0;
  uint32_t mColorArg2 = 0;
  uint32_t mAlphaOp = 0;
  uint32_t mAlphaArg1 = 0;
  uint32_t mAlphaArg2 = 0;
  uint32_t mAddressU = 0;
  uint32_t mAddressV = 0;
  uint32_t mMagFilter = 0;
  uint32_t mMinFilter = 0;
  uint32_t mTexCoordIndex = 0;
  const Soft3DTexture* mTexture = nullptr;
};

struct RasterState {
  SurfaceLock mTarget;
  // Pixels drawn: x in [mClipLeft, mClipRight), y in [mClipTop, mClipBottom).
  int32_t mClipLeft = 0;
  int32_t mClipTop = 0;
  int32_t mClipRight = 0;
  int32_t mClipBottom = 0;
  std::array<RasterStage, 2> mStages;
  bool mBlend = false;
  uint32_t mSrcBlend = 0;
  uint32_t mDestBlend = 0;
  bool mSpecular = false;
  uint32_t mFlaws = 0;
  // Every span through the generic per-pixel pipeline, none through the
  // specialised row kernels: the reference that tests compare them with.
  bool mReferenceSpans = false;
  // The SSE2 row kernels even where the processor runs the AVX2 ones, so
  // that tests can compare both with the reference.
  bool mNarrowVectors = false;
};

void RasterizeTriangle(const RasterState& state, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
// Two triangles of one draw, giving the pixels that drawing the first and
// then the second gives; where a row of one carries straight on into the
// other's, the two are shaded as one span.
void RasterizeTrianglePair(const RasterState& state, const RasterVertex (&first)[3], const RasterVertex (&second)[3]);
// The pixels from a towards b, b's own pixel left for the next segment.
void RasterizeLine(const RasterState& state, const RasterVertex& a, const RasterVertex& b);
// Writes the colour into every pixel of the clip.
void FillTarget(const RasterState& state, uint32_t argb);

}  // namespace platform
