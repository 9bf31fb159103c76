#pragma once

// The game's named particle looks, as data: one row per preset, in the
// order they are registered at start-up. RegisterGameParticlePresets turns
// the rows into the particle system's presets.

#include <array>
#include <cstddef>
#include <cstdint>

namespace Orvo {

// Where a preset's image comes from.
enum PresetImageSource : int32_t {
  kPresetImagePath,  // a file path, loaded through the game's resource cache
  kPresetImageId,    // an image id of the game's resource cache
};

struct PresetStageRow {
  float color[4];  // red, green, blue, alpha, 0..255
  float scale;     // x and y alike
  float rotation;  // radians
};

struct ParticlePresetRow {
  const char* name;
  PresetImageSource imageSource;
  const char* image;
  int32_t flags;
  float damping;
  float centerPoint;
  float gravityY;
  PresetStageRow start, center, finish;
};

inline constexpr size_t kParticlePresetCount = 47;
extern const std::array<ParticlePresetRow, kParticlePresetCount> kParticlePresetRows;

}  // namespace Orvo
