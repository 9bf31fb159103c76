// demo/ holds only what tools/make_demo.sh makes: the script lists every
// file it made (tests/data/playthrough/demo_files.txt) and this test holds
// the folder to that list. A file the game left there (a crash report, say)
// or one copied in by hand fails it by name, and so does a made file that
// is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The one file in demo/ written by hand.
constexpr char kReadme[] = "README.md";

std::set<std::string> ListedFiles() {
  std::set<std::string> listed;
  std::ifstream list(SILVA_TEST_DATA_DIR "/playthrough/demo_files.txt");
  for (std::string line; std::getline(list, line);)
    if (!line.empty()) listed.insert(line);
  return listed;
}

// Every entry below the folder that is not a folder, as a path relative to
// it with '/' between the parts.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_directory()) continue;
    files.insert(entry.path().lexically_relative(folder).generic_string());
  }
  return files;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "\n  " + name;
  return text;
}

TEST(DemoFiles, TheDemoFolderHoldsExactlyWhatTheDemoScriptMakes) {
  const std::set<std::string> listed = ListedFiles();
  // The script makes the archive, the scenes and the recorded play-through:
  // a list without them was not written by it.
  for (const char* made : {"main.pak", "data/data.xml", "playthrough.dmo"})
    ASSERT_TRUE(listed.count(made)) << "demo_files.txt does not name " << made << ": run tools/make_demo.sh";
  EXPECT_FALSE(listed.count(kReadme)) << "the README is written by hand, not by tools/make_demo.sh";

  std::set<std::string> present = FilesIn(fs::path(SILVA_SOURCE_DIR) / "demo");
  present.erase(kReadme);
  std::vector<std::string> stray;
  std::set_difference(present.begin(), present.end(), listed.begin(), listed.end(), std::back_inserter(stray));
  std::vector<std::string> missing;
  std::set_difference(listed.begin(), listed.end(), present.begin(), present.end(), std::back_inserter(missing));
  EXPECT_TRUE(stray.empty()) << "demo/ holds files that tools/make_demo.sh does not make (remove them, or make "
                                "them in tools/makedemo and rerun the script):"
                             << Joined(stray);
  EXPECT_TRUE(missing.empty()) << "files tools/make_demo.sh makes are missing from demo/ (rerun it):" << Joined(missing);
}

}  // namespace
