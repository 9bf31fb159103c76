// Whole game frames at 1024 x 768, drawn through Graphics exactly as the
// program draws them: onto the display image on the 2D surface path, onto
// the display image on the 3D path (the software 3D device), and onto a
// memory image; each with and without the present into an SDL window. Beside
// them the same frames in pixman and a memcpy of the frame, and at the end a
// table of ratios (medians with --benchmark_repetitions=N).
//
// Every row's time is the CPU time of the whole process, all threads.
//
// With a display (xvfb-run -a build/release/bench_frame) the Gl_ rows draw the
// frames, and one of 2000 particles, on the 3D path with the OpenGL device,
// present included. Under Xvfb, Mesa's llvmpipe rasterises on threads of its
// own: of the row's time, "main_thread_ms" is the main thread's and
// "other_threads_ms" the driver threads'; "present_ms" is the main thread's part
// spent presenting, and "swap_ms" the part of that inside the buffer swap
// (the driver's copy of the frame to the X server); the rest of the present
// is the last batch's draw and the frame's quad. "draw_calls",
// "texture_uploads", "target_uploads" and "read_backs" count the card's
// traffic per frame; "kernel_ms", "page_faults" and "switches" are the main
// thread's time in the kernel, its page faults and its context switches per
// frame. Without a display they are skipped.
//
// The light frame is a background, 30 sprites, 50 additive particles and a
// panel; the busy frame adds up to 100 sprites (20 of them tinted), 10
// rotated bilinear sprites, 200 particles and a half-screen fade.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <sys/resource.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchDisplay.h"
#include "bench/Paired.h"
#include "core/math/Matrix3x3.h"
#include "platform/gl/GlSystem.h"
#include "platform/soft3d/Soft3DSystem.h"
#include "platform/window/DisplayDevice.h"
#include "platform/window/Presenter.h"
#include "platform/window/PresenterSdl.h"
#include "platform/window/WindowSdl.h"
#include "raster/Raster.h"
#include "render/d3d/D3DInterface.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"
#include "render/graphics/Graphics.h"
#include "render/graphics/GraphicsQuad.h"
#include "tests/render/display/display_fixture.h"
#include "render/image/memory/MemoryImage.h"

namespace {

using namespace Orvo;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSpriteSize = 64;
constexpr int kParticleSize = 32;
constexpr int kRotSize = 128;
constexpr int kPanelHeight = 160;

// ---- the pictures ----------------------------------------------------------

// A soft disc: opaque middle, clear corners and an anti-aliased rim.
std::vector<uint32_t> Disc(int size, uint32_t rgb) {
  std::vector<uint32_t> t(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double dx = x - size / 2.0 + 0.5, dy = y - size / 2.0 + 0.5;
      const double d = std::sqrt(dx * dx + dy * dy) / (size / 2.0);
      const double alpha = std::fmin(1.0, std::fmax(0.0, (1.0 - d) * 4.0));
      const uint32_t a = static_cast<uint32_t>(alpha * 255.0);
      t[static_cast<size_t>(y * size + x)] = a << 24 | ((rgb + static_cast<uint32_t>(x * 3 + y)) & 0xFFFFFFu);
    }
  return t;
}


std::vector<uint32_t> Background() {
  std::vector<uint32_t> b(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      b[static_cast<size_t>(y * kWidth + x)] = 0xFF000000u | (x & 0xFF) << 16 | ((x ^ y) & 0xFF) << 8 | (y & 0xFF);
  return b;
}

// A translucent panel with an opaque frame.
std::vector<uint32_t> Panel() {
  std::vector<uint32_t> p(static_cast<size_t>(kWidth) * kPanelHeight);
  for (int y = 0; y < kPanelHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool edge = x < 4 || y < 4 || x >= kWidth - 4 || y >= kPanelHeight - 4;
      p[static_cast<size_t>(y * kWidth + x)] = edge ? 0xFF806040u : 0xA0302018u;
    }
  return p;
}

uint32_t Premultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  auto ch = [&](int s) { return (((p >> s) & 0xFFu) * a / 255u) << s; };
  return (a << 24) | ch(16) | ch(8) | ch(0);
}

std::vector<uint32_t> Premultiplied(std::vector<uint32_t> t) {
  for (uint32_t& p : t) p = Premultiply(p);
  return t;
}

struct Placement {
  int x, y;
};

std::vector<Placement> Places(int count, int size, uint32_t seed) {
  std::vector<Placement> out;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const int x = static_cast<int>((seed >> 8) % (kWidth - size));
    seed = seed * 1664525u + 1013904223u;
    const int y = static_cast<int>((seed >> 8) % (kHeight - size));
    out.push_back({x, y});
  }
  return out;
}

