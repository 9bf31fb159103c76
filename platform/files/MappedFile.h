#pragma once

// A whole file mapped read-only into memory. The mapping stays valid while the
// object lives; the bytes are never copied.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the file at a native path. False when it cannot be opened or mapped.
  // An empty file opens with Size() 0 and Data() null.
  bool Open(const std::string& nativePath);
  void Close();

  bool IsOpen() const { return open_; }
  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  bool open_ = false;
};

}  // namespace platform
