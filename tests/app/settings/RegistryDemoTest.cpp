/*
 * Checks how registry calls behave while a demo is recorded and while it is played back. During
 * recording the calls reach the disk and also leave events in the demo buffer; during playback the
 * answers come from that buffer and the disk stays as it is. The tests switch modes by setting the
 * application's fields directly, and use a second store on the same file to see what was really
 * saved. Playback repeats the recorded calls in their recorded order.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/app/settings/SettingsAppFixture.h"

namespace Orvo::test {
namespace {

// The application is given "Silvaquen" alone; its values lie below SOFTWARE, so the direct disk
// checks need the full path.
const char kRegistryKey[] = "SOFTWARE\\Silvaquen";

// Turns what the application recorded into a playback of it.
void StartPlaybackOfRecording(OrvoAppBase& app) {
  // Recording ends before playback begins, and the read position and both update counters go back
  // to the start, so the first call replayed meets the first event recorded.
  app.mRecordingDemo = false;
  app.mPlayingDemo = true;
  app.mDemoBuffer.RewindRead();
  app.mDemoNeedHeader = true;
  app.mLastDemoEventUpdate = 0;
  app.mUpdateCount = 0;
}

TEST_F(SettingsAppTest, PlaybackAnswersRegistryCallsFromTheRecording) {
  ASSERT_TRUE(Disk().WriteDword(kRegistryKey, "PreferredX", 321));
  auto app = NewApp();
  app->mRecordingDemo = true;
  int32_t n = 0;
  ASSERT_TRUE(app->ReadRegistryInt("PreferredX", &n));
  EXPECT_FALSE(app->ReadRegistryInt("Missing", &n));
  ASSERT_TRUE(app->WriteRegistryInt("PreferredY", 55));
  std::string text = "abcdefgh";
  ASSERT_TRUE(app->WriteRegistryString("Name", text));
  ASSERT_TRUE(app->ReadRegistryString("Name", &text));
  EXPECT_GT(app->mDemoBuffer.GetDataLength(), 0u);

  // The disk changes; playback must not see it, nor change it.
  ASSERT_TRUE(Disk().WriteDword(kRegistryKey, "PreferredX", 999));
  ASSERT_TRUE(Disk().DeleteValue(kRegistryKey, "Name"));
  StartPlaybackOfRecording(*app);
  // n still holds 321 from the recording phase; clearing it makes the next check prove that the
  // replay delivered the value.
  n = 0;
  EXPECT_TRUE(app->ReadRegistryInt("PreferredX", &n));
  EXPECT_EQ(n, 321);
  EXPECT_FALSE(app->ReadRegistryInt("Missing", &n));
  // The write reports success as it did when recorded, but 77 must not reach the disk, where 55
  // from the recording phase remains.
  EXPECT_TRUE(app->WriteRegistryInt("PreferredY", 77));
  EXPECT_TRUE(app->WriteRegistryString("Name", "other"));
  std::string replayed;
  EXPECT_TRUE(app->ReadRegistryString("Name", &replayed));
  EXPECT_EQ(replayed, "abcdefgh");

  uint32_t stored = 0;
  EXPECT_TRUE(Disk().ReadDword(kRegistryKey, "PreferredY", &stored));
  EXPECT_EQ(stored, 55u);
  EXPECT_FALSE(Disk().ReadString(kRegistryKey, "Name", &replayed));
}

TEST_F(SettingsAppTest, ShutDownWritesDuringPlaybackLeaveTheRegistryAlone) {
  auto app = NewApp();
  app->ReadSettings();  // before demo playback starts, as at start-up
  app->mRecordingDemo = true;
  app->musicVolume = 0.4;
  app->WriteSettings();
  // Keeps the number stored for volume 0.4 as the reference, so the test does not depend on how a
  // volume is scaled into an integer.
  const std::string before = [&] {
    uint32_t v = 0;
    Disk().ReadDword(kRegistryKey, "MusicVolume", &v);
    return std::to_string(v);
  }();
  StartPlaybackOfRecording(*app);
  app->musicVolume = 0.1;
  // Changes a second setting, so that ScreenMode staying 0 shows the whole write was held back,
  // not just the volume.
  app->mWindowed = false;
  app->WriteSettings();
  uint32_t v = 0;
  EXPECT_TRUE(Disk().ReadDword(kRegistryKey, "MusicVolume", &v));
  EXPECT_EQ(std::to_string(v), before);
  EXPECT_TRUE(Disk().ReadDword(kRegistryKey, "ScreenMode", &v));
  EXPECT_EQ(v, 0u);
  app->mPlayingDemo = false;
}

TEST_F(SettingsAppTest, AfterTheWindowClosedPlaybackNeitherReadsTheStreamNorTheRegistry) {
  ASSERT_TRUE(Disk().WriteDword(kRegistryKey, "PreferredX", 5));
  auto app = NewApp();
  app->mPlayingDemo = true;
  app->mDemoClosed = true;
  // An unchanged bit position after both calls proves that neither took anything from the stream.
  // The read fails, while the write still reports success.
  const int32_t position = app->mDemoBuffer.mReadBitPos;
  int32_t n = 0;
  EXPECT_FALSE(app->ReadRegistryInt("PreferredX", &n));
  EXPECT_TRUE(app->WriteRegistryInt("PreferredX", 6));
  EXPECT_EQ(app->mDemoBuffer.mReadBitPos, position);
  uint32_t v = 0;
  EXPECT_TRUE(Disk().ReadDword(kRegistryKey, "PreferredX", &v));
  EXPECT_EQ(v, 5u);
  app->mPlayingDemo = false;
}

// With no key both calls fail before anything is recorded, so the buffer stays empty although
// recording is on.
TEST_F(SettingsAppTest, EmptyKeyRecordsNoEvent) {
  auto app = NewApp("");
  app->mRecordingDemo = true;
  int32_t n = 0;
  EXPECT_FALSE(app->ReadRegistryInt("PreferredX", &n));
  EXPECT_FALSE(app->WriteRegistryInt("PreferredX", 1));
  EXPECT_EQ(app->mDemoBuffer.GetDataLength(), 0u);
  app->mRecordingDemo = false;
}

}  // namespace
}  // namespace Orvo::test
