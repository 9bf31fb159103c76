/*
 * Checks the debugging helpers: the report on memory not freed, the exception that carries a
 * message, and the trace output. Leak records gather in gLeakTable, which outlives a single test,
 * so the fixture empties it before and after each one. The report goes to a file that the tests
 * read back and compare as text, while traces are caught on the standard error stream.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/debug/DebugTrace.h"
#include "core/debug/FrameworkException.h"
#include "core/debug/LeakReport.h"
#include "platform/system/DebugOutput.h"

namespace Orvo {
namespace {

// Binary mode keeps the line ends as they were written. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LeakReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ctest runs each test in a process of its own, side by side: one file
    // per test, or one test's TearDown removes the report another still reads.
    mPath = std::filesystem::path(SILVA_BINARY_DIR) /
            (std::string("leak_report_") +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    gLeakTable.clear();
  }
  void TearDown() override {
    gLeakTable.clear();
    std::filesystem::remove(mPath);
  }
  std::filesystem::path mPath;
};

TEST_F(LeakReportTest, EmptyTable) {
  WriteMemoryLeakReportTo(mPath.string());
  const std::string text = ReadFile(mPath);
  ASSERT_EQ(text.rfind("Memory Leak Report for ", 0), 0u) << text;
  const size_t blank = text.find("\n\n");
  ASSERT_NE(blank, std::string::npos);
  // "Www Mmm dd hh:mm:ss yyyy" between the header words and the empty line.
  EXPECT_EQ(blank - std::string("Memory Leak Report for ").size(), 24u) << text;
  // Skips the two line feeds; an empty table still gives the rule of 59 dashes and a total of
  // zero.
  EXPECT_EQ(text.substr(blank + 2), std::string(59, '-') + "\nTotal Unfreed: 0 bytes (0KB)\n\n");
}

TEST_F(LeakReportTest, RecordsInAddressOrder) {
  // Elements of one array have addresses in a known order. The records go in as 2, 0, 1 and must
  // come out as 0, 1, 2. The sizes are mere numbers in the records; nothing that large is
  // allocated.
  static char blocks[3];
  AddLeakRecord(&blocks[2], 2048, "image.cpp", 7);
  AddLeakRecord(&blocks[0], 1, "a.cpp", 12);
  AddLeakRecord(&blocks[1], 2, "b.cpp", 34);
  RemoveLeakRecord(&blocks[1]);
  AddLeakRecord(&blocks[1], 2, "b.cpp", 35);
  WriteMemoryLeakReportTo(mPath.string());
  const std::string text = ReadFile(mPath);
  const size_t body = text.find("\n\n") + 2;
  EXPECT_EQ(text.substr(body),
            "a.cpp(12) : Leak 1 byte\n"
            "b.cpp(35) : Leak 2 bytes\n"
            "image.cpp(7) : Leak 2048 bytes\n" +
                std::string(59, '-') + "\nTotal Unfreed: 2051 bytes (2KB)\n\n");
}

TEST(FrameworkExceptionTest, CarriesItsText) {
  try {
    throw FrameworkException("Could not load image 'x'");
  } catch (const std::exception& e) {
    const auto* fe = dynamic_cast<const FrameworkException*>(&e);
    ASSERT_NE(fe, nullptr);
    EXPECT_EQ(fe->mMessage, "Could not load image 'x'");
    const FrameworkException copy(*fe);
    EXPECT_EQ(copy.mMessage, fe->mMessage);
    EXPECT_STREQ(copy.what(), "Could not load image 'x'");
  }
}

TEST(DebugTraceTest, FormatsWideTemplates) {
  testing::internal::CaptureStderr();
  DebugTrace(L"Application requests %4lu x %4lu [%2d:%2d]\n", 1024u, 768u, 4, 3);
  DebugTrace(L"%s", L"\u4E2D");  // not in the code page: goes out empty
  const std::string out = testing::internal::GetCapturedStderr();
  // 768 is padded to four columns, 4 and 3 to two, and the second trace adds nothing. With the
  // output switched off, both calls stay silent.
  if (platform::DebugOutputEnabled()) {
    EXPECT_EQ(out, "Application requests 1024 x  768 [ 4: 3]\n");
  } else {
    EXPECT_EQ(out, "");
  }
}

}  // namespace
}  // namespace Orvo
