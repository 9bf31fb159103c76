/*
 * Composes the text of a crash report from a fatal signal, using only fixed buffers.
 * BuildCrashReport sets the order of the sections: exception line, module and logical address,
 * stack walk, registers, versions and the application's own lines. CrashExceptionCode first
 * translates the signal to a Windows exception code, for which CrashExceptionName then finds the
 * wording. The header lines and both stack walks resolve addresses through LookUp. ParseHexString
 * stands apart from all this.
 */
#include "app/crash/CrashReport.h"

#include <csignal>
#include <initializer_list>

#include "app/crash/CrashServices.h"

namespace Orvo {
namespace {

struct ExceptionRow {
  std::uint32_t code;
  const char* name;
};

// Looked up in this order; the last row ends the table.
constexpr ExceptionRow kExceptionNames[] = {
    {0x40000005, "Segment Notification"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},
    {0x00000000, "Wait 0"},
    {0x00000080, "Abandoned Wait 0"},
    {0x000000C0, "User APC"},
    {0x00000102, "Timeout"},
    {0x00000103, "Pending"},
    {0x80000001, "Guard Page Violation"},
    {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
    {0xFFFFFFFF, nullptr},
};

// Bounds the frame arrays that both walks keep on the stack; frames beyond it do not appear in the
// report.
constexpr std::size_t kMaxFrames = 64;
constexpr const char* kEol = "\r\n";

// The file name part of a path.
const char* FileNameOf(const char* path) {
  // The result points into path. Without a separator it is the whole path, and after a trailing
  // one it is empty.
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\') name = p + 1;
  }
  return name;
}

// One resolved address. The path is stored inside, so each object takes over 1 KB of the handler's
// stack.
struct Logical {
  char path[1024];
  platform::ModuleAddress where;
  bool found;
};

// After a failed lookup segment and offset are zeroed, so the address prints as 0000:00000000 and
// callers need no special case.
void LookUp(std::uint64_t address, Logical& out) {
  out.found = platform::LookupModuleAddress(address, out.path, sizeof out.path, &out.where);
  if (!out.found) {
    out.where.segment = 0;
    out.where.offset = 0;
  }
}

// The widths are minimums: an offset of 0x123456789 prints all nine digits.
void AppendLogical(CrashText& text, const Logical& l) {
  text.AppendHex(l.where.segment, 4).Append(":").AppendHex(l.where.offset, 8);
}

// The unwinder walk: one blank between columns, symbols where the loader
// knows them, and the walker's end code in the last line.
bool AppendUnwinderWalk(const platform::FatalSignalInfo& info, CrashText& report) {
  platform::StackFrame frames[kMaxFrames];
  int endCode = 0;
  const std::size_t n = platform::WalkStackUnwinder(info, frames, kMaxFrames, &endCode);
  // Nothing has been appended yet, so the caller can run the frame-pointer walk without leaving
  // half a section behind.
  if (n == 0) return false;
  for (std::size_t i = 0; i < n; ++i) {
    Logical l;
    LookUp(frames[i].pc, l);
    report.AppendHex(frames[i].frame, 16).Append(" ").AppendHex(frames[i].pc, 16).Append(" ");
    // The comparison keeps the unsigned difference from wrapping. With a symbol at 0x1000 and a pc
    // of 0x1010 the column reads the name followed by "+10".
    if (l.where.symbolName != nullptr && frames[i].pc >= l.where.symbolAddress) {
      report.Append(l.where.symbolName).Append("+").AppendHex(frames[i].pc - l.where.symbolAddress, 1);
    } else {
      AppendLogical(report, l);
      report.Append(" ").Append(FileNameOf(l.path));
    }
    report.Append(kEol);
  }
  // Written after every walk that found a frame, whatever the end code is.
  report.Append("StackWalk failed (error ").AppendDecimal(endCode).Append(")").Append(kEol);
  return true;
}

// The frame-pointer walk: two blanks after each of the first two columns.
void AppendFramePointerWalk(const platform::FatalSignalInfo& info, CrashText& report) {
  platform::StackFrame frames[kMaxFrames];
  const std::size_t n = platform::WalkStackFramePointer(info, frames, kMaxFrames);
  for (std::size_t i = 0; i < n; ++i) {
    Logical l;
    LookUp(frames[i].pc, l);
    // The program counter comes first here, whereas the unwinder walk starts with the frame.
    report.AppendHex(frames[i].pc, 16).Append("  ").AppendHex(frames[i].frame, 16).Append("  ");
    AppendLogical(report, l);
    report.Append(" ").Append(FileNameOf(l.path)).Append(kEol);
  }
}

// One line of registers: each label (with the blanks before it) and the
// value in the given number of hex digits.
struct RegisterField {
  const char* label;
  std::uint64_t value;
};

// Values wider than digits are printed in full, since AppendHex only pads.
void AppendRegisterLine(CrashText& report, std::initializer_list<RegisterField> fields, int digits) {
  for (const RegisterField& f : fields) report.Append(f.label).AppendHex(f.value, digits);
  report.Append(kEol);
}

// Without x86 registers only the program counter, stack pointer and frame pointer are printed, as
// those fields are filled for other processors too.
void AppendRegisters(const platform::FatalSignalInfo& r, CrashText& report) {
  if (r.hasX86Registers) {
    AppendRegisterLine(report,
                       {{"RAX:", r.rax}, {" RBX:", r.rbx}, {" RCX:", r.rcx},
                        {" RDX:", r.rdx}, {" RSI:", r.rsi}, {" RDI:", r.rdi}},
                       16);
    AppendRegisterLine(report,
                       {{"R8:", r.r8}, {" R9:", r.r9}, {" R10:", r.r10}, {" R11:", r.r11},
                        {" R12:", r.r12}, {" R13:", r.r13}, {" R14:", r.r14}, {" R15:", r.r15}},
                       16);
    AppendRegisterLine(report, {{"RIP:", r.pc}, {" RSP:", r.sp}, {"  RBP:", r.fp}}, 16);
    AppendRegisterLine(report,
                       {{"CS:", r.cs}, {" SS:", r.ss}, {" DS:", r.ds}, {" ES:", r.es},
                        {" FS:", r.fs}, {" GS:", r.gs}},
                       4);
    AppendRegisterLine(report, {{"Flags:", r.flags}}, 8);
  } else {
    AppendRegisterLine(report, {{"PC:", r.pc}, {" SP:", r.sp}, {"  FP:", r.fp}}, 16);
  }
}

}  // namespace

// The search stops at the 0xFFFFFFFF row before comparing it, so that code gives null like an
// unlisted one.
const char* CrashExceptionName(std::uint32_t code) {
  for (const ExceptionRow* row = kExceptionNames; row->code != 0xFFFFFFFF; ++row) {
    if (row->code == code) return row->name;
  }
  return nullptr;
}

// A signal of kind Other keeps its own number. Signal numbers lie above 0 and below 0x80, so they
// match no named row: signal 6 is reported as "Unknown exception: (code 0x6)".
std::uint32_t CrashExceptionCode(const platform::FatalSignalInfo& info) {
  using platform::FaultKind;
  switch (platform::ClassifyFatalSignal(info)) {
    case FaultKind::AccessViolation: return 0xC0000005;
    case FaultKind::StackOverflow: return 0xC00000FD;
    case FaultKind::IllegalInstruction: return 0xC000001D;
    case FaultKind::PrivilegedInstruction: return 0xC0000096;
    case FaultKind::IntegerDivideByZero: return 0xC0000094;
    case FaultKind::IntegerOverflow: return 0xC0000095;
    case FaultKind::FloatDivideByZero: return 0xC000008E;
    case FaultKind::FloatOverflow: return 0xC0000091;
    case FaultKind::FloatUnderflow: return 0xC0000093;
    case FaultKind::FloatInexact: return 0xC000008F;
    case FaultKind::FloatInvalid: return 0xC0000090;
    case FaultKind::SubscriptOutOfRange: return 0xC000008C;
    case FaultKind::Misalignment: return 0x80000002;
    case FaultKind::InPageError: return 0xC0000006;
    case FaultKind::Breakpoint: return 0x80000003;
    case FaultKind::SingleStep: return 0x80000004;
    case FaultKind::Other: break;
  }
  return static_cast<std::uint32_t>(info.signal);
}

void BuildCrashReport(const platform::FatalSignalInfo& info, const CrashReportEnvironment& env, bool useUnwinder,
                      CrashText& report, CrashText& title) {
  report.Clear();
  title.Clear();
  const std::uint32_t code = CrashExceptionCode(info);
  const char* name = CrashExceptionName(code);
  // An access violation starts the line with "Exception: Access Violation (code 0xc0000005"; the
  // closing parenthesis is added below for both forms.
  if (name != nullptr) {
    report.Append("Exception: ").Append(name).Append(" (code 0x").AppendHex(code, 1, false);
  } else {
    report.Append("Unknown exception: (code 0x").AppendHex(code, 1, false);
  }
  report.Append(") at address ").AppendHex(info.pc, 16).Append(" in thread ").AppendHex(info.threadId, 1).Append(kEol);

  Logical faulting;
  LookUp(info.pc, faulting);
  report.Append("Module: ").Append(faulting.found ? FileNameOf(faulting.path) : "").Append(kEol);
  report.Append("Logical Address: ");
  AppendLogical(report, faulting);
  report.Append(kEol).Append(kEol);
  title.Append("Exception at ");
  AppendLogical(title, faulting);

  // The frame-pointer walk runs when the unwinder is not wanted or returned false, so just one of
  // the two walks ends up in the report.
  if (!useUnwinder || !AppendUnwinderWalk(info, report)) AppendFramePointerWalk(info, report);
  report.Append(kEol);

  AppendRegisters(info, report);
  report.Append(kEol);

  report.Append("System Ver: ").Append(env.systemVersion).Append(kEol);
  if (env.app != nullptr) {
    if (env.mediaVersion != nullptr && *env.mediaVersion != '\0') {
      report.Append("SDL Ver: ").Append(env.mediaVersion).Append(kEol);
    }
    // Collected separately so that the blank line before it appears only when the application
    // wrote something; at most 4095 characters are kept.
    CrashTextBuffer<4096> appInfo;
    env.app->BuildCrashInfo(appInfo);
    if (!appInfo.empty()) report.Append(kEol).Append(appInfo.view());
  }
}

// Builds the number digit by digit, so "1aF" goes through 0x1 and 0x1A to 0x1AF. value is left
// untouched when the result is false.
bool ParseHexString(std::string_view text, std::uint32_t& value) {
  std::uint32_t result = 0;
  for (char c : text) {
    std::uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else {
      return false;
    }
    // Tested before the shift, which would push the top digit out. "FFFFFFFF" passes, as
    // 0x0FFFFFFF is not above the limit, while the ninth digit of "100000000" is refused; leading
    // zeros do not count.
    if (result > 0x0FFFFFFFu) return false;  // more than 32 bits
    result = (result << 4) | digit;
  }
  value = result;
  return true;
}

}  // namespace Orvo
