// The software 3D device's specialised span kernels beside its generic
// per-pixel pipeline: the same triangles drawn both ways over a table of
// states must give the same target, pixel for pixel, with the widest
// kernels the processor runs and with the SSE2 ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
const SurfaceFormat kRgb888Target{24, 0xFF0000u, 0xFF00u, 0xFFu};
const SurfaceFormat kRgb555Target{16, 0x7C00u, 0x03E0u, 0x001Fu};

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

// Draws the list two triangles at a time, as the device does, the last one
// alone; with the reference spans asked for, a pair is drawn one after the
// other through the generic pipeline.
// A picture modulated by its vertices' colour and blended as given, with
// one stage, over the target's columns [clipLeft, clipRight).
RasterState ModulatedPicture(Soft3DTexture* texture, uint32_t address, uint32_t filter, uint32_t srcBlend,
                             uint32_t destBlend, bool blend, int32_t clipLeft, int32_t clipRight) {
  RasterState state;
  state.mClipLeft = clipLeft;
  state.mClipRight = clipRight;
  state.mClipBottom = kTargetHeight;
  state.mBlend = blend;
  state.mSrcBlend = srcBlend;
  state.mDestBlend = destBlend;
  RasterStage& s0 = state.mStages[0];
  s0.mColorOp = s0.mAlphaOp = kOpModulate;
  s0.mColorArg1 = s0.mAlphaArg1 = kArgTexture;
  s0.mColorArg2 = s0.mAlphaArg2 = kArgDiffuse;
  s0.mAddressU = s0.mAddressV = address;
  s0.mMagFilter = s0.mMinFilter = filter;
  s0.mTexture = texture;
  state.mStages[1].mColorOp = state.mStages[1].mAlphaOp = kOpDisable;
  return state;
}

