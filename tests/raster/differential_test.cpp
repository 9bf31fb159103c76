// Many random triangles with random fillers, formats, textures and colours,
// each drawn by the table's filler and by the slow reference into
// guard-banded buffers; any difference fails with the case number. Every
// instruction-set variant of the table the processor runs is checked (the
// plain scalar one, SSE2, SSE4.1, AVX2), each against the same checksum.
// SILVA_RASTER_CASE=<n> replays one case alone.
// Test each case alone
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "raster/FillerTableInit.h"
#include "raster/Raster.h"
#include "raster/RasterTypes.h"
#include "tests/raster/RasterReference.h"
#include "tests/raster/RasterTestUtil.h"

namespace Orvo {
namespace {

// splitmix64: the same sequence on every platform, so the checksum holds.
class CaseRandom {
 public:
  explicit CaseRandom(uint64_t seed) : mState(seed) {}
  uint64_t Next() {
    uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
  int32_t Range(int32_t lo, int32_t hi) { return lo + static_cast<int32_t>(Below(static_cast<uint32_t>(hi - lo + 1))); }
  bool Chance(uint32_t percent) { return Below(100) < percent; }

 private:
  uint64_t mState;
};

constexpr uint32_t kGuardWords = 64;
constexpr uint32_t kGuardPattern = 0xA5C3E187u;
constexpr int kCaseCount = 100000;

// A channel value with the thresholds well represented.
uint32_t Channel(CaseRandom& rnd) {
  static const uint32_t kEdges[] = {0, 1, 7, 8, 9, 127, 128, 239, 240, 241, 254, 255};
  return rnd.Chance(40) ? kEdges[rnd.Below(sizeof(kEdges) / sizeof(kEdges[0]))] : rnd.Below(256);
}

uint32_t RandomTexel(CaseRandom& rnd) {
  return (Channel(rnd) << 24) | (rnd.Below(256) << 16) | (rnd.Below(256) << 8) | rnd.Below(256);
}

// A 16.16 coordinate inside [0, limit] pixels, often on or near whole and
// half pixels.
int32_t Coordinate(CaseRandom& rnd, int32_t limit) {
  const int32_t whole = rnd.Range(0, limit);
  switch (rnd.Below(4)) {
    case 0: return whole << 16;
    case 1: return std::min(whole << 16 | 0x8000, limit << 16);
    case 2: return std::max(0, std::min((whole << 16) + rnd.Range(-2, 2), limit << 16));
    default: return rnd.Range(0, limit << 16);
  }
}

struct Case {
  uint32_t index = 0;
  int32_t width = 0, height = 0, pitch = 0;
  RasterVertex vertices[3]{};
  std::vector<uint32_t> texels;
  RasterTexture texture{nullptr, 0, 0};
  RasterColor color{255, 255, 255, 255};
  std::vector<uint8_t> dest;  // guard words, pixels, guard words
};

uint32_t PickIndex(CaseRandom& rnd) {
  for (;;) {
    const uint32_t index = rnd.Below(128);
    if (gTriangleFillers[index] != nullptr && test::ReferenceHasFiller(index)) return index;
  }
}

Case MakeCase(int number) {
  CaseRandom rnd(0x5EEDull * 1000003ull + static_cast<uint64_t>(number));
  Case c;
  c.index = PickIndex(rnd);
  const bool wide = (c.index & 0x40) == 0;
  const int32_t pixelSize = wide ? 4 : 2;
  c.width = rnd.Range(1, 80);
  c.height = rnd.Range(1, 48);
  c.pitch = c.width * pixelSize + rnd.Range(0, 9);
  const int32_t maxX = c.width - 1, maxY = c.height - 1;
  for (RasterVertex& v : c.vertices) {
    v.x = Coordinate(rnd, maxX);
    v.y = Coordinate(rnd, maxY);
  }
  // Slivers, shared rows and points on the long edge.
  switch (rnd.Below(8)) {
    case 0: c.vertices[1].y = c.vertices[0].y + rnd.Range(-40, 40); break;
    case 1: c.vertices[2].y = c.vertices[1].y; break;
    case 2: c.vertices[2].x = c.vertices[0].x + rnd.Range(-3, 3); break;
    default: break;
  }
  for (RasterVertex& v : c.vertices) {
    v.x = std::max(0, std::min(v.x, maxX << 16));
    v.y = std::max(0, std::min(v.y, maxY << 16));
  }

  const int32_t tw = rnd.Range(1, 24), th = rnd.Range(1, 24);
  c.texels.resize(static_cast<size_t>(tw * th));
  const uint32_t style = rnd.Below(5);
  for (uint32_t& t : c.texels) {
    t = RandomTexel(rnd);
    if (style == 0) t |= 0xFF000000u;  // opaque texture
    // Runs of clear, opaque and partial texels, as sprites have.
    if (style == 1) t = (t & 0xFFFFFFu) | ((&t - c.texels.data()) / 3 % 3 == 0 ? 0u : (&t - c.texels.data()) / 3 % 3 == 1 ? 0xFF000000u : (t & 0xFF000000u));
  }
  c.texture = RasterTexture{c.texels.data(), tw, static_cast<uint32_t>(tw * th)};
  const bool opaqueVertices = rnd.Chance(30);
  for (RasterVertex& v : c.vertices) {
    // Texture coordinates mostly inside, sometimes past the edges.
    v.u = rnd.Range(-tw * 0x4000, tw * 0x14000);
    v.v = rnd.Range(-th * 0x4000, th * 0x14000);
    if (rnd.Chance(20)) v.u = rnd.Range(0, tw) << 16 | 0x8000;
    v.a = static_cast<int32_t>((opaqueVertices ? 255u : Channel(rnd)) << 16);
    v.r = static_cast<int32_t>(Channel(rnd) << 16);
    v.g = static_cast<int32_t>(Channel(rnd) << 16);
    v.b = static_cast<int32_t>(Channel(rnd) << 16);
  }
  if (rnd.Chance(25)) {
    // Texels one to one with pixels, as sprites draw: whole rows read straight.
    const int32_t du = rnd.Range(-tw, tw) << 16 | static_cast<int32_t>(rnd.Below(0x10000));
    const int32_t dv = rnd.Range(-th, th) << 16 | static_cast<int32_t>(rnd.Below(0x10000));
    for (RasterVertex& v : c.vertices) {
      v.u = v.x + du;
      v.v = v.y + dv;
    }
  }
  c.color = RasterColor{static_cast<int32_t>(Channel(rnd)), static_cast<int32_t>(Channel(rnd)),
                        static_cast<int32_t>(Channel(rnd)), static_cast<int32_t>(Channel(rnd))};

  const size_t bytes = static_cast<size_t>(c.pitch) * static_cast<size_t>(c.height) + 2 * kGuardWords * 4;
  c.dest.resize(bytes);
  for (size_t i = 0; i < bytes; ++i) c.dest[i] = static_cast<uint8_t>(rnd.Next());
  // Opaque and clear destinations take their own paths in the ARGB blend.
  const uint32_t destAlpha = rnd.Below(4);
  if (wide && destAlpha < 2) {
    for (size_t i = 3; i < bytes; i += 4) c.dest[i] = destAlpha == 0 ? 0xFF : 0x00;
  }
  for (uint32_t g = 0; g < kGuardWords; ++g) {
    std::memcpy(&c.dest[g * 4], &kGuardPattern, 4);
    std::memcpy(&c.dest[bytes - (g + 1) * 4], &kGuardPattern, 4);
  }
  return c;
}

std::string Describe(const Case& c, int number) {
  std::string s = "case " + std::to_string(number) + " (SILVA_RASTER_CASE=" + std::to_string(number) +
                  "): filler 0x" + [&] {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "%02X", c.index);
                    return std::string(buf);
                  }() +
                  " dest " + std::to_string(c.width) + "x" + std::to_string(c.height) + " pitch " +
                  std::to_string(c.pitch) + " texture " + std::to_string(c.texture.width) + "x" +
                  std::to_string(c.texture.texelCount / static_cast<uint32_t>(c.texture.width)) + "\n";
  for (const RasterVertex& v : c.vertices) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "  x %08X y %08X a %08X r %08X g %08X b %08X u %08X v %08X\n", v.x, v.y, v.a,
                  v.r, v.g, v.b, v.u, v.v);
    s += buf;
  }
  return s;
}

