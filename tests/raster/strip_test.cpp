// The strip entry: triangle order, clipping, fixed-point conversion, the
// filler index and the fan of a clipped polygon.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "raster/PolygonClipper.h"
#include "raster/Raster.h"
#include "raster/RasterTypes.h"
#include "render/image/memory/MemoryImage.h"
#include "render/image/TriangleRasterizer.h"
#include "tests/raster/RasterTestUtil.h"

namespace Orvo {
namespace {

// Checks RasterizeTriangleStrip from two sides. The StripEntry fixture swaps each function in
// gTriangleFillers for a Spy that appends its table index and arguments to gRecorded, so those
// tests read what the strip code hands to a filler and no pixel is written. The StripDrawing tests
// leave the real fillers in place and inspect the destination memory. Both rely on
// InitTriangleFillers having run first, and the fixture puts the table back after each test
// because the table is global.
struct Recorded {
  uint32_t index;
  RasterVertex v[3];
  RasterTexture texture;
  RasterColor color;
};

// Global because the table holds plain function pointers, which cannot carry a pointer to the
// fixture. SetUp empties it for each test; a test that draws several times sees the calls pile up
// unless it clears it itself.
std::vector<Recorded> gRecorded;

// Instantiated once per table slot, so the index is baked into the function and tells which slot
// was dispatched to.
template <uint32_t kIndex>
void Spy(const RasterVertex* v, void*, int32_t, const RasterTexture& texture, const RasterColor& color, RasterRows) {
  // The three vertices are copied by value, so they can be examined after the strip call has
  // returned. For the texture only the struct is copied, with its pointer to the texels.
  gRecorded.push_back(Recorded{kIndex, {v[0], v[1], v[2]}, texture, color});
}

// Expands the pack 0, 1, 2 ... in order, so slot i holds the spy that records i. The FillerIndex
// test depends on that match.
template <size_t... I>
std::array<TriangleFiller, kFillerCount> MakeSpies(std::index_sequence<I...>) {
  return {Spy<static_cast<uint32_t>(I)>...};
}

// Replaces every table entry by a recorder for the test's lifetime.
class StripEntry : public ::testing::Test {
 protected:
  // Must come before the copy below, so that what is saved and later restored is a filled table.
  void SetUp() override {
    InitTriangleFillers();
    std::memcpy(mSaved, gTriangleFillers, sizeof mSaved);
    const auto spies = MakeSpies(std::make_index_sequence<kFillerCount>());
    // Byte count taken from mSaved: all three arrays hold kFillerCount function pointers, so one
    // size serves for each copy.
    std::memcpy(gTriangleFillers, spies.data(), sizeof mSaved);
    gRecorded.clear();
  }
  void TearDown() override { std::memcpy(gTriangleFillers, mSaved, sizeof mSaved); }

  // The pitch stays at 64 * 4 bytes for every format, even the 16-bit ones. That does no harm
  // here, since the spies ignore the destination.
  void Draw(const std::vector<TexVertex>& strip, MemoryImage* texture = nullptr,
            RgbaColor color = RgbaColor(255, 255, 255, 255), int32_t format = 0x8888, bool bilinear = false,
            bool vertexColor = false, IntRect clip = IntRect(0, 0, 64, 64)) {
    RasterizeTriangleStrip(strip.data(), mDest.data(), static_cast<int32_t>(strip.size()), texture, color, clip,
                           64 * 4, format, bilinear, vertexColor);
  }

