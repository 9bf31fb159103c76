// Game frames at 1024 x 768 on the 3D path with the OpenGL device, drawn
// through Graphics onto the screen image as the program draws them, with the
// present (buffer swap) included: the light frame, the busy frame, and a
// frame of 2000 particles. Under Xvfb, Mesa's llvmpipe rasterises on threads
// of its own: the time reported is the main thread's CPU time, and the
// counter "other_threads_ms" is the rest of the process's CPU time per frame
// (the card's work, here done by llvmpipe); "present_ms" is the part of the
// main thread's time spent presenting. Run it with a display:
//   xvfb-run -a build/release/bench_gl
#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/math/Matrix3x3.h"
#include "platform/gl/GlSystem.h"
#include "platform/window/DisplayDevice.h"
#include "platform/window/Presenter.h"
#include "platform/window/WindowSdl.h"
#include "render/d3d/D3DInterface.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"
#include "render/display/DisplayHost.h"
#include "render/graphics/Graphics.h"

namespace {

using namespace Orvo;

// Builds a scene of procedural pictures once, then times drawing and presenting it with the CPU
// clocks. The three benchmarks differ only in the Content they hand to Frame, which gets the one
// shared Display, draws a frame outside the timing and then loops over Draw and Present. Positions
// come from seeded sequences, so a given Content draws the same frame on every pass. Display's
// constructor starts the driver before it makes the images, since each image is built on the
// driver.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprite = 64;
constexpr int kParticle = 32;
constexpr int kRot = 128;
constexpr int kPanel = 160;

// Reads a clock as seconds, for taking differences. With the CPU clocks used here, time a thread
// spends blocked, such as waiting in a buffer swap, does not count.
double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Makes a size x size ARGB disc. A glow is opaque everywhere and its colour fades to black at the
// rim, so when added it leaves no edge; otherwise the colour stays full and alpha falls to 0 at
// the rim.
std::vector<uint32_t> Disc(int size, uint32_t rgb, bool glow) {
  std::vector<uint32_t> t(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The half pixel measures from pixel centres, which keeps the disc symmetric: for size 64, x
      // = 31 gives -0.5 and x = 32 gives 0.5.
      const double dx = x - size / 2.0 + 0.5, dy = y - size / 2.0 + 0.5;
      const double d = std::sqrt(dx * dx + dy * dy) / (size / 2.0);
      // The factor 4 confines a plain disc's soft edge to the outer quarter of the radius: at d =
      // 0.875, k is 0.5 and alpha 127, while a glow there has k = 0.125.
      const double k = std::fmin(1.0, std::fmax(0.0, (1.0 - d) * (glow ? 1.0 : 4.0)));
      const uint32_t a = glow ? 255u : static_cast<uint32_t>(k * 255.0);
      const double c = glow ? k : 1.0;
      t[static_cast<size_t>(y * size + x)] = a << 24 | static_cast<uint32_t>(((rgb >> 16) & 255) * c) << 16 |
                                             static_cast<uint32_t>(((rgb >> 8) & 255) * c) << 8 |
                                             static_cast<uint32_t>((rgb & 255) * c);
    }
  return t;
}

// What one frame holds. mTinted is a share of mSprites, not an addition to it. Draw indexes the
// place lists unchecked, so mSprites and mRotated must not exceed kBusy's counts, nor mParticles
// that of kParticles.
struct Content {
  int mSprites;
  int mTinted;
  int mRotated;
  int mParticles;
  bool mFade;
};
constexpr Content kLight{30, 0, 0, 50, false};
constexpr Content kBusy{100, 20, 10, 200, true};
constexpr Content kParticles{0, 0, 0, 2000, false};

struct Place {
  int x, y;
};

// Repeatable top-left corners that keep a size x size square inside the frame: for size 64, x runs
// from 0 to 959. The size must be below kHeight, or the modulus is no longer positive. The seed
// wraps at 32 bits, and the shift drops the low bits, the least random of such a generator.
std::vector<Place> Places(int count, int size, uint32_t seed) {
  std::vector<Place> out;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const int x = static_cast<int>((seed >> 8) % (kWidth - size));
    seed = seed * 1664525u + 1013904223u;
    out.push_back({x, static_cast<int>((seed >> 8) % (kHeight - size))});
  }
  return out;
}