void DrawInPairs(const RasterState& state, const std::vector<RasterVertex>& triangles) {
  size_t t = 0;
  for (; t + 5 < triangles.size(); t += 6) {
    const RasterVertex first[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
    const RasterVertex second[3] = {triangles[t + 3], triangles[t + 4], triangles[t + 5]};
    RasterizeTrianglePair(state, first, second);
  }
  if (t + 2 < triangles.size()) RasterizeTriangle(state, triangles[t], triangles[t + 1], triangles[t + 2]);
}

struct StateCase {
  const char* mName;
  bool mBlend;
  uint32_t mSrcBlend, mDestBlend;
  uint32_t mColorOp, mAlphaOp;
  uint32_t mFilter;
  uint32_t mFlaws;
  bool mUntextured = false;  // the stage reads white texels
  uint32_t mColorArg1 = kArgTexture;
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
      {"multiply, linear", true, kBlendZero, kBlendSrcColor, kOpModulate, kOpModulate, kFilterLinear, 0},
      {"multiply, point", true, kBlendZero, kBlendSrcColor, kOpModulate, kOpSelectArg1, kFilterPoint, 0},
      {"one / zero", true, kBlendOne, kBlendZero, kOpModulate, kOpModulate, kFilterLinear, 0},
      {"no blending", false, kBlendSrcAlpha, kBlendInvSrcAlpha, kOpModulate, kOpModulate, kFilterLinear, 0},
      {"zero / one", true, kBlendZero, kBlendOne, kOpModulate, kOpModulate, kFilterLinear, 0},
      {"flawed alpha blend", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kOpModulate, kOpModulate, kFilterLinear,
       kFlawAlphaBlend},
      {"flawed alpha modulate", true, kBlendSrcAlpha, kBlendOne, kOpModulate, kOpModulate, kFilterPoint,
       kFlawAlphaModulate},
      {"untextured alpha fill", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kOpModulate, kOpModulate, kFilterLinear, 0,
       true},
      {"untextured additive fill", true, kBlendSrcAlpha, kBlendOne, kOpModulate, kOpSelectArg1, kFilterPoint, 0, true},
      // The colour drawing modes: the vertex colour with the texture's alpha.
      {"colour mode, alpha", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kOpModulate, kOpModulate, kFilterLinear, 0, false,
       kArgDiffuse},
      {"colour mode, additive", true, kBlendSrcAlpha, kBlendOne, kOpModulate, kOpModulate, kFilterPoint, 0, false,
       kArgDiffuse},
      {"colour mode, selected", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kOpSelectArg1, kOpSelectArg1, kFilterLinear, 0,
       false, kArgDiffuse},
      {"colour mode, untextured", true, kBlendSrcAlpha, kBlendOne, kOpModulate, kOpModulate, kFilterLinear, 0, true,
       kArgDiffuse},
      {"dest colour, linear", true, kBlendDestColor, kBlendSrcColor, kOpModulate, kOpModulate, kFilterLinear, 0},
      {"dest colour, point", true, kBlendDestColor, kBlendSrcColor, kOpModulate, kOpSelectArg1, kFilterPoint, 0},
      // States no kernel takes: they must stay as they were.
      {"noise", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kOpModulate, kOpModulate, kFilterLinear, kFlawNoise},
      {"add op", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kOpAdd, kOpModulate, kFilterLinear, 0},
  };
  const SurfaceFormat targets[] = {SurfaceFormat::Xrgb8888(), SurfaceFormat::Rgb565(), kRgb555Target, kRgb888Target};
  const uint32_t addresses[] = {kAddressClamp, kAddressWrap, kAddressMirror};
  std::mt19937 rng(20261214);
  const auto texture = RandomTexture(37, 29, rng);
  for (const SurfaceFormat& format : targets) {
    for (const StateCase& sc : states) {
      for (uint32_t address : addresses) {
        for (int colours = 0; colours < 3; ++colours) {  // white, one colour, colours varying
          SCOPED_TRACE(testing::Message() << sc.mName << ", " << format.mBitCount << " bits, address " << address
                                          << ", colours " << colours);
          Target fast(format), narrow(format), reference(format);
          for (size_t i = 0; i < fast.mBits.size(); ++i) fast.mBits[i] = static_cast<uint8_t>(rng());
          reference.mBits = narrow.mBits = fast.mBits;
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
          s0.mColorArg1 = sc.mColorArg1;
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
          for (Target* target : {&fast, &narrow, &reference}) {
            state.mTarget = target->Lock();
            state.mReferenceSpans = target == &reference;
            state.mNarrowVectors = target == &narrow;
            DrawInPairs(state, triangles);
            for (size_t t = 0; t + 1 < 12; t += 2) RasterizeLine(state, triangles[t], triangles[t + 1]);
          }
          for (const Target* kernels : {&fast, &narrow}) {
            const auto diff = std::mismatch(kernels->mBits.begin(), kernels->mBits.end(), reference.mBits.begin());
            const ptrdiff_t at = diff.first - kernels->mBits.begin();
            ASSERT_TRUE(diff.first == kernels->mBits.end())
                << (kernels == &narrow ? "narrow" : "widest") << " kernels, row " << at / fast.mPitch << ", byte "
                << at % fast.mPitch << ": " << int{*diff.first} << " vs " << int{*diff.second};
          }
        }
      }
    }
  }
}

// Draws the triangles fast and through the reference, onto two copies of
// one noisy target, and reports the first byte where they part.
::testing::AssertionResult SpansMatchReference(RasterState state, const SurfaceFormat& format,
                                               const std::vector<RasterVertex>& triangles, std::mt19937& rng) {
  Target fast(format), narrow(format), reference(format);
  for (uint8_t& b : fast.mBits) b = static_cast<uint8_t>(rng());
  reference.mBits = narrow.mBits = fast.mBits;
  for (Target* target : {&fast, &narrow, &reference}) {
    state.mTarget = target->Lock();
    state.mReferenceSpans = target == &reference;
    state.mNarrowVectors = target == &narrow;
    DrawInPairs(state, triangles);
  }
  for (const Target* kernels : {&fast, &narrow}) {
    const auto diff = std::mismatch(kernels->mBits.begin(), kernels->mBits.end(), reference.mBits.begin());
    if (diff.first == kernels->mBits.end()) continue;
    const ptrdiff_t at = diff.first - kernels->mBits.begin();
    return ::testing::AssertionFailure() << (kernels == &narrow ? "narrow" : "widest") << " kernels, row "
                                         << at / fast.mPitch << ", byte " << at % fast.mPitch << ": "
                                         << int{*diff.first} << " vs " << int{*diff.second};
  }
  return ::testing::AssertionSuccess();
}

