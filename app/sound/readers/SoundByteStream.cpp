/*
 * Implements the memory and the pak file stream over one seek rule. Target turns an offset and
 * origin into a position within 0..size, and reads advance by what they copied, so size minus
 * position is never negative and can serve as the limit of the next read.
 */
#include "app/sound/readers/SoundByteStream.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/pak/PakFileApi.h"
#include "core/pak/PakWholeFile.h"

namespace Orvo {

namespace {

// With size 100 and position 40, an offset of 80 from the current position gives 100, and -30 from
// the end gives 70. An unknown origin keeps the position. A negative offset cannot overflow the
// sum, since base is at least 0.
int64_t Target(int64_t position, int64_t size, int64_t offset, int origin) {
  int64_t base = 0;
  if (origin == 1) {
    base = position;
  } else if (origin == 2) {
    base = size;
  } else if (origin != 0) {
    return position;
  }
  // Offsets come from file headers: keep the sum from overflowing.
  if (offset > 0 && base > INT64_MAX - offset) {
    return size;
  }
  return std::clamp<int64_t>(base + offset, 0, size);
}

}  // namespace

size_t MemoryByteStream::Read(void* buffer, size_t bytes) {
  const size_t n = std::min(bytes, mSize - mPosition);
  // An empty stream may have a null data pointer, which memcpy must not be given even for 0 bytes.
  if (n > 0) {
    std::memcpy(buffer, mData + mPosition, n);
  }
  mPosition += n;
  return n;
}

bool MemoryByteStream::Seek(int64_t offset, int origin) {
  mPosition = static_cast<size_t>(Target(static_cast<int64_t>(mPosition), static_cast<int64_t>(mSize), offset, origin));
  return true;
}

std::unique_ptr<PakByteStream> PakByteStream::Open(const std::string& name) {
  long size = 0;
  PakFile* file = PakFileOpenSized(name.c_str(), &size);
  if (file == nullptr) {
    return nullptr;
  }
  return std::unique_ptr<PakByteStream>(new PakByteStream(file, size));
}

PakByteStream::~PakByteStream() { PakFileClose(mFile); }

size_t PakByteStream::Read(void* buffer, size_t bytes) {
  const size_t n = std::min<size_t>(bytes, static_cast<size_t>(mSize - mPosition));
  const size_t got = n == 0 ? 0 : PakFileRead(buffer, 1, n, mFile);
  mPosition += static_cast<int64_t>(got);
  return got;
}

bool PakByteStream::Seek(int64_t offset, int origin) {
  const int64_t target = Target(mPosition, mSize, offset, origin);
  // The target must fit the long that PakFileSeek takes. mPosition changes after the file has
  // moved, so a failed seek leaves it as it was.
  if (target > LONG_MAX || PakFileSeek(mFile, static_cast<long>(target), 0) != 0) {
    return false;
  }
  mPosition = target;
  return true;
}

}  // namespace Orvo
