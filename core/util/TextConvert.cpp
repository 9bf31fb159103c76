/*
 * Converts between Windows-1252 bytes and wide strings, and changes case, trims and searches text.
 * Case and blanks are judged by ASCII alone, whatever the locale, so accented letters pass
 * unchanged. The conversion functions end in one of two platform codec calls or hand the text back
 * as it is.
 */
#include <cwchar>

#include "core/util/StringUtils.h"
#include "platform/text/Cp1252.h"

namespace Orvo {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::wstring ToUpperWide(const std::wstring& text) {
  std::wstring result = text;
  for (wchar_t& c : result) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  return result;
}

std::string ToLowerString(const std::string& text) {
  std::string result = text;
  for (char& c : result) c = AsciiLower(c);
  return result;
}

std::string LowerCaseCopy(const std::string& text) { return ToLowerString(text); }

std::wstring StringToWide(const std::string& text) { return platform::DecodeCp1252(text); }

std::string WideToString(const std::wstring& text) {
  // Text from the first NUL on is dropped; without one, end is npos and substr keeps the whole
  // text.
  const size_t end = text.find(L'\0');
  std::string result;
  if (!platform::EncodeCp1252(std::wstring_view(text).substr(0, end), &result)) return std::string();
  return result;
}

std::wstring StringToText(const std::string& text) { return StringToWide(text); }
std::string TextToString(const std::wstring& text) { return WideToString(text); }
std::wstring WideToText(const std::wstring& text) { return text; }
std::wstring TextToWide(const std::wstring& text) { return text; }

std::string TrimString(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsAsciiSpace(text[begin])) ++begin;
  while (end > begin && IsAsciiSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Tries each start in turn, so "xAB" and "ab" give 1. A null argument or empty text gives -1; an
// empty pattern in non-empty text gives 0.
int FindNoCase(const char* text, const char* pattern) {
  if (!text || !pattern) return -1;
  for (int start = 0; text[start] != '\0'; ++start) {
    int k = 0;
    while (text[start + k] != '\0' && pattern[k] != '\0' && AsciiLower(text[start + k]) == AsciiLower(pattern[k])) ++k;
    if (pattern[k] == '\0') return start;
  }
  return -1;
}

}  // namespace Orvo
