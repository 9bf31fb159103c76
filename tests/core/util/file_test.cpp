/*
 * Checks the helpers that create folders, delete folder trees and read file times. Each test works
 * in a folder named after it, emptied beforehand and removed afterwards, so tests do not see each
 * other's files. The helpers get game paths with backslashes, while the files are set up and
 * checked through std::filesystem with native paths.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/util/StringUtils.h"

namespace fs = std::filesystem;

namespace Orvo {
namespace {

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mRoot = fs::path(SILVA_BINARY_DIR) / "file_utils_test" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what a run that stopped before TearDown may have left.
    fs::remove_all(mRoot);
    fs::create_directories(mRoot);
  }
  void TearDown() override { fs::remove_all(mRoot); }

  // The root as a game path, with backslashes.
  std::string GamePath(const std::string& below) const {
    std::string path = mRoot.string() + "\\" + below;
    return path;
  }
  static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
  static void SetTime(const fs::path& p, int64_t seconds, int64_t extraMs) {
    const auto sys = std::chrono::system_clock::time_point(std::chrono::seconds(seconds) + std::chrono::milliseconds(extraMs));
    // The file clock may count from another epoch than the system clock, so the time has to be
    // converted.
    fs::last_write_time(p, std::chrono::file_clock::from_sys(sys));
  }

  fs::path mRoot;
};

TEST_F(FileUtilsTest, MakeDirectoriesCreatesEveryFolderAndIgnoresFailures) {
  MakeDirectories(GamePath("a\\b/c"));
  EXPECT_TRUE(fs::is_directory(mRoot / "a" / "b" / "c"));
  MakeDirectories(GamePath("a\\b\\c\\"));  // existing folders, trailing separator
  MakeDirectories(GamePath("a\\d\\"));
  EXPECT_TRUE(fs::is_directory(mRoot / "a" / "d"));
  Touch(mRoot / "file");
  MakeDirectories(GamePath("file\\sub"));  // a file in the way: nothing happens
  EXPECT_TRUE(fs::is_regular_file(mRoot / "file"));
  MakeDirectories("");
}

TEST_F(FileUtilsTest, DeleteDirectoryTreeRemovesEverythingButFollowsNoLinks) {
  fs::create_directories(mRoot / "tree" / "sub" / "deeper");
  Touch(mRoot / "tree" / "one.txt");
  Touch(mRoot / "tree" / "sub" / "two.txt");
  Touch(mRoot / "tree" / "sub" / "deeper" / "three");
  fs::create_directories(mRoot / "outside");
  Touch(mRoot / "outside" / "keep.txt");
  // Deleting the tree must remove the link itself and not go through it; keep.txt on the other
  // side shows which happened.
  fs::create_directory_symlink(mRoot / "outside", mRoot / "tree" / "link");

  EXPECT_TRUE(DeleteDirectoryTree(GamePath("tree")));
  EXPECT_FALSE(fs::exists(mRoot / "tree"));
  EXPECT_TRUE(fs::exists(mRoot / "outside" / "keep.txt"));

  fs::create_directories(mRoot / "slashed" / "x");
  EXPECT_TRUE(DeleteDirectoryTree(GamePath("slashed\\")));
  EXPECT_FALSE(fs::exists(mRoot / "slashed"));
}

TEST_F(FileUtilsTest, DeleteDirectoryTreeRefusals) {
  EXPECT_FALSE(DeleteDirectoryTree(""));
  EXPECT_FALSE(DeleteDirectoryTree("a"));
  // On POSIX systems this names the root folder, so it must be refused.
  EXPECT_FALSE(DeleteDirectoryTree("//"));
  EXPECT_FALSE(DeleteDirectoryTree(GamePath("missing")));
  Touch(mRoot / "plain");
  EXPECT_FALSE(DeleteDirectoryTree(GamePath("plain")));  // not a folder
}

TEST_F(FileUtilsTest, FileWriteTimeInWholeSeconds) {
  Touch(mRoot / "a.txt");
  // 999 milliseconds past the second: rounding up would give 1000000001, so the result shows that
  // the fraction is cut off.
  SetTime(mRoot / "a.txt", 1000000000, 999);
  EXPECT_EQ(GetFileWriteTime(GamePath("a.txt")), 1000000000);
  EXPECT_EQ(GetFileWriteTime(GamePath("missing.txt")), 0);

  // A wildcard matches the first file in name order.
  Touch(mRoot / "b.txt");
  SetTime(mRoot / "b.txt", 1200000000, 0);
  Touch(mRoot / "c.dat");
  SetTime(mRoot / "c.dat", 1300000000, 0);
  // b.txt also matches and is newer, so the older time shows that the name decides and not the
  // date.
  EXPECT_EQ(GetFileWriteTime(GamePath("*.txt")), 1000000000);
  // The question mark stands for the single letter c, and the extension matches in any case.
  EXPECT_EQ(GetFileWriteTime(GamePath("?.DAT")), 1300000000);
  EXPECT_EQ(GetFileWriteTime(GamePath("*.png")), 0);
}

}  // namespace
}  // namespace Orvo