// Gives the driver fixed answers, with OpenGL as the device choice, and ignores what it reports
// back.
class BenchHost : public DisplayHost {
 public:
  int32_t GetAppWidth() const override { return kWidth; }
  int32_t GetAppHeight() const override { return kHeight; }
  int32_t GetColorDepth() const override { return 32; }
  Ratio GetAspectRatio() const override { return Ratio::FromPair(kWidth, kHeight); }
  bool IsWindows8OrLater() const override { return false; }
  bool IsFlipAllowed() const override { return true; }
  bool IsInPopup() const override { return false; }
  bool IsTest3D() const override { return false; }
  bool IsAutoEnable3D() const override { return false; }
  void SetVSyncBroken(bool) override {}
  void SetScreenRect(const IntRect&) override {}
  void OnNewHardwareTestResult() override {}
  Device3DChoice GetDevice3DChoice() const override { return Device3DChoice::kOpenGl; }
};

// A started display on the OpenGL system, in a window of its own.
struct Display {
  Display() {
    platform::WindowStyle style;
    style.mTitle = "gl bench";
    style.mClientWidth = kWidth;
    style.mClientHeight = kHeight;
    style.mVisible = true;
    // A failure here or in StartDisplay is only printed; Frame checks for the OpenGL system before
    // it times anything.
    if (!window.Open(style)) std::fprintf(stderr, "no window: %s\n", window.GetError().c_str());
    device = std::make_unique<platform::DisplayDevice>(platform::DisplayDeviceSettings{}, &presenter);
    driver = std::make_unique<DDInterface>(&host, device.get());
    driver->Set3DPath(true);
    if (driver->StartDisplay(&window, true) != RESULT_OK)
      std::fprintf(stderr, "no OpenGL display: %s\n", driver->GetLastError().c_str());
    auto make = [&](const std::vector<uint32_t>& bits, int w, int h) {
      auto image = std::make_unique<DDImage>(driver.get());
      image->SetBits(bits.data(), w, h, true);
      return image;
    };
    std::vector<uint32_t> back(static_cast<size_t>(kWidth) * kHeight), panelBits(static_cast<size_t>(kWidth) * kPanel);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        back[static_cast<size_t>(y * kWidth + x)] = 0xFF000000u | (x & 0xFF) << 16 | ((x ^ y) & 0xFF) << 8 | (y & 0xFF);
    // An opaque border 4 pixels wide around a body of alpha 0xA0, so most of the panel has to be
    // blended.
    for (int y = 0; y < kPanel; ++y)
      for (int x = 0; x < kWidth; ++x)
        panelBits[static_cast<size_t>(y * kWidth + x)] =
            x < 4 || y < 4 || x >= kWidth - 4 || y >= kPanel - 4 ? 0xFF806040u : 0xA0302018u;
    background = make(back, kWidth, kHeight);
    panel = make(panelBits, kWidth, kPanel);
    sprite = make(Disc(kSprite, 0x4080C0u, false), kSprite, kSprite);
    rot = make(Disc(kRot, 0xC06020u, false), kRot, kRot);
    particle = make(Disc(kParticle, 0xFFB45Au, true), kParticle, kParticle);
  }

