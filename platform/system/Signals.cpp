/*
 * Catches fatal signals, gathers the registers into a FatalSignalInfo, passes it to one callback
 * and then lets the process die of the same signal. InstallFatalSignalHandlers prepares beforehand
 * what is risky inside a handler: the signal stack, the probe pipe and the first use of the
 * unwinder and loader. The stack walkers and LookupModuleAddress turn the gathered addresses into
 * frames and modules, with SafeReadMemory for reads that might fault. The first thread to crash
 * owns the report and never gives it up, since Handler ends in DieWithSignal.
 */
#include "platform/system/Signals.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <atomic>
#include <cstring>
#include <iterator>

namespace platform {
namespace {

// gPrevious runs parallel to this list, index by index.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT, SIGSYS};
constexpr std::size_t kSignalStackSize = 256 * 1024;
// A segmentation fault this close to the stack pointer is taken as the stack
// running into its guard page.
constexpr std::uint64_t kStackOverflowReach = 64 * 1024;

struct sigaction gPrevious[std::size(kFatalSignals)];
bool gInstalled = false;
FatalSignalCallback gCallback = nullptr;
// Thread id of the thread that reports; other threads that crash meanwhile wait.
std::atomic<long> gReportingThread{0};
// Read end first, write end second; -1 means not open. SafeReadMemory opens it on demand if the
// installation did not.
int gProbePipe[2] = {-1, -1};

long ThreadId() { return static_cast<long>(syscall(SYS_gettid)); }

// A null context, or a processor other than the two below, leaves the register fields as they
// were. Only x86-64 sets hasX86Registers; the other branch fills just pc, sp and fp.
void FillContext(FatalSignalInfo& info, void* context) {
  auto* uc = static_cast<ucontext_t*>(context);
  if (uc == nullptr) return;
#if defined(__x86_64__)
  const greg_t* g = uc->uc_mcontext.gregs;
  info.hasX86Registers = true;
  info.pc = static_cast<std::uint64_t>(g[REG_RIP]);
  info.sp = static_cast<std::uint64_t>(g[REG_RSP]);
  info.fp = static_cast<std::uint64_t>(g[REG_RBP]);
  info.rax = static_cast<std::uint64_t>(g[REG_RAX]);
  info.rbx = static_cast<std::uint64_t>(g[REG_RBX]);
  info.rcx = static_cast<std::uint64_t>(g[REG_RCX]);
  info.rdx = static_cast<std::uint64_t>(g[REG_RDX]);
  info.rsi = static_cast<std::uint64_t>(g[REG_RSI]);
  info.rdi = static_cast<std::uint64_t>(g[REG_RDI]);
  info.r8 = static_cast<std::uint64_t>(g[REG_R8]);
  info.r9 = static_cast<std::uint64_t>(g[REG_R9]);
  info.r10 = static_cast<std::uint64_t>(g[REG_R10]);
  info.r11 = static_cast<std::uint64_t>(g[REG_R11]);
  info.r12 = static_cast<std::uint64_t>(g[REG_R12]);
  info.r13 = static_cast<std::uint64_t>(g[REG_R13]);
  info.r14 = static_cast<std::uint64_t>(g[REG_R14]);
  info.r15 = static_cast<std::uint64_t>(g[REG_R15]);
  info.flags = static_cast<std::uint64_t>(g[REG_EFL]);
  // The kernel packs cs, gs, fs and ss into one word; ds and es are the
  // process's own and do not change in 64-bit user mode.
  const auto segs = static_cast<std::uint64_t>(g[REG_CSGSFS]);
  info.cs = static_cast<std::uint32_t>(segs & 0xFFFF);
  info.gs = static_cast<std::uint32_t>((segs >> 16) & 0xFFFF);
  info.fs = static_cast<std::uint32_t>((segs >> 32) & 0xFFFF);
  info.ss = static_cast<std::uint32_t>((segs >> 48) & 0xFFFF);
  std::uint16_t ds = 0, es = 0;
  asm volatile("mov %%ds, %0" : "=r"(ds));
  asm volatile("mov %%es, %0" : "=r"(es));
  info.ds = ds;
  info.es = es;
#elif defined(__aarch64__)
  info.pc = uc->uc_mcontext.pc;
  info.sp = uc->uc_mcontext.sp;
  info.fp = uc->uc_mcontext.regs[29];
#endif
}

void Handler(int signal, siginfo_t* si, void* context) {
  const long self = ThreadId();
  long expected = 0;
  // On failure, expected receives the id of the thread already reporting, which tells a fault
  // inside the report from a crash elsewhere. No thread has id 0, so 0 can stand for nobody.
  if (!gReportingThread.compare_exchange_strong(expected, self)) {
    if (expected == self) DieWithSignal(signal);  // a fault while reporting
    // Another thread is reporting: wait for it to end the process.
    for (;;) pause();
  }
  FatalSignalInfo info;
  info.signal = signal;
  if (si != nullptr) {
    info.code = si->si_code;
    info.faultAddress = reinterpret_cast<std::uintptr_t>(si->si_addr);
  }
  info.threadId = static_cast<std::uint64_t>(self);
  FillContext(info, context);
  if (gCallback != nullptr) gCallback(info);
  DieWithSignal(signal);
}

// Returning _URC_NO_REASON keeps the trace going, so the warm-up walks the whole stack instead of
// stopping at its first frame.
_Unwind_Reason_Code WarmUpTrace(_Unwind_Context*, void*) { return _URC_NO_REASON; }

// Carries the state of one walk through the unwinder's void pointer. Until found is set, frames
// are passed over; count never exceeds max.
struct UnwindWalk {
  std::uint64_t target = 0;
  StackFrame* frames = nullptr;
  std::size_t max = 0;
  std::size_t count = 0;
  bool found = false;
};

// Called once per frame, innermost first. Recording starts at the frame whose address equals the
// target, the interrupted instruction; if that never turns up, nothing is recorded.
_Unwind_Reason_Code CollectFrame(_Unwind_Context* context, void* arg) {
  auto* walk = static_cast<UnwindWalk*>(arg);
  int beforeInsn = 0;
  const auto ip = static_cast<std::uint64_t>(_Unwind_GetIPInfo(context, &beforeInsn));
  if (!walk->found) {
    // Skip the handler's own frames and the signal trampoline.
    if (ip != walk->target) return _URC_NO_REASON;
    walk->found = true;
  }
  if (ip == 0) return _URC_NO_REASON;  // the end of the chain
  if (walk->count >= walk->max) return _URC_NORMAL_STOP;
  walk->frames[walk->count].pc = ip;
  walk->frames[walk->count].frame = static_cast<std::uint64_t>(_Unwind_GetCFA(context));
  ++walk->count;
  return _URC_NO_REASON;
}

}  // namespace

FaultKind ClassifyFatalSignal(const FatalSignalInfo& info) {
  switch (info.signal) {
    case SIGSEGV: {
      const std::uint64_t a = info.faultAddress;
      // Takes the smaller from the larger, so the unsigned difference cannot wrap. With sp
      // 0x7ffc00001800 and a fault at 0x7ffc00001000 the distance is 0x800, under the 0x10000
      // limit: a stack overflow. A fault at address 0 always counts as an access violation.
      const std::uint64_t distance = a > info.sp ? a - info.sp : info.sp - a;
      if (a != 0 && info.sp != 0 && distance < kStackOverflowReach) return FaultKind::StackOverflow;
      return FaultKind::AccessViolation;
    }
    case SIGBUS:
      return info.code == BUS_ADRALN ? FaultKind::Misalignment : FaultKind::InPageError;
    case SIGILL:
      if (info.code == ILL_PRVOPC || info.code == ILL_PRVREG) return FaultKind::PrivilegedInstruction;
      return FaultKind::IllegalInstruction;
    case SIGFPE:
      switch (info.code) {
        case FPE_INTDIV: return FaultKind::IntegerDivideByZero;
        case FPE_INTOVF: return FaultKind::IntegerOverflow;
        case FPE_FLTDIV: return FaultKind::FloatDivideByZero;
        case FPE_FLTOVF: return FaultKind::FloatOverflow;
        case FPE_FLTUND: return FaultKind::FloatUnderflow;
        case FPE_FLTRES: return FaultKind::FloatInexact;
        case FPE_FLTINV: return FaultKind::FloatInvalid;
        case FPE_FLTSUB: return FaultKind::SubscriptOutOfRange;
        default: return FaultKind::Other;
      }
    case SIGTRAP:
      return info.code == TRAP_TRACE ? FaultKind::SingleStep : FaultKind::Breakpoint;
    default:
      return FaultKind::Other;
  }
}

// A signal stack belongs to one thread, so each thread that should survive its own stack overflow
// long enough to report it must call this itself. Without one, the handler would have to run on
// the very stack that is exhausted. A second call finds the large enough stack and returns.
void EnsureSignalStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) &&
      current.ss_size >= kSignalStackSize) {
    return;
  }
  void* memory = mmap(nullptr, kSignalStackSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return;
  stack_t stack{};
  stack.ss_sp = memory;
  stack.ss_size = kSignalStackSize;
  stack.ss_flags = 0;
  if (sigaltstack(&stack, nullptr) != 0) munmap(memory, kSignalStackSize);
  // The stack stays for the thread's lifetime; the kernel keeps no count of it.
}

