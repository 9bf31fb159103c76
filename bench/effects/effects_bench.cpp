// The four effect scenes at their peak, stepped (one 10 ms tick) and drawn
// into a 1024 x 768 memory frame through the software triangle rasteriser:
// 100 debris pieces collapsing with their spark bursts, 150 grown dust puffs,
// 50 falling feathers and 120 splash drops bursting into spray (into the
// pond scene's 4000 particles, and into 20000). Each step is
// what the scene's update does at that moment (the pool's step, the collapse,
// the particle system of the bursts); sprites that die are made again, so
// every run sees the peak. Beside them a memcpy of the frame, and at the end
// the ratios (medians with --benchmark_repetitions=N). Goals: a step under
// 0.5 ms (5 % of the 10 ms update); a draw under a quarter of a 60 Hz frame
// (4.17 ms) and within 1.2 times pixman drawing the same sprites: each quad
// the scene hands the frame, recorded once, composited OVER through its own
// affine transform (nearest texel) with the draw colour as the mask.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchDisplay.h"
#include "bench/Paired.h"
#include "minigames/effects/DebrisBurst.h"
#include "minigames/effects/EffectSpritePool.h"
#include "raster/Raster.h"
#include "render/graphics/Graphics.h"
#include "render/image/TexVertex.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneRandom.h"
#include "scene/particles/ParticlePreset.h"
#include "scene/particles/ParticleSystem.h"

