#pragma once

// The demo's music: short synthesised loops that end where they begin, so a
// looping track has no seam. Three kinds: the menu's slow chords with a
// gentle arpeggio, the locations' livelier ones with a walking bass, and
// ambience (wind and far birds). Samples are 16-bit mono.

#include <cstdint>
#include <vector>

namespace demo {

enum class LoopKind { kMenu, kGame, kAmbience };

// root: the MIDI note of the key (57 is A3); seed varies the melody and the
// birds.
std::vector<int16_t> SynthMusicLoop(LoopKind kind, int root, uint32_t seed, uint32_t rate);

}  // namespace demo