struct FrameContent {
  int mSprites;
  int mTinted;
  int mRotated;
  int mParticles;
  bool mFade;
  bool mPanel;
};
constexpr FrameContent kLight{30, 0, 0, 50, false, true};
constexpr FrameContent kBusy{100, 20, 10, 200, true, true};
constexpr FrameContent kParticles{0, 0, 0, 2000, false, false};

struct Pictures {
  std::vector<uint32_t> background = Background();
  std::vector<uint32_t> sprite = Disc(kSpriteSize, 0x4080C0u);
  std::vector<uint32_t> rot = Disc(kRotSize, 0xC06020u);
  std::vector<uint32_t> particle = bench::GlowPicture(kParticleSize, 180, 90);
  std::vector<uint32_t> panel = Panel();
  std::vector<Placement> sprites = Places(kBusy.mSprites, kSpriteSize, 7);
  std::vector<Placement> rotated = Places(kBusy.mRotated, kRotSize * 3 / 2, 11);
  std::vector<Placement> particles = Places(kParticles.mParticles, kParticleSize, 13);
};

const Pictures& GetPictures() {
  static const Pictures p;
  return p;
}

const RgbaColor kTint(255, 200, 140, 200);
const RgbaColor kFade(0, 0, 0, 96);

// ---- our frame, through Graphics -------------------------------------------

// The images of one frame, made on a display driver (or in memory).
struct Images {
  std::unique_ptr<MemoryImage> background, sprite, rot, particle, panel;

  explicit Images(DDInterface* driver) {
    const Pictures& p = GetPictures();
    auto make = [&](const std::vector<uint32_t>& bits, int w, int h) {
      std::unique_ptr<MemoryImage> image =
          driver != nullptr ? std::make_unique<DDImage>(driver) : std::make_unique<MemoryImage>(nullptr);
      image->SetBits(bits.data(), w, h, true);
      return image;
    };
    background = make(p.background, kWidth, kHeight);
    sprite = make(p.sprite, kSpriteSize, kSpriteSize);
    rot = make(p.rot, kRotSize, kRotSize);
    particle = make(p.particle, kParticleSize, kParticleSize);
    panel = make(p.panel, kWidth, kPanelHeight);
  }
};

void DrawFrame(Graphics& g, const Images& images, const FrameContent& content) {
  // The program installs the software triangle fillers at start-up; without
  // them the 2D and memory paths skip every turned sprite.
  static const bool fillers = (InitTriangleFillers(), true);
  (void)fillers;
  const Pictures& p = GetPictures();
  g.SetDrawMode(0);
  g.SetColorizeImages(false);
  g.DrawImage(images.background.get(), 0, 0);
  for (int i = 0; i < content.mSprites; ++i) {
    const bool tinted = i < content.mTinted;
    g.SetColorizeImages(tinted);
    if (tinted) g.SetColor(kTint);
    g.DrawImage(images.sprite.get(), p.sprites[i].x, p.sprites[i].y);
  }
  g.SetColorizeImages(false);
  g.SetLinearBlend(true);
  for (int i = 0; i < content.mRotated; ++i) {
    const float angle = 0.3f + 0.25f * static_cast<float>(i);
    Matrix3x3 m;
    m.m[0][0] = std::cos(angle);
    m.m[0][1] = -std::sin(angle);
    m.m[1][0] = std::sin(angle);
    m.m[1][1] = std::cos(angle);
    g.DrawImageMatrix(images.rot.get(), m, IntRect(0, 0, kRotSize, kRotSize),
                      static_cast<float>(p.rotated[i].x + kRotSize * 3 / 4),
                      static_cast<float>(p.rotated[i].y + kRotSize * 3 / 4));
  }
  g.SetLinearBlend(false);
  g.SetDrawMode(1);
  for (int i = 0; i < content.mParticles; ++i) g.DrawImage(images.particle.get(), p.particles[i].x, p.particles[i].y);
  g.SetDrawMode(0);
  if (content.mFade) {
    g.SetColor(kFade);
    g.FillRect(0, 0, kWidth, kHeight / 2);
  }
  if (content.mPanel) g.DrawImage(images.panel.get(), 0, kHeight - kPanelHeight);
}

// The window every present goes to: an SDL window (the dummy video driver
// when there is no display), or memory when SDL cannot open one.
platform::PresenterSdl* GetSdlPresenter() {
  static platform::PresenterSdl* sdl = [] {
    auto* p = new platform::PresenterSdl();
    if (!p->Open("frame bench", kWidth, kHeight, false)) {
      std::fprintf(stderr, "no SDL window (%s): presents go to memory\n", p->GetError().c_str());
      delete p;
      return static_cast<platform::PresenterSdl*>(nullptr);
    }
    return p;
  }();
  return sdl;
}

