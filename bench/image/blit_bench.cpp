// Software blits of a 256 x 256 sprite with mixed opaque, clear and soft
// pixels onto a 1024 x 768 screen: the run-length fast path onto an opaque
// screen, the per-pixel path, additive, rotated and stretched. Each runs onto
// a memory image (the ARGB target, display:0) and onto the display's screen
// image on the 2D surface path (the X8R8G8B8 target the display uses,
// display:1), clipped to the frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/window/DisplayDevice.h"
#include "platform/window/Presenter.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"
#include "render/image/memory/MemoryImage.h"
#include "tests/render/display/display_fixture.h"

namespace {

using Orvo::Image;
using Orvo::IntRect;
using Orvo::MemoryImage;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
const IntRect kFrame(0, 0, kWidth, kHeight);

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

// A started windowed display on the 2D surface path, presenting to memory.
struct Display {
  Display() {
    services.mWidth = kWidth;
    services.mHeight = kHeight;
    device = std::make_unique<platform::DisplayDevice>(platform::DisplayDeviceSettings{}, &presenter);
    driver = std::make_unique<Orvo::DDInterface>(&services, device.get());
    driver->Set3DPath(false);
    if (driver->StartDisplay(nullptr, true) != Orvo::RESULT_OK) std::fprintf(stderr, "display did not start\n");
  }

  Orvo::test::FakeDisplayServices services;
  platform::PresenterHeadless presenter;
  std::unique_ptr<platform::DisplayDevice> device;
  std::unique_ptr<Orvo::DDInterface> driver;
};

// The screen of the run's target, filled with one opaque colour; the sprite
// as an image of the same kind.
struct Target {
  explicit Target(int64_t kind, bool declaredOpaque) {
    if (kind == 0) {
      memoryScreen.Create(kWidth, kHeight);
      std::fill_n(memoryScreen.GetBits(), memoryScreen.GetPixelCount(), 0xFF204060u);
      memoryScreen.BitsChanged();
      if (declaredOpaque) memoryScreen.SetAlphaFlags(false, false);
      screen = &memoryScreen;
      MakeSprite(memorySprite);
      sprite = &memorySprite;
    } else {
      static Display* display = new Display();
      Orvo::DDImage* image = display->driver->GetScreenImage();
      image->FillRect(kFrame, Orvo::RgbaColor(0x20, 0x40, 0x60, 0xFF), 0);
      screen = image;
      displaySprite = std::make_unique<Orvo::DDImage>(display->driver.get());
      MakeSprite(memorySprite);
      displaySprite->SetBits(memorySprite.GetBits(), 256, 256, true);
      sprite = displaySprite.get();
    }
  }

  MemoryImage memoryScreen{nullptr};
  MemoryImage memorySprite{nullptr};
  std::unique_ptr<Orvo::DDImage> displaySprite;
  Image* screen = nullptr;
  Image* sprite = nullptr;
};

void BlitOntoOpaqueScreen(benchmark::State& state) {
  Target t(state.range(0), true);
  for (auto _ : state) t.screen->Blit(t.sprite, 100, 100, IntRect(0, 0, 256, 256), Orvo::gColorWhite, 0);
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BlitOntoOpaqueScreen)->ArgName("display")->Arg(0)->Arg(1);

void BlitPerPixel(benchmark::State& state) {
  Target t(state.range(0), false);
  for (auto _ : state) t.screen->Blit(t.sprite, 100, 100, IntRect(0, 0, 256, 256), Orvo::gColorWhite, 0);
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}
// The display's screen has no alpha to keep: only the memory image has this path.
BENCHMARK(BlitPerPixel)->ArgName("display")->Arg(0);

void BlitAdditive(benchmark::State& state) {
  Target t(state.range(0), true);
  for (auto _ : state) t.screen->Blit(t.sprite, 100, 100, IntRect(0, 0, 256, 256), Orvo::gColorWhite, 1);
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BlitAdditive)->ArgName("display")->Arg(0)->Arg(1);

void BlitRotated(benchmark::State& state) {
  Target t(state.range(0), true);
  for (auto _ : state) {
    t.screen->BlitRotated(t.sprite, 300, 200, IntRect(0, 0, 256, 256), kFrame, Orvo::gColorWhite, 0, 0.6, 128, 128);
  }
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BlitRotated)->ArgName("display")->Arg(0)->Arg(1);

void StretchBlit(benchmark::State& state) {
  Target t(state.range(0), true);
  const bool fast = state.range(1) != 0;
  for (auto _ : state) {
    t.screen->StretchBlit(t.sprite, IntRect(50, 40, 400, 300), IntRect(0, 0, 256, 256), kFrame, Orvo::gColorWhite, 0,
                          fast);
  }
  state.SetItemsProcessed(state.iterations() * 400 * 300);
}
BENCHMARK(StretchBlit)->ArgNames({"display", "fast"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1});

}  // namespace

BENCHMARK_MAIN();
