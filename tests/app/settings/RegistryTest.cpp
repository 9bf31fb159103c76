/*
 * Checks the layer that maps an application's registry key and value names onto a settings file.
 * The path tests cover the naming rules alone; the store tests then send typed bytes through
 * write, read and delete, and partly look at the result through a store opened afresh on the same
 * file. The last test covers the store shared by the process, which has to be closed before its
 * folder is removed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "app/settings/Registry.h"
#include "platform/files/SettingsStore.h"
#include "tests/platform/TempFolder.h"

namespace Orvo {
namespace {

using platform_test::TempFolder;

struct KeyPathCase {
  const char* registryKey;
  const char* path;
};

TEST(RegistryKeyPath, OneTrailingSeparatorIsDropped) {
  // Either kind of slash is dropped at the end, but just one: a key ending in two backslashes
  // keeps the first. Separators within the key stay.
  const KeyPathCase cases[] = {
      {"Silvaquen", "SOFTWARE\\Silvaquen"},
      {"Silvaquen\\", "SOFTWARE\\Silvaquen"},
      {"Silvaquen/", "SOFTWARE\\Silvaquen"},
      {"Maker\\Silvaquen", "SOFTWARE\\Maker\\Silvaquen"},
      {"Silvaquen\\\\", "SOFTWARE\\Silvaquen\\"},
  };
  for (const KeyPathCase& c : cases) EXPECT_EQ(RegistryKeyPath(c.registryKey), c.path) << c.registryKey;
}

TEST(RegistryKeyPath, ValueNameWithSubKeyLandsInTheSubKey) {
  // The last backslash in the name divides sub key from value, so "A\\B\\C" gives sub key A\B and
  // value C. The slash ending "Silvaquen/" goes before the sub key is joined on.
  const RegistryLocation plain = LocateRegistryValue("Silvaquen", "MusicVolume");
  EXPECT_EQ(plain.key, "SOFTWARE\\Silvaquen");
  EXPECT_EQ(plain.valueName, "MusicVolume");
  const RegistryLocation sub = LocateRegistryValue("Silvaquen/", "Test3D\\RuntimeError");
  EXPECT_EQ(sub.key, "SOFTWARE\\Silvaquen\\Test3D");
  EXPECT_EQ(sub.valueName, "RuntimeError");
  const RegistryLocation deep = LocateRegistryValue("Silvaquen", "A\\B\\C");
  EXPECT_EQ(deep.key, "SOFTWARE\\Silvaquen\\A\\B");
  EXPECT_EQ(deep.valueName, "C");
}

class RegistryStoreTest : public ::testing::Test {
 protected:
  std::string FilePath() const { return folder_ / "settings.ini"; }
  TempFolder folder_;
  // Declared after folder_ because its initializer uses the folder, and because members are
  // destroyed in reverse order: the store closes while the folder still exists. The zero delay
  // lets a test see its writes in the file while store_ is still open.
  platform::SettingsStore store_{folder_ / "settings.ini", std::chrono::milliseconds(0)};
};

TEST_F(RegistryStoreTest, EmptyKeyNeitherReadsNorWrites) {
  const uint8_t four[4] = {1, 0, 0, 0};
  EXPECT_FALSE(RegistryWrite(store_, "", "MusicVolume", REG_DWORD, four, 4));
  uint32_t type = 0;
  uint8_t buffer[4] = {};
  uint32_t length = sizeof buffer;
  EXPECT_FALSE(RegistryRead(store_, "", "MusicVolume", &type, buffer, &length));
  EXPECT_FALSE(RegistryDelete(store_, "", "MusicVolume"));
  // The refused write must not even create the file.
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(RegistryStoreTest, TypedValuesRoundTripThroughTheFile) {
  // The bytes are least significant first, so 0x55, 0, 0, 0 reads back as the number 0x55.
  const uint8_t dword[4] = {0x55, 0, 0, 0};
  const char* text = "English";
  const uint8_t blob[3] = {0, 0xFF, 0x10};
  ASSERT_TRUE(RegistryWrite(store_, "Silvaquen", "MusicVolume", REG_DWORD, dword, 4));
  ASSERT_TRUE(RegistryWrite(store_, "Silvaquen", "Language", REG_SZ, reinterpret_cast<const uint8_t*>(text), 7));
  ASSERT_TRUE(RegistryWrite(store_, "Silvaquen", "Test3D\\Blob", REG_BINARY, blob, 3));

  // A second store has nothing in memory from the writes above, so what it finds must have come
  // through the file.
  platform::SettingsStore reopened(FilePath());
  uint32_t number = 0;
  EXPECT_TRUE(reopened.ReadDword("SOFTWARE\\Silvaquen", "MusicVolume", &number));
  EXPECT_EQ(number, 0x55u);
  std::string language;
  EXPECT_TRUE(reopened.ReadString("SOFTWARE\\Silvaquen", "Language", &language));
  EXPECT_EQ(language, "English");  // no terminating zero stored
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(reopened.ReadBinary("SOFTWARE\\Silvaquen\\Test3D", "Blob", &bytes));
  EXPECT_EQ(bytes, std::vector<uint8_t>(blob, blob + 3));

  uint32_t type = 0;
  uint8_t buffer[16] = {};
  // length goes in as the buffer's capacity, 16, and comes back as the value's size, 7.
  uint32_t length = sizeof buffer;
  ASSERT_TRUE(RegistryRead(reopened, "Silvaquen", "Language", &type, buffer, &length));
  EXPECT_EQ(type, static_cast<uint32_t>(REG_SZ));
  EXPECT_EQ(length, 7u);
  EXPECT_EQ(std::memcmp(buffer, "English", 7), 0);
}

TEST_F(RegistryStoreTest, RefusesTypesAndSizesTheStoreCannotHold) {
  const uint8_t bytes[8] = {};
  // An unsupported type, a REG_DWORD of two bytes and a null pointer with a nonzero length are
  // refused. Null with length 0 is accepted, since there is nothing to copy, and stores an empty
  // string.
  EXPECT_FALSE(RegistryWrite(store_, "Silvaquen", "Multi", 7 /* REG_MULTI_SZ */, bytes, 8));
  EXPECT_FALSE(RegistryWrite(store_, "Silvaquen", "Short", REG_DWORD, bytes, 2));
  EXPECT_FALSE(RegistryWrite(store_, "Silvaquen", "Null", REG_BINARY, nullptr, 4));
  EXPECT_TRUE(RegistryWrite(store_, "Silvaquen", "Empty", REG_SZ, nullptr, 0));
}

