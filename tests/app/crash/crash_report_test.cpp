// The report's line formats, built from made-up signal contexts.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "app/crash/CrashReport.h"
#include "app/crash/CrashServices.h"

namespace Orvo {
namespace {

// Builds crash reports from hand-filled signal contexts and compares the text with the expected
// lines, so no process has to crash. Segfault supplies a baseline context, a test changes the
// fields it is about, and Build runs BuildCrashReport on it and hands back the report and, on
// request, the title. FakeApp stands for the running program and appends the lines that close the
// report. The exception table, the text buffer and the hex parser are also checked directly.
class FakeApp : public CrashServices {
 public:
  void BuildCrashInfo(CrashText& out) override {
    out.Append("Product: Tester\r\n")
        .Append("Time Loaded: ")
        .AppendTwoDigits(1)
        .Append(":")
        .AppendTwoDigits(2)
        .Append(":")
        .AppendTwoDigits(5)
        .Append("\r\n");
  }
};

// The attribute and the empty asm statement keep this from being folded into a caller, so its
// address is a real code address inside the test program. The module lookup needs such an address
// to find anything.
__attribute__((noinline)) void SomeFunctionOfThisProgram() { asm volatile(""); }

// The fault address 0x10 lies far from the stack pointer, so the baseline counts as an access
// violation and not as a stack overflow.
platform::FatalSignalInfo Segfault(std::uint64_t pc) {
  platform::FatalSignalInfo info;
  info.signal = SIGSEGV;
  info.faultAddress = 0x10;
  info.threadId = 0x1F4;
  info.pc = pc;
  info.sp = 0x7FFF00001000;
  info.fp = 0;  // ends the frame-pointer walk after the first frame
  info.hasX86Registers = true;
  info.rax = 0x1234;
  info.cs = 0x33;
  info.ss = 0x2B;
  info.flags = 0x10246;
  return info;
}

// Both buffers live only during this call, so their text is copied into strings before returning.
std::string Build(const platform::FatalSignalInfo& info, CrashServices* app, std::string* title = nullptr) {
  CrashTextBuffer<65536> report;
  CrashTextBuffer<128> t;
  CrashReportEnvironment env;
  env.systemVersion = "Linux 6.1 x86_64";
  env.mediaVersion = "2.26.5";
  env.app = app;
  BuildCrashReport(info, env, false, report, t);
  if (title != nullptr) *title = t.c_str();
  return report.c_str();
}

TEST(CrashReport, ExceptionNamesAreLookedUpInTableOrder) {
  EXPECT_STREQ(CrashExceptionName(0xC0000005), "Access Violation");
  EXPECT_STREQ(CrashExceptionName(0), "Wait 0");
  EXPECT_STREQ(CrashExceptionName(0xC000013A), "Ctrl+C Exit");
  EXPECT_EQ(CrashExceptionName(0xE06D7363), nullptr);
  EXPECT_EQ(CrashExceptionName(0xFFFFFFFF), nullptr);  // the terminating row is no entry
}

TEST(CrashReport, SignalsMapToExceptionCodes) {
  struct Case {
    int signal;
    int code;
    std::uint64_t fault;
    std::uint32_t expected;
  };
  // The second row gives 0xC00000FD because 0x7FFF00000FF8 is 8 bytes below the baseline stack
  // pointer 0x7FFF00001000, while 0x10 in the first row is nowhere near it. SIGABRT has no
  // exception code here and comes back as its own number.
  const Case cases[] = {
      {SIGSEGV, SEGV_MAPERR, 0x10, 0xC0000005},
      {SIGSEGV, SEGV_ACCERR, 0x7FFF00000FF8, 0xC00000FD},  // just below the stack pointer
      {SIGFPE, FPE_INTDIV, 0, 0xC0000094},
      {SIGFPE, FPE_FLTINV, 0, 0xC0000090},
      {SIGILL, ILL_ILLOPN, 0, 0xC000001D},
      {SIGILL, ILL_PRVOPC, 0, 0xC0000096},
      {SIGBUS, BUS_ADRALN, 0, 0x80000002},
      {SIGBUS, BUS_ADRERR, 0, 0xC0000006},
      {SIGTRAP, TRAP_BRKPT, 0, 0x80000003},
      {SIGABRT, 0, 0, static_cast<std::uint32_t>(SIGABRT)},
  };
  for (const Case& c : cases) {
    platform::FatalSignalInfo info = Segfault(0);
    info.signal = c.signal;
    info.code = c.code;
    info.faultAddress = c.fault;
    EXPECT_EQ(CrashExceptionCode(info), c.expected) << "signal " << c.signal << " code " << c.code;
  }
}

TEST(CrashReport, FirstLinesNameTheFaultTheModuleAndTheLogicalAddress) {
  const auto pc = reinterpret_cast<std::uint64_t>(&SomeFunctionOfThisProgram);
  std::string title;
  const std::string report = Build(Segfault(pc), nullptr, &title);
  char address[32];
  std::snprintf(address, sizeof address, "%016llX", static_cast<unsigned long long>(pc));
  const std::string first =
      std::string("Exception: Access Violation (code 0xc0000005) at address ") + address + " in thread 1F4\r\n";
  ASSERT_EQ(report.substr(0, first.size()), first);
  EXPECT_NE(report.find("\r\nModule: " SILVA_TEST_PROGRAM "\r\n"), std::string::npos) << report;
  const std::size_t at = report.find("Logical Address: ");
  ASSERT_NE(at, std::string::npos);
  // The label is 17 characters long and the address 13, four section digits, a colon and eight
  // offset digits, so the line ends at 17 + 13 = 30.
  const std::string logical = report.substr(at + 17, 13);
  EXPECT_EQ(report.substr(at + 30, 4), "\r\n\r\n");
  EXPECT_EQ(logical.find_first_not_of("0123456789ABCDEF:"), std::string::npos) << logical;
  EXPECT_EQ(logical[4], ':');
  // All zeros is what an address outside the loaded modules yields, so this proves that the lookup
  // succeeded.
  EXPECT_NE(logical, "0000:00000000");
  EXPECT_EQ(title, "Exception at " + logical);
}

TEST(CrashReport, UnknownCodesAndAddressesOutsideModules) {
  platform::FatalSignalInfo info = Segfault(0x10);
  info.signal = SIGABRT;
  std::string title;
  const std::string report = Build(info, nullptr, &title);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // check. SIGABRT is 6 on Linux, hence code 0x6.
  EXPECT_EQ(report.rfind("Unknown exception: (code 0x6) at address 0000000000000010 in thread 1F4\r\n", 0), 0u)
      << report;
  EXPECT_NE(report.find("\r\nModule: \r\nLogical Address: 0000:00000000\r\n\r\n"), std::string::npos);
  EXPECT_EQ(title, "Exception at 0000:00000000");
}

TEST(CrashReport, FramePointerWalkRegistersAndSystemLines) {
  const std::string report = Build(Segfault(0x10), nullptr);
  // Without the unwinder: two blanks after each of the first two columns.
  EXPECT_NE(report.find("\r\n\r\n0000000000000010  0000000000000000  0000:00000000 \r\n\r\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find("RAX:0000000000001234 RBX:0000000000000000 "), std::string::npos);
  EXPECT_NE(report.find("RIP:0000000000000010 RSP:00007FFF00001000  RBP:0000000000000000\r\n"), std::string::npos);
  EXPECT_NE(report.find("CS:0033 SS:002B DS:0000 ES:0000 FS:0000 GS:0000\r\nFlags:00010246\r\n\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("System Ver: Linux 6.1 x86_64\r\n"), std::string::npos);
  // No application: no media line and no application lines.
  EXPECT_EQ(report.find("SDL Ver:"), std::string::npos);
  EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
}

TEST(CrashReport, ApplicationLinesFollowAfterAnEmptyLine) {
  FakeApp app;
  const std::string report = Build(Segfault(0x10), &app);
  EXPECT_NE(report.find(
                "System Ver: Linux 6.1 x86_64\r\nSDL Ver: 2.26.5\r\n\r\nProduct: Tester\r\nTime Loaded: 01:02:05\r\n"),
            std::string::npos)
      << report;
}

TEST(CrashText, AppendsNumbersAndStopsAtItsCapacity) {
  CrashTextBuffer<64> t;
  // The second argument is a minimum width: 0xABC is padded to eight digits, while a width of 1
  // does not shorten e06d7363. The third switches to lower-case digits.
  t.AppendHex(0xABC, 8)
      .Append(" ")
      .AppendHex(0xe06d7363, 1, false)
      .Append(" ")
      .AppendDecimal(-42)
      .Append(" ")
      .AppendTwoDigits(7);
  EXPECT_STREQ(t.c_str(), "00000ABC e06d7363 -42 07");
  EXPECT_FALSE(t.truncated());
  // The capacity includes the terminating zero, so 8 leaves room for seven characters and the rest
  // is dropped.
  CrashTextBuffer<8> small;
  small.Append("0123456789");
  EXPECT_STREQ(small.c_str(), "0123456");
  EXPECT_TRUE(small.truncated());
}

TEST(CrashReport, ParseHexString) {
  struct Case {
    const char* text;
    bool ok;
    std::uint32_t value;
  };
  // An empty text counts as zero. Nine digits such as 100000000 need 33 bits and are refused, as
  // are a leading blank and a 0x prefix.
  const Case cases[] = {{"", true, 0},      {"0001", true, 1}, {"00401000", true, 0x401000},   {"aBcD", true, 0xABCD},
                        {"12G4", false, 0}, {" 12", false, 0}, {"FFFFFFFF", true, 0xFFFFFFFF}, {"100000000", false, 0},
                        {"0x10", false, 0}};
  for (const Case& c : cases) {
    std::uint32_t value = 0;
    EXPECT_EQ(ParseHexString(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace Orvo
