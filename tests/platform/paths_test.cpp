/*
 * Checks how paths written with backslashes and in any case are turned into names that exist on
 * disk, and where the program's data, config, runtime and executable folders are found. The path
 * tests build a small tree in a temporary folder and compare the converted text with the real
 * spelling. The folder tests set environment variables for one scope at a time, so that each
 * fallback is seen separately and the old values return afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/files/Paths.h"
#include "TempFolder.h"

namespace {

using platform_test::ScopedEnv;
using platform_test::TempFolder;
namespace fs = std::filesystem;

// Creates the parent folders first, as opening a stream for writing does not. The content doesn't
// matter; the file only has to exist.
void Touch(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "x";
}

// Runs the body with the working folder set to `folder`.
class ScopedCwd {
 public:
  // old_ is set before the body changes the folder, so the destructor has the earlier one to go
  // back to.
  explicit ScopedCwd(const std::string& folder) : old_(fs::current_path()) { fs::current_path(folder); }
  ~ScopedCwd() { fs::current_path(old_); }

 private:
  fs::path old_;
};

TEST(ToNativePathTest, MatchesEachComponentIgnoringCase) {
  TempFolder tmp;
  ASSERT_FALSE(tmp.Path().empty());
  Touch(tmp / "data/images/title.png");
  Touch(tmp / "data/Sounds/Door.OGG");
  fs::create_directories(tmp / "Data2/Sub");
  const std::string root = tmp.Path() + "/";

  struct Case {
    const char* gamePath;
    const char* expected;  // relative to the temp folder
  };
  // For data\sounds\door.ogg, data matches as written, sounds finds Sounds and door.ogg finds
  // Door.OGG. Doubled and trailing separators are kept, so the result has as many as the input.
  const Case cases[] = {
      {"data\\images\\title.png", "data/images/title.png"},
      {"data\\Images\\Title.PNG", "data/images/title.png"},
      {"DATA/IMAGES/TITLE.PNG", "data/images/title.png"},
      {"data\\sounds\\door.ogg", "data/Sounds/Door.OGG"},
      {"data2\\sub\\", "Data2/Sub/"},
      {"data\\\\images\\title.png", "data//images/title.png"},
      // Components that match nothing stay as written, and so does the rest.
      {"data\\Images\\New.png", "data/images/New.png"},
      {"data\\Missing\\Images\\Title.png", "data/Missing/Images/Title.png"},
      // "." and ".." pass through; the system resolves them when opening.
      {"data\\.\\IMAGES\\..\\Sounds\\door.ogg", "data/./images/../Sounds/Door.OGG"},
      // A file cannot have children.
      {"data\\images\\title.png\\x", "data/images/title.png/x"},
  };
  for (const Case& c : cases) {
    // The root goes through the conversion too, and its components have to come back unchanged.
    std::string game = root;
    for (char ch : std::string(c.gamePath)) game += ch;
    EXPECT_EQ(platform::ToNativePath(game), root + c.expected) << c.gamePath;
  }
}

TEST(ToNativePathTest, RelativePathsResolveAgainstTheWorkingFolder) {
  TempFolder tmp;
  Touch(tmp / "Data/Main.pak");
  // Declared after tmp and so destroyed before it: the working folder is left before the temporary
  // folder goes away.
  ScopedCwd cwd(tmp.Path());
  EXPECT_EQ(platform::ToNativePath("data\\main.pak"), "Data/Main.pak");
  EXPECT_EQ(platform::ToNativePath(".\\DATA\\MAIN.PAK"), "./Data/Main.pak");
  EXPECT_EQ(platform::ToNativePath("nothing\\here.txt"), "nothing/here.txt");
  EXPECT_EQ(platform::ToNativePath(""), "");
}

TEST(ToNativePathTest, PrefersTheExactNameAndPicksOneMatchStably) {
  TempFolder tmp;
  // These three can only exist side by side where the file system tells case apart. Byte-wise
  // README.txt comes first: R (0x52) is below r (0x72), and E (0x45) is below e (0x65).
  Touch(tmp / "readme.TXT");
  Touch(tmp / "README.txt");
  Touch(tmp / "Readme.txt");
  const std::string root = tmp.Path() + "/";
  EXPECT_EQ(platform::ToNativePath(root + "Readme.txt"), root + "Readme.txt");
  // No exact match: the byte-wise smallest of the candidates.
  EXPECT_EQ(platform::ToNativePath(root + "ReadMe.txt"), root + "README.txt");
}

TEST(ToNativePathTest, AbsoluteRoot) {
  EXPECT_EQ(platform::ToNativePath("/"), "/");
  EXPECT_EQ(platform::ToNativePath("\\"), "/");
  // An exact match wins, so the answer depends on whether this machine has a /TMP.
  EXPECT_EQ(platform::ToNativePath("\\TMP"), fs::exists("/TMP") ? "/TMP" : "/tmp");
}

TEST(XdgFoldersTest, VariablesWinWhenAbsoluteElseHomeFallbacks) {
  ScopedEnv home("HOME", "/home/tester");
  {
    ScopedEnv data("XDG_DATA_HOME", "/x/data/");
    ScopedEnv config("XDG_CONFIG_HOME", "/x/config");
    EXPECT_EQ(platform::XdgDataHome(), "/x/data");
    EXPECT_EQ(platform::XdgConfigHome(), "/x/config");
    // The slash at the end of XDG_DATA_HOME is dropped above, while this folder ends in one, so a
    // file name can be appended directly.
    EXPECT_EQ(platform::AppDataFolder("Silvaquen", "Game"), "/x/data/Silvaquen/Game/");
  }
  {
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    // An empty value counts as unset.
    ScopedEnv config("XDG_CONFIG_HOME", "");
    EXPECT_EQ(platform::XdgDataHome(), "/home/tester/.local/share");
    EXPECT_EQ(platform::XdgConfigHome(), "/home/tester/.config");
  }
  {
    // Relative values are not allowed by the base directory rules.
    ScopedEnv data("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(platform::XdgDataHome(), "/home/tester/.local/share");
  }
  {
    // Without HOME the account's home folder is used.
    ScopedEnv noHome("HOME", nullptr);
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    std::string d = platform::XdgDataHome();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d[0], '/');
    // 13 is the length of "/.local/share"; only the end is compared, since the home folder differs
    // between accounts.
    EXPECT_EQ(d.substr(d.size() - 13), "/.local/share");
  }
}

TEST(XdgFoldersTest, RuntimeFolderFallbackIsPrivate) {
  {
    ScopedEnv run("XDG_RUNTIME_DIR", "/run/user/77/");
    EXPECT_EQ(platform::XdgRuntimeDir(), "/run/user/77");
  }
  ScopedEnv run("XDG_RUNTIME_DIR", nullptr);
  std::string dir = platform::XdgRuntimeDir();
  ASSERT_EQ(dir.rfind("/tmp/", 0), 0u) << dir;
  // symlink_status does not follow links, so a link standing in for the folder would fail the next
  // check.
  auto status = fs::symlink_status(dir);
  EXPECT_TRUE(fs::is_directory(status));
  EXPECT_EQ(status.permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  // A second call has to accept the folder the first one left and not pick another.
  EXPECT_EQ(platform::XdgRuntimeDir(), dir);
}

TEST(ExecutableFolderTest, HoldsThisTestProgram) {
  std::string folder = platform::ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(folder[0], '/');
  EXPECT_TRUE(fs::exists(folder + SILVA_TEST_PROGRAM));
}

}  // namespace