// Small turned and scaled quads over the whole texture, as particles are
// drawn: bilinear texels near the texture's edges are addressed, the rest
// read directly, and both must give the generic pipeline's pixels, on
// textures down to one texel wide or high and on 32- and 16-bit targets.
TEST(Soft3DSpans, TurnedQuadsMatchTheGenericPipelineAtTextureEdges) {
  struct Size {
    int32_t mWidth, mHeight;
  };
  const Size sizes[] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {32, 32}, {37, 29}};
  const uint32_t blends[][2] = {{kBlendSrcAlpha, kBlendOne},  {kBlendSrcAlpha, kBlendInvSrcAlpha},
                                {kBlendOne, kBlendOne},       {kBlendOne, kBlendZero},
                                {kBlendZero, kBlendSrcColor}, {kBlendDestColor, kBlendSrcColor}};
  const uint32_t addresses[] = {kAddressClamp, kAddressWrap, kAddressMirror};
  std::mt19937 rng(777);
  for (const Size& size : sizes) {
    const auto texture = RandomTexture(size.mWidth, size.mHeight, rng);
    for (const auto& blend : blends) {
      for (uint32_t address : addresses) {
        for (uint32_t colour : {0xFFFFFFFFu, 0xC8FFDCA0u}) {
          SCOPED_TRACE(testing::Message() << size.mWidth << " x " << size.mHeight << ", blend " << blend[0] << "/"
                                          << blend[1] << ", address " << address << ", colour " << std::hex << colour);
          const RasterState state =
              ModulatedPicture(texture.get(), address, kFilterLinear, blend[0], blend[1], true, 0, kTargetWidth);
          std::uniform_real_distribution<float> angle(0.0f, 6.2832f), scale(0.3f, 2.5f), place(0.0f, 90.0f);
          std::vector<RasterVertex> triangles;
          for (int q = 0; q < 24; ++q) {
            const float a = angle(rng), k = scale(rng), cx = place(rng), cy = place(rng) * 0.8f;
            const float half = 16.0f * k, c = std::cos(a), s = std::sin(a);
            RasterVertex v[4];
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int i = 0; i < 4; ++i) {
              v[i].mX = cx + half * (corners[i][0] * c - corners[i][1] * s);
              v[i].mY = cy + half * (corners[i][0] * s + corners[i][1] * c);
              v[i].mU[0] = (corners[i][0] + 1) / 2;
              v[i].mV[0] = (corners[i][1] + 1) / 2;
              for (int ch = 0; ch < 4; ++ch) v[i].mDiffuse[ch] = static_cast<float>((colour >> (24 - 8 * ch)) & 255u);
            }
            triangles.insert(triangles.end(), {v[0], v[1], v[3], v[1], v[2], v[3]});
          }
          for (const SurfaceFormat& format :
               {SurfaceFormat::Xrgb8888(), SurfaceFormat::Rgb565(), kRgb555Target, kRgb888Target})
            EXPECT_TRUE(SpansMatchReference(state, format, triangles, rng)) << format.mBitCount << " bits";
        }
      }
    }
  }
}

