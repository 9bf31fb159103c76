/*
 * Checks how an image is cut into power-of-two texture pieces and how those pieces are filled,
 * looked up, read back and released. The first tests drive the size and layout arithmetic alone,
 * with device limits set through globals that a guard object resets. The later ones start a 3D
 * device on a software fixture, change its settings or inject faults, then let EnsureTextures
 * build textures and inspect the grid attached to the image. Limits and the format mask are
 * process-wide state, so settings must be in place before Start3D or Layout runs.
 */
#include <gtest/gtest.h>

#include "d3d_fixture.h"
#include "render/d3d/D3DTextureGrid.h"

namespace Orvo::test {
namespace {

// Device limits for one test, restored afterwards.
struct Limits {
  // One maximum and one minimum serve both axes, so a test using this guard cannot tell a width
  // limit from a height limit; the device test below covers unequal ones.
  Limits(int32_t maximum, int32_t minimum, int32_t aspect) {
    gMaxTextureWidth = gMaxTextureHeight = maximum;
    gMinTextureWidth = gMinTextureHeight = minimum;
    gMaxTextureAspect = aspect;
  }
  // The object saves no earlier values, so it relies on ResetTextureLimits and does not bring back
  // the limits of an enclosing guard. As a destructor it also runs when a failed ASSERT returns
  // early.
  ~Limits() { ResetTextureLimits(); }
};

TEST(TextureGrid, PieceSizeTable) {
  const Limits limits(1024, 1, 65536);
  // The inexact choice is neither plain rounding up nor down: 300 gives 256, 400 drops to 128, yet
  // 480 rises to 512. Zero still yields a usable size of 1.
  const std::pair<int32_t, int32_t> cases[] = {{100, 128}, {300, 256}, {400, 128}, {480, 512},  {640, 512},
                                               {768, 512}, {800, 256}, {1000, 1024}, {0, 1}, {1, 1}};
  for (const auto& [size, piece] : cases) {
    int32_t w = size, h = size;
    ChooseTextureSize(w, h, false, 0);
    EXPECT_EQ(w, piece) << size;
    EXPECT_EQ(h, piece) << size;
  }
  int32_t w = 300, h = 100;
  ChooseTextureSize(w, h, true, 0);
  EXPECT_EQ(w, 512) << "exact: the next power of two";
  // Both sizes are in-out arguments and the previous call overwrote them, so they are set again.
  w = 300;
  h = 100;
  ChooseTextureSize(w, h, false, kTexturePowerOfTwoPieces);
  EXPECT_EQ(w, 512);
  // Starts from the sizes the last call left behind; with this flag the outcome is 64 x 64
  // whatever comes in.
  ChooseTextureSize(w, h, false, kTextureFixed64Pieces);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 64);
  w = 2000;
  h = 10;
  ChooseTextureSize(w, h, true, 0);
  EXPECT_EQ(w, 1024) << "the maximum";
  EXPECT_EQ(h, 16);
}

// The shorter side is raised until the ratio fits, rather than the longer one being cut. With a
// limit of 4, a width of 1024 forces the height to 1024 / 4 = 256, well above the minimum of 8. In
// the second call 100 rounds up to 128, which forces the width to 128 / 4 = 32.
TEST(TextureGrid, AspectLimitAndMinimum) {
  const Limits limits(1024, 8, 4);
  int32_t w = 1024, h = 1;
  ChooseTextureSize(w, h, true, 0);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 256);
  w = 1;
  h = 100;
  ChooseTextureSize(w, h, true, 0);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 128);
}

// The piece size and the column and row counts describe the regular grid; the pieces list holds
// each texture's real size, which can be smaller in the last column or row.
struct LayoutCase {
  const char* name;
  int32_t maximum, minimum, aspect;
  int32_t width, height;
  int32_t pieceWidth, pieceHeight, columns, rows;
  std::vector<std::pair<int32_t, int32_t>> pieces;
};

