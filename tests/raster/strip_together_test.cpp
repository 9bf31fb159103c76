// Strips with their triangles filled together, row by row, against the same
// strips with the triangles filled one after another: every pixel and every
// guard word must be the same, for every filler of every format and in every
// instruction-set variant. Quads of sizes 1..70 at whole, half and odd
// sub-pixel offsets, unscaled as sprites draw, scaled and turned, cut by the
// clip on each side; longer strips; and a texture that is the destination.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "raster/FillerTableInit.h"
#include "raster/Raster.h"
#include "raster/RasterTypes.h"
#include "raster/TriangleStrip.h"
#include "tests/raster/RasterTestUtil.h"

namespace Orvo {
namespace strip_together_test {

constexpr int32_t kSide = 80;       // destination pixels per row and rows
constexpr int32_t kPadBytes = 12;   // pitch beyond the row's pixels
constexpr int32_t kGuardBytes = 256;
constexpr uint8_t kGuardByte = 0xA7;

using test::Mix;

class TexelTexture : public StripTexture {
 public:
  TexelTexture(const uint32_t* bits, int32_t width, int32_t height) : mBits(bits), mWidth(width), mHeight(height) {}
  int32_t GetWidth() const override { return mWidth; }
  int32_t GetHeight() const override { return mHeight; }
  const uint32_t* GetBits() override { return mBits; }

