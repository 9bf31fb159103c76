#pragma once

// Decoding sources for music streams: Ogg Vorbis and MP3 files read from
// their byte stream while they play, WAV files decoded whole at the start.

#include <memory>
#include <string>

#include "app/sound/readers/SoundByteStream.h"
#include "platform/audio/AudioStream.h"

namespace Orvo {

// extension: "ogg", "mp3" or "wav" (lower case). The source owns the
// stream. Null when there is no stream or it cannot be decoded.
std::unique_ptr<platform::AudioStreamSource> OpenMusicStream(std::unique_ptr<SoundByteStream> file,
                                                             const std::string& extension);

}  // namespace Orvo