// Pictures scaled, not turned, as a scene fitted to a window of another
// size draws them: letterboxed (the same scale across and down) and
// stretched (scales that differ), from half to twice the size, at whole and
// fractional positions, over the texture's edges and inside it, with the
// usual blends and both filters, onto every target format. A bilinear row
// of such a picture reads one texture row pair, filtered down once per
// texel column; each must give the generic pipeline's pixels.
TEST(Soft3DSpans, ScaledPicturesMatchTheGenericPipeline) {
  struct Scale {
    float mX, mY;
  };
  const Scale scales[] = {{0.5f, 0.5f},  {0.8f, 0.8f},  {1.0f, 1.0f},  {1.25f, 1.25f}, {2.0f, 2.0f},
                          {1.25f, 1.0f}, {1.0f, 1.25f}, {1.5f, 0.75f}, {2.0f, 1.6f},   {0.6f, 1.9f}};
  const uint32_t blends[][2] = {{kBlendSrcAlpha, kBlendInvSrcAlpha},
                                {kBlendSrcAlpha, kBlendOne},
                                {kBlendOne, kBlendOne},
                                {kBlendOne, kBlendZero}};
  std::mt19937 rng(46);
  const auto texture = RandomTexture(40, 30, rng);
  for (const Scale& scale : scales) {
    for (const auto& blend : blends) {
      for (uint32_t filter : {kFilterLinear, kFilterPoint}) {
        for (uint32_t colour : {0xFFFFFFFFu, 0xC8FFDCA0u}) {
          SCOPED_TRACE(testing::Message() << "scale " << scale.mX << " x " << scale.mY << ", blend " << blend[0] << "/"
                                          << blend[1] << ", filter " << filter << ", colour " << std::hex << colour);
          const RasterState state =
              ModulatedPicture(texture.get(), kAddressClamp, filter, blend[0], blend[1], true, 1, kTargetWidth - 2);
          // The whole picture at whole and fractional places (some running
          // past the clip), and a part of it from inside the texture.
          std::vector<RasterVertex> triangles;
          const float places[][2] = {{0.0f, 0.0f}, {3.5f, 2.25f}, {-7.3f, 11.6f}, {60.0f, 40.0f}};
          for (const auto& at : places) {
            RasterVertex q[4];
            AlignedQuad(q, at[0], at[1], 40.0f * scale.mX, 30.0f * scale.mY, 40.0f * scale.mX, 30.0f * scale.mY, 0.0f,
                        colour);
            triangles.insert(triangles.end(), {q[0], q[1], q[2], q[1], q[3], q[2]});
          }
          RasterVertex part[4];
          AlignedQuad(part, 20.25f, 5.5f, 24.0f * scale.mX, 16.0f * scale.mY, 40.0f * scale.mX, 30.0f * scale.mY,
                      4.0f * scale.mX, colour);
          triangles.insert(triangles.end(), {part[0], part[1], part[2], part[1], part[3], part[2]});
          for (const SurfaceFormat& format :
               {SurfaceFormat::Xrgb8888(), SurfaceFormat::Rgb565(), kRgb555Target, kRgb888Target})
            EXPECT_TRUE(SpansMatchReference(state, format, triangles, rng)) << format.mBitCount << " bits";
        }
      }
    }
  }
}

