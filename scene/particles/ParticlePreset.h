#pragma once

// A particle's look: image, flags, gravity and damping, and the start, centre
// and finish keys of its colour, rotation and scale. The game creates its
// named presets once at start-up; owners look them up by name whenever they
// start an emitter and skip the emitter when the name is unknown.

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "core/math/Matrix3x3.h"
#include "render/image/Rect.h"

namespace Orvo {

class Image;

// Particle flags; a preset's flags are the initial flags of its particles.
enum ParticleFlags : uint16_t {
  kParticleLive = 0x1,
  kParticleAdditive = 0x2,
  kParticleScaleKeys = 0x4,
  kParticleRotate = 0x8,
  kParticleAngleFromEmission = 0x20,
  kParticleBounce = 0x40,
  kParticleWobble = 0x80,
  kParticleAttracted = 0x100,
  kParticleBaseTransform = 0x200,
  kParticleDieAboveFloor = 0x800,
  kParticleDieBelowFloor = 0x1000,
};

// Rotation (radians), colour red, green, blue, alpha (0..255), scale x, y.
struct ParticleKey {
  float rotation = 0.0f;
  float red = 255.0f, green = 255.0f, blue = 255.0f, alpha = 255.0f;
  float scaleX = 1.0f, scaleY = 1.0f;
};

struct ParticlePreset {
  int32_t flags = 0;
  float damping = 1.0f;
  FloatPoint gravity;
  float colorCenter = 0.5f;
  float rotationCenter = 0.5f;
  float scaleCenter = 0.5f;
  int32_t timeScale = 1;
  Matrix3x3 baseTransform;
  int32_t rotationPeriod = -1;  // ms; > 0 cycles the rotation keys
  int32_t scalePeriod = -1;     // ms; > 0 cycles the scale keys
  ParticleKey startKey, centerKey, finishKey;
  Image* image = nullptr;  // not owned
  float floor = 0.0f;
  int32_t sinePeriod = 0;  // ms
  float sineAmplitude = 0.0f;
  IntRect sourceRect;

  // The defaults every preset starts from; the source rectangle is the
  // image's first cel.
  void Init(Image* image, int flags, float damping, float center, FloatPoint gravity, int timeScale);
};

// Every preset by name (exact match); the first registered under a name wins.
extern std::map<std::string, ParticlePreset*> gParticlePresets;

// A new preset, kept until its owner removes it (or for the whole run) and
// registered under `name` unless the name is taken (the new preset is
// returned all the same). owner is any address that names who made it.
ParticlePreset* CreateParticlePreset(const std::string& name, const void* owner = nullptr);
// Null when no preset has that name.
ParticlePreset* FindParticlePreset(const std::string& name);
// Takes every preset of the owner out of the registry and frees it: an
// application removes what it registered when it goes, since its presets
// hold its images.
void RemoveParticlePresets(const void* owner);
// Frees every preset and empties the registry (tests, shut-down).
void ClearParticlePresets();

// The wobble's table: entry i = sin(i x 2 x 3.14159 / 1024).
inline constexpr int kParticleSineSteps = 1024;
extern std::array<float, kParticleSineSteps> gParticleSineTable;
// Fills the table once; later calls do nothing.
void FillParticleSineTable();

}  // namespace Orvo
