// Pictures drawn into a window whose size is not the game's, as the game
// draws them: each a quad through the scene's matrix, cut into two triangles
// (or one strip) and clipped to the window. Every textured filler of every
// format, in every instruction-set variant, against the slow reference
// filling the same clipped triangles one after another: every pixel and
// every guard byte must agree. Scales from a half to twice, letterboxed (one
// scale, bars beside or above the picture) and stretched (another scale
// across than down); whole backgrounds and sprites at odd sub-pixel places.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "raster/FillerTableInit.h"
#include "raster/Raster.h"
#include "raster/RasterTypes.h"
#include "raster/TriangleStrip.h"
#include "tests/raster/RasterReference.h"
#include "tests/raster/RasterTestUtil.h"

namespace Orvo {
namespace scaled_differential_test {

using test::Mix;

// The window, the picture at the game's size and a sprite within it.
constexpr int32_t kWindowWidth = 100, kWindowHeight = 58;
constexpr int32_t kGameWidth = 48, kGameHeight = 28;
constexpr int32_t kSpriteWidth = 13, kSpriteHeight = 10;
constexpr int32_t kGuardBytes = 256;
constexpr uint8_t kGuardByte = 0xA7;

// ---- the reference, as table entries ----------------------------------------

template <uint32_t kIndex>
void ReferenceEntry(const RasterVertex* vertices, void* destBits, int32_t pitch, const RasterTexture& texture,
                    const RasterColor& color, RasterRows) {
  test::ReferenceFill(kIndex, vertices, destBits, pitch, texture, color);
}

template <size_t... kIndex>
std::array<TriangleFiller, kFillerCount> ReferenceEntries(std::index_sequence<kIndex...>) {
  return {&ReferenceEntry<static_cast<uint32_t>(kIndex)>...};
}

// While it lives, the table holds the reference: strips are still cut and
// clipped as before, but their triangles are filled one after another by the
// reference (a batch filler stands in only for the entry it was made with).
class ReferenceInTable {
 public:
  ReferenceInTable() {
    std::copy(std::begin(gTriangleFillers), std::end(gTriangleFillers), mSaved.begin());
    const auto reference = ReferenceEntries(std::make_index_sequence<kFillerCount>());
    std::copy(reference.begin(), reference.end(), std::begin(gTriangleFillers));
  }
  ~ReferenceInTable() { std::copy(mSaved.begin(), mSaved.end(), std::begin(gTriangleFillers)); }

 private:
  std::array<TriangleFiller, kFillerCount> mSaved{};
};

// ---- pictures and windows ----------------------------------------------------

class TexelTexture : public StripTexture {
 public:
  TexelTexture(const std::vector<uint32_t>& texels, int32_t width, int32_t height)
      : mTexels(texels), mWidth(width), mHeight(height) {}
  int32_t GetWidth() const override { return mWidth; }
  int32_t GetHeight() const override { return mHeight; }
  const uint32_t* GetBits() override { return mTexels.data(); }

