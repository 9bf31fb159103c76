// The software rasteriser beside pixman and beside memcpy of the frame, on a
// 1024 x 768 ARGB target: an opaque textured copy, a normal alpha blend, a
// tinted blend, a rotated bilinear draw and a scene of 1000 64 x 64 sprites.
// The rasteriser has no additive mode; pixman's ADD is measured alone.
// Each runs onto the ARGB target (8888) and onto the X8R8G8B8 target the
// display uses (888). After the runs a table of time ratios is printed
// (lower is faster); with --benchmark_repetitions=N the median counts.
// The ratio table runs on the widest filler variant the processor has; the
// Variant rows time the alpha blend and the sprites in each variant. The
// Paired row draws the sprites ours and pixman's turn about.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "bench/Paired.h"
#include "raster/FillerTableInit.h"
#include "raster/Raster.h"
#include "render/image/memory/MemoryImage.h"

namespace {

using namespace Orvo;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// 1000 sprites of 64 x 64 make 4,096,000 pixels, about 5.2 times the 786,432 of the frame, so many
// of them overlap.
constexpr int kSprites = 1000;
constexpr int kSpriteSize = 64;

// Pixman's operators expect colour already multiplied by alpha, while the rasteriser is given
// straight alpha. The division truncates: 0x80FF4000 has alpha 128, so red 255 becomes 128 and
// green 64 becomes 32, giving 0x80802000.
uint32_t Premultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  auto ch = [&](int s) { return (((p >> s) & 0xFFu) * a / 255u) << s; };
  return (a << 24) | ch(16) | ch(8) | ch(0);
}

// Soft discs: opaque middles, transparent corners and an anti-aliased rim,
// the alpha mix of typical sprites.
std::vector<uint32_t> DiscTexture(int width, int height, int tile) {
  std::vector<uint32_t> t(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Offsets are measured from the tile's centre to the pixel's centre, so an even tile stays
      // symmetric: with tile 64, columns 31 and 32 give -0.5 and 0.5.
      const double dx = (x % tile) - tile / 2.0 + 0.5, dy = (y % tile) - tile / 2.0 + 0.5;
      const double d = std::sqrt(dx * dx + dy * dy) / (tile / 2.0);
      // d is the distance as a fraction of the radius. Alpha is full up to d = 0.75 and falls to 0
      // at d = 1: a 64-pixel tile is opaque for 24 pixels from its centre and fades over the next
      // 8. Tile corners have d above 1, and the clamp keeps them at 0.
      const double alpha = std::fmin(1.0, std::fmax(0.0, (1.0 - d) * 4.0));
      const uint32_t a = static_cast<uint32_t>(alpha * 255.0);
      // Red and green ramp over the whole texture, not per tile, and the colour stays even where
      // alpha is 0. That is valid for straight alpha only; Premultiply clears it for pixman.
      t[static_cast<size_t>(y * width + x)] = a << 24 | static_cast<uint32_t>(x * 255 / width) << 16 |
                                              static_cast<uint32_t>(y * 255 / height) << 8 | 0x60u;
    }
  }
  return t;
}

std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& t) {
  std::vector<uint32_t> out(t.size());
  for (size_t i = 0; i < t.size(); ++i) out[i] = Premultiply(t[i]);
  return out;
}

// Every pixel has alpha 0xFF, so the frame starts out the same whether it is treated as ARGB or as
// X8R8G8B8. Red and blue follow the low eight bits of x and y, so they repeat every 256 pixels.
std::vector<uint32_t> Background() {
  std::vector<uint32_t> b(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) b[static_cast<size_t>(y * kWidth + x)] = 0xFF000000u | (x & 0xFF) << 16 | (y & 0xFF);
  }
  return b;
}

