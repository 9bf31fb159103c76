// The byte buffer's growth rule (half again, before each write) and its
// bounded reads.
#include "scene/util/ByteBuffer.h"

#include <cstring>
#include <limits>

namespace Orvo {

ByteBuffer::~ByteBuffer() { FreeData(); }

void ByteBuffer::InitForWriting(int32_t capacity, bool growable) {
  FreeData();
  mPosition = 0;
  // With no capacity nothing is allocated here: a growable buffer gets its block from the first
  // write that needs one, a fixed one refuses any byte.
  mCapacity = capacity > 0 ? capacity : 0;
  mGrowable = growable;
  mFailed = false;
  if (mCapacity > 0) {
    mOwned = std::make_unique<uint8_t[]>(static_cast<size_t>(mCapacity));
    mOwned[0] = 0;
    mData = mOwned.get();
  }
}

// The data must not lie in this buffer's own block, because FreeData releases that block before
// the pointer is stored.
void ByteBuffer::InitForReading(const void* data, int32_t size, bool growable) {
  FreeData();
  mData = static_cast<const uint8_t*>(data);
  mPosition = 0;
  // Null data or a size of 0 or less counts as empty, so reading even one byte fails before the
  // pointer is used.
  mCapacity = data != nullptr && size > 0 ? size : 0;
  mGrowable = growable;
  mFailed = false;
}

void ByteBuffer::FreeData() {
  if (mOwned == nullptr) return;
  mOwned.reset();
  mData = nullptr;
}

bool ByteBuffer::Reserve(int32_t n) {
  // Summed in 64 bits so that a position near the int32 limit cannot overflow before the range
  // test.
  const int64_t end = static_cast<int64_t>(mPosition) + n;
  // After a dropped write the rest would be misplaced: nothing more goes in.
  if (mFailed || n < 0 || end > std::numeric_limits<int32_t>::max()) {
    mFailed = true;
    return false;
  }
  int64_t capacity = mCapacity;
  // At position 12 of 16, a growable buffer asked for 4 bytes has end 16 and grows to 16 * 3 / 2 =
  // 24. Where half again would pass the int32 limit, it grows to exactly end.
  if (mGrowable && end >= capacity) {
    // Growth also happens when the bytes would exactly fill the buffer.
    const int64_t grown = end * 3 / 2;
    if (grown > capacity) capacity = grown > std::numeric_limits<int32_t>::max() ? end : grown;
  }
  if (end > capacity) {
    mFailed = true;
    return false;
  }
  if (mOwned == nullptr && mData != nullptr && !mGrowable) {
    // Borrowed bytes are never written into; a growable buffer copies them.
    mFailed = true;
    return false;
  }
  // A null mOwned forces the copy of borrowed bytes even when they have room for the write. The
  // whole old capacity is copied, not just the part before the position, so bytes beyond the write
  // survive.
  if (capacity > 0 && (mOwned == nullptr || capacity != mCapacity)) {
    auto block = std::make_unique<uint8_t[]>(static_cast<size_t>(capacity));
    if (mData != nullptr && mCapacity > 0) std::memcpy(block.get(), mData, static_cast<size_t>(mCapacity));
    mOwned = std::move(block);
    mData = mOwned.get();
    mCapacity = static_cast<int32_t>(capacity);
  }
  return true;
}

int32_t ByteBuffer::WriteBytes(const void* source, int32_t count, bool terminate) {
  if (!Reserve(count)) return mPosition;
  if (count > 0) std::memcpy(mOwned.get() + mPosition, source, static_cast<size_t>(count));
  mPosition += count;
  // The 0 goes in only when a byte is left over; a full buffer gets none, and that does not count
  // as a failure.
  if (terminate && mPosition < mCapacity) mOwned[static_cast<size_t>(mPosition)] = 0;
  return mPosition;
}

void ByteBuffer::WriteByte(uint8_t value) { WriteBytes(&value, 1, false); }

void ByteBuffer::WriteInt32(int32_t value) {
  // Shifting the unsigned bits fixes the byte order whatever the host's own: 0x01020304 is stored
  // as 04 03 02 01.
  const uint32_t bits = static_cast<uint32_t>(value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                            static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
  WriteBytes(bytes, 4, false);
}

void ByteBuffer::WriteString(const std::string& value) {
  if (value.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    mFailed = true;
    return;
  }
  const int32_t count = static_cast<int32_t>(value.size());
  WriteInt32(count);
  WriteBytes(value.data(), count, false);
}

bool ByteBuffer::CanRead(int32_t n) {
  // Testing mFailed first makes one failure final: every later read fails too, even one that would
  // fit.
  if (mFailed || n < 0 || n > GetRemaining()) {
    mFailed = true;
    return false;
  }
  return true;
}

bool ByteBuffer::ReadBytes(void* destination, int32_t count) {
  if (!CanRead(count)) {
    // What the data still held is consumed: a later read cannot resync.
    mPosition = mCapacity;
    return false;
  }
  if (count > 0) std::memcpy(destination, mData + mPosition, static_cast<size_t>(count));
  mPosition += count;
  return true;
}

bool ByteBuffer::ReadByte(uint8_t* value) {
  *value = 0;
  return ReadBytes(value, 1);
}

bool ByteBuffer::ReadInt32(int32_t* value) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  const bool ok = ReadBytes(bytes, 4);
  *value = ok ? static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                     static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24)
              : 0;
  return ok;
}

bool ByteBuffer::ReadString(std::string* value) {
  value->clear();
  int32_t count = 0;
  if (!ReadInt32(&count)) return false;
  // The stored length is checked before anything is allocated: a count of 1000 with 5 bytes left,
  // or a negative one, leaves the string empty and the position at the end.
  if (!CanRead(count)) {
    mPosition = mCapacity;
    return false;
  }
  value->assign(reinterpret_cast<const char*>(mData + mPosition), static_cast<size_t>(count));
  mPosition += count;
  return true;
}

bool ByteBuffer::ReadCount(int32_t* count, int32_t bytesPerItem) {
  if (!ReadInt32(count)) return false;
  const int32_t perItem = bytesPerItem > 0 ? bytesPerItem : 1;
  // With 20 bytes left and 8 per item at most 2 items fit, so a stored count of 3 comes back as 2,
  // with false.
  const int32_t most = GetRemaining() / perItem;
  if (*count < 0 || *count > most) {
    *count = *count < 0 ? 0 : most;
    mFailed = true;
    return false;
  }
  return true;
}

}  // namespace Orvo
