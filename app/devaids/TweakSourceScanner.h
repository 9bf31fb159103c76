#pragma once

// Reading tweakable constants back out of C++ source text: where the tweak
// calls stand (M( or M1( to M9( after a character that is not a letter,
// outside string and character literals and comments) and what literal each
// one holds now. Used by ScanTweakableConstants; knows nothing of records.

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "app/devaids/TweakableConstants.h"

namespace Orvo {

// The literal written after "(": a text literal with the escapes \" \\ \n \t,
// a decimal or 0x hexadecimal integer directly followed by ")", or a decimal
// number followed by ")" or "f)"; each number may begin with "-". Only
// mHasValue false when none fits.
TweakValue ParseTweakLiteral(std::string_view afterParenthesis);

// Called for each tweak call in file order with its line (from 1) and the
// rest of that line after "("; returning false stops the walk.
using TweakCallVisitor = std::function<bool(int32_t line, std::string_view afterParenthesis)>;

// Walks the source. False with *error set to "ERROR in <path> on line <n>:
// Error parsing quotes" (or "c comment", "c++ comment") when a literal or
// comment is left open; false without an error when the visitor stopped.
bool ScanTweakCalls(std::istream& source, const std::string& path, const TweakCallVisitor& visit,
                    std::string* error);

}  // namespace Orvo
