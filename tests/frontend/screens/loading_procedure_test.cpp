// The loading thread's procedure over a real resource manager and resource
// cache: every framework resource of "Game" counted and loaded one by one,
// the resource list's start groups, all 427 sound ids bound, the music
// registered in its order with track 11 registered twice, the menu track
// faded in; a missing sound id, a failing resource and a quit request mid
// load each stop it where they should. Also the binding of the two fonts of
// "Loading" that start-up needs.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/resources/ResourceManager.h"
#include "frontend/loading/GameSoundIds.h"
#include "frontend/loading/LoadingProcedure.h"
#include "frontend/loading/MusicTracks.h"
#include "frontend/loading/ResourceBinding.h"
#include "tests/app/resources/ResourceTestSupport.h"
#include "tests/frontend/screens/ScreensTestSupport.h"

namespace Orvo::screens_test {
namespace {

class TestLoadingHost : public LoadingHost {
 public:
  explicit TestLoadingHost(ResourceManager& resources) : mResources(resources) {}
  ResourceManager& GetFrameworkResources() override { return mResources; }
  ResourceCache* GetGameResources() override { return cache; }
  MusicInterface* GetMusic() override { return music; }
  void SetLoadingTotal(int32_t value) override { total = value; }
  void SetLoadingDone(int32_t value) override { done = value; }
  void AddLoadingDone() override {
    ++done;
    steps.emplace_back(done, total);
  }
  bool IsQuitting() override { return quitAfter >= 0 && done >= quitAfter; }

  ResourceCache* cache = nullptr;
  MusicInterface* music = nullptr;
  int32_t total = -1;
  int32_t done = -1;
  int32_t quitAfter = -1;
  std::vector<std::pair<int32_t, int32_t>> steps;  // (done, total) at every step

 private:
  ResourceManager& mResources;
};

// The resource list's entries count through the same host as the framework's.
class CountedImages : public FixedSizeImages {
 public:
  explicit CountedImages(TestLoadingHost& host) : FixedSizeImages(8, 8), mHost(host) {}
  void CountLoadingStep() override { mHost.AddLoadingDone(); }

 private:
  TestLoadingHost& mHost;
};

// "Game" holds every sound id (one small file each) and a picture, less the
// id skipped; the resource list has preload entries in two groups, the
// groups "INTERFACE" and "Menu", and one group the start does not load.
std::string GameManifest(const std::string& skippedId = "", const std::string& picture = "back.png") {
  std::string text = "<ResourceManifest>\n<Resources id=\"Game\">\n<SetDefaults path=\"sounds\\\" idprefix=\"\"/>\n";
  for (const char* id : kGameSoundIds) {
    if (id != skippedId) text += std::string("<Sound id=\"") + id + "\" path=\"beep\"/>\n";
  }
  text += "<SetDefaults path=\"images\\\" idprefix=\"\"/>\n<Image id=\"IMAGE_BACK\" path=\"" + picture + "\"/>\n";
  text += "</Resources>\n<Resources id=\"Loading\">\n";
  text += "<Font id=\"FONT_GENERAL\" path=\"!sys:DejaVu Sans\" size=\"12\"/>\n";
  text += "</Resources>\n</ResourceManifest>\n";
  return text;
}

constexpr const char* kResourceList =
    "<GameResources>\n"
    " <Resources id=\"interface\"><Image id=\"IMAGE_A\" path=\"images\\a.png\" preload=\"1\"/></Resources>\n"
    " <Resources id=\"INTERFACE\"><Image id=\"IMAGE_B\" path=\"images\\b.png\"/>"
    "<Image id=\"IMAGE_C\" path=\"images\\c.png\"/></Resources>\n"
    " <Resources id=\"Menu\"><Image id=\"IMAGE_D\" path=\"images\\d.png\" preload=\"1\"/></Resources>\n"
    " <Resources id=\"later\"><Image id=\"IMAGE_E\" path=\"images\\e.png\"/></Resources>\n"
    "</GameResources>\n";

class LoadingProcedureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UnbindGameSounds();
    testing::WriteText("sounds/beep.wav", "RIFF");
    testing::WritePng("images/back.png", 4, 4, 0xFFFFFFFF);
    folder.Write("data/resources.xml", kResourceList);
    cache.Init();
    host.cache = &cache;
    host.music = &music;
  }
  void TearDown() override {
    cache.FreeAll();
    UnbindGameSounds();
  }
  void Parse(const std::string& manifest) {
    folder.Write("data/data.xml", manifest);
    ASSERT_TRUE(resources.ParseManifest("data\\data.xml")) << resources.GetErrorText();
  }
  bool BoundAsTheManagerHasThem(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      if (gGameSounds[i].load() != resources.GetSoundId(kGameSoundIds[i])) return false;
    }
    return true;
  }

  ScratchCurrentFolder folder{"loading_procedure"};
  testing::FakeResourceHost resourceHost;
  testing::FakeFontServices fontServices{resourceHost};
  ResourceManager resources{&resourceHost};
  TestLoadingHost host{resources};
  CountedImages images{host};
  ResourceCache cache{&images};
  RecordingMusic music;
};

