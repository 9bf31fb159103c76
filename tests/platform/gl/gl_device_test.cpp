// The OpenGL device against the software device: a table of draws (every
// blend pair the driver uses, each stage operation, wrap, mirror and clamp,
// point and bilinear sampling, the three vertex formats, strips, fans and
// lines, texture formats, 16-bit targets) drawn on both, read back and
// compared channel by channel. The same table with one stage operation
// changed on the OpenGL side must be caught.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlSystem.h"
#include "platform/soft3d/Soft3DSystem.h"
#include "tests/platform/gl/gl_context.h"

namespace Orvo::test {
namespace {

using namespace platform;

// The card rounds in floating point where the software device rounds each
// step to 8 bits, and samples at its own precision: one or two levels apart.
constexpr int32_t kTolerance = 3;
// A 16-bit target holds 5 bits of red and blue: the software device blends
// with the stored 5 bits, the card with the full value, one 5-bit step (8)
// and the rounding apart.
constexpr int32_t kTolerance16 = 10;

// Side of the square target in pixels. Render reads pixels back row by row with this width and
// Compare turns an index back into a position with it, so the three must stay in step. The cases'
// coordinates are chosen to fit 64.
constexpr int32_t kSize = 64;

// Holds every field a tested format can have, already in screen coordinates. Pack drops the ones
// the chosen format lacks, so a case can fill in specular or a second coordinate set without
// regard to the format it draws with.
struct Vertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  uint32_t specular;
  float u0, v0, u1, v1;
};

// The vertices as the format lays them out.
std::vector<uint32_t> Pack(const std::vector<Vertex>& in, uint32_t fvf) {
  // The result is a run of 32-bit words, because the size of a vertex depends on the format: 7
  // words at least, one more with specular and two more with a second coordinate set. The order of
  // the pushes is the memory layout the device reads, so a field moved here shifts all that follow
  // it.
  std::vector<uint32_t> out;
  for (const Vertex& v : in) {
    auto word = [&](float f) {
      uint32_t w;
      // Copies the bits of the float; a cast would convert its value to an integer.
      std::memcpy(&w, &f, 4);
      out.push_back(w);
    };
    word(v.x);
    word(v.y);
    word(v.z);
    word(v.rhw);
    out.push_back(v.diffuse);
    if ((fvf & kFvfSpecular) != 0) out.push_back(v.specular);
    word(v.u0);
    word(v.v0);
    if ((fvf & kFvfTex2) != 0) {
      word(v.u1);
      word(v.v1);
    }
  }
  return out;
}

// A quad of pixels [x0, x1) x [y0, y1) as a strip, texture coordinates
// (u0, v0)..(u1, v1) for both sets, the corner colours given.
std::vector<Vertex> Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                         const uint32_t colors[4], uint32_t specular = 0) {
  // Pixel centres lie on whole coordinates, so the edges move back by half a pixel. A quad from 4
  // to 60 then spans 3.5 to 59.5 and covers exactly the centres 4 to 59, with no centre on an edge
  // where the two devices could round differently.
  x0 -= 0.5f, y0 -= 0.5f, x1 -= 0.5f, y1 -= 0.5f;
  // Strip order: top left, top right, bottom left, bottom right. StripToList and StripToFan rely
  // on it. The second coordinate set runs twice as far, so a device that used the wrong set would
  // show a different image.
  return {{x0, y0, 0, 1, colors[0], specular, u0, v0, u0 * 2, v0 * 2},
          {x1, y0, 0, 1, colors[1], specular, u1, v0, u1 * 2, v0 * 2},
          {x0, y1, 0, 1, colors[2], specular, u0, v1, u0 * 2, v1 * 2},
          {x1, y1, 0, 1, colors[3], specular, u1, v1, u1 * 2, v1 * 2}};
}

// The strip's second triangle is written as 2, 1, 3 so that both triangles wind the same way, as
// they do in a strip.
std::vector<Vertex> StripToList(const std::vector<Vertex>& s) { return {s[0], s[1], s[2], s[2], s[1], s[3]}; }
// The fan splits the quad along the other diagonal, from corner 0 to corner 3. With different
// corner colours it shades differently from the strip, so compare a fan only with a fan.
std::vector<Vertex> StripToFan(const std::vector<Vertex>& s) { return {s[0], s[1], s[3], s[2]}; }

// One set serves both devices: it is created by the software system and also bound on the OpenGL
// device, so both sample the very same texels.
struct Textures {
  Soft3DTexturePtr mArgb;     // 8 x 8, every alpha
  Soft3DTexturePtr mSecond;   // 4 x 4
  Soft3DTexturePtr mArgb4444;
  Soft3DTexturePtr mRgb565;
  Soft3DTexturePtr mPalette;
};

// A fixed integer hash, not a random source: the same index gives the same value on every run, so
// a failing pixel can be reproduced. The unsigned arithmetic wraps by definition.
uint32_t Noise(uint32_t i) {
  i = (i ^ 61u) ^ (i >> 16);
  i *= 9u;
  i ^= i >> 4;
  i *= 0x27d4eb2du;
  return i ^ (i >> 15);
}

