/*
 * Checks the record that keeps hardware test results in the registry, by writing typed values and
 * reading them back. The record comes from the application object and stores below its registry
 * key, so the same values can also be reached through the application's own registry calls.
 */
#include <gtest/gtest.h>

#include "SettingsAppFixture.h"
#include "app/AppHardwareTestRecord.h"

namespace Orvo::test {
namespace {

using HardwareTestRecordTest = SettingsAppTest;

TEST_F(HardwareTestRecordTest, ValuesLiveUnderTheTest3DSubKey) {
  auto app = NewApp();
  auto record = app->OpenHardwareTestRecord();
  ASSERT_NE(record, nullptr);
  record->WriteDword("Passed", 0x01020304u);
  record->WriteBinary("Identity", {1, 0, 255});
  record->WriteString("Driver", "soft3d");

  uint32_t dword = 0;
  std::vector<uint8_t> binary;
  std::string text;
  EXPECT_TRUE(record->ReadDword("Passed", dword));
  EXPECT_EQ(dword, 0x01020304u);
  EXPECT_TRUE(record->ReadBinary("Identity", binary));
  EXPECT_EQ(binary, (std::vector<uint8_t>{1, 0, 255}));
  EXPECT_TRUE(record->ReadString("Driver", text, 64));
  EXPECT_EQ(text, "soft3d");
  // A test that passed stores an empty failure text; it reads back empty.
  record->WriteString("FailureReason", "");
  EXPECT_TRUE(record->ReadString("FailureReason", text, 64));
  EXPECT_EQ(text, "");

  // The same values as the registry sees them, below "Test3D".
  int32_t viaRegistry = 0;
  // Reading through the application with the sub key in the name proves where the record put the
  // value. 0x01020304 fits in int32_t, so the signed result is equal.
  EXPECT_TRUE(app->ReadRegistryInt("Test3D\\Passed", &viaRegistry));
  EXPECT_EQ(viaRegistry, 0x01020304);
}

TEST_F(HardwareTestRecordTest, MissingWrongTypeAndTooLongValuesAreNotRead) {
  auto app = NewApp();
  auto record = app->OpenHardwareTestRecord();
  ASSERT_NE(record, nullptr);
  // The 7 and "kept" are markers: they must survive the failed reads, which shows that a refused
  // read leaves its output alone.
  uint32_t dword = 7;
  std::string text = "kept";
  EXPECT_FALSE(record->ReadDword("Missing", dword));
  record->WriteString("Driver", "soft3d");
  EXPECT_FALSE(record->ReadDword("Driver", dword));
  EXPECT_EQ(dword, 7u);
  // Six characters and the terminating zero need seven bytes.
  EXPECT_FALSE(record->ReadString("Driver", text, 6));
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(record->ReadString("Driver", text, 7));
}

TEST_F(HardwareTestRecordTest, NoRecordWithoutARegistryKey) {
  // Without a key the result is null, so a caller has to test the pointer before using the record.
  auto app = NewApp("");
  EXPECT_EQ(app->OpenHardwareTestRecord(), nullptr);
}

}  // namespace
}  // namespace Orvo::test
