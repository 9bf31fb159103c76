// The software 3D device on its own: coverage, sampling, stage operations,
// blending and its failures.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/soft3d/Soft3DDevice.h"
#include "platform/soft3d/Soft3DSystem.h"
#include "render/d3d/TLVertex.h"

namespace Orvo::test {
namespace {

using namespace platform;

// Diffuse is alpha, red, green, blue from the top byte down. Specular can't be passed here; a test
// that needs it sets the field afterwards.
TLVertex V(float x, float y, uint32_t diffuse, float u = 0, float v = 0) { return MakeTLVertex(x, y, diffuse, u, v); }

// A 16 x 16 target with a device whose scene is already open, so a test can draw at once. Culling
// is off, so the winding of a test's triangles doesn't matter unless it sets the mode itself. The
// constructor and Texture use EXPECT because ASSERT returns from the function without a value,
// which neither of them allows.
struct Device {
  explicit Device(const SurfaceFormat& format = SurfaceFormat::Xrgb8888()) {
    target = std::make_shared<DisplaySurface>(16, 16, format, SurfaceMemory::kVideo);
    EXPECT_EQ(system.CreateDevice(target, device), 0);
    device->SetRenderState(RenderState::kCullMode, kCullNone);
    EXPECT_EQ(device->BeginScene(), 0);
  }
  int32_t Draw(Primitive type, const std::vector<TLVertex>& v) {
    return device->DrawPrimitive(type, kFvfTLVertex, v.data(), static_cast<uint32_t>(v.size()));
  }
  // Expects w x h texels, row after row, each in the low bits of its element and already in the
  // texture's own format.
  Soft3DTexturePtr Texture(int32_t w, int32_t h, const TexturePixelFormat& format, const std::vector<uint32_t>& texels) {
    Soft3DTexturePtr t;
    EXPECT_EQ(system.CreateTexture(w, h, format, t), 0);
    TextureLock lock;
    EXPECT_EQ(t->Lock(lock), 0);
    const size_t bytes = format.mBitCount / 8;
    // Rows are placed by the pitch, which may be larger than the texels of a row. Only the
    // format's bytes of each element are copied, which are its low ones on a little-endian
    // machine: for 0x8F1E in a 16-bit format, 1E and then 8F.
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        std::memcpy(lock.mBits + static_cast<size_t>(y) * static_cast<size_t>(lock.mPitch) + static_cast<size_t>(x) * bytes,
                    &texels[static_cast<size_t>(y * w + x)], bytes);
    EXPECT_EQ(t->Unlock(), 0);
    return t;
  }
  // The value is in the target's own format: 0xRRGGBB for the default one, 5-6-5 bits for Rgb565.
  uint32_t Pixel(int32_t x, int32_t y) const { return target->ReadPixel(x, y); }
  int32_t Count(uint32_t value) const {
    int32_t n = 0;
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 16; ++x) n += Pixel(x, y) == value;
    return n;
  }

