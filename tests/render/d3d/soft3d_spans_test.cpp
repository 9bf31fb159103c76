// The software 3D device's specialised span kernels beside its generic
// per-pixel pipeline: the same triangles drawn both ways over a table of
// states must give the same target, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/soft3d/Soft3DRaster.h"
#include "platform/soft3d/Soft3DTexture.h"
#include "platform/window/DisplaySurface.h"

namespace {

using namespace platform;

constexpr int32_t kTargetWidth = 96;
constexpr int32_t kTargetHeight = 72;

// Random texels; a third fully clear and a third opaque, as sprites are.
std::shared_ptr<Soft3DTexture> RandomTexture(int32_t w, int32_t h, std::mt19937& rng) {
  auto texture = std::make_shared<Soft3DTexture>(w, h, TexturePixelFormat::A8R8G8B8(), TexelLayout::kArgb8888,
                                                 std::make_shared<Soft3DFaults>());
  TextureLock lock;
  EXPECT_EQ(texture->Lock(lock), 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint32_t p = rng();
      const uint32_t kind = rng() % 3;
      if (kind == 0) p &= 0x00FFFFFFu;
      if (kind == 1) p |= 0xFF000000u;
      std::memcpy(lock.mBits + static_cast<size_t>(y) * lock.mPitch + static_cast<size_t>(x) * 4, &p, 4);
    }
  texture->Unlock();
  return texture;
}

struct Target {
  SurfaceFormat mFormat;
  std::vector<uint8_t> mBits;
  int32_t mPitch;