TEST_F(RegistryStoreTest, ReadTellsTheSizeAndRefusesASmallBuffer) {
  const uint8_t dword[4] = {1, 2, 3, 4};
  ASSERT_TRUE(RegistryWrite(store_, "Silvaquen", "V", REG_DWORD, dword, 4));
  uint32_t type = 0;
  uint32_t length = 0;
  // A null buffer asks for type and size alone; it succeeds even though length is 0 on entry.
  EXPECT_TRUE(RegistryRead(store_, "Silvaquen", "V", &type, nullptr, &length));
  EXPECT_EQ(type, static_cast<uint32_t>(REG_DWORD));
  EXPECT_EQ(length, 4u);

  uint8_t small[2] = {9, 9};
  // Two bytes cannot take four: the call fails but still reports the size needed, and the nines
  // show that no partial copy was made. The type pointer may be null.
  length = sizeof small;
  EXPECT_FALSE(RegistryRead(store_, "Silvaquen", "V", nullptr, small, &length));
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(small[0], 9);  // untouched

  uint8_t exact[4] = {};
  // length is both input and output, so it has to be set to the buffer's capacity again before
  // another read.
  length = sizeof exact;
  EXPECT_TRUE(RegistryRead(store_, "Silvaquen", "V", nullptr, exact, &length));
  EXPECT_EQ(std::memcmp(exact, dword, 4), 0);

  length = 4;
  EXPECT_FALSE(RegistryRead(store_, "Silvaquen", "Missing", &type, exact, &length));
}

TEST_F(RegistryStoreTest, DeleteRemovesOnlyThatValue) {
  const uint8_t dword[4] = {};
  // The same value name exists in the key and in its sub key, so a delete that ignored the sub key
  // would be noticed.
  ASSERT_TRUE(RegistryWrite(store_, "Silvaquen", "A", REG_DWORD, dword, 4));
  ASSERT_TRUE(RegistryWrite(store_, "Silvaquen", "Test3D\\A", REG_DWORD, dword, 4));
  EXPECT_TRUE(RegistryDelete(store_, "Silvaquen", "Test3D\\A"));
  // Deleting a value that is already gone reports failure.
  EXPECT_FALSE(RegistryDelete(store_, "Silvaquen", "Test3D\\A"));
  uint32_t length = 0;
  EXPECT_TRUE(RegistryRead(store_, "Silvaquen", "A", nullptr, nullptr, &length));
  EXPECT_FALSE(RegistryRead(store_, "Silvaquen", "Test3D\\A", nullptr, nullptr, &length));
}

TEST(RegistryGlobalStore, UseRegistryFileSwitchesTheSharedStore) {
  TempFolder folder;
  UseRegistryFile(folder / "a.ini");
  EXPECT_EQ(GetRegistryStore().FilePath(), folder / "a.ini");
  UseRegistryFile(folder / "b.ini");
  EXPECT_EQ(GetRegistryStore().FilePath(), folder / "b.ini");
  // folder is removed when this scope ends, so the shared store is closed first; otherwise it
  // would outlive the folder its file belongs to.
  CloseRegistryStore();
}

}  // namespace
}  // namespace Orvo