  std::vector<uint32_t> mDest = std::vector<uint32_t>(64 * 64, 0);
  TriangleFiller mSaved[kFillerCount];
};

int32_t Fx(double v) { return test::Px(v); }

// Compares for exact equality, without a tolerance, so the expected points are chosen where the
// positions and cuts land on whole pixels.
bool Same(const RasterVertex& v, double x, double y) { return v.x == Fx(x) && v.y == Fx(y); }

// In strip order: top-left, top-right, bottom-left, bottom-right. The first three vertices make
// triangle 0 and the last three triangle 1.
const std::vector<TexVertex> kQuad = {{2, 2, 0, 0}, {10, 2, 1, 0}, {2, 10, 0, 1}, {10, 10, 1, 1}};

TEST_F(StripEntry, StripOrderAlternatesWithPosition) {
  Draw({kQuad[0], kQuad[1], kQuad[2]});
  ASSERT_EQ(gRecorded.size(), 1u);
  Draw(kQuad);
  // The records are not cleared between the two draws: one triangle from the first call plus two
  // from the quad. Entries 1 and 2 are therefore the quad's.
  ASSERT_EQ(gRecorded.size(), 3u);
  EXPECT_TRUE(Same(gRecorded[1].v[0], 2, 2) && Same(gRecorded[1].v[1], 10, 2) && Same(gRecorded[1].v[2], 2, 10));
  // Odd position: (V1, V3, V2).
  EXPECT_TRUE(Same(gRecorded[2].v[0], 10, 2) && Same(gRecorded[2].v[1], 10, 10) && Same(gRecorded[2].v[2], 2, 10));
}

TEST_F(StripEntry, OddOrderHoldsWhenTheFirstTriangleIsClippedAway) {
  // Triangle 0 lies above the clip rectangle. Triangle 1 is clipped by the top
  // bound; in the odd order (V1, V3, V2) its polygon starts at the cut of
  // V1-V3, in the even order it would start at the cut of V2-V3.
  Draw({{0, -20, 0, 0}, {10, -10, 0, 0}, {30, -10, 0, 0}, {10, 10, 0, 0}});
  ASSERT_EQ(gRecorded.size(), 1u);
  // V1-V3 runs straight down x = 10 and meets y = 0 there. V3-V2 runs from (10, 10) to (30, -10)
  // and meets y = 0 halfway, at x = 20.
  EXPECT_TRUE(Same(gRecorded[0].v[0], 10, 0));
  EXPECT_TRUE(Same(gRecorded[0].v[1], 10, 10));
  EXPECT_TRUE(Same(gRecorded[0].v[2], 20, 0));
}

TEST_F(StripEntry, FewerThanThreeVerticesDrawNothingButCommitTheTexture) {
  MemoryImage texture(nullptr);
  const uint32_t texels[4] = {0xFFFFFFFF, 0x00FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  texture.SetBits(texels, 2, 2, false);
  Draw({kQuad[0], kQuad[1]}, &texture);
  EXPECT_TRUE(gRecorded.empty());
  // The second texel has alpha 0, and the image must report it although nothing was drawn. An
  // early return for short strips therefore may not skip the work on the texture.
  EXPECT_TRUE(texture.HasTransparency());
}

TEST_F(StripEntry, FillerIndexFromFlagsAndFormat) {
  MemoryImage opaque(nullptr);
  const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  opaque.SetBits(white, 2, 2, true);
  MemoryImage translucent(nullptr);
  const uint32_t half[4] = {0x80FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  translucent.SetBits(half, 2, 2, true);
  const std::vector<TexVertex> tri = {kQuad[0], kQuad[1], kQuad[2]};
  struct Row {
    MemoryImage* texture;
    RgbaColor color;
    int32_t format;
    bool bilinear;
    bool vertexColor;
    uint32_t index;
  };
  // The index is a sum of bits: 0x01 bilinear, 0x02 tint, 0x04 vertex colour, 0x08 blend, 0x10
  // textured, and the format group in steps of 0x20. Row five gives 0x20 + 0x10 + 0x08 + 0x04 +
  // 0x02 = 0x3E. A colour counts as tint as soon as its alpha is 254; bilinear brings blend along
  // with an opaque texture but not without a texture; an unknown format falls into group 0.
  const Row rows[] = {
      {&opaque, gColorWhite, 0x8888, false, false, 0x10},
      {&opaque, RgbaColor(255, 255, 255, 254), 0x8888, false, false, 0x12},
      {&opaque, gColorWhite, 0x8888, true, false, 0x19},
      {&translucent, gColorWhite, 0x8888, false, false, 0x18},
      {&translucent, RgbaColor(10, 20, 30, 40), 0x888, false, true, 0x3E},
      {nullptr, gColorWhite, 0x8888, true, false, 0x01},
      {nullptr, gColorWhite, 0x565, false, true, 0x44},
      {&opaque, gColorWhite, 0x555, false, false, 0x70},
      {&opaque, gColorWhite, 0x1234, false, false, 0x10},
  };
  for (const Row& r : rows) {
    gRecorded.clear();
    Draw(tri, r.texture, r.color, r.format, r.bilinear, r.vertexColor);
    ASSERT_EQ(gRecorded.size(), 1u);
    EXPECT_EQ(gRecorded[0].index, r.index);
  }
}

TEST_F(StripEntry, DispatchCountsOnlyTheLowByteOfAFlag) {
  const RasterVertex v[3] = {};
  const RasterTexture none{nullptr, 0, 0};
  // 0x100 and 0x200 are non-zero but have a zero low byte, so they must add nothing. What remains
  // is 0x20 for format 0x888 and 0x04 for the flag passed as 1.
  DispatchTriangleFill(0x100, 0, 0x888, 1, 0x200, v, mDest.data(), 256, none, RasterColor{}, 0);
  ASSERT_EQ(gRecorded.size(), 1u);
  EXPECT_EQ(gRecorded[0].index, 0x24u);
}

TEST_F(StripEntry, ConvertsToFixedPoint) {
  MemoryImage texture(nullptr);
  std::vector<uint32_t> texels(256 * 2, 0xFFFFFFFF);
  texture.SetBits(texels.data(), 256, 2, true);
  // Positions carry 16 fractional bits: 1.5 becomes 0x18000. Texture coordinates are scaled by the
  // texture's size first, so u = 1.0 * 256 texels gives 0x1000000 and v = 0.5 * 2 gives 0x10000.
  // Each colour byte moves up 16 bits, 0x80 to 0x800000. The triangle lies inside the clip, so the
  // first vertex arrives uncut.
  Draw({{1.5f, 2.25f, 1.0f, 0.5f, 0x80402010u}, {20, 2.25f, 0, 0, 0}, {1.5f, 30, 0, 1, 0}}, &texture,
       RgbaColor(1, 2, 3, 4), 0x8888, false, true);
  ASSERT_EQ(gRecorded.size(), 1u);
  const RasterVertex& v = gRecorded[0].v[0];
  EXPECT_EQ(v.x, 0x18000);
  EXPECT_EQ(v.y, 0x24000);
  EXPECT_EQ(v.u, 0x1000000);
  EXPECT_EQ(v.v, 0x10000);
  EXPECT_EQ(v.a, 0x800000);
  EXPECT_EQ(v.r, 0x400000);
  EXPECT_EQ(v.g, 0x200000);
  EXPECT_EQ(v.b, 0x100000);
  EXPECT_EQ(gRecorded[0].texture.width, 256);
  EXPECT_EQ(gRecorded[0].texture.texelCount, 512u);
  EXPECT_EQ(gRecorded[0].texture.bits, texture.GetBits());
  EXPECT_EQ(gRecorded[0].color.alpha, 4);
  EXPECT_EQ(gRecorded[0].color.red, 1);
  EXPECT_EQ(gRecorded[0].color.blue, 3);
}

TEST_F(StripEntry, ClippedPolygonIsDrawnAsAFanSharingItsFirstVertex) {
  // One corner cut off by the right bound and one by the bottom: a pentagon.
  Draw({{2, 2, 0, 0}, {80, 10, 0, 0}, {10, 80, 0, 0}});
  // The bounds are x = 63 and y = 63. The long edge, x + y = 90, is cut at (63, 27) and (27, 63),
  // and each edge from (2, 2) is cut once. Five corners make 5 - 2 = 3 triangles.
  ASSERT_EQ(gRecorded.size(), 3u);
  for (const Recorded& r : gRecorded) EXPECT_EQ(std::memcmp(&r.v[0], &gRecorded[0].v[0], sizeof(RasterVertex)), 0);
  // The fan is (0, 1, 2), (0, 2, 3), (0, 3, 4): each triangle's last vertex is the next one's
  // second. Comparing bytes shows that the shared vertex is identical in every field, not just in
  // position.
  EXPECT_EQ(std::memcmp(&gRecorded[0].v[2], &gRecorded[1].v[1], sizeof(RasterVertex)), 0);
  EXPECT_EQ(std::memcmp(&gRecorded[1].v[2], &gRecorded[2].v[1], sizeof(RasterVertex)), 0);
}

TEST_F(StripEntry, NonFiniteInputNeverReachesAFiller) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Draw({{nan, 2, 0, 0}, {10, 2, 0, 0}, {2, 10, 0, 0}});
  Draw({{2, inf, 0, 0}, {10, 2, 0, 0}, {2, 10, 0, 0}});
  // Both x values are finite, but their distance of 6e38 is beyond the largest float, so
  // arithmetic on this edge can overflow even though the input passes a finiteness check.
  Draw({{-3e38f, 2, 0, 0}, {3e38f, 2, 0, 0}, {2, 10, 0, 0}});
  EXPECT_TRUE(gRecorded.empty());
  // Texture coordinates saturate instead.
  MemoryImage texture(nullptr);
  const uint32_t texel = 0xFFFFFFFF;
  texture.SetBits(&texel, 1, 1, true);
  // The positions are ordinary, so the triangle must still be drawn. NaN becomes 0, while
  // infinities and values too large for 32 bits go to the nearer end of the range. The 1 x 1
  // texture leaves the coordinates unscaled.
  Draw({{2, 2, nan, inf}, {10, 2, -inf, 1e30f}, {2, 10, 0, 0}}, &texture);
  ASSERT_EQ(gRecorded.size(), 1u);
  EXPECT_EQ(gRecorded[0].v[0].u, 0);
  EXPECT_EQ(gRecorded[0].v[0].v, INT32_MAX);
  EXPECT_EQ(gRecorded[0].v[1].u, INT32_MIN);
  EXPECT_EQ(gRecorded[0].v[1].v, INT32_MAX);
}

TEST(StripDrawing, InstallsTheRenderHook) {
  InitTriangleFillers();
  // Filling the table is also expected to register the strip entry with the render code, so one
  // call sets up both.
  EXPECT_EQ(GetTriangleRasterizer(), &RasterizeTriangleStrip);
}

TEST(StripDrawing, LastClipColumnAndRowStayUnwritten) {
  InitTriangleFillers();
  for (const IntRect clip : {IntRect(0, 0, 8, 8), IntRect(3, 2, 9, 6)}) {
    std::vector<uint32_t> dest(16 * 16, 0);
    const float l = static_cast<float>(clip.mX), t = static_cast<float>(clip.mY);
    // The quad reaches exactly to the clip's last column and row, which act as exclusive bounds.
    // For IntRect(3, 2, 9, 6) they are x = 11 and y = 7, so columns 3 to 10 and rows 2 to 6 are
    // written.
    const float r = static_cast<float>(clip.mX + clip.mWidth - 1), b = static_cast<float>(clip.mY + clip.mHeight - 1);
    const TexVertex quad[4] = {{l, t, 0, 0, 0xFFFFFFFF}, {r, t, 0, 0, 0xFFFFFFFF}, {l, b, 0, 0, 0xFFFFFFFF},
                               {r, b, 0, 0, 0xFFFFFFFF}};
    RasterizeTriangleStrip(quad, dest.data(), 4, nullptr, gColorWhite, clip, 16 * 4, 0x8888, false, true);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool inside = x >= clip.mX && x < clip.mX + clip.mWidth - 1 && y >= clip.mY &&
                            y < clip.mY + clip.mHeight - 1;
        EXPECT_EQ(dest[static_cast<size_t>(y * 16 + x)], inside ? 0xFFFFFFFFu : 0u) << x << "," << y;
      }
    }
  }
}

TEST(StripDrawing, EmptyClipDrawsNothing) {
  InitTriangleFillers();
  std::vector<uint32_t> dest(16 * 16, 0);
  const TexVertex tri[3] = {{0, 0, 0, 0, 0xFFFFFFFF}, {15, 0, 0, 0, 0xFFFFFFFF}, {0, 15, 0, 0, 0xFFFFFFFF}};
  // A zero width puts the right bound, 2 + 0 - 1 = 1, left of the left bound 2; the next call does
  // the same with the height. The triangle covers that spot, so a stray pixel would show.
  RasterizeTriangleStrip(tri, dest.data(), 3, nullptr, gColorWhite, IntRect(2, 2, 0, 5), 64, 0x8888, false, true);
  RasterizeTriangleStrip(tri, dest.data(), 3, nullptr, gColorWhite, IntRect(2, 2, 5, 0), 64, 0x8888, false, true);
  for (uint32_t p : dest) ASSERT_EQ(p, 0u);
}

// A quad split into two triangles writes every pixel once: drawn at half
// alpha over black, a pixel written twice would come out brighter.
TEST(StripDrawing, QuadSplitIntoTwoTrianglesWritesEachPixelOnce) {
  InitTriangleFillers();
  // A fixed seed makes each run draw the same rectangles, so a reported trial number can be
  // reproduced.
  uint64_t state = 99;
  auto unit = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The top 24 bits of the state divided by 2^24: a float holds each such value exactly, and the
    // result stays below 1.
    return static_cast<float>(state >> 40) / static_cast<float>(1 << 24);
  };
  constexpr int kSize = 48;
  for (int trial = 0; trial < 300; ++trial) {
    // A rotated, scaled rectangle around a random centre.
    const float cx = 8 + unit() * 32, cy = 8 + unit() * 32, angle = unit() * 6.2832f;
    // Half sizes reach almost 15 around centres from 8 to 40, so some rectangles hang over the
    // 48-pixel destination and the split is also tested with clipping.
    const float hw = 1 + unit() * 14, hh = 1 + unit() * 14;
    const float c = std::cos(angle), s = std::sin(angle);
    auto corner = [&](float dx, float dy) {
      return TexVertex(cx + dx * c - dy * s, cy + dx * s + dy * c, 0, 0, 0x80FFFFFFu);
    };
    const TexVertex quad[4] = {corner(-hw, -hh), corner(hw, -hh), corner(-hw, hh), corner(hw, hh)};
    std::vector<uint32_t> dest(kSize * kSize, 0);
    RasterizeTriangleStrip(quad, dest.data(), 4, nullptr, gColorWhite, IntRect(0, 0, kSize, kSize), kSize * 4, 0x888,
                           false, true);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const uint32_t p = dest[static_cast<size_t>(y * kSize + x)];
        // The destination starts at 0, so a single blend gives exactly one value, 0x7F in each
        // channel. An exact comparison thus catches double writes anywhere, including along the
        // diagonal.
        ASSERT_TRUE(p == 0 || p == 0xFF7F7F7Fu) << "trial " << trial << " pixel " << x << "," << y << " " << std::hex
                                                << p;
        // Well inside the rectangle (in its own frame) it must be written.
        const float fx = static_cast<float>(x) - cx, fy = static_cast<float>(y) - cy;
        // Undoes the turn made by corner, so the rectangle becomes axis-aligned and can be tested
        // against hw and hh. A pixel is judged at its whole coordinates, not at a centre half a
        // pixel further. Pixels within 0.01 of an edge may go either way, which leaves room for
        // rounding.
        const float lx = fx * c + fy * s, ly = -fx * s + fy * c;
        // (The clip rectangle's last column and row are never written.)
        if (std::fabs(lx) < hw - 0.01f && std::fabs(ly) < hh - 0.01f && x < kSize - 1 && y < kSize - 1) {
          ASSERT_EQ(p, 0xFF7F7F7Fu) << "trial " << trial << " pixel " << x << "," << y;
        }
        if (std::fabs(lx) > hw + 0.01f || std::fabs(ly) > hh + 0.01f) {
          ASSERT_EQ(p, 0u) << "trial " << trial << " pixel " << x << "," << y;
        }
      }
    }
  }
}

