// The dialogue balloon: emitter boxes and rates from its box, particles only
// while visible, the voice of each line (again after hiding and showing, and
// stopped at the end), and the automatic advance after its delay.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "app/AppBase.h"
#include "app/resources/ResourceManager.h"
#include "app/sound/DSoundManager.h"
#include "app/sound/SoundManager.h"
#include "platform/audio/AudioMixer.h"
#include "scene/host/AnimationCore.h"
#include "scene/particles/ParticlePreset.h"
#include "sceneobjects/balloons/SceneDialogBaloon.h"
#include "tests/app/resources/ResourceTestSupport.h"

namespace Orvo::test {
namespace dialog_balloon_test {

struct VoiceInstance : SoundInstance {
  void Release() override { released = true; }
  void SetBaseVolume(double) override {}
  void SetBasePan(int32_t) override {}
  void AdjustPitch(double) override {}
  void SetVolume(double) override {}
  void SetPan(int32_t) override {}
  bool Play(bool loop, bool autoRelease) override {
    played = !loop && autoRelease;
    return true;
  }
  void Stop() override {}
  bool IsPlaying() override { return played && !released; }
  bool IsReleased() override { return released; }
  double GetVolume() override { return 1.0; }

  unsigned int id = 0;
  bool played = false;
  bool released = false;
};

class VoiceSounds : public testing::FakeSoundManager {
 public:
  bool LoadSound(unsigned int, const std::string&) override { return true; }
  SoundInstanceRef GetSoundInstance(unsigned int id) override {
    instances.push_back(std::make_shared<VoiceInstance>());
    instances.back()->id = id;
    return instances.back();
  }
  std::vector<std::shared_ptr<VoiceInstance>> instances;
};

// A mono 16-bit WAV at 44100 Hz of count samples of one value.
void WriteSteadyWav(const std::filesystem::path& path, size_t count, int16_t value) {
  std::string bytes = "RIFF";
  const auto u32 = [&](uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(v >> shift);
  };
  const auto u16 = [&](uint16_t v) {
    bytes += static_cast<char>(v);
    bytes += static_cast<char>(v >> 8);
  };
  const auto dataSize = static_cast<uint32_t>(count * 2);
  u32(36 + dataSize);
  bytes += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(44100);
  u32(88200);
  u16(2);
  u16(16);
  bytes += "data";
  u32(dataSize);
  for (size_t i = 0; i < count; ++i) u16(static_cast<uint16_t>(value));
  std::ofstream(path, std::ios::binary) << bytes;
}

// An application with the voices "SOUND_greet_0" and "SOUND_greet_1"; a
// dialogue balloon "dialog" (200 x 100 box) in a host showing greet_0 ..
// greet_2 with the voice prefix "greet". Another sound manager, with the
// manifest's sounds given, replaces the recording one.
struct DialogBench {
  DialogBench()
      : DialogBench(std::make_unique<VoiceSounds>(),
                    "<Sound id=\"SOUND_greet_0\" path=\"a\"/><Sound id=\"SOUND_greet_1\" path=\"b\"/>") {}
  DialogBench(std::unique_ptr<SoundManager> manager, const std::string& soundElements) : host("no_such_scene", "") {
    sounds = dynamic_cast<VoiceSounds*>(manager.get());
    app.soundManager = std::move(manager);
    const std::string manifest = folder.Write(
        "data.xml", "<ResourceManifest><Resources id=\"g\">" + soundElements + "</Resources></ResourceManifest>");
    EXPECT_TRUE(app.mResourceManager->ParseManifest(manifest));
    EXPECT_TRUE(app.mResourceManager->LoadResources("g"));
    texts.texts = {{"greet_0", L"Hello"}, {"greet_1", L"Who"}, {"greet_2", L"Bye"}};
    balloon = new SceneDialogBaloon(&host, true);
    balloon->mId = "dialog";
    auto* key = AddKey<SceneTextKey>(*balloon, 0);
    key->mQuad.SetCentered(200, 100);
    balloon->mFont = &font;
    balloon->SetAttribute("_sTextPrefix", "greet");
    balloon->SetAttribute("_bAutoFade", "0");
    balloon->SetAttribute("_bCycleText", "0");
    balloon->SetProperty("_sSoundPrefix", "greet");
    host.GetRoot()->AddChildLast(balloon);
    ShowFirstKey(*host.GetRoot());
  }
  ~DialogBench() { app.soundManager.reset(); }
  void Load() {
    balloon->OnLoaded();
    // The box stays 200 x 100 whatever the text.
    balloon->mQuad.SetCentered(200, 100);
    balloon->PlaceEmitters();
  }
  // Sound ids of the voices played so far.
  std::vector<unsigned int> Played() const {
    std::vector<unsigned int> ids;
    for (const auto& i : sounds->instances) ids.push_back(i->id);
    return ids;
  }