TEST(TextureGrid, Layouts) {
  // The last piece shrinks to what is left, then limits apply. 640 leaves 640 - 512 = 128 columns,
  // and 768 leaves 256 rows. With aspect 2 a 1024 x 256 piece is too flat, so its height returns
  // to 512. With 64 as both limits, the remainders 36 and 6 of 100 x 70 still take full 64-texel
  // pieces.
  const LayoutCase cases[] = {
      {"640 x 480", 1024, 1, 8, 640, 480, 512, 512, 2, 1, {{512, 512}, {128, 512}}},
      {"1024 x 768", 1024, 1, 8, 1024, 768, 1024, 512, 1, 2, {{1024, 512}, {1024, 256}}},
      {"1024 x 768, aspect 2", 1024, 1, 2, 1024, 768, 1024, 512, 1, 2, {{1024, 512}, {1024, 512}}},
      {"no limits reported", 64, 64, 1, 100, 70, 64, 64, 2, 2, {{64, 64}, {64, 64}, {64, 64}, {64, 64}}},
      {"one pixel wide", 1024, 16, 65536, 1, 20, 16, 32, 1, 1, {{16, 32}}},
      {"small", 1024, 1, 65536, 100, 30, 128, 32, 1, 1, {{128, 32}}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Limits limits(c.maximum, c.minimum, c.aspect);
    TextureGrid grid;
    grid.Layout(c.width, c.height, 0);
    EXPECT_EQ(grid.mPieceWidth, c.pieceWidth);
    EXPECT_EQ(grid.mPieceHeight, c.pieceHeight);
    EXPECT_EQ(grid.mColumns, c.columns);
    EXPECT_EQ(grid.mRows, c.rows);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the same
    // counter.
    ASSERT_EQ(grid.mPieces.size(), c.pieces.size());
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      EXPECT_EQ(grid.mPieces[i].mWidth, c.pieces[i].first) << i;
      EXPECT_EQ(grid.mPieces[i].mHeight, c.pieces[i].second) << i;
    }
    // Measured in regular pieces, not in the smaller last one: 640 / 512 = 1.25.
    EXPECT_FLOAT_EQ(grid.mWidthInPieces, static_cast<float>(c.width) / static_cast<float>(c.pieceWidth));
    EXPECT_FLOAT_EQ(grid.mHeightInPieces, static_cast<float>(c.height) / static_cast<float>(c.pieceHeight));
  }
}

TEST(TextureGrid, GetPieceCutsAtPieceEdges) {
  const Limits limits(1024, 1, 8);
  TextureGrid grid;
  grid.Layout(640, 480, 0);
  int32_t w = 640, h = 480;
  float u0, v0, u1, v1;
  // The offset is passed row first, then column. The size goes in as the wanted area and comes
  // back cut to what the found piece holds, here 640 down to 512.
  grid.GetPiece(0, 0, w, h, u0, v0, u1, v1);
  EXPECT_EQ(w, 512);
  EXPECT_EQ(h, 480);
  EXPECT_FLOAT_EQ(v1, 480.0f / 512.0f);
  w = 128;
  h = 480;
  // Column 512 is the first of the second piece. Coordinates are fractions of that piece's own
  // width, so 128 texels out of 128 reach 1.0.
  grid.GetPiece(0, 512, w, h, u0, v0, u1, v1);
  EXPECT_EQ(w, 128);
  EXPECT_FLOAT_EQ(u0, 0.0f);
  EXPECT_FLOAT_EQ(u1, 1.0f);
  w = 10;
  h = 10;
  // Column 600 lies 600 - 512 = 88 texels into the second piece, hence 88 / 128.
  grid.GetPiece(5, 600, w, h, u0, v0, u1, v1);
  EXPECT_FLOAT_EQ(u0, 88.0f / 128.0f);
  EXPECT_FLOAT_EQ(v0, 5.0f / 512.0f);
  w = 10;
  h = 10;
  // Row 600 is past the single 512-high row of pieces. A failed lookup also zeroes the width, so a
  // caller's loop must not advance by it.
  EXPECT_EQ(grid.GetPiece(600, 100, w, h, u0, v0, u1, v1), nullptr) << "outside the grid";
  EXPECT_EQ(w, 0);
}

