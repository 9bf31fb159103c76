// The music switch: a playing track is never restarted; another one fades
// in from its start, looping, at 0.005 while everything else fades out at 0.1.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/screens/MusicSwitch.h"
#include "tests/frontend/screens/ScreensTestSupport.h"

namespace Orvo::screens_test {
namespace {

TEST(MusicSwitchTest, FadesToANewTrackAndLeavesAPlayingOneAlone) {
  RecordingMusic music;
  SwitchMusicTrack(&music, 6);
  EXPECT_EQ(music.calls, (std::vector<std::string>{"fadeoutall stop 0.1", "fadein 6 0 0.005 loop"}));

  music.calls.clear();
  music.playing.insert(6);
  SwitchMusicTrack(&music, 6);
  EXPECT_TRUE(music.calls.empty());

  SwitchMusicTrack(&music, 11);
  EXPECT_EQ(music.calls, (std::vector<std::string>{"fadeoutall stop 0.1", "fadein 11 0 0.005 loop"}));
  SwitchMusicTrack(nullptr, 6);  // no music interface: nothing to do
}

}  // namespace
}  // namespace Orvo::screens_test
