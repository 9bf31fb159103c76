// Test each case alone
// A module file is read whole, so its size is bounded as a decoded sound's
// is: a larger file is refused before it is read, and the process grows by
// nothing near its size. Alone in its process, so the peak memory measured is
// this test's.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>

#include "app/sound/music/ModuleMusic.h"
#include "app/sound/readers/SoundReaders.h"
#include "tests/app/sound/SoundTestSupport.h"

namespace Orvo {
namespace {

// Peak resident memory of the process so far, in kilobytes.
long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(ModuleMusicSize, AFileBeyondTheBoundIsRefusedUnread) {
  testing::ScratchFolder scratch;
  std::filesystem::copy_file(testing::FixturePath("menu.mod"), scratch.Path() / "menu.mod");
  // Sparse: it takes no room on the disk, but reading it would take its size.
  { std::ofstream(scratch.Path() / "huge.mod", std::ios::binary); }
  std::filesystem::resize_file(scratch.Path() / "huge.mod", kMaxDecodedSoundBytes + 1);

  const long before = PeakRssKb();
  EXPECT_EQ(ModuleMusicSource::Load("huge.mod", 44100), nullptr);
  EXPECT_LT(PeakRssKb() - before, 64 * 1024) << "kilobytes more at the peak after refusing the file";
  // A module within the bound still loads.
  EXPECT_NE(ModuleMusicSource::Load("menu.mod", 44100), nullptr);
}

}  // namespace
}  // namespace Orvo
