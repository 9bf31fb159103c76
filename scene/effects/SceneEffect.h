#pragma once

// A named show or hide effect: an immutable record of a type and a duration,
// kept in the global registry in the order of creation. Scripts name effects
// ("set_visible" with "_sEffect") and saved states keep a running effect's
// name, so both look effects up here.

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {

class SceneEffect {
 public:
  enum Type : int32_t {
    kFadeIn = 1,
    kFadeOut = 2,
    kGrow = 3,
    kShrink = 4,
    kDissolve = 5,
    kRise = 6,
    kBurstFadeOut = 7,
    kBurstReveal = 8,
    kBurstOnly = 9,
  };

  // Appends the effect to the registry; the destructor takes it out.
  SceneEffect(int32_t type, int32_t durationMs, std::string name);
  ~SceneEffect();
  SceneEffect(const SceneEffect&) = delete;
  SceneEffect& operator=(const SceneEffect&) = delete;

  int32_t GetType() const { return mType; }
  int32_t GetDuration() const { return mDuration; }
  const std::string& GetName() const { return mName; }

 private:
  int32_t mDuration;
  int32_t mType;
  std::string mName;
};

// Every effect, in the order of creation.
const std::vector<SceneEffect*>& GetSceneEffects();
// The first effect of exactly that name; null when none.
const SceneEffect* FindSceneEffect(const std::string& name);

// The built-in show and hide effects, known to the engine by name.
inline constexpr const char* kBuiltInFadeIn = "fade_in";
inline constexpr const char* kBuiltInFadeOut = "fade_out";
inline constexpr const char* kBuiltInScaleIn = "scale_in";
inline constexpr const char* kBuiltInScaleOut = "scale_out";

}  // namespace Orvo
