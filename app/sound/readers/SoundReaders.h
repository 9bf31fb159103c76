#pragma once

// The readers that turn a sound file into whole PCM samples: WAV (also the
// sound cache's own files), AU, Ogg Vorbis and MP3. Each fails on a missing,
// malformed or unplayable file and never reads outside what the file holds.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/sound/readers/SoundByteStream.h"
#include "platform/audio/AudioMixer.h"

namespace Orvo {

struct DecodedSound {
  platform::PcmFormat format;
  std::vector<uint8_t> bytes;
};

// The current last-write time of a source file, as a Windows file time
// (100 ns steps since 1601); 0 when the file cannot be found.
using SourceTimeLookup = std::function<uint64_t(const std::string& sourceName)>;

// RIFF WAVE with PCM samples. A "dep " chunk names the source a cache file
// was decoded from: the file fails when that source's time differs from the
// stored one. An "xor " chunk gives the byte the samples are scrambled with.
bool ReadWavSound(SoundByteStream& in, const SourceTimeLookup& sourceTime, DecodedSound& out);

// Sun AU: 8-bit mu-law (decoded to 16 bits) or 8-bit linear.
bool ReadAuSound(SoundByteStream& in, DecodedSound& out);
// The 16-bit sample of one mu-law byte.
int16_t DecodeMuLaw(uint8_t byte);

// Ogg Vorbis through Tremor, as 16-bit samples.
bool ReadOggSound(SoundByteStream& in, DecodedSound& out);

// MPEG audio through mpg123, as 16-bit samples.
bool ReadMp3Sound(SoundByteStream& in, DecodedSound& out);

// Upper bound of one decoded sound; larger ones are refused.
inline constexpr uint64_t kMaxDecodedSoundBytes = 512u * 1024u * 1024u;

}  // namespace Orvo
