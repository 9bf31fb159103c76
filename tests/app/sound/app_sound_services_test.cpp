#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "app/sound/AppSoundServices.h"
#include "app/sound/music/BassMusicInterface.h"
#include "app/sound/DSoundManager.h"
#include "platform/audio/AudioBuffer.h"
#include "tests/app/sound/SoundTestSupport.h"

namespace Orvo {
namespace {

class RecordingMusic : public MusicInterface {
 public:
  void SetVolume(double volume) override { volumes.push_back(volume); }
  void SetSongMaxVolume(int songId, double volume) override { maxVolumes[songId] = volume; }
  std::vector<double> volumes;
  std::map<int, double> maxVolumes;
};

class RecordingSounds : public DSoundManager {
 public:
  RecordingSounds() : DSoundManager(nullptr, false) {}
  void SetVolume(double volume, int group) override {
    groupVolumes[group] = volume;
    DSoundManager::SetVolume(volume, group);
  }
  SoundInstanceRef GetSoundInstance(unsigned int id) override {
    requested.push_back(static_cast<int>(id));
    return DSoundManager::GetSoundInstance(id);
  }
  std::map<int, double> groupVolumes;
  std::vector<int> requested;
};

class AppSoundServicesTest : public ::testing::Test {
 protected:
  AppSoundServicesTest() {
    auto music = std::make_unique<RecordingMusic>();
    mMusic = music.get();
    mServices.musicInterface = std::move(music);
    auto sounds = std::make_unique<RecordingSounds>();
    mSounds = sounds.get();
    mServices.soundManager = std::move(sounds);
  }

  AppSoundServices mServices;
  RecordingMusic* mMusic;
  RecordingSounds* mSounds;
};

TEST_F(AppSoundServicesTest, MuteRequestsAreCounted) {
  mServices.Mute(false);
  mServices.Mute(false);
  mServices.Unmute(false);
  EXPECT_TRUE(mServices.IsMuted());
  EXPECT_EQ(mMusic->volumes.back(), 0.0);
  EXPECT_EQ(mSounds->groupVolumes[0], 0.0);
  EXPECT_EQ(mSounds->groupVolumes[1], 0.0);
  mServices.Unmute(false);
  EXPECT_FALSE(mServices.IsMuted());
  EXPECT_EQ(mMusic->volumes.back(), 0.85);
  EXPECT_EQ(mSounds->groupVolumes[0], 0.85);
  EXPECT_EQ(mSounds->groupVolumes[1], static_cast<double>(0.85f));
  const size_t calls = mMusic->volumes.size();
  mServices.Unmute(false);
  EXPECT_EQ(mMusic->volumes.size(), calls) << "unmute at 0 changes nothing";
  EXPECT_FALSE(mServices.IsMuted());
  mServices.Mute(true);
  EXPECT_EQ(mServices.GetAutoMuteCount(), 1);
  mServices.Unmute(true);
  EXPECT_EQ(mServices.GetAutoMuteCount(), 0);
}

TEST_F(AppSoundServicesTest, VolumesSetWhileMutedAreStoredAndAppliedOnUnmute) {
  mServices.Mute(false);
  mServices.SetMusicVolume(0.5);
  EXPECT_EQ(mServices.GetMusicVolume(), 0.5);
  EXPECT_EQ(mMusic->volumes.back(), 0.0);
  mServices.SetSfxVolume(0.25);
  EXPECT_EQ(mServices.GetSfxVolume(), 0.25);
  EXPECT_EQ(mSounds->groupVolumes[0], 0.0);
  mServices.Unmute(false);
  EXPECT_EQ(mMusic->volumes.back(), 0.5);
  EXPECT_EQ(mSounds->groupVolumes[0], 0.25);
  // The master volume ignores the mute count and sets effects and ambience.
  mServices.Mute(false);
  mServices.SetMasterVolume(0.3);
  EXPECT_EQ(mServices.GetSfxVolume(), 0.3);
  EXPECT_DOUBLE_EQ(mServices.GetMasterVolume(), 0.3);
  mServices.SetSongMaxVolume(4, 0.7);
  EXPECT_EQ(mMusic->maxVolumes[4], 0.7);
}

TEST_F(AppSoundServicesTest, SoundsPlayByIdAndByResourceName) {
  mServices.SetSoundIdLookup([](const std::string& id) { return id == "SOUND_DOOR" ? 5 : -1; });
  EXPECT_EQ(mServices.GetSoundIdByName("DOOR"), 5);
  EXPECT_EQ(mServices.GetSoundIdByName("door"), -1);
  mServices.PlaySoundByName("nothing");
  EXPECT_TRUE(mSounds->requested.empty()) << "an unknown name plays nothing";
  mServices.PlaySoundByName("DOOR");
  mServices.PlaySoundWithPan(6, -500);
  mServices.PlaySoundById(7);
  EXPECT_EQ(mSounds->requested, (std::vector<int>{5, 6, 7}));
}

TEST(AppSoundServicesNoManagerTest, VolumesAreOnlyStored) {
  AppSoundServices services;
  services.SetMasterVolume(0.4);
  EXPECT_EQ(services.GetMasterVolume(), 0.0);
  EXPECT_EQ(services.GetSfxVolume(), 0.4);
  services.PlaySoundById(3);
  services.Mute(false);
  EXPECT_TRUE(services.IsMuted());
}

TEST(HslToArgbTest, Table) {
  const struct {
    int h, s, l;
    uint32_t argb;
  } cases[] = {
      {0, 0, 128, 0xFF808080u}, {0, 255, 128, 0xFFFF0101u}, {85, 255, 128, 0xFF00FF01u},
      {0, 0, 255, 0xFFFFFFFFu}, {0, 0, 0, 0xFF000000u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AppSoundServices::HslToArgb(c.h, c.s, c.l), c.argb) << c.h << "," << c.s << "," << c.l;
  }
}

// Plays through the real output: audible on a machine with a sound device,
// silent (but timed the same) with SDL's dummy driver or no device at all.
TEST(AudioOutputTest, PlaysASoundAndAMusicTrack) {
  testing::ScratchFolder scratch;
  std::filesystem::copy_file(testing::FixturePath("tone.ogg"), scratch.Path() / "tone.ogg");
  std::filesystem::copy_file(testing::FixturePath("music.ogg"), scratch.Path() / "music.ogg");
  AppSoundServices services;
  services.StartSound(false, false);
  SoundManager* sounds = services.GetSoundManager();
  ASSERT_TRUE(sounds->IsInitialized());
  const int id = sounds->LoadSoundByName(scratch.Path().string() + "/tone");
  ASSERT_GE(id, 0);
  services.PlaySoundById(id);
  MusicInterface* music = services.GetMusicInterface();
  ASSERT_TRUE(music->LoadMusic(1, "music.ogg"));
  music->PlayMusic(1, 0, true);
  EXPECT_TRUE(music->IsPlaying(1));
  // The half-second track ends on its own once the output has pulled it.
  for (int i = 0; i < 300 && music->IsPlaying(1); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(music->IsPlaying(1));
  services.StopSound();
}

}  // namespace
}  // namespace Orvo
