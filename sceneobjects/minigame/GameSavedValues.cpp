// The range-checked readers of a mini-game's saved properties.

#include "sceneobjects/minigame/GameSavedValues.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "scene/model/SceneObject.h"
#include "scene/util/ValueParsers.h"

namespace Orvo {

namespace {

// Decimal digits with an optional '-', the whole text, without wrapping: a
// number too large for 64 bits is malformed.
bool ParseWide(const std::string& text, int64_t* number) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *number);
  // from_chars stops at the first character it cannot use, so "12abc" fails on stop != end; a
  // leading space or '+' fails as well.
  return error == std::errc() && stop == end && !text.empty();
}

}  // namespace

bool ReadSavedInt(const SceneObject& object, const std::string& name, int32_t min, int32_t max, int32_t* value) {
  int64_t number = 0;
  // The range is compared in 64 bits before narrowing: "4294967297" is refused instead of wrapping
  // to 1.
  if (!ParseWide(GetProperty(object, name), &number) || number < min || number > max) return false;
  *value = static_cast<int32_t>(number);
  return true;
}

bool ReadSavedIndex(const SceneObject& object, const std::string& name, size_t count, int32_t* index) {
  int64_t number = 0;
  // The sign is tested before the cast to unsigned. A count of 0 refuses every number, and the
  // INT32_MAX test keeps the narrowing exact for very large tables.
  if (!ParseWide(GetProperty(object, name), &number) || number < 0 || static_cast<uint64_t>(number) >= count ||
      number > INT32_MAX)
    return false;
  *index = static_cast<int32_t>(number);
  return true;
}

bool ReadSavedFloat(const SceneObject& object, const std::string& name, float* value) {
  float number = 0.0f;
  // The value goes through a local first, so a failed parse or an infinity never reaches the
  // caller's variable.
  if (!ParseFloat(GetProperty(object, name), &number) || !std::isfinite(number)) return false;
  *value = number;
  return true;
}

bool ReadSavedFlag(const SceneObject& object, const std::string& name, bool* value) {
  const std::string text = GetProperty(object, name);
  // The match is exact: "True", "2" and an absent property end in the false return.
  if (text == "1" || text == "true") {
    *value = true;
  } else if (text == "0" || text == "false") {
    *value = false;
  } else {
    return false;
  }
  return true;
}

}  // namespace Orvo
