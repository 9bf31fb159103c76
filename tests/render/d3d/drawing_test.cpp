/*
 * Draws through the display's 3D path and checks the outcome at three levels: the vertices and
 * states handed to the device, the pixels in the draw surface, and the errors kept when a device
 * call fails. Geometry tests hook a Recording to the device after Start3D, pixel tests compare
 * with colours that follow from the blend formulas, and error tests inject a fault into the
 * software 3D system just before the call under test. Tables of cases build a new fixture for each
 * entry, because blend state, open scene and stored errors carry over between draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "core/math/Transform2D.h"
#include "d3d_fixture.h"

namespace Orvo::test {
namespace {

using platform::DrawRecord;
using platform::Primitive;

struct Recording {
  // Needs a started 3D path, since it hooks the device itself. The callback holds this object's
  // address, so the object must not be copied or moved while the device can still draw.
  explicit Recording(D3DFixture& f) {
    f.D3D()->GetDevice()->SetRecorder([this](const DrawRecord& r) { mDraws.push_back(r); });
  }
  std::vector<DrawRecord> mDraws;
};

// A display 3D device with big textures: 640 x 480 is cut into 512 x 512 and
// 128 x 512.
D3DFixture& BigTextures(D3DFixture& f) {
  f.system.GetSettings().mCaps = {1024, 1024, 1, 1, 8, true};
  return f;
}

// The image is split at x = 512, and both quads put that edge at 10 + 512 - 0.5 = 521.5, so they
// meet with neither gap nor overlap. The half pixel is taken off so that texel centres fall on
// pixel centres.
TEST(D3DGeometry, BlitOfTwoPiecesDrawsTwoQuads) {
  D3DFixture f;
  BigTextures(f);
  ASSERT_EQ(f.Start3D(), RESULT_OK);
  auto image = MakeImage(f, 640, 480, 0xFF336699u);
  Recording rec(f);
  f.D3D()->Blit(image.get(), 0, 10.0f, 20.0f, IntRect(0, 0, 640, 480), gColorWhite);
  ASSERT_EQ(rec.mDraws.size(), 2u);
  const std::vector<TLVertex> a = RecordedVertices(rec.mDraws[0]), b = RecordedVertices(rec.mDraws[1]);
  ASSERT_EQ(rec.mDraws[0].mType, Primitive::kTriangleStrip);
  ASSERT_EQ(a.size(), 4u);
  // Strip order: top-left, bottom-left, top-right, bottom-right.
  EXPECT_FLOAT_EQ(a[0].x, 9.5f);
  EXPECT_FLOAT_EQ(a[0].y, 19.5f);
  EXPECT_FLOAT_EQ(a[1].y, 499.5f);
  EXPECT_FLOAT_EQ(a[2].x, 521.5f);
  // The image fills 480 of the texture's 512 rows, so v stops at 0.9375; u of the second piece
  // reaches 1 because its 128 columns are all used.
  EXPECT_FLOAT_EQ(a[3].v, 480.0f / 512.0f);
  EXPECT_EQ(a[0].diffuse, 0xFFFFFFFFu);
  EXPECT_EQ(a[0].specular, 0u);
  EXPECT_FLOAT_EQ(b[0].x, 521.5f);
  EXPECT_FLOAT_EQ(b[2].x, 649.5f);
  EXPECT_FLOAT_EQ(b[0].u, 0.0f);
  EXPECT_FLOAT_EQ(b[3].u, 1.0f);
  EXPECT_FLOAT_EQ(b[3].v, 480.0f / 512.0f);
  EXPECT_EQ(rec.mDraws[1].mTextures[0], image->GetTextureData()->mPieces[1].mTexture.get());
  EXPECT_EQ(rec.mDraws[1].mTextures[1], nullptr);
}

// A triangle that covers several pieces is cut at the piece borders, and each part goes out as a
// fan with that piece's own texture. An image held in one piece skips the cutting and is drawn as
// a plain list.
TEST(D3DGeometry, TrianglesAcrossPiecesAreDrawnAsFans) {
  D3DFixture f;
  BigTextures(f);
  ASSERT_EQ(f.Start3D(), RESULT_OK);
  auto wide = MakeImage(f, 640, 480, 0xFF336699u);
  auto small = MakeImage(f, 100, 100, 0xFF336699u);
  // u from 0.2 to 1.7 pieces: 0.16 to 1.36 of 1.25 pieces.
  const TexVertex tri[3] = {{0, 0, 0.16f, 0.1f, 0xFFFFFFFFu}, {50, 0, 1.36f, 0.1f, 0xFFFFFFFFu},
                            {0, 40, 0.16f, 0.5f, 0xFFFFFFFFu}};
  Recording rec(f);
  f.D3D()->DrawTriangles(wide.get(), tri, 1, 0, 0, 0);
  ASSERT_EQ(rec.mDraws.size(), 2u);
  for (const DrawRecord& r : rec.mDraws) EXPECT_EQ(r.mType, Primitive::kTriangleFan);
  EXPECT_EQ(rec.mDraws[0].mTextures[0], wide->GetTextureData()->mPieces[0].mTexture.get());
  EXPECT_EQ(rec.mDraws[1].mTextures[0], wide->GetTextureData()->mPieces[1].mTexture.get());
  // In the narrow last column u is rescaled to its texture: 0.7 pieces of 512
  // are 2.8 of its 128 texels' width, cut at 1.
  for (const TLVertex& v : RecordedVertices(rec.mDraws[1])) {
    EXPECT_GE(v.u, 0.0f);
    EXPECT_LE(v.u, 1.0f);
  }
  rec.mDraws.clear();
  // One piece: one list, u and v scaled by the image's share of its texture.
  f.D3D()->DrawTriangles(small.get(), tri, 1, 0, 3, 4);
  ASSERT_EQ(rec.mDraws.size(), 1u);
  EXPECT_EQ(rec.mDraws[0].mType, Primitive::kTriangleList);
  const std::vector<TLVertex> v = RecordedVertices(rec.mDraws[0]);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_FLOAT_EQ(v[1].x, 53.0f);
  EXPECT_FLOAT_EQ(v[2].y, 44.0f);
  // With one piece u is not cut: 1.36 * 100 / 128 = 1.0625 is passed on although it lies beyond
  // the texture's edge.
  EXPECT_FLOAT_EQ(v[1].u, 1.36f * 100.0f / 128.0f);
}

TEST(D3DGeometry, TriangleListsGoInBatchesOfAHundred) {
  D3DFixture f;
  ASSERT_EQ(f.Start3D(), RESULT_OK);
  auto image = MakeImage(f, 16, 16, 0xFFFFFFFFu);
  std::vector<TexVertex> tris(250 * 3, TexVertex(1, 1, 0, 0, 0xFFFFFFFFu));
  Recording rec(f);
  f.D3D()->DrawTriangles(image.get(), tris.data(), 250, 0, 0, 0);
  // The 250 triangles split into 100, 100 and 50. mCount is in vertices, three to a triangle,
  // hence 300 and 150.
  ASSERT_EQ(rec.mDraws.size(), 3u);
  EXPECT_EQ(rec.mDraws[0].mCount, 300u);
  EXPECT_EQ(rec.mDraws[2].mCount, 150u);
}

// Centred at 20, the 8-wide image covers 16 to 24. It lies within the first clip rectangle and
// stays a four-corner strip; the second rectangle ends at 22, so the quad is cut and sent as a
// fan.
TEST(D3DGeometry, MatrixBlitClipsOnlyWhenACornerIsOutside) {
  D3DFixture f;
  ASSERT_EQ(f.Start3D(), RESULT_OK);
  auto image = MakeImage(f, 8, 8, 0xFFFFFFFFu);
  Recording rec(f);
  Transform2D m;
  m.Translate(20, 20);
  const IntRect inside(0, 0, 64, 48), cutting(0, 0, 22, 48);
  f.D3D()->BlitMatrix(image.get(), &inside, gColorWhite, 0, IntRect(0, 0, 8, 8), m, 0, 0, true);
  f.D3D()->BlitMatrix(image.get(), &cutting, gColorWhite, 0, IntRect(0, 0, 8, 8), m, 0, 0, true);
  ASSERT_EQ(rec.mDraws.size(), 2u);
  EXPECT_EQ(rec.mDraws[0].mType, Primitive::kTriangleStrip);
  // Centred: the rectangle's centre on the origin, no half-pixel shift.
  EXPECT_FLOAT_EQ(RecordedVertices(rec.mDraws[0])[0].x, 16.0f);
  EXPECT_EQ(rec.mDraws[1].mType, Primitive::kTriangleFan);
  for (const TLVertex& v : RecordedVertices(rec.mDraws[1])) EXPECT_LE(v.x, 22.0f);
}

TEST(D3DGeometry, NothingDrawnCases) {
  D3DFixture f;
  ASSERT_EQ(f.Start3D(), RESULT_OK);
  Recording rec(f);
  const IntPoint two[2] = {{0, 0}, {10, 10}};
  f.D3D()->FillPolygon(nullptr, two, 2, gColorWhite, 0, 0, 0);
  EXPECT_TRUE(rec.mDraws.empty());
  // Draw mode 7 keeps the blend of the last mode.
  f.D3D()->FillRect(IntRect(0, 0, 2, 2), gColorWhite, 2);
  f.D3D()->FillRect(IntRect(0, 0, 2, 2), gColorWhite, 7);
  ASSERT_EQ(rec.mDraws.size(), 2u);
  EXPECT_EQ(rec.mDraws[1].mSrcBlend, platform::kBlendZero);
  EXPECT_EQ(rec.mDraws[1].mDestBlend, platform::kBlendSrcColor);
  // Minimised: no drawing and no error.
  f.D3D()->EndScene();
  f.services.mMinimized = true;
  auto image = MakeImage(f, 8, 8, 0xFFFFFFFFu);
  f.Screen()->Blit(image.get(), 0, 0, IntRect(0, 0, 8, 8), gColorWhite, 0);
  f.Screen()->FillRect(IntRect(0, 0, 8, 8), gColorWhite, 0);
  f.Screen()->DrawLine(0, 0, 5, 5, gColorWhite, 0);
  EXPECT_EQ(rec.mDraws.size(), 2u);
  EXPECT_EQ(gLast3DError, "");
}

// ---- pixels ----

TEST(D3DPixels, BlitMapsTexelsOneToOne) {
  for (const auto& format : {platform::SurfaceFormat::Xrgb8888(), platform::SurfaceFormat::Rgb565()}) {
    D3DFixture f(format);
    ASSERT_EQ(f.Start3D(), RESULT_OK);
    // The factors keep each channel within a byte: at most 19 * 12 = 228, 9 * 25 = 225 and 28 * 8
    // = 224. Neighbouring texels differ, so a shift by one pixel shows up.
    auto image = MakePatternImage(f, 20, 10, [](int32_t x, int32_t y) {
      return 0xFF000000u | static_cast<uint32_t>((x * 12) << 16 | (y * 25) << 8 | ((x + y) * 8));
    });
    // An exact match on the 32-bit target needs texels that keep eight bits per channel.
    image->SetTextureOptions(kTextureNever565);
    f.Screen()->Blit(image.get(), 3, 2, IntRect(0, 0, 20, 10), gColorWhite, 0);
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 64; ++x) {
        const bool inside = x >= 3 && x < 23 && y >= 2 && y < 12;
        uint32_t want = 0;
        if (inside) {
          const uint32_t argb = image->GetBits()[(y - 2) * 20 + (x - 3)];
          // A 565 target keeps the top bits.
          want = argb & 0xFFFFFFu;
          // The last texel, 0xE4E1E0, becomes 28, 56 and 28 in 5, 6 and 5 bits, which packs to
          // 0xE71C.
          if (format.mBitCount == 16) want = (argb >> 8 & 0xF800u) | (argb >> 5 & 0x7E0u) | (argb >> 3 & 0x1Fu);
        }
        ASSERT_EQ(f.Pixel(x, y) & (format.mBitCount == 16 ? 0xFFFFu : 0xFFFFFFu), want) << x << "," << y;
      }
  }
}

struct ModeCase {
  int32_t mode;
  RgbaColor color;
  uint32_t expected;
};

// The expected values use alpha 128 / 255, about 0.502. Mode 0, red: 200 * 0.502 + 100 * 0.498 =
// 150, 0x96. Mode 1 keeps the whole destination: 100 + 100.4 gives 200, 0xC8. Mode 2 ignores
// alpha: 200 * 100 / 255 = 78, 0x4E, and mode 3 doubles that before rounding, to 157, 0x9D.
TEST(D3DPixels, DrawModes) {
  // Destination (100, 150, 200); texture (200, 100, 50) with alpha 128.
  const ModeCase cases[] = {
      {0, gColorWhite, 0x967D7Du},            // alpha-blended
      {1, gColorWhite, 0xC8C8E1u},            // weighted by alpha, added
      {2, gColorWhite, 0x4E3B27u},            // destination x source
      {3, gColorWhite, 0x9D764Eu},            // twice destination x source
      {4, RgbaColor(255, 128, 0), 0xB26B64u}, // the vertex colour (squared by the stage), alpha-blended
      {5, RgbaColor(255, 128, 0), 0xE4B6C8u}, // the same, added
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    D3DFixture f;
    ASSERT_EQ(f.Start3D(), RESULT_OK);
    auto image = MakeImage(f, 8, 8, 0x80C86432u);
    f.Screen()->FillRect(IntRect(0, 0, 64, 48), RgbaColor(100, 150, 200), 0);
    // Modes 4 and 5 ignore the texture's colour but keep its alpha. Green 128 squared is 128 * 128
    // / 255 = 64; mode 4 blends it to 64 * 0.502 + 150 * 0.498 = 107, 0x6B, and mode 5 adds 64 *
    // 0.502 to 150, giving 182, 0xB6.
    f.Screen()->Blit(image.get(), 4, 4, IntRect(0, 0, 8, 8), c.color, c.mode);
    EXPECT_EQ(f.Pixel(6, 6), c.expected);
    EXPECT_EQ(f.Pixel(2, 2), 0x6496C8u);
  }
}

TEST(D3DPixels, FillsLinesAndPolygonsCoverTheirPixels) {
  D3DFixture f;
  ASSERT_EQ(f.Start3D(), RESULT_OK);
  DDImage& screen = *f.Screen();
  screen.FillRect(IntRect(2, 3, 4, 5), RgbaColor(255, 0, 0), 0);
  int32_t red = 0;
  // Counting over the whole surface also catches red pixels outside the rectangle; 4 * 5 = 20 are
  // wanted.
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 64; ++x) red += f.Pixel(x, y) == 0xFF0000u;
  EXPECT_EQ(red, 20);
  EXPECT_EQ(f.Pixel(2, 3), 0xFF0000u);
  EXPECT_EQ(f.Pixel(5, 7), 0xFF0000u);
  // Lines include their end pixel.
  screen.DrawLine(10, 10, 20, 10, RgbaColor(0, 255, 0), 0);
  for (int32_t x = 10; x <= 20; ++x) EXPECT_EQ(f.Pixel(x, 10), 0x00FF00u) << x;
  EXPECT_EQ(f.Pixel(21, 10), 0u);
  EXPECT_EQ(f.Pixel(9, 10), 0u);
  screen.DrawLineAA(30, 20, 30, 25, RgbaColor(0, 0, 255), 0);
  for (int32_t y = 20; y <= 25; ++y) EXPECT_EQ(f.Pixel(30, y), 0x0000FFu) << y;
  // A polygon of integer points, clipped: the pixel centres inside by the
  // top-left rule.
  const IntPoint square[4] = {{40, 30}, {50, 30}, {50, 40}, {40, 40}};
  EXPECT_TRUE(screen.FillPolygon(square, 4, IntRect(0, 0, 45, 48), RgbaColor(255, 255, 0), 0, 0.0f, 0.0f));
  EXPECT_EQ(f.Pixel(40, 30), 0xFFFF00u);
  EXPECT_EQ(f.Pixel(44, 39), 0xFFFF00u);
  EXPECT_EQ(f.Pixel(45, 35), 0u) << "clipped";
  EXPECT_EQ(f.Pixel(40, 40), 0u) << "bottom edge";
}

TEST(D3DPixels, TwoTextures) {
  struct Case {
    int32_t combine;
    uint32_t expected;
  };
  // First image (200, 100, 50), second (100, 200, 255), both opaque.
  for (const Case& c : {Case{0, 0x64C8FFu}, Case{2, 0x4E4E32u}, Case{1, 0xFFFFFFu}}) {
    SCOPED_TRACE(c.combine);
    D3DFixture f;
    ASSERT_EQ(f.Start3D(), RESULT_OK);
    auto first = MakeImage(f, 8, 8, 0xFFC86432u);
    auto second = MakeImage(f, 4, 4, 0xFF64C8FFu);
    first->SetTextureOptions(kTextureNever565);
    second->SetTextureOptions(kTextureNever565);
    f.Screen()->BlitTwoTextures(first.get(), 2, 2, IntRect(0, 0, 8, 8), gColorWhite, 0, second.get(), 0, 0, 1, 1,
                                c.combine);
    EXPECT_EQ(f.Pixel(5, 5), c.expected);
    EXPECT_EQ(f.Pixel(1, 1), 0u);
  }
  // Triangles: combine mode 3 adds signed.
  D3DFixture f;
  ASSERT_EQ(f.Start3D(), RESULT_OK);
  auto first = MakeImage(f, 8, 8, 0xFFC86432u);
  auto second = MakeImage(f, 4, 4, 0xFF64C8FFu);
  first->SetTextureOptions(kTextureNever565);
  second->SetTextureOptions(kTextureNever565);
  const TwoTextureVertex tri[3] = {{0, 0, 0, 0, 0xFFFFFFFFu, 0, 0, 0},
                                   {40, 0, 1, 0, 0xFFFFFFFFu, 0, 1, 0},
                                   {0, 40, 0, 1, 0xFFFFFFFFu, 0, 0, 1}};
  f.Screen()->DrawTrianglesTwoTextures(first.get(), tri, 1, IntRect(0, 0, 64, 48), gColorWhite, 0, 0, 0, false,
                                       second.get(), 3);
  // Signed addition takes off 128: 200 + 100 - 128 = 172, 0xAC, and for blue 50 + 255 - 128 = 177,
  // 0xB1.
  EXPECT_EQ(f.Pixel(5, 5), 0xACACB1u);
  // What is drawn after them in the same scene keeps its own colours: the
  // second stage does not linger (it used to paint later images white).
  for (int32_t combine : {0, 3}) {
    SCOPED_TRACE(combine);
    if (combine == 0) {
      f.Screen()->BlitTwoTextures(first.get(), 2, 2, IntRect(0, 0, 8, 8), gColorWhite, 0, second.get(), 0, 0, 1, 1, 0);
    } else {
      f.Screen()->DrawTrianglesTwoTextures(first.get(), tri, 1, IntRect(0, 0, 64, 48), gColorWhite, 0, 0, 0, false,
                                           second.get(), combine);
    }
    // Placed clear of both shapes above, so the pixel shows this image's colour and nothing left
    // from them.
    f.Screen()->Blit(first.get(), 50, 30, IntRect(0, 0, 8, 8), gColorWhite, 0);
    EXPECT_EQ(f.Pixel(53, 33), 0xC86432u);
  }
  // Off the 3D path these draw nothing, and the drawn flag is still set.
  D3DFixture plain;
  ASSERT_EQ(plain.driver->StartDisplay(nullptr, true), RESULT_OK);
  auto texture = MakeImage(plain, 8, 8, 0xFFC86432u);
  plain.Screen()->DrawTrianglesTwoTextures(texture.get(), tri, 1, IntRect(0, 0, 64, 48), gColorWhite, 0, 0, 0, false,
                                           texture.get(), 0);
  EXPECT_TRUE(texture->IsDrawn());
  EXPECT_EQ(plain.Pixel(5, 5), 0u);
}

TEST(D3DPixels, RotatedStretchedAndMirroredBlits) {
  D3DFixture f;
  ASSERT_EQ(f.Start3D(), RESULT_OK);
  auto image = MakePatternImage(f, 4, 2, [](int32_t x, int32_t) { return x == 0 ? 0xFFFF0000u : 0xFF0000FFu; });
  DDImage& screen = *f.Screen();
  const IntRect all(0, 0, 64, 48);
  // Four columns wide and mirrored: source column c lands at x = 13 - c, which puts the red column
  // 0 at 13.
  screen.BlitMirror(image.get(), 10, 10, IntRect(0, 0, 4, 2), gColorWhite, 0);
  EXPECT_EQ(f.Pixel(13, 10), 0xFF0000u);
  EXPECT_EQ(f.Pixel(10, 10), 0x0000FFu);
  screen.StretchBlit(image.get(), IntRect(20, 10, 8, 4), IntRect(0, 0, 4, 2), all, gColorWhite, 0, true);
  EXPECT_EQ(f.Pixel(20, 13), 0xFF0000u);
  EXPECT_EQ(f.Pixel(27, 10), 0x0000FFu);
  screen.StretchBlitMirror(image.get(), IntRect(30, 10, 8, 4), IntRect(0, 0, 4, 2), all, gColorWhite, 0, false);
  EXPECT_EQ(f.Pixel(37, 11), 0xFF0000u);
  // A quarter turn about the top-left corner: the red column ends up on top,
  // running from the origin to the left.
  screen.BlitRotated(image.get(), 50, 30, IntRect(0, 0, 4, 2), all, gColorWhite, 0, std::numbers::pi / 2, 0, 0);
  // The turn points the image's x axis up the screen: column 0 lands on row 29 and column 2 on row
  // 27.
  EXPECT_EQ(f.Pixel(50, 29), 0xFF0000u);
  EXPECT_EQ(f.Pixel(50, 27), 0x0000FFu);
  // Fractional and clipped: through the matrix with the clip rectangle.
  screen.BlitFloat(image.get(), 5.0f, 40.0f, IntRect(0, 0, 4, 2), IntRect(0, 0, 7, 48), gColorWhite, 0);
  EXPECT_EQ(f.Pixel(5, 40), 0xFF0000u);
  EXPECT_EQ(f.Pixel(6, 41), 0x0000FFu);
  EXPECT_EQ(f.Pixel(7, 40), 0u);
}

// An error goes through three stages: the failing call stores its text in the global and in the
// settings, drawing stays on the 3D path until the next Present, and that Present returns false
// and switches the path off. After it the same calls draw in software.
TEST(D3DErrors, AnErrorIsStoredAndTurnsThe3DPathOffAtThePresent) {
  D3DFixture f;
  ASSERT_EQ(f.Start3D(), RESULT_OK);
  auto image = MakeImage(f, 8, 8, 0xFFFFFFFFu);
  f.system.GetFaults().Inject(platform::Soft3DCall::kDrawPrimitive, platform::kSoft3DInvalidCall);
  f.Screen()->Blit(image.get(), 0, 0, IntRect(0, 0, 8, 8), gColorWhite, 0);
  EXPECT_EQ(gLast3DError, "DrawPrimitive (Tri) 1: D3DERR_INVALIDCALL");
  EXPECT_EQ(f.services.mSettings["Test3D\\RuntimeError"], "DrawPrimitive (Tri) 1: D3DERR_INVALIDCALL");
  // The operation carries on with its next part; later calls draw.
  f.Screen()->FillRect(IntRect(0, 0, 2, 2), RgbaColor(255, 0, 0), 0);
  EXPECT_EQ(f.Pixel(1, 1), 0xFF0000u);
  EXPECT_FALSE(f.driver->Present(nullptr));
  EXPECT_FALSE(f.driver->Is3DPath());
  EXPECT_FALSE(f.Screen()->IsOn3DPath());
  // Software drawing from now on, and presenting works.
  f.Screen()->FillRect(IntRect(0, 0, 2, 2), RgbaColor(0, 255, 0), 0);
  EXPECT_EQ(f.Pixel(1, 1), 0x00FE00u) << "the surface fill's arithmetic";
  EXPECT_TRUE(f.driver->Present(nullptr));
}

TEST(D3DErrors, SetUpAndSceneFailures) {
  struct Case {
    platform::Soft3DCall call;
    const char* text;
  };
  // A step without a name still leaves its separator, so the caps failure reads as two colons in a
  // row after the prefix.
  for (const Case& c : {Case{platform::Soft3DCall::kQuerySurface, "Query DrawSurface: DDERR_GENERIC"},
                        Case{platform::Soft3DCall::kQueryInterface, "QueryInterface IID_IDirect3D7: DDERR_GENERIC"},
                        Case{platform::Soft3DCall::kCreateDevice, "CreateDevice IID_IDirect3DHALDevice: DDERR_GENERIC"},
                        Case{platform::Soft3DCall::kGetCaps, ": DDERR_GENERIC"}}) {
    D3DFixture f;
    f.system.GetFaults().Inject(c.call, platform::kDisplayGenericError);
    EXPECT_EQ(f.Start3D(), RESULT_3D_FAIL);
    EXPECT_EQ(f.driver->GetLastError(), std::string("3D init error: ") + c.text);
  }
  D3DFixture f;
  ASSERT_EQ(f.Start3D(), RESULT_OK);
  auto image = MakeImage(f, 8, 8, 0xFFFFFFFFu);
  f.system.GetFaults().Inject(platform::Soft3DCall::kSetRenderTarget, platform::kDisplaySurfaceLost);
  // The first fill fails to set the target, so it draws nothing and raises the flag. The next one
  // tries again, succeeds and clears it, without a Present between them.
  f.Screen()->FillRect(IntRect(0, 0, 2, 2), RgbaColor(255, 0, 0), 0);
  EXPECT_TRUE(gD3DRenderTargetFailed);
  EXPECT_EQ(f.Pixel(1, 1), 0u);
  f.Screen()->FillRect(IntRect(0, 0, 2, 2), RgbaColor(255, 0, 0), 0);
  EXPECT_FALSE(gD3DRenderTargetFailed);
  EXPECT_EQ(f.Pixel(1, 1), 0xFF0000u);
  // Texture steps are recorded too.
  auto other = MakeImage(f, 8, 8, 0xFFFFFFFFu);
  f.system.GetFaults().Inject(platform::Soft3DCall::kLockTexture, platform::kDisplaySurfaceBusy);
  f.Screen()->Blit(other.get(), 0, 0, IntRect(0, 0, 8, 8), gColorWhite, 0);
  EXPECT_EQ(gLast3DError, "Lock Texture: DDERR_SURFACEBUSY");
  f.system.GetFaults().Inject(platform::Soft3DCall::kSetTexture, platform::kSoft3DInvalidCall);
  // Lines carry no texture, so the call that fails is the one that clears the texture.
  f.Screen()->DrawLine(0, 0, 3, 3, gColorWhite, 0);
  EXPECT_EQ(gLast3DError, "SetTexture NULL: D3DERR_INVALIDCALL");
}

TEST(D3DErrors, EveryDrawingStepHasItsText) {
  struct Case {
    const char* text;
    platform::Soft3DCall call;
    // Number of matching calls let through before the fault strikes. The second-stage case passes
    // 1, because the blit binds its own image first.
    int32_t skip;
    std::function<void(D3DFixture&, DDImage*, DDImage*)> draw;
  };
  const IntRect all(0, 0, 64, 48);
  const TexVertex tri[3] = {{0, 0, 0.1f, 0.1f, 0xFFFFFFFFu}, {20, 0, 0.9f, 0.1f, 0xFFFFFFFFu},
                            {0, 20, 0.1f, 0.9f, 0xFFFFFFFFu}};
  const IntPoint square[4] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}};
  using platform::Soft3DCall;
  const Case cases[] = {
      {"DrawPrimitive (Tri) 1", Soft3DCall::kDrawPrimitive, 0,
       [](D3DFixture& f, DDImage* small, DDImage*) { f.Screen()->Blit(small, 0, 0, IntRect(0, 0, 8, 8), gColorWhite, 0); }},
      {"DrawPrimitive (Tri) 2", Soft3DCall::kDrawPrimitive, 0,
       [](D3DFixture& f, DDImage* small, DDImage*) {
         // The 4 x 4 clip cuts the 8 x 8 image, whereas the rotated blit of the next case stays
         // inside its clip, so the two fail at different draw calls.
         f.Screen()->BlitFloat(small, 0.5f, 0.5f, IntRect(0, 0, 8, 8), IntRect(0, 0, 4, 4), gColorWhite, 0);
       }},
      {"DrawPrimitive (Tri) 3", Soft3DCall::kDrawPrimitive, 0,
       [&](D3DFixture& f, DDImage* small, DDImage*) {
         f.Screen()->BlitRotated(small, 10, 10, IntRect(0, 0, 8, 8), all, gColorWhite, 0, 0.2, 4, 4);
       }},
      {"DrawPrimitive (Tri) 4", Soft3DCall::kDrawPrimitive, 0,
       [&](D3DFixture& f, DDImage*, DDImage* wide) { f.D3D()->DrawTriangles(wide, tri, 1, 0, 0, 0); }},
      {"DrawPrimitive (TriList)", Soft3DCall::kDrawPrimitive, 0,
       [&](D3DFixture& f, DDImage* small, DDImage*) { f.D3D()->DrawTriangles(small, tri, 1, 0, 0, 0); }},
      {"DrawPrimitive (Line)", Soft3DCall::kDrawPrimitive, 0,
       [](D3DFixture& f, DDImage*, DDImage*) { f.Screen()->DrawLine(1, 1, 5, 7, gColorWhite, 0); }},
      {"DrawPrimitive (Rect)", Soft3DCall::kDrawPrimitive, 0,
       [](D3DFixture& f, DDImage*, DDImage*) { f.Screen()->FillRect(IntRect(1, 1, 5, 5), gColorWhite, 0); }},
      {"DrawPrimitive (FillPoly)", Soft3DCall::kDrawPrimitive, 0,
       [&](D3DFixture& f, DDImage*, DDImage*) { f.D3D()->FillPolygon(nullptr, square, 4, gColorWhite, 0, 0, 0); }},
      {"SetTexture gTexture", Soft3DCall::kSetTexture, 0,
       [](D3DFixture& f, DDImage* small, DDImage*) { f.Screen()->Blit(small, 0, 0, IntRect(0, 0, 8, 8), gColorWhite, 0); }},
      {"SetTexture2 0", Soft3DCall::kSetTexture, 1,
       [](D3DFixture& f, DDImage* small, DDImage*) { f.Screen()->Blit(small, 0, 0, IntRect(0, 0, 8, 8), gColorWhite, 0); }},
      {"Texture Unlock", Soft3DCall::kUnlockTexture, 0,
       [](D3DFixture& f, DDImage* small, DDImage*) { small->BitsChanged(); f.Screen()->Blit(small, 0, 0, IntRect(0, 0, 8, 8), gColorWhite, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    D3DFixture f;
    BigTextures(f);
    ASSERT_EQ(f.Start3D(), RESULT_OK);
    auto small = MakeImage(f, 8, 8, 0xFFFFFFFFu);
    auto wide = MakeImage(f, 640, 20, 0xFFFFFFFFu);
    // Textures are made and the scene is opened before the fault is set, so that set-up calls
    // cannot use it up. BitsChanged in the unlock case then brings the upload back.
    f.D3D()->EnsureTextures(small.get());
    f.D3D()->EnsureTextures(wide.get());
    ASSERT_TRUE(f.D3D()->BeginScene());
    f.system.GetFaults().Inject(c.call, platform::kSoft3DInvalidCall, 1, c.skip);
    c.draw(f, small.get(), wide.get());
    EXPECT_EQ(gLast3DError, std::string(c.text) + ": D3DERR_INVALIDCALL");
  }
}

TEST(D3DMatrices, SetAndResetReachTheDevice) {
  D3DFixture f;
  ASSERT_EQ(f.Start3D(), RESULT_OK);
  auto image = MakeImage(f, 8, 8, 0xFFFFFFFFu);
  float world[16] = {}, projection[16] = {}, view[16] = {};
  world[0] = 2.0f;
  // Setting the matrices also turns the depth test on; resetting restores the identity, where m[0]
  // is 1, and turns it off again.
  image->SetMatrices(world, projection, view);
  platform::Matrix4 m;
  f.D3D()->GetDevice()->GetTransform(platform::TransformKind::kWorld, m);
  EXPECT_EQ(m[0], 2.0f);
  EXPECT_EQ(f.D3D()->GetDevice()->GetRenderState(platform::RenderState::kZEnable), 1u);
  image->ResetMatrices();
  f.D3D()->GetDevice()->GetTransform(platform::TransformKind::kWorld, m);
  EXPECT_EQ(m[0], 1.0f);
  EXPECT_EQ(f.D3D()->GetDevice()->GetRenderState(platform::RenderState::kZEnable), 0u);
  // A null matrix is reported in a message box naming the argument. The caption is empty, so the
  // fake's joined caption and text begin with the bar.
  image->SetMatrices(world, nullptr, view);
  ASSERT_EQ(f.services.mMessages.size(), 1u);
  EXPECT_EQ(f.services.mMessages[0], "|matProj");
}

}  // namespace
}  // namespace Orvo::test
