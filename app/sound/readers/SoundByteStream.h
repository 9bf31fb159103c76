#pragma once

// The byte source the sound readers decode from: a file opened through the
// pak file layer, or bytes in memory (tests and fuzzing).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PakFile;

namespace Orvo {

class SoundByteStream {
 public:
  virtual ~SoundByteStream() = default;
  // Copies up to bytes bytes; returns how many it copied.
  virtual size_t Read(void* buffer, size_t bytes) = 0;
  // origin 0 from the start, 1 from the current position, 2 from the end;
  // the position is clamped to 0..Size().
  virtual bool Seek(int64_t offset, int origin) = 0;
  virtual int64_t Tell() = 0;
  virtual int64_t Size() const = 0;
  bool AtEnd() { return Tell() >= Size(); }
  int64_t Remaining() { return Size() - Tell(); }
};

class MemoryByteStream final : public SoundByteStream {
 public:
  // Not copied: the bytes must outlive the stream.
  MemoryByteStream(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  size_t Read(void* buffer, size_t bytes) override;
  bool Seek(int64_t offset, int origin) override;
  int64_t Tell() override { return static_cast<int64_t>(mPosition); }
  int64_t Size() const override { return static_cast<int64_t>(mSize); }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mPosition = 0;
};

// A file read through PakFileOpen (archive entry or loose file).
class PakByteStream final : public SoundByteStream {
 public:
  // Null when the file cannot be opened.
  static std::unique_ptr<PakByteStream> Open(const std::string& name);
  ~PakByteStream() override;
  PakByteStream(const PakByteStream&) = delete;
  PakByteStream& operator=(const PakByteStream&) = delete;

  size_t Read(void* buffer, size_t bytes) override;
  bool Seek(int64_t offset, int origin) override;
  int64_t Tell() override { return mPosition; }
  int64_t Size() const override { return mSize; }

 private:
  PakByteStream(PakFile* file, int64_t size) : mFile(file), mSize(size) {}
  PakFile* mFile;
  int64_t mSize;
  int64_t mPosition = 0;
};

}  // namespace Orvo
