/*
 * Decodes a whole Ogg Vorbis stream into 16-bit samples and succeeds when it yields the full
 * length the file declares. Once the stream is open, success and failure both run through ov_clear
 * at the end.
 */
#include <tremor/ivorbisfile.h>

#include <algorithm>

#include "app/sound/readers/OggCallbacks.h"
#include "app/sound/readers/SoundReaders.h"

namespace Orvo {

bool ReadOggSound(SoundByteStream& in, DecodedSound& out) {
  OggVorbis_File vf;
  if (ov_open_callbacks(&in, &vf, nullptr, 0, OggCallbacksFor(in)) < 0) {
    return false;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  bool ok = info != nullptr && total >= 0;
  if (ok) {
    out.format.channels = static_cast<uint16_t>(info->channels);
    out.format.samplesPerSecond = static_cast<uint32_t>(info->rate);
    out.format.bitsPerSample = 16;
    // The order matters: the channel count is checked before BlockAlign is used as a divisor.
    // Dividing the limit, rather than multiplying total, keeps a huge declared length from
    // overflowing.
    ok = info->channels > 0 && info->channels <= 2 && info->rate > 0 && out.format.IsPlayable() &&
         static_cast<uint64_t>(total) <= kMaxDecodedSoundBytes / out.format.BlockAlign();
  }
  if (ok) {
    // The length comes from the last page's granule position, which a broken
    // file can set to anything: grow while decoding instead of trusting it.
    const size_t wanted = static_cast<size_t>(total) * out.format.BlockAlign();
    out.bytes.assign(std::min<size_t>(wanted, 1u << 20), 0);
    size_t filled = 0;
    while (filled < wanted) {
      // For 3 MB wanted the buffer goes from 1 MB to 2 MB to 3 MB. Once it has the wanted size it
      // stays, even with under 4096 bytes free.
      if (out.bytes.size() - filled < 4096 && out.bytes.size() < wanted) {
        out.bytes.resize(std::min(wanted, out.bytes.size() * 2));
      }
      int section = 0;
      const long got = ov_read(&vf, reinterpret_cast<char*>(out.bytes.data() + filled),
                               static_cast<int>(std::min<size_t>(out.bytes.size() - filled, 1u << 20)), &section);
      if (got <= 0) {
        break;
      }
      filled += static_cast<size_t>(got);
    }
    out.bytes.resize(filled);
    // A stream that ends early fails, although out keeps the part that was decoded.
    ok = filled == wanted;
  }
  ov_clear(&vf);
  return ok;
}

}  // namespace Orvo
