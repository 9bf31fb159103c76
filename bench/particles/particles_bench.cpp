// 5000 live particles of one additive, turning, shrinking glow preset,
// stepped (one 10 ms update of the particle system) and drawn into a
// 1024 x 768 frame: on the 2D surface path, on the software 3D device, on
// a memory image, and on the OpenGL device (draw and buffer swap, the main
// thread's CPU time; run with a display: xvfb-run -a build/release/bench_particles).
// Beside them a memcpy of the frame, and at the end a table of ratios
// (medians with --benchmark_repetitions=N). Goals: a step under 5 % of the
// 10 ms update, a software draw under 10 memcpys of the frame.
//
// The draws use a field of their own that is never stepped, so every run
// draws the same 5000 particles inside the frame, however long the step ran
// before; the 2D paths draw through the software triangle rasteriser, as the
// program does once it has started.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchDisplay.h"
#include "platform/gl/GlSystem.h"
#include "platform/soft3d/Soft3DSystem.h"
#include "platform/window/DisplayDevice.h"
#include "platform/window/Presenter.h"
#include "platform/window/WindowSdl.h"
#include "render/d3d/D3DInterface.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"
#include "render/graphics/Graphics.h"
#include "raster/Raster.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/particles/ParticlePreset.h"
#include "scene/particles/ParticleSystem.h"
#include "tests/render/display/display_fixture.h"

namespace {

using namespace Orvo;

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;
constexpr int kParticleCount = 5000;
constexpr int kGlowSize = 32;


// The system with 5000 particles spread over the frame, drifting slowly and
// living far longer than any run, so the count stays 5000.
struct ParticleField {
  ParticleField() {
    preset.Init(nullptr, kParticleLive | kParticleAdditive | kParticleScaleKeys | kParticleRotate, 0.999f, 0.5f,
                FloatPoint{0.0f, 0.001f}, 1);
    preset.startKey = ParticleKey{0.0f, 255, 220, 160, 255, 1.0f, 1.0f};
    preset.centerKey = ParticleKey{1.0f, 255, 160, 80, 200, 0.8f, 0.8f};
    preset.finishKey = ParticleKey{2.0f, 255, 80, 20, 0, 0.5f, 0.5f};
    system.Init(kParticleCount, 1);
    uint32_t seed = 12345;
    const auto next = [&seed](float range) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f * range;
    };
    for (int i = 0; i < kParticleCount; ++i) {
      Particle* p = system.Spawn();
      p->flags = static_cast<uint16_t>(preset.flags);
      p->preset = &preset;
      p->position = FloatPoint{next(kFrameWidth), next(kFrameHeight)};
      p->velocity = FloatPoint{next(1.0f) - 0.5f, next(1.0f) - 0.5f};
      p->angle = next(6.28f);
      p->life = 1 << 30;
      p->age = static_cast<int32_t>(next(1 << 29));
    }
  }

  ParticlePreset preset;
  cParticleSystem system;
};

// The field the step benchmark moves, and the one the draws show.
ParticleField& GetSteppedField() {
  static ParticleField* field = new ParticleField();
  return *field;
}
ParticleField& GetDrawnField() {
  static ParticleField* field = new ParticleField();
  return *field;
}


// A started display: the 2D surface path or the software 3D device
// presenting to memory, or the OpenGL device in a window of its own.
struct Display {
  enum Kind { kSurface2D, kSoft3D, kOpenGl };

  explicit Display(Kind kind) {
    host.mWidth = kFrameWidth;
    host.mHeight = kFrameHeight;
    device = std::make_unique<platform::DisplayDevice>(platform::DisplayDeviceSettings{}, &presenter);
    driver = std::make_unique<DDInterface>(&host, device.get());
    platform::Window* window = nullptr;
    if (kind == kOpenGl) {
      platform::WindowStyle style;
      style.mTitle = "particles bench";
      style.mClientWidth = kFrameWidth;
      style.mClientHeight = kFrameHeight;
      style.mVisible = true;
      if (!sdlWindow.Open(style)) std::fprintf(stderr, "no window: %s\n", sdlWindow.GetError().c_str());
      window = &sdlWindow;
    } else {
      system.GetSettings().mIdentity = platform::DefaultAdapterIdentity();
      driver->Set3DSystem(&system);
    }
    driver->Set3DPath(kind != kSurface2D);
    if (driver->StartDisplay(window, true) != RESULT_OK)
      std::fprintf(stderr, "display did not start: %s\n", driver->GetLastError().c_str());
    glow = std::make_unique<DDImage>(driver.get());
    const std::vector<uint32_t> bits = bench::GlowPicture(kGlowSize, 200, 120);
    glow->SetBits(bits.data(), kGlowSize, kGlowSize, true);
  }

