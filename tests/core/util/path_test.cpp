/*
 * Checks the helpers that split, join and resolve path strings, then the stored application data
 * folder and the Windows version answers. The path helpers accept both '/' and '\\' as separators,
 * and their tests are plain pairs of input and result. The data folder is process-wide state, so
 * its test needs a process where nothing has set it before.
 */
#include <gtest/gtest.h>

#include "core/util/StringUtils.h"

namespace Orvo {
namespace {

TEST(PathTest, FileNameAndStem) {
  // The last separator of either kind ends the folder, and the stem stops at the last dot of the
  // name alone. So "x.tar.gz" gives "x.tar", ".cfg" gives an empty stem, and the dot in
  // "dir.old/file" does not count.
  const struct {
    const char* path;
    const char* name;
    const char* stem;
  } cases[] = {
      {"data/sounds/click.ogg", "click.ogg", "click"},
      {"a.b/c", "c", "c"},
      {"x.tar.gz", "x.tar.gz", "x.tar"},
      {".cfg", ".cfg", ""},
      {"dir.old/file", "file", "file"},
      {"file", "file", "file"},
      {"dir\\file.ext", "file.ext", "file"},
      {"a\\b/c.d", "c.d", "c"},
      {"folder/", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFileName(c.path), c.name) << c.path;
    EXPECT_EQ(GetFileStem(c.path), c.stem) << c.path;
  }
}

TEST(PathTest, ExtractFolder) {
  EXPECT_EQ(ExtractFolder("a/b/c.txt", true), "a/b/");
  EXPECT_EQ(ExtractFolder("a/b/c.txt", false), "a/b");
  EXPECT_EQ(ExtractFolder("a\\b/c.txt", true), "a\\b/");
  EXPECT_EQ(ExtractFolder("c.txt", true), "");
  EXPECT_EQ(ExtractFolder("c.txt", false), "");
  // Without its separator the root folder is empty, the same answer as for a path with no folder;
  // only the form with true tells them apart.
  EXPECT_EQ(ExtractFolder("/c.txt", false), "");
  EXPECT_EQ(ExtractFolder("/c.txt", true), "/");
}

TEST(PathTest, TrailingSeparators) {
  EXPECT_EQ(RemoveTrailingSlash("a/"), "a");
  EXPECT_EQ(RemoveTrailingSlash("a\\\\"), "a\\");  // one character only
  EXPECT_EQ(RemoveTrailingSlash("a"), "a");
  EXPECT_EQ(RemoveTrailingSlash(""), "");
  // An empty path stays empty, since a lone separator would turn it into the root.
  EXPECT_EQ(AddTrailingSlash(""), "");
  EXPECT_EQ(AddTrailingSlash("a/"), "a/");
  EXPECT_EQ(AddTrailingSlash("a\\"), "a\\");
  // The separator added is a backslash; one of either kind already at the end is kept.
  EXPECT_EQ(AddTrailingSlash("a"), "a\\");
}

TEST(ResolveRelativePathTest, TableOfCases) {
  // Each leading '..' removes one folder from the base. For "..\\..\\a.png" against "..\\x\\" the
  // first removes x, and the second finds only a '..', which it cannot remove, so both stay in the
  // result. When two paths are joined, a backslash in either makes the separators of the result
  // backslashes.
  const struct {
    const char* relative;
    const char* base;
    const char* result;
  } cases[] = {
      {"C:\\x\\y.png", "fonts\\", "C:\\x\\y.png"},
      {"C:\\x\\y.png", "", "C:\\x\\y.png"},
      {"/abs/y.png", "fonts\\", "/abs/y.png"},  // a leading '/' is absolute too
      {"../a.png", "D:\\fonts\\big\\", "D:\\fonts\\a.png"},
      {"./a.png", "fonts/", "fonts/a.png"},
      {"../../img/a.png", "fonts\\big\\", "img\\a.png"},
      {"x/../y.png", "fonts/", "fonts/x/../y.png"},  // only leading components resolve
      {"a.png", "fonts", "fonts/a.png"},
      {"a.png", "fonts\\big", "fonts\\big\\a.png"},
      {"sub/a.png", "fonts\\", "fonts\\sub\\a.png"},
      {"sub\\a.png", "fonts/", "fonts\\sub\\a.png"},  // the relative path's separator wins
      {"..\\..\\a.png", "..\\x\\", "..\\..\\a.png"},
      {"../a.png", "../", "../../a.png"},           // a '..' cannot be undone
      {"../../a.png", "/fonts/", "a.png"},
      {"a/b\\c.png", "", "a\\b\\c.png"},            // empty folder: separators made uniform
      {"a/b/c.png", "", "a/b/c.png"},
      {"", "fonts/", "fonts/"},
      {"./../a.png", "x/y/", "x/a.png"},
      {"\\a.png", "fonts/", "\\a.png"},  // a leading backslash keeps only the separator
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveRelativePath(c.relative, c.base), c.result) << c.relative << " against " << c.base;
  }
}

TEST(AppDataFolderTest, StoresWithTrailingSeparator) {
  // Holds only before the first SetAppDataFolder call in the process; the empty folder set at the
  // end lets the test be repeated.
  EXPECT_EQ(GetAppDataFolder(), "");
  SetAppDataFolder("/home/u/.local/share/Silvaquen/Silvaquen");
  // The missing separator is added as a backslash even though the path uses '/'.
  EXPECT_EQ(GetAppDataFolder(), "/home/u/.local/share/Silvaquen/Silvaquen\\");
  SetAppDataFolder("x/");
  EXPECT_EQ(GetAppDataFolder(), "x/");
  SetAppDataFolder("y\\");
  EXPECT_EQ(GetAppDataFolder(), "y\\");
  SetAppDataFolder("");
  EXPECT_EQ(GetAppDataFolder(), "");
}

TEST(WindowsVersionTest, AnswersAsACurrentWindows) {
  for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from the cache
    EXPECT_FALSE(IsWindows9x());
    EXPECT_TRUE(IsWindows2000OrLater());
    EXPECT_TRUE(IsWindows8OrLater());
  }
}

}  // namespace
}  // namespace Orvo