  void Draw(const Content& c) {
    Graphics g(driver->GetScreenImage());
    g.SetDrawMode(0);
    g.SetColorizeImages(false);
    g.DrawImage(background.get(), 0, 0);
    for (int i = 0; i < c.mSprites; ++i) {
      g.SetColorizeImages(i < c.mTinted);
      if (i < c.mTinted) g.SetColor(RgbaColor(255, 200, 140, 200));
      g.DrawImage(sprite.get(), sprites[i].x, sprites[i].y);
    }
    // Needed when every sprite is tinted, as the loop then ends with colorizing still on.
    g.SetColorizeImages(false);
    g.SetLinearBlend(true);
    for (int i = 0; i < c.mRotated; ++i) {
      const float angle = 0.3f + 0.25f * static_cast<float>(i);
      Matrix3x3 m;
      m.m[0][0] = std::cos(angle);
      m.m[0][1] = -std::sin(angle);
      m.m[1][0] = std::sin(angle);
      m.m[1][1] = std::cos(angle);
      // The point passed is the middle of the 192-pixel box reserved in rotated (128 * 3 / 4 =
      // 96). A 128-pixel square turned about it reaches at most 90.5 pixels, so it stays in the
      // box at any angle.
      g.DrawImageMatrix(rot.get(), m, IntRect(0, 0, kRot, kRot), static_cast<float>(rotated[i].x + kRot * 3 / 4),
                        static_cast<float>(rotated[i].y + kRot * 3 / 4));
    }
    g.SetLinearBlend(false);
    // Mode 1 adds the glows to the frame; mode 0 must be back before the fade and the panel, which
    // blend by alpha.
    g.SetDrawMode(1);
    for (int i = 0; i < c.mParticles; ++i) g.DrawImage(particle.get(), particles[i].x, particles[i].y);
    g.SetDrawMode(0);
    if (c.mFade) {
      g.SetColor(RgbaColor(0, 0, 0, 96));
      g.FillRect(0, 0, kWidth, kHeight / 2);
    }
    if (c.mSprites > 0) g.DrawImage(panel.get(), 0, kHeight - kPanel);
  }

  // Destruction runs in reverse order of declaration: images go before the driver, and the driver
  // before the device, host, presenter and window it was given pointers to.
  platform::WindowSdl window;
  platform::PresenterHeadless presenter;
  BenchHost host;
  std::unique_ptr<platform::DisplayDevice> device;
  std::unique_ptr<DDInterface> driver;
  std::unique_ptr<DDImage> background, panel, sprite, rot, particle;
  std::vector<Place> sprites = Places(kBusy.mSprites, kSprite, 7);
  std::vector<Place> rotated = Places(kBusy.mRotated, kRot * 3 / 2, 11);
  std::vector<Place> particles = Places(kParticles.mParticles, kParticle, 13);
};

// Built on first use and never deleted, so all benchmarks share one window and no display teardown
// runs at exit.
Display& GetDisplay() {
  static Display* display = new Display();
  return *display;
}

void Frame(benchmark::State& state, const Content& content) {
  Display& d = GetDisplay();
  // The cast also yields null when there is no 3D system at all.
  if (dynamic_cast<platform::GlSystem*>(d.driver->Get3DSystem()) == nullptr) {
    state.SkipWithError("no OpenGL context (run under xvfb-run)");
    return;
  }
  // Settle textures and shaders before timing.
  d.Draw(content);
  d.driver->Present(nullptr);
  double others = 0, present = 0;
  for (auto _ : state) {
    const double thread0 = Seconds(CLOCK_THREAD_CPUTIME_ID), process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    d.Draw(content);
    const double drawn = Seconds(CLOCK_THREAD_CPUTIME_ID);
    if (!d.driver->Present(nullptr)) state.SkipWithError(d.driver->GetLastError().c_str());
    const double thread = Seconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
    // thread0 + thread is the clock at the end of the frame. With thread0 = 1.000, drawn = 1.003
    // and an end of 1.005, thread is 0.005 and the present took 0.002.
    present += thread0 + thread - drawn;
    // Process time less this thread's share: 0.012 s for the process and 0.005 s here leave 0.007
    // s for the other threads.
    others += (Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0) - thread;
    // Takes effect through UseManualTime in the registrations below; a benchmark registered
    // without it would report the library's own timing.
    state.SetIterationTime(thread);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["present_ms"] = benchmark::Counter(present * 1000.0 / n);
  state.counters["other_threads_ms"] = benchmark::Counter(others * 1000.0 / n);
}

void BM_Gl_LightPresent(benchmark::State& s) { Frame(s, kLight); }
void BM_Gl_BusyPresent(benchmark::State& s) { Frame(s, kBusy); }
void BM_Gl_Particles2000Present(benchmark::State& s) { Frame(s, kParticles); }

BENCHMARK(BM_Gl_LightPresent)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gl_BusyPresent)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gl_Particles2000Present)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