platform::Presenter* GetPresenter() {
  static platform::PresenterHeadless headless;
  platform::PresenterSdl* sdl = GetSdlPresenter();
  return sdl != nullptr ? static_cast<platform::Presenter*>(sdl) : &headless;
}

// A started windowed display, on the 2D surface path or the 3D path.
struct Display {
  // skipRepeated: the software 3D device may skip a scene that repeats the
  // last one; off, every frame is drawn, as frames that change are.
  explicit Display(bool threeD, int width = kWidth, int height = kHeight, bool skipRepeated = false)
      : system(SystemSettings(skipRepeated)) {
    services.mWidth = width;
    services.mHeight = height;
    platform::DisplayDeviceSettings settings;
    device = std::make_unique<platform::DisplayDevice>(settings, GetPresenter());
    system.GetSettings().mIdentity = platform::DefaultAdapterIdentity();
    driver = std::make_unique<DDInterface>(&services, device.get());
    driver->Set3DSystem(&system);
    driver->Set3DPath(threeD);
    if (driver->StartDisplay(nullptr, true) != RESULT_OK) std::fprintf(stderr, "display did not start\n");
    images = std::make_unique<Images>(driver.get());
  }
  ~Display() {
    images.reset();
    driver.reset();
  }

  test::FakeDisplayServices services;
  static platform::Soft3DSettings SystemSettings(bool skipRepeated) {
    platform::Soft3DSettings settings;
    settings.mSkipRepeatedScenes = skipRepeated;
    return settings;
  }

  platform::Soft3DSystem system;
  std::unique_ptr<platform::DisplayDevice> device;
  std::unique_ptr<DDInterface> driver;
  std::unique_ptr<Images> images;
};

Display& GetDisplay(bool threeD) {
  static Display* displays[2] = {nullptr, nullptr};
  Display*& d = displays[threeD ? 1 : 0];
  if (d == nullptr) d = new Display(threeD);
  return *d;
}

void DisplayFrame(benchmark::State& state, bool threeD, const FrameContent& content, bool present) {
  Display& d = GetDisplay(threeD);
  for (auto _ : state) {
    Graphics g(d.driver->GetScreenImage());
    DrawFrame(g, *d.images, content);
    if (present) d.driver->Present(nullptr);
    else if (threeD) d.driver->GetD3D()->EndScene();
  }
}

// ---- the scene's frame, fitted to the window ------------------------------

// The light frame as the scene draws it: each picture a quad through the
// scene's matrix (DrawImageTransformed, the colour on every vertex), the
// scene fitted to the window by the scale (sx, sy). A 1280 x 768 window
// stretches the 1024 x 768 scene by 1.25 across.
[[gnu::noinline]] void DrawSceneFrameBody(Graphics& g, const Images& images, float sx, float sy) {
  static const bool fillers = (InitTriangleFillers(), true);
  (void)fillers;
  const Pictures& p = GetPictures();
  const auto draw = [&](MemoryImage* image, float x, float y) {
    const float w = static_cast<float>(image->GetWidth()), h = static_cast<float>(image->GetHeight());
    SceneQuad quad;
    quad.SetCentered(w, h);
    Matrix3x3 m;
    m.m[0][0] = sx;
    m.m[1][1] = sy;
    m.m[0][2] = (x + w / 2) * sx;
    m.m[1][2] = (y + h / 2) * sy;
    g.DrawImageTransformed(image, quad, m, IntRect(0, 0, image->GetWidth(), image->GetHeight()));
  };
  g.SetColor(RgbaColor(255, 255, 255, 255));
  g.SetDrawMode(0);
  draw(images.background.get(), 0, 0);
  for (int i = 0; i < kLight.mSprites; ++i)
    draw(images.sprite.get(), static_cast<float>(p.sprites[i].x), static_cast<float>(p.sprites[i].y));
  g.SetDrawMode(1);
  for (int i = 0; i < kLight.mParticles; ++i)
    draw(images.particle.get(), static_cast<float>(p.particles[i].x), static_cast<float>(p.particles[i].y));
  g.SetDrawMode(0);
  draw(images.panel.get(), 0, static_cast<float>(kHeight - kPanelHeight));
}

