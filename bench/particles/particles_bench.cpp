// 5000 live particles of one additive, turning, shrinking glow preset,
// stepped (one 10 ms update of the particle system) and drawn into a
// 1024 x 768 frame: on the 2D surface path, on the software 3D device, on
// a memory image, and on the OpenGL device (draw and buffer swap, the main
// thread's CPU time; run with a display: xvfb-run -a build/release/bench_particles).
// Beside them a memcpy of the frame and the same glows composited with
// pixman (each particle's turned, scaled quad as the software 3D device is
// handed it: bilinear, tinted by a solid mask, added), and at the end a table
// of ratios to both (medians with --benchmark_repetitions=N). Goals: a step
// under 5 % of the 10 ms update, a software draw under 10 memcpys of the frame.
//
// The draws use a field of their own that is never stepped, so every run
// draws the same 5000 particles inside the frame, however long the step ran
// before; the 2D paths draw through the software triangle rasteriser, as the
// program does once it has started.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <time.h>

#include <algorithm>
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
    services.mWidth = kFrameWidth;
    services.mHeight = kFrameHeight;
    device = std::make_unique<platform::DisplayDevice>(platform::DisplayDeviceSettings{}, &presenter);
    driver = std::make_unique<DDInterface>(&services, device.get());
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

  bench::GlBenchServices services;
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

// ---- pixman -------------------------------------------------------------

// One particle as pixman draws it: the destination-to-texture transform, the
// tint and the rows the quad covers (a clip box per row, so pixman fills the
// quad's pixels rather than its bounding box).
struct PixmanGlow {
  pixman_transform_t transform;
  pixman_image_t* tint = nullptr;
  pixman_region32_t rows;
  pixman_box32_t extent;
};

// The x range of a triangle on the horizontal line y, widened into [lo, hi].
void TriangleRow(const float* x, const float* y, double row, double& lo, double& hi) {
  for (int e = 0; e < 3; ++e) {
    const double x0 = x[e], y0 = y[e], x1 = x[(e + 1) % 3], y1 = y[(e + 1) % 3];
    if ((row < y0) == (row < y1)) continue;
    const double at = x0 + (row - y0) * (x1 - x0) / (y1 - y0);
    lo = std::min(lo, at);
    hi = std::max(hi, at);
  }
}

