#pragma once

// Numbers written as text in scene files, saved states and script
// properties: one float ("_fTime"), pairs ("scene_size" as "1024,768",
// "_vEffectOffset" as "10.5, -3") and quadruples (key colours). The text is
// split at every character of a caller's separator set; runs of separators
// make no empty tokens. Tokens follow the framework's number rules: an
// optional '-', digits, for floats an optional '.' and fraction; no blanks,
// exponent or '+' (integers also take hexadecimal after "0x").
//
// The out values are written token by token, first element first, and the
// writing stops at the first bad token: a failing integer token stores 0, a
// failing float token leaves its element unchanged. Too few tokens store
// nothing.

#include <cstdint>
#include <string>

namespace Orvo {

// True when the whole text is a number; only then is *value (may be null)
// written.
bool ParseFloat(const std::string& text, float* value);
bool ParseFloatPair(const std::string& text, const std::string& separators, float values[2]);
bool ParseIntPair(const std::string& text, const std::string& separators, int32_t values[2]);
bool ParseIntQuad(const std::string& text, const std::string& separators, int32_t values[4]);

}  // namespace Orvo