void InstallFatalSignalHandlers(FatalSignalCallback callback) {
  // Set before the handlers go in, so that a signal arriving at once already finds it.
  gCallback = callback;
  EnsureSignalStack();
  if (gProbePipe[0] < 0 && pipe2(gProbePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    gProbePipe[0] = gProbePipe[1] = -1;
  }
  // The first unwinder and loader calls may load and allocate: make them now.
  _Unwind_Backtrace(WarmUpTrace, nullptr);
  Dl_info dl{};
  dladdr(reinterpret_cast<void*>(&InstallFatalSignalHandlers), &dl);

  struct sigaction action {};
  action.sa_sigaction = Handler;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // No other signal is blocked while the handler runs, so a different fatal signal raised during
  // the report enters Handler again and ends the process there.
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    // Only the first installation saves the old actions. Saving them again would store Handler
    // itself, and RestoreFatalSignalHandlers would then put that back.
    sigaction(kFatalSignals[i], &action, gInstalled ? nullptr : &gPrevious[i]);
  }
  gInstalled = true;
}

void RestoreFatalSignalHandlers() {
  if (!gInstalled) return;
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    sigaction(kFatalSignals[i], &gPrevious[i], nullptr);
  }
  gInstalled = false;
  gCallback = nullptr;
}