// The timed frames, counted, and not inlined: callgrind counts their
// instructions alone with --toggle-collect=*DrawSceneFrame(*, and the count
// printed at the end divides them (the first frame, which makes the
// textures, is drawn before timing through the body).
// The 3D path's end of the scene is inside, as the device may draw there.
int64_t gSceneFrames = 0;
[[gnu::noinline]] void DrawSceneFrame(Graphics& g, const Images& images, float sx, float sy, D3DInterface* d3d) {
  ++gSceneFrames;
  DrawSceneFrameBody(g, images, sx, sy);
  if (d3d != nullptr) d3d->EndScene();
}

// Displays of the scene at its own size and in a 1280 x 768 window.
Display& GetSceneDisplay(bool threeD, bool wide) {
  static Display* displays[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
  Display*& d = displays[threeD ? 1 : 0][wide ? 1 : 0];
  if (d == nullptr) d = new Display(threeD, wide ? 1280 : kWidth, kHeight);
  return *d;
}

void SceneFrame(benchmark::State& state, bool threeD, bool wide) {
  Display& d = GetSceneDisplay(threeD, wide);
  const float sx = wide ? 1280.0f / kWidth : 1.0f;
  {
    Graphics g(d.driver->GetScreenImage());
    DrawSceneFrameBody(g, *d.images, sx, 1.0f);
    if (threeD) d.driver->GetD3D()->EndScene();
  }
  for (auto _ : state) {
    Graphics g(d.driver->GetScreenImage());
    DrawSceneFrame(g, *d.images, sx, 1.0f, threeD ? d.driver->GetD3D() : nullptr);
  }
  state.counters["pixels"] = static_cast<double>(d.services.mWidth) * d.services.mHeight;
}

// The scene at 1280 x 768 and at 1024 x 768 drawn turn about in one loop
// (bench/Paired.h), so that both meet the same load: argument 0 the 2D
// surface path, 1 the software 3D device.
void BM_Paired_Scene(benchmark::State& state) {
  const bool threeD = state.range(0) != 0;
  Display& own = GetSceneDisplay(threeD, false);
  Display& wide = GetSceneDisplay(threeD, true);
  const auto draw = [threeD](Display& d, float sx) {
    Graphics g(d.driver->GetScreenImage());
    DrawSceneFrame(g, *d.images, sx, 1.0f, threeD ? d.driver->GetD3D() : nullptr);
  };
  draw(own, 1.0f);
  draw(wide, 1280.0f / kWidth);
  bench::TimePaired(
      state, [&] { draw(wide, 1280.0f / kWidth); }, [&] { draw(own, 1.0f); }, [] {}, "wide_us", "own_us",
      CLOCK_PROCESS_CPUTIME_ID);
}

void BM_Surface2D_Scene1024(benchmark::State& s) { SceneFrame(s, false, false); }
void BM_Surface2D_Scene1280(benchmark::State& s) { SceneFrame(s, false, true); }
void BM_Soft3D_Scene1024(benchmark::State& s) { SceneFrame(s, true, false); }
void BM_Soft3D_Scene1280(benchmark::State& s) { SceneFrame(s, true, true); }

// A still screen: the same light frame drawn and presented again and again,
// the software 3D device skipping the scenes that repeat (and the presenter
// the pictures it shows already), against the frame drawn every time.
void BM_Soft3D_LightStill(benchmark::State& state) {
  static Display* d = new Display(true, kWidth, kHeight, true);
  for (auto _ : state) {
    Graphics g(d->driver->GetScreenImage());
    DrawFrame(g, *d->images, kLight);
    d->driver->Present(nullptr);
  }
}

// A still screen with one small picture pulsing (as the hint button's
// spark does): every scene differs from the last in a band of rows, which
// the device draws alone over the picture the rest left.
void BM_Soft3D_LightPulse(benchmark::State& state) {
  static Display* d = new Display(true, kWidth, kHeight, true);
  int64_t frame = 0;
  for (auto _ : state) {
    Graphics g(d->driver->GetScreenImage());
    DrawFrame(g, *d->images, kLight);
    const float scale = 1.0f + 0.1f * std::sin(static_cast<float>(frame++ % 150) * 0.0419f);
    Matrix3x3 m;
    m.m[0][0] = scale;
    m.m[1][1] = 2.0f - scale;
    g.SetLinearBlend(true);
    g.DrawImageMatrix(d->images->rot.get(), m, IntRect(0, 0, kRotSize, kRotSize), kWidth - 64.0f, kHeight - 160.0f);
    g.SetLinearBlend(false);
    d->driver->Present(nullptr);
  }
}

void MemoryFrame(benchmark::State& state, const FrameContent& content) {
  static Images images(nullptr);
  MemoryImage screen(nullptr);
  screen.Create(kWidth, kHeight);
  screen.SetAlphaFlags(false, false);
  for (auto _ : state) {
    Graphics g(&screen);
    DrawFrame(g, images, content);
  }
}

void BM_Surface2D_Light(benchmark::State& s) { DisplayFrame(s, false, kLight, false); }
void BM_Surface2D_LightPresent(benchmark::State& s) { DisplayFrame(s, false, kLight, true); }
void BM_Surface2D_Busy(benchmark::State& s) { DisplayFrame(s, false, kBusy, false); }
void BM_Surface2D_BusyPresent(benchmark::State& s) { DisplayFrame(s, false, kBusy, true); }
void BM_Soft3D_Light(benchmark::State& s) { DisplayFrame(s, true, kLight, false); }
void BM_Soft3D_LightPresent(benchmark::State& s) { DisplayFrame(s, true, kLight, true); }
void BM_Soft3D_Busy(benchmark::State& s) { DisplayFrame(s, true, kBusy, false); }
void BM_Soft3D_BusyPresent(benchmark::State& s) { DisplayFrame(s, true, kBusy, true); }
void BM_Memory_Light(benchmark::State& s) { MemoryFrame(s, kLight); }
void BM_Memory_Busy(benchmark::State& s) { MemoryFrame(s, kBusy); }

// ---- the OpenGL device -----------------------------------------------------


// A started display on the OpenGL system, in a window of its own.
struct GlDisplay {
  GlDisplay() {
    services.mWidth = kWidth;
    services.mHeight = kHeight;
    platform::WindowStyle style;
    style.mTitle = "frame bench (OpenGL)";
    style.mClientWidth = kWidth;
    style.mClientHeight = kHeight;
    style.mVisible = true;
    if (!window.Open(style)) std::fprintf(stderr, "no window: %s\n", window.GetError().c_str());
    device = std::make_unique<platform::DisplayDevice>(platform::DisplayDeviceSettings{}, &presenter);
    driver = std::make_unique<DDInterface>(&services, device.get());
    driver->Set3DPath(true);
    if (driver->StartDisplay(&window, true) != RESULT_OK)
      std::fprintf(stderr, "no OpenGL display: %s\n", driver->GetLastError().c_str());
    images = std::make_unique<Images>(driver.get());
  }

  platform::WindowSdl window;
  platform::PresenterHeadless presenter;
  bench::GlBenchServices services;
  std::unique_ptr<platform::DisplayDevice> device;
  std::unique_ptr<DDInterface> driver;
  std::unique_ptr<Images> images;
};

// moving: a sprite drawn last moves by a pixel every frame, so that no
// frame repeats the last and each is held to its end, then drawn.
void GlFrame(benchmark::State& state, const FrameContent& content, bool moving = false) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  static GlDisplay* display = new GlDisplay();
  GlDisplay& d = *display;
  auto* gl = dynamic_cast<platform::GlSystem*>(d.driver->Get3DSystem());
  if (gl == nullptr) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  int32_t frame = 0;
  const auto draw = [&] {
    Graphics g(d.driver->GetScreenImage());
    DrawFrame(g, *d.images, content);
    if (moving) g.DrawImage(d.images->sprite.get(), 8 + (++frame & 1), 8);
  };
  // Settle textures and shaders before timing.
  draw();
  d.driver->Present(nullptr);
  double others = 0, present = 0, main = 0;
  rusage usage0{};
  getrusage(RUSAGE_THREAD, &usage0);
  gl->MeasureSwaps(true);
  const platform::GlRenderer::Traffic before = gl->GetRenderer().GetTraffic();
  for (auto _ : state) {
    const double thread0 = bench::Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double process0 = bench::Seconds(CLOCK_PROCESS_CPUTIME_ID);
    draw();
    const double drawn = bench::Seconds(CLOCK_THREAD_CPUTIME_ID);
    if (!d.driver->Present(nullptr)) state.SkipWithError(d.driver->GetLastError().c_str());
    const double thread = bench::Seconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
    present += thread0 + thread - drawn;
    const double process = bench::Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
    others += process - thread;
    main += thread;
    // A frame costs the player what all of the program's threads spend.
    state.SetIterationTime(process);
  }
  rusage usage1{};
  getrusage(RUSAGE_THREAD, &usage1);
  const double n = static_cast<double>(state.iterations());
  // The main thread's time in the kernel, its page faults and its context
  // switches per frame: the driver's waits and its memory handed back and
  // forth show here, not in the program's own code.
  const auto ms = [](const timeval& a, const timeval& b) {
    return static_cast<double>(b.tv_sec - a.tv_sec) * 1e3 + static_cast<double>(b.tv_usec - a.tv_usec) * 1e-3;
  };
  state.counters["kernel_ms"] = benchmark::Counter(ms(usage0.ru_stime, usage1.ru_stime) / n);
  state.counters["page_faults"] = benchmark::Counter(static_cast<double>(usage1.ru_minflt - usage0.ru_minflt) / n);
  state.counters["switches"] = benchmark::Counter(
      static_cast<double>(usage1.ru_nvcsw - usage0.ru_nvcsw + usage1.ru_nivcsw - usage0.ru_nivcsw) / n);
  state.counters["present_ms"] = benchmark::Counter(present * 1000.0 / n);
  state.counters["other_threads_ms"] = benchmark::Counter(others * 1000.0 / n);
  state.counters["main_thread_ms"] = benchmark::Counter(main * 1000.0 / n);
  // The card's traffic per frame: a read-back or a target upload in a frame
  // drawn wholly on the card is a fault of the hand-over, not a cost to tune.
  const platform::GlRenderer::Traffic& after = gl->GetRenderer().GetTraffic();
  const auto perFrame = [&](uint64_t a, uint64_t b) { return benchmark::Counter(static_cast<double>(a - b) / n); };
  state.counters["swap_ms"] = benchmark::Counter(gl->GetSwapSeconds() * 1000.0 / n);
  gl->MeasureSwaps(false);
  state.counters["draw_calls"] = perFrame(after.mDrawCalls, before.mDrawCalls);
  state.counters["read_backs"] = perFrame(after.mReadBacks, before.mReadBacks);
  state.counters["target_uploads"] = perFrame(after.mTargetUploads, before.mTargetUploads);
  state.counters["texture_uploads"] = perFrame(after.mTextureUploads, before.mTextureUploads);
}

