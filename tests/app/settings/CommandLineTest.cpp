/*
 * Checks how a command line becomes parameters and how demo file names are resolved, numbered and
 * pruned. Text flows through the functions in the order a program start would use them: arguments
 * are joined into one line, the program name is cut off, and the rest is split into key and value
 * pairs. The ring tests work on real files in a temporary folder, while the name tests need just
 * strings. The data folder set by one test is state outside that test, so it is emptied again
 * there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/settings/CommandLine.h"
#include "core/util/StringUtils.h"
#include "tests/platform/TempFolder.h"

namespace Orvo {
namespace {

using platform_test::TempFolder;
using Params = std::vector<std::pair<std::string, std::string>>;

// Gathers the callback's pairs in the order they arrive and keeps duplicates, so a test can
// compare the whole result, order included, with one vector.
Params Split(const std::string& text) {
  Params params;
  SplitCommandLineText(text,
                       [&](const std::string& key, const std::string& value) { params.emplace_back(key, value); });
  return params;
}

TEST(CommandLineText, ParametersStartAfterTheProgramName) {
  // A space inside quotes does not end the program name. One space after the name is removed, so
  // two spaces before -record leave " -record" with a leading space.
  const std::pair<const char*, const char*> cases[] = {
      {"silvaquen", ""},
      {"\"/usr/games/silvaquen\"", ""},
      {"\"/usr/games/silvaquen", ""},  // no closing quote: no parameters
      {"\"/usr/games/silvaquen -record", ""},
      {"silvaquen -record", "-record"},
      {"\"/opt/my games/silvaquen\" -play=a.dmo -x", "-play=a.dmo -x"},
      {"\"/opt/my games/silvaquen\"", ""},
      {"silvaquen  -record", " -record"},
  };
  for (const auto& [line, text] : cases) EXPECT_EQ(CommandLineParameterText(line), text) << line;
}

TEST(CommandLineText, SplitsKeysValuesAndQuotes) {
  // Quotes group text and are themselves dropped, whether they open before the key or after the
  // '='. In "-a=b=c" the first '=' switches to the value, "b" is added, the second '=' adds
  // nothing, and "c" follows, giving "bc".
  const std::pair<const char*, Params> cases[] = {
      {"", {}},
      {"-record", {{"-record", ""}}},
      {"-play=a.dmo -record", {{"-play", "a.dmo"}, {"-record", ""}}},
      {"  -record   -screensaver ", {{"-record", ""}, {"-screensaver", ""}}},
      {"-demofile=\"my demo.dmo\"", {{"-demofile", "my demo.dmo"}}},
      {"\"-demofile=my demo.dmo\" -record", {{"-demofile", "my demo.dmo"}, {"-record", ""}}},
      {"-demofile=\"\" -record", {{"-demofile", ""}, {"-record", ""}}},
      {"-a=b=c", {{"-a", "bc"}}},  // every '=' only switches to the value
      {"=orphan -record", {{"-record", ""}}},  // no key: the whole parameter is dropped
      {"-changedir=/srv/game", {{"-changedir", "/srv/game"}}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Split(text), expected) << text;
}

TEST(CommandLineText, ProcessArgumentsSurviveJoiningAndSplitting) {
  // Joining quotes a whole argument that holds a space, so the quote lands before -demofile and
  // not after its '='. Splitting has to accept that form for the round trip to hold.
  const std::vector<std::string> argv = {"/opt/my games/silvaquen", "-demofile=my demo.dmo", "-record"};
  const std::string line = JoinCommandLine(argv);
  EXPECT_EQ(line, "\"/opt/my games/silvaquen\" \"-demofile=my demo.dmo\" -record");
  EXPECT_EQ(Split(CommandLineParameterText(line)), (Params{{"-demofile", "my demo.dmo"}, {"-record", ""}}));
  EXPECT_EQ(CommandLineParameterText(JoinCommandLine({"/usr/games/silvaquen"})), "");
}

TEST(DataFolderNames, AbsoluteNamesStayAndRelativeOnesMoveIntoTheDataFolder) {
  // A backslash as third character is enough: "ab\\x.dmo" counts as absolute without a drive
  // letter, while the forward slash inside "demos/x.dmo" does not.
  const std::pair<const char*, bool> cases[] = {
      {"", false},       {"a", false},        {"a.dmo", false},    {"C:", true},
      {"C:\\x.dmo", true}, {"ab\\x.dmo", true}, {"/tmp/x.dmo", true}, {"demos/x.dmo", false},
  };
  for (const auto& [name, absolute] : cases) EXPECT_EQ(IsAbsoluteFileName(name), absolute) << name;

  SetAppDataFolder("/home/u/.local/share/Silvaquen/Silvaquen/");
  EXPECT_EQ(PlaceInDataFolder("a.dmo"), "/home/u/.local/share/Silvaquen/Silvaquen/a.dmo");
  EXPECT_EQ(PlaceInDataFolder("/tmp/a.dmo"), "/tmp/a.dmo");
  // Emptying the folder tests the fallback and also keeps the path above from reaching later tests
  // in the same process.
  SetAppDataFolder("");
  EXPECT_EQ(PlaceInDataFolder("a.dmo"), "a.dmo");  // no data folder: stays relative
}

TEST(DemoRing, NumbersAreReadLikeAnIntegerAfterTheBase) {
  struct Case {
    const char* name;
    bool ok;
    int32_t number;
  };
  // Leading zeros, a minus sign and a space before the digits are accepted. 99999999999 does not
  // fit in int32_t (maximum 2147483647) and is refused, not wrapped.
  const Case cases[] = {
      {"orvoapp1.dmo", true, 1},   {"orvoapp12.dmo", true, 12}, {"orvoapp007.dmo", true, 7},
      {"orvoapp-3.dmo", true, -3}, {"orvoapp 4.dmo", true, 4},  {"orvoapp.dmo", false, 0},
      {"orvoappx.dmo", false, 0},  {"other1.dmo", false, 0},    {"orvoapp99999999999.dmo", false, 0},
  };
  for (const Case& c : cases) {
    int32_t number = 0;
    EXPECT_EQ(ParseDemoRingNumber(c.name, "orvoapp", &number), c.ok) << c.name;
    // The number is compared just for names that parse, so what the output holds after a failure
    // is left open.
    if (c.ok) {
      EXPECT_EQ(number, c.number) << c.name;
    }
  }
}

class DemoRingFiles : public ::testing::Test {
 protected:
  void Touch(const std::string& name) { std::ofstream(folder_ / name) << "x"; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }
  // The ring's path without number or extension; a member file is this text plus a number plus
  // ".dmo".
  std::string Base() const { return folder_ / "orvoapp"; }
  TempFolder folder_;
};

TEST_F(DemoRingFiles, FullRingDeletesTheLowestAndReportsTheHighest) {
  Touch("orvoapp1.dmo");
  Touch("orvoapp2.dmo");
  Touch("orvoapp7.dmo");
  Touch("orvoapp.dmo");
  Touch("orvoapp3.txt");
  // Files 1, 2 and 7 count against a limit of 2. One call deletes one file, the lowest, and
  // returns the highest number, 7, not a count.
  EXPECT_EQ(PruneDemoRingFiles(Base(), 2, true), 7);
  EXPECT_FALSE(Exists("orvoapp1.dmo"));
  EXPECT_TRUE(Exists("orvoapp2.dmo"));
  EXPECT_TRUE(Exists("orvoapp7.dmo"));
  EXPECT_TRUE(Exists("orvoapp.dmo"));
}

TEST_F(DemoRingFiles, KeepsFilesWhenAskedOrWhenTheRingIsNotFull) {
  Touch("orvoapp1.dmo");
  Touch("orvoapp4.dmo");
  // With false nothing is deleted even at the limit; with true and a limit of 3, two files are
  // still too few. Both calls return 4.
  EXPECT_EQ(PruneDemoRingFiles(Base(), 2, false), 4);
  EXPECT_EQ(PruneDemoRingFiles(Base(), 3, true), 4);
  EXPECT_TRUE(Exists("orvoapp1.dmo"));
  EXPECT_TRUE(Exists("orvoapp4.dmo"));
}

TEST_F(DemoRingFiles, NoFilesGiveZero) {
  EXPECT_EQ(PruneDemoRingFiles(Base(), 5, true), 0);
  // A folder that does not exist gives the same answer as an empty one.
  EXPECT_EQ(PruneDemoRingFiles(folder_ / "missing/orvoapp", 5, true), 0);
}

}  // namespace
}  // namespace Orvo