// Ends the process by the signal's default action, so that the parent sees the true cause of
// death.
void DieWithSignal(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  // The kernel blocks a signal while its handler runs; without this, raise would only leave it
  // pending.
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  // Reached only if raise did not end the process; SIGSEGV (11) would give status 139.
  _exit(128 + signal);
}

// Works only from within the signal handler's call chain, because it unwinds the current stack and
// looks for info.pc on it. endCode may be null; otherwise it gets the unwinder's own result.
std::size_t WalkStackUnwinder(const FatalSignalInfo& info, StackFrame* frames,
                              std::size_t maxFrames, int* endCode) {
  UnwindWalk walk;
  walk.target = info.pc;
  walk.frames = frames;
  walk.max = maxFrames;
  const _Unwind_Reason_Code code = _Unwind_Backtrace(CollectFrame, &walk);
  if (endCode != nullptr) *endCode = static_cast<int>(code);
  return walk.count;
}

// Follows the chain of saved frame pointers: the word at frame is the caller's frame pointer, the
// next one the return address. The first entry comes from the registers alone, so a useless fp
// still yields one frame. Code built without frame pointers cuts the chain short.
std::size_t WalkStackFramePointer(const FatalSignalInfo& info, StackFrame* frames,
                                  std::size_t maxFrames) {
  std::uint64_t pc = info.pc;
  std::uint64_t frame = info.fp;
  std::uint64_t below = 0;
  std::size_t count = 0;
  while (count < maxFrames && pc != 0) {
    frames[count].pc = pc;
    frames[count].frame = frame;
    ++count;
    std::uint64_t words[2];
    // Callers lie at higher addresses, so each frame must be above the last. This ends a damaged
    // chain that loops or runs backwards.
    if (frame % sizeof(void*) != 0 || frame <= below ||
        !SafeReadMemory(static_cast<std::uintptr_t>(frame), words, sizeof words)) {
      break;
    }
    below = frame;
    frame = words[0];
    pc = words[1];
    if (frame % sizeof(void*) != 0 || frame <= below) break;
  }
  return count;
}