// The pixels shared by all the benchmarks, built once. The sources and the background stay as
// built, while frame is the one target that both the rasteriser and pixman draw into, so whatever
// a benchmark leaves there is still present when the next one starts.
struct Fixture {
  std::vector<uint32_t> background = Background();
  // Copied from background, so it must be declared after it: members are initialised in the order
  // of their declaration.
  std::vector<uint32_t> frame = background;
  std::vector<uint32_t> copySource;   // opaque
  std::vector<uint32_t> blendSource;  // straight alpha
  std::vector<uint32_t> blendSourcePremultiplied;
  std::vector<uint32_t> rotSource;
  std::vector<uint32_t> rotSourcePremultiplied;
  std::vector<uint32_t> sprite;
  std::vector<uint32_t> spritePremultiplied;
  MemoryImage copyImage{nullptr}, blendImage{nullptr}, rotImage{nullptr}, spriteImage{nullptr};
  std::vector<std::pair<int, int>> spritePositions;

  Fixture() {
    // Stands first in the constructor so the fillers are set up before any drawing: DrawQuad
    // itself gets the frame through GetFixture.
    InitTriangleFillers();
    std::printf("filler variant: %s\n", RasterIsaName(BestRasterIsa()));
    copySource = DiscTexture(kWidth, kHeight, 64);
    // Forces alpha to 255 and keeps the colours, so the transparent corners of the discs turn
    // solid and the draw amounts to a plain copy.
    for (uint32_t& p : copySource) p |= 0xFF000000u;
    blendSource = DiscTexture(kWidth, kHeight, 96);
    blendSourcePremultiplied = Premultiplied(blendSource);
    rotSource = DiscTexture(512, 512, 128);
    rotSourcePremultiplied = Premultiplied(rotSource);
    sprite = DiscTexture(kSpriteSize, kSpriteSize, kSpriteSize);
    spritePremultiplied = Premultiplied(sprite);
    copyImage.SetBits(copySource.data(), kWidth, kHeight, true);
    blendImage.SetBits(blendSource.data(), kWidth, kHeight, true);
    rotImage.SetBits(rotSource.data(), 512, 512, true);
    spriteImage.SetBits(sprite.data(), kSpriteSize, kSpriteSize, true);
    // A fixed seed gives the same positions in every run, so timings can be compared. The low
    // eight bits are dropped because they repeat with a short period in a generator that wraps at
    // 32 bits. x ends up in 0 to 959 and y in 0 to 703, which keeps every sprite wholly inside the
    // frame.
    uint32_t state = 7;
    for (int i = 0; i < kSprites; ++i) {
      state = state * 1664525u + 1013904223u;
      const int x = static_cast<int>((state >> 8) % (kWidth - kSpriteSize));
      state = state * 1664525u + 1013904223u;
      const int y = static_cast<int>((state >> 8) % (kHeight - kSpriteSize));
      spritePositions.push_back({x, y});
    }
  }
};

// Built on the first call. The benchmarks call this before their timing loop, so making the
// textures is not counted.
Fixture& GetFixture() {
  static Fixture f;
  return f;
}

// ---- the rasteriser --------------------------------------------------------

// A matrix blit's strip: corners of the source transformed about its centre,
// placed at (cx, cy) and moved by -0.5.
void DrawQuad(MemoryImage* texture, float cx, float cy, float w, float h, float angle, float scale,
              const RgbaColor& color, bool bilinear, int32_t target) {
  Fixture& f = GetFixture();
  // Rotation and scale are folded into one pair of factors; each corner's offset from the centre
  // is turned by them and then moved to (cx, cy). For the full-frame draws (angle 0, scale 1) the
  // corners run from -0.5 to 1023.5 across and from -0.5 to 767.5 down.
  const float c = std::cos(angle) * scale, s = std::sin(angle) * scale;
  auto corner = [&](float dx, float dy, float u, float v) {
    return TexVertex(cx + dx * c - dy * s - 0.5f, cy + dx * s + dy * c - 0.5f, u, v, 0xFFFFFFFFu);
  };
  // Strip order: top left, top right, bottom left, bottom right. The two triangles share the
  // diagonal between the middle two, so swapping corners would fold the quad.
  const TexVertex strip[4] = {corner(-w / 2, -h / 2, 0, 0), corner(w / 2, -h / 2, 1, 0), corner(-w / 2, h / 2, 0, 1),
                              corner(w / 2, h / 2, 1, 1)};
  // The row length is passed in bytes, four per pixel. The vertices are plain white, so a tint
  // comes from color alone.
  RasterizeTriangleStrip(strip, f.frame.data(), 4, texture, color, IntRect(0, 0, kWidth, kHeight), kWidth * 4,
                         target, bilinear, false);
}

