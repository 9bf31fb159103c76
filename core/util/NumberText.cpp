/*
 * Turns text into numbers and groups digits for display. The public parsers are thin wrappers over
 * two templates, so narrow and wide text obey identical rules. Each template zeroes the result
 * first and again on a bad character, so a failed call never leaves a partial value.
 */
#include "core/util/StringUtils.h"

namespace Orvo {
namespace {

// Both forms read code units the same way.
template <typename Ch>
bool ParseIntUnits(const std::basic_string<Ch>& text, int* result) {
  *result = 0;
  if (text.empty()) return false;
  const bool negative = text[0] == '-';
  uint32_t value = 0;  // wraps silently, as the data expect
  uint32_t radix = 10;
  for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    const Ch c = text[i];
    uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (radix == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (radix == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else if ((c == 'x' || c == 'X') && i == 1 && value == 0) {
      // Reached only at index 1 with no nonzero digit read: "0x1F" gives 31 and "-x1F" gives -31,
      // but "-0x1F" fails because its x is at index 2.
      radix = 16;
      continue;
    } else {
      *result = 0;
      return false;
    }
    value = value * radix + digit;
  }
  // Negating in unsigned arithmetic avoids signed overflow, so "-2147483648" parses.
  if (negative) value = ~value + 1;
  *result = static_cast<int>(value);
  return true;
}

template <typename Ch>
bool ParseDoubleUnits(const std::basic_string<Ch>& text, double* result) {
  *result = 0.0;
  if (text.empty()) return false;
  const bool negative = text[0] == '-';
  double value = 0.0;
  double factor = 0.1;
  bool fraction = false;
  for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    const Ch c = text[i];
    if (c >= '0' && c <= '9') {
      const int digit = static_cast<int>(c - '0');
      if (fraction) {
        // For "12.34" the value goes 12, 12.3, 12.34 while factor drops from 0.1 to 0.01.
        value += digit * factor;
        factor /= 10.0;
      } else {
        value = value * 10.0 + digit;
      }
    } else if (c == '.' && !fraction) {
      fraction = true;
    } else {
      *result = 0.0;
      return false;
    }
  }
  *result = negative ? -value : value;
  return true;
}

}  // namespace

bool ParseInt(const std::string& text, int* result) { return ParseIntUnits(text, result); }
bool ParseIntWide(const std::wstring& text, int* result) { return ParseIntUnits(text, result); }
bool ParseDouble(const std::string& text, double* result) { return ParseDoubleUnits(text, result); }
bool ParseDoubleWide(const std::wstring& text, double* result) { return ParseDoubleUnits(text, result); }

std::wstring FormatNumberWithCommas(int value) {
  if (value < 0) return std::wstring();
  const std::wstring digits = std::to_wstring(value);
  std::wstring result;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the count of digits left is a multiple of three: 1234567 gets one before
    // the 2 and one before the 5. Testing i > 0 keeps 123 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) result.push_back(L',');
    result.push_back(digits[i]);
  }
  return result;
}

}  // namespace Orvo