  bool IsOpenGl() { return dynamic_cast<platform::GlSystem*>(driver->Get3DSystem()) != nullptr; }

  bench::GlBenchHost host;
  platform::PresenterHeadless presenter;
  platform::WindowSdl sdlWindow;
  platform::Soft3DSystem system;
  std::unique_ptr<platform::DisplayDevice> device;
  std::unique_ptr<DDInterface> driver;
  std::unique_ptr<DDImage> glow;
};

Display& GetDisplay(Display::Kind kind) {
  static Display* displays[3] = {nullptr, nullptr, nullptr};
  if (displays[kind] == nullptr) displays[kind] = new Display(kind);
  return *displays[kind];
}

void DrawParticles(Graphics& g, Image* glow) {
  static const bool fillers = (InitTriangleFillers(), true);
  (void)fillers;
  ParticleField& field = GetDrawnField();
  field.preset.image = glow;
  field.preset.sourceRect = IntRect(0, 0, kGlowSize, kGlowSize);
  field.system.Draw(g);
}

void BM_Step(benchmark::State& state) {
  ParticleField& field = GetSteppedField();
  for (auto _ : state) field.system.Update();
  state.counters["live"] = field.system.CountLive();
}

void DisplayDraw(benchmark::State& state, Display::Kind kind) {
  Display& d = GetDisplay(kind);
  for (auto _ : state) {
    Graphics g(d.driver->GetScreenImage());
    DrawParticles(g, d.glow.get());
    if (kind == Display::kSoft3D) d.driver->GetD3D()->EndScene();
  }
}

void BM_Draw_Surface2D(benchmark::State& state) { DisplayDraw(state, Display::kSurface2D); }
void BM_Draw_Soft3D(benchmark::State& state) { DisplayDraw(state, Display::kSoft3D); }

void BM_Draw_Memory(benchmark::State& state) {
  static MemoryImage* glow = [] {
    auto* image = new MemoryImage(nullptr);
    const std::vector<uint32_t> bits = bench::GlowPicture(kGlowSize, 200, 120);
    image->SetBits(bits.data(), kGlowSize, kGlowSize, true);
    return image;
  }();
  MemoryImage screen(nullptr);
  screen.Create(kFrameWidth, kFrameHeight);
  screen.SetAlphaFlags(false, false);
  for (auto _ : state) {
    Graphics g(&screen);
    DrawParticles(g, glow);
  }
}

// Draw and present: the card's side runs on threads of its own under Mesa,
// so the main thread's CPU time is what is reported.
void BM_Draw_OpenGlPresent(benchmark::State& state) {
  Display& d = GetDisplay(Display::kOpenGl);
  if (!d.IsOpenGl()) {
    state.SkipWithError("no OpenGL context (run under xvfb-run)");
    return;
  }
  {
    Graphics g(d.driver->GetScreenImage());
    DrawParticles(g, d.glow.get());
    d.driver->Present(nullptr);
  }
  for (auto _ : state) {
    const double start = bench::Seconds(CLOCK_THREAD_CPUTIME_ID);
    Graphics g(d.driver->GetScreenImage());
    DrawParticles(g, d.glow.get());
    if (!d.driver->Present(nullptr)) state.SkipWithError(d.driver->GetLastError().c_str());
    state.SetIterationTime(bench::Seconds(CLOCK_THREAD_CPUTIME_ID) - start);
  }
}

void BM_Memcpy_Frame(benchmark::State& state) {
  static std::vector<uint32_t> from(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0xFF204060u);
  static std::vector<uint32_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size() * 4);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_Memcpy_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw_Surface2D)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw_Soft3D)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw_Memory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw_OpenGlPresent)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::MedianReporter& r) {
  const double frame = r.Get("BM_Memcpy_Frame");
  std::printf("\nmemcpy of the 1024 x 768 frame: %.1f us\n", frame);
  const double step = r.Get("BM_Step");
  if (step > 0) std::printf("step of %d particles: %.1f us = %.2f %% of a 10 ms update\n", kParticleCount, step,
                            step / 100.0);
  std::printf("%-26s %12s %10s\n", "draw", "median (us)", "/memcpy");
  for (const char* name : {"Draw_Surface2D", "Draw_Soft3D", "Draw_Memory", "Draw_OpenGlPresent"}) {
    const double t = r.Get(std::string("BM_") + name);
    if (t > 0) std::printf("%-26s %12.1f %10.2f\n", name, t, frame > 0 ? t / frame : 0.0);
  }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
