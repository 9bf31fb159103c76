// Module music checked against libopenmpt itself: what our music path mixes
// for a tracker module must be what the library renders for the same file,
// position and gain.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <filesystem>

#include "app/sound/music/BassMusicInterface.h"
#include "app/sound/music/ModuleMusic.h"
#include "core/pak/PakArchiveWriter.h"
#include "core/pak/PakInterface.h"
#include "tests/app/sound/SoundTestSupport.h"

namespace Orvo {
namespace {

// The fixture: four channels, orders 0 to 3 of 64 rows at speed 6, tempo
// 125 (7.68 s each), looping back to order 0.

// The library's own rendering of the file from an order, without dither as
// our source renders.
class Reference {
 public:
  Reference(const std::vector<uint8_t>& bytes, int order, bool loop, int32_t millibel = 0) {
    mModule = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                                 nullptr, nullptr, nullptr, nullptr, nullptr);
    openmpt_module_set_repeat_count(mModule, loop ? -1 : 0);
    openmpt_module_ctl_set_integer(mModule, "dither", 0);
    openmpt_module_set_render_param(mModule, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL, millibel);
    openmpt_module_set_position_order_row(mModule, order, 0);
  }
  ~Reference() { openmpt_module_destroy(mModule); }
  bool Loaded() const { return mModule != nullptr; }
  std::vector<int16_t> Render(uint32_t rate, size_t frames) {
    std::vector<int16_t> out(frames * 2);
    size_t done = 0;
    while (done < frames) {
      const size_t got = openmpt_module_read_interleaved_stereo(mModule, static_cast<int32_t>(rate), frames - done,
                                                                out.data() + 2 * done);
      if (got == 0) break;
      done += got;
    }
    return out;
  }

 private:
  openmpt_module* mModule = nullptr;
};

class ModuleMusicTest : public ::testing::Test {
 protected:
  ModuleMusicTest() {
    std::filesystem::copy_file(testing::FixturePath("menu.mod"), mScratch.Path() / "menu.mod");
    mBytes = testing::ReadFile(mScratch.Path() / "menu.mod");
  }

  void UseRate(uint32_t rate) { mMixer = std::make_shared<platform::AudioMixer>(rate); }

  // Rendered in device-sized blocks, as the audio thread does.
  std::vector<int16_t> Render(size_t frames) {
    std::vector<int16_t> out(frames * 2);
    for (size_t done = 0; done < frames; done += 1024) {
      mMixer->Render(out.data() + 2 * done, std::min<size_t>(1024, frames - done));
    }
    return out;
  }

  // The largest difference between two renderings, sample by sample.
  static int MaxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    EXPECT_EQ(a.size(), b.size());
    int most = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
  }

  static bool Silent(const std::vector<int16_t>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](int16_t s) { return s == 0; });
  }

  testing::ScratchFolder mScratch;
  std::vector<uint8_t> mBytes;
  std::shared_ptr<platform::AudioMixer> mMixer = std::make_shared<platform::AudioMixer>();
};

TEST_F(ModuleMusicTest, MixesWhatTheLibraryRendersFromAnOrderAtTheOutputRate) {
  struct Case {
    uint32_t rate;
    int order;
  };
  for (const Case c : {Case{44100, 0}, Case{44100, 2}, Case{48000, 2}, Case{22050, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.rate << " Hz, order " << c.order);
    UseRate(c.rate);
    BassMusicInterface music(mMixer);
    ASSERT_TRUE(music.LoadMusic(1, "menu.mod"));
    music.PlayMusic(1, c.order, false);
    const std::vector<int16_t> ours = Render(c.rate * 3);
    Reference reference(mBytes, c.order, true);
    ASSERT_TRUE(reference.Loaded());
    const std::vector<int16_t> expected = reference.Render(c.rate, c.rate * 3);
    EXPECT_FALSE(Silent(expected));
    EXPECT_EQ(MaxDifference(ours, expected), 0);
  }
}

TEST_F(ModuleMusicTest, FadeInFromMinusOneGoesOnWhereTheModuleStoodAndAnOrderStartsThere) {
  BassMusicInterface music(mMixer);
  ASSERT_TRUE(music.LoadMusic(1, "menu.mod"));
  Reference reference(mBytes, 1, true);
  const std::vector<int16_t> whole = reference.Render(44100, 30000);

  music.PlayMusic(1, 1, false);
  const std::vector<int16_t> first = Render(10000);
  music.PauseMusic(1);
  EXPECT_FALSE(music.IsPlaying(1));
  EXPECT_TRUE(Silent(Render(500)));
  music.ResumeMusic(1);
  const std::vector<int16_t> second = Render(10000);
  music.StopMusic(1);
  EXPECT_FALSE(music.IsPlaying(1));
  music.FadeIn(1, -1, 0.01, false);
  music.SetSongVolume(1, 1.0);  // the fade's level aside, the samples must go on
  const std::vector<int16_t> third = Render(10000);
  std::vector<int16_t> ours = first;
  ours.insert(ours.end(), second.begin(), second.end());
  ours.insert(ours.end(), third.begin(), third.end());
  EXPECT_EQ(MaxDifference(ours, whole), 0);

  music.FadeIn(1, 2, 0.01, false);
  music.SetSongVolume(1, 1.0);
  Reference fromTwo(mBytes, 2, true);
  EXPECT_EQ(MaxDifference(Render(10000), fromTwo.Render(44100, 10000)), 0);
}

TEST_F(ModuleMusicTest, WithoutLoopTheModuleStopsAtItsEndAndWithLoopItGoesOn) {
  BassMusicInterface music(mMixer);
  ASSERT_TRUE(music.LoadMusic(1, "menu.mod"));
  ASSERT_TRUE(music.LoadMusic(2, "menu.mod"));
  music.PlayMusic(1, 3, true);  // the last order
  music.PlayMusic(2, 3, false);
  size_t frames = 0;
  while (music.IsPlaying(1) && frames < 44100 * 10) {
    Render(1024);
    frames += 1024;
  }
  EXPECT_FALSE(music.IsPlaying(1));
  Reference reference(mBytes, 3, false);
  const std::vector<int16_t> expected = reference.Render(44100, 44100 * 10);
  size_t end = expected.size() / 2;
  while (end > 0 && expected[2 * end - 1] == 0 && expected[2 * end - 2] == 0) --end;
  EXPECT_GT(end, 44100u * 7) << "the last order lasts 7.68 s";
  EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(end), 2 * 2048.0);
  EXPECT_TRUE(music.IsPlaying(2));
  // Played again, it starts over.
  music.PlayMusic(1, 0, true);
  EXPECT_TRUE(music.IsPlaying(1));
  music.StopMusic(2);
  EXPECT_FALSE(Silent(Render(4410)));
  music.UnloadMusic(1);
  EXPECT_FALSE(music.IsPlaying(1));
}

