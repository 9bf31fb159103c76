#pragma once

// Buffer: a growable byte vector with bit-level write and read cursors. It
// carries the demo event stream (fields packed at bit granularity), the data
// blocks recorded with it and the demo file a crash report uploads. Numbers
// are little-endian and bits are stored least significant first: bit p lies
// in byte p / 8 at position p % 8.
//
// Reading never goes outside the stored bytes: missing bits read as 0, and a
// byte that is not all there reads as 0 without moving the cursor.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {

class Buffer {
 public:
  Buffer() = default;
  virtual ~Buffer() = default;

  // The low n bits of value (n up to 32), least significant first.
  void WriteBits(uint32_t value, int n);
  void WriteByte(uint8_t b);
  void WriteBool(bool v);
  void WriteShort(uint16_t v);
  void WriteLong(uint32_t v);
  // A 16-bit length, then the bytes; cut to kMaxStringLength bytes.
  void WriteString(const std::string& s);
  static constexpr size_t kMaxStringLength = 32767;
  void WriteBytes(const void* data, size_t n);

  // The next n bits (n up to 32); with isSigned, sign-extended from the last
  // bit read.
  int32_t ReadBits(int n, bool isSigned);
  uint8_t ReadByte();
  bool ReadBool();
  uint16_t ReadShort();
  int32_t ReadLong();
  // A signed 16-bit length, then that many bytes; a length of 0 or less
  // gives the empty string.
  std::string ReadString();
  void ReadBytes(size_t n, void* destination);

  // Replaces the bytes with a copy for reading; the cursors stay.
  void SetData(const void* data, size_t n);
  void Clear();
  void RewindRead() { mReadBitPos = 0; }
  // Null when there are no bytes.
  const uint8_t* GetData() const { return mData.empty() ? nullptr : mData.data(); }
  size_t GetDataLength() const { return (static_cast<size_t>(mDataBitLength) + 7) / 8; }
  bool AtEnd() const { return mReadBitPos >= mDataBitLength; }

  int32_t mDataBitLength = 0;
  int32_t mReadBitPos = 0;
  int32_t mWriteBitPos = 0;

 private:
  // The byte that holds bit pos, appended (zeroed) when it is not there yet.
  uint8_t& ByteForWrite(int32_t pos);
  void AdvanceWrite(int32_t bits);

  std::vector<uint8_t> mData;
};

}  // namespace Orvo