// A one-piece image takes a short way to its piece; its first piece looks
// the same in a two-piece image, which takes the general way.
TEST(TextureGrid, OnePieceMatchesTheGeneralLookup) {
  const Limits limits(1024, 1, 65536);
  TextureGrid single, wide;
  single.Layout(50, 50, kTextureFixed64Pieces);
  wide.Layout(100, 50, kTextureFixed64Pieces);
  ASSERT_EQ(single.mColumns * single.mRows, 1);
  ASSERT_EQ(wide.mColumns, 2);
  struct Ask {
    int32_t x, y, w, h;
  };
  // Limits come from the 64-texel piece, not the 50-pixel image: from column 20 a width of 100 is
  // cut to 44, and row 63 is still inside with one row left. Integer division turns -1 / 64 into
  // 0, so division alone cannot tell column -1 from column 0.
  const Ask asks[] = {{0, 0, 50, 50}, {7, 3, 10, 20}, {49, 49, 1, 1}, {20, 0, 100, 100}, {0, 63, 5, 5}, {-1, 0, 5, 5}};
  for (const Ask& a : asks) {
    int32_t w1 = a.w, h1 = a.h, w2 = a.w, h2 = a.h;
    // Zeroed so that coordinates a failed lookup leaves untouched still compare equal; the
    // comparison below is exact, without float tolerance.
    float s[4] = {}, g[4] = {};
    const TexturePiece* p1 = single.GetPiece(a.y, a.x, w1, h1, s[0], s[1], s[2], s[3]);
    const TexturePiece* p2 = wide.GetPiece(a.y, a.x, w2, h2, g[0], g[1], g[2], g[3]);
    EXPECT_EQ(p1 == nullptr, p2 == nullptr) << a.x << "," << a.y;
    EXPECT_EQ(w1, w2) << a.x << "," << a.y;
    EXPECT_EQ(h1, h2) << a.x << "," << a.y;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s[i], g[i]) << a.x << "," << a.y << " coordinate " << i;
  }
}

TEST(TextureGrid, DeviceLimitsAndFormats) {
  {
    D3DFixture f;
    // A zero maximum width counts as no limits reported, and the grid falls back to square
    // 64-texel pieces.
    f.system.GetSettings().mCaps.mMaxTextureWidth = 0;
    ASSERT_EQ(f.Start3D(), RESULT_OK);
    EXPECT_EQ(gMaxTextureWidth, 64);
    EXPECT_EQ(gMinTextureWidth, 64);
    EXPECT_EQ(gMaxTextureAspect, 1);
  }
  {
    D3DFixture f;
    // Large maxima are capped at 1024, a zero minimum becomes 1 while the reported 2 is kept, and
    // a zero aspect becomes 65536, which no pair of sizes up to 1024 can exceed.
    f.system.GetSettings().mCaps = {4096, 2048, 0, 2, 0, false};
    ASSERT_EQ(f.Start3D(), RESULT_OK);
    EXPECT_EQ(gMaxTextureWidth, 1024);
    EXPECT_EQ(gMaxTextureHeight, 1024);
    EXPECT_EQ(gMinTextureWidth, 1);
    EXPECT_EQ(gMinTextureHeight, 2);
    EXPECT_EQ(gMaxTextureAspect, 65536);
    EXPECT_EQ(gTextureFormats, kTextureA8R8G8B8 | kTextureA4R4G4B4 | kTextureR5G6B5) << "no alpha palettes";
  }
  EXPECT_EQ(ClassifyTexturePixelFormat(platform::TexturePixelFormat::A1R5G5B5()), kTextureNone);
  EXPECT_EQ(ClassifyTexturePixelFormat(platform::TexturePixelFormat::Palette8()), kTexturePalette8);
  // Right depth and colour masks, but a zero alpha mask, so it does not pass as A8R8G8B8.
  EXPECT_EQ(ClassifyTexturePixelFormat({platform::kPixelRgb, 32, 0xFF0000u, 0xFF00u, 0xFFu, 0}), kTextureNone);
}

struct FormatCase {
  const char* name;
  uint32_t pixel;
  uint32_t flags;
  std::vector<platform::TexturePixelFormat> offered;
  TextureFormat expected;
};