// The benchmark's argument is the target format itself, 0x8888 or 0x888. BM_Variant must not use
// this, since its argument is a filler variant.
int32_t Target(const benchmark::State& state) { return static_cast<int32_t>(state.range(0)); }

// Blending reads what is already in the frame, so without this each iteration would blend over the
// result of the last one and not over the same pixels.
void Reset(Fixture& f) { std::memcpy(f.frame.data(), f.background.data(), f.frame.size() * 4); }

// No Reset is needed: the opaque source covers the whole frame, so nothing drawn earlier affects
// the result.
void BM_Ours_OpaqueCopy(benchmark::State& state) {
  Fixture& f = GetFixture();
  for (auto _ : state)
    DrawQuad(&f.copyImage, kWidth / 2.0f, kHeight / 2.0f, kWidth, kHeight, 0, 1, gColorWhite, false, Target(state));
}

void BM_Ours_AlphaBlend(benchmark::State& state) {
  Fixture& f = GetFixture();
  for (auto _ : state) {
    // The timer is stopped around the background copy, so only the blend is measured.
    state.PauseTiming();
    Reset(f);
    state.ResumeTiming();
    DrawQuad(&f.blendImage, kWidth / 2.0f, kHeight / 2.0f, kWidth, kHeight, 0, 1, gColorWhite, false, Target(state));
  }
}

void BM_Ours_TintedBlend(benchmark::State& state) {
  Fixture& f = GetFixture();
  const RgbaColor tint(200, 160, 120, 200);
  for (auto _ : state) {
    state.PauseTiming();
    Reset(f);
    state.ResumeTiming();
    DrawQuad(&f.blendImage, kWidth / 2.0f, kHeight / 2.0f, kWidth, kHeight, 0, 1, tint, false, Target(state));
  }
}

// The 512-pixel square is scaled by 1.4 and turned by about 30 degrees. It then reaches some 490
// pixels from the centre each way, which fits the width (512) but passes the top and bottom edges
// (384), so its tips fall outside the frame. BM_Pixman_RotatedBilinear uses the same angle and
// scale; change them together.
void BM_Ours_RotatedBilinear(benchmark::State& state) {
  Fixture& f = GetFixture();
  for (auto _ : state) {
    state.PauseTiming();
    Reset(f);
    state.ResumeTiming();
    DrawQuad(&f.rotImage, kWidth / 2.0f, kHeight / 2.0f, 512, 512, 0.5236f, 1.4f, gColorWhite, true,
             Target(state));
  }
}

void BM_Ours_Sprites(benchmark::State& state) {
  Fixture& f = GetFixture();
  for (auto _ : state) {
    state.PauseTiming();
    Reset(f);
    state.ResumeTiming();
    // Positions are top left corners, but DrawQuad takes a centre, hence the added 32: x = 100
    // gives a centre of 132 and a left edge at 99.5.
    for (const auto& [x, y] : f.spritePositions) {
      DrawQuad(&f.spriteImage, x + kSpriteSize / 2.0f, y + kSpriteSize / 2.0f, kSpriteSize, kSpriteSize, 0, 1,
               gColorWhite, false, Target(state));
    }
  }
}

// The alpha blend and the sprites onto the ARGB target in one filler variant
// (argument: 0 plain, 1 SSE2, 2 SSE4.1, 3 AVX2); the table goes back to the
// widest afterwards.
void BM_Variant(benchmark::State& state, bool sprites) {
  // Fetched before the table is switched, because building the fixture sets up the fillers too.
  Fixture& f = GetFixture();
  const RasterIsa isa = static_cast<RasterIsa>(state.range(0));
  // Leaves before the table is touched, so there is nothing to put back on this path.
  if (!RasterIsaAvailable(isa)) {
    state.SkipWithError("variant not available on this processor");
    return;
  }
  FillTriangleTable(isa);
  for (auto _ : state) {
    state.PauseTiming();
    Reset(f);
    state.ResumeTiming();
    if (!sprites) {
      // The target is fixed because the argument already selects the variant.
      DrawQuad(&f.blendImage, kWidth / 2.0f, kHeight / 2.0f, kWidth, kHeight, 0, 1, gColorWhite, false, 0x8888);
      continue;
    }
    for (const auto& [x, y] : f.spritePositions) {
      DrawQuad(&f.spriteImage, x + kSpriteSize / 2.0f, y + kSpriteSize / 2.0f, kSpriteSize, kSpriteSize, 0, 1,
               gColorWhite, false, 0x8888);
    }
  }
  // The table is shared by every draw in the process. Without this line the benchmarks that run
  // later would be timed on the variant chosen here.
  FillTriangleTable();
  state.SetLabel(RasterIsaName(isa));
}
void BM_Variant_AlphaBlend(benchmark::State& state) { BM_Variant(state, false); }
void BM_Variant_Sprites(benchmark::State& state) { BM_Variant(state, true); }