  Soft3DSystem system;
  SurfacePtr target;
  std::unique_ptr<Soft3DDevice> device;
};

TEST(Soft3DDevice, TopLeftRuleCoversEveryPixelOnce) {
  Device d;
  // Additive: a pixel drawn twice would show 0x80 x 2.
  d.device->SetRenderState(RenderState::kAlphaBlendEnable, 1);
  d.device->SetRenderState(RenderState::kSrcBlend, kBlendOne);
  d.device->SetRenderState(RenderState::kDestBlend, kBlendOne);
  // Two quads side by side with shared edges, and a fan around a centre.
  ASSERT_EQ(d.Draw(Primitive::kTriangleStrip, {V(1.5f, 1.5f, 0xFF000080u), V(1.5f, 5.5f, 0xFF000080u),
                                                 V(4.5f, 1.5f, 0xFF000080u), V(4.5f, 5.5f, 0xFF000080u)}),
            0);
  ASSERT_EQ(d.Draw(Primitive::kTriangleStrip, {V(4.5f, 1.5f, 0xFF000080u), V(4.5f, 5.5f, 0xFF000080u),
                                                 V(7.5f, 1.5f, 0xFF000080u), V(7.5f, 5.5f, 0xFF000080u)}),
            0);
  // Pixel centres lie at whole coordinates, so edges at 1.5, 4.5 and 7.5 enclose columns 2 to 7,
  // and 1.5 to 5.5 encloses rows 2 to 5. The pixels checked below are the first and last ones
  // inside and their neighbours outside.
  EXPECT_EQ(d.Count(0x80u), 6 * 4);
  EXPECT_EQ(d.Count(0x100u), 0);
  EXPECT_EQ(d.Pixel(2, 2), 0x80u);
  EXPECT_EQ(d.Pixel(7, 5), 0x80u);
  EXPECT_EQ(d.Pixel(8, 5), 0u);
  EXPECT_EQ(d.Pixel(2, 6), 0u);
  ASSERT_EQ(d.Draw(Primitive::kTriangleFan, {V(11, 11, 0xFF800000u), V(9, 9, 0xFF800000u), V(13, 9, 0xFF800000u),
                                             V(13, 13, 0xFF800000u), V(9, 13, 0xFF800000u), V(9, 9, 0xFF800000u)}),
            0);
  // Here the edges run straight through pixel centres. The top and left edges belong to the shape,
  // the bottom and right ones don't, which leaves 9 to 12 both ways: 16 pixels, not the 25 of an
  // inclusive fill. A pixel on a shared diagonal that was drawn twice would be brighter than
  // 0x800000 and missing from the count.
  EXPECT_EQ(d.Count(0x800000u), 16);
}

TEST(Soft3DDevice, Sampling) {
  Device d;
  // Two texels, black and white, over a quad four pixels wide.
  auto t = d.Texture(2, 1, TexturePixelFormat::A8R8G8B8(), {0xFF000000u, 0xFFFFFFFFu});
  d.device->SetTexture(0, t);
  // Clamping matters for the linear pass below: at the left edge the sample reaches half a texel
  // outside, and wrapping would mix in white from the other end.
  d.device->SetTextureStageState(0, StageState::kAddressU, kAddressClamp);
  // Starting at -0.5 puts the centres of pixels 0 to 3 at u = 0.125, 0.375, 0.625 and 0.875. Times
  // two texels, that is 0.25, 0.75, 1.25 and 1.75, so point sampling takes texels 0, 0, 1, 1.
  const std::vector<TLVertex> quad = {V(-0.5f, -0.5f, 0xFFFFFFFFu, 0, 0), V(-0.5f, 0.5f, 0xFFFFFFFFu, 0, 1),
                                      V(3.5f, -0.5f, 0xFFFFFFFFu, 1, 0), V(3.5f, 0.5f, 0xFFFFFFFFu, 1, 1)};
  ASSERT_EQ(d.Draw(Primitive::kTriangleStrip, quad), 0);
  const uint32_t point[4] = {0, 0, 0xFFFFFFu, 0xFFFFFFu};
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(d.Pixel(x, 0), point[x]) << x;
  // The magnifying filter is the one that applies, as two texels are spread over four pixels.
  d.device->SetTextureStageState(0, StageState::kMagFilter, kFilterLinear);
  ASSERT_EQ(d.Draw(Primitive::kTriangleStrip, quad), 0);
  // Texel coordinates 0.25, 0.75, 1.25, 1.75 minus the half texel.
  const uint32_t linear[4] = {0, 0x404040u, 0xBFBFBFu, 0xFFFFFFu};
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(d.Pixel(x, 0), linear[x]) << x;
  // Wrapping repeats the texture; clamping stretches its edge.
  d.device->SetTextureStageState(0, StageState::kMagFilter, kFilterPoint);
  d.device->SetTextureStageState(0, StageState::kAddressU, kAddressWrap);
  // u now runs to 2, so the pixels fall on texel positions 0.5, 1.5, 2.5 and 3.5. Wrapping turns
  // the last two back into texels 0 and 1; clamping holds both at texel 1.
  const std::vector<TLVertex> twice = {V(-0.5f, 1.5f, 0xFFFFFFFFu, 0, 0), V(-0.5f, 2.5f, 0xFFFFFFFFu, 0, 1),
                                       V(3.5f, 1.5f, 0xFFFFFFFFu, 2, 0), V(3.5f, 2.5f, 0xFFFFFFFFu, 2, 1)};
  ASSERT_EQ(d.Draw(Primitive::kTriangleStrip, twice), 0);
  const uint32_t wrapped[4] = {0, 0xFFFFFFu, 0, 0xFFFFFFu};
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(d.Pixel(x, 2), wrapped[x]) << x;
  d.device->SetTextureStageState(0, StageState::kAddressU, kAddressClamp);
  ASSERT_EQ(d.Draw(Primitive::kTriangleStrip, twice), 0);
  const uint32_t clamped[4] = {0, 0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu};
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(d.Pixel(x, 2), clamped[x]) << x;
}

TEST(Soft3DDevice, TextureFormats) {
  struct Case {
    TexturePixelFormat format;
    uint32_t stored;
    uint32_t texel;
    bool opaque;  // every texel's alpha 255, which lets an alpha blend copy them
  };
  const Case cases[] = {{TexturePixelFormat::A8R8G8B8(), 0x80123456u, 0x80123456u, false},
                        {TexturePixelFormat::A8R8G8B8(), 0xFF123456u, 0xFF123456u, true},
                        {TexturePixelFormat::A4R4G4B4(), 0x8F1Eu, 0x88FF11EEu, false},
                        {TexturePixelFormat::A4R4G4B4(), 0xF123u, 0xFF112233u, true},
                        {TexturePixelFormat::R5G6B5(), 0xF81Fu, 0xFFFF00FFu, true},
                        {TexturePixelFormat::Palette8(), 7u, 0x40102030u, false}};
  // Four-bit channels widen by repeating the digit, so 0x8F1E becomes 88 FF 11 EE. The full
  // five-bit red and blue of 0xF81F become FF, and a format without alpha counts as opaque. In the
  // palette row the texel is the index 7, looked up in the entry set below.
  for (const Case& c : cases) {
    Device d;
    auto t = d.Texture(1, 1, c.format, {c.stored});
    auto palette = std::make_shared<Soft3DPalette>();
    palette->mEntries[7] = PaletteEntry{0x10, 0x20, 0x30, 0x40};
    // Set for every row, though only the palette format uses it. It arrives after the texels were
    // written, so the opacity answer has to take the palette's alpha into account: 0x40 here,
    // hence not opaque.
    t->SetPalette(palette);
    EXPECT_EQ(t->Texel(0, 0), c.texel);
    EXPECT_EQ(t->IsOpaque(), c.opaque) << std::hex << c.texel;
  }
  Device d;
  Soft3DTexturePtr t;
  // A width of 3 is not a power of two.
  EXPECT_EQ(d.system.CreateTexture(3, 4, TexturePixelFormat::A8R8G8B8(), t), kSoft3DTextureBadSize);
  EXPECT_EQ(d.system.CreateTexture(4096, 4, TexturePixelFormat::A8R8G8B8(), t), kSoft3DTextureBadSize);
  EXPECT_EQ(d.system.CreateTexture(4, 4, TexturePixelFormat::A1R5G5B5(), t), kDisplayInvalidPixelFormat)
      << "offered but not sampled";
  // Takes effect on a system already in use. 16 x 4 has a ratio of 4, above the limit of 2.
  d.system.GetSettings().mCaps.mMaxTextureAspect = 2;
  EXPECT_EQ(d.system.CreateTexture(16, 4, TexturePixelFormat::A8R8G8B8(), t), kSoft3DTextureBadSize);
}

TEST(Soft3DDevice, StageOperationsAndBlending) {
  // The first seven rows use blend factors one and zero, so they show the stage's result alone.
  // Modulate gives 100 x 128 / 255 = 50 for green; the signed add gives 100 + 128 - 128 = 100 for
  // green and 50 + 0 - 128, held at 0, for blue. In the row with 0x5295C5, red is 200 x 55 / 255 +
  // 100 x 100 / 255 = 82. The target has no alpha channel, so its alpha counts as full and the
  // source replaces it.
  struct Case {
    uint32_t op;
    uint32_t arg1;
    uint32_t src, dest;
    uint32_t expected;
  };
  // Texture (200, 100, 50, a 128), diffuse (255, 128, 0, a 255), target (100, 150, 200).
  const Case cases[] = {
      {kOpSelectArg1, kArgTexture, kBlendOne, kBlendZero, 0xC86432u},
      {kOpSelectArg2, kArgTexture, kBlendOne, kBlendZero, 0xFF8000u},
      {kOpModulate, kArgTexture, kBlendOne, kBlendZero, 0xC83200u},
      {kOpModulate2x, kArgTexture, kBlendOne, kBlendZero, 0xFF6400u},
      {kOpAdd, kArgTexture, kBlendOne, kBlendZero, 0xFFE432u},
      {kOpAddSigned, kArgTexture, kBlendOne, kBlendZero, 0xFF6400u},
      {kOpSelectArg1, kArgSpecular, kBlendOne, kBlendZero, 0x010203u},
      {kOpSelectArg1, kArgTexture, kBlendInvSrcColor, kBlendDestColor, 0x5295C5u},
      {kOpSelectArg1, kArgTexture, kBlendDestAlpha, kBlendInvDestAlpha, 0xC86432u},
      {kOpSelectArg1, kArgTexture, kBlendZero, kBlendInvDestColor, 0x3D3E2Bu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Device d;
    d.device->Clear(0xFF6496C8u, 1, 0);
    d.device->SetTexture(0, d.Texture(1, 1, TexturePixelFormat::A8R8G8B8(), {0x80C86432u}));
    d.device->SetTextureStageState(0, StageState::kColorOp, c.op);
    d.device->SetTextureStageState(0, StageState::kColorArg1, c.arg1);
    d.device->SetTextureStageState(0, StageState::kColorArg2, kArgDiffuse);
    d.device->SetRenderState(RenderState::kAlphaBlendEnable, 1);
    d.device->SetRenderState(RenderState::kSrcBlend, c.src);
    d.device->SetRenderState(RenderState::kDestBlend, c.dest);
    // Large enough to cover the whole target, so the pixel read below lies well inside, away from
    // any edge rule. The texture has a single texel, so the default coordinates do.
    TLVertex v[3] = {V(-1, -1, 0xFFFF8000u), V(40, -1, 0xFFFF8000u), V(-1, 40, 0xFFFF8000u)};
    for (TLVertex& t : v) t.specular = 0xFF010203u;
    ASSERT_EQ(d.device->DrawPrimitive(Primitive::kTriangleList, kFvfTLVertex, v, 3), 0);
    EXPECT_EQ(d.Pixel(3, 3), c.expected);
  }
}

TEST(Soft3DDevice, SixteenBitTargetsAndGouraud) {
  Device d(SurfaceFormat::Rgb565());
  d.device->Clear(0xFF0000FFu, 1, 0);
  EXPECT_EQ(d.Pixel(0, 0), 0x001Fu);
  d.device->SetRenderState(RenderState::kAlphaBlendEnable, 1);
  d.device->SetRenderState(RenderState::kSrcBlend, kBlendSrcAlpha);
  d.device->SetRenderState(RenderState::kDestBlend, kBlendInvSrcAlpha);
  d.device->SetTextureStageState(0, StageState::kAlphaOp, kOpModulate);
  // Half-transparent red over blue: (128, 0, 127) stored as 5-6-5.
  ASSERT_EQ(d.Draw(Primitive::kTriangleStrip, {V(-0.5f, -0.5f, 0x80FF0000u), V(-0.5f, 3.5f, 0x80FF0000u),
                                                 V(3.5f, -0.5f, 0x80FF0000u), V(3.5f, 3.5f, 0x80FF0000u)}),
            0);
  // The 5-bit channels drop the low three bits: 128 becomes 16 and 127 becomes 15.
  EXPECT_EQ(d.Pixel(1, 1), (16u << 11) | 15u);
  // Colours interpolate across a triangle.
  d.device->SetRenderState(RenderState::kAlphaBlendEnable, 0);
  ASSERT_EQ(d.Draw(Primitive::kTriangleStrip, {V(-0.5f, 4.5f, 0xFF000000u), V(-0.5f, 5.5f, 0xFF000000u),
                                                 V(15.5f, 4.5f, 0xFFFF0000u), V(15.5f, 5.5f, 0xFFFF0000u)}),
            0);
  // Shifting by 11 leaves the five red bits. The ramp from 0 to 255 over 16 pixels gives about 4,
  // 16 and 28 at columns 2, 8 and 14, so a strict comparison holds without fixing the exact
  // rounding.
  EXPECT_LT(d.Pixel(2, 5) >> 11, d.Pixel(8, 5) >> 11);
  EXPECT_LT(d.Pixel(8, 5) >> 11, d.Pixel(14, 5) >> 11);
}

TEST(Soft3DDevice, CullingAndLines) {
  Device d;
  d.device->SetRenderState(RenderState::kCullMode, kCullCounterClockwise);
  // Clockwise on screen (y down) is drawn, counter-clockwise culled.
  ASSERT_EQ(d.Draw(Primitive::kTriangleList, {V(0, 0, 0xFFFF0000u), V(8, 0, 0xFFFF0000u), V(0, 8, 0xFFFF0000u)}), 0);
  // Goes down first and then back up to the right, the opposite turn to the triangle above. The
  // two don't overlap, so the green count can only be zero through culling.
  ASSERT_EQ(d.Draw(Primitive::kTriangleList, {V(8, 8, 0xFF00FF00u), V(8, 15, 0xFF00FF00u), V(15, 8, 0xFF00FF00u)}),
            0);
  EXPECT_GT(d.Count(0xFF0000u), 0);
  EXPECT_EQ(d.Count(0x00FF00u), 0);
  d.device->Clear(0xFF000000u, 1, 0);
  // A line strip leaves each segment's last pixel to the next one.
  ASSERT_EQ(d.Draw(Primitive::kLineStrip, {V(2, 2, 0xFF0000FFu), V(6, 2, 0xFF0000FFu), V(6, 10, 0xFF0000FFu)}), 0);
  // The first segment gives x 2 to 5, the second y 2 to 9. The corner at (6, 2) is therefore drawn
  // once, by the second, and the end of the strip stays empty. Culling is still on and doesn't
  // touch lines.
  EXPECT_EQ(d.Count(0x0000FFu), 4 + 8);
  EXPECT_EQ(d.Pixel(6, 2), 0x0000FFu);
  EXPECT_EQ(d.Pixel(6, 10), 0u);
  // Heading left and up, and a steep diagonal.
  d.device->Clear(0xFF000000u, 1, 0);
  ASSERT_EQ(d.Draw(Primitive::kLineStrip, {V(10, 12, 0xFF0000FFu), V(4, 12, 0xFF0000FFu)}), 0);
  EXPECT_EQ(d.Pixel(10, 12), 0x0000FFu);
  EXPECT_EQ(d.Pixel(4, 12), 0u);
  // Columns 10 down to 5: the start is drawn and the end left out, whichever way the line runs.
  EXPECT_EQ(d.Count(0x0000FFu), 6);
}

TEST(Soft3DDevice, Failures) {
  Device d;
  const TLVertex v[3] = {V(0, 0, 0xFFFFFFFFu), V(4, 0, 0xFFFFFFFFu), V(0, 4, 0xFFFFFFFFu)};
  EXPECT_EQ(d.device->DrawPrimitive(Primitive::kTriangleList, 0x1234, v, 3), kSoft3DInvalidVertexFormat);
  EXPECT_EQ(d.device->DrawPrimitive(static_cast<Primitive>(1), kFvfTLVertex, v, 3), kSoft3DInvalidPrimitiveType);
  // The constructor has already opened a scene. The refused call leaves that one open, as the draw
  // after the unlock shows.
  EXPECT_EQ(d.device->BeginScene(), kSoft3DSceneInScene);
  // The program may lock the target between drawing calls; a draw then fails.
  SurfaceLock lock;
  // The lock must be given back before the next draw, which checks that the busy state ends with
  // it.
  ASSERT_EQ(d.target->Lock(lock), 0);
  EXPECT_EQ(d.device->DrawPrimitive(Primitive::kTriangleList, kFvfTLVertex, v, 3), kDisplaySurfaceBusy);
  d.target->Unlock();
  EXPECT_EQ(d.device->DrawPrimitive(Primitive::kTriangleList, kFvfTLVertex, v, 3), 0);
  EXPECT_EQ(d.device->EndScene(), 0);
  EXPECT_EQ(d.device->DrawPrimitive(Primitive::kTriangleList, kFvfTLVertex, v, 3), kSoft3DSceneNotInScene);
  EXPECT_EQ(d.device->SetTexture(2, nullptr), kSoft3DInvalidCall);
  // Non-finite and huge vertices draw nothing or stay inside.
  d.device->BeginScene();
  // Beyond the range of any integer type, and one not a number at all. Converting such floats to
  // integers is undefined in C++, so they must be sorted out before that step; the call still
  // reports success.
  const TLVertex wild[3] = {V(-1e30f, 0, 0xFFFFFFFFu), V(1e30f, 1e30f, 0xFFFFFFFFu), V(std::nanf(""), 4, 0xFFFFFFFFu)};
  EXPECT_EQ(d.device->DrawPrimitive(Primitive::kTriangleFan, kFvfTLVertex, wild, 3), 0);
  const TLVertex big[3] = {V(-1e9f, -1e9f, 0xFFFFFFFFu), V(1e9f, -1e9f, 0xFFFFFFFFu), V(0, 1e9f, 0xFFFFFFFFu)};
  EXPECT_EQ(d.device->DrawPrimitive(Primitive::kTriangleFan, kFvfTLVertex, big, 3), 0);
  // This triangle encloses the whole target, so all 16 x 16 pixels are white. Its coordinates fit
  // 32 bits, but the products of their differences don't, so narrow arithmetic would lose pixels
  // here.
  EXPECT_EQ(d.Count(0xFFFFFFu), 256);
  // Lines take a path of their own and need the same care with these vertices.
  EXPECT_EQ(d.device->DrawPrimitive(Primitive::kLineStrip, kFvfTLVertex, wild, 3), 0);
}

}  // namespace
}  // namespace Orvo::test