Soft3DTexturePtr MakeTexture(Soft3DSystem& system, int32_t size, const TexturePixelFormat& format, uint32_t seed) {
  Soft3DTexturePtr t;
  EXPECT_EQ(system.CreateTexture(size, size, format, t), 0);
  TextureLock lock;
  EXPECT_EQ(t->Lock(lock), 0);
  // Bytes for each texel: 4 for A8R8G8B8, 2 for the 16-bit formats and 1 for palette indices.
  const size_t bytes = format.mBitCount / 8;
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      // The factor of 1000 keeps the textures' index ranges apart: seed 1 with 8 x 8 texels uses
      // 1000 to 1063, seed 2 with 4 x 4 uses 2000 to 2015. An image drawn with the wrong texture
      // therefore looks different.
      const uint32_t v = Noise(seed * 1000u + static_cast<uint32_t>(y * size + x));
      // Rows start at multiples of the pitch, which may be larger than the width in bytes. Only
      // the first bytes of the noise word are copied, as many as the format needs, so each bit
      // pattern of the format can turn up, alpha included.
      std::memcpy(lock.mBits + static_cast<size_t>(y) * static_cast<size_t>(lock.mPitch) + static_cast<size_t>(x) * bytes,
                  &v, bytes);
    }
  EXPECT_EQ(t->Unlock(), 0);
  return t;
}

Textures MakeTextures(Soft3DSystem& system) {
  Textures t;
  t.mArgb = MakeTexture(system, 8, TexturePixelFormat::A8R8G8B8(), 1);
  t.mSecond = MakeTexture(system, 4, TexturePixelFormat::A8R8G8B8(), 2);
  t.mArgb4444 = MakeTexture(system, 8, TexturePixelFormat::A4R4G4B4(), 3);
  t.mRgb565 = MakeTexture(system, 8, TexturePixelFormat::R5G6B5(), 4);
  t.mPalette = MakeTexture(system, 8, TexturePixelFormat::Palette8(), 5);
  std::array<PaletteEntry, 256> entries{};
  // The texels of the palettised texture are byte indices, so all 256 entries are filled. The
  // noise indices 9000 to 9255 lie above those of the textures.
  for (uint32_t i = 0; i < 256; ++i) {
    const uint32_t v = Noise(9000u + i);
    entries[i] = PaletteEntry{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 24)};
  }
  std::shared_ptr<Soft3DPalette> palette;
  EXPECT_EQ(system.CreatePalette(entries, palette), 0);
  // The texture holds only indices; its colours come from this palette, which has to be attached
  // before a case draws with it.
  t.mPalette->SetPalette(palette);
  return t;
}

// One stage state changed for the "wrong operation" run.
struct WrongOp {
  // The defaults serve cases that are never run with a fault: Render looks at a WrongOp only when
  // it is handed one.
  uint32_t mStage = 0;
  StageState mState = StageState::kColorOp;
  uint32_t mValue = 0;
};

// The draw function runs once for each device and again for the faulty run, so it must reach the
// device only through its parameter and start from what Background sets. The wrong operation has
// to change the image by more than the tolerance. The format comes last so that most cases can
// leave it out.
struct DrawCase {
  std::string mName;
  std::function<void(Device3D&, const Textures&)> mDraw;
  WrongOp mWrong;
  SurfaceFormat mFormat = SurfaceFormat::Xrgb8888();
};

