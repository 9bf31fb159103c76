/*
 * Checks the settings store from outside: values are written by key and name, saved to a text file
 * and read back, often through a second store on the same path. Changes are sure to be in the file
 * only after Flush or once the store is destroyed, so tests that open a second store while the
 * first is alive call Flush before it. Other tests feed the store damaged, missing or hand-edited
 * files, make a save fail, or use two stores or several threads at once. Messages go to stderr,
 * which is captured around the call that prints them.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/files/SettingsFileFormat.h"
#include "platform/files/SettingsStore.h"
#include "TempFolder.h"

namespace {

using platform::SettingsStore;
using platform::SettingType;
using platform::SettingValue;
using platform_test::ScopedEnv;
using platform_test::TempFolder;
namespace fs = std::filesystem;

const char kKey[] = "SOFTWARE\\Silvaquen";

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// callers that need content check for it.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Sorted because a directory iterator promises no order. Comparing the whole list also shows up a
// temporary file or a copy left beside the settings.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SettingsStoreTest, DefaultPathIsBelowTheConfigFolder) {
  ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
  EXPECT_EQ(SettingsStore::DefaultPath("Silvaquen", "Game"), "/cfg/Silvaquen/Game/settings.ini");
}

TEST(SettingsStoreTest, EveryValueTypeSurvivesAReopen) {
  TempFolder tmp;
  const std::string path = tmp / "nested/folder/settings.ini";  // folders are created
  // Holds characters that mean something in the file (%, =, [, ], # and line ends) and a space at
  // both ends, so it survives only if the store escapes them. It serves as a value and as a value
  // name.
  const std::string awkward = std::string("  50% =[x]\n#\r\t\x01 end \xe9 ", 20);
  const std::vector<uint8_t> blob = {0x00, 0xff, 0x10, 0x7f, 0x0a};
  {
    // No Flush in this block: the store must have its changes in the file by the time it is
    // destroyed.
    SettingsStore store(path);
    EXPECT_TRUE(store.WriteDword(kKey, "MusicVolume", 85));
    EXPECT_TRUE(store.WriteDword(kKey, "PreferredX", static_cast<uint32_t>(-1)));
    EXPECT_TRUE(store.WriteString(kKey, "Text", awkward));
    EXPECT_TRUE(store.WriteString(kKey, "Empty", ""));
    EXPECT_TRUE(store.WriteString(kKey, awkward, "odd name"));
    // An empty name is a valid value name, while an empty key is refused, as a later test shows.
    EXPECT_TRUE(store.WriteString(kKey, "", "default value"));
    EXPECT_TRUE(store.WriteBinary(kKey, "Blob", blob));
    EXPECT_TRUE(store.WriteBinary(kKey, "NoBytes", {}));
    EXPECT_TRUE(store.WriteString("SOFTWARE\\Silvaquen\\Test3D", "RuntimeError", "Blt: DDERR_SURFACELOST"));
  }
  SettingsStore store(path);
  uint32_t n = 0;
  EXPECT_TRUE(store.ReadDword(kKey, "MusicVolume", &n));
  EXPECT_EQ(n, 85u);
  EXPECT_TRUE(store.ReadDword(kKey, "PreferredX", &n));
  EXPECT_EQ(static_cast<int32_t>(n), -1);
  std::string s;
  EXPECT_TRUE(store.ReadString(kKey, "Text", &s));
  EXPECT_EQ(s, awkward);
  EXPECT_TRUE(store.ReadString(kKey, "Empty", &s));
  EXPECT_EQ(s, "");
  EXPECT_TRUE(store.ReadString(kKey, awkward, &s));
  EXPECT_EQ(s, "odd name");
  EXPECT_TRUE(store.ReadString(kKey, "", &s));
  EXPECT_EQ(s, "default value");
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(store.ReadBinary(kKey, "Blob", &bytes));
  EXPECT_EQ(bytes, blob);
  EXPECT_TRUE(store.ReadBinary(kKey, "NoBytes", &bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(store.ReadString("SOFTWARE\\Silvaquen\\Test3D", "RuntimeError", &s));
  EXPECT_EQ(s, "Blt: DDERR_SURFACELOST");

  // A dword's raw bytes are little-endian, as the demo stream records them.
  auto raw = store.ReadValue(kKey, "MusicVolume");
  ASSERT_TRUE(raw.has_value());
  EXPECT_EQ(*raw, (SettingValue{SettingType::Dword, {85, 0, 0, 0}}));

  // The file is plain text a person can read.
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("[SOFTWARE\\Silvaquen]\n"), std::string::npos) << text;
  EXPECT_NE(text.find("MusicVolume=dword:85\n"), std::string::npos) << text;
  // Dwords are written unsigned, so -1 becomes 2^32 - 1 = 4294967295. The text "-1" would be
  // rejected on reading.
  EXPECT_NE(text.find("PreferredX=dword:4294967295\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Blob=binary:00ff107f0a\n"), std::string::npos) << text;
  EXPECT_NE(text.find("RuntimeError=string:Blt: DDERR_SURFACELOST\n"), std::string::npos) << text;
}

TEST(SettingsStoreTest, ReadsOnlyTheRightTypeAndLeavesOutputAloneOtherwise) {
  TempFolder tmp;
  SettingsStore store(tmp / "s.ini");
  ASSERT_TRUE(store.WriteString(kKey, "MusicVolume", "85"));
  // A value that is not zero shows whether a failed read touched the output.
  uint32_t n = 7;
  EXPECT_FALSE(store.ReadDword(kKey, "MusicVolume", &n));  // stored as a string: absent
  EXPECT_EQ(n, 7u);
  EXPECT_FALSE(store.ReadDword(kKey, "Missing", &n));
  EXPECT_FALSE(store.ReadDword("SOFTWARE\\Other", "MusicVolume", &n));
  std::vector<uint8_t> b = {1};
  EXPECT_FALSE(store.ReadBinary(kKey, "MusicVolume", &b));
  EXPECT_EQ(b, std::vector<uint8_t>{1});
  // Bad writes change nothing.
  EXPECT_FALSE(store.WriteValue(kKey, "Short", SettingValue{SettingType::Dword, {1, 2}}));
  EXPECT_FALSE(store.WriteValue(kKey, "Odd", SettingValue{static_cast<SettingType>(7), {}}));
  EXPECT_FALSE(store.WriteDword("", "NoKey", 1));
  // A key made only of separators has no components left, so it is refused like the empty one.
  EXPECT_FALSE(store.WriteDword("\\\\", "NoKey", 1));
  EXPECT_FALSE(store.ReadValue(kKey, "Short").has_value());
}

TEST(SettingsStoreTest, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  TempFolder tmp;
  SettingsStore store(tmp / "s.ini");
  // The two writes differ in case and in trailing or doubled separators but reach the same value.
  // The second replaces the number and leaves the spelling of the first, which the name lists
  // below show.
  ASSERT_TRUE(store.WriteDword("SOFTWARE\\Silvaquen\\", "MusicVolume", 1));
  ASSERT_TRUE(store.WriteDword("software\\\\SILVAQUEN", "musicvolume", 2));
  uint32_t n = 0;
  EXPECT_TRUE(store.ReadDword("\\Software\\Silvaquen", "MUSICVOLUME", &n));
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(store.ValueNames(kKey), std::vector<std::string>{"MusicVolume"});
  EXPECT_EQ(store.SubKeyNames("software"), std::vector<std::string>{"Silvaquen"});
}

TEST(SettingsStoreTest, KeysEnumerateAndDeleteWithTheirSubKeys) {
  TempFolder tmp;
  const std::string path = tmp / "s.ini";
  {
    SettingsStore store(path);
    ASSERT_TRUE(store.WriteDword("SOFTWARE\\Silvaquen\\Test3D", "Passed", 1));
    ASSERT_TRUE(store.WriteDword("SOFTWARE\\Silvaquen\\Test3D\\Deep", "X", 1));
    // Begins with the same text as the key Silvaquen but is its sibling. Deleting or listing must
    // compare whole components, or this key would be taken for part of the other.
    ASSERT_TRUE(store.WriteDword("SOFTWARE\\Silvaquen Demo", "DemoJumpTime", 5));
    ASSERT_TRUE(store.WriteDword(kKey, "b", 1));
    ASSERT_TRUE(store.WriteDword(kKey, "A", 1));
  }
  SettingsStore store(path);
  // Nothing was written to SOFTWARE itself; it exists because there are keys below it.
  EXPECT_TRUE(store.KeyExists("SOFTWARE"));
  // The empty path stands for the root here, though it cannot be written to.
  EXPECT_EQ(store.SubKeyNames(""), std::vector<std::string>{"SOFTWARE"});
  EXPECT_EQ(store.SubKeyNames("SOFTWARE"), (std::vector<std::string>{"Silvaquen", "Silvaquen Demo"}));
  // Only direct children are listed: Deep lies one level further down and does not appear.
  EXPECT_EQ(store.SubKeyNames(kKey), std::vector<std::string>{"Test3D"});
  // b was written first, yet A comes first: names are listed in order, not as they were added.
  EXPECT_EQ(store.ValueNames(kKey), (std::vector<std::string>{"A", "b"}));
  EXPECT_TRUE(store.ValueNames("SOFTWARE\\Nothing").empty());

  EXPECT_TRUE(store.DeleteValue(kKey, "a"));
  // The result tells whether something was removed, so deleting the same value again gives false.
  EXPECT_FALSE(store.DeleteValue(kKey, "a"));
  EXPECT_EQ(store.ValueNames(kKey), std::vector<std::string>{"b"});

  // Takes Deep along with it, and the name matches in any case.
  EXPECT_TRUE(store.DeleteKey("SOFTWARE\\Silvaquen\\test3d"));
  EXPECT_FALSE(store.DeleteKey("SOFTWARE\\Silvaquen\\Test3D"));
  EXPECT_FALSE(store.KeyExists("SOFTWARE\\Silvaquen\\Test3D\\Deep"));
  EXPECT_TRUE(store.KeyExists(kKey));
  EXPECT_TRUE(store.KeyExists("SOFTWARE\\Silvaquen Demo"));

  // An emptied key stays until it is deleted, across a reopen too.
  EXPECT_TRUE(store.DeleteValue(kKey, "b"));
  ASSERT_TRUE(store.Flush());
  SettingsStore reopened(path);
  EXPECT_TRUE(reopened.KeyExists(kKey));
  EXPECT_TRUE(reopened.ValueNames(kKey).empty());
  EXPECT_FALSE(reopened.KeyExists("SOFTWARE\\Silvaquen\\Test3D"));
  uint32_t n = 0;
  EXPECT_TRUE(reopened.ReadDword("SOFTWARE\\Silvaquen Demo", "DemoJumpTime", &n));
  EXPECT_EQ(n, 5u);
}

TEST(SettingsStoreTest, DamagedFileGivesDefaultsAndNamesFileAndLine) {
  // The line number counts from 1 and includes blank and comment lines; the reason is only a part
  // of the message expected.
  struct Case {
    std::string text;
    int line;
    const char* reason;
  };
  // 4294967296 is 2^32, one more than a dword holds. In the last case the length is given because
  // the text contains zero bytes: 4 for the key line, 11 for the value line and 3 zeros make 18.
  const Case cases[] = {
      {"[K]\nA=dword:1\nB=dword:-1\n", 3, "bad dword"},
      {"[K]\nA=dword:4294967296\n", 2, "bad dword"},
      {"[K]\nA=dword:0x10\n", 2, "bad dword"},
      {"[K]\n\n# note\nA=float:1.5\n", 4, "unknown value type"},
      {"A=dword:1\n", 1, "before the first [key]"},
      {"[K\nA=dword:1\n", 1, "missing ']'"},
      {"[]\n", 1, "empty key"},
      {"[K]\njust words\n", 2, "expected name=type:value"},
      {"[K]\nA=binary:abc\n", 2, "odd number"},
      {"[K]\nA=binary:zz\n", 2, "bad hex"},
      {"[K]\nA=string:100%\n", 2, "bad %-escape"},
      {"[K]\nA%4=string:x\n", 2, "bad %-escape"},
      {"[K]\nA=nocolon\n", 2, "expected name=type:value"},
      {std::string("[K]\nA=string:x\n\0\0\0", 18), 3, "expected"},
  };
  for (const Case& c : cases) {
    TempFolder tmp;
    const std::string path = tmp / "settings.ini";
    WriteFile(path, c.text);
    // The file is read in the constructor, so the capture has to begin before the store is made.
    testing::internal::CaptureStderr();
    SettingsStore store(path);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(path + ":" + std::to_string(c.line) + ": "), std::string::npos) << c.text << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.text << err;
    // One bad line discards everything, including good values before it: in the first case A=1 is
    // valid, but the store is still empty.
    EXPECT_TRUE(store.SubKeyNames("").empty()) << c.text;
    // The store works on; the damaged file was kept aside, out of the way.
    EXPECT_TRUE(store.WriteDword("K", "A", 3));
    EXPECT_TRUE(store.Flush());
    SettingsStore reopened(path);
    uint32_t n = 0;
    EXPECT_TRUE(reopened.ReadDword("K", "A", &n));
    EXPECT_EQ(n, 3u);
  }
}

TEST(SettingsStoreTest, UnreadableFileGivesDefaultsAndAMessage) {
  TempFolder tmp;
  fs::create_directories(tmp / "settings.ini");  // a folder where the file should be
  testing::internal::CaptureStderr();
  SettingsStore store(tmp / "settings.ini");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(tmp / "settings.ini"), std::string::npos) << err;
  EXPECT_TRUE(store.SubKeyNames("").empty());
  EXPECT_TRUE(store.WriteDword("K", "A", 1));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.Flush());  // cannot replace a folder
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be saved"), std::string::npos);
  // The folder is still there under its name, and the failed save left no temporary file beside
  // it.
  EXPECT_EQ(FolderEntries(tmp.Path()), std::vector<std::string>{"settings.ini"});
}

TEST(SettingsStoreTest, MissingFileIsAnEmptyStoreWithoutMessages) {
  TempFolder tmp;
  testing::internal::CaptureStderr();
  // Not even the parent folder exists, which is the normal state on a first start and so gives no
  // message.
  SettingsStore store(tmp / "none/settings.ini");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(store.SubKeyNames("").empty());
  EXPECT_FALSE(fs::exists(tmp / "none"));  // reading creates nothing
}

TEST(SettingsStoreTest, AHandEditedFileIsRead) {
  TempFolder tmp;
  const std::string path = tmp / "settings.ini";
  // Mixes both kinds of line end and repeats a section; the second block adds to the first instead
  // of replacing it.
  WriteFile(path,
            "# edited by hand\r\n"
            "[SOFTWARE\\Silvaquen]\r\n"
            "ScreenMode=dword:1\r\n"
            "\r\n"
            "[SOFTWARE\\Silvaquen]\n"
            "Name=string:%25 done%20\n"
            "ScreenMode=dword:0\n");
  SettingsStore store(path);
  uint32_t n = 9;
  EXPECT_TRUE(store.ReadDword(kKey, "ScreenMode", &n));
  EXPECT_EQ(n, 0u);  // the later line wins
  std::string s;
  EXPECT_TRUE(store.ReadString(kKey, "Name", &s));
  // %25 gives the percent sign and %20 the space at the end, while the plain space in the middle
  // is kept as it stands.
  EXPECT_EQ(s, "% done ");
}

// Makes writes beyond `limit` bytes fail with EFBIG for one scope, so that
// writing the temporary file fails for real.
class ScopedFileSizeLimit {
 public:
  // Going over the limit normally raises SIGXFSZ, which ends the process, so the signal is ignored
  // before the limit is lowered. Only the soft limit changes; with the hard one untouched, the old
  // value can be set again without special rights. Both settings hold for the whole process, so
  // keep the scope short.
  explicit ScopedFileSizeLimit(rlim_t limit) {
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit r = old_;
    r.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  // Undone in reverse: the limit is lifted while the signal is still ignored.
  ~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST(SettingsStoreTest, FailedSaveKeepsTheOldFileAndLeavesNoTemporaryFile) {
  TempFolder tmp;
  const std::string path = tmp / "settings.ini";
  SettingsStore store(path);
  ASSERT_TRUE(store.WriteDword(kKey, "MusicVolume", 85));
  ASSERT_TRUE(store.Flush());
  const std::string before = ReadFile(path);
  ASSERT_FALSE(before.empty());
  {
    // Leaves 16 bytes more than the present file, so the old content would fit but the 4096 bytes
    // added next cannot.
    ScopedFileSizeLimit limit(before.size() + 16);
    // The write itself succeeds; the error only appears when Flush tries to save.
    EXPECT_TRUE(store.WriteString(kKey, "Big", std::string(4096, 'x')));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Flush());
    // Ends the capture; the text is not checked.
    testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_EQ(FolderEntries(tmp.Path()), std::vector<std::string>{"settings.ini"});
  // The failed save kept its change for the next one.
  EXPECT_TRUE(store.ReadValue(kKey, "Big").has_value());
  EXPECT_TRUE(store.WriteDword(kKey, "SfxVolume", 50));
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(FolderEntries(tmp.Path()), std::vector<std::string>{"settings.ini"});
  SettingsStore reopened(path);
  // Big was written while saving was impossible and reaches the file with the next successful
  // Flush, along with the newer value.
  EXPECT_EQ(reopened.ValueNames(kKey), (std::vector<std::string>{"Big", "MusicVolume", "SfxVolume"}));
}

TEST(SettingsStoreTest, TwoStoresOnOneFileKeepEachOthersValues) {
  // The application and the hardware test each open the same settings.
  TempFolder tmp;
  const std::string path = tmp / "settings.ini";
  // Both stores open before the file exists, so neither can know the other's values from its
  // start.
  SettingsStore app(path);
  SettingsStore test3d(path);
  ASSERT_TRUE(app.WriteDword(kKey, "MusicVolume", 85));
  ASSERT_TRUE(app.Flush());
  ASSERT_TRUE(test3d.WriteString("SOFTWARE\\Silvaquen\\Test3D", "RuntimeError", "lost"));
  // This save has to keep MusicVolume, which the other store put in the file after this one was
  // opened.
  ASSERT_TRUE(test3d.Flush());
  ASSERT_TRUE(app.WriteDword(kKey, "InProgress", 0));
  ASSERT_TRUE(app.Flush());
  uint32_t n = 0;
  // InProgress was saved by the other store after this one's last Flush, so reading has to notice
  // a changed file.
  EXPECT_TRUE(test3d.ReadDword(kKey, "InProgress", &n));
  EXPECT_TRUE(test3d.ReadDword(kKey, "MusicVolume", &n));
  EXPECT_EQ(n, 85u);
  std::string s;
  EXPECT_TRUE(app.ReadString("SOFTWARE\\Silvaquen\\Test3D", "RuntimeError", &s));
  EXPECT_EQ(s, "lost");
  ASSERT_TRUE(test3d.DeleteKey("SOFTWARE\\Silvaquen\\Test3D"));
  ASSERT_TRUE(test3d.Flush());
  // A deletion has to reach the other store as well; merging must not bring the key back from the
  // values it already holds.
  EXPECT_FALSE(app.KeyExists("SOFTWARE\\Silvaquen\\Test3D"));
  SettingsStore reopened(path);
  EXPECT_EQ(reopened.ValueNames(kKey), (std::vector<std::string>{"InProgress", "MusicVolume"}));
}

// Gives each thread a name of its own, T0 to T3, so a thread can expect to read back exactly what
// it just wrote.
std::string ValueName(int thread) {
  std::string name = "T";
  name += std::to_string(thread);
  return name;
}

TEST(SettingsStoreTest, ThreadsMayWriteAtOnce) {
  TempFolder tmp;
  const std::string path = tmp / "settings.ini";
  SettingsStore store(path);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is copied because the loop changes it while the threads run; the store is shared by
    // reference.
    threads.emplace_back([&store, t] {
      for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(store.WriteDword(kKey, ValueName(t), i));
        uint32_t n = 0;
        EXPECT_TRUE(store.ReadDword(kKey, ValueName(t), &n));
        EXPECT_EQ(n, i);
      }
    });
  }
  for (auto& th : threads) th.join();
  ASSERT_TRUE(store.Flush());
  SettingsStore reopened(path);
  for (int t = 0; t < 4; ++t) {
    uint32_t n = 0;
    EXPECT_TRUE(reopened.ReadDword(kKey, ValueName(t), &n));
    // Each thread counts from 0 to 4, so 4 is the last value written under each name.
    EXPECT_EQ(n, 4u);
  }
  EXPECT_EQ(FolderEntries(tmp.Path()), std::vector<std::string>{"settings.ini"});
}

TEST(SettingsFileFormatTest, NumbersIgnoreTheUserLocale) {
  // A locale with a thousands separator must not leak into the file.
  const char* old = setlocale(LC_ALL, nullptr);
  // Copied because a later setlocale call may overwrite the string that old points to.
  const std::string saved = old != nullptr ? old : "C";
  // The second locale is tried only if the first is not installed. With neither, the test still
  // runs but proves less, and the failure message says so.
  const bool haveLocale = setlocale(LC_ALL, "de_DE.UTF-8") != nullptr || setlocale(LC_ALL, "en_US.UTF-8") != nullptr;
  // The bytes are little-endian: 0x000f4240 is 1000000, large enough for a locale to put
  // separators in.
  platform::SettingsSection s{"K", {{"N", SettingValue{SettingType::Dword, {0x40, 0x42, 0x0f, 0x00}}}}};
  const std::string text = platform::FormatSettingsFile({s});
  // Set back before the check, so the tests that follow run in the earlier locale whatever the
  // outcome.
  setlocale(LC_ALL, saved.c_str());
  EXPECT_NE(text.find("N=dword:1000000\n"), std::string::npos) << text << (haveLocale ? "" : " (no locale)");
}

}  // namespace