TEST_F(LoadingProcedureTest, LoadsCountsBindsAndStartsTheMenuMusic) {
  Parse(GameManifest());
  const LoadingOutcome outcome = RunLoadingProcedure(host);
  EXPECT_FALSE(outcome.failed) << outcome.error;
  EXPECT_FALSE(outcome.quit);

  // 427 sounds and a picture, then a preload entry of each of two groups and
  // the two other entries of "INTERFACE" ("Menu"'s one is a preload entry
  // already, and loads once more as part of its group).
  EXPECT_EQ(host.total, 428 + 2 + 2 + 1);
  EXPECT_EQ(host.done, host.total);
  ASSERT_FALSE(host.steps.empty());
  for (size_t i = 0; i + 1 < host.steps.size(); ++i) EXPECT_LT(host.steps[i].first, host.steps[i].second) << i;
  EXPECT_EQ(cache.GetImage("IMAGE_E"), nullptr);
  EXPECT_NE(cache.GetImage("IMAGE_C"), nullptr);

  EXPECT_TRUE(BoundAsTheManagerHasThem(0, kGameSoundCount));
  EXPECT_GE(GetGameSoundHandle(kSoundButtonClick), 0);

  std::vector<std::string> expected;
  for (const MusicRegistration& track : kMusicRegistrations) {
    expected.push_back("load " + std::to_string(track.id) + " " + track.path);
  }
  expected.push_back("fadein 6 0 0.02 loop");
  EXPECT_EQ(music.calls, expected);
  EXPECT_EQ(music.calls[11], "load 11 loc\\music\\music-07.ogg");
  EXPECT_EQ(music.calls[12], "load 11 loc\\music\\music-07.ogg");
  EXPECT_EQ(music.files.at(11), "loc\\music\\music-07.ogg");
  EXPECT_EQ(music.files.at(11), music.files.at(8));
}

TEST_F(LoadingProcedureTest, AMissingSoundIdFailsWithItsNameKeepsWhatWasBoundAndStartsNoMusic) {
  const std::string missing = "SOUND_LOC_12_BELL";
  Parse(GameManifest(missing));
  const LoadingOutcome outcome = RunLoadingProcedure(host);
  EXPECT_TRUE(outcome.failed);
  EXPECT_EQ(outcome.error.rfind("Sound resource not found: " + missing, 0), 0u) << outcome.error;
  const size_t index = FindGameSoundIndex(missing);
  ASSERT_LT(index, kGameSoundCount);
  EXPECT_TRUE(BoundAsTheManagerHasThem(0, index));
  for (size_t i = index; i < kGameSoundCount; ++i) EXPECT_EQ(gGameSounds[i].load(), 0) << kGameSoundIds[i];
  EXPECT_TRUE(music.calls.empty());
  // The resources themselves all loaded: the bar still ends full.
  EXPECT_EQ(host.done, host.total);
}

TEST_F(LoadingProcedureTest, AFailingResourceStopsBeforeTheBinding) {
  Parse(GameManifest("", "missing.png"));
  const LoadingOutcome outcome = RunLoadingProcedure(host);
  EXPECT_TRUE(outcome.failed);
  EXPECT_EQ(outcome.error, resources.GetErrorText());
  EXPECT_NE(outcome.error.find("missing"), std::string::npos) << outcome.error;
  EXPECT_EQ(gGameSounds[0].load(), 0);
  EXPECT_TRUE(music.calls.empty());
}

TEST_F(LoadingProcedureTest, TheQuitFlagEndsItMidLoad) {
  Parse(GameManifest());
  host.quitAfter = 10;
  const LoadingOutcome outcome = RunLoadingProcedure(host);
  EXPECT_TRUE(outcome.quit);
  EXPECT_FALSE(outcome.failed);
  EXPECT_EQ(host.done, 10);
  EXPECT_TRUE(images.requested.empty());
  EXPECT_EQ(gGameSounds[0].load(), 0);
  EXPECT_TRUE(music.calls.empty());
}

TEST_F(LoadingProcedureTest, WithoutAResourceListOrMusicTheBarStillEndsFull) {
  Parse(GameManifest());
  std::filesystem::remove("data/resources.xml");
  host.music = nullptr;
  const LoadingOutcome outcome = RunLoadingProcedure(host);
  EXPECT_FALSE(outcome.failed);
  EXPECT_EQ(host.total, 428);
  EXPECT_EQ(host.done, 428);
  EXPECT_TRUE(BoundAsTheManagerHasThem(0, kGameSoundCount));
}

TEST_F(LoadingProcedureTest, StartUpFontsBindOrNameTheMissingOne) {
  Parse(GameManifest());
  ASSERT_TRUE(resources.LoadResources("Loading")) << resources.GetErrorText();
  gFontGeneral = gFontText = nullptr;
  std::string error;
  EXPECT_FALSE(BindLoadingFonts(resources, &error));
  EXPECT_EQ(error, "Font resource not found: FONT_TEXT");
  EXPECT_EQ(gFontGeneral, resources.GetFont("FONT_GENERAL"));
  EXPECT_NE(gFontGeneral, nullptr);

  folder.Write("data/both.xml",
               "<ResourceManifest><Resources id=\"Loading\">"
               "<Font id=\"FONT_GENERAL\" path=\"!sys:DejaVu Sans\" size=\"12\"/>"
               "<Font id=\"FONT_TEXT\" path=\"!sys:DejaVu Sans\" size=\"14\"/>"
               "</Resources></ResourceManifest>");
  ResourceManager both(&resourceHost);
  ASSERT_TRUE(both.ParseManifest("data\\both.xml")) << both.GetErrorText();
  ASSERT_TRUE(both.LoadResources("Loading")) << both.GetErrorText();
  EXPECT_TRUE(BindLoadingFonts(both, &error));
  EXPECT_EQ(gFontText, both.GetFont("FONT_TEXT"));
  EXPECT_NE(gFontText, nullptr);
  gFontGeneral = gFontText = nullptr;
}

}  // namespace
}  // namespace Orvo::screens_test