// Modulating with white leaves the texture as it is.
const uint32_t kWhite[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
// Each corner has its own alpha (FF, 80, 40, C0), so the blend factors vary across the quad
// instead of being tested at one value.
const uint32_t kShaded[4] = {0xFFFF2010u, 0x8020FF40u, 0x40103080u, 0xC0F0E0D0u};
// Texture coordinates off the texel grid, so no pixel samples on a texel edge.
constexpr float kU0 = 0.0137f, kV0 = 0.0291f, kU1 = 1.0137f, kV1 = 1.0291f;

void Draw(Device3D& d, Primitive type, uint32_t fvf, const std::vector<Vertex>& v) {
  // The count passed on is in vertices, not in words; the device finds the size of a vertex from
  // the format.
  const std::vector<uint32_t> words = Pack(v, fvf);
  EXPECT_EQ(d.DrawPrimitive(type, fvf, words.data(), static_cast<uint32_t>(v.size())), 0);
}

// What every case starts from: blending on, clamp and bilinear as the driver
// opens its scenes, a shaded background to blend with.
void Background(Device3D& d) {
  // The background itself is drawn opaque, from the diffuse colour alone and without a texture, so
  // it does not depend on the features under test. Only afterwards are blending and the texture
  // stage switched on for the case.
  d.SetRenderState(RenderState::kCullMode, kCullNone);
  d.SetRenderState(RenderState::kAlphaBlendEnable, 0);
  d.SetTextureStageState(0, StageState::kColorOp, kOpSelectArg1);
  d.SetTextureStageState(0, StageState::kColorArg1, kArgDiffuse);
  d.SetTextureStageState(0, StageState::kAlphaOp, kOpSelectArg1);
  d.SetTextureStageState(0, StageState::kAlphaArg1, kArgDiffuse);
  d.SetTexture(0, nullptr);
  const uint32_t colors[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF808080u};
  Draw(d, Primitive::kTriangleStrip, kFvfTLVertex, Quad(0, 0, kSize, kSize, 0, 0, 1, 1, colors));
  d.SetRenderState(RenderState::kAlphaBlendEnable, 1);
  d.SetRenderState(RenderState::kSrcBlend, kBlendSrcAlpha);
  d.SetRenderState(RenderState::kDestBlend, kBlendInvSrcAlpha);
  d.SetTextureStageState(0, StageState::kColorOp, kOpModulate);
  d.SetTextureStageState(0, StageState::kColorArg1, kArgTexture);
  d.SetTextureStageState(0, StageState::kColorArg2, kArgDiffuse);
  d.SetTextureStageState(0, StageState::kAlphaOp, kOpModulate);
  d.SetTextureStageState(0, StageState::kAlphaArg1, kArgTexture);
  d.SetTextureStageState(0, StageState::kAlphaArg2, kArgDiffuse);
  // Stage 1 gets its addressing and filters here but no operation. It stays as a new device has it
  // until a two-stage case sets it, which works because Render creates a device for each run and
  // no state carries over.
  for (uint32_t s = 0; s < 2; ++s) {
    d.SetTextureStageState(s, StageState::kAddressU, kAddressClamp);
    d.SetTextureStageState(s, StageState::kAddressV, kAddressClamp);
    d.SetTextureStageState(s, StageState::kMagFilter, kFilterLinear);
    d.SetTextureStageState(s, StageState::kMinFilter, kFilterLinear);
  }
}

// The image quad most cases draw: texture stage 0 over most of the target.
void ImageQuad(Device3D& d, uint32_t fvf = kFvfTLVertex, Primitive type = Primitive::kTriangleStrip,
               const uint32_t* colors = kShaded, float u0 = kU0, float v0 = kV0, float u1 = kU1, float v1 = kV1) {
  // The quad leaves a border of background on all sides, so pixels drawn outside it are caught
  // too. Specular is always supplied; Pack drops it for formats without it, and it shows only in
  // cases that enable it.
  std::vector<Vertex> q = Quad(4, 5, 60, 59, u0, v0, u1, v1, colors, 0xFF302010u);
  if (type == Primitive::kTriangleList) q = StripToList(q);
  if (type == Primitive::kTriangleFan) q = StripToFan(q);
  Draw(d, type, fvf, q);
}

// The argument replaces only the first colour argument. With the diffuse colour the modulate left
// by Background yields diffuse times diffuse, while alpha is still texture times diffuse, so the
// texture goes on shaping the blend. The faulty run adds the two arguments instead of multiplying
// them.
DrawCase BlendCase(const char* name, uint32_t src, uint32_t dest, uint32_t arg) {
  return DrawCase{name,
                  [=](Device3D& d, const Textures& t) {
                    d.SetRenderState(RenderState::kSrcBlend, src);
                    d.SetRenderState(RenderState::kDestBlend, dest);
                    d.SetTextureStageState(0, StageState::kColorArg1, arg);
                    d.SetTexture(0, t.mArgb);
                    ImageQuad(d);
                  },
                  WrongOp{0, StageState::kColorOp, kOpAdd}};
}

// The wrong operation is given for each case because it must differ from the right one: a fixed
// kOpAdd would change nothing in the case that tests add.
DrawCase StageCase(const char* name, uint32_t colorOp, uint32_t alphaOp, uint32_t wrongOp) {
  return DrawCase{name,
                  [=](Device3D& d, const Textures& t) {
                    d.SetTextureStageState(0, StageState::kColorOp, colorOp);
                    d.SetTextureStageState(0, StageState::kAlphaOp, alphaOp);
                    d.SetTexture(0, t.mArgb);
                    ImageQuad(d);
                  },
                  WrongOp{0, StageState::kColorOp, wrongOp}};
}

// Stage 1 combines the second texture with the result of stage 0. It reads the second coordinate
// set, which ends near 2.03, and wraps, so the 4 x 4 texture repeats about twice. The fault sits
// in stage 1, which shows that the comparison sees past the first stage.
DrawCase TwoStageCase(const char* name, uint32_t colorOp1, uint32_t alphaOp1, uint32_t wrongOp) {
  return DrawCase{name,
                  [=](Device3D& d, const Textures& t) {
                    d.SetTexture(0, t.mArgb);
                    d.SetTexture(1, t.mSecond);
                    d.SetTextureStageState(1, StageState::kColorOp, colorOp1);
                    d.SetTextureStageState(1, StageState::kColorArg1, kArgTexture);
                    d.SetTextureStageState(1, StageState::kColorArg2, kArgCurrent);
                    d.SetTextureStageState(1, StageState::kAlphaOp, alphaOp1);
                    d.SetTextureStageState(1, StageState::kAlphaArg1, kArgTexture);
                    d.SetTextureStageState(1, StageState::kAlphaArg2, kArgCurrent);
                    d.SetTextureStageState(1, StageState::kAddressU, kAddressWrap);
                    d.SetTextureStageState(1, StageState::kAddressV, kAddressWrap);
                    d.SetTextureStageState(1, StageState::kTexCoordIndex, 1);
                    ImageQuad(d, kFvfTLVertex2);
                  },
                  WrongOp{1, StageState::kColorOp, wrongOp}};
}

// The coordinates run from about -0.71 to 1.61 across and -0.53 to 1.43 down, past the texture on
// all four sides, so wrap, mirror and clamp give different images. The wrong operation selects the
// diffuse colour and drops the texture altogether.
DrawCase AddressCase(const char* name, uint32_t address, uint32_t filter) {
  return DrawCase{name,
                  [=](Device3D& d, const Textures& t) {
                    d.SetTexture(0, t.mArgb);
                    d.SetTextureStageState(0, StageState::kAddressU, address);
                    d.SetTextureStageState(0, StageState::kAddressV, address);
                    d.SetTextureStageState(0, StageState::kMagFilter, filter);
                    d.SetTextureStageState(0, StageState::kMinFilter, filter);
                    ImageQuad(d, kFvfTLVertex, Primitive::kTriangleStrip, kShaded, -0.7137f, -0.5291f, 1.6137f,
                              1.4291f);
                  },
                  WrongOp{0, StageState::kColorOp, kOpSelectArg2}};
}

std::vector<DrawCase> Table() {
  std::vector<DrawCase> cases = {
      // The blend pairs of the driver's draw modes.
      BlendCase("alpha blend", kBlendSrcAlpha, kBlendInvSrcAlpha, kArgTexture),
      BlendCase("additive", kBlendSrcAlpha, kBlendOne, kArgTexture),
      BlendCase("multiply", kBlendZero, kBlendSrcColor, kArgTexture),
      BlendCase("multiply twice", kBlendDestColor, kBlendSrcColor, kArgTexture),
      BlendCase("colour fill", kBlendSrcAlpha, kBlendInvSrcAlpha, kArgDiffuse),
      BlendCase("additive colour fill", kBlendSrcAlpha, kBlendOne, kArgDiffuse),
      BlendCase("the hardware test's additive", kBlendOne, kBlendOne, kArgTexture),
      BlendCase("inverse colours", kBlendInvDestColor, kBlendInvSrcColor, kArgTexture),
      BlendCase("destination alpha", kBlendDestAlpha, kBlendInvDestAlpha, kArgTexture),
      // Each stage operation.
      StageCase("select texture", kOpSelectArg1, kOpSelectArg1, kOpModulate),
      StageCase("select diffuse", kOpSelectArg2, kOpSelectArg2, kOpSelectArg1),
      StageCase("modulate", kOpModulate, kOpModulate, kOpAdd),
      StageCase("modulate 2x", kOpModulate2x, kOpModulate, kOpModulate),
      StageCase("modulate 4x", kOpModulate4x, kOpModulate, kOpModulate),
      StageCase("add", kOpAdd, kOpAdd, kOpModulate),
      StageCase("add signed", kOpAddSigned, kOpAddSigned, kOpAdd),
      StageCase("alpha untouched", kOpModulate, kOpDisable, kOpAdd),
      TwoStageCase("second stage select", kOpSelectArg1, kOpModulate, kOpModulate),
      TwoStageCase("second stage add", kOpAdd, kOpDisable, kOpModulate),
      TwoStageCase("second stage modulate", kOpModulate, kOpDisable, kOpAdd),
      TwoStageCase("second stage add signed", kOpAddSigned, kOpDisable, kOpModulate),
      // Addressing and filtering.
      AddressCase("wrap, bilinear", kAddressWrap, kFilterLinear),
      AddressCase("mirror, bilinear", kAddressMirror, kFilterLinear),
      AddressCase("clamp, bilinear", kAddressClamp, kFilterLinear),
      AddressCase("wrap, point", kAddressWrap, kFilterPoint),
      AddressCase("mirror, point", kAddressMirror, kFilterPoint),
      AddressCase("clamp, point", kAddressClamp, kFilterPoint),
  };
  // The three vertex formats and the three triangle primitives.
  for (const auto& [name, fvf, type] :
       {std::tuple{"list of two-texture vertices", kFvfTLVertexTwoTex, Primitive::kTriangleList},
        std::tuple{"fan of two-texture vertices with specular", kFvfTLVertex2, Primitive::kTriangleFan},
        std::tuple{"list with specular", kFvfTLVertex, Primitive::kTriangleList}})
    cases.push_back(DrawCase{name,
                             [fvf, type](Device3D& d, const Textures& t) {
                               // The format and the primitive are captured by value because the
                               // draw function outlives the loop's list of tuples.
                               d.SetTexture(0, t.mArgb);
                               // Set in both directions, so the format without specular is drawn
                               // with the term off.
                               d.SetRenderState(RenderState::kSpecularEnable, (fvf & kFvfSpecular) != 0 ? 1 : 0);
                               ImageQuad(d, fvf, type);
                             },
                             WrongOp{0, StageState::kColorOp, kOpAdd}});
  // Texture formats.
  for (const auto& [name, which] : {std::pair{"A4R4G4B4 texture", &Textures::mArgb4444},
                                    std::pair{"R5G6B5 texture", &Textures::mRgb565},
                                    std::pair{"palettised texture", &Textures::mPalette}})
    cases.push_back(DrawCase{name,
                             [which](Device3D& d, const Textures& t) {
                               // The table is built without textures; the pointer to member picks
                               // the one to bind from the set handed over at draw time.
                               d.SetTexture(0, t.*which);
                               ImageQuad(d);
                             },
                             WrongOp{0, StageState::kColorOp, kOpAdd}});
  // The hardware test's patterns: a 64 x 64 image one to one, half-
  // transparent red over blue, and stripes reaching over the target's edge.
  cases.push_back(DrawCase{"one to one, point, stripes past the edge",
                           [](Device3D& d, const Textures& t) {
                             d.SetTexture(0, t.mArgb);
                             d.SetTextureStageState(0, StageState::kMagFilter, kFilterPoint);
                             d.SetTextureStageState(0, StageState::kMinFilter, kFilterPoint);
                             // Eight pixels for eight texels: with the half-pixel shift in Quad
                             // each pixel centre meets a texel centre, so point sampling has no
                             // ties. The first two columns and rows lie off the target and must be
                             // cut without moving the rest.
                             Draw(d, Primitive::kTriangleStrip, kFvfTLVertex,
                                  Quad(-2, -2, 6, 6, 0, 0, 1, 1, kWhite));
                             Draw(d, Primitive::kTriangleStrip, kFvfTLVertex,
                                  Quad(10, 10, 18, 18, 0, 0, 1, 1, kWhite));
                           },
                           WrongOp{0, StageState::kColorOp, kOpAdd}});
  cases.push_back(DrawCase{"line strip",
                           [](Device3D& d, const Textures& t) {
                             d.SetTexture(0, t.mArgb);
                             // Three segments: level, upright and slanted. The points bypass Quad,
                             // so they lie on pixel centres without the half-pixel shift.
                             const std::vector<Vertex> line = {{5, 5, 0, 1, 0xFFFF0000u, 0, 0, 0, 0, 0},
                                                               {50, 5, 0, 1, 0xFF00FF00u, 0, 1, 0, 0, 0},
                                                               {50, 40, 0, 1, 0x800000FFu, 0, 1, 1, 0, 0},
                                                               {10, 30, 0, 1, 0xFFFFFFFFu, 0, 0, 1, 0, 0}};
                             Draw(d, Primitive::kLineStrip, kFvfTLVertex, line);
                           },
                           WrongOp{0, StageState::kColorOp, kOpAdd}});
  cases.push_back(DrawCase{"16-bit target",
                           [](Device3D& d, const Textures& t) {
                             d.SetTexture(0, t.mArgb);
                             // The same draw as the plain alpha blend, but the target's format
                             // makes the comparison use the wider tolerance.
                             ImageQuad(d);
                           },
                           WrongOp{0, StageState::kColorOp, kOpAdd}, SurfaceFormat::Rgb565()});
  cases.push_back(DrawCase{"culling of strips",
                           [](Device3D& d, const Textures& t) {
                             d.SetTexture(0, t.mArgb);
                             // Corners from Quad run clockwise on the screen, so this mode keeps
                             // the first quad and the opposite one below must drop the second. The
                             // second lies inside the first, so it would show if it were drawn.
                             d.SetRenderState(RenderState::kCullMode, kCullCounterClockwise);
                             ImageQuad(d);
                             d.SetRenderState(RenderState::kCullMode, kCullClockwise);
                             Draw(d, Primitive::kTriangleStrip, kFvfTLVertex,
                                  Quad(20, 20, 40, 30, 0, 0, 1, 1, kShaded));
                           },
                           WrongOp{0, StageState::kColorOp, kOpAdd}});
  cases.push_back(DrawCase{"viewport and clear",
                           [](Device3D& d, const Textures& t) {
                             d.SetTexture(0, t.mArgb);
                             // The viewport lies inside the image quad, so the quad is cut on all
                             // four sides. The full viewport is put back at the end.
                             d.SetViewport(Viewport{8, 12, 40, 30, 0, 1});
                             d.Clear(0xFF336699u, 1, 0);
                             ImageQuad(d);
                             d.SetViewport(Viewport{0, 0, kSize, kSize, 0, 1});
                           },
                           WrongOp{0, StageState::kColorOp, kOpAdd}});
  return cases;
}

// A device that keeps one stage state at a wrong value whatever it is told:
// the deliberate fault the comparison must catch.
class WrongDevice : public Device3D {
 public:
  // The wrong value is set at once because many cases never touch that state themselves; without
  // this they would run with the right value left by Background.
  WrongDevice(Device3D& inner, const WrongOp& wrong) : mInner(inner), mWrong(wrong) {
    mInner.SetTextureStageState(mWrong.mStage, mWrong.mState, mWrong.mValue);
  }
  int32_t GetCaps(Soft3DCaps& out) override { return mInner.GetCaps(out); }
  int32_t EnumTextureFormats(std::vector<TexturePixelFormat>& out) override { return mInner.EnumTextureFormats(out); }
  int32_t SetRenderTarget(const SurfacePtr& target) override { return mInner.SetRenderTarget(target); }
  const SurfacePtr& GetRenderTarget() const override { return mInner.GetRenderTarget(); }
  int32_t SetViewport(const Viewport& viewport) override { return mInner.SetViewport(viewport); }
  const Viewport& GetViewport() const override { return mInner.GetViewport(); }
  int32_t Clear(uint32_t argb, float z, uint32_t stencil) override { return mInner.Clear(argb, z, stencil); }
  int32_t BeginScene() override { return mInner.BeginScene(); }
  int32_t EndScene() override { return mInner.EndScene(); }
  bool IsInScene() const override { return mInner.IsInScene(); }
  int32_t SetRenderState(RenderState state, uint32_t value) override { return mInner.SetRenderState(state, value); }
  uint32_t GetRenderState(RenderState state) const override { return mInner.GetRenderState(state); }
  int32_t SetTextureStageState(uint32_t stage, StageState state, uint32_t value) override {
    // Replaces the value only where both stage and state match. In the modulate case, for example,
    // kOpModulate for stage 0 reaches the inner device as kOpAdd, while its alpha operation passes
    // through unchanged.
    if (stage == mWrong.mStage && state == mWrong.mState) value = mWrong.mValue;
    return mInner.SetTextureStageState(stage, state, value);
  }
  uint32_t GetTextureStageState(uint32_t stage, StageState state) const override {
    return mInner.GetTextureStageState(stage, state);
  }
  int32_t SetTexture(uint32_t stage, const Soft3DTexturePtr& texture) override {
    return mInner.SetTexture(stage, texture);
  }
  const Soft3DTexture* GetTexture(uint32_t stage) const override { return mInner.GetTexture(stage); }
  int32_t SetTransform(TransformKind kind, const Matrix4& matrix) override { return mInner.SetTransform(kind, matrix); }
  int32_t GetTransform(TransformKind kind, Matrix4& out) override { return mInner.GetTransform(kind, out); }
  int32_t DrawPrimitive(Primitive type, uint32_t fvf, const void* vertices, uint32_t count) override {
    return mInner.DrawPrimitive(type, fvf, vertices, count);
  }
  void SetRecorder(Recorder recorder) override { mInner.SetRecorder(std::move(recorder)); }

 private:
  // Not owned: the wrapped device must outlive this one, as it does in Render, where the wrapper
  // lives for a single draw call.
  Device3D& mInner;
  WrongOp mWrong;
};

std::vector<uint32_t> Render(System3D& system, const DrawCase& c, const Textures& t, const WrongOp* wrong) {
  // A new target and device for each run, so neither pixels nor states of an earlier case can leak
  // into this one.
  SurfacePtr target = std::make_shared<DisplaySurface>(kSize, kSize, c.mFormat, SurfaceMemory::kVideo);
  std::unique_ptr<Device3D> device;
  EXPECT_EQ(system.CreateDevice(target, device), 0);
  std::vector<uint32_t> pixels;
  // EXPECT_EQ records the failure but does not stop the function, so a missing device ends here
  // with an empty result.
  if (device == nullptr) return pixels;
  EXPECT_EQ(device->BeginScene(), 0);
  Background(*device);
  // The background is already drawn by the real device, so only the case itself carries the fault.
  if (wrong != nullptr) {
    WrongDevice faulty(*device, *wrong);
    c.mDraw(faulty, t);
  } else {
    c.mDraw(*device, t);
  }
  EXPECT_EQ(device->EndScene(), 0);
  // Pixels are read only after the scene has ended, when batched draws have been sent. Pixel (x,
  // y) ends up at index y * 64 + x.
  for (int32_t y = 0; y < kSize; ++y)
    for (int32_t x = 0; x < kSize; ++x) pixels.push_back(target->ReadPixelXrgb(x, y));
  return pixels;
}

// The largest channel difference and where it is.
int32_t Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, std::string& where) {
  // Stays 0 when either image is empty, so a caller that expects a match has to compare the sizes
  // first.
  int32_t worst = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    for (int shift : {16, 8, 0}) {
      // The top byte is left out; only red, green and blue count. Both channels become signed
      // before the subtraction, as 3 - 5 would wrap in unsigned arithmetic.
      const int32_t d = std::abs(static_cast<int32_t>((a[i] >> shift) & 255u) -
                                 static_cast<int32_t>((b[i] >> shift) & 255u));
      // Strictly greater, so the first of several equally bad pixels is reported, and the text
      // stays as it was when the images are equal.
      if (d > worst) {
        worst = d;
        char text[96];
        // Index 130, for example, is pixel (2, 2), since 130 = 2 * 64 + 2.
        std::snprintf(text, sizeof(text), "(%d, %d): software %08X, OpenGL %08X", static_cast<int>(i % kSize),
                      static_cast<int>(i / kSize), a[i], b[i]);
        where = text;
      }
    }
  return worst;
}

