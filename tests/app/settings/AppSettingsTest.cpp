/*
 * Checks how an application's settings pass from one run to the next through a settings store. The
 * tests put values into the store with Disk(), let an app from NewApp() take them with
 * ReadSettings(), change its fields and have them stored by WriteSettings() or by the app's end.
 * What was stored is then read directly or by a second app. Reading also changes the store, as it
 * marks the run as in progress and writing clears that mark, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/crash/CrashHandler.h"
#include "tests/app/settings/SettingsAppFixture.h"

namespace Orvo::test {
namespace {

// The store needs the full key. The app is given just the part after SOFTWARE and puts that in
// front itself.
const char kKey[] = "SOFTWARE\\Silvaquen";

// Reads a number past the app, straight from the store. A failed read leaves n alone, so an absent
// value comes back as the marker in missing and can be told from a stored 0.
uint32_t StoredDword(platform::SettingsStore& store, const char* name, uint32_t missing = 0xDEADBEEF) {
  uint32_t n = missing;
  store.ReadDword(kKey, name, &n);
  return n;
}

// Without a key there is nowhere to store anything: reading counts as done and keeps the defaults,
// each single read or write reports false, and no file is created.
TEST_F(SettingsAppTest, EmptyKeyKeepsDefaultsAndTouchesNothing) {
  auto app = NewApp("");
  app->ReadSettings();
  EXPECT_TRUE(app->mSettingsRead);
  EXPECT_EQ(app->musicVolume, 0.85);
  EXPECT_TRUE(app->mWindowed);
  EXPECT_EQ(app->mPreferredX, -1);
  app->WriteSettings();
  EXPECT_FALSE(app->WriteRegistryInt("X", 1));
  EXPECT_FALSE(app->WriteRegistryString("S", "text"));
  int32_t n = 0;
  EXPECT_FALSE(app->ReadRegistryInt("X", &n));
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(SettingsAppTest, TheRegistryKeyUiStringNamesTheKey) {
  auto app = NewApp("");
  // Set before ReadSettings(), which takes this string when the app has no key of its own.
  app->SetUiString("RegistryKey", L"Silvaquen");
  app->ReadSettings();
  EXPECT_EQ(app->mRegistryKey, "Silvaquen");
  // The mark lies under the new key, so the name was in force within the same ReadSettings() call.
  EXPECT_EQ(StoredDword(Disk(), "InProgress"), 1u);
}

TEST_F(SettingsAppTest, VolumesAreStoredAsPercent) {
  ASSERT_TRUE(Disk().WriteDword(kKey, "SfxVolume", 33));
  auto app = NewApp();
  app->ReadSettings();
  // The stored number is a percentage: 33 is read as 0.33.
  EXPECT_DOUBLE_EQ(app->sfxVolume, 0.33);
  EXPECT_DOUBLE_EQ(app->musicVolume, 0.85);  // absent: default kept
  app->WriteSettings();
  platform::SettingsStore& disk = Disk();
  EXPECT_EQ(StoredDword(disk, "MusicVolume"), 85u);
  EXPECT_EQ(StoredDword(disk, "SfxVolume"), 33u);
  EXPECT_EQ(StoredDword(disk, "AmbientVolume"), 85u);  // single-precision 0.85
}

TEST_F(SettingsAppTest, VolumesKeepTheirPercentRunAfterRun) {
  // Truncation stored 0.29 as 28 percent (and 0.57, 0.58 likewise), and a
  // single-precision ambient 0.85 loses a percent the same way; each run
  // lost one more.
  for (int percent : {0, 1, 29, 57, 58, 85, 99, 100}) {
    auto app = NewApp();
    app->musicVolume = percent / 100.0;
    app->sfxVolume = percent / 100.0;
    // Goes through single precision, which makes 0.29 slightly smaller, about 0.28999999. Times
    // 100 that is just under 29, so the percentage has to be rounded and not cut off.
    app->ambientVolume = static_cast<double>(static_cast<float>(percent / 100.0));
    // Two runs, so that a loss repeated in each run would add up and show.
    for (int run = 0; run < 2; ++run) {
      app->WriteSettings();
      // The new app is made first and the old one ends in the assignment, writing its settings
      // once more. Both happen before the ReadSettings() below.
      app = NewApp();
      app->ReadSettings();
    }
    platform::SettingsStore& disk = Disk();
    EXPECT_EQ(StoredDword(disk, "MusicVolume"), static_cast<uint32_t>(percent));
    EXPECT_EQ(StoredDword(disk, "SfxVolume"), static_cast<uint32_t>(percent));
    EXPECT_EQ(StoredDword(disk, "AmbientVolume"), static_cast<uint32_t>(percent));
    EXPECT_DOUBLE_EQ(app->musicVolume, percent / 100.0);
  }
}

// muteCount includes the automatic mutes counted in autoMuteCount. What is stored is whether any
// remain after taking those off.
TEST_F(SettingsAppTest, OnlyTheUsersOwnMuteIsRemembered) {
  ASSERT_TRUE(Disk().WriteDword(kKey, "Muted", 1));
  auto app = NewApp();
  app->ReadSettings();
  EXPECT_EQ(app->muteCount, 1);
  app->muteCount = 1;
  // 1 less 1 leaves no mute of the user's own, so 0 is stored. With muteCount at 2 below, one
  // remains and 1 is stored.
  app->autoMuteCount = 1;  // muted by losing the focus only
  app->WriteSettings();
  EXPECT_EQ(StoredDword(Disk(), "Muted"), 0u);
  app->muteCount = 2;
  app->WriteSettings();
  EXPECT_EQ(StoredDword(Disk(), "Muted"), 1u);
}

TEST_F(SettingsAppTest, ValuesOfTheWrongTypeAreAbsent) {
  // The text "50" is not converted to a number, and the four bytes below are not read as one
  // either, though they have the length of a dword.
  ASSERT_TRUE(Disk().WriteString(kKey, "MusicVolume", "50"));
  ASSERT_TRUE(Disk().WriteBinary(kKey, "ScreenMode", {1, 0, 0, 0}));
  auto app = NewApp();
  app->ReadSettings();
  EXPECT_EQ(app->musicVolume, 0.85);
  EXPECT_TRUE(app->mWindowed);
  // The 7 shows that a failed read leaves the caller's variable unchanged.
  int32_t n = 7;
  EXPECT_FALSE(app->ReadRegistryInt("MusicVolume", &n));
  EXPECT_EQ(n, 7);
}

TEST_F(SettingsAppTest, InProgressTellsWhetherTheLastRunEndedCleanly) {
  auto first = NewApp();
  first->ReadSettings();
  // With nothing stored yet, the mark is absent, and that counts as a clean end.
  EXPECT_TRUE(first->mLastRunEndedCleanly);
  // ReadSettings() must look at the old mark before setting its own; the other way round, every
  // run would find a 1 and seem to follow a crash.
  EXPECT_EQ(StoredDword(Disk(), "InProgress"), 1u);
  first.reset();  // shutting down writes the settings
  EXPECT_EQ(StoredDword(Disk(), "InProgress"), 0u);

  ASSERT_TRUE(Disk().WriteDword(kKey, "InProgress", 1));  // a run that never got there
  auto second = NewApp();
  second->ReadSettings();
  // The 1 found in the store means that the run before did not write its settings at the end.
  EXPECT_FALSE(second->mLastRunEndedCleanly);
  second->WriteSettings();
  EXPECT_EQ(StoredDword(Disk(), "InProgress"), 0u);

  auto third = NewApp();
  third->ReadSettings();
  EXPECT_TRUE(third->mLastRunEndedCleanly);
}

TEST_F(SettingsAppTest, ScreensaverRunsDoNotSetInProgressButClearIt) {
  auto app = NewApp();
  // Set before ReadSettings(), which would otherwise set the mark.
  app->mScreenSaverMode = true;
  app->ReadSettings();
  // The marker value means that InProgress is not stored at all, not that it is 0.
  EXPECT_EQ(StoredDword(Disk(), "InProgress"), 0xDEADBEEFu);
  ASSERT_TRUE(Disk().WriteDword(kKey, "InProgress", 1));
  // Writing clears the mark in this mode as well, here one that the screensaver run did not set
  // itself.
  app->WriteSettings();
  EXPECT_EQ(StoredDword(Disk(), "InProgress"), 0u);
}

// A value name may contain a subkey: what stands before the last backslash is added to the app's
// key, and the rest names the value. Reading, writing and deleting must all split it the same way.
TEST_F(SettingsAppTest, SubKeyNamesAndDeletion) {
  // The key ends in a backslash here, which must not be doubled when the subkey is joined to it.
  auto app = NewApp("Silvaquen\\");
  ASSERT_TRUE(app->WriteRegistryString("Test3D\\RuntimeError", "BeginScene: failed"));
  std::string text;
  EXPECT_TRUE(Disk().ReadString("SOFTWARE\\Silvaquen\\Test3D", "RuntimeError", &text));
  EXPECT_EQ(text, "BeginScene: failed");
  std::string back;
  EXPECT_TRUE(app->ReadRegistryString("Test3D\\RuntimeError", &back));
  EXPECT_EQ(back, "BeginScene: failed");
  // Starts as true, so that the failed read below can be seen to leave it alone.
  bool flag = true;
  EXPECT_FALSE(app->ReadRegistryBool("Test3D\\RuntimeError", &flag));  // a string is no number
  EXPECT_TRUE(flag);

  ASSERT_TRUE(app->WriteRegistryBool("Is3D", true));
  EXPECT_TRUE(app->ReadRegistryBool("Is3D", &flag));
  EXPECT_TRUE(flag);
  app->DeleteRegistryValue(L"Is3D");
  EXPECT_FALSE(app->ReadRegistryBool("Is3D", &flag));
  app->DeleteRegistryValue(L"Test3D\\RuntimeError");
  EXPECT_FALSE(app->ReadRegistryString("Test3D\\RuntimeError", &back));
}

// The store holds unsigned numbers, so -1234567 is kept as 4293732729 and must come back with its
// sign.
TEST_F(SettingsAppTest, NegativeNumbersRoundTrip) {
  auto app = NewApp();
  ASSERT_TRUE(app->WriteRegistryInt("PreferredX", -1234567));
  int32_t n = 0;
  EXPECT_TRUE(app->ReadRegistryInt("PreferredX", &n));
  EXPECT_EQ(n, -1234567);
  EXPECT_EQ(StoredDword(Disk(), "PreferredX"), static_cast<uint32_t>(-1234567));
}

// The first app has to end before the second is made, since it is the end of its block that writes
// the changed fields.
TEST_F(SettingsAppTest, SettingsOfOneRunAreReadByTheNext) {
  {
    auto app = NewApp();
    app->ReadSettings();
    app->musicVolume = 0.5;
    app->sfxVolume = 0.29;
    app->ambientVolume = 0.7;
    app->mWindowed = false;
    app->mPreferredX = 120;
    app->mPreferredY = 64;
    app->SetCustomCursors(true);
    app->mWaitForVSync = true;
  }  // shutting down writes them
  auto next = NewApp();
  next->ReadSettings();
  EXPECT_DOUBLE_EQ(next->musicVolume, 0.5);
  EXPECT_DOUBLE_EQ(next->sfxVolume, 0.29);
  EXPECT_DOUBLE_EQ(next->ambientVolume, 0.7);
  EXPECT_FALSE(next->mWindowed);
  EXPECT_EQ(next->mPreferredX, 120);
  EXPECT_EQ(next->mPreferredY, 64);
  EXPECT_TRUE(next->GetCustomCursors());
  EXPECT_TRUE(next->mWaitForVSync);
  // Holds because the first app cleared its InProgress mark when it ended.
  EXPECT_TRUE(next->mLastRunEndedCleanly);
  EXPECT_EQ(next->muteCount, 0);
}

// The report host a player sets: a usable one is taken silently; one that is
// set but unusable (not a host, not a string, too long) is named in one line
// of stderr, whatever bytes it holds, and no report is offered.
TEST_F(SettingsAppTest, AnUnusableCrashReportHostIsNamedInOneEscapedLine) {
  const std::string path = FilePath();
  // A case's set function prepares the store and returns whether that worked. "absent" stores
  // nothing and returns true.
  const struct {
    const char* what;
    std::function<bool(platform::SettingsStore&)> set;
    std::string host;  // taken
    std::string line;  // on stderr ("" for none)
  } cases[] = {
      {"absent", [](platform::SettingsStore&) { return true; }, "", ""},
      {"a host and port",
       [](platform::SettingsStore& d) { return d.WriteString(kKey, "CrashReportHost", "reports.example:8080"); },
       "reports.example:8080", ""},
      {"not a host", [](platform::SettingsStore& d) { return d.WriteString(kKey, "CrashReportHost", "a b"); }, "",
       path + ": CrashReportHost \"a b\" is not a host or host:port; crash reports cannot be sent\n"},
      {"line breaks and zeros",
       [](platform::SettingsStore& d) {
         // The length is given because the text contains a zero byte, at which a plain C string
         // would end. All 21 bytes count, including the quote and the backslash at the end.
         return d.WriteString(kKey, "CrashReportHost", std::string("evil\r\nforged: yes\0\x1b\"\\", 21));
       },
       "",
       path + ": CrashReportHost \"evil\\r\\nforged: yes\\x00\\x1b\\\"\\\\\" is not a host or host:port; crash reports "
              "cannot be sent\n"},
      {"a number", [](platform::SettingsStore& d) { return d.WriteDword(kKey, "CrashReportHost", 8080); }, "",
       path + ": CrashReportHost is not a string; crash reports cannot be sent\n"},
      {"over 4 KiB",
       [](platform::SettingsStore& d) { return d.WriteString(kKey, "CrashReportHost", std::string(5000, 'a')); }, "",
       path + ": CrashReportHost is longer than 4096 bytes; crash reports cannot be sent\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what the case before stored. The result is not checked, as the first pass has
    // nothing to delete.
    Disk().DeleteValue(kKey, "CrashReportHost");
    ASSERT_TRUE(c.set(Disk()));
    // A host left by an earlier setting must not stay.
    SetCrashReportHost("left.example");
    // Made before the capture starts, so that the captured text comes from ReadSettings() alone.
    auto app = NewApp();
    ::testing::internal::CaptureStderr();
    app->ReadSettings();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
    // "left.example" must have been replaced in every case, by the stored host or by an empty
    // string.
    EXPECT_EQ(GetCrashReportHost(), c.host);
  }
  // The host is set outside any app and would otherwise carry over into later tests.
  SetCrashReportHost("");
}

}  // namespace
}  // namespace Orvo::test