void BM_Gl_LightPresent(benchmark::State& s) { GlFrame(s, kLight); }
void BM_Gl_LightMovingPresent(benchmark::State& s) { GlFrame(s, kLight, true); }
void BM_Gl_BusyPresent(benchmark::State& s) { GlFrame(s, kBusy); }
void BM_Gl_Particles2000Present(benchmark::State& s) { GlFrame(s, kParticles); }

// The present alone: a frame that changed (one pixel of it), and one with
// nothing drawn since the last present.
template <typename Present>
void PresentChangedFrame(benchmark::State& state, Present present) {
  Display& d = GetDisplay(false);
  platform::DisplaySurface* surface = d.driver->GetDrawSurface();
  uint32_t v = 0;
  for (auto _ : state) {
    const platform::SurfaceRect dot{0, 0, 1, 1};
    surface->FillRaw(&dot, ++v);
    present(d, *surface);
  }
}

void BM_Present_Changed(benchmark::State& state) {
  PresentChangedFrame(state, [](Display& d, platform::DisplaySurface&) { d.driver->Present(nullptr); });
}

void BM_Present_Unchanged(benchmark::State& state) {
  Display& d = GetDisplay(false);
  d.driver->Present(nullptr);
  for (auto _ : state) d.driver->Present(nullptr);
}

