// Software blits of a 256 x 256 sprite with mixed opaque, clear and soft
// pixels onto a 1024 x 768 memory image: the run-length fast path onto an
// opaque screen, the per-pixel path, additive, rotated and stretched.
#include <benchmark/benchmark.h>

#include "render/image/memory/MemoryImage.h"

namespace {

using Orvo::IntRect;
using Orvo::MemoryImage;

void MakeSprite(MemoryImage& sprite) {
  sprite.Create(256, 256);
  uint32_t* bits = sprite.GetBits();
  for (int32_t y = 0; y < 256; ++y) {
    for (int32_t x = 0; x < 256; ++x) {
      const int32_t dx = x - 128, dy = y - 128;
      const int32_t d2 = dx * dx + dy * dy;
      const uint32_t alpha = d2 < 100 * 100 ? 255u : (d2 < 120 * 120 ? 128u : 0u);
      bits[y * 256 + x] = alpha << 24 | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8 | 0x40u;
    }
  }
  sprite.BitsChanged();
}

void MakeScreen(MemoryImage& screen, bool declaredOpaque) {
  screen.Create(1024, 768);
  std::fill_n(screen.GetBits(), screen.GetPixelCount(), 0xFF204060u);
  screen.BitsChanged();
  if (declaredOpaque) screen.SetAlphaFlags(false, false);
}

void BlitOntoOpaqueScreen(benchmark::State& state) {
  MemoryImage screen(nullptr), sprite(nullptr);
  MakeScreen(screen, true);
  MakeSprite(sprite);
  for (auto _ : state) screen.Blit(&sprite, 100, 100, IntRect(0, 0, 256, 256), Orvo::gColorWhite, 0);
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BlitOntoOpaqueScreen);

void BlitPerPixel(benchmark::State& state) {
  MemoryImage screen(nullptr), sprite(nullptr);
  MakeScreen(screen, false);
  MakeSprite(sprite);
  for (auto _ : state) screen.Blit(&sprite, 100, 100, IntRect(0, 0, 256, 256), Orvo::gColorWhite, 0);
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BlitPerPixel);

void BlitAdditive(benchmark::State& state) {
  MemoryImage screen(nullptr), sprite(nullptr);
  MakeScreen(screen, true);
  MakeSprite(sprite);
  for (auto _ : state) screen.Blit(&sprite, 100, 100, IntRect(0, 0, 256, 256), Orvo::gColorWhite, 1);
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BlitAdditive);

void BlitRotated(benchmark::State& state) {
  MemoryImage screen(nullptr), sprite(nullptr);
  MakeScreen(screen, true);
  MakeSprite(sprite);
  for (auto _ : state) {
    screen.BlitRotated(&sprite, 300, 200, IntRect(0, 0, 256, 256), IntRect(0, 0, 1024, 768), Orvo::gColorWhite, 0,
                       0.6, 128, 128);
  }
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BlitRotated);

void StretchBlit(benchmark::State& state) {
  MemoryImage screen(nullptr), sprite(nullptr);
  MakeScreen(screen, true);
  MakeSprite(sprite);
  const bool fast = state.range(0) != 0;
  for (auto _ : state) {
    screen.StretchBlit(&sprite, IntRect(50, 40, 400, 300), IntRect(0, 0, 256, 256), IntRect(0, 0, 1024, 768),
                       Orvo::gColorWhite, 0, fast);
  }
  state.SetItemsProcessed(state.iterations() * 400 * 300);
}
BENCHMARK(StretchBlit)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