uint64_t Fold(uint64_t hash, const std::vector<uint8_t>& bytes) {
  for (uint8_t b : bytes) hash = (hash ^ b) * 0x100000001B3ull;
  return hash;
}

// Runs one case; returns false (with a message) on any difference.
// sameColors gives every vertex the first one's colour, as sprites are
// drawn: their spans take the constant modulator's vector steps, and
// scaled ones the columns of one row a vector at a time.
bool RunCase(int number, uint64_t* checksum, bool sameColors = false) {
  Case c = MakeCase(number);
  if (sameColors) {
    // Every other case a picture scaled, not turned: v follows y alone (by
    // half to twice), so a span stays on one texture row.
    const int64_t scale = 0x8000 + (static_cast<int64_t>(number) * 7919) % 0x18000;
    const int32_t rows = static_cast<int32_t>(c.texture.texelCount / static_cast<uint32_t>(c.texture.width));
    for (RasterVertex& v : c.vertices) {
      v.a = c.vertices[0].a;
      v.r = c.vertices[0].r;
      v.g = c.vertices[0].g;
      v.b = c.vertices[0].b;
      if (number % 2 == 1) v.v = static_cast<int32_t>((v.y * scale) >> 16) + (number % rows) * 0x8000;
    }
  }
  std::vector<uint8_t> expected = c.dest;
  std::vector<uint8_t>& actual = c.dest;
  const RasterVertex before[3] = {c.vertices[0], c.vertices[1], c.vertices[2]};
  gTriangleFillers[c.index](c.vertices, actual.data() + kGuardWords * 4, c.pitch, c.texture, c.color, kAllRasterRows);
  test::ReferenceFill(c.index, before, expected.data() + kGuardWords * 4, c.pitch, c.texture, c.color);
  if (std::memcmp(before, c.vertices, sizeof before) != 0) {
    ADD_FAILURE() << Describe(c, number) << "the filler changed its vertices";
    return false;
  }
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i]) {
      const bool guard = i < kGuardWords * 4 || i >= actual.size() - kGuardWords * 4;
      ADD_FAILURE() << Describe(c, number) << (guard ? "guard band written" : "pixel differs") << " at byte "
                    << static_cast<int64_t>(i) - kGuardWords * 4 << ": got " << int(actual[i]) << ", expected "
                    << int(expected[i]);
      return false;
    }
  }
  *checksum = Fold(*checksum, actual);
  return true;
}

