#pragma once

// The game's growable little-endian byte buffer: progress files and task
// states are assembled in one and read back from one. An int32 is four bytes,
// least significant first; a string is an int32 byte count and its bytes.
//
// Reading never leaves the data: a read that would pass the end yields zero
// or an empty string and sets a sticky failure flag, and stored counts larger
// than what remains are capped. Readers of damaged files test Failed() and
// stop. A write that a non-growable buffer has no room for is dropped, sets
// the flag too, and every later write is dropped with it.

#include <cstdint>
#include <memory>
#include <string>

namespace Orvo {

class ByteBuffer {
 public:
  ByteBuffer() = default;
  ~ByteBuffer();
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;

  // Position 0; with a capacity above 0 allocates it (first byte 0).
  void InitForWriting(int32_t capacity, bool growable);
  // Wraps bytes the caller keeps alive and owns. The buffer never writes
  // into them: a write to a growable one copies them first.
  void InitForReading(const void* data, int32_t size, bool growable);
  void FreeData();

  // Appends count bytes; with terminate a 0 byte follows that the length
  // does not count. Returns the length.
  int32_t WriteBytes(const void* source, int32_t count, bool terminate);
  void WriteByte(uint8_t value);
  void WriteInt32(int32_t value);
  void WriteString(const std::string& value);

  // Each returns false (and sets the failure flag) when the data ends first.
  bool ReadBytes(void* destination, int32_t count);
  bool ReadByte(uint8_t* value);
  bool ReadInt32(int32_t* value);
  bool ReadString(std::string* value);
  // An item count of a list whose items take at least bytesPerItem bytes
  // each: a negative count reads as 0, and one larger than the remaining
  // bytes can hold is capped; both set the failure flag.
  bool ReadCount(int32_t* count, int32_t bytesPerItem);

  bool Failed() const { return mFailed; }
  const uint8_t* GetData() const { return mData; }
  // Writing: the length; reading: the offset of the next byte.
  int32_t GetPosition() const { return mPosition; }
  // Writing: bytes allocated; reading: the size of the data.
  int32_t GetCapacity() const { return mCapacity; }
  int32_t GetRemaining() const { return mCapacity - mPosition; }
  bool OwnsData() const { return mOwned != nullptr; }
  bool IsGrowable() const { return mGrowable; }

 private:
  // Makes room for n more bytes at the position; false when there is none.
  bool Reserve(int32_t n);
  // False (and the flag) unless n bytes remain to be read.
  bool CanRead(int32_t n);

  std::unique_ptr<uint8_t[]> mOwned;
  const uint8_t* mData = nullptr;  // mOwned, or the caller's bytes
  int32_t mPosition = 0;
  int32_t mCapacity = 0;
  bool mGrowable = false;
  bool mFailed = false;
};

}  // namespace Orvo