 private:
  const uint32_t* mBits;
  int32_t mWidth;
  int32_t mHeight;
};

// Sprite-like texels: runs of clear, opaque and soft alpha.
std::vector<uint32_t> Texels(int32_t width, int32_t height) {
  std::vector<uint32_t> t(static_cast<size_t>(width * height));
  for (size_t i = 0; i < t.size(); ++i) {
    const uint32_t r = Mix(static_cast<uint32_t>(i) + 5u);
    const uint32_t kind = (i / 3) % 4;
    const uint32_t alpha = kind == 0 ? 0u : (kind == 1 ? 255u : (kind == 2 ? r >> 24 : 240u + (r >> 28)));
    t[i] = alpha << 24 | (r & 0xFFFFFFu);
  }
  return t;
}

// A destination between guard bands, mostly opaque with some soft and clear
// pixels (the ARGB blend takes other paths there).
std::vector<uint8_t> Destination(int32_t pitch, uint32_t seed) {
  std::vector<uint8_t> d(static_cast<size_t>(kGuardBytes * 2 + pitch * kSide), kGuardByte);
  for (size_t i = kGuardBytes; i + kGuardBytes < d.size(); ++i) d[i] = static_cast<uint8_t>(Mix(static_cast<uint32_t>(i) ^ seed));
  for (size_t i = kGuardBytes + 3; i + kGuardBytes < d.size(); i += 4) {
    if (Mix(static_cast<uint32_t>(i) * 7u + seed) % 8 != 0) d[i] = 0xFF;
  }
  return d;
}

struct Placement {
  float x, y;          // top-left corner before turning
  float width, height;
  float angle;         // radians about the centre
  float uScale, vScale;
  IntRect clip;
};

// corners: 0 gives each corner a colour of its own; any other colour is
// every corner's, as a sprite is drawn.
std::vector<TexVertex> Quad(const Placement& p, uint32_t corners = 0) {
  const float cx = p.x + p.width / 2, cy = p.y + p.height / 2;
  const float c = std::cos(p.angle), s = std::sin(p.angle);
  auto corner = [&](float dx, float dy, float u, float v, uint32_t color) {
    return TexVertex(cx + dx * c - dy * s, cy + dx * s + dy * c, u * p.uScale, v * p.vScale, color);
  };
  const float w = p.width / 2, h = p.height / 2;
  const auto colour = [corners](uint32_t own) { return corners != 0 ? corners : own; };
  return {corner(-w, -h, 0, 0, colour(0xFF20C040u)), corner(w, -h, 1, 0, colour(0xC0FF8000u)),
          corner(-w, h, 0, 1, colour(0x80FFFFFFu)), corner(w, h, 1, 1, colour(0xFF102030u))};
}

struct FillerState {
  int32_t formatCode;
  uint32_t bits;  // filler index bits below the format group
};

std::vector<FillerState> EveryFiller() {
  std::vector<FillerState> states;
  for (const int32_t format : {kPixelFormatArgb, kPixelFormatX888, kPixelFormat565, kPixelFormat555}) {
    for (uint32_t bits : {0x04u, 0x06u}) states.push_back({format, bits});  // untextured, vertex colour
    for (uint32_t bits = 0x10; bits < 0x20; ++bits) {
      // Bilinear always comes with blend.
      if ((bits & kFillerBilinear) != 0 && (bits & kFillerBlend) == 0) continue;
      states.push_back({format, bits});
    }
  }
  return states;
}

StripDraw DrawOf(const FillerState& state, StripTexture* texture, int32_t pitch) {
  StripDraw draw;
  draw.texture = (state.bits & kFillerTextured) ? texture : nullptr;
  draw.blend = (state.bits & kFillerBlend) != 0;
  draw.tint = (state.bits & kFillerTint) != 0;
  draw.bilinear = (state.bits & kFillerBilinear) != 0;
  draw.vertexColor = (state.bits & kFillerVertexColor) != 0;
  draw.color = draw.tint ? RasterColor{200, 250, 90, 160} : RasterColor{255, 255, 255, 255};
  draw.formatCode = state.formatCode;
  draw.pitch = pitch;
  return draw;
}

int32_t PitchOf(int32_t formatCode) {
  const int32_t pixelSize = (formatCode == kPixelFormat565 || formatCode == kPixelFormat555) ? 2 : 4;
  return kSide * pixelSize + kPadBytes;
}

// Draws the strip both ways; returns an empty string when they agree.
std::string Compare(const std::vector<TexVertex>& strip, const FillerState& state, StripTexture* texture,
                    const IntRect& clip, uint32_t seed) {
  const int32_t pitch = PitchOf(state.formatCode);
  std::vector<uint8_t> together = Destination(pitch, seed);
  std::vector<uint8_t> apart = together;
  StripDraw draw = DrawOf(state, texture, pitch);
  DrawTriangleStrip(strip.data(), static_cast<int32_t>(strip.size()), together.data() + kGuardBytes, clip, draw);
  draw.together = false;
  DrawTriangleStrip(strip.data(), static_cast<int32_t>(strip.size()), apart.data() + kGuardBytes, clip, draw);
  for (size_t i = 0; i < together.size(); ++i) {
    if (together[i] != apart[i]) {
      const int64_t at = static_cast<int64_t>(i) - kGuardBytes;
      return "byte " + std::to_string(at) + " (row " + std::to_string(at / pitch) + ", byte " +
             std::to_string(at % pitch) + "): together " + std::to_string(together[i]) + ", apart " +
             std::to_string(apart[i]);
    }
  }
  return {};
}

std::string Describe(const FillerState& s, const Placement& p) {
  char text[240];
  std::snprintf(text, sizeof text,
                "format %x filler bits 0x%02x: quad at (%.4f, %.4f) size %.4f x %.4f angle %.3f uv scale %.3f, %.3f "
                "clip (%d, %d, %d, %d)",
                static_cast<unsigned>(s.formatCode), s.bits, static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.width), static_cast<double>(p.height), static_cast<double>(p.angle),
                static_cast<double>(p.uScale), static_cast<double>(p.vScale), p.clip.mX, p.clip.mY, p.clip.mWidth,
                p.clip.mHeight);
  return text;
}

// Sizes 1..70 each once per filler, the other properties cycling through
// tables so that every offset, scale and clip meets many sizes.
std::vector<Placement> Placements() {
  static const float kOffsets[] = {0.0f, 0.5f, -0.5f, 0.25f, 0.75f, 0.1f, 0.9f, 1.0f / 3.0f, 0.0078125f};
  static const float kScales[] = {1.0f, 1.0f, 1.0f, 0.5f, 1.5f, 2.25f, 0.37f};
  static const float kAngles[] = {0.0f, 0.0f, 0.0f, 0.0f, 0.3f, 1.5707964f, 3.1415927f, -0.7f};
  static const IntRect kClips[] = {IntRect(0, 0, kSide, kSide), IntRect(9, 0, kSide - 9, kSide),
                                   IntRect(0, 7, kSide, kSide - 7), IntRect(0, 0, 41, kSide),
                                   IntRect(0, 0, kSide, 37), IntRect(5, 6, 30, 28)};
  std::vector<Placement> out;
  for (int32_t size = 1; size <= 70; ++size) {
    Placement p;
    const float offset = kOffsets[size % 9];
    p.width = static_cast<float>(size);
    p.height = static_cast<float>(1 + (size * 37) % 70);
    p.x = 4.0f + offset + static_cast<float>(size % 5);
    p.y = 3.0f + kOffsets[(size / 9) % 9] + static_cast<float>(size % 3);
    p.angle = kAngles[size % 8];
    p.uScale = kScales[size % 7];
    p.vScale = kScales[(size + 3) % 7];
    p.clip = kClips[size % 6];
    if (size % 11 == 0) {
      // Hanging off the top-left corner of the destination.
      p.x = -static_cast<float>(size) / 2 + offset;
      p.y = -7.5f;
    }
    out.push_back(p);
  }
  return out;
}

TEST(StripTogether, QuadsDrawWhatTheirTrianglesDrawOneAfterAnother) {
  InitTriangleFillers();
  test::BestFillersAfterwards restore;
  constexpr int32_t kTextureWidth = 37, kTextureHeight = 29;
  const std::vector<uint32_t> texels = Texels(kTextureWidth, kTextureHeight);
  TexelTexture texture(texels.data(), kTextureWidth, kTextureHeight);
  const std::vector<Placement> placements = Placements();
  for (const RasterIsa isa : {RasterIsa::kPlain, RasterIsa::kSse2, RasterIsa::kSse41, RasterIsa::kAvx2}) {
    if (!RasterIsaAvailable(isa)) continue;
    FillTriangleTable(isa);
    for (const FillerState& state : EveryFiller()) {
      // The 16-bit groups are the same in every variant.
      const bool wide = state.formatCode == kPixelFormatArgb || state.formatCode == kPixelFormatX888;
      if (!wide && isa != RasterIsa::kPlain) continue;
      for (size_t n = 0; n < placements.size(); ++n) {
        const Placement& p = placements[n];
        // Corners of their own colours, and one colour (opaque, translucent
        // and tinted, nearly clear) whose halves may join across the diagonal.
        for (const uint32_t corners : {0u, 0xFFFFFFFFu, 0xA0FFC080u, 0x06FFFFFFu}) {
          const std::string difference = Compare(Quad(p, corners), state, &texture, p.clip, static_cast<uint32_t>(n));
          ASSERT_EQ(difference, "") << RasterIsaName(isa) << " " << Describe(state, p) << " corners " << std::hex
                                    << corners;
        }
      }
    }
  }
}

TEST(StripTogether, LongerStripsDrawWhatTheirTrianglesDrawOneAfterAnother) {
  InitTriangleFillers();
  constexpr int32_t kTextureWidth = 16, kTextureHeight = 16;
  const std::vector<uint32_t> texels = Texels(kTextureWidth, kTextureHeight);
  TexelTexture texture(texels.data(), kTextureWidth, kTextureHeight);
  // A ribbon of 9 quads across the destination, a wave and a fan-like strip
  // that doubles back over itself (its triangles overlap).
  std::vector<std::vector<TexVertex>> strips(3);
  for (int i = 0; i <= 9; ++i) {
    const float x = 2.5f + static_cast<float>(i) * 8.25f, u = static_cast<float>(i) / 9.0f;
    strips[0].push_back(TexVertex(x, 10.5f, u, 0, 0xFF000000u | Mix(static_cast<uint32_t>(i))));
    strips[0].push_back(TexVertex(x, 30.25f, u, 1, 0xFF000000u | Mix(static_cast<uint32_t>(i) + 99u)));
    strips[1].push_back(TexVertex(x, 40.0f + 6.0f * std::sin(static_cast<float>(i)), u, 0, 0xFFFFFFFFu));
    strips[1].push_back(TexVertex(x + 3.0f, 60.0f + 6.0f * std::cos(static_cast<float>(i)), u, 1, 0x80FFFFFFu));
  }
  for (int i = 0; i < 8; ++i) {
    const float angle = static_cast<float>(i) * 1.9f;
    strips[2].push_back(TexVertex(40.0f + 30.0f * std::cos(angle), 40.0f + 30.0f * std::sin(angle),
                                  0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle), 0x90FFFFFFu));
  }
  for (const FillerState& state : EveryFiller()) {
    for (size_t s = 0; s < strips.size(); ++s) {
      for (const IntRect clip : {IntRect(0, 0, kSide, kSide), IntRect(11, 13, 50, 40)}) {
        const std::string difference = Compare(strips[s], state, &texture, clip, static_cast<uint32_t>(s));
        ASSERT_EQ(difference, "") << "strip " << s << " format " << std::hex << state.formatCode << " filler bits 0x"
                                  << state.bits;
      }
    }
  }
}

