/*
 * Turns a RIFF WAVE stream into raw PCM bytes by walking its chunks in file order. The "fmt ",
 * "dep " and "xor " chunks set up state or reject the file, and the first "data" chunk ends the
 * walk, so nothing behind it is read. Whatever is to affect the samples must therefore stand
 * before them. The small helpers report a short read as failure, and that fails the whole file.
 */
#include <cstring>

#include "app/sound/readers/SoundReaders.h"

namespace Orvo {

namespace {

bool ReadBytes(SoundByteStream& in, void* out, size_t n) { return in.Read(out, n) == n; }

bool ReadU16(SoundByteStream& in, uint16_t& v) {
  uint8_t b[2];
  if (!ReadBytes(in, b, 2)) {
    return false;
  }
  // Low byte first: 0x22, 0x56 gives 0x5622, which is 22050.
  v = static_cast<uint16_t>(b[0] | (b[1] << 8));
  return true;
}

bool ReadU32(SoundByteStream& in, uint32_t& v) {
  uint8_t b[4];
  if (!ReadBytes(in, b, 4)) {
    return false;
  }
  // The bytes are widened before the shift, since a top byte of 0x80 or more shifted by 24 would
  // not fit a signed int.
  v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
      (static_cast<uint32_t>(b[3]) << 24);
  return true;
}

bool ReadTag(SoundByteStream& in, const char* expected) {
  char tag[4];
  return ReadBytes(in, tag, 4) && std::memcmp(tag, expected, 4) == 0;
}

}  // namespace

bool ReadWavSound(SoundByteStream& in, const SourceTimeLookup& sourceTime, DecodedSound& out) {
  uint32_t riffSize = 0;
  if (!ReadTag(in, "RIFF") || !ReadU32(in, riffSize) || !ReadTag(in, "WAVE")) {
    return false;
  }
  platform::PcmFormat format;  // 1 channel, 22050, 16 bits until a "fmt " chunk says otherwise
  uint8_t scramble = 0;
  if (in.AtEnd()) {
    return false;
  }
  for (;;) {
    char tag[4] = {};
    uint32_t size = 0;
    in.Read(tag, 4);
    if (!ReadU32(in, size)) {
      return false;
    }
    // The seek at the loop's end counts from here, so a branch may read less than its chunk holds:
    // of an 18-byte "fmt " chunk 16 bytes are read and 2 skipped. An unknown tag is skipped whole.
    const int64_t chunkStart = in.Tell();
    if (std::memcmp(tag, "fmt ", 4) == 0) {
      uint16_t formatTag = 0, channels = 0, blockAlign = 0, bits = 0;
      uint32_t rate = 0, bytesPerSecond = 0;
      if (!ReadU16(in, formatTag) || !ReadU16(in, channels) || !ReadU32(in, rate) || !ReadU32(in, bytesPerSecond) ||
          !ReadU16(in, blockAlign) || !ReadU16(in, bits) || formatTag != 1) {
        return false;
      }
      format.channels = channels;
      format.samplesPerSecond = rate;
      format.bitsPerSample = bits;
    } else if (std::memcmp(tag, "dep ", 4) == 0) {
      uint16_t length = 0;
      if (!ReadU16(in, length)) {
        return false;
      }
      if (length > 255) {
        length = 255;
      }
      std::string name(length, '\0');
      uint32_t low = 0, high = 0;
      if (!ReadBytes(in, name.data(), length) || !ReadU32(in, low) || !ReadU32(in, high)) {
        return false;
      }
      // Without a lookup the time counts as 0, so only a stored time of 0 passes.
      const uint64_t now = sourceTime ? sourceTime(name) : 0;
      if (static_cast<uint32_t>(now) != low || static_cast<uint32_t>(now >> 32) != high) {
        return false;  // the source changed since this cache file was written
      }
    } else if (std::memcmp(tag, "xor ", 4) == 0) {
      if (!ReadBytes(in, &scramble, 1)) {
        return false;
      }
    } else if (std::memcmp(tag, "data", 4) == 0) {
      // Refuse before allocating what the file cannot hold.
      if (!format.IsPlayable() || size > in.Remaining() || size > kMaxDecodedSoundBytes) {
        return false;
      }
      out.format = format;
      out.bytes.resize(size);
      if (!ReadBytes(in, out.bytes.data(), size)) {
        return false;
      }
      if (scramble != 0) {
        for (uint8_t& b : out.bytes) {
          b ^= scramble;
        }
      }
      return true;
    }
    in.Seek(chunkStart + size, 0);
    if (in.AtEnd()) {
      return false;
    }
  }
}

}  // namespace Orvo
