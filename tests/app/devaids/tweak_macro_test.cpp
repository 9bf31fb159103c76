#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/devaids/TweakRegistry.h"
#include "tests/app/devaids/DevAidsTestSupport.h"
#include "tests/app/devaids/TweakSample.h"

namespace Orvo {
namespace {

using devaids_test::SetWriteTimeAhead;
using devaids_test::WriteText;
namespace sample = tweak_sample;

// TweakSample.cpp as written, with other literals in the tweak calls.
std::string SampleSource(const std::string& speed, const std::string& scale, const std::string& title,
                         const std::string& pair, const std::string& never) {
  return "namespace Orvo::tweak_sample {\n"
         "int Speed() { return " + speed + "; }\n"
         "double Scale() { return M(" + scale + "); }\n"
         "const char* Title() { return M(" + title + "); }\n"
         "int Pair() { return " + pair + "; }\n"
         "int NeverRun() { return M(" + never + "); }\n"
         "}  // namespace Orvo::tweak_sample\n";
}

TEST(TweakableConstants, EditingTheSourceChangesTheRunningValues) {
  TweakRegistry& registry = GetTweakRegistry();
  std::vector<std::string> messages;
  registry.SetMessageBox([&](const std::string& text, const std::string&, TweakMessageIcon) {
    messages.push_back(text);
  });
  const std::filesystem::path source = sample::kSourcePath;  // relative to the working folder

  // Compiled values until a scan finds something.
  EXPECT_EQ(sample::Speed(), 12);
  EXPECT_EQ(sample::Scale(), 2.5);
  EXPECT_STREQ(sample::Title(), "plain");
  EXPECT_EQ(sample::Pair(), 12);

  WriteText(source, SampleSource("M(0x1F)", "-3.25f", "\"a\\tb\"", "M(4) * 10 + M2(5)", "9"));
  SetWriteTimeAhead(source, 100);
  EXPECT_TRUE(ScanTweakableConstants());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(sample::Speed(), 31);
  EXPECT_EQ(sample::Scale(), -3.25);
  EXPECT_STREQ(sample::Title(), "a\tb");
  EXPECT_EQ(sample::Pair(), 45);
  EXPECT_EQ(sample::NeverRun(), 9) << "found in its file before its code first ran";

  // A number written in the other form still reaches the constant; a line
  // without its tweak call keeps the last value.
  WriteText(source, SampleSource("31", "3", "\"x\"", "M(4) * 10 + M2(5)", "9"));
  SetWriteTimeAhead(source, 200);
  EXPECT_TRUE(ScanTweakableConstants());
  EXPECT_EQ(sample::Scale(), 3.0);
  EXPECT_EQ(sample::Speed(), 31);

  // Nothing saved since: the warning names the file.
  EXPECT_FALSE(ScanTweakableConstants());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(sample::kSourcePath), std::string::npos) << messages[0];

  std::filesystem::remove(source);
  registry.SetMessageBox(nullptr);
}

}  // namespace
}  // namespace Orvo
