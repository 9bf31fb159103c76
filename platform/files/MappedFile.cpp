#include "platform/files/MappedFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include "platform/files/RegularFile.h"

namespace platform {

MappedFile::~MappedFile() { Close(); }

bool MappedFile::Open(const std::string& nativePath) {
  Close();
  // A FIFO or device in the file's place is refused without waiting.
  int64_t fileSize = 0;
  int fd = OpenRegularFile(nativePath, &fileSize);
  if (fd < 0) return false;
  size_t size = static_cast<size_t>(fileSize);
  void* view = nullptr;
  if (size > 0) {
    view = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (view == MAP_FAILED) {
      ::close(fd);
      return false;
    }
  }
  // The mapping keeps its own reference to the file.
  ::close(fd);
  data_ = static_cast<const uint8_t*>(view);
  size_ = size;
  open_ = true;
  return true;
}

void MappedFile::Close() {
  if (data_ != nullptr) ::munmap(const_cast<uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  open_ = false;
}

}  // namespace platform