class GlAgainstSoftware : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    mGl = GlTestContext::Make(error);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the system
    // without checking it again.
    ASSERT_NE(mGl, nullptr) << NoGlMessage(error);
    mTextures = MakeTextures(mSoft);
  }
  // Members are destroyed from the last to the first: the textures go before the OpenGL system,
  // and the software system that created them goes last.
  Soft3DSystem mSoft;
  std::unique_ptr<GlSystem> mGl;
  Textures mTextures;
};

TEST_F(GlAgainstSoftware, EveryDrawOfTheTableMatchesWithinTheTolerance) {
  for (const DrawCase& c : Table()) {
    SCOPED_TRACE(c.mName);
    const std::vector<uint32_t> soft = Render(mSoft, c, mTextures, nullptr);
    const std::vector<uint32_t> gl = Render(*mGl, c, mTextures, nullptr);
    ASSERT_EQ(gl.size(), soft.size());
    std::string where;
    const int32_t worst = Compare(soft, gl, where);
    EXPECT_LE(worst, c.mFormat.mBitCount == 16 ? kTolerance16 : kTolerance) << where;
  }
}

// Guards the tolerance of the test above: if it were wide enough to hide a wrong operation, this
// test would fail. An empty image counts as a difference of 0 and fails here as well.
TEST_F(GlAgainstSoftware, AWrongStageOperationIsCaught) {
  for (const DrawCase& c : Table()) {
    SCOPED_TRACE(c.mName);
    const std::vector<uint32_t> soft = Render(mSoft, c, mTextures, nullptr);
    const std::vector<uint32_t> wrong = Render(*mGl, c, mTextures, &c.mWrong);
    std::string where;
    EXPECT_GT(Compare(soft, wrong, where), c.mFormat.mBitCount == 16 ? kTolerance16 : kTolerance);
  }
}

