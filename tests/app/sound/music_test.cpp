/*
 * Runs the two music back ends on files in a scratch folder and checks what they play by rendering
 * the mixer by hand, so no sound device takes part. The fixture writes the songs and gives one
 * mixer to the back ends a test creates. A test loads a song under an id and starts it, then calls
 * Update to step the fades and Render to pull samples, which makes both countable to the exact
 * step or frame. The last tests cover the silent base class that stands in when there is no mixer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/pak/PakFileApi.h"
#include "core/pak/PakInterface.h"
#include "core/util/StringUtils.h"
#include "app/sound/AppSoundServices.h"
#include "app/sound/music/BassMusicInterface.h"
#include "app/sound/music/FModMusicInterface.h"
#include "tests/app/sound/SoundTestSupport.h"

namespace Orvo {
namespace {

class MusicTest : public ::testing::Test {
 protected:
  MusicTest() {
    SetAppDataFolder((mScratch.Path() / "appdata").string() + "/");
    std::filesystem::copy_file(testing::FixturePath("music.ogg"), mScratch.Path() / "song.ogg");
    std::filesystem::copy_file(testing::FixturePath("music.ogg"), mScratch.Path() / "loud.OGG");
    std::filesystem::copy_file(testing::FixturePath("tone.mp3"), mScratch.Path() / "tone.mp3");
    testing::WriteFile(mScratch.Path() / "short.wav", testing::MonoWav({1000, 2000, 3000}));
    testing::WriteFile(mScratch.Path() / "tune.xm", {1, 2, 3});
    std::filesystem::copy_file(testing::FixturePath("menu.mod"), mScratch.Path() / "tune.mod");
  }
  // The folder setting outlives the fixture, so it is set back here; otherwise code that runs
  // later in the process would still point into this scratch folder.
  ~MusicTest() override { SetAppDataFolder(""); }

  // The output is interleaved stereo, left then right, so a mono sample of 1000 shows up as the
  // pair 1000, 1000. Each call moves the playing songs on by that many frames.
  std::vector<int16_t> Render(size_t frames) {
    std::vector<int16_t> out(frames * 2);
    mMixer->Render(out.data(), frames);
    return out;
  }

  static bool Silent(const std::vector<int16_t>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](int16_t s) { return s == 0; });
  }

  testing::ScratchFolder mScratch;
  std::shared_ptr<platform::AudioMixer> mMixer = std::make_shared<platform::AudioMixer>();
};

TEST_F(MusicTest, StreamsLoadByLowerCaseExtensionAndEveryOtherIsAModule) {
  BassMusicInterface music(mMixer);
  EXPECT_TRUE(music.LoadMusic(1, "song.ogg"));
  EXPECT_TRUE(music.LoadMusic(2, "loud.OGG"));
  EXPECT_TRUE(music.LoadMusic(3, "tone.mp3"));
  EXPECT_TRUE(music.LoadMusic(4, "short.wav"));
  EXPECT_FALSE(music.LoadMusic(5, "tune.xm")) << "three bytes are no module";
  EXPECT_TRUE(music.LoadMusic(8, "tune.mod"));
  EXPECT_FALSE(music.LoadMusic(6, "missing.ogg"));
  // The file short.wav exists, but this back end wants the extension in the name; LoadSample of
  // the other one takes the bare stem.
  EXPECT_FALSE(music.LoadMusic(7, "short"));
  // An id in use keeps its earlier song.
  EXPECT_TRUE(music.LoadMusic(4, "song.ogg"));
  // Id 4 still holds the three frames of short.wav, so four rendered frames end in one silent
  // pair; song.ogg in its place would give other samples.
  music.PlayMusic(4, 0, true);
  const std::vector<int16_t> out = Render(4);
  EXPECT_EQ(out, (std::vector<int16_t>{1000, 1000, 2000, 2000, 3000, 3000, 0, 0}));
  EXPECT_FALSE(music.IsPlaying(4)) << "a song without loop ends";
  EXPECT_FALSE(music.IsPlaying(5));
}

// The result speaks of the file just asked for, not of the id: a damaged file gives false although
// id 1 holds a playable song. A caller must not read false as an empty id.
TEST_F(MusicTest, LoadingAnIdInUseAgainReportsThatLoadAndKeepsTheEarlierSong) {
  // Equal bytes carry no Ogg page header, so this file can be opened but not decoded.
  testing::WriteFile(mScratch.Path() / "damaged.ogg", std::vector<uint8_t>(4096, 0x5A));
  struct Case {
    const char* file;
    bool loads;
  };
  const Case cases[] = {
      {"song.ogg", true}, {"tune.mod", true}, {"damaged.ogg", false}, {"tune.xm", false}, {"missing.ogg", false},
  };
  BassMusicInterface music(mMixer);
  ASSERT_TRUE(music.LoadMusic(1, "short.wav"));
  for (const Case& c : cases) EXPECT_EQ(music.LoadMusic(1, c.file), c.loads) << c.file;
  music.PlayMusic(1, 0, true);
  EXPECT_EQ(Render(4), (std::vector<int16_t>{1000, 1000, 2000, 2000, 3000, 3000, 0, 0})) << "the first song stays";
}

// Counts the opens of each file through the pak file layer, by its key.
class OpenCountingPak final : public PakInterface {
 public:
  // Counts before forwarding, so a failed open counts too. OpensOf normalizes its name the same
  // way, so a file is looked up under the key it was counted by.
  PakFile* OpenFile(const char* name, const char* mode) override {
    ++opens[NormalizePath(name)];
    return PakInterface::OpenFile(name, mode);
  }
  int OpensOf(const char* name) { return opens[NormalizePath(name)]; }

  std::map<std::string, int> opens;
};

TEST_F(MusicTest, AFileSeveralIdsNameIsOpenedOnceAndEachIdPlaysItOnItsOwn) {
  std::filesystem::create_directories(mScratch.Path() / "music");
  std::filesystem::copy_file(testing::FixturePath("music.ogg"), mScratch.Path() / "music" / "shared.ogg");
  OpenCountingPak pak;
  // The counts mean something only if the music code opens its files through this object, so the
  // test stops here when it is not the active pak layer.
  ASSERT_EQ(GetPakInterface(), &pak);
  BassMusicInterface music(mMixer);
  // As the game registers its tracks: one file under two ids, the second id
  // twice, the name written with either separator; a module under two ids.
  struct Pair {
    int first;
    int second;
    const char* file;
  };
  const Pair pairs[] = {{8, 11, "music\\shared.ogg"}, {3, 4, "tune.mod"}};
  for (const Pair& pair : pairs) {
    ASSERT_TRUE(music.LoadMusic(pair.first, pair.file));
    std::string other = pair.file;
    std::replace(other.begin(), other.end(), '\\', '/');
    ASSERT_TRUE(music.LoadMusic(pair.second, other));
    ASSERT_TRUE(music.LoadMusic(pair.second, pair.file));
    EXPECT_EQ(pak.OpensOf(pair.file), 1) << pair.file;
  }
  for (const Pair& pair : pairs) {
    // The first id plays a while, then stops; the second starts from the
    // beginning as if it were alone, and plays on when the first stops.
    music.PlayMusic(pair.first, 0, false);
    const std::vector<int16_t> firstStart = Render(3000);
    ASSERT_FALSE(Silent(firstStart)) << pair.file;
    music.PlayMusic(pair.second, 0, false);
    // Stopping before the next Render keeps the first id out of the mix. The second must then
    // match firstStart sample for sample, which needs a position of its own; a shared one would
    // carry on at frame 3000.
    music.StopMusic(pair.first);
    EXPECT_EQ(Render(3000), firstStart) << pair.file;
    EXPECT_FALSE(music.IsPlaying(pair.first)) << pair.file;
    EXPECT_TRUE(music.IsPlaying(pair.second)) << pair.file;
    music.StopMusic(pair.second);
  }
  // The file stays open while any id names it.
  music.UnloadMusic(8);
  // Id 8 was the one that opened the file. Its unload must leave the data to id 11, and a count
  // still at 1 shows that the file was not opened again.
  music.PlayMusic(11, 0, false);
  EXPECT_FALSE(Silent(Render(3000)));
  EXPECT_EQ(pak.OpensOf("music\\shared.ogg"), 1);
}

// Fades behave alike for a stream and a module.
class MusicFadeTest : public MusicTest, public ::testing::WithParamInterface<const char*> {};
INSTANTIATE_TEST_SUITE_P(BothKinds, MusicFadeTest, ::testing::Values("song.ogg", "tune.mod"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // GoogleTest does not accept a dot in a parameter's test name, so the
                           // file name itself cannot serve.
                           return std::string(info.param).ends_with(".ogg") ? std::string("Stream") : std::string("Module");
                         });

// A step of 0.01 needs 100 updates from 0 to 1.0: after 99 the volume is about 0.99. Repeated
// floating-point addition of 0.01 does not hit 1.0 exactly, so the exact comparison relies on the
// fade being held at the maximum.
TEST_P(MusicFadeTest, FadeInReachesTheMaximumOnThe100thUpdate) {
  BassMusicInterface music(mMixer);
  ASSERT_TRUE(music.LoadMusic(1, GetParam()));
  music.FadeIn(1, 0, 0.01, false);
  EXPECT_TRUE(music.IsPlaying(1));
  for (int i = 1; i < 100; ++i) {
    music.Update();
  }
  EXPECT_LT(music.GetSongVolume(1), 1.0);
  music.Update();
  EXPECT_EQ(music.GetSongVolume(1), 1.0);
  music.Update();
  EXPECT_EQ(music.GetSongVolume(1), 1.0);
  EXPECT_FALSE(Silent(Render(4410)));

  ASSERT_TRUE(music.LoadMusic(2, GetParam()));
  // The fade ends at the song's own maximum: about 50 steps of 0.01 reach 0.5, and the rest of the
  // 200 updates must not push it further.
  music.SetSongMaxVolume(2, 0.5);
  music.SetSongVolume(2, 0.0);
  music.FadeIn(2, 0, 0.01, false);
  for (int i = 0; i < 200; ++i) {
    music.Update();
  }
  EXPECT_EQ(music.GetSongVolume(2), 0.5);
}

TEST_P(MusicFadeTest, FadeOutStopsOnThe100thUpdateOnlyWhenAsked) {
  BassMusicInterface music(mMixer);
  ASSERT_TRUE(music.LoadMusic(1, GetParam()));
  ASSERT_TRUE(music.LoadMusic(2, GetParam()));
  music.PlayMusic(1, 0, false);
  music.PlayMusic(2, 0, false);
  music.FadeOut(1, true, 0.01);
  music.FadeOut(2, false, 0.01);
  for (int i = 1; i < 100; ++i) {
    music.Update();
  }
  EXPECT_TRUE(music.IsPlaying(1));
  EXPECT_GT(music.GetSongVolume(1), 0.0);
  music.Update();
  EXPECT_FALSE(music.IsPlaying(1));
  EXPECT_TRUE(music.IsPlaying(2)) << "keeps playing at volume 0";
  EXPECT_EQ(music.GetSongVolume(2), 0.0);
  EXPECT_TRUE(Silent(Render(4410)));
}

TEST_P(MusicFadeTest, BassFadeOutOfASilentSongOnlyRecordsTheStopFlag) {
  BassMusicInterface music(mMixer);
  ASSERT_TRUE(music.LoadMusic(1, GetParam()));
  music.FadeIn(1, 0, 0.0, false);  // playing at volume 0, no fade
  music.FadeOut(1, true, 0.01);
  music.Update();
  EXPECT_TRUE(music.IsPlaying(1)) << "no fade started";
  // The recorded flag stops the song at the end of a later fade-out.
  music.SetSongVolume(1, 0.005);
  music.FadeOutAll(true, 0.01);
  music.Update();
  EXPECT_FALSE(music.IsPlaying(1));
}

TEST_F(MusicTest, PlayStartsAtTheMaximumVolumeOfEachBackEnd) {
  BassMusicInterface bass(mMixer);
  ASSERT_TRUE(bass.LoadMusic(1, "song.ogg"));
  bass.SetSongMaxVolume(1, 0.6);
  bass.PlayMusic(1, 0, false);
  EXPECT_EQ(bass.GetSongVolume(1), 0.6);

  FModMusicInterface fmod(mMixer);
  ASSERT_TRUE(fmod.LoadSample(1, "song", true));
  fmod.SetSongMaxVolume(1, 0.6);  // does nothing in this back end
  fmod.PlayMusic(1, 0, false);
  EXPECT_EQ(fmod.GetSongVolume(1), 1.0);
  EXPECT_TRUE(fmod.IsPlaying(1));
}

TEST_F(MusicTest, PauseAndResumeAll) {
  BassMusicInterface music(mMixer);
  ASSERT_TRUE(music.LoadMusic(1, "song.ogg"));
  // Song 2 is loaded but not started, so a resume that started every loaded song would show up
  // below.
  ASSERT_TRUE(music.LoadMusic(2, "song.ogg"));
  music.PlayMusic(1, 0, false);
  music.PauseAllMusic();
  EXPECT_FALSE(music.IsPlaying(1));
  music.ResumeAllMusic();
  EXPECT_TRUE(music.IsPlaying(1));
  EXPECT_FALSE(music.IsPlaying(2)) << "a stopped song is not resumed";
  music.UnloadMusic(1);
  EXPECT_FALSE(music.IsPlaying(1));
  music.PlayMusic(1, 0, false);  // unknown ids are ignored
  EXPECT_FALSE(music.IsPlaying(1));
}

TEST_F(MusicTest, MasterMusicVolumeScalesTheStream) {
  BassMusicInterface music(mMixer);
  ASSERT_TRUE(music.LoadMusic(1, "short.wav"));
  music.SetVolume(0.5);
  music.PlayMusic(1, 0, true);
  EXPECT_EQ(Render(1), (std::vector<int16_t>{500, 500}));
}

TEST_F(MusicTest, APositiveOffsetIsABytePositionInTheDecodedStream) {
  BassMusicInterface music(mMixer);
  ASSERT_TRUE(music.LoadMusic(1, "short.wav"));
  music.PlayMusic(1, 2, true);  // 16-bit mono: byte 2 is the second frame
  EXPECT_EQ(Render(3), (std::vector<int16_t>{2000, 2000, 3000, 3000, 0, 0}));
  music.PlayMusic(1, 0, true);
  EXPECT_EQ(Render(1), (std::vector<int16_t>{1000, 1000}));
}

TEST_F(MusicTest, SampleBackEndCachesDecodedSamplesByStem) {
  // Only the last part of the name reaches the cache path, so the parent steps cannot lead out of
  // /d/cached.
  EXPECT_EQ(FModMusicInterface::SampleCachePath("/d/", "music\\..\\..\\song"), "/d/cached/song.wav");
  FModMusicInterface music(mMixer);
  ASSERT_TRUE(music.LoadSample(3, "song", false));
  const std::filesystem::path cache = mScratch.Path() / "appdata" / "cached" / "song.wav";
  ASSERT_TRUE(std::filesystem::exists(cache));
  // The next load reads the cache even without the source.
  std::filesystem::remove(mScratch.Path() / "song.ogg");
  EXPECT_TRUE(music.LoadSample(4, "song", false));
  EXPECT_FALSE(music.LoadSample(5, "nothing", false));
  EXPECT_FALSE(music.LoadMusic(6, "tune.xm"));
}

TEST_F(MusicTest, IntroThenLoop) {
  testing::WriteFile(mScratch.Path() / "appdata" / "cached" / "intro.wav", testing::MonoWav({1, 2}));
  testing::WriteFile(mScratch.Path() / "appdata" / "cached" / "loop.wav", testing::MonoWav({7, 8, 9}));
  testing::WriteFile(mScratch.Path() / "appdata" / "cached" / "other.wav", testing::MonoWav({7}, 22050));
  FModMusicInterface music(mMixer);
  EXPECT_FALSE(music.LoadSampleWithIntro(1, "intro", "other", true)) << "rates differ";
  ASSERT_TRUE(music.LoadSampleWithIntro(1, "intro", "loop", true));
  music.PlayMusic(1, 0, false);
  std::vector<int16_t> left;
  const std::vector<int16_t> out = Render(8);
  // Keeps the left channel only. The eight frames are the 2 of the intro and the 3 of the loop
  // twice, 2 + 3 + 3, and the intro does not come back.
  for (size_t i = 0; i < out.size(); i += 2) {
    left.push_back(out[i]);
  }
  EXPECT_EQ(left, (std::vector<int16_t>{1, 2, 7, 8, 9, 7, 8, 9}));
}

TEST_F(MusicTest, SampleBackEndFadesAndStops) {
  FModMusicInterface music(mMixer);
  ASSERT_TRUE(music.LoadSample(1, "song", true));
  music.FadeIn(1, -1, 0.01, false);
  EXPECT_TRUE(music.IsPlaying(1));
  for (int i = 0; i < 100; ++i) {
    music.Update();
  }
  EXPECT_EQ(music.GetSongVolume(1), 1.0);
  music.FadeOut(1, true, 0.01);
  // These 99 updates leave the song just above 0 and still playing; the 100th stops it, the same
  // count as in the other back end.
  for (int i = 1; i < 100; ++i) {
    music.Update();
  }
  EXPECT_TRUE(music.IsPlaying(1));
  music.Update();
  EXPECT_FALSE(music.IsPlaying(1));
}

TEST(SilentMusicTest, EveryOperationDoesNothing) {
  MusicInterface music;
  EXPECT_FALSE(music.LoadMusic(1, "song.ogg"));
  music.PlayMusic(1, 0, false);
  music.FadeIn(1, 0, 0.1, false);
  music.Update();
  EXPECT_FALSE(music.IsPlaying(1));
}

TEST(SilentMusicTest, NoMixerFallsBackToSilenceInsteadOfExiting) {
  AppSoundServices services;
  const std::unique_ptr<MusicInterface> music = services.CreateMusicInterface(false, false);
  ASSERT_TRUE(music);
  EXPECT_EQ(dynamic_cast<BassMusicInterface*>(music.get()), nullptr);
  EXPECT_FALSE(music->LoadMusic(1, "anything.ogg"));
  // The temporary owner lives until the end of the full expression, so the cast still looks at a
  // live object.
  EXPECT_EQ(dynamic_cast<FModMusicInterface*>(services.CreateMusicInterface(false, true).get()), nullptr);
}

}  // namespace
}  // namespace Orvo