TEST(TextureGrid, UploadFormatChoice) {
  using F = platform::TexturePixelFormat;
  const std::vector<F> all = {F::A8R8G8B8(), F::A4R4G4B4(), F::R5G6B5(), F::Palette8()};
  // Opaque pixels go to 565 unless the flag or the device rules it out; translucent ones go to
  // 8888 unless 4444 is preferred and offered, or is the remaining format with alpha. The palette
  // format is offered too but is not chosen for these unpalettised images.
  const FormatCase cases[] = {
      {"opaque", 0xFF102030u, 0, all, kTextureR5G6B5},
      {"opaque, never 565", 0xFF102030u, kTextureNever565, all, kTextureA8R8G8B8},
      {"translucent", 0x80102030u, 0, all, kTextureA8R8G8B8},
      {"translucent, prefer 4444", 0x80102030u, kTexturePrefer4444, all, kTextureA4R4G4B4},
      {"prefer 4444 not offered", 0x80102030u, kTexturePrefer4444, {F::A8R8G8B8()}, kTextureA8R8G8B8},
      {"no 8888", 0x80102030u, 0, {F::A4R4G4B4(), F::R5G6B5()}, kTextureA4R4G4B4},
      {"no 565", 0xFF102030u, 0, {F::A8R8G8B8()}, kTextureA8R8G8B8},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    D3DFixture f;
    // Set before Start3D, so that the device starts with this list.
    f.system.GetSettings().mTextureFormats = c.offered;
    ASSERT_EQ(f.Start3D(), RESULT_OK);
    auto image = MakeImage(f, 8, 8, c.pixel);
    image->SetTextureOptions(c.flags);
    ASSERT_TRUE(f.D3D()->EnsureTextures(image.get()));
    EXPECT_EQ(image->GetTextureData()->mFormat, c.expected);
  }
}

TEST(TextureGrid, UploadPadsAndReadsBack) {
  D3DFixture f;
  ASSERT_EQ(f.Start3D(), RESULT_OK);
  // 3 x 2 into a 4 x 2 texture: each row repeats its last texel once.
  auto image = MakePatternImage(f, 3, 2, [](int32_t x, int32_t y) {
    return 0x80000000u | static_cast<uint32_t>(x * 0x10 + y * 0x1000 + 0x100000);
  });
  ASSERT_TRUE(f.D3D()->EnsureTextures(image.get()));
  const TextureGrid* grid = image->GetTextureData();
  ASSERT_EQ(grid->mFormat, kTextureA8R8G8B8);
  const platform::Soft3DTexture& texture = *grid->mPieces[0].mTexture;
  EXPECT_EQ(texture.GetWidth(), 4);
  EXPECT_EQ(texture.GetHeight(), 2);
  EXPECT_EQ(texture.Texel(3, 1), texture.Texel(2, 1));
  EXPECT_EQ(texture.Texel(2, 1), 0x80101020u);
  // Read back: the bits rebuilt from the textures.
  uint32_t* bits = image->GetBits();
  // Writing through the pointer does not mark the image as changed, so the textures still count as
  // current and can restore the pixels.
  std::fill_n(bits, 6, 0u);
  EXPECT_TRUE(f.D3D()->ReadBackTextures(image.get()));
  // Index 5 is row 1, column 2 at three pixels per row, so the padding texel is not copied back.
  EXPECT_EQ(bits[5], 0x80101020u);
  // Once the image changed, the textures are stale.
  image->BitsChanged();
  EXPECT_FALSE(f.D3D()->ReadBackTextures(image.get()));

  // 4444 loses the low bits and reads back opaque.
  f.system.GetSettings().mTextureFormats = {platform::TexturePixelFormat::A4R4G4B4()};
  ASSERT_EQ(f.Start3D(), RESULT_OK);
  auto small = MakeImage(f, 2, 3, 0x80F1E2D3u);
  ASSERT_TRUE(f.D3D()->EnsureTextures(small.get()));
  ASSERT_EQ(small->GetTextureData()->mFormat, kTextureA4R4G4B4);
  EXPECT_EQ(small->GetTextureData()->mPieces[0].mTexture->GetHeight(), 4);
  EXPECT_TRUE(f.D3D()->ReadBackTextures(small.get()));
  // F1, E2 and D3 keep their upper four bits and return as F0, E0 and D0, with zeros below; alpha
  // 80 returns as FF.
  EXPECT_EQ(small->PeekBits()[0], 0xFFF0E0D0u);
}