// Drawing an image onto itself reads texels that earlier triangles wrote:
// those triangles stay one after another.
TEST(StripTogether, ATextureThatIsTheDestinationIsDrawnTriangleAfterTriangle) {
  InitTriangleFillers();
  constexpr int32_t kWidth = 40;
  const IntRect clip(0, 0, kWidth, kWidth);
  for (const uint32_t bits : {0x10u, 0x18u, 0x1Au, 0x19u}) {
    std::vector<uint32_t> together = Texels(kWidth, kWidth);
    std::vector<uint32_t> apart = together;
    // A quad turned half a turn on its texture: its first triangle reads
    // what its second one writes.
    std::vector<TexVertex> quad = {{3.5f, 2.5f, 0.9f, 0.95f}, {35.5f, 2.5f, 0.1f, 0.9f},
                                   {3.5f, 36.5f, 0.85f, 0.1f}, {35.5f, 36.5f, 0.05f, 0.05f}};
    for (std::vector<uint32_t>* image : {&together, &apart}) {
      TexelTexture self(image->data(), kWidth, kWidth);
      StripDraw draw = DrawOf({kPixelFormatArgb, bits}, &self, kWidth * 4);
      draw.together = image == &together;
      DrawTriangleStrip(quad.data(), 4, image->data(), clip, draw);
    }
    ASSERT_EQ(together, apart) << "filler bits 0x" << std::hex << bits;
  }
}

}  // namespace strip_together_test
}  // namespace Orvo
