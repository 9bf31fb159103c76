/*
 * Runs scans of a TweakRegistry over source files written for the test and checks the stored
 * values, the return value and the messages shown. Each test builds a RegistryFixture, makes
 * records for places in a source file and tells the registry about them with List or Register. It
 * then writes the file, sets its time and scans. File times decide whether a scan reports a
 * change, so the tests set them explicitly where the result depends on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/devaids/TweakRegistry.h"
#include "tests/app/devaids/DevAidsTestSupport.h"

namespace Orvo {
namespace {

using devaids_test::ScratchFolder;
using devaids_test::SetWriteTimeAhead;
using devaids_test::WriteText;

// One call of the message box, kept so that tests can compare text, caption and icon.
struct Message {
  std::string mText;
  std::string mCaption;
  TweakMessageIcon mIcon;
};

// A registry of its own whose first scan starts from an old program file.
struct RegistryFixture {
  explicit RegistryFixture(const std::string& name) : folder(name) {
    // The program file's time is the starting point for the first scan. Setting it well back makes
    // a source file written during the test count as newer.
    const auto program = folder.Path() / "program";
    WriteText(program, "");
    SetWriteTimeAhead(program, -1000);
    registry.SetProgramPath(program.string());
    // The callback captures this, so a fixture must stay where it was built and must not be copied
    // or moved.
    registry.SetMessageBox([this](const std::string& text, const std::string& caption, TweakMessageIcon icon) {
      messages.push_back({text, caption, icon});
    });
  }
  ScratchFolder folder;
  TweakRegistry registry;
  std::vector<Message> messages;
};

TEST(TweakRegistry, ScanWithoutConstantsWarnsWithNoFiles) {
  RegistryFixture f("tweak_none");
  EXPECT_FALSE(f.registry.Scan());
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0].mText, "WARNING: No file changes detected.  Files parsed: \r\n  none");
  EXPECT_EQ(f.messages[0].mCaption, "MODVAL WARNING!");
  EXPECT_EQ(f.messages[0].mIcon, TweakMessageIcon::kWarning);
}

TEST(TweakRegistry, ScanStoresEachConstantsLiteralAndCountsOnlyNewerFiles) {
  RegistryFixture f("tweak_scan");
  // The sites receive raw pointers into these strings. Declaring the strings before the records
  // keeps the pointers valid for as long as the records exist.
  const std::string path = (f.folder.Path() / "widget.cpp").string();
  const std::string other = (f.folder.Path() / "other.cpp").string();
  // Two constants on line 2, one on line 4, one in a file that never ran.
  TweakRecord first(TweakSite{path.c_str(), 1, 2});
  TweakRecord second(TweakSite{path.c_str(), 2, 2});
  TweakRecord third(TweakSite{path.c_str(), 3, 4});
  TweakRecord unused(TweakSite{other.c_str(), 1, 1});
  // Listing makes a constant known without marking it as registered. Registering one constant of a
  // file is what gets that file read.
  for (TweakRecord* r : {&first, &second, &third, &unused}) f.registry.List(*r);
  f.registry.Register(first);  // its code ran; the others did not

  WriteText(path, "int a;\nf(M(10), M(0x20)); g(M(99));\n\nconst char* t = M(\"new\");\n");
  SetWriteTimeAhead(path, 100);
  EXPECT_TRUE(f.registry.Scan());
  EXPECT_TRUE(f.messages.empty());
  // The scan registers the listed constants it finds in a file, even though their own code has not
  // run.
  ASSERT_TRUE(second.IsRegistered());
  EXPECT_EQ(first.Value().mInteger, 10);
  EXPECT_EQ(second.Value().mInteger, 32);
  EXPECT_EQ(third.Value().mString, "new");
  EXPECT_TRUE(third.Value().mHasValue);
  EXPECT_FALSE(unused.IsRegistered()) << "a file none of whose constants ran is not read";

  // Unchanged: the values are read again, and the warning lists the file.
  WriteText(path, "int a;\nf(M(11), M(0x20));\n\nconst char* t = M(\"new\");\n");
  // The same time as before, so the file does not count as changed although its text differs.
  SetWriteTimeAhead(path, 100);
  EXPECT_FALSE(f.registry.Scan());
  EXPECT_EQ(first.Value().mInteger, 11);
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0].mText, "WARNING: No file changes detected.  Files parsed: \r\n  " + path);

  // A line without its tweak call leaves the constant as it was.
  WriteText(path, "int a;\nf(10, M(5));\n\nconst char* t = M(\"new\");\n");
  SetWriteTimeAhead(path, 200);
  EXPECT_TRUE(f.registry.Scan());
  // Only one call is left on the line, so it goes to the line's first constant, even though it
  // stands where the second one was. The second keeps its 32.
  EXPECT_EQ(first.Value().mInteger, 5);
  EXPECT_EQ(second.Value().mInteger, 32);
}

TEST(TweakRegistry, ErrorsEndTheScanAndKeepEarlierValues) {
  RegistryFixture f("tweak_errors");
  const std::string path = (f.folder.Path() / "screen.cpp").string();
  TweakRecord first(TweakSite{path.c_str(), 1, 1});
  TweakRecord second(TweakSite{path.c_str(), 2, 2});
  f.registry.Register(first);
  // Listed only, so that its registered state later shows whether the scan got as far as storing
  // it.
  f.registry.List(second);

  WriteText(path, "x = M(1.5);\ny = M(speed);\n");
  SetWriteTimeAhead(path, 100);
  EXPECT_FALSE(f.registry.Scan());
  EXPECT_EQ(first.Value().mFloat, 1.5);
  EXPECT_FALSE(second.IsRegistered());
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0].mText, "ERROR in " + path + " on line 2.  Parsing Error.");
  EXPECT_EQ(f.messages[0].mCaption, "MODVAL ERROR");
  EXPECT_EQ(f.messages[0].mIcon, TweakMessageIcon::kError);

  WriteText(path, "x = M(2.5);\n/* left open\n");
  EXPECT_FALSE(f.registry.Scan());
  EXPECT_EQ(first.Value().mFloat, 2.5);
  ASSERT_EQ(f.messages.size(), 2u);
  EXPECT_EQ(f.messages[1].mText, "ERROR in " + path + " on line 2: Error parsing c comment");
  EXPECT_EQ(f.messages[1].mCaption, "MODVAL ERROR");

  std::filesystem::remove(path);
  // A file that has vanished is an error and not merely a file without changes. Its caption
  // differs from the parsing errors by the exclamation mark.
  EXPECT_FALSE(f.registry.Scan());
  ASSERT_EQ(f.messages.size(), 3u);
  EXPECT_EQ(f.messages[2].mText, "ERROR: Unable to open " + path + " for reparsing.");
  EXPECT_EQ(f.messages[2].mCaption, "MODVAL ERROR!");
  EXPECT_EQ(f.messages[2].mIcon, TweakMessageIcon::kError);
}

TEST(TweakRegistry, FirstScanCountsTheProgramFileAsSeen) {
  RegistryFixture f("tweak_program_time");
  const std::string path = (f.folder.Path() / "fresh.cpp").string();
  TweakRecord record(TweakSite{path.c_str(), 1, 1});
  f.registry.Register(record);
  WriteText(path, "a = M(3);\n");
  SetWriteTimeAhead(path, -2000);  // saved before the program was built
  // The source is older than the program file (-2000 against -1000), so the first scan sees no
  // change and warns.
  EXPECT_FALSE(f.registry.Scan());
  EXPECT_EQ(record.Value().mInteger, 3) << "values are stored even when nothing changed";
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0].mCaption, "MODVAL WARNING!");
}

}  // namespace
}  // namespace Orvo