namespace {

using namespace Orvo;

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;
const RgbaColor kWhite(255, 255, 255, 255);

MemoryImage* Glow(int width, int height, double green, double blue) {
  auto* image = new MemoryImage(nullptr);
  const std::vector<uint32_t> square = bench::GlowPicture(std::max(width, height), green, blue);
  std::vector<uint32_t> bits(static_cast<size_t>(width) * height);
  const int size = std::max(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bits[static_cast<size_t>(y * width + x)] =
          square[static_cast<size_t>((y * size / height) * size + x * size / width)];
  image->SetBits(bits.data(), width, height, true);
  return image;
}

// The images of the scenes and the presets the bursts use, made once.
struct Looks {
  Looks() {
    FillParticleSineTable();
    for (const char* name : {"debris_spark", "debris_body0", "debris_body1", "debris_body2"}) {
      ParticlePreset* p = CreateParticlePreset(name);
      p->Init(spark, kParticleLive | kParticleAdditive | kParticleScaleKeys, 0.98f, 0.5f, FloatPoint{0, 0.05f}, 1);
      p->finishKey.alpha = 0;
    }
    for (const char* name : {"wsplash0", "wsplash1"}) {
      ParticlePreset* p = CreateParticlePreset(name);
      p->Init(spray, kParticleLive | kParticleScaleKeys, 0.99f, 0.5f, FloatPoint{0, 0.1f}, 1);
      p->finishKey.alpha = 0;
    }
  }
  MemoryImage* debris = Glow(24, 24, 200, 90);
  MemoryImage* feather = Glow(16, 48, 240, 230);
  MemoryImage* dust = Glow(32, 32, 180, 160);
  MemoryImage* drop = Glow(16, 16, 220, 255);
  MemoryImage* spark = Glow(8, 8, 220, 120);
  MemoryImage* spray = Glow(8, 8, 230, 255);
};

Looks& GetLooks() {
  static Looks* looks = new Looks();
  return *looks;
}

float Spread(float range) { return static_cast<float>(RandomBelow(gEffectRandomSeed, 10000)) * range / 10000.0f; }

// An effect at its peak: what its scene steps each tick and draws.
class Peak {
 public:
  virtual ~Peak() = default;
  virtual void Step() = 0;
  virtual void Draw(Graphics& g) = 0;
  const char* name = "";

 protected:
  EffectSpritePool pool;
  cParticleSystem particles;
  Matrix3x3 identity;
};

// The collapse: every piece below the sweep, bursting into 20 sparks at its
// floor and made again at the top.
class DebrisPeak : public Peak {
 public:
  DebrisPeak() {
    name = "debris";
    pool.Init(100);
    particles.Init(4000, 1);
    for (int i = 0; i < 100; ++i) Make(*pool.Take(), Spread(700.0f));
  }
  void Make(EffectSprite& s, float y) {
    const ScenePoint p(Spread(1024.0f), y);
    s.InitDebris(p, {0.75f, 0.75f}, 0, kWhite, GetLooks().debris, p, true);
  }
  void Step() override {
    DebrisBurst burst(100000.0f, &particles);
    pool.FallAndBurst(100000.0f, burst);
    pool.StepAll();
    while (EffectSprite* s = pool.Take()) Make(*s, Spread(100.0f));
    particles.Update();
  }
  void Draw(Graphics& g) override {
    pool.DrawGlinting(g, identity, kWhite, 0);
    particles.Draw(g);
  }
};

// The grown cloud: 150 puffs at three times their size.
class DustPeak : public Peak {
 public:
  DustPeak() {
    name = "dust";
    pool.Init(300);
    for (int i = 0; i < 150; ++i)
      pool.Take()->InitDust({300 + Spread(400.0f), 200 + Spread(300.0f)}, {1, 1}, 0, RgbaColor(128, 128, 128, 255),
                            GetLooks().dust, {0, 0}, true);
    // Settled puffs take their full size at their first step.
    Step();
  }
  void Step() override { pool.StepAll(); }
  void Draw(Graphics& g) override { pool.Draw(g, identity, kWhite, 0); }
};

// Fifty feathers on their way down, released again at the top.
class FeatherPeak : public Peak {
 public:
  FeatherPeak() {
    name = "feathers";
    pool.Init(50);
    Refill();
  }
  void Refill() {
    while (EffectSprite* s = pool.Take())
      s->InitFeather({Spread(1024.0f), Spread(500.0f)}, {0.7f, 0.7f}, 0, RgbaColor(255, 255, 255, 180),
                     GetLooks().feather, {0, -100});
  }
  void Step() override {
    pool.StepAll();
    Refill();
  }
  void Draw(Graphics& g) override { pool.Draw(g, identity, kWhite, 0); }
};

// 120 drops of every age, about one bursting into 150 spray particles each
// tick and thrown again, into a particle system of the given size: the
// demo's pond scene gives its "splash_system" 4000, which the spray fills;
// 20000 holds all it would make (some 19000 live).
class SplashPeak : public Peak {
 public:
  explicit SplashPeak(int particleCount) {
    name = "splash";
    pool.Init(120);
    particles.Init(particleCount, 1);
    for (int i = 0; i < 120; ++i) {
      EffectSprite* s = pool.Take();
      Throw(*s);
      for (int k = 0; k < i; ++k) s->StepSplash();
    }
    for (int i = 0; i < 150; ++i) Step();
  }
  void Throw(EffectSprite& s) {
    s.InitSplash({200 + Spread(600.0f), 600 + Spread(100.0f)}, {0.6f, 0.6f}, 0, RgbaColor(255, 255, 255, 160),
                 GetLooks().drop, {Spread(6.0f) - 3.0f, -7.0f - Spread(2.0f)}, &particles);
  }
  void Step() override {
    pool.StepAll();
    while (EffectSprite* s = pool.Take()) Throw(*s);
    particles.Update();
  }
  void Draw(Graphics& g) override {
    pool.Draw(g, identity, kWhite, 0);
    particles.Draw(g);
  }
};

constexpr int kKindCount = 5;

Peak& GetPeak(int kind) {
  static Peak* peaks[kKindCount] = {new DebrisPeak(), new DustPeak(), new FeatherPeak(), new SplashPeak(4000),
                                    new SplashPeak(20000)};
  return *peaks[kind];
}

MemoryImage& GetFrame() {
  static MemoryImage* frame = [] {
    InitTriangleFillers();
    auto* image = new MemoryImage(nullptr);
    image->Create(kFrameWidth, kFrameHeight);
    image->SetAlphaFlags(false, false);
    return image;
  }();
  return *frame;
}

const char* const kKinds[kKindCount] = {"Debris", "Dust", "Feathers", "Splash", "Splash20k"};

void BM_Step(benchmark::State& state) {
  Peak& peak = GetPeak(static_cast<int>(state.range(0)));
  state.SetLabel(kKinds[state.range(0)]);
  for (auto _ : state) peak.Step();
}

// Not inlined, so that callgrind counts the draws alone:
// --toggle-collect='*DrawPeak*'.
[[gnu::noinline]] void DrawPeak(Peak& peak, MemoryImage& frame) {
  Graphics g(&frame);
  peak.Draw(g);
}

void BM_Draw(benchmark::State& state) {
  Peak& peak = GetPeak(static_cast<int>(state.range(0)));
  state.SetLabel(kKinds[state.range(0)]);
  MemoryImage& frame = GetFrame();
  for (auto _ : state) DrawPeak(peak, frame);
}

// ---- pixman ----------------------------------------------------------------

// One textured quad as the scene hands it to the frame.
struct RecordedQuad {
  MemoryImage* texture;
  TexVertex corners[6];
  RgbaColor color;
};

// A frame that keeps the quads drawn into it instead of drawing them.
class RecordingImage : public MemoryImage {
 public:
  RecordingImage() : MemoryImage(nullptr) {
    Create(kFrameWidth, kFrameHeight);
    SetAlphaFlags(false, false);
  }
  void DrawTriangles(Image* texture, const TexVertex* triangles, int32_t triangleCount, const IntRect&,
                     const RgbaColor& color, int32_t, float translateX, float translateY, bool) override {
    auto* memory = dynamic_cast<MemoryImage*>(texture);
    if (memory == nullptr || triangleCount != 2) return;
    RecordedQuad q{memory, {}, color};
    for (int i = 0; i < 6; ++i) {
      q.corners[i] = triangles[i];
      q.corners[i].x += translateX;
      q.corners[i].y += translateY;
    }
    quads.push_back(q);
  }
  std::vector<RecordedQuad> quads;
};

struct PixmanFrame {
  std::vector<uint32_t> bits = std::vector<uint32_t>(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0xFF204060u);
  pixman_image_t* frame =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, kFrameWidth, kFrameHeight, bits.data(), kFrameWidth * 4);
  // Each texture once, premultiplied when it has alpha.
  std::map<MemoryImage*, std::pair<std::vector<uint32_t>, pixman_image_t*>> textures;

  pixman_image_t* Texture(MemoryImage* image) {
    auto it = textures.find(image);
    if (it != textures.end()) return it->second.second;
    const int w = image->GetWidth(), h = image->GetHeight();
    std::vector<uint32_t> texels(image->GetBits(), image->GetBits() + static_cast<size_t>(w) * h);
    const bool alpha = image->HasAlpha() || image->HasTransparency();
    if (alpha) {
      for (uint32_t& p : texels) {
        const uint32_t a = p >> 24;
        const auto ch = [&](int shift) { return (((p >> shift) & 0xFFu) * a / 255u) << shift; };
        p = (a << 24) | ch(16) | ch(8) | ch(0);
      }
    }
    auto& slot = textures[image];
    slot.first = std::move(texels);
    slot.second = pixman_image_create_bits(alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, w, h, slot.first.data(), w * 4);
    return slot.second;
  }

  void Draw(const std::vector<RecordedQuad>& quads) {
    for (const RecordedQuad& q : quads) {
      pixman_image_t* source = Texture(q.texture);
      const float tw = static_cast<float>(q.texture->GetWidth()), th = static_cast<float>(q.texture->GetHeight());
      // Source texels to the frame, from the first triangle's corners.
      const TexVertex& a = q.corners[0];
      const TexVertex& b = q.corners[1];
      const TexVertex& c = q.corners[2];
      const double s0 = a.u * tw, t0 = a.v * th, s1 = b.u * tw, t2 = c.v * th;
      if (s1 == s0 || t2 == t0) continue;
      pixman_f_transform toFrame{};
      toFrame.m[0][0] = (b.x - a.x) / (s1 - s0);
      toFrame.m[1][0] = (b.y - a.y) / (s1 - s0);
      toFrame.m[0][1] = (c.x - a.x) / (t2 - t0);
      toFrame.m[1][1] = (c.y - a.y) / (t2 - t0);
      toFrame.m[0][2] = a.x - toFrame.m[0][0] * s0 - toFrame.m[0][1] * t0;
      toFrame.m[1][2] = a.y - toFrame.m[1][0] * s0 - toFrame.m[1][1] * t0;
      toFrame.m[2][2] = 1;
      pixman_f_transform toSource;
      if (!pixman_f_transform_invert(&toSource, &toFrame)) continue;
      pixman_transform_t t;
      pixman_transform_from_pixman_f_transform(&t, &toSource);
      pixman_image_set_transform(source, &t);
      float left = a.x, right = a.x, top = a.y, bottom = a.y;
      for (const TexVertex& v : q.corners) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
      }
      const int x0 = std::max(0, static_cast<int>(std::floor(left)));
      const int y0 = std::max(0, static_cast<int>(std::floor(top)));
      const int x1 = std::min(kFrameWidth, static_cast<int>(std::ceil(right)) + 1);
      const int y1 = std::min(kFrameHeight, static_cast<int>(std::ceil(bottom)) + 1);
      if (x1 <= x0 || y1 <= y0) continue;
      const bool tinted = q.color.mRed != 255 || q.color.mGreen != 255 || q.color.mBlue != 255;
      const auto channel = [](int32_t v) { return static_cast<uint16_t>(std::clamp(v, 0, 255) * 257); };
      const pixman_color_t maskColor{channel(q.color.mRed), channel(q.color.mGreen), channel(q.color.mBlue),
                                     channel(q.color.mAlpha)};
      pixman_image_t* mask = nullptr;
      if (tinted || q.color.mAlpha != 255) {
        mask = pixman_image_create_solid_fill(&maskColor);
        if (tinted) pixman_image_set_component_alpha(mask, 1);
      }
      pixman_image_composite32(PIXMAN_OP_OVER, source, mask, frame, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
      if (mask != nullptr) pixman_image_unref(mask);
    }
  }
};

// The quads of an effect's peak as the scene draws them now.
std::vector<RecordedQuad> RecordPeak(Peak& peak) {
  RecordingImage recorder;
  Graphics g(&recorder);
  peak.Draw(g);
  return recorder.quads;
}

void BM_Pixman(benchmark::State& state) {
  Peak& peak = GetPeak(static_cast<int>(state.range(0)));
  state.SetLabel(kKinds[state.range(0)]);
  static PixmanFrame* frame = new PixmanFrame();
  const std::vector<RecordedQuad> quads = RecordPeak(peak);
  for (auto _ : state) frame->Draw(quads);
  state.counters["quads"] = static_cast<double>(quads.size());
  state.counters["visible"] = static_cast<double>(std::count_if(quads.begin(), quads.end(), [](const RecordedQuad& q) {
    return std::any_of(std::begin(q.corners), std::end(q.corners), [](const TexVertex& v) {
      return v.x > -16 && v.x < kFrameWidth + 16 && v.y > -16 && v.y < kFrameHeight + 16;
    });
  }));
}

// Ours and pixman's turn about in one loop (bench/Paired.h).
void BM_Paired(benchmark::State& state) {
  Peak& peak = GetPeak(static_cast<int>(state.range(0)));
  state.SetLabel(kKinds[state.range(0)]);
  static PixmanFrame* pixmanFrame = new PixmanFrame();
  const std::vector<RecordedQuad> quads = RecordPeak(peak);
  MemoryImage& frame = GetFrame();
  bench::TimePaired(
      state, [&] { DrawPeak(peak, frame); }, [&] { pixmanFrame->Draw(quads); }, [] {}, "ours_us", "pixman_us",
      CLOCK_THREAD_CPUTIME_ID);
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
BENCHMARK(BM_Step)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paired)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::MedianReporter& r) {
  const double frame = r.Get("BM_Memcpy_Frame");
  std::printf("\nmemcpy of the 1024 x 768 frame: %.1f us\n", frame);
  std::printf("%-10s %12s %12s %12s %10s %12s %10s %14s %12s\n", "effect", "step (us)", "% of 10 ms", "draw (us)",
              "/memcpy", "pixman (us)", "/pixman", "% of 16.7 ms", "paired");
  for (int k = 0; k < kKindCount; ++k) {
    const std::string arg = "/" + std::to_string(k);
    const double step = r.Get("BM_Step" + arg);
    const double draw = r.Get("BM_Draw" + arg);
    const double pixman = r.Get("BM_Pixman" + arg);
    std::printf("%-10s %12.1f %12.2f %12.1f %10.2f %12.1f %10.2f %14.1f %12.2f\n", kKinds[k], step, step / 100.0,
                draw, frame > 0 ? draw / frame : 0.0, pixman, pixman > 0 ? draw / pixman : 0.0, draw / 166.67,
                r.GetCounter("BM_Paired" + arg, "ratio"));
  }
  std::printf("(paired: ours / pixman drawn turn about in one loop, median of the runs)\n");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
