// The process-wide settings the OpenGL system makes: libraries pinned so the
// leak check at exit can still name them, and freed memory kept for reuse so
// a frame's driver allocations do not fault in fresh pages every frame.

#include <dlfcn.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/system/ProcessMemory.h"

namespace Orvo::test {
namespace {

long ThreadPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// What a software driver does each frame: a megabyte in 64 KiB blocks,
// written, then freed from the top down.
void AllocateLikeAFrame() {
  constexpr size_t kBlock = 64 * 1024;
  std::vector<unsigned char*> blocks;
  for (int i = 0; i < 16; ++i) {
    auto* block = static_cast<unsigned char*>(std::malloc(kBlock));
    ASSERT_NE(block, nullptr);
    std::memset(block, i, kBlock);
    blocks.push_back(block);
  }
  volatile unsigned char seen = 0;
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
    seen = static_cast<unsigned char>(seen + (*it)[kBlock / 2]);
    std::free(*it);
  }
}

TEST(ProcessMemory, APinnedLibraryStaysLoadedPastItsLastClose) {
  // A library the test program does not link, so its last close is ours.
  constexpr const char* kLibrary = "libvorbisidec.so.1";
  void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  ASSERT_EQ(dlclose(handle), 0);
  ASSERT_EQ(dlopen(kLibrary, RTLD_NOW | RTLD_NOLOAD), nullptr)
      << kLibrary << " stays loaded without pinning: this test cannot see the difference";

  handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  EXPECT_GT(platform::PinLoadedLibraries(), 1u);
  ASSERT_EQ(dlclose(handle), 0);
  EXPECT_NE(dlopen(kLibrary, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(ProcessMemory, FreedMemoryIsReusedWithoutNewPageFaults) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer brings its own allocator, which these settings do not reach";
#endif
  platform::KeepFreedMemory();
  AllocateLikeAFrame();
  const long before = ThreadPageFaults();
  for (int frame = 0; frame < 4; ++frame) AllocateLikeAFrame();
  // Handed back to the system, each frame faulted its 256 pages in again.
  EXPECT_LT(ThreadPageFaults() - before, 16);
}

}  // namespace
}  // namespace Orvo::test