// The glows of one frame, taken from what the software 3D device is asked to
// draw: each particle is one draw of two triangles (position, colour, u, v).
struct PixmanParticles {
  std::vector<uint32_t> frame = std::vector<uint32_t>(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0);
  std::vector<uint32_t> glowBits = bench::GlowPicture(kGlowSize, 200, 120);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kFrameWidth, kFrameHeight, frame.data(),
                                                 kFrameWidth * 4);
  pixman_image_t* glow = pixman_image_create_bits(PIXMAN_a8r8g8b8, kGlowSize, kGlowSize, glowBits.data(),
                                                  kGlowSize * 4);
  std::vector<PixmanGlow> glows;

  explicit PixmanParticles(const std::vector<platform::DrawRecord>& draws) {
    pixman_image_set_filter(glow, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (const platform::DrawRecord& d : draws)
      for (uint32_t first = 0; d.mFvf == platform::kFvfTLVertex && first + 6 <= d.mCount; first += 6) Add(d, first);
  }

  void Add(const platform::DrawRecord& d, uint32_t first) {
    float x[6], y[6], u[6], v[6];
    uint32_t argb = 0;
    for (uint32_t i = 0; i < 6; ++i) {
      const uint32_t* w = d.mWords.data() + static_cast<size_t>(first + i) * 8;
      std::memcpy(&x[i], w, 4);
      std::memcpy(&y[i], w + 1, 4);
      argb = w[4];
      std::memcpy(&u[i], w + 6, 4);
      std::memcpy(&v[i], w + 7, 4);
    }
    // Texel position (s, t) = a x + b y + c over the first triangle; pixman
    // samples at pixel centres, half a pixel on from the device's.
    const double e1x = x[1] - x[0], e1y = y[1] - y[0], e2x = x[2] - x[0], e2y = y[2] - y[0];
    const double det = e1x * e2y - e2x * e1y;
    if (det == 0) return;
    pixman_f_transform ft{};
    const float* coords[2] = {u, v};
    for (int k = 0; k < 2; ++k) {
      const double d1 = (coords[k][1] - coords[k][0]) * kGlowSize, d2 = (coords[k][2] - coords[k][0]) * kGlowSize;
      const double a = (d1 * e2y - d2 * e1y) / det, b = (d2 * e1x - d1 * e2x) / det;
      ft.m[k][0] = a;
      ft.m[k][1] = b;
      ft.m[k][2] = coords[k][0] * kGlowSize - a * (x[0] + 0.5) - b * (y[0] + 0.5);
    }
    ft.m[2][2] = 1;
    PixmanGlow g;
    pixman_transform_from_pixman_f_transform(&g.transform, &ft);
    const uint32_t alpha = argb >> 24;
    const auto channel = [&](int shift) { return static_cast<uint16_t>(((argb >> shift) & 255u) * alpha * 257 / 255); };
    const pixman_color_t tint{channel(16), channel(8), channel(0), static_cast<uint16_t>(alpha * 257)};
    g.tint = pixman_image_create_solid_fill(&tint);
    pixman_image_set_component_alpha(g.tint, 1);
    std::vector<pixman_box32_t> boxes;
    const double top = std::ceil(std::max(0.0, static_cast<double>(*std::min_element(y, y + 6))));
    const double bottom = std::min(kFrameHeight - 1.0, static_cast<double>(*std::max_element(y, y + 6)));
    for (double row = top; row <= bottom; ++row) {
      double lo = 1e9, hi = -1e9;
      TriangleRow(x, y, row, lo, hi);
      TriangleRow(x + 3, y + 3, row, lo, hi);
      const int32_t left = static_cast<int32_t>(std::max(0.0, std::ceil(lo)));
      const int32_t right = static_cast<int32_t>(std::min(kFrameWidth - 1.0, std::ceil(hi) - 1));
      if (left <= right)
        boxes.push_back({left, static_cast<int32_t>(row), right + 1, static_cast<int32_t>(row) + 1});
    }
    if (boxes.empty()) {
      pixman_image_unref(g.tint);
      return;
    }
    pixman_region32_init_rects(&g.rows, boxes.data(), static_cast<int>(boxes.size()));
    g.extent = *pixman_region32_extents(&g.rows);
    glows.push_back(g);
  }

  void Draw() {
    for (PixmanGlow& g : glows) {
      pixman_image_set_transform(glow, &g.transform);
      pixman_image_set_clip_region32(dst, &g.rows);
      pixman_image_composite32(PIXMAN_OP_ADD, glow, g.tint, dst, g.extent.x1, g.extent.y1, 0, 0, g.extent.x1,
                               g.extent.y1, g.extent.x2 - g.extent.x1, g.extent.y2 - g.extent.y1);
    }
    pixman_image_set_clip_region32(dst, nullptr);
  }
};

void BM_Draw_Pixman(benchmark::State& state) {
  static PixmanParticles* pixman = [] {
    Display& d = GetDisplay(Display::kSoft3D);
    std::vector<platform::DrawRecord> draws;
    platform::Device3D* device = d.driver->GetD3D()->GetDevice();
    device->SetRecorder([&draws](const platform::DrawRecord& r) { draws.push_back(r); });
    {
      Graphics g(d.driver->GetScreenImage());
      DrawParticles(g, d.glow.get());
      d.driver->GetD3D()->EndScene();
    }
    device->SetRecorder(nullptr);
    return new PixmanParticles(draws);
  }();
  for (auto _ : state) pixman->Draw();
  state.counters["glows"] = static_cast<double>(pixman->glows.size());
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
BENCHMARK(BM_Draw_Pixman)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw_OpenGlPresent)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::MedianReporter& r) {
  const double frame = r.Get("BM_Memcpy_Frame");
  std::printf("\nmemcpy of the 1024 x 768 frame: %.1f us\n", frame);
  const double step = r.Get("BM_Step");
  if (step > 0) std::printf("step of %d particles: %.1f us = %.2f %% of a 10 ms update\n", kParticleCount, step,
                            step / 100.0);
  const double pixman = r.Get("BM_Draw_Pixman");
  std::printf("%-26s %12s %10s %10s\n", "draw", "median (us)", "/memcpy", "/pixman");
  for (const char* name : {"Draw_Pixman", "Draw_Surface2D", "Draw_Soft3D", "Draw_Memory", "Draw_OpenGlPresent"}) {
    const double t = r.Get(std::string("BM_") + name);
    if (t <= 0) continue;
    std::printf("%-26s %12.1f %10.2f", name, t, frame > 0 ? t / frame : 0.0);
    if (pixman > 0) std::printf(" %10.2f", t / pixman);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
