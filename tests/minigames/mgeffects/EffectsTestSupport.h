#pragma once

// Shared pieces of the effect tests: a fixed effect seed for the length of a
// test, small images made in memory, and stand-ins for the particle presets
// the game registers at start-up ("debris_spark", "debris_body0".."2",
// "wsplash0", "wsplash1"), so the bursts have something to spawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneRandom.h"
#include "scene/particles/ParticlePreset.h"

namespace Orvo::mgeffects_test {

// Sets gEffectRandomSeed and puts the old value back afterwards.
class EffectSeed {
 public:
  explicit EffectSeed(uint32_t seed) : mSaved(gEffectRandomSeed) { gEffectRandomSeed = seed; }
  ~EffectSeed() { gEffectRandomSeed = mSaved; }

 private:
  uint32_t mSaved;
};

// A width x height image of one colour.
inline std::unique_ptr<MemoryImage> MakeImage(int32_t width, int32_t height, uint32_t argb = 0xFFFFFFFF) {
  auto image = std::make_unique<MemoryImage>();
  image->Create(width, height);
  uint32_t* bits = image->GetBits();
  for (int32_t i = 0; i < width * height; ++i) bits[i] = argb;
  image->BitsChanged();
  return image;
}

// The effect presets, registered for the life of the object (the registry is
// emptied afterwards). Each has its own image so a test can tell them apart.
class StandInPresets {
 public:
  StandInPresets() {
    FillParticleSineTable();
    for (const char* name : {"debris_spark", "debris_body0", "debris_body1", "debris_body2", "wsplash0", "wsplash1"}) {
      ParticlePreset* preset = CreateParticlePreset(name);
      preset->Init(mImage.get(), kParticleLive, 1.0f, 0.5f, FloatPoint{}, 1);
    }
  }
  ~StandInPresets() { ClearParticlePresets(); }

 private:
  std::unique_ptr<MemoryImage> mImage = MakeImage(4, 4);
};

}  // namespace Orvo::mgeffects_test
