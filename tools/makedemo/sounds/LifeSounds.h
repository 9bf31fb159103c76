#pragma once

// The sounds the story's locations live with: birdsong over the glade, the
// garden's trickle, the workshop wheel's creak, the library's whisper and
// the hero's murmured lines. Formulas and seeded noise, so every run writes
// the same samples.

#include <cstdint>
#include <vector>

namespace demo {

// Three short chirps rising and falling, a pause after them.
std::vector<int16_t> Birdsong(uint32_t rate);
// Water over stones: soft noise with small bubbles popping in it.
std::vector<int16_t> Trickle(uint32_t rate);
// A dry wooden creak, twice.
std::vector<int16_t> Creak(uint32_t rate);
// A breathy whisper that swells and fades.
std::vector<int16_t> Whisper(uint32_t rate);
// The hero's line `line`: a few hummed syllables of a speaking voice.
std::vector<int16_t> Murmur(uint32_t rate, int line);

}  // namespace demo