// The presenter's upload alone, the device's copy onto the primary left out.
void BM_Presenter_Upload(benchmark::State& state) {
  PresentChangedFrame(state, [](Display&, platform::DisplaySurface& frame) { GetPresenter()->Present(frame); });
}

// The same through the texture, never straight into the window's surface:
// the plain path beside the direct one.
void BM_Presenter_UploadTexture(benchmark::State& state) {
  platform::PresenterSdl* sdl = GetSdlPresenter();
  if (sdl == nullptr) {
    state.SkipWithError("no SDL window");
    return;
  }
  sdl->SetWindowSurfaceWrites(false);
  PresentChangedFrame(state, [&](Display&, platform::DisplaySurface& frame) { sdl->Present(frame); });
  sdl->SetWindowSurfaceWrites(true);
}

// The frame scaled into a full-HD window with black bars at its sides, as a
// window filling the desktop shows it.
void BM_Presenter_Letterboxed(benchmark::State& state) {
  static platform::PresenterSdl* wide = [] {
    auto* p = new platform::PresenterSdl();
    if (!p->Open("frame bench, letterboxed", 1920, 1080, false)) {
      delete p;
      return static_cast<platform::PresenterSdl*>(nullptr);
    }
    return p;
  }();
  if (wide == nullptr) {
    state.SkipWithError("no SDL window");
    return;
  }
  PresentChangedFrame(state, [](Display&, platform::DisplaySurface& frame) { wide->Present(frame); });
}

// ---- pixman -----------------------------------------------------------------

