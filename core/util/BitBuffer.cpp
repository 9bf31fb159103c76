#include "core/util/BitBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Orvo {

uint8_t& Buffer::ByteForWrite(int32_t pos) {
  // Writes normally start exactly at the end, so this appends one zero byte
  // at every byte boundary. After SetData the cursor may lie elsewhere; the
  // vector then grows to reach it rather than writing outside it.
  const size_t index = static_cast<size_t>(pos) / 8;
  if (index >= mData.size()) mData.resize(index + 1, 0);
  return mData[index];
}

void Buffer::AdvanceWrite(int32_t bits) {
  mWriteBitPos += bits;
  mDataBitLength = std::max(mDataBitLength, mWriteBitPos);
}

void Buffer::WriteBits(uint32_t value, int n) {
  for (int i = 0; i < n; ++i) {
    uint8_t& byte = ByteForWrite(mWriteBitPos);
    if (i < 32 && ((value >> i) & 1u)) byte = static_cast<uint8_t>(byte | (1u << (mWriteBitPos % 8)));
    AdvanceWrite(1);
  }
}

void Buffer::WriteByte(uint8_t b) {
  const int s = mWriteBitPos % 8;
  if (s == 0) {
    ByteForWrite(mWriteBitPos) = b;
  } else {
    uint8_t& low = ByteForWrite(mWriteBitPos);
    low = static_cast<uint8_t>(low | static_cast<uint8_t>(b << s));
    ByteForWrite(mWriteBitPos + 8) = static_cast<uint8_t>(b >> (8 - s));
  }
  AdvanceWrite(8);
}

void Buffer::WriteBool(bool v) { WriteByte(v ? 1 : 0); }

void Buffer::WriteShort(uint16_t v) {
  WriteByte(static_cast<uint8_t>(v & 0xFF));
  WriteByte(static_cast<uint8_t>(v >> 8));
}

void Buffer::WriteLong(uint32_t v) {
  for (int i = 0; i < 4; ++i) WriteByte(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

void Buffer::WriteString(const std::string& s) {
  // The length is read back as signed: longer strings are cut so that the
  // stored length always matches the bytes that follow.
  const size_t n = std::min(s.size(), kMaxStringLength);
  WriteShort(static_cast<uint16_t>(n));
  WriteBytes(s.data(), n);
}

void Buffer::WriteBytes(const void* data, size_t n) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) WriteByte(bytes[i]);
}

int32_t Buffer::ReadBits(int n, bool isSigned) {
  n = std::clamp(n, 0, 32);
  uint32_t result = 0;
  bool lastBit = false;
  for (int i = 0; i < n; ++i) {
    const size_t index = static_cast<size_t>(mReadBitPos) / 8;
    if (index >= mData.size()) break;
    lastBit = ((mData[index] >> (mReadBitPos % 8)) & 1u) != 0;
    if (lastBit) result |= 1u << i;
    ++mReadBitPos;
  }
  if (isSigned && lastBit && n < 32) result |= ~((1u << n) - 1u);
  return static_cast<int32_t>(result);
}

uint8_t Buffer::ReadByte() {
  const int32_t p = mReadBitPos;
  if (static_cast<size_t>(p + 7) / 8 >= mData.size()) return 0;
  const size_t index = static_cast<size_t>(p) / 8;
  const int s = p % 8;
  uint8_t b = mData[index];
  if (s != 0) b = static_cast<uint8_t>((mData[index] >> s) | (mData[index + 1] << (8 - s)));
  mReadBitPos += 8;
  return b;
}

bool Buffer::ReadBool() { return ReadByte() != 0; }

uint16_t Buffer::ReadShort() {
  const uint16_t low = ReadByte();
  const uint16_t high = ReadByte();
  return static_cast<uint16_t>(low | (high << 8));
}

int32_t Buffer::ReadLong() {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(ReadByte()) << (8 * i);
  return static_cast<int32_t>(v);
}

std::string Buffer::ReadString() {
  const int16_t length = static_cast<int16_t>(ReadShort());
  if (length <= 0) return std::string();
  std::string s(static_cast<size_t>(length), '\0');
  for (char& c : s) c = static_cast<char>(ReadByte());
  return s;
}

void Buffer::ReadBytes(size_t n, void* destination) {
  uint8_t* out = static_cast<uint8_t*>(destination);
  for (size_t i = 0; i < n; ++i) out[i] = ReadByte();
}

void Buffer::SetData(const void* data, size_t n) {
  // The bit count is 32-bit; a larger block keeps what it can count.
  n = std::min(n, static_cast<size_t>(std::numeric_limits<int32_t>::max() / 8));
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  mData.assign(bytes, bytes + n);
  mDataBitLength = static_cast<int32_t>(n * 8);
}

void Buffer::Clear() {
  mData.clear();
  mDataBitLength = 0;
  mReadBitPos = 0;
  mWriteBitPos = 0;
}

}  // namespace Orvo
