#pragma once

// The byte every pak archive byte is XORed with. The sound cache scrambles its
// files with the same byte, so the two must never drift apart.

#include <cstdint>

inline constexpr uint8_t kPakScrambleByte = 0xF7;
