#pragma once

// Synthesised sounds for the demo: a bell-like chime, a short click of
// filtered noise and a plucked arpeggio. Samples are 16-bit mono.

#include <cstdint>
#include <vector>

namespace demo {

std::vector<int16_t> Chime(uint32_t rate);
std::vector<int16_t> Click(uint32_t rate);
std::vector<int16_t> Arpeggio(uint32_t rate);

}  // namespace demo