TEST(TextureGrid, PalettisedImagesUploadTheirIndices) {
  D3DFixture f;
  ASSERT_EQ(f.Start3D(), RESULT_OK);
  auto image = MakePatternImage(f, 4, 4, [](int32_t x, int32_t) { return x < 2 ? 0xFF112233u : 0x80445566u; });
  ASSERT_TRUE(image->ConvertToPalette());
  ASSERT_TRUE(f.D3D()->EnsureTextures(image.get()));
  const TextureGrid* grid = image->GetTextureData();
  ASSERT_EQ(grid->mFormat, kTexturePalette8);
  // One byte per texel for 4 x 4, plus 1024 bytes, which is 256 palette entries of four bytes.
  EXPECT_EQ(grid->mTextureMemory, 4 * 4 + 1024);
  EXPECT_EQ(grid->mPieces[0].mTexture->Texel(3, 0), 0x80445566u);
  EXPECT_EQ(grid->mPieces[0].mTexture->Texel(0, 3), 0xFF112233u);

  // A palette that cannot be made removes palettised textures for good.
  auto other = MakePatternImage(f, 4, 4, [](int32_t x, int32_t) { return x < 2 ? 0xFF000000u : 0xFFFFFFFFu; });
  ASSERT_TRUE(other->ConvertToPalette());
  // Injected only after the first image has its palette, so the failure hits the second.
  // EnsureTextures still succeeds by falling back to the format for opaque pixels.
  f.system.GetFaults().Inject(platform::Soft3DCall::kCreatePalette, platform::kDisplayOutOfMemory);
  ASSERT_TRUE(f.D3D()->EnsureTextures(other.get()));
  EXPECT_EQ(other->GetTextureData()->mFormat, kTextureR5G6B5);
  EXPECT_EQ(gTextureFormats & kTexturePalette8, 0);
  EXPECT_EQ(gLast3DError, "") << "not recorded";
}

TEST(TextureGrid, TexturesFollowTheImage) {
  D3DFixture f;
  ASSERT_EQ(f.Start3D(), RESULT_OK);
  auto image = MakeImage(f, 8, 8, 0xFF0000FFu);
  ASSERT_TRUE(f.D3D()->EnsureTextures(image.get()));
  const platform::Soft3DTexture* first = image->GetTextureData()->mPieces[0].mTexture.get();
  EXPECT_EQ(f.D3D()->GetTexturedImages().count(image.get()), 1u);
  // A change refills the same textures; a new size makes new ones.
  image->FillRect(IntRect(0, 0, 8, 8), RgbaColor(0, 255, 0, 255), 0);
  ASSERT_TRUE(f.D3D()->EnsureTextures(image.get()));
  EXPECT_EQ(image->GetTextureData()->mPieces[0].mTexture.get(), first);
  EXPECT_EQ(image->GetTextureData()->mPieces[0].mTexture->Texel(0, 0), 0xFF00FF00u);
  image->Create(16, 8);
  image->GetBits();
  ASSERT_TRUE(f.D3D()->EnsureTextures(image.get()));
  EXPECT_EQ(image->GetTextureData()->mPieces[0].mTexture->GetWidth(), 16);
  // A texture that cannot be made leaves the image without textures, and
  // later calls try again.
  auto failing = MakeImage(f, 8, 8, 0xFF0000FFu);
  f.system.GetFaults().Inject(platform::Soft3DCall::kCreateTexture, platform::kDisplayOutOfVideoMemory);
  EXPECT_FALSE(f.D3D()->EnsureTextures(failing.get()));
  // After a failure the grid object exists with no format, unlike a released image, whose texture
  // data is null. Callers must therefore check the format as well as the pointer.
  EXPECT_EQ(failing->GetTextureData()->mFormat, kTextureNone);
  EXPECT_TRUE(f.D3D()->EnsureTextures(failing.get()));
  // Releasing: one image, then all at a display restart.
  f.driver->ReleaseImageTextures(failing.get());
  EXPECT_EQ(failing->GetTextureData(), nullptr);
  // The restart drops the textures of an image that is still alive and empties the device's set,
  // so EnsureTextures has to run again before the image is drawn from textures.
  ASSERT_EQ(f.Start3D(), RESULT_OK);
  EXPECT_EQ(image->GetTextureData(), nullptr);
  EXPECT_TRUE(f.D3D()->GetTexturedImages().empty());
}

}  // namespace
}  // namespace Orvo::test
