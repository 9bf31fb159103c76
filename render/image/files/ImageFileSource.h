#pragma once

// Where a reader takes its bytes from: a file opened through the pak-aware
// file layer, or a block of memory (tests and fuzzing decode from memory).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ImageLib {

class ImageFileSource {
 public:
  virtual ~ImageFileSource() = default;
  // Copies up to count bytes; fewer only at the end of the data.
  virtual size_t Read(void* buffer, size_t count) = 0;

  // A file for reading through the file layer, or null when it is missing.
  static std::unique_ptr<ImageFileSource> Open(const std::string& path);
};

class ImageMemorySource : public ImageFileSource {
 public:
  ImageMemorySource(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  size_t Read(void* buffer, size_t count) override;

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mPosition = 0;
};

// Reads the rest of the source into out. False when it holds more than
// kMaxImageFileBytes.
bool ReadAllBytes(ImageFileSource& source, std::vector<uint8_t>& out);

}  // namespace ImageLib