// Pictures stretched across and one to one down, as a scene fitted to a
// wider window draws them: each bilinear row reads one texture row at its
// texel centres and goes through the stretched-row kernels, which filter
// and blend in one pass and hold the columns at the row's ends inside (the
// clamp's edge texels). Squeezed, one to one off the texel centres,
// stretched and mirrored; the whole texture, a part inside it and a range
// reaching past its ends (under wrap and mirror addressing only some rows
// may take the kernels); textures down to one texel wide, translucent and
// opaque (whose alpha blend is a copy); every blend and target format, at
// widths that leave every remainder of a group. Each must give the generic
// pipeline's pixels.
TEST(Soft3DSpans, StretchedRowsMatchTheGenericPipeline) {
  struct TextureCase {
    int32_t mWidth, mHeight;
    bool mOpaque;
  };
  const TextureCase textures[] = {{1, 3, false}, {2, 4, false}, {9, 5, false}, {41, 6, false}, {23, 5, true}};
  const float scales[] = {0.3f, 0.8f, 1.0f, 1.25f, 1.7f, 2.0f, 3.3f, -1.25f};  // below 0: mirrored
  struct Range {
    float mU0, mU1, mShift;  // texture columns across, the quad's offset on the pixel grid
  };
  const Range ranges[] = {{0.0f, 1.0f, 0.0f}, {0.3f, 0.8f, 0.75f}, {-0.6f, 1.7f, 0.3f}};
  const uint32_t blends[][2] = {{kBlendSrcAlpha, kBlendInvSrcAlpha},
                                {kBlendSrcAlpha, kBlendOne},
                                {kBlendOne, kBlendOne},
                                {kBlendOne, kBlendZero},
                                {kBlendZero, kBlendSrcColor},
                                {kBlendDestColor, kBlendSrcColor}};
  // White, tinted, translucent white, and a tint at full alpha.
  const uint32_t colours[] = {0xFFFFFFFFu, 0xC8FFDCA0u, 0x80FFFFFFu, 0xFF80C0FFu};
  const uint32_t addresses[] = {kAddressClamp, kAddressWrap, kAddressMirror};
  std::mt19937 rng(1280768);
  for (const TextureCase& tc : textures) {
    auto texture = RandomTexture(tc.mWidth, tc.mHeight, rng);
    if (tc.mOpaque) {
      TextureLock lock;
      ASSERT_EQ(texture->Lock(lock), 0);
      for (int32_t y = 0; y < tc.mHeight; ++y)
        for (int32_t x = 0; x < tc.mWidth; ++x) lock.mBits[static_cast<size_t>(y) * lock.mPitch + x * 4 + 3] = 255;
      texture->Unlock();
    }
    for (const auto& blend : blends) {
      for (uint32_t address : addresses) {
        for (uint32_t colour : colours) {
          SCOPED_TRACE(testing::Message()
                       << tc.mWidth << " x " << tc.mHeight << (tc.mOpaque ? " opaque" : "") << ", blend " << blend[0]
                       << "/" << blend[1] << ", address " << address << ", colour " << std::hex << colour);
          const RasterState state =
              ModulatedPicture(texture.get(), address, kFilterLinear, blend[0], blend[1],
                               blend[0] != kBlendOne || blend[1] != kBlendZero, 1, kTargetWidth - 2);
          // One quad a scale and range, each below the last.
          std::vector<RasterVertex> triangles;
          float top = 0;
          for (float scale : scales) {
            for (const Range& range : ranges) {
              const float width = std::fabs(scale) * static_cast<float>(tc.mWidth) * (range.mU1 - range.mU0);
              const float height = static_cast<float>(tc.mHeight);
              const float left = 2.0f + range.mShift + (scale < 0 ? 7.0f : 0.0f);
              const float u0 = scale < 0 ? range.mU1 : range.mU0, u1 = scale < 0 ? range.mU0 : range.mU1;
              RasterVertex q[4];
              const float xs[4] = {left, left + width, left, left + width};
              const float ys[4] = {top, top, top + height, top + height};
              for (int i = 0; i < 4; ++i) {
                q[i].mX = xs[i] - 0.5f;
                q[i].mY = ys[i] - 0.5f;
                q[i].mU[0] = i % 2 == 0 ? u0 : u1;
                q[i].mV[0] = (ys[i] - top) / height;
                for (int k = 0; k < 4; ++k) q[i].mDiffuse[k] = static_cast<float>((colour >> (24 - 8 * k)) & 255u);
              }
              triangles.insert(triangles.end(), {q[0], q[1], q[2], q[1], q[3], q[2]});
              top = std::fmod(top + height - 1.0f, static_cast<float>(kTargetHeight - 6));
            }
          }
          for (const SurfaceFormat& format :
               {SurfaceFormat::Xrgb8888(), SurfaceFormat::Rgb565(), kRgb555Target, kRgb888Target})
            EXPECT_TRUE(SpansMatchReference(state, format, triangles, rng)) << format.mBitCount << " bits";
        }
      }
    }
  }
}

