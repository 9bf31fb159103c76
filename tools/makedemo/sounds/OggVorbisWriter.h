#pragma once

// Ogg Vorbis encoding of the demo's music through libvorbisenc: mono 16-bit
// samples in, the bytes of an .ogg file out. The stream's serial number is
// fixed and the encoder draws on no randomness, so the same samples give the
// same bytes on every run.

#include <cstdint>
#include <vector>

#include "tools/makedemo/FileWriters.h"

namespace demo {

// quality: libvorbisenc's VBR quality, -0.1 (smallest) to 1.0. Empty on failure.
Bytes EncodeOggVorbis(const std::vector<int16_t>& samples, uint32_t rate, float quality);

}  // namespace demo
