// The developers' start (-playlocation) registers the game's own particle
// presets, as the game's start does: every row of the one preset table, with
// its settings and its picture from the demo content, so the effects that
// look them up by name show there too; a mini-game's win then starts its
// falling sparks. The presets go with the program, before the pictures.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "frontend/init/ParticlePresetTable.h"
#include "gameplay/screen/Game.h"
#include "scene/model/SceneObject.h"
#include "scene/particles/ParticlePreset.h"
#include "scene/particles/ParticleSystem.h"
#include "sceneobjects/minigame/SceneBaseGame.h"
#include "tests/playthrough/PlaythroughReplay.h"
#include "tests/playthrough/ScriptedDemo.h"

namespace Orvo {
namespace play_location_effects_test {

constexpr int32_t kWalk = 400;  // fade out, the next location, fade in

// What the end of the replay found.
struct PresetsSeen {
  int32_t registered = 0;
  std::string missing;        // names not registered, or not as their row says
  std::string withoutImage;   // names registered without a picture
  bool seedGameFound = false;
  bool fallingSparks = false;  // an emitter of "fall_spark0" running after the win
};

void Look(PlayLocationApp& app, PresetsSeen* seen) {
  seen->registered = static_cast<int32_t>(gParticlePresets.size());
  for (const ParticlePresetRow& row : kParticlePresetRows) {
    const ParticlePreset* preset = FindParticlePreset(row.name);
    if (preset == nullptr || preset->flags != row.flags || preset->damping != row.damping) {
      seen->missing += std::string(row.name) + " ";
    } else if (preset->image == nullptr) {
      seen->withoutImage += std::string(row.name) + " ";
    }
  }
  cGame* game = app.GetGame();
  SceneObject* root = game != nullptr ? game->GetLocationRoot() : nullptr;
  auto* seeds = root != nullptr ? dynamic_cast<SceneBaseGame*>(root->FindObject("seed")) : nullptr;
  if (seeds == nullptr) return;
  seen->seedGameFound = true;
  seeds->Skip();
  const ParticlePreset* fall = FindParticlePreset("fall_spark0");
  cParticleSystem* system = game->GetParticleSystem();
  for (int i = 0; i < system->GetEmitterCount() && fall != nullptr; ++i) {
    const ParticleEmitter* emitter = system->GetEmitter(i);
    if ((emitter->active & 1) != 0 && emitter->presetCount > 0 && emitter->presets[0] == fall)
      seen->fallingSparks = true;
  }
}

TEST(PlayLocationEffects, TheGamesPresetsAreRegisteredAndAMiniGameWinShowsItsSparks) {
  const std::filesystem::path content = std::filesystem::path(SILVA_SOURCE_DIR) / "demo";
  const std::filesystem::path home =
      std::filesystem::path(testing::TempDir()) / ("silva_play_effects_" + std::to_string(getpid()));
  const std::filesystem::path file = home.parent_path() / ("silva_play_effects_" + std::to_string(getpid()) + ".dmo");
  playthrough::ScriptedDemo script;
  script.Wait(kWalk);
  script.Write(file);

  ClearParticlePresets();  // as a fresh program has none
  PresetsSeen seen;
  playthrough::ReplayOptions options;
  options.switches = "-playlocation=mg_seed";
  const playthrough::ReplayOutcome outcome =
      playthrough::ReplayDemo(content, home, file, false, [&](PlayLocationApp& app) { Look(app, &seen); }, options);
  std::filesystem::remove(file);
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  ASSERT_TRUE(outcome.started);

  EXPECT_EQ(seen.registered, static_cast<int32_t>(kParticlePresetCount));
  EXPECT_EQ(seen.missing, "");
  EXPECT_EQ(seen.withoutImage, "");
  ASSERT_TRUE(seen.seedGameFound) << "the seed room was not entered";
  EXPECT_TRUE(seen.fallingSparks);
  // Closing the program let go of them with the pictures they point at.
  EXPECT_TRUE(gParticlePresets.empty());
}

}  // namespace play_location_effects_test
}  // namespace Orvo
