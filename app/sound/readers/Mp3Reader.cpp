/*
 * Decodes a whole MP3 stream into memory as 16-bit samples, growing the buffer until the decoder
 * gives no more bytes. A stream without one complete frame counts as a failure.
 */
#include "app/sound/readers/Mp3Decoder.h"
#include "app/sound/readers/SoundReaders.h"

namespace Orvo {

bool ReadMp3Sound(SoundByteStream& in, DecodedSound& out) {
  Mp3Decoder decoder(in);
  if (!decoder.IsOpen()) {
    return false;
  }
  out.format.channels = static_cast<uint16_t>(decoder.Channels());
  out.format.samplesPerSecond = decoder.SampleRate();
  out.format.bitsPerSample = 16;
  if (!out.format.IsPlayable()) {
    return false;
  }
  out.bytes.clear();
  size_t filled = 0;
  for (;;) {
    // Keeps at least 16 KB free for each read by doubling: 64 KB, 128 KB, 256 KB and so on.
    if (out.bytes.size() - filled < 16384) {
      if (out.bytes.size() >= kMaxDecodedSoundBytes) {
        return false;
      }
      out.bytes.resize(out.bytes.empty() ? 65536 : out.bytes.size() * 2);
    }
    const size_t got = decoder.Read(out.bytes.data() + filled, out.bytes.size() - filled);
    if (got == 0) {
      break;
    }
    filled += got;
  }
  // Drops a partial frame at the end: with 4-byte stereo frames, 4099 bytes become 4096.
  out.bytes.resize(filled - filled % out.format.BlockAlign());
  return !out.bytes.empty();
}

}  // namespace Orvo
