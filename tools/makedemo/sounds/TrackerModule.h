#pragma once

// The demo's one tracker module: a four-channel ProTracker file ("M.K.") of
// four patterns, a flute over arpeggiated chords, a bass and a small drum
// kit, every sample synthesised here. It plays as the main menu's music.

#include <cstdint>
#include <vector>

namespace demo {

std::vector<uint8_t> WriteTrackerModule();

}  // namespace demo