// Quads as the device is handed them (the halves of a strip, one after the
// other), where a row of one half carries on into the other and both are
// shaded as one span: one to one at and off the texel centres, stretched,
// squeezed and mirrored, at widths that leave every remainder of a chunk,
// and one half with its mirror image over it, which must blend in order.
// Each must give the pixels of the halves drawn apart through the generic
// pipeline.
TEST(Soft3DSpans, QuadHalvesShadedAsOneSpanMatchTheGenericPipeline) {
  struct QuadCase {
    float mX, mY, mWidth, mHeight;  // on the target
    float mU0, mV0, mU1, mV1;       // texture corners
  };
  const QuadCase quads[] = {
      {3, 2, 37, 29, 0, 0, 1, 1},
      {4.5f, 3, 37, 29, 0, 0, 1, 1},
      {7, 5, 17, 9, 0.25f, 0.5f, 0.7f, 0.8f},
      {2, 1, 74, 58, 0, 0, 1, 1},
      {6, 4, 19, 15, 0, 0, 1, 1},
      {5, 3, 37, 29, 1, 0, 0, 1},
      {-6, -4, 90, 70, -0.5f, -0.25f, 1.5f, 1.25f},
      {9, 9, 1, 1, 0.5f, 0.5f, 0.53f, 0.53f},
      {10, 6, 8 * 5 + 3, 11, 0, 0, 43.0f / 37.0f, 11.0f / 29.0f},
  };
  const uint32_t blends[][2] = {{kBlendSrcAlpha, kBlendInvSrcAlpha},
                                {kBlendSrcAlpha, kBlendOne},
                                {kBlendOne, kBlendOne},
                                {kBlendOne, kBlendZero},
                                {kBlendZero, kBlendSrcColor}};
  std::mt19937 rng(31337);
  const auto texture = RandomTexture(37, 29, rng);
  for (const auto& blend : blends)
    for (uint32_t filter : {kFilterLinear, kFilterPoint})
      for (uint32_t address : {kAddressClamp, kAddressWrap})
        for (uint32_t colour : {0xFFFFFFFFu, 0xB0FF8040u}) {
          SCOPED_TRACE(testing::Message() << "blend " << blend[0] << "/" << blend[1] << ", filter " << filter
                                          << ", address " << address << ", colour " << std::hex << colour);
          const RasterState state =
              ModulatedPicture(texture.get(), address, filter, blend[0], blend[1], true, 1, kTargetWidth - 2);
          std::vector<RasterVertex> triangles;
          for (const QuadCase& q : quads) {
            RasterVertex v[4];
            const float xs[4] = {q.mX, q.mX, q.mX + q.mWidth, q.mX + q.mWidth};
            const float ys[4] = {q.mY, q.mY + q.mHeight, q.mY, q.mY + q.mHeight};
            const float us[4] = {q.mU0, q.mU0, q.mU1, q.mU1}, vs[4] = {q.mV0, q.mV1, q.mV0, q.mV1};
            for (int i = 0; i < 4; ++i) {
              v[i].mX = xs[i] - 0.5f;
              v[i].mY = ys[i] - 0.5f;
              v[i].mU[0] = us[i];
              v[i].mV[0] = vs[i];
              for (int ch = 0; ch < 4; ++ch) v[i].mDiffuse[ch] = static_cast<float>((colour >> (24 - 8 * ch)) & 255u);
            }
            // A strip's two halves, then the first half and over it the
            // same half mirrored.
            RasterVertex m[3] = {v[0], v[1], v[2]};
            for (RasterVertex& corner : m) corner.mU[0] = q.mU0 + q.mU1 - corner.mU[0];
            triangles.insert(triangles.end(), {v[0], v[1], v[2], v[1], v[2], v[3], v[0], v[1], v[2], m[0], m[1], m[2]});
          }
          for (const SurfaceFormat& format :
               {SurfaceFormat::Xrgb8888(), SurfaceFormat::Rgb565(), kRgb555Target, kRgb888Target})
            EXPECT_TRUE(SpansMatchReference(state, format, triangles, rng)) << format.mBitCount << " bits";
        }
}