// The entry draws the clipper's polygon as it is: the same pixels and
// colours as the polygon's fan drawn where nothing clips it. Cuts that land a
// rounding error past a bound were once pinned back onto it, which dropped the
// clip's last column or row and shifted colours in narrow clips.
TEST(StripDrawing, ClippedPolygonsAreDrawnWhereTheCutsLand) {
  InitTriangleFillers();
  constexpr int kSize = 64;
  struct Case {
    const char* name;
    IntRect clip;
    uint64_t seed;
  };
  const Case cases[] = {
      {"wide clip", IntRect(8, 8, 40, 40), 5},
      {"two columns", IntRect(20, 4, 2, 50), 6},
      {"two rows", IntRect(4, 30, 50, 2), 7},
      {"narrow corner", IntRect(30, 30, 3, 3), 8},
  };
  for (const Case& c : cases) {
    // Must be the same inclusive bounds as the strip entry uses, width and height less one, or the
    // polygon computed here would not be the one it draws.
    const ClipBounds bounds{static_cast<float>(c.clip.mX), static_cast<float>(c.clip.mX + c.clip.mWidth - 1),
                            static_cast<float>(c.clip.mY), static_cast<float>(c.clip.mY + c.clip.mHeight - 1)};
    uint64_t state = c.seed;
    auto next = [&] {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      // Keeps the high bits, as the low bits of such a generator repeat after short periods.
      return state >> 33;
    };
    auto unit = [&] { return static_cast<float>(next() & 0xFFFFFF) / static_cast<float>(1 << 24); };
    int overshooting = 0;
    // Stops after 20 useful cases or 20000 tries, since triangles whose cuts land past a bound
    // turn up only by chance.
    for (int trial = 0; trial < 20000 && overshooting < 20; ++trial) {
      TexVertex tri[3];
      for (TexVertex& v : tri) {
        // Random colours in each corner make a shifted cut visible as a changed colour; full alpha
        // keeps a written pixel from being 0.
        v = TexVertex(unit() * (kSize - 1), unit() * (kSize - 1), 0, 0, static_cast<uint32_t>(next()) | 0xFF000000u);
      }
      const TexVertex* out[kClipListSize];
      const int count = ClipPolygonToRect(&tri[0], &tri[1], &tri[2], out, bounds);
      bool past = false;
      std::vector<TexVertex> polygon;
      for (int i = 0; i < count; ++i) {
        const TexVertex& v = *out[i];
        // Compared without tolerance on purpose: a cut that misses the bound by the smallest float
        // step is the case wanted here.
        past = past || v.x < bounds.left || v.x > bounds.right || v.y < bounds.top || v.y > bounds.bottom;
        polygon.push_back(v);
      }
      if (!past) continue;
      ++overshooting;
      std::vector<uint32_t> clipped(kSize * kSize, 0), fan(kSize * kSize, 0);
      RasterizeTriangleStrip(tri, clipped.data(), 3, nullptr, gColorWhite, c.clip, kSize * 4, 0x8888, false, true);
      // Rebuilds the fan by hand as (0, j - 1, j), the order the entry itself uses. The clip is
      // now the whole destination, which contains the polygon, so these pieces are not cut a
      // second time.
      for (size_t j = 2; j < polygon.size(); ++j) {
        const TexVertex piece[3] = {polygon[0], polygon[j - 1], polygon[j]};
        RasterizeTriangleStrip(piece, fan.data(), 3, nullptr, gColorWhite, IntRect(0, 0, kSize, kSize), kSize * 4,
                               0x8888, false, true);
      }
      ASSERT_EQ(clipped, fan) << c.name << " trial " << trial;
    }
    // Without this the test would pass having compared nothing, if no triangle produced such a
    // cut.
    EXPECT_GT(overshooting, 0) << c.name << ": no cut landed past a bound";
  }
}

}  // namespace
}  // namespace Orvo