TEST_F(GlAgainstSoftware, DrawsOfOneStateGoToTheCardAsOneCall) {
  SurfacePtr target = std::make_shared<DisplaySurface>(kSize, kSize, SurfaceFormat::Xrgb8888(), SurfaceMemory::kVideo);
  std::unique_ptr<Device3D> device;
  ASSERT_EQ(mGl->CreateDevice(target, device), 0);
  ASSERT_EQ(device->BeginScene(), 0);
  Background(*device);
  device->SetTexture(0, mTextures.mArgb);
  GlRenderer& renderer = mGl->GetRenderer();
  // Sends the background's quad before the count is taken, so it is not part of the differences
  // below.
  renderer.Flush();
  const uint64_t before = renderer.GetDrawCalls();
  // Strips, fans and lists of one state join one batch.
  for (int i = 0; i < 10; ++i) {
    ImageQuad(*device, kFvfTLVertex, i % 2 == 0 ? Primitive::kTriangleStrip : Primitive::kTriangleFan);
    ImageQuad(*device, kFvfTLVertex, Primitive::kTriangleList);
  }
  renderer.Flush();
  // All twenty quads count as one call, although strips, fans and lists alternate.
  EXPECT_EQ(renderer.GetDrawCalls() - before, 1u);
  // A change of blend, texture, stage operation or primitive class starts a new one.
  ImageQuad(*device);
  device->SetRenderState(RenderState::kDestBlend, kBlendOne);
  ImageQuad(*device);
  device->SetTexture(0, mTextures.mSecond);
  ImageQuad(*device);
  device->SetTextureStageState(0, StageState::kColorOp, kOpAdd);
  ImageQuad(*device);
  const std::vector<Vertex> line = {{5, 5, 0, 1, 0xFFFF0000u, 0, 0, 0, 0, 0}, {50, 5, 0, 1, 0xFF00FF00u, 0, 1, 0, 0, 0}};
  Draw(*device, Primitive::kLineStrip, kFvfTLVertex, line);
  renderer.Flush();
  // One call from before, then one each for the first quad, the new blend, the new texture, the
  // new operation and the line: 1 + 5 = 6. The first quad has the old state but follows a flush,
  // so it cannot join the earlier batch.
  EXPECT_EQ(renderer.GetDrawCalls() - before, 6u);
  // A texture changed in memory between two draws is sent again in between.
  ImageQuad(*device);
  TextureLock lock;
  ASSERT_EQ(mTextures.mSecond->Lock(lock), 0);
  // Pitch times height covers the whole texture. The quad drawn before the lock must still show
  // the old texels, so the two quads cannot share a call although no state differs: 6 + 2 = 8.
  std::memset(lock.mBits, 0xFF, static_cast<size_t>(lock.mPitch) * static_cast<size_t>(lock.mHeight));
  ASSERT_EQ(mTextures.mSecond->Unlock(), 0);
  ImageQuad(*device);
  // Ending the scene sends the last batch, so no separate flush is needed before the count.
  EXPECT_EQ(device->EndScene(), 0);
  EXPECT_EQ(renderer.GetDrawCalls() - before, 8u);
}