TEST_F(ModuleMusicTest, AmplificationIsTheLibrarysGainWithFiftyNeutral) {
  EXPECT_EQ(ModuleMusicSource::AmplifyMillibel(50), 0);
  EXPECT_NEAR(std::pow(10.0, ModuleMusicSource::AmplifyMillibel(100) / 2000.0), 2.0, 0.001) << "doubles";
  EXPECT_NEAR(std::pow(10.0, ModuleMusicSource::AmplifyMillibel(25) / 2000.0), 0.5, 0.001);
  struct Case {
    double amplification;
    int32_t millibel;
  };
  for (const Case c : {Case{0.5, 0}, Case{1.0, 602}, Case{0.25, -602}, Case{0.0, -100000}, Case{3.0, 602}}) {
    SCOPED_TRACE(c.amplification);
    UseRate(44100);
    BassMusicInterface music(mMixer);
    ASSERT_TRUE(music.LoadMusic(1, "menu.mod"));
    music.SetMusicAmplify(1, c.amplification);
    music.PlayMusic(1, 1, false);
    Reference reference(mBytes, 1, true, c.millibel);
    const std::vector<int16_t> expected = reference.Render(44100, 20000);
    EXPECT_EQ(MaxDifference(Render(20000), expected), 0);
    EXPECT_EQ(Silent(expected), c.amplification == 0.0);
  }
}

TEST_F(ModuleMusicTest, AModuleInsideAPakArchiveLoads) {
  PakWriterEntry entry;
  entry.name = "LOC\\MUSIC\\PAKTUNE.MOD";
  entry.data = mBytes;
  std::vector<uint8_t> archive;
  ASSERT_TRUE(BuildPakArchive({entry}, archive));
  testing::WriteFile(mScratch.Path() / "test.pak", archive);
  PakInterface pak;
  ASSERT_TRUE(pak.AddArchive("test.pak"));
  BassMusicInterface music(mMixer);
  ASSERT_TRUE(music.LoadMusic(1, "loc\\music\\paktune.mod"));
  music.PlayMusic(1, 0, false);
  Reference reference(mBytes, 0, true);
  EXPECT_EQ(MaxDifference(Render(8000), reference.Render(44100, 8000)), 0);
}

TEST_F(ModuleMusicTest, DamagedOrForeignFilesAreRefused) {
  const std::vector<std::vector<uint8_t>> files = {
      {},
      {1, 2, 3},
      std::vector<uint8_t>(4096, 0xFF),
      std::vector<uint8_t>(mBytes.begin(), mBytes.begin() + 20),
      testing::ReadFile(testing::FixturePath("music.ogg")),
  };
  BassMusicInterface music(mMixer);
  for (size_t i = 0; i < files.size(); ++i) {
    testing::WriteFile(mScratch.Path() / "bad.xm", files[i]);
    EXPECT_FALSE(music.LoadMusic(static_cast<int>(i), "bad.xm")) << i;
    EXPECT_FALSE(music.IsPlaying(static_cast<int>(i)));
  }
  EXPECT_FALSE(music.LoadMusic(9, "missing.mod"));
  // An amplification for a stream or an unknown id changes nothing.
  music.SetMusicAmplify(9, 1.0);
}

}  // namespace
}  // namespace Orvo