// Which pixel centres a triangle covers, found by walking its edges row by
// row, against each centre tested on its own: inside all three edges, or
// exactly on a top or left one. Corners on whole, half and sixteenth pixels
// put many centres exactly on edges; corners anywhere on the 1/256 grid give
// edges of every slope.
TEST(Soft3DSpans, EdgeWalkCoversTheCentresTheTopLeftRuleGives) {
  std::mt19937 rng(4242);
  for (int grid : {1, 2, 16, 256}) {
    std::uniform_int_distribution<int32_t> coordinate(-8 * grid, (kTargetWidth + 8) * grid);
    for (int t = 0; t < 300; ++t) {
      int64_t px[3], py[3];
      RasterVertex v[3];
      for (int i = 0; i < 3; ++i) {
        const int32_t x = coordinate(rng), y = coordinate(rng) * kTargetHeight / kTargetWidth;
        v[i].mX = static_cast<float>(x) / static_cast<float>(grid);
        v[i].mY = static_cast<float>(y) / static_cast<float>(grid);
        for (float& c : v[i].mDiffuse) c = 255.0f;
        px[i] = int64_t{x} * 256 / grid;
        py[i] = int64_t{y} * 256 / grid;
      }
      int64_t area = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
      if (area < 0) {
        std::swap(px[1], px[2]);
        std::swap(py[1], py[2]);
      }
      Target target(SurfaceFormat::Xrgb8888());
      RasterState state;
      state.mTarget = target.Lock();
      state.mClipLeft = 3;
      state.mClipTop = 2;
      state.mClipRight = kTargetWidth - 4;
      state.mClipBottom = kTargetHeight - 5;
      state.mStages[0].mColorOp = kOpSelectArg1;
      state.mStages[0].mColorArg1 = kArgDiffuse;
      state.mStages[0].mAlphaOp = kOpSelectArg1;
      state.mStages[0].mAlphaArg1 = kArgDiffuse;
      state.mStages[1].mColorOp = state.mStages[1].mAlphaOp = kOpDisable;
      RasterizeTriangle(state, v[0], v[1], v[2]);
      for (int32_t y = 0; y < kTargetHeight; ++y)
        for (int32_t x = 0; x < kTargetWidth; ++x) {
          bool inside =
              area != 0 && x >= state.mClipLeft && x < state.mClipRight && y >= state.mClipTop && y < state.mClipBottom;
          for (int e = 0; e < 3 && inside; ++e) {
            const int64_t dx = px[(e + 1) % 3] - px[e], dy = py[(e + 1) % 3] - py[e];
            const int64_t value = dx * (y * 256 - py[e]) - dy * (x * 256 - px[e]);
            const bool topOrLeft = dy < 0 || (dy == 0 && dx > 0);
            inside = value > 0 || (value == 0 && topOrLeft);
          }
          uint32_t pixel;
          std::memcpy(&pixel, target.mBits.data() + static_cast<size_t>(y) * target.mPitch + x * 4, 4);
          ASSERT_EQ(pixel != 0, inside) << "grid " << grid << ", triangle " << t << ", pixel " << x << ", " << y;
        }
    }
  }
}

// A fill writes the packed colour into the clip and nothing around it, in
// every target depth.
TEST(Soft3DSpans, FillWritesTheClipOnly) {
  const SurfaceFormat formats[] = {SurfaceFormat::Xrgb8888(), SurfaceFormat::Rgb565(), kRgb888Target};
  for (const SurfaceFormat& format : formats) {
    SCOPED_TRACE(format.mBitCount);
    Target target(format);
    std::fill(target.mBits.begin(), target.mBits.end(), uint8_t{0x5A});
    const std::vector<uint8_t> before = target.mBits;
    RasterState state;
    state.mTarget = target.Lock();
    state.mClipLeft = 5;
    state.mClipTop = 7;
    state.mClipRight = 41;
    state.mClipBottom = 30;
    FillTarget(state, 0xFF102030u);
    const size_t bytes = format.BytesPerPixel();
    uint32_t packed = 0;
    if (bytes == 2)
      packed = (0x10u >> 3) << 11 | (0x20u >> 2) << 5 | 0x30u >> 3;
    else
      packed = 0x102030u;
    for (int32_t y = 0; y < kTargetHeight; ++y)
      for (int32_t x = 0; x < kTargetWidth; ++x) {
        const size_t at = static_cast<size_t>(y) * target.mPitch + static_cast<size_t>(x) * bytes;
        const bool inside = x >= 5 && x < 41 && y >= 7 && y < 30;
        uint32_t pixel = 0, old = 0;
        std::memcpy(&pixel, target.mBits.data() + at, bytes);
        std::memcpy(&old, before.data() + at, bytes);
        ASSERT_EQ(pixel, inside ? packed : old) << x << ", " << y;
      }
  }
}

}  // namespace