// The device works a draw's state out again only after a setting changed:
// settings changed, set again to the same value and changed back between the
// draws of one scene (viewport, blend, texture, stage operation, addressing)
// all reach the card in order.
TEST_F(GlAgainstSoftware, StatesChangedBetweenDrawsOfOneSceneMatch) {
  DrawCase changes{"changes between draws", [](Device3D& d, const Textures& t) {
    d.SetTexture(0, t.mArgb);
    d.SetRenderState(RenderState::kAlphaBlendEnable, 1);
    const auto quad = [&](float x, float y) {
      Draw(d, Primitive::kTriangleStrip, kFvfTLVertex, Quad(x, y, x + 20, y + 20, kU0, kV0, kU1, kV1, kShaded));
    };
    quad(2, 2);
    d.SetViewport(Viewport{10, 10, 30, 30, 0.0f, 1.0f});
    quad(4, 4);
    // Full size again: had the device kept the small viewport, the quad at (24, 2) would lose its
    // top and right parts.
    d.SetViewport(Viewport{0, 0, kSize, kSize, 0.0f, 1.0f});
    d.SetRenderState(RenderState::kDestBlend, kBlendOne);
    quad(24, 2);
    // The same value a second time: the quad after it must still be drawn additively.
    d.SetRenderState(RenderState::kDestBlend, kBlendOne);
    quad(30, 8);
    d.SetRenderState(RenderState::kDestBlend, kBlendInvSrcAlpha);
    quad(40, 2);
    d.SetTexture(0, t.mSecond);
    quad(2, 30);
    d.SetTexture(0, t.mArgb);
    d.SetTextureStageState(0, StageState::kColorOp, kOpAdd);
    quad(20, 30);
    d.SetTextureStageState(0, StageState::kColorOp, kOpModulate);
    d.SetTextureStageState(0, StageState::kAddressU, kAddressWrap);
    // Only the horizontal direction wraps; the vertical one is still clamped. Running from -0.5 to
    // 1.5 the texture repeats, which shows that the late change of addressing took effect.
    Draw(d, Primitive::kTriangleStrip, kFvfTLVertex, Quad(38, 30, 62, 54, -0.5f, kV0, 1.5f, kV1, kShaded));
  }, WrongOp{}};
  const std::vector<uint32_t> soft = Render(mSoft, changes, mTextures, nullptr);
  const std::vector<uint32_t> gl = Render(*mGl, changes, mTextures, nullptr);
  ASSERT_EQ(gl.size(), soft.size());
  std::string where;
  EXPECT_LE(Compare(soft, gl, where), kTolerance) << where;
}

