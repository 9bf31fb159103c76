#pragma once

// Plain files read and written whole, outside the pak archive: the language
// choice, the players' profiles and the high scores. Paths are game paths
// (backslashes allowed) and reach the disk through platform::ToNativePath;
// no length limit applies to them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Orvo {

// 1 read ("rb"), 2 write from scratch ("wb"), 3 read and write ("r+b").
// Reading opens regular files only, so a FIFO or a device under the name
// reads as unreadable instead of stalling the program. Null for any other
// mode or when the file cannot be opened; close with std::fclose.
std::FILE* OpenFileMode(const std::string& path, int mode);

// True when all count elements of elementSize bytes were written.
bool WriteExact(std::FILE* file, const void* data, size_t elementSize, size_t count);

// Reads from the current position to the end of the file, at most capacity
// bytes (another program may make a shared file grow meanwhile); the number
// of bytes read.
size_t ReadToEnd(std::FILE* file, uint8_t* buffer, size_t capacity);

// One whole file in memory.
struct LoadedFile {
  // Larger files are refused: nothing read this way is more than a few
  // kilobytes, and a huge one is not ours.
  static constexpr size_t kMaxSize = 16u << 20;

  std::string path;
  std::vector<uint8_t> data;

  // Reads the file at path; false (and no data) when it cannot be opened,
  // is empty or too large.
  bool Load();
  void Free();
  bool HasData() const { return !data.empty(); }
};

}  // namespace Orvo
