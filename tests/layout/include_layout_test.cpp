// The libraries include one way only: checked on a small tree that breaks the
// rule in known places, then on the real source tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "IncludeLayout.h"

namespace fs = std::filesystem;

namespace {

// Creates the missing parent folders first, since an ofstream doesn't make directories. The stream
// is a temporary, so the file is flushed and closed when the statement ends and the checker can
// read it at once.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

class SmallTree : public ::testing::Test {
 protected:
  // Builds the tree afresh under a folder named after the running test, so tests of this fixture
  // don't share files. It can be called again within a test to start over.
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("layout_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that never reached TearDown may have left, as stray sources would add
    // messages.
    fs::remove_all(root_);
    WriteFile(root_ / "README.md",
              "| folder | library | what |\n|---|---|---|\n"
              "| `core/` | `silva_core` | base |\n"
              "| `render/` | `silva_render` | drawing |\n"
              "| `app/` | `silva_app` | framework |\n"
              "| `scene/` | `silva_scene` | scenes |\n"
              "| `sceneobjects/` | `silva_sceneobjects` | objects |\n");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Reads the README again on each call, so rows a test appends after SetUp count. Paths in the
  // messages are relative to root_, which keeps the temporary folder out of the expected texts.
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& v : Layout::FindUpwardIncludes(root_, Layout::ReadLibraryOrder(root_ / "README.md")))
      out.push_back(v.message);
    return out;
  }

  fs::path root_;
};

TEST_F(SmallTree, ReadsTheLibrariesInTheReadmesOrder) {
  const auto order = Layout::ReadLibraryOrder(root_ / "README.md");
  // Fatal, because the lines below index up to order[4].
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order[0].folder, "core/");
  EXPECT_EQ(order[0].library, "silva_core");
  EXPECT_EQ(order[4].folder, "sceneobjects/");
}

TEST_F(SmallTree, IncludesDownwardsOrWithinALibraryPass) {
  // app/ is row 2, so targets in rows 0, 1 and 2 all pass: only a row greater than the file's own
  // is reported.
  WriteFile(root_ / "app/widgets/W.h", "#include \"core/util/S.h\"\n#include \"render/G.h\"\n#include \"app/A.h\"\n");
  WriteFile(root_ / "scene/model/O.cpp", "#include \"scene/model/O.h\"\n#include <vector>\n");
  WriteFile(root_ / "sceneobjects/S.cpp", "#include \"scene/model/O.h\"\n");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SmallTree, AnUpwardIncludeNamesTheFileAndLine) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"core/pak/P.cpp", "// x\n#include \"app/widgets/W.h\"\n",
       "core/pak/P.cpp:2: silva_core includes app/widgets/W.h of silva_app, a library above it"},
      // "scene/" is a prefix of "sceneobjects/" only as text, not as a folder.
      {"scene/S.h", "  #  include \"sceneobjects/X.h\" // trailing\n",
       "scene/S.h:1: silva_scene includes sceneobjects/X.h of silva_sceneobjects, a library above it"},
      {"render/image/I.cpp", "#include <string>\n#include \"render/R.h\"\n#include \"scene/Q.h\"\n",
       "render/image/I.cpp:3: silva_render includes scene/Q.h of silva_scene, a library above it"},
  };
  for (const Case& c : cases) {
    // Empties the tree again; otherwise the previous case's file would add its message and the
    // one-element comparison would fail.
    SetUp();
    WriteFile(root_ / c.file, c.text);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.expected}) << c.file;
  }
}

TEST_F(SmallTree, TheProgramsEntryPointMayIncludeAnything) {
  // The program is the last row of the table, above every library.
  std::ofstream(root_ / "README.md", std::ios::app) << "| `program/` | `silvaquen` | the program |\n";
  // The appended row has index 5 and sceneobjects/ has 4, so this include points downwards.
  WriteFile(root_ / "program/main.cpp", "#include \"sceneobjects/X.h\"\n");
  EXPECT_TRUE(Messages().empty());
}

// The program's row counts like any other: it is read whatever its library is
// called, so a library reaching up into the program is reported.
TEST_F(SmallTree, TheProgramsRowIsReadAndNoLibraryIncludesTheProgram) {
  std::ofstream(root_ / "README.md", std::ios::app) << "| `program/` | `silvaquen` | the program |\n";
  const auto order = Layout::ReadLibraryOrder(root_ / "README.md");
  ASSERT_EQ(order.size(), 6u);
  EXPECT_EQ(order.back().folder, "program/");
  EXPECT_EQ(order.back().library, "silvaquen");

  WriteFile(root_ / "program/main.cpp", "#include \"program/PlayApp.h\"\n#include \"core/C.h\"\n");
  WriteFile(root_ / "core/A.cpp", "#include \"core/A.h\"\n#include \"program/PlayApp.h\"\n");
  WriteFile(root_ / "sceneobjects/S.h", "#include \"program/main.h\"\n");
  // Files are scanned in sorted path order, which fixes the order of the messages.
  // program/main.cpp adds none: its targets are rows 5 and 0 against its own 5. The included
  // headers needn't exist, as only their path prefix is matched.
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "core/A.cpp:2: silva_core includes program/PlayApp.h of silvaquen, a library above it",
                            "sceneobjects/S.h:1: silva_sceneobjects includes program/main.h of silvaquen, a library "
                            "above it"}));
}

// Only rows whose first two cells are a folder and a library name are the
// table's: other tables of the README (locations, say) are not libraries.
TEST_F(SmallTree, RowsOfOtherTablesAreNotLibraries) {
  // Each row fails differently: an unquoted second cell, text after the quoted word, text around
  // it, two quoted words in one cell (it starts and ends with a backtick but holds more inside),
  // and text before the folder.
  std::ofstream(root_ / "README.md", std::ios::app) << "\n| location | mode |\n|---|---|\n"
                                                       "| `story_opening` | INT_ANIM |\n"
                                                       "| `intro_main`, the glade | `INT_I_SPY` |\n"
                                                       "| `docs/` | the `silva_docs` notes |\n"
                                                       "| `tools/` | `make` and `run` |\n"
                                                       "| see `bench/` | `silva_bench` |\n";
  const auto order = Layout::ReadLibraryOrder(root_ / "README.md");
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order.back().folder, "sceneobjects/");
}

TEST(SourceTree, NoLibraryIncludesAHeaderOfALibraryAboveIt) {
  const fs::path root = SILVA_SOURCE_DIR;
  const auto order = Layout::ReadLibraryOrder(root / "README.md");
  // An unreadable README gives an empty order, with which the scan below would find nothing and
  // pass.
  ASSERT_GE(order.size(), 10u) << "the README's layout table lists every library";
  // ADD_FAILURE doesn't end the test, so one run lists every violation.
  for (const auto& v : Layout::FindUpwardIncludes(root, order)) ADD_FAILURE() << v.message;
}

// The include scan silently skips a row whose folder is missing, so a renamed folder would go
// unchecked without this test.
TEST(SourceTree, EveryLibraryFolderOfTheTableExists) {
  const fs::path root = SILVA_SOURCE_DIR;
  for (const auto& lib : Layout::ReadLibraryOrder(root / "README.md"))
    EXPECT_TRUE(fs::is_directory(root / lib.folder)) << lib.folder << " (" << lib.library << ")";
}

}  // namespace