struct PixmanScene {
  std::vector<uint32_t> frame = std::vector<uint32_t>(static_cast<size_t>(kWidth) * kHeight);
  std::vector<uint32_t> background = GetPictures().background;
  std::vector<uint32_t> sprite = Premultiplied(GetPictures().sprite);
  std::vector<uint32_t> rot = Premultiplied(GetPictures().rot);
  std::vector<uint32_t> particle = GetPictures().particle;
  std::vector<uint32_t> panel = Premultiplied(GetPictures().panel);
  pixman_image_t* dst = Wrap(frame, kWidth, kHeight, PIXMAN_x8r8g8b8);
  pixman_image_t* bg = Wrap(background, kWidth, kHeight, PIXMAN_x8r8g8b8);
  pixman_image_t* spr = Wrap(sprite, kSpriteSize, kSpriteSize, PIXMAN_a8r8g8b8);
  pixman_image_t* rotImage = Wrap(rot, kRotSize, kRotSize, PIXMAN_a8r8g8b8);
  pixman_image_t* part = Wrap(particle, kParticleSize, kParticleSize, PIXMAN_x8r8g8b8);
  pixman_image_t* pan = Wrap(panel, kWidth, kPanelHeight, PIXMAN_a8r8g8b8);
  pixman_image_t* tint = nullptr;

