// One scene tick of a busy scene: 1000 objects under one root, each looping
// a 10-key animation, advanced by 0.01 s as the host does 100 times a
// second. "step_share" is the cost of one tick as a fraction of the 10 ms
// step it must fit in ("step_share_cpu" the same by processor time); the
// engine aims to stay below 0.05.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>

#include "scene/model/SceneObject.h"

namespace {

using Orvo::SceneObject;

constexpr int kObjects = 1000;
constexpr int kKeys = 10;
constexpr float kStep = 0.01f;

std::unique_ptr<SceneObject> BuildScene() {
  auto root = std::make_unique<SceneObject>(nullptr, true);
  root->mId = "root";
  for (int i = 0; i < kObjects; ++i) {
    auto* o = new SceneObject(nullptr, true);
    o->mId = "obj" + std::to_string(i);
    root->AddChildLast(o);
    Orvo::SceneAnimation* a = o->AddAnimation("idle");
    a->SetFrameTime(0.05f);
    a->SetLoop(true);
    for (int k = 0; k < kKeys; ++k) {
      const auto frame = static_cast<uint32_t>(k * 4);
      a->AddKey(frame);
      Orvo::SceneObjectKey* key = a->GetKeyAt(frame);
      key->mPosition = {static_cast<float>(i % 100 + k * 3), static_cast<float>(i / 100 + k)};
      key->mAngle = 0.1f * static_cast<float>(k);
      key->mScale = {1.0f + 0.05f * static_cast<float>(k), 1.0f};
      key->mColor = Orvo::RgbaColor(255, 255 - k * 10, 255, 255 - k * 5);
      key->mAcc = k % 2 == 0 ? 0.5f : 0.2f;
    }
  }
  root->UpdateColorTree();
  root->UpdateTransformTree();
  // The root has no animation of its own, so each object starts its own.
  for (SceneObject* o = root->FirstChild(); o != nullptr; o = o->NextSibling()) {
    if (!o->mPlayer.Play(true)) std::abort();
  }
  // Spread the objects over their animations, as a running scene has them.
  for (int i = 0; i < 37; ++i) root->UpdateTree(kStep);
  return root;
}

void BM_SceneTick(benchmark::State& state) {
  std::unique_ptr<SceneObject> root = BuildScene();
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  for (auto _ : state) {
    root->UpdateTree(kStep);
    benchmark::ClobberMemory();
  }
  const std::clock_t cpuEnd = std::clock();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  // Seconds per tick divided by the 10 ms step: by the wall clock, and by
  // the processor time the tick used (the figure that holds on a busy
  // machine, where the wall clock also counts other programs' turns).
  const auto ticks = static_cast<double>(state.iterations());
  state.counters["step_share"] = elapsed.count() / ticks / kStep;
  state.counters["step_share_cpu"] =
      static_cast<double>(cpuEnd - cpuStart) / CLOCKS_PER_SEC / ticks / kStep;
}
BENCHMARK(BM_SceneTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
