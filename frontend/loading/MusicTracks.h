#pragma once

// The music tracks the loading thread registers with the music interface,
// in registration order. One file may serve two ids, and id 11 is registered
// twice in a row: the second registration replaces the first. Paths are
// handed to the music interface as they stand (not redirected to the
// language folder). makedemo writes one file per distinct path. The menu's
// track is a tracker module, the others Ogg Vorbis streams.

#include <array>
#include <cstddef>
#include <cstdint>

namespace Orvo {

// Music ids, 0 to 13.
using MusicTrack = int32_t;

// The main menu's music, faded in at the end of loading.
inline constexpr MusicTrack kMenuMusicTrack = 6;
inline constexpr int32_t kMusicTrackCount = 14;

struct MusicRegistration {
  MusicTrack id;
  const char* path;
};

inline constexpr size_t kMusicRegistrationCount = 15;
extern const std::array<MusicRegistration, kMusicRegistrationCount> kMusicRegistrations;

}  // namespace Orvo
