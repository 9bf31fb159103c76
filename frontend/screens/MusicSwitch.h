#pragma once

// The choice of the music track that screens and locations ask for: a track
// that already plays goes on undisturbed; any other fades in from its start,
// looping, while every other track fades out.

#include <cstdint>

namespace Orvo {

class MusicInterface;

inline constexpr double kMusicSwitchFadeOutSpeed = 0.1;
inline constexpr double kMusicSwitchFadeInSpeed = 0.005;

// Nothing without a music interface.
void SwitchMusicTrack(MusicInterface* music, int32_t track);

}  // namespace Orvo