// ---- pixman ----------------------------------------------------------------

pixman_image_t* Wrap(std::vector<uint32_t>& bits, int w, int h, pixman_format_code_t format) {
  // Pixman uses the vector's memory in place and does not own it: the vector must outlive the
  // image and must not be resized meanwhile, and the unref frees only the wrapper. The stride is
  // in bytes.
  return pixman_image_create_bits(format, w, h, bits.data(), w * 4);
}

// The frame in the benchmark's target format.
pixman_image_t* WrapFrame(benchmark::State& state) {
  // Both formats wrap the same buffer; they differ only in whether pixman treats the top byte as
  // alpha or ignores it.
  return Wrap(GetFixture().frame, kWidth, kHeight, state.range(0) == 0x888 ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8);
}

void BM_Pixman_OpaqueCopy(benchmark::State& state) {
  Fixture& f = GetFixture();
  pixman_image_t* src = Wrap(f.copySource, kWidth, kHeight, PIXMAN_x8r8g8b8);
  pixman_image_t* dst = WrapFrame(state);
  for (auto _ : state) pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

void PixmanBlend(benchmark::State& state, pixman_op_t op, bool tinted) {
  Fixture& f = GetFixture();
  // OVER and ADD both work on premultiplied colour, so the straight blendSource would give wrong
  // edges here.
  pixman_image_t* src = Wrap(f.blendSourcePremultiplied, kWidth, kHeight, PIXMAN_a8r8g8b8);
  pixman_image_t* dst = WrapFrame(state);
  pixman_image_t* mask = nullptr;
  if (tinted) {
    // The tint as a per-channel (component alpha) mask.
    const pixman_color_t color{static_cast<uint16_t>(160 * 257), static_cast<uint16_t>(120 * 257),
                               static_cast<uint16_t>(90 * 257), static_cast<uint16_t>(200 * 257)};
    // Multiplying by 257 widens an 8-bit channel to pixman's 16 bits: 255 * 257 = 65535. A solid
    // fill's colour is premultiplied too, so these channels are lower than those of the
    // rasteriser's tint, whose alpha is separate.
    mask = pixman_image_create_solid_fill(&color);
    // Without this only the mask's alpha would be applied, and the source would fade without being
    // tinted.
    pixman_image_set_component_alpha(mask, 1);
  }
  for (auto _ : state) {
    state.PauseTiming();
    Reset(f);
    state.ResumeTiming();
    pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
  }
  if (mask) pixman_image_unref(mask);
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

void BM_Pixman_AlphaBlend(benchmark::State& state) { PixmanBlend(state, PIXMAN_OP_OVER, false); }
void BM_Pixman_TintedBlend(benchmark::State& state) { PixmanBlend(state, PIXMAN_OP_OVER, true); }
void BM_Pixman_AdditiveBlend(benchmark::State& state) { PixmanBlend(state, PIXMAN_OP_ADD, false); }

void BM_Pixman_RotatedBilinear(benchmark::State& state) {
  Fixture& f = GetFixture();
  pixman_image_t* src = Wrap(f.rotSourcePremultiplied, 512, 512, PIXMAN_a8r8g8b8);
  pixman_image_t* dst = WrapFrame(state);
  // Destination to source: undo the placement, the rotation and the scale.
  const double angle = 0.5236, scale = 1.4;
  // Pixman asks, for each destination pixel, where to read in the source, so this is the inverse
  // of DrawQuad's matrix: divided by the scale, and with the sign of the sine terms swapped.
  const double c = std::cos(angle) / scale, s = std::sin(angle) / scale;
  pixman_f_transform ft;
  ft.m[0][0] = c;
  ft.m[0][1] = s;
  // The offsets make the frame's centre read the texture's centre: at (512, 384) the c and s terms
  // cancel and 256 is left, in both rows.
  ft.m[0][2] = 256 - c * kWidth / 2.0 - s * kHeight / 2.0;
  ft.m[1][0] = -s;
  ft.m[1][1] = c;
  ft.m[1][2] = 256 + s * kWidth / 2.0 - c * kHeight / 2.0;
  ft.m[2][0] = 0;
  ft.m[2][1] = 0;
  ft.m[2][2] = 1;
  pixman_transform_t t;
  // Pixman composites with a fixed-point matrix, so the floating-point one is converted first.
  pixman_transform_from_pixman_f_transform(&t, &ft);
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : state) {
    state.PauseTiming();
    Reset(f);
    state.ResumeTiming();
    // The whole frame is composited, not just the rotated square. Outside the texture pixman reads
    // transparent pixels by default, which OVER leaves as background.
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

void BM_Pixman_Sprites(benchmark::State& state) {
  Fixture& f = GetFixture();
  pixman_image_t* src = Wrap(f.spritePremultiplied, kSpriteSize, kSpriteSize, PIXMAN_a8r8g8b8);
  pixman_image_t* dst = WrapFrame(state);
  for (auto _ : state) {
    state.PauseTiming();
    Reset(f);
    state.ResumeTiming();
    for (const auto& [x, y] : f.spritePositions) {
      // Pixman places by the top left corner, so the position goes in as it is, without the half
      // sprite that DrawQuad needs.
      pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, x, y, kSpriteSize, kSpriteSize);
    }
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

// The sprites ours and pixman's turn about in one loop (bench/Paired.h),
// each from the same background: the ratio least moved by the machine's load.
void BM_Paired_Sprites(benchmark::State& state) {
  Fixture& f = GetFixture();
  const int32_t target = Target(state);
  pixman_image_t* src = Wrap(f.spritePremultiplied, kSpriteSize, kSpriteSize, PIXMAN_a8r8g8b8);
  pixman_image_t* dst = WrapFrame(state);
  // Both lambdas draw the same list of positions into the same frame, so the work differs only in
  // who does it.
  const auto ours = [&] {
    for (const auto& [x, y] : f.spritePositions) {
      DrawQuad(&f.spriteImage, x + kSpriteSize / 2.0f, y + kSpriteSize / 2.0f, kSpriteSize, kSpriteSize, 0, 1,
               gColorWhite, false, target);
    }
  };
  const auto pixman = [&] {
    for (const auto& [x, y] : f.spritePositions)
      pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, x, y, kSpriteSize, kSpriteSize);
  };
  // The reset is handed over as a step of its own, apart from the two timed bodies. The thread CPU
  // clock does not advance while another process holds the core. The images are released only
  // after this call, as the pixman lambda uses them by reference.
  bench::TimePaired(state, ours, pixman, [&] { Reset(f); }, "ours_us", "pixman_us", CLOCK_THREAD_CPUTIME_ID);
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

void BM_Memcpy_Frame(benchmark::State& state) {
  Fixture& f = GetFixture();
  for (auto _ : state) {
    std::memcpy(f.frame.data(), f.copySource.data(), f.frame.size() * 4);
    // Makes the compiler assume the frame is read, so it cannot drop the copy as a store nobody
    // uses.
    benchmark::ClobberMemory();
  }
}

// The library builds each row's name from the function and its argument in decimal, such as
// BM_Ours_Sprites/34952. PrintRatios looks the rows up by these names, so a renamed function or a
// changed argument must be changed there as well.
BENCHMARK(BM_Memcpy_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ours_OpaqueCopy)->Arg(0x8888)->Arg(0x888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_OpaqueCopy)->Arg(0x8888)->Arg(0x888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ours_AlphaBlend)->Arg(0x8888)->Arg(0x888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_AlphaBlend)->Arg(0x8888)->Arg(0x888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_AdditiveBlend)->Arg(0x8888)->Arg(0x888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ours_TintedBlend)->Arg(0x8888)->Arg(0x888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_TintedBlend)->Arg(0x8888)->Arg(0x888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ours_RotatedBilinear)->Arg(0x8888)->Arg(0x888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_RotatedBilinear)->Arg(0x8888)->Arg(0x888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ours_Sprites)->Arg(0x8888)->Arg(0x888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_Sprites)->Arg(0x8888)->Arg(0x888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paired_Sprites)->Arg(0x8888)->Arg(0x888)->Unit(benchmark::kMicrosecond);
// The range includes both ends, 0 to 3, and matches the loop over variants in PrintRatios.
BENCHMARK(BM_Variant_AlphaBlend)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Variant_Sprites)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::MedianReporter& r) {
  const double frame = r.Get("BM_Memcpy_Frame");
  for (const int target : {0x8888, 0x888}) {
    // The argument appears in decimal in the row names: 0x8888 is 34952 and 0x888 is 2184. The
    // heading below prints it in hexadecimal.
    const std::string arg = "/" + std::to_string(target);
    std::printf("\ntarget %x\n%-18s %12s %12s %14s %14s\n", target, "operation", "ours (us)", "pixman (us)",
                "ours/pixman", "ours/memcpy");
    for (const char* op : {"OpaqueCopy", "AlphaBlend", "AdditiveBlend", "TintedBlend", "RotatedBilinear", "Sprites"}) {
      const double ours = r.Get(std::string("BM_Ours_") + op + arg);
      const double pixman = r.Get(std::string("BM_Pixman_") + op + arg);
      // AdditiveBlend has a pixman row but no counterpart of ours, so it takes this branch and
      // only pixman's time is printed.
      if (ours <= 0) {
        std::printf("%-18s %12s %12.1f %14s %14s   (no additive mode in the rasteriser)\n", op, "n/a", pixman, "n/a",
                    "n/a");
        continue;
      }
      // A ratio below 1 means the rasteriser was faster: 300 us against 400 us prints 0.75. A
      // missing divisor prints 0.00 instead of dividing by zero.
      std::printf("%-18s %12.1f %12.1f %14.2f %14.2f\n", op, ours, pixman, pixman > 0 ? ours / pixman : 0.0,
                  frame > 0 ? ours / frame : 0.0);
    }
  }
  std::printf("memcpy of the frame: %.1f us\n", frame);
  // This ratio is read from the paired row's own counter and not worked out from the separate
  // sprite rows above. The names spell out the two targets in decimal.
  std::printf("\nsprites, ours and pixman turn about (median of the runs' ratios): 8888 %.2f, 888 %.2f\n",
              r.GetCounter("BM_Paired_Sprites/34952", "ratio"), r.GetCounter("BM_Paired_Sprites/2184", "ratio"));
  std::printf("\nfiller variants onto 8888 (us; ratio to pixman)\n%-10s %14s %14s\n", "variant", "AlphaBlend",
              "Sprites");
  // The variant rows draw onto 0x8888 only, so pixman's times for that target are the ones to
  // compare with.
  const double pixmanBlend = r.Get("BM_Pixman_AlphaBlend/34952"), pixmanSprites = r.Get("BM_Pixman_Sprites/34952");
  for (int isa = 0; isa <= 3; ++isa) {
    const double blend = r.Get("BM_Variant_AlphaBlend/" + std::to_string(isa));
    const double sprites = r.Get("BM_Variant_Sprites/" + std::to_string(isa));
    // A variant the processor lacks was skipped and has no times, so its line is left out.
    if (blend <= 0 && sprites <= 0) continue;
    std::printf("%-10s %8.1f (%4.2f) %8.1f (%4.2f)\n", RasterIsaName(static_cast<RasterIsa>(isa)), blend,
                pixmanBlend > 0 ? blend / pixmanBlend : 0.0, sprites, pixmanSprites > 0 ? sprites / pixmanSprites : 0.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Passed to the run to collect the results, which PrintRatios then reads; the table can only be
  // printed once the run has ended.
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