 private:
  const std::vector<uint32_t>& mTexels;
  int32_t mWidth;
  int32_t mHeight;
};

// Opaque texels, or runs of clear, opaque and soft ones as sprites have.
std::vector<uint32_t> Texels(int32_t width, int32_t height, bool opaque, uint32_t seed) {
  std::vector<uint32_t> t(static_cast<size_t>(width * height));
  for (size_t i = 0; i < t.size(); ++i) {
    const uint32_t r = Mix(static_cast<uint32_t>(i) * 3u + seed);
    const uint32_t kind = (i / 3) % 4;
    const uint32_t alpha = opaque ? 255u : (kind == 0 ? 0u : (kind == 1 ? 255u : (kind == 2 ? r >> 24 : 230u + (r >> 28))));
    t[i] = alpha << 24 | (r & 0xFFFFFFu);
  }
  return t;
}

int32_t PixelSize(int32_t formatCode) { return formatCode == kPixelFormat565 || formatCode == kPixelFormat555 ? 2 : 4; }
int32_t PitchOf(int32_t formatCode) { return kWindowWidth * PixelSize(formatCode) + 12; }

// The window's pixels between guard bands: mostly opaque, some soft and clear
// (the ARGB blend takes other paths there).
std::vector<uint8_t> Window(int32_t pitch, uint32_t seed) {
  std::vector<uint8_t> d(static_cast<size_t>(kGuardBytes * 2 + pitch * kWindowHeight), kGuardByte);
  for (size_t i = kGuardBytes; i + kGuardBytes < d.size(); ++i) d[i] = static_cast<uint8_t>(Mix(static_cast<uint32_t>(i) ^ seed));
  for (size_t i = kGuardBytes + 3; i + kGuardBytes < d.size(); i += 4) {
    if (Mix(static_cast<uint32_t>(i) * 7u + seed) % 8 != 0) d[i] = 0xFF;
  }
  return d;
}

// How the game's picture meets the window: scaled by (sx, sy), its top-left
// corner at (left, top), drawn inside the clip.
struct Fit {
  const char* kind;
  float sx, sy;
  float left, top;
  IntRect clip;
};

// Letterboxed: one scale, the picture centred, the bars outside the clip.
// Stretched: the picture's corner on the window's, the window the clip.
std::vector<Fit> Fits() {
  std::vector<Fit> fits;
  for (const float s : {0.5f, 0.75f, 1.0f, 1.25f, 1.6f, 2.0f}) {
    const float w = kGameWidth * s, h = kGameHeight * s;
    const float left = (kWindowWidth - w) / 2, top = (kWindowHeight - h) / 2;
    const int32_t x0 = std::max(0, static_cast<int32_t>(left)), y0 = std::max(0, static_cast<int32_t>(top));
    const IntRect box(x0, y0, std::min(kWindowWidth, static_cast<int32_t>(left + w + 0.5f)) - x0,
                      std::min(kWindowHeight, static_cast<int32_t>(top + h + 0.5f)) - y0);
    fits.push_back({"letterboxed", s, s, left, top, box});
    const IntRect window(0, 0, kWindowWidth, kWindowHeight);
    fits.push_back({"stretched across", s * 1.25f > 2.0f ? 2.0f : s * 1.25f, s, 0, 0, window});
    fits.push_back({"stretched down", 1.25f, s, 0, 0, window});
  }
  return fits;
}

// The quad's corners as the scene places a picture of w x h whose top-left
// corner is at (x, y) in game pixels: through the fit, half a pixel up and
// left for even sizes.
struct Corners {
  TexVertex topLeft, topRight, bottomLeft, bottomRight;
};

Corners Place(const Fit& fit, float x, float y, int32_t w, int32_t h, uint32_t color) {
  const float dx = w % 2 == 0 ? 0.5f : 0.0f, dy = h % 2 == 0 ? 0.5f : 0.0f;
  const float x0 = fit.left + x * fit.sx - dx, x1 = fit.left + (x + static_cast<float>(w)) * fit.sx - dx;
  const float y0 = fit.top + y * fit.sy - dy, y1 = fit.top + (y + static_cast<float>(h)) * fit.sy - dy;
  return {TexVertex(x0, y0, 0, 0, color), TexVertex(x1, y0, 1, 0, color), TexVertex(x0, y1, 0, 1, color),
          TexVertex(x1, y1, 1, 1, color)};
}

// ---- one draw -----------------------------------------------------------------

struct Filler {
  int32_t formatCode;
  uint32_t bits;  // filler index bits below the format group
};

std::vector<Filler> TexturedFillers() {
  std::vector<Filler> out;
  for (const int32_t format : {kPixelFormatArgb, kPixelFormatX888, kPixelFormat565, kPixelFormat555}) {
    for (uint32_t bits = 0x10; bits < 0x20; ++bits) {
      if ((bits & kFillerBilinear) != 0 && (bits & kFillerBlend) == 0) continue;  // never formed
      out.push_back({format, bits});
    }
  }
  return out;
}

struct Draw {
  Filler filler;
  Fit fit;
  bool sprite;      // a sprite at an odd place, else the whole background
  bool strip;       // one strip of four, else two triangles as triangle lists are drawn
  uint32_t vertexColor;
};

// Draws the picture; the texture must outlive nothing beyond the call.
void DrawInto(const Draw& d, std::vector<uint8_t>& window) {
  const int32_t w = d.sprite ? kSpriteWidth : kGameWidth, h = d.sprite ? kSpriteHeight : kGameHeight;
  const bool blend = (d.filler.bits & kFillerBlend) != 0;
  const std::vector<uint32_t> texels = Texels(w, h, !blend, d.sprite ? 17u : 5u);
  TexelTexture texture(texels, w, h);
  StripDraw draw;
  draw.texture = &texture;
  draw.blend = blend;
  draw.tint = (d.filler.bits & kFillerTint) != 0;
  draw.bilinear = (d.filler.bits & kFillerBilinear) != 0;
  draw.vertexColor = (d.filler.bits & kFillerVertexColor) != 0;
  draw.color = draw.tint ? RasterColor{200, 250, 90, 160} : RasterColor{255, 255, 255, 255};
  draw.formatCode = d.filler.formatCode;
  draw.pitch = PitchOf(d.filler.formatCode);
  const Corners c = d.sprite ? Place(d.fit, 17.3f, 9.7f, w, h, d.vertexColor) : Place(d.fit, 0, 0, w, h, d.vertexColor);
  void* bits = window.data() + kGuardBytes;
  if (d.strip) {
    const TexVertex strip[4] = {c.topLeft, c.topRight, c.bottomLeft, c.bottomRight};
    DrawTriangleStrip(strip, 4, bits, d.fit.clip, draw);
    return;
  }
  const TexVertex triangles[2][3] = {{c.topLeft, c.topRight, c.bottomLeft}, {c.topRight, c.bottomRight, c.bottomLeft}};
  for (const auto& triangle : triangles) DrawTriangleStrip(triangle, 3, bits, d.fit.clip, draw);
}

std::string Describe(const Draw& d) {
  char text[200];
  std::snprintf(text, sizeof text, "format %x filler bits 0x%02x, %s %.2f x %.2f, %s as %s, vertex colour %08x",
                static_cast<unsigned>(d.filler.formatCode), d.filler.bits, d.fit.kind, static_cast<double>(d.fit.sx),
                static_cast<double>(d.fit.sy), d.sprite ? "a sprite" : "the background",
                d.strip ? "a strip" : "two triangles", d.vertexColor);
  return text;
}

// Empty when the fillers and the reference agree on every byte.
std::string Compare(const Draw& d, uint32_t seed) {
  const int32_t pitch = PitchOf(d.filler.formatCode);
  std::vector<uint8_t> fast = Window(pitch, seed);
  std::vector<uint8_t> reference = fast;
  DrawInto(d, fast);
  {
    const ReferenceInTable swap;
    DrawInto(d, reference);
  }
  for (size_t i = 0; i < fast.size(); ++i) {
    if (fast[i] != reference[i]) {
      const int64_t at = static_cast<int64_t>(i) - kGuardBytes;
      const bool guard = at < 0 || i + kGuardBytes >= fast.size();
      return std::string(guard ? "guard band written" : "pixel differs") + " at byte " + std::to_string(at) +
             " (row " + std::to_string(at / pitch) + ", byte " + std::to_string(at % pitch) + "): got " +
             std::to_string(fast[i]) + ", reference " + std::to_string(reference[i]);
    }
  }
  return {};
}

// One test per variant, as RasterDifferential runs them.
class RasterDifferentialScaled : public ::testing::TestWithParam<RasterIsa> {};

TEST_P(RasterDifferentialScaled, PicturesFittedToTheWindowMatchTheReference) {
  const RasterIsa isa = GetParam();
  InitTriangleFillers();
  test::BestFillersAfterwards restore;
  if (!RasterIsaAvailable(isa)) {
    std::printf("variant %s: not run on this processor\n", RasterIsaName(isa));
    return;
  }
  ASSERT_EQ(FillTriangleTable(isa), isa);
  static const uint32_t kVertexColors[] = {0xFFFFFFFFu, 0xC0FF8040u, 0xFFFFFFFFu, 0x00000000u};
  uint32_t n = 0;
  for (const Filler& filler : TexturedFillers()) {
    // The 16-bit groups are the same in every variant.
    const bool wide = filler.formatCode == kPixelFormatArgb || filler.formatCode == kPixelFormatX888;
    if (!wide && isa != RasterIsa::kPlain) continue;
    for (const Fit& fit : Fits()) {
      for (const bool sprite : {false, true}) {
        // The vertex colour and the way the quad is cut cycle over the cases.
        const Draw d{filler, fit, sprite, n % 3 == 1, kVertexColors[(n / 2) % 4]};
        ++n;
        const std::string difference = Compare(d, n);
        ASSERT_EQ(difference, "") << RasterIsaName(isa) << ": " << Describe(d);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryVariant, RasterDifferentialScaled,
                         ::testing::Values(RasterIsa::kPlain, RasterIsa::kSse2, RasterIsa::kSse41, RasterIsa::kAvx2),
                         [](const ::testing::TestParamInfo<RasterIsa>& info) {
                           std::string name;  // "sse4.1" -> "sse41": test names take letters and digits
                           for (const char* c = RasterIsaName(info.param); *c != 0; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace scaled_differential_test
}  // namespace Orvo