  explicit Target(const SurfaceFormat& format)
      : mFormat(format), mPitch(kTargetWidth * static_cast<int32_t>(format.BytesPerPixel()) + 8) {
    mBits.resize(static_cast<size_t>(mPitch) * kTargetHeight);
  }
  SurfaceLock Lock() {
    SurfaceLock lock;
    lock.mBits = mBits.data();
    lock.mPitch = mPitch;
    lock.mWidth = kTargetWidth;
    lock.mHeight = kTargetHeight;
    lock.mFormat = mFormat;
    return lock;
  }
};

RasterVertex RandomVertex(std::mt19937& rng, bool outsideTexture, bool colours, uint32_t colour) {
  std::uniform_real_distribution<float> px(-10.0f, kTargetWidth + 10.0f), py(-10.0f, kTargetHeight + 10.0f);
  std::uniform_real_distribution<float> uv(outsideTexture ? -1.5f : 0.0f, outsideTexture ? 2.5f : 1.0f);
  RasterVertex v;
  v.mX = px(rng);
  v.mY = py(rng);
  for (int i = 0; i < 4; ++i)
    v.mDiffuse[i] = colours ? static_cast<float>(rng() % 256) : static_cast<float>((colour >> (24 - 8 * i)) & 255u);
  for (int s = 0; s < 2; ++s) {
    v.mU[s] = uv(rng);
    v.mV[s] = uv(rng);
  }
  return v;
}

// A screen-aligned quad whose texels fall one to one on pixels, offset by a
// fraction so that the filter sees exact centres or not.
void AlignedQuad(RasterVertex q[4], float x, float y, float w, float h, float texW, float texH, float shift,
                 uint32_t colour) {
  const float xs[4] = {x, x + w, x, x + w}, ys[4] = {y, y, y + h, y + h};
  for (int i = 0; i < 4; ++i) {
    q[i] = RasterVertex{};
    q[i].mX = xs[i] - 0.5f;
    q[i].mY = ys[i] - 0.5f;
    q[i].mU[0] = q[i].mU[1] = (xs[i] - x + shift) / texW;
    q[i].mV[0] = q[i].mV[1] = (ys[i] - y + shift) / texH;
    for (int k = 0; k < 4; ++k) q[i].mDiffuse[k] = static_cast<float>((colour >> (24 - 8 * k)) & 255u);
  }
}

struct StateCase {
  const char* mName;
  bool mBlend;
  uint32_t mSrcBlend, mDestBlend;
  uint32_t mColorOp, mAlphaOp;
  uint32_t mFilter;
  uint32_t mFlaws;
  bool mUntextured = false;  // the stage reads white texels
};

TEST(Soft3DSpans, KernelsMatchTheGenericPipeline) {
  const StateCase states[] = {
      {"alpha, modulate, linear", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kOpModulate, kOpModulate, kFilterLinear, 0},
      {"alpha, modulate, point", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kOpModulate, kOpModulate, kFilterPoint, 0},
      {"alpha, select", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kOpSelectArg1, kOpSelectArg1, kFilterLinear, 0},
      {"alpha, colour only modulated", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kOpModulate, kOpSelectArg1,
       kFilterPoint, 0},
      {"additive alpha", true, kBlendSrcAlpha, kBlendOne, kOpModulate, kOpModulate, kFilterLinear, 0},
      {"additive", true, kBlendOne, kBlendOne, kOpModulate, kOpModulate, kFilterPoint, 0},
      {"one / zero", true, kBlendOne, kBlendZero, kOpModulate, kOpModulate, kFilterLinear, 0},
      {"no blending", false, kBlendSrcAlpha, kBlendInvSrcAlpha, kOpModulate, kOpModulate, kFilterLinear, 0},
      {"zero / one", true, kBlendZero, kBlendOne, kOpModulate, kOpModulate, kFilterLinear, 0},
      {"flawed alpha blend", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kOpModulate, kOpModulate, kFilterLinear,
       kFlawAlphaBlend},
      {"flawed alpha modulate", true, kBlendSrcAlpha, kBlendOne, kOpModulate, kOpModulate, kFilterPoint,
       kFlawAlphaModulate},
      {"untextured alpha fill", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kOpModulate, kOpModulate, kFilterLinear, 0,
       true},
      {"untextured additive fill", true, kBlendSrcAlpha, kBlendOne, kOpModulate, kOpSelectArg1, kFilterPoint, 0,
       true},
      // States no kernel takes: they must stay as they were.
      {"dest colour", true, kBlendDestColor, kBlendSrcColor, kOpModulate, kOpModulate, kFilterLinear, 0},
      {"noise", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kOpModulate, kOpModulate, kFilterLinear, kFlawNoise},
      {"add op", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kOpAdd, kOpModulate, kFilterLinear, 0},
  };
  const SurfaceFormat targets[] = {SurfaceFormat::Xrgb8888(), SurfaceFormat::Rgb565()};
  const uint32_t addresses[] = {kAddressClamp, kAddressWrap, kAddressMirror};
  std::mt19937 rng(20261214);
  const auto texture = RandomTexture(37, 29, rng);
  for (const SurfaceFormat& format : targets) {
    for (const StateCase& sc : states) {
      for (uint32_t address : addresses) {
        for (int colours = 0; colours < 3; ++colours) {  // white, one colour, colours varying
          SCOPED_TRACE(testing::Message() << sc.mName << ", " << format.mBitCount << " bits, address " << address
                                          << ", colours " << colours);
          Target fast(format), reference(format);
          for (size_t i = 0; i < fast.mBits.size(); ++i) fast.mBits[i] = static_cast<uint8_t>(rng());
          reference.mBits = fast.mBits;
          RasterState state;
          state.mClipLeft = 2;
          state.mClipTop = 1;
          state.mClipRight = kTargetWidth - 3;
          state.mClipBottom = kTargetHeight - 2;
          state.mBlend = sc.mBlend;
          state.mSrcBlend = sc.mSrcBlend;
          state.mDestBlend = sc.mDestBlend;
          state.mFlaws = sc.mFlaws;
          RasterStage& s0 = state.mStages[0];
          s0.mColorOp = sc.mColorOp;
          s0.mColorArg1 = kArgTexture;
          s0.mColorArg2 = kArgDiffuse;
          s0.mAlphaOp = sc.mAlphaOp;
          s0.mAlphaArg1 = kArgTexture;
          s0.mAlphaArg2 = kArgCurrent;
          s0.mAddressU = s0.mAddressV = address;
          s0.mMagFilter = s0.mMinFilter = sc.mFilter;
          s0.mTexture = sc.mUntextured ? nullptr : texture.get();
          state.mStages[1].mColorOp = kOpDisable;
          state.mStages[1].mAlphaOp = kOpDisable;
          const uint32_t colour = colours == 0 ? 0xFFFFFFFFu : 0xC080E060u;
          // Free triangles (magnified and minified, inside the texture and
          // beyond it), then aligned quads at and off the texel centres.
          std::vector<RasterVertex> triangles;
          for (int t = 0; t < 12; ++t)
            for (int k = 0; k < 3; ++k) triangles.push_back(RandomVertex(rng, t % 2 == 1, colours == 2, colour));
          for (float shift : {0.0f, 0.25f, 0.5f}) {
            RasterVertex q[4];
            AlignedQuad(q, 5.0f + shift * 8, 4.0f, 37.0f, 29.0f, 37.0f, 29.0f, shift, colour);
            triangles.insert(triangles.end(), {q[0], q[1], q[2], q[1], q[3], q[2]});
          }
          for (Target* target : {&fast, &reference}) {
            state.mTarget = target->Lock();
            state.mReferenceSpans = target == &reference;
            for (size_t t = 0; t + 2 < triangles.size(); t += 3)
              RasterizeTriangle(state, triangles[t], triangles[t + 1], triangles[t + 2]);
            for (size_t t = 0; t + 1 < 12; t += 2) RasterizeLine(state, triangles[t], triangles[t + 1]);
          }
          const auto diff = std::mismatch(fast.mBits.begin(), fast.mBits.end(), reference.mBits.begin());
          const ptrdiff_t at = diff.first - fast.mBits.begin();
          ASSERT_TRUE(diff.first == fast.mBits.end())
              << "row " << at / fast.mPitch << ", byte " << at % fast.mPitch << ": " << int{*diff.first} << " vs "
              << int{*diff.second};
        }
      }
    }
  }
}

}  // namespace