  ScratchDir folder;
  OrvoAppBase app;
  VoiceSounds* sounds = nullptr;
  TextTableFake texts;
  FixedWidthFont font{8, 16};
  AnimationCore host;
  SceneDialogBaloon* balloon = nullptr;
};

TEST(DialogBalloonEmitters, BoxesAndRatesFollowTheBox) {
  DialogBench bench;
  bench.Load();
  const float rates[] = {12.5f, 12.5f, 25.0f, 25.0f, 17.5f, 17.5f, 35.0f, 35.0f};
  for (int i = 0; i < SceneDialogBaloon::kEmitterCount; ++i) {
    EXPECT_FLOAT_EQ(bench.balloon->mEmitters[static_cast<size_t>(i)].rate, rates[i]) << i;
    EXPECT_EQ(bench.balloon->mEmitters[static_cast<size_t>(i)].positionShape.type, ParticleShape::kBox) << i;
  }
  // Fog left hugs the left edge in a 20-pixel strip; sparks top overhang by 10.
  const ParticleShape& fog = bench.balloon->mEmitters[0].positionShape;
  EXPECT_FLOAT_EQ(fog.f1, -120.0f);
  EXPECT_FLOAT_EQ(fog.f2, -50.0f);
  EXPECT_FLOAT_EQ(fog.f3, -100.0f);
  EXPECT_FLOAT_EQ(fog.f4, 50.0f);
  const ParticleShape& sparks = bench.balloon->mEmitters[6].positionShape;
  EXPECT_FLOAT_EQ(sparks.f1, -110.0f);
  EXPECT_FLOAT_EQ(sparks.f2, -130.0f);
  EXPECT_FLOAT_EQ(sparks.f3, 110.0f);
  EXPECT_FLOAT_EQ(sparks.f4, -60.0f);
}

TEST(DialogBalloonEmitters, ParticlesOnlyWhileVisibleAndOnlyWithPresets) {
  {
    // Without the presets the emitters stay idle.
    DialogBench bench;
    bench.Load();
    Tick(*bench.balloon, 50);
    EXPECT_EQ(bench.balloon->mParticles.CountLive(), 0);
    for (const ParticleEmitter& e : bench.balloon->mEmitters) EXPECT_FALSE(e.IsActive());
  }
  CreateParticlePreset("dialog_fog")->Init(nullptr, 0, 1.0f, 0.5f, FloatPoint{0, 0}, 1);
  CreateParticlePreset("dialog_spark")->Init(nullptr, 0, 1.0f, 0.5f, FloatPoint{0, 0}, 1);
  {
    DialogBench bench;
    bench.Load();
    Tick(*bench.balloon, 50);
    const int live = bench.balloon->mParticles.CountLive();
    EXPECT_GT(live, 0);
    bench.balloon->SetVisible(false);
    Tick(*bench.balloon, 50);
    EXPECT_EQ(bench.balloon->mParticles.CountLive(), live);
  }
  ClearParticlePresets();
}

TEST(DialogBalloonVoice, EachLineSpeaksAndTheEndStopsTheVoice) {
  DialogBench bench;
  bench.Load();
  const int first = bench.app.GetSoundIdByName("greet_0");
  const int second = bench.app.GetSoundIdByName("greet_1");
  ASSERT_NE(first, -1);
  // The first line speaks at the first update.
  EXPECT_TRUE(bench.Played().empty());
  Tick(*bench.balloon);
  ASSERT_EQ(bench.Played(), (std::vector<unsigned int>{static_cast<unsigned int>(first)}));
  EXPECT_TRUE(bench.sounds->instances[0]->played);
  bench.balloon->Advance();
  EXPECT_TRUE(bench.sounds->instances[0]->released);
  EXPECT_EQ(bench.Played().back(), static_cast<unsigned int>(second));
  // Line 2 has no voice: silent, the text goes on.
  bench.balloon->Advance();
  EXPECT_EQ(bench.balloon->mText, L"Bye");
  EXPECT_TRUE(bench.sounds->instances[1]->released);
  EXPECT_TRUE(bench.balloon->mVoice.expired());
}

TEST(DialogBalloonVoice, HidingKeepsTheVoiceAndShowingSpeaksAgain) {
  DialogBench bench;
  bench.Load();
  Tick(*bench.balloon);
  ASSERT_EQ(bench.sounds->instances.size(), 1u);
  bench.balloon->SetVisible(false);
  EXPECT_FALSE(bench.sounds->instances[0]->released);
  Tick(*bench.balloon);
  EXPECT_EQ(bench.sounds->instances.size(), 1u);
  bench.balloon->SetVisible(true);
  Tick(*bench.balloon);
  EXPECT_EQ(bench.sounds->instances.size(), 2u);
  EXPECT_TRUE(bench.sounds->instances[0]->released);
  // A voice that released itself is forgotten at the next update.
  bench.sounds->instances[1]->released = true;
  Tick(*bench.balloon);
  EXPECT_TRUE(bench.balloon->mVoice.expired());
}

// The game's own sound manager on a mixer rendered here: the first line's
// voice ends, another sound is asked for and takes the voice's slot, and the
// balloon updates and speaks on. It lets its finished voice go without
// touching what the manager deleted, and leaves the other sound playing.
TEST(DialogBalloonVoice, AFinishedVoiceWhoseSlotWentToAnotherSoundIsLetGo) {
  testing::ScratchFolder files("dialog_voices");
  WriteSteadyWav(files.Path() / "voice.wav", 441, 500);  // 10 ms
  WriteSteadyWav(files.Path() / "bell.wav", 44100, 2000);
  auto mixer = std::make_shared<platform::AudioMixer>();
  DialogBench bench(std::make_unique<DSoundManager>(mixer, false),
                    "<Sound id=\"SOUND_greet_0\" path=\"" + (files.Path() / "voice").string() +
                        "\"/><Sound id=\"SOUND_BELL\" path=\"" + (files.Path() / "bell").string() + "\"/>");
  ASSERT_NE(bench.app.GetSoundIdByName("BELL"), -1);
  bench.Load();
  std::vector<int16_t> out(2 * 1000);
  Tick(*bench.balloon);
  mixer->Render(out.data(), 1);
  EXPECT_EQ(out[0], 500) << "the first line speaks";
  mixer->Render(out.data(), 1000);  // the 10 ms voice ends
  EXPECT_FALSE(mixer->IsAnyVoicePlaying(platform::VoiceGroup::kSounds));

  bench.app.PlaySoundByName("BELL");
  Tick(*bench.balloon);
  bench.balloon->Advance();  // "Who" has no voice
  EXPECT_EQ(bench.balloon->mText, L"Who");
  bench.balloon->Advance();  // the end stops a voice still held
  Tick(*bench.balloon);
  mixer->Render(out.data(), 1000);
  EXPECT_EQ(std::count(out.begin(), out.end(), int16_t{2000}), 2000) << "the bell plays on, heard on both sides";
}

TEST(DialogBalloonTiming, AdvancesAfterItsDelayOfVisibleTime) {
  DialogBench bench;
  EXPECT_TRUE(bench.balloon->SetAttribute("_iNextDelay", "3000"));
  bench.Load();
  Tick(*bench.balloon, 300);
  EXPECT_EQ(bench.balloon->mText, L"Hello");
  Tick(*bench.balloon);
  EXPECT_EQ(bench.balloon->mText, L"Who");
  // Hidden time does not count, and hiding restarts the count.
  Tick(*bench.balloon, 150);
  bench.balloon->SetVisible(false);
  Tick(*bench.balloon, 1000);
  bench.balloon->SetVisible(true);
  Tick(*bench.balloon, 300);
  EXPECT_EQ(bench.balloon->mText, L"Who");
  Tick(*bench.balloon);
  EXPECT_EQ(bench.balloon->mText, L"Bye");
  EXPECT_FALSE(bench.balloon->SetAttribute("_iNextDelay", "soon"));
}

}  // namespace dialog_balloon_test
}  // namespace Orvo::test
