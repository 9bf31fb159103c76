#pragma once

// Decoding sources for music streams: Ogg Vorbis, MP3 and WAV files read
// through the pak file layer while they play.

#include <memory>
#include <string>

#include "platform/audio/AudioStream.h"

namespace Orvo {

// extension: "ogg", "mp3" or "wav" (lower case). Null when the file is
// missing or cannot be decoded.
std::unique_ptr<platform::AudioStreamSource> OpenMusicStream(const std::string& fileName,
                                                             const std::string& extension);

}  // namespace Orvo
