// Typed-key buffer, trailing and leading numbers, and sounds by name.

#include "scene/model/SceneTextHelpers.h"

#include <climits>
#include <limits>

#include "app/AppBase.h"
#include "core/util/StringUtils.h"

namespace Orvo {

std::wstring gTypedKeyBuffer;

void AppendTypedKey(wchar_t character) { gTypedKeyBuffer.push_back(character); }

bool ConsumeTypedWord(const std::wstring& word) {
  // The size test also keeps the subtraction below from wrapping around.
  if (word.empty() || gTypedKeyBuffer.size() < word.size()) return false;
  if (gTypedKeyBuffer.compare(gTypedKeyBuffer.size() - word.size(), word.size(), word) != 0) return false;
  gTypedKeyBuffer.clear();
  return true;
}

int ParseTrailingNumber(const std::string& text) {
  size_t start = text.size();
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  // No digit was passed. For "loc_12" start moves from 6 to 4 and "12" is parsed.
  if (start == text.size()) return -1;
  int value = 0;
  ParseInt(text.substr(start), &value);
  return value;
}

int ParseLeadingInt(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // The cap lies one above INT_MAX so that, once negated, it gives INT_MIN: "-3000000000" ends
    // at -2147483648, while "3000000000" is cut to 2147483647 below. Later digits multiply a
    // capped value, which fits easily in 64 bits.
    if (value > INT_MAX) value = static_cast<int64_t>(INT_MAX) + 1;  // saturate, never overflow
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

float NarrowToFloat(double value) {
  if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (value < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  // NaN fails both comparisons and arrives here, where the cast keeps it NaN.
  return static_cast<float>(value);
}

void PlaySoundByName(const std::string& name) {
  if (gApp != nullptr) gApp->PlaySoundByName(name);
}

}  // namespace Orvo