// One test per variant, so that ctest spreads the four over its jobs (the
// sanitizer build takes about a minute and a half for all four in a row).
class RasterDifferentialVariant : public ::testing::TestWithParam<RasterIsa> {};

TEST_P(RasterDifferentialVariant, RandomTrianglesMatchTheReference) {
  const RasterIsa isa = GetParam();
  InitTriangleFillers();
  test::BestFillersAfterwards restore;
  if (!RasterIsaAvailable(isa)) {
    std::printf("variant %s: not run on this processor\n", RasterIsaName(isa));
    return;
  }
  ASSERT_EQ(FillTriangleTable(isa), isa);
  uint64_t checksum = 0xCBF29CE484222325ull;
  if (const char* one = std::getenv("SILVA_RASTER_CASE")) {
    EXPECT_TRUE(RunCase(std::atoi(one), &checksum));
    return;
  }
  int failures = 0;
  for (int n = 0; n < kCaseCount && failures < 5; ++n) {
    if (!RunCase(n, &checksum)) ++failures;
  }
  ASSERT_EQ(failures, 0);
  // Guards every pixel of every case against silent change of both sides.
  EXPECT_EQ(checksum, 0x1DDAD5A285FFE1C1ull) << std::hex << checksum;
}

INSTANTIATE_TEST_SUITE_P(EveryVariant, RasterDifferentialVariant,
                         ::testing::Values(RasterIsa::kPlain, RasterIsa::kSse2, RasterIsa::kSse41, RasterIsa::kAvx2),
                         [](const ::testing::TestParamInfo<RasterIsa>& info) {
                           std::string name;  // "sse4.1" -> "sse41": test names take letters and digits
                           for (const char* c = RasterIsaName(info.param); *c != 0; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

TEST(RasterDifferential, OneColourOnEveryVertexMatchesTheReference) {
  InitTriangleFillers();
  test::BestFillersAfterwards restore;
  for (const RasterIsa isa : {RasterIsa::kPlain, RasterIsa::kSse2, RasterIsa::kSse41, RasterIsa::kAvx2}) {
    if (!RasterIsaAvailable(isa)) continue;
    ASSERT_EQ(FillTriangleTable(isa), isa);
    SCOPED_TRACE(std::string("variant ") + RasterIsaName(isa));
    uint64_t checksum = 0;
    int failures = 0;
    for (int n = 0; n < kCaseCount / 5 && failures < 5; ++n) {
      if (!RunCase(n, &checksum, true)) ++failures;
    }
    ASSERT_EQ(failures, 0);
  }
}

}  // namespace
}  // namespace Orvo
