/*
 * Finds tweak calls in C++ source text and reads the literal each one holds. ScanTweakCalls walks
 * the stream line by line and keeps in one state variable which literal or comment is still open,
 * so that a call inside one is passed over. For each call it hands the visitor the text after the
 * parenthesis, the form ParseTweakLiteral takes. That function tries text, then integer, then
 * decimal, and the helpers write their result only on success.
 */
#include "app/devaids/TweakSourceScanner.h"

#include <charconv>

#include "core/util/StringUtils.h"

namespace Orvo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseTextLiteral(std::string_view s, std::string* out) {
  if (s.empty() || s[0] != '"') return false;
  std::string text;
  for (size_t i = 1; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      *out = std::move(text);
      return true;
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    if (++i == s.size()) return false;
    switch (s[i]) {
      case '"': text += '"'; break;
      case '\\': text += '\\'; break;
      case 'n': text += '\n'; break;
      case 't': text += '\t'; break;
      default: return false;
    }
  }
  return false;
}

// The closing parenthesis must follow the digits directly, so "0.75f)" fails at the dot and is
// left for ParseDecimalLiteral.
bool ParseIntegerLiteral(std::string_view s, int32_t* out) {
  size_t i = 0;
  const bool negative = i < s.size() && s[i] == '-';
  if (negative) ++i;
  uint32_t value = 0;  // kept modulo 2^32: the tweaked constant is a 32-bit int
  size_t digits = 0;
  if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    for (i += 2; i < s.size() && HexDigit(s[i]) >= 0; ++i, ++digits) {
      value = value * 16u + static_cast<uint32_t>(HexDigit(s[i]));
    }
  } else {
    for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) value = value * 10u + static_cast<uint32_t>(s[i] - '0');
  }
  if (digits == 0 || i >= s.size() || s[i] != ')') return false;
  // Negation stays in unsigned arithmetic: "-5)" gives 4294967291, which the cast below turns into
  // -5.
  if (negative) value = 0u - value;
  *out = static_cast<int32_t>(value);
  return true;
}

bool ParseDecimalLiteral(std::string_view s, double* out) {
  size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  const size_t firstDigit = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  if (i == firstDigit) return false;
  if (i < s.size() && s[i] == '.') {
    const size_t fraction = ++i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == fraction) return false;
  }
  // The number ends before the optional f, which from_chars would not consume: in "-0.75f)" end is
  // 5 and the parenthesis stands at 6.
  const size_t end = i;
  if (i < s.size() && s[i] == 'f') ++i;
  if (i >= s.size() || s[i] != ')') return false;
  double value = 0.0;
  const std::from_chars_result result = std::from_chars(s.data(), s.data() + end, value);
  if (result.ec != std::errc() || result.ptr != s.data() + end) return false;
  *out = value;
  return true;
}

enum class Open { kNone, kString, kCharacter, kBlockComment, kLineComment };

}  // namespace

TweakValue ParseTweakLiteral(std::string_view s) {
  TweakValue value;
  // The order matters: "42)" fits the decimal form too and would become a kFloat if that were
  // tried first.
  if (ParseTextLiteral(s, &value.mString)) {
    value.mForm = TweakValue::Form::kString;
  } else if (ParseIntegerLiteral(s, &value.mInteger)) {
    value.mForm = TweakValue::Form::kInteger;
  } else if (ParseDecimalLiteral(s, &value.mFloat)) {
    value.mForm = TweakValue::Form::kFloat;
  } else {
    return TweakValue{};
  }
  value.mHasValue = true;
  return value;
}

bool ScanTweakCalls(std::istream& source, const std::string& path, const TweakCallVisitor& visit,
                    std::string* error) {
  Open open = Open::kNone;
  int32_t openLine = 0;
  int32_t number = 0;
  std::string line;
  auto fail = [&](const char* what, int32_t at) {
    *error = FormatString("ERROR in %s on line %d: %s", path, at, what);
    return false;
  };
  while (std::getline(source, line)) {
    ++number;
    // With Windows line ends the carriage return would otherwise hide a closing backslash, and a
    // continued line would be taken for a finished one.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t size = line.size();
    const bool continued = size > 0 && line[size - 1] == '\\';
    if (open == Open::kLineComment) {
      if (!continued) open = Open::kNone;
      continue;
    }
    size_t i = 0;
    while (i < size) {
      if (open == Open::kBlockComment) {
        const size_t end = line.find("*/", i);
        if (end == std::string::npos) break;
        i = end + 2;
        open = Open::kNone;
        continue;
      }
      if (open == Open::kString || open == Open::kCharacter) {
        // A backslash skips the character after it, so an escaped quote does not close the
        // literal. One at the end of the line moves i to size + 1, which the next test still
        // catches.
        const char quote = open == Open::kString ? '"' : '\'';
        while (i < size && line[i] != quote) i += line[i] == '\\' ? 2 : 1;
        if (i >= size) break;
        ++i;
        open = Open::kNone;
        continue;
      }
      const char c = line[i];
      const char next = i + 1 < size ? line[i + 1] : '\0';
      if (c == '"') {
        open = Open::kString;
        openLine = number;
      } else if (c == '\'' && (i == 0 || !(IsLetter(line[i - 1]) || IsDigit(line[i - 1])))) {
        // A quote after a letter or digit separates digits (1'000).
        open = Open::kCharacter;
      } else if (c == '/' && next == '*') {
        open = Open::kBlockComment;
        openLine = number;
        // Steps over the star as well; otherwise a slash right after it would close the comment it
        // has just opened.
        ++i;
      } else if (c == '/' && next == '/') {
        if (continued) {
          open = Open::kLineComment;
          openLine = number;
        }
        break;
      } else if (c == 'M' && i > 0 && !IsLetter(line[i - 1])) {
        size_t p = i + 1;
        if (p < size && line[p] >= '1' && line[p] <= '9') ++p;
        if (p < size && line[p] == '(') {
          // The view points into line and is good only during the call. A visitor that stops the
          // walk leaves *error untouched.
          if (!visit(number, std::string_view(line).substr(p + 1))) return false;
          // The walk resumes just after the parenthesis, so a text argument is passed over as a
          // string and a call nested in the argument is still found.
          i = p;
        }
      }
      ++i;
    }
    if (open == Open::kString && !continued) return fail("Error parsing quotes", number);
    // An unclosed character literal is a stray apostrophe (in #error text, say).
    if (open == Open::kCharacter) open = Open::kNone;
  }
  // Something is still open at the end of the source; the error names the line where it opened,
  // not the last one.
  switch (open) {
    case Open::kString: return fail("Error parsing quotes", openLine);
    case Open::kBlockComment: return fail("Error parsing c comment", openLine);
    case Open::kLineComment: return fail("Error parsing c++ comment", openLine);
    default: return true;
  }
}

}  // namespace Orvo