  PixmanScene() {
    const pixman_color_t c{static_cast<uint16_t>(kTint.mRed * 257), static_cast<uint16_t>(kTint.mGreen * 257),
                           static_cast<uint16_t>(kTint.mBlue * 257), static_cast<uint16_t>(kTint.mAlpha * 257)};
    tint = pixman_image_create_solid_fill(&c);
    pixman_image_set_component_alpha(tint, 1);
    pixman_image_set_filter(rotImage, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  }
  static pixman_image_t* Wrap(std::vector<uint32_t>& bits, int w, int h, pixman_format_code_t format) {
    return pixman_image_create_bits(format, w, h, bits.data(), w * 4);
  }

  void Draw(const FrameContent& content) {
    const Pictures& p = GetPictures();
    pixman_image_composite32(PIXMAN_OP_SRC, bg, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    for (int i = 0; i < content.mSprites; ++i)
      pixman_image_composite32(PIXMAN_OP_OVER, spr, i < content.mTinted ? tint : nullptr, dst, 0, 0, 0, 0,
                               p.sprites[i].x, p.sprites[i].y, kSpriteSize, kSpriteSize);
    for (int i = 0; i < content.mRotated; ++i) {
      // Destination to source about the sprite's centre.
      const double angle = 0.3 + 0.25 * i, c = std::cos(angle), s = std::sin(angle);
      const int size = kRotSize * 3 / 2;
      const double cx = size / 2.0, cy = size / 2.0;
      pixman_f_transform ft{};
      ft.m[0][0] = c;
      ft.m[0][1] = s;
      ft.m[0][2] = kRotSize / 2.0 - c * cx - s * cy;
      ft.m[1][0] = -s;
      ft.m[1][1] = c;
      ft.m[1][2] = kRotSize / 2.0 + s * cx - c * cy;
      ft.m[2][2] = 1;
      pixman_transform_t t;
      pixman_transform_from_pixman_f_transform(&t, &ft);
      pixman_image_set_transform(rotImage, &t);
      pixman_image_composite32(PIXMAN_OP_OVER, rotImage, nullptr, dst, 0, 0, 0, 0, p.rotated[i].x, p.rotated[i].y,
                               size, size);
    }
    pixman_image_set_transform(rotImage, nullptr);
    for (int i = 0; i < content.mParticles; ++i)
      pixman_image_composite32(PIXMAN_OP_ADD, part, nullptr, dst, 0, 0, 0, 0, p.particles[i].x, p.particles[i].y,
                               kParticleSize, kParticleSize);
    if (content.mFade) {
      const pixman_color_t fade{0, 0, 0, static_cast<uint16_t>(kFade.mAlpha * 257)};
      const pixman_rectangle16_t r{0, 0, kWidth, kHeight / 2};
      pixman_image_fill_rectangles(PIXMAN_OP_OVER, dst, &fade, 1, &r);
    }
    pixman_image_composite32(PIXMAN_OP_OVER, pan, nullptr, dst, 0, 0, 0, 0, 0, kHeight - kPanelHeight, kWidth,
                             kPanelHeight);
  }
};

PixmanScene& GetPixman() {
  static PixmanScene* s = new PixmanScene();
  return *s;
}

void BM_Pixman_Light(benchmark::State& state) {
  for (auto _ : state) GetPixman().Draw(kLight);
}
void BM_Pixman_Busy(benchmark::State& state) {
  for (auto _ : state) GetPixman().Draw(kBusy);
}

void BM_Memcpy_Frame(benchmark::State& state) {
  PixmanScene& s = GetPixman();
  for (auto _ : state) {
    std::memcpy(s.frame.data(), s.background.data(), s.frame.size() * 4);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_Memcpy_Frame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_Light)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_Busy)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Presenter_Upload)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Presenter_UploadTexture)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Presenter_Letterboxed)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Present_Changed)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Present_Unchanged)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Surface2D_Light)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Surface2D_LightPresent)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Surface2D_Busy)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Surface2D_BusyPresent)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Soft3D_Light)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Soft3D_LightPresent)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Soft3D_Busy)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Soft3D_BusyPresent)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Soft3D_LightStill)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Soft3D_LightPulse)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Surface2D_Scene1024)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Surface2D_Scene1280)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Soft3D_Scene1024)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Soft3D_Scene1280)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paired_Scene)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memory_Light)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memory_Busy)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gl_LightPresent)->MeasureProcessCPUTime()->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gl_LightMovingPresent)->MeasureProcessCPUTime()->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gl_BusyPresent)->MeasureProcessCPUTime()->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gl_Particles2000Present)->MeasureProcessCPUTime()->UseManualTime()->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::MedianReporter& r) {
  const double frame = r.Get("BM_Memcpy_Frame");
  std::printf("\nmemcpy of the frame: %.1f us\n", frame);
  std::printf("%-28s %12s %12s %12s\n", "what", "median (us)", "/memcpy", "/pixman");
  const auto row = [&](const char* name, const char* pixman) {
    const std::string n = std::string("BM_") + name;
    const double t = r.Get(n);
    if (t <= 0) return;
    std::printf("%-28s %12.1f %12.2f", name, t, frame > 0 ? t / frame : 0.0);
    if (pixman != nullptr) std::printf(" %12.2f", r.Ratio(n, std::string("BM_") + pixman));
    std::printf("\n");
  };
  row("Pixman_Light", nullptr);
  row("Pixman_Busy", nullptr);
  row("Presenter_Upload", nullptr);
  row("Presenter_UploadTexture", nullptr);
  row("Presenter_Letterboxed", nullptr);
  row("Present_Changed", nullptr);
  row("Present_Unchanged", nullptr);
  for (const char* path : {"Surface2D", "Soft3D", "Memory"}) {
    for (const char* what : {"Light", "LightPresent", "Busy", "BusyPresent"}) {
      const std::string name = std::string(path) + "_" + what;
      row(name.c_str(), std::string(what).rfind("Light", 0) == 0 ? "Pixman_Light" : "Pixman_Busy");
    }
  }
  if (gSceneFrames > 0) std::printf("\nscene frames timed: %lld\n", static_cast<long long>(gSceneFrames));
  if (r.Get("BM_Soft3D_LightStill") > 0)
    std::printf("\n%-28s %12.1f %12.2f  (/Soft3D_LightPresent)\n", "Soft3D_LightStill", r.Get("BM_Soft3D_LightStill"),
                r.Ratio("BM_Soft3D_LightStill", "BM_Soft3D_LightPresent"));
  if (r.Get("BM_Soft3D_LightPulse") > 0)
    std::printf("%-28s %12.1f %12.2f  (/Soft3D_LightPresent)\n", "Soft3D_LightPulse", r.Get("BM_Soft3D_LightPulse"),
                r.Ratio("BM_Soft3D_LightPulse", "BM_Soft3D_LightPresent"));
  // The scene fitted to a 1280 x 768 window against the same scene at its
  // own size: 1.25 times the pixels.
  std::printf("\n%-28s %12s %12s\n", "scene in a 1280 x 768 window", "median (us)", "/1024x768");
  for (const char* path : {"Surface2D", "Soft3D"}) {
    const std::string wide = std::string("BM_") + path + "_Scene1280";
    const std::string own = std::string("BM_") + path + "_Scene1024";
    if (r.Get(wide) > 0) std::printf("%-28s %12.1f %12.2f\n", path, r.Get(wide), r.Ratio(wide, own));
  }
  const double paired2D = r.GetCounter("BM_Paired_Scene/0", "ratio");
  const double paired3D = r.GetCounter("BM_Paired_Scene/1", "ratio");
  if (paired2D > 0 || paired3D > 0)
    std::printf("drawn turn about, 1280 / 1024 (median of the runs): Surface2D %.2f, Soft3D %.2f\n", paired2D,
                paired3D);
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