bool SafeReadMemory(std::uintptr_t address, void* dest, std::size_t n) {
  if (n == 0) return true;
  // Up to 4096 bytes fit an empty pipe in one piece, so the write need not wait for a reader.
  if (n > 4096 || address == 0) return false;
  if (gProbePipe[0] < 0 && pipe2(gProbePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    gProbePipe[0] = gProbePipe[1] = -1;
    return false;
  }
  // The kernel checks the source of a write: an unreadable byte fails with
  // EFAULT instead of faulting here.
  const ssize_t written = write(gProbePipe[1], reinterpret_cast<const void*>(address), n);
  if (written < 0) return false;
  // Takes out all that was written, even after a short write, so the pipe is empty for the next
  // call. All calls share this one pipe and must not overlap.
  const ssize_t got = read(gProbePipe[0], dest, static_cast<std::size_t>(written));
  return written == static_cast<ssize_t>(n) && got == written;
}

// Finds the module, the nearest symbol and the loadable segment for an address. False can still
// come with the path and symbol filled in, when only the segment search failed. A path longer than
// the buffer is cut.
bool LookupModuleAddress(std::uint64_t address, char* pathBuffer, std::size_t pathSize,
                         ModuleAddress* out) {
  if (pathSize > 0) pathBuffer[0] = '\0';
  *out = ModuleAddress{};
  Dl_info dl{};
  if (dladdr(reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), &dl) == 0 ||
      dl.dli_fbase == nullptr) {
    return false;
  }
  if (dl.dli_fname != nullptr && pathSize > 0) {
    std::size_t i = 0;
    for (; dl.dli_fname[i] != '\0' && i + 1 < pathSize; ++i) pathBuffer[i] = dl.dli_fname[i];
    pathBuffer[i] = '\0';
  }
  if (dl.dli_sname != nullptr && dl.dli_saddr != nullptr) {
    out->symbolName = dl.dli_sname;
    out->symbolAddress = reinterpret_cast<std::uintptr_t>(dl.dli_saddr);
  }
  // The program headers sit in memory with the module; the loadable segments
  // play the part of sections.
  const auto base = reinterpret_cast<std::uintptr_t>(dl.dli_fbase);
  ElfW(Ehdr) header;
  // The limit of 64 headers matches the array below and keeps the second read, 64 x 56 = 3584
  // bytes on 64-bit systems, within what SafeReadMemory accepts.
  if (!SafeReadMemory(base, &header, sizeof header) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phnum > 64) {
    return false;
  }
  ElfW(Phdr) segments[64];
  if (!SafeReadMemory(base + header.e_phoff, segments, sizeof(ElfW(Phdr)) * header.e_phnum)) {
    return false;
  }
  std::uint64_t lowest = ~std::uint64_t{0};
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    if (segments[i].p_type == PT_LOAD && segments[i].p_vaddr < lowest) lowest = segments[i].p_vaddr;
  }
  if (lowest == ~std::uint64_t{0}) return false;
  // The bias is how far the module was moved from its linked addresses. A program linked at
  // 0x400000 and loaded there has bias 0; a shared library linked at 0 has its load address as
  // bias. The mask rounds down to the page, where the mapping starts.
  const std::uint64_t bias = base - (lowest & ~std::uint64_t{0xFFF});
  const std::uint64_t rva = address - bias;
  std::uint32_t index = 0;
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    if (segments[i].p_type != PT_LOAD) continue;
    // Counts loadable segments only, starting at 1, so the number differs from the position in the
    // header table.
    ++index;
    const std::uint64_t start = segments[i].p_vaddr;
    // Memory size exceeds file size where zero-filled data follows the stored bytes; the larger
    // one covers both.
    const std::uint64_t size = segments[i].p_memsz > segments[i].p_filesz ? segments[i].p_memsz
                                                                          : segments[i].p_filesz;
    if (rva >= start && rva <= start + size) {
      out->segment = index;
      out->offset = rva - start;
      return true;
    }
  }
  return false;
}

}  // namespace platform
