/*
 * Checks the disk cache of decoded sounds: the bytes of a cache file, the path made from a sound
 * name, and when a load uses, rewrites or skips the cache. A first load decodes the source and
 * writes a WAV that also records the source's name and file time and holds its samples scrambled.
 * A later load compares that time with the source's and decodes again when they differ.
 * DSoundManager also shares samples in memory between ids of one name, so a test that must reach
 * the disk needs a fresh manager or a name no other id holds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "core/pak/PakArchiveWriter.h"
#include "core/pak/PakInterface.h"
#include "core/pak/PakScramble.h"
#include "core/util/StringUtils.h"
#include "app/sound/DSoundManager.h"
#include "app/sound/SoundCache.h"
#include "tests/app/sound/SoundTestSupport.h"

namespace Orvo {
namespace {

// Reads little-endian, byte by byte, so odd offsets work. The cast comes before the shift because
// a plain int shifted by 24 would run into the sign bit for bytes from 0x80 up.
uint32_t U32At(const std::vector<uint8_t>& f, size_t at) {
  return static_cast<uint32_t>(f[at]) | (static_cast<uint32_t>(f[at + 1]) << 8) |
         (static_cast<uint32_t>(f[at + 2]) << 16) | (static_cast<uint32_t>(f[at + 3]) << 24);
}
uint16_t U16At(const std::vector<uint8_t>& f, size_t at) { return static_cast<uint16_t>(f[at] | (f[at + 1] << 8)); }
std::string TagAt(const std::vector<uint8_t>& f, size_t at) {
  return std::string(reinterpret_cast<const char*>(f.data() + at), 4);
}

TEST(SoundCacheTest, FileLayout) {
  const uint8_t samples[] = {0x00, 0x11, 0xF7, 0xFF};
  const std::vector<uint8_t> f =
      BuildSoundCacheFile(platform::PcmFormat{2, 22050, 16}, samples, 4, "a\\b.ogg", 0x0123456789ABCDEFull, 0xA5);
  // The length of the name shifts each field behind it. The fixed part takes 71 bytes, so this
  // file has 71 + 7 + 4 = 82.
  const size_t n = 7;
  ASSERT_EQ(f.size(), 71 + n + 4);
  EXPECT_EQ(TagAt(f, 0), "RIFF");
  EXPECT_EQ(U32At(f, 4), 4u + 36u) << "the plain header's length, not the file's";
  EXPECT_EQ(TagAt(f, 8), "WAVE");
  EXPECT_EQ(TagAt(f, 12), "fmt ");
  EXPECT_EQ(U32At(f, 16), 16u);
  EXPECT_EQ(U16At(f, 20), 1);
  EXPECT_EQ(U16At(f, 22), 2);
  EXPECT_EQ(U32At(f, 24), 22050u);
  EXPECT_EQ(U32At(f, 28), 88200u);
  EXPECT_EQ(U16At(f, 32), 4);
  EXPECT_EQ(U16At(f, 34), 16);
  EXPECT_EQ(TagAt(f, 36), "dep ");
  // This chunk holds a 2-byte name length, the name and an 8-byte time: 2 + 7 + 8 = 17.
  EXPECT_EQ(U32At(f, 40), n + 10);
  EXPECT_EQ(U16At(f, 44), n);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.data() + 46), n), "a\\b.ogg");
  EXPECT_EQ(U32At(f, 46 + n), 0x89ABCDEFu);
  EXPECT_EQ(U32At(f, 50 + n), 0x01234567u);
  EXPECT_EQ(TagAt(f, 54 + n), "xor ");
  EXPECT_EQ(U32At(f, 58 + n), 1u);
  EXPECT_EQ(f[62 + n], 0xA5);
  EXPECT_EQ(TagAt(f, 63 + n), "data");
  EXPECT_EQ(U32At(f, 67 + n), 4u);
  // Only the sample bytes are XORed with the key, while the header stays readable: 0x00 becomes
  // 0xA5 and 0xFF becomes 0x5A.
  EXPECT_EQ(f[71 + n], 0x00 ^ 0xA5);
  EXPECT_EQ(f[74 + n], 0xFF ^ 0xA5);
}

// An empty path means the name gets no cache file. Dot parts and doubled separators are dropped,
// and a parent step removes the part before it. A step above the root, a leading separator, a
// drive or nothing left over refuses the name. The two-letter name is refused too, while three
// letters are enough.
TEST(SoundCacheTest, PathStaysInsideTheCacheFolder) {
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"sounds\\door", "/data/Cashed/sounds/door.wav"},
      {"sounds//a/./door", "/data/Cashed/sounds/a/door.wav"},
      {"a\\..\\door", "/data/Cashed/door.wav"},
      {"..\\..\\etc\\passwd", ""},
      {"a/../../x", ""},
      {"\\sounds\\door", ""},
      {"/sounds/door", ""},
      {"C:\\door", ""},
      {"ab", ""},
      {"abc", "/data/Cashed/abc.wav"},
      {"a/..", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SoundCachePath("/data/", c.name), c.path) << c.name;
  }
}

class SoundCacheLoadTest : public ::testing::Test {
 protected:
  SoundCacheLoadTest() {
    SetAppDataFolder((mScratch.Path() / "appdata").string());
    std::filesystem::create_directories(mScratch.Path() / "sounds");
    std::filesystem::copy_file(testing::FixturePath("tone.ogg"), mScratch.Path() / "sounds" / "door.ogg");
  }
  ~SoundCacheLoadTest() override { SetAppDataFolder(""); }

  std::filesystem::path CacheFile() const { return mScratch.Path() / "appdata" / "Cashed" / "sounds" / "door.wav"; }

  testing::ScratchFolder mScratch;
  std::shared_ptr<platform::AudioMixer> mMixer = std::make_shared<platform::AudioMixer>();
};

TEST_F(SoundCacheLoadTest, FirstLoadDecodesAndWritesTheCacheWhichTheNextLoadReads) {
  {
    DSoundManager manager(mMixer, false);
    ASSERT_TRUE(manager.LoadSound(0, "sounds\\door"));
  }
  ASSERT_TRUE(std::filesystem::exists(CacheFile()));
  const std::vector<uint8_t> cache = testing::ReadFile(CacheFile());
  ASSERT_GT(cache.size(), 71u);
  // 15 is the length of the recorded source name, so the offsets below are those of FileLayout
  // with n = 15.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(cache.data() + 46), 15), "sounds\\door.ogg");
  EXPECT_EQ(cache[62 + 15], kPakScrambleByte);
  EXPECT_EQ(U32At(cache, 67 + 15), 2u * 5512u);
  EXPECT_NE(U32At(cache, 46 + 15) | U32At(cache, 50 + 15), 0u) << "a loose source has a time";

  // The next load reads the cache and never decodes the Ogg file: spoil it,
  // keeping its time, and the sound still loads.
  const std::filesystem::path source = mScratch.Path() / "sounds" / "door.ogg";
  const auto sourceTime = std::filesystem::last_write_time(source);
  testing::WriteFile(source, {'j', 'u', 'n', 'k'});
  std::filesystem::last_write_time(source, sourceTime);
  DSoundManager manager(mMixer, false);
  EXPECT_TRUE(manager.LoadSound(0, "sounds\\door"));
  EXPECT_TRUE(manager.LoadSound(1, "sounds/door")) << "the same cache file under either separator";
  // Without its source the entry's time no longer matches: stale, and
  // nothing else loads (in a manager that does not hold the sound already:
  // one that does lends its samples to another id of the same name).
  std::filesystem::remove(source);
  DSoundManager fresh(mMixer, false);
  EXPECT_FALSE(fresh.LoadSound(2, "sounds\\door"));
  EXPECT_TRUE(manager.LoadSound(2, "sounds\\door"));
}

TEST_F(SoundCacheLoadTest, TouchingTheSourceMakesTheNextLoadDecodeAgain) {
  const std::filesystem::path source = mScratch.Path() / "sounds" / "door.ogg";
  DSoundManager manager(mMixer, false);
  ASSERT_TRUE(manager.LoadSound(0, "sounds\\door"));
  const uint32_t firstTime = U32At(testing::ReadFile(CacheFile()), 46 + 15);
  // A jump of 10 seconds shows even in file times of coarse resolution, so the test needs no
  // waiting.
  std::filesystem::last_write_time(source, std::filesystem::last_write_time(source) + std::chrono::seconds(10));
  ASSERT_TRUE(manager.LoadSound(0, "sounds\\door"));
  const uint32_t secondTime = U32At(testing::ReadFile(CacheFile()), 46 + 15);
  EXPECT_NE(firstTime, secondTime) << "the cache file was written again";
  EXPECT_EQ(secondTime, static_cast<uint32_t>(SourceFileTime("sounds\\door.ogg")));
}

TEST_F(SoundCacheLoadTest, NamesThatAreNotRelativeAreNeverCached) {
  DSoundManager manager(mMixer, false);
  const std::string absolute = (mScratch.Path() / "sounds" / "door").string();
  ASSERT_TRUE(manager.LoadSound(0, absolute));
  EXPECT_FALSE(std::filesystem::exists(mScratch.Path() / "appdata" / "Cashed"));
  // A name climbing out of the game folder loads but writes nothing.
  std::filesystem::create_directories(mScratch.Path() / "inner");
  std::filesystem::current_path(mScratch.Path() / "inner");
  ASSERT_TRUE(manager.LoadSound(1, "..\\sounds\\door"));
  std::filesystem::current_path(mScratch.Path());
  EXPECT_FALSE(std::filesystem::exists(mScratch.Path() / "appdata" / "Cashed"));
  // Joined unchecked, Cashed/../sounds/door.wav would land in this folder.
  EXPECT_FALSE(std::filesystem::exists(mScratch.Path() / "appdata" / "sounds"));
}

TEST_F(SoundCacheLoadTest, ASourceOnlyInThePakIsCachedWithTimeZeroAndStaysValid) {
  std::vector<uint8_t> archive;
  PakWriterEntry entry;
  // The entry is named in upper case with its extension, while the load asks in lower case without
  // one; the two must still meet.
  entry.name = "PAKSOUNDS\\BELL.AU";
  entry.data = {'.', 's', 'n', 'd', 0, 0, 0, 24, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0x1F, 0x40, 0, 0, 0, 1, 0xF0, 0x70};
  ASSERT_TRUE(BuildPakArchive({entry}, archive));
  testing::WriteFile(mScratch.Path() / "test.pak", archive);
  PakInterface pak;
  ASSERT_TRUE(pak.AddArchive("test.pak"));
  DSoundManager manager(mMixer, false);
  ASSERT_TRUE(manager.LoadSound(0, "paksounds\\bell"));
  const std::filesystem::path cache = mScratch.Path() / "appdata" / "Cashed" / "paksounds" / "bell.wav";
  ASSERT_TRUE(std::filesystem::exists(cache));
  const std::vector<uint8_t> bytes = testing::ReadFile(cache);
  // 17 is the length of the recorded name, paksounds and bell.au with their separator. Both halves
  // of the time must be 0.
  EXPECT_EQ(U32At(bytes, 46 + 17) | U32At(bytes, 50 + 17), 0u);
  // The cache stays valid: the next load reads it and does not write it again.
  const auto old = std::filesystem::last_write_time(cache) - std::chrono::hours(48);
  std::filesystem::last_write_time(cache, old);
  ASSERT_TRUE(manager.LoadSound(1, "paksounds\\bell"));
  EXPECT_EQ(std::filesystem::last_write_time(cache), old);
}

}  // namespace
}  // namespace Orvo
