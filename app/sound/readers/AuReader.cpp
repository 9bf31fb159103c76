/*
 * Reads a ".snd" sound: six header fields of four bytes, the numbers big-endian, then the samples
 * at the offset the header names. Encoding 1, mu-law, is expanded to 16-bit little-endian samples
 * through DecodeMuLaw; encoding 2 is passed on as 8-bit bytes unchanged. The format and size
 * checks come before the sample buffer is allocated.
 */
#include <algorithm>
#include <cstring>

#include "app/sound/readers/SoundReaders.h"

namespace Orvo {

namespace {

bool ReadBigU32(SoundByteStream& in, uint32_t& v) {
  uint8_t b[4];
  if (in.Read(b, 4) != 4) {
    return false;
  }
  v = (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) | (static_cast<uint32_t>(b[2]) << 8) |
      static_cast<uint32_t>(b[3]);
  return true;
}

}  // namespace

// The top bit gives the sign and is then set in c, so both signs share one table of segments. Each
// segment has 16 codes, and the step between codes doubles from 2 in the first to 256 in the last.
// 0xFF gives 0; 0x80 gives (40672 - 256 * 128) * 4 = 31616, and 0x00 the same value negative, so
// the result fits 16 bits.
int16_t DecodeMuLaw(uint8_t byte) {
  const int c = byte | 0x80;
  const int sign = byte >= 0x80 ? 1 : -1;
  int m = 0;
  if (c >= 240) {
    m = (255 - c) * 2;
  } else if (c >= 224) {
    m = (247 - c) * 4;
  } else if (c >= 208) {
    m = (235 - c) * 8;
  } else if (c >= 192) {
    m = (221 - c) * 16;
  } else if (c >= 176) {
    m = (206 - c) * 32;
  } else if (c >= 160) {
    m = 12192 - 64 * c;
  } else if (c >= 144) {
    m = 22368 - 128 * c;
  } else {
    // 129..143, and 128 (the loudest code) on the same segment.
    m = 40672 - 256 * c;
  }
  return static_cast<int16_t>(sign * m * 4);
}

bool ReadAuSound(SoundByteStream& in, DecodedSound& out) {
  char magic[4];
  uint32_t dataOffset = 0, dataSize = 0, encoding = 0, rate = 0, channels = 0;
  if (in.Read(magic, 4) != 4 || std::memcmp(magic, ".snd", 4) != 0 || !ReadBigU32(in, dataOffset) ||
      !ReadBigU32(in, dataSize) || !ReadBigU32(in, encoding) || !ReadBigU32(in, rate) || !ReadBigU32(in, channels)) {
    return false;
  }
  if (encoding != 1 && encoding != 2) {
    return false;
  }
  platform::PcmFormat format;
  // The cap keeps the cast from wrapping: 65537 channels would otherwise turn into 1.
  format.channels = static_cast<uint16_t>(std::min<uint32_t>(channels, 0xFFFF));
  format.samplesPerSecond = rate;
  format.bitsPerSample = encoding == 1 ? 16 : 8;
  if (channels > 2 || !format.IsPlayable()) {
    return false;
  }
  in.Seek(dataOffset, 0);
  // The header's size may claim more than the file holds (or all ones for
  // "unknown"): take what is there.
  const uint64_t count = std::min<uint64_t>(dataSize, static_cast<uint64_t>(in.Remaining()));
  // A header that declares no data at all passes and yields an empty sound.
  if (count == 0 && dataSize != 0) {
    return false;  // samples promised, none there
  }
  // Measures the decoded size, not the stored one: 1000 mu-law bytes count as 2000.
  if (count * format.bitsPerSample / 8 > kMaxDecodedSoundBytes) {
    return false;
  }
  std::vector<uint8_t> raw(static_cast<size_t>(count));
  const size_t got = in.Read(raw.data(), raw.size());
  raw.resize(got);
  out.format = format;
  if (encoding == 2) {
    out.bytes = std::move(raw);
  } else {
    out.bytes.resize(raw.size() * 2);
    for (size_t i = 0; i < raw.size(); ++i) {
      const uint16_t s = static_cast<uint16_t>(DecodeMuLaw(raw[i]));
      out.bytes[2 * i] = static_cast<uint8_t>(s & 0xFF);
      out.bytes[2 * i + 1] = static_cast<uint8_t>(s >> 8);
    }
  }
  // After a short read, out holds the samples that did arrive, but the result is false.
  return got == count;
}

}  // namespace Orvo
