#pragma once

// Fatal signals: the machine's side of the crash reporter.
//
// A fatal signal (segmentation fault, bus error, illegal instruction,
// arithmetic fault, trap, abort) runs one callback on an alternate stack with
// what the signal context holds: the faulting address, the registers and the
// thread. Everything here that the callback may call is async-signal-safe or,
// for the stack walk and the module look-up, as close to it as the C library
// allows (both read loader data without allocating).

#include <cstddef>
#include <cstdint>

namespace platform {

struct FatalSignalInfo {
  int signal = 0;
  int code = 0;                 // si_code
  std::uintptr_t faultAddress = 0;  // si_addr
  std::uint64_t threadId = 0;

  // Program counter, stack pointer and frame pointer of the faulting frame.
  std::uint64_t pc = 0;
  std::uint64_t sp = 0;
  std::uint64_t fp = 0;

  // The x86-64 register file, when the machine has one.
  bool hasX86Registers = false;
  std::uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0;
  std::uint64_t r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0;
  std::uint32_t cs = 0, ss = 0, ds = 0, es = 0, fs = 0, gs = 0;
  std::uint64_t flags = 0;
};

// What kind of fault a signal stands for, as far as the crash report tells it.
enum class FaultKind {
  Other,                 // not one of the kinds below (abort, a system call...)
  AccessViolation,
  StackOverflow,
  IllegalInstruction,
  PrivilegedInstruction,
  IntegerDivideByZero,
  IntegerOverflow,
  FloatDivideByZero,
  FloatOverflow,
  FloatUnderflow,
  FloatInexact,
  FloatInvalid,
  SubscriptOutOfRange,
  Misalignment,
  InPageError,
  Breakpoint,
  SingleStep,
};

FaultKind ClassifyFatalSignal(const FatalSignalInfo& info);

using FatalSignalCallback = void (*)(const FatalSignalInfo& info);

// Installs the callback for every fatal signal, on an alternate stack of the
// calling thread (other threads get theirs from EnsureSignalStack). Keeps the
// previous handlers for RestoreFatalSignalHandlers. Warms up the stack walker
// so that its first use inside a handler loads nothing.
void InstallFatalSignalHandlers(FatalSignalCallback callback);
void RestoreFatalSignalHandlers();
// Gives the calling thread an alternate signal stack when it has none, so
// that a stack overflow on it still reaches the callback.
void EnsureSignalStack();

// Ends the process with the signal's default action (after the callback ran).
[[noreturn]] void DieWithSignal(int signal);

// One frame of a stack walk: the program counter and the frame address (the
// canonical frame address for the unwinder, the saved frame pointer for the
// frame-pointer walk).
struct StackFrame {
  std::uint64_t pc = 0;
  std::uint64_t frame = 0;
};

// Walks the stack of the faulting thread with the compiler runtime's unwinder,
// starting at the faulting frame. Returns the number of frames stored; *endCode
// is the unwinder's final reason code. 0 frames when the faulting frame was
// not found on the walk.
std::size_t WalkStackUnwinder(const FatalSignalInfo& info, StackFrame* frames,
                              std::size_t maxFrames, int* endCode);

// Follows the saved frame pointers from the context's frame pointer. A frame
// is read only after it has proved aligned, above the previous one and
// readable.
std::size_t WalkStackFramePointer(const FatalSignalInfo& info, StackFrame* frames,
                                  std::size_t maxFrames);

// Copies n bytes from address to dest when all of them are readable; false,
// without faulting, when any is not. n at most 4096.
bool SafeReadMemory(std::uintptr_t address, void* dest, std::size_t n);

// The loaded module that holds an address: its file path (into pathBuffer),
// the 1-based index of its loadable segment that holds the address and the
// offset in that segment; the nearest exported symbol below the address when
// the loader knows one (a pointer into loader data, or null).
struct ModuleAddress {
  const char* symbolName = nullptr;
  std::uint64_t symbolAddress = 0;
  std::uint32_t segment = 0;
  std::uint64_t offset = 0;
};
bool LookupModuleAddress(std::uint64_t address, char* pathBuffer, std::size_t pathSize,
                         ModuleAddress* out);

}  // namespace platform
