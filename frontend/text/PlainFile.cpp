// Whole-file reading and exact writing of plain files (see PlainFile.h).

#include "frontend/text/PlainFile.h"

#include "platform/files/Paths.h"
#include "platform/files/RegularFile.h"

namespace Orvo {

std::FILE* OpenFileMode(const std::string& path, int mode) {
  const std::string native = platform::ToNativePath(path);
  switch (mode) {
    case 1:
      return platform::OpenRegularFileStream(native);
    case 2:
      return std::fopen(native.c_str(), "wb");
    case 3:
      // Only an existing regular file: "r+b" would wait on a FIFO.
      if (platform::KindOfFile(native) != platform::FileKind::kRegular) return nullptr;
      return std::fopen(native.c_str(), "r+b");
    default:
      return nullptr;
  }
}

bool WriteExact(std::FILE* file, const void* data, size_t elementSize, size_t count) {
  if (file == nullptr) return false;
  if (elementSize == 0 || count == 0) return true;
  return std::fwrite(data, elementSize, count, file) == count;
}

size_t ReadToEnd(std::FILE* file, uint8_t* buffer, size_t capacity) {
  if (file == nullptr || buffer == nullptr) return 0;
  size_t total = 0;
  while (total < capacity) {
    const size_t got = std::fread(buffer + total, 1, capacity - total, file);
    if (got == 0) break;
    total += got;
  }
  return total;
}

bool LoadedFile::Load() {
  Free();
  std::FILE* file = OpenFileMode(path, 1);
  if (file == nullptr) return false;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size <= 0 || static_cast<unsigned long>(size) > kMaxSize || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return false;
  }
  data.resize(static_cast<size_t>(size));
  // The file may have shrunk since its size was taken: keep what was read.
  data.resize(ReadToEnd(file, data.data(), data.size()));
  std::fclose(file);
  if (data.empty()) Free();
  return HasData();
}

void LoadedFile::Free() {
  data.clear();
  data.shrink_to_fit();
}

}  // namespace Orvo