// Batches index their vertices with 16 bits. A draw of more vertices than
// that reaches, and many draws that together pass it, still come out as the
// software device draws them: the quads at the end are where they belong.
TEST_F(GlAgainstSoftware, DrawsPastSixteenBitIndicesMatch) {
  DrawCase many{"many vertices",
                [](Device3D& d, const Textures& t) {
                  d.SetTexture(0, t.mArgb);
                  // 23000 triangles too thin to cover a pixel, then one quad.
                  std::vector<Vertex> list;
                  // 23000 triangles make 69000 vertices, more than the 65536 that 16 bits can
                  // number. The quad appended below starts at vertex 69000, which cut to 16 bits
                  // would be 3464, one of the thin triangles, and the quad would vanish.
                  for (int i = 0; i < 23000; ++i) {
                    const float x = static_cast<float>(i % 60);
                    // The triangle lies between 0.3 and 0.4 past a whole coordinate in both
                    // directions, so it holds no pixel centre and leaves no trace in the image.
                    list.push_back({x + 0.3f, 2.3f, 0, 1, 0xFFFF0000u, 0, 0, 0, 0, 0});
                    list.push_back({x + 0.3f, 2.4f, 0, 1, 0xFFFF0000u, 0, 0, 0, 0, 0});
                    list.push_back({x + 0.4f, 2.3f, 0, 1, 0xFFFF0000u, 0, 0, 0, 0, 0});
                  }
                  const std::vector<Vertex> quad =
                      StripToList(Quad(10, 20, 40, 50, kU0, kV0, kU1, kV1, kShaded, 0xFF302010u));
                  list.insert(list.end(), quad.begin(), quad.end());
                  Draw(d, Primitive::kTriangleList, kFvfTLVertex, list);
                  // 17000 small opaque quads of one state: one batch cannot hold them all.
                  d.SetRenderState(RenderState::kAlphaBlendEnable, 0);
                  for (int i = 0; i < 17000; ++i) {
                    // The quads cycle through 64 places, 16 across and 4 down: i = 17 gives x = 4
                    // and y = 4. Together they make 68000 vertices. As they are opaque, drawing a
                    // place again leaves the same pixels and rounding differences cannot add up.
                    const float x = static_cast<float>(i % 16) * 4.0f, y = static_cast<float>(i / 16 % 4) * 4.0f;
                    Draw(d, Primitive::kTriangleStrip, kFvfTLVertex,
                         Quad(x, 44 + y, x + 3, 47 + y, kU0, kV0, kU1, kV1, kWhite, 0));
                  }
                },
                WrongOp{0, StageState::kColorOp, kOpAdd}};
  const std::vector<uint32_t> soft = Render(mSoft, many, mTextures, nullptr);
  const std::vector<uint32_t> gl = Render(*mGl, many, mTextures, nullptr);
  ASSERT_EQ(gl.size(), soft.size());
  std::string where;
  EXPECT_LE(Compare(soft, gl, where), kTolerance) << where;
}

}  // namespace
}  // namespace Orvo::test

