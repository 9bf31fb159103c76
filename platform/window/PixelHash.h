#pragma once

// A quick 64-bit hash of pixel rows, for telling whether a picture is the one
// seen before: four independent lanes of multiply and rotate over 32-byte
// blocks, a few tenths of a millisecond for a whole frame. Not for storing:
// its values mean something only within one run.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

class PixelHash {
 public:
  // Adds a row of bytes; the salt (a row number, say) goes in with what is
  // left after the last whole block.
  void Add(const uint8_t* bytes, size_t size, uint64_t salt = 0) {
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
      uint64_t w[4];
      std::memcpy(w, bytes + i, 32);
      for (int k = 0; k < 4; ++k) mLanes[k] = Mix(mLanes[k], w[k]);
    }
    for (; i + 8 <= size; i += 8) {
      uint64_t w;
      std::memcpy(&w, bytes + i, 8);
      AddToNextLane(w);
    }
    uint64_t tail = salt;
    for (; i < size; ++i) tail = tail << 8 | bytes[i];
    AddToNextLane(tail);
  }

  uint64_t Value() const { return Mix(Mix(mLanes[0], mLanes[1]), Mix(mLanes[2], mLanes[3])); }

 private:
  static uint64_t Mix(uint64_t h, uint64_t w) {
    h ^= w * 0x9E3779B97F4A7C15ull;
    return ((h << 31) | (h >> 33)) * 0xC2B2AE3D27D4EB4Full;
  }
  void AddToNextLane(uint64_t w) {
    mLanes[mNextLane] = Mix(mLanes[mNextLane], w);
    mNextLane = (mNextLane + 1) & 3;
  }

  uint64_t mLanes[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x85EBCA77C2B2AE63ull};
  unsigned mNextLane = 0;
};

}  // namespace platform