namespace Orvo {
namespace {

// Crossing points computed from vertices billions of pixels away carry large
// rounding errors; none of them may write outside the clip.
TEST(StripDrawing, FarAwayVerticesNeverWriteOutsideTheClip) {
  InitTriangleFillers();
  MemoryImage texture;
  texture.Create(4, 4);
  uint32_t* bits = texture.GetBits();
  for (int i = 0; i < 16; ++i) bits[i] = 0x80FF8040u;
  // The texels were written straight through the pointer, so the image has to be told that they
  // changed.
  texture.BitsChanged();

  // Rows follow each other without padding, so the guard words sit directly before the first pixel
  // and after the last.
  constexpr int kWidth = 7, kHeight = 6, kGuard = 16;
  constexpr uint32_t kGuardValue = 0xDEADBEEFu;
  uint64_t state = 7;
  auto next = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 11;
  };
  auto farValue = [&] {
    // A power of ten from 1 to 1e20, times a factor from -1 to 1 in steps of 0.001: 1500 gives 0.5
    // of the magnitude. The results stay finite, so these triangles are not the non-finite case
    // tested above, and small and huge corners mix in one triangle.
    const double magnitude = std::pow(10.0, static_cast<double>(next() % 21));
    return static_cast<float>((static_cast<double>(next() % 2001) / 1000.0 - 1.0) * magnitude);
  };
  for (int trial = 0; trial < 20000; ++trial) {
    std::vector<uint32_t> buffer(kGuard + kWidth * kHeight + kGuard, kGuardValue);
    uint32_t* dest = buffer.data() + kGuard;
    for (int i = 0; i < kWidth * kHeight; ++i) dest[i] = 0;
    const TexVertex tri[3] = {{farValue(), farValue(), 0, 0, 0xFFFFFFFF},
                              {farValue(), farValue(), 1, 0, 0xFFFFFFFF},
                              {farValue(), farValue(), 0, 1, 0xFFFFFFFF}};
    // Odd trials use bilinear filtering, so both kinds of sampling meet the extreme coordinates.
    RasterizeTriangleStrip(tri, dest, 3, &texture, gColorWhite, IntRect(0, 0, kWidth, kHeight), kWidth * 4, 0x8888,
                           (trial & 1) != 0, false);
    for (int i = 0; i < kGuard; ++i) {
      ASSERT_EQ(buffer[static_cast<size_t>(i)], kGuardValue) << "trial " << trial;
      // Walks the rear guard from its end backwards while the line above walks the front guard
      // forwards.
      ASSERT_EQ(buffer[buffer.size() - 1 - static_cast<size_t>(i)], kGuardValue) << "trial " << trial;
    }
  }
}

}  // namespace
}  // namespace Orvo
