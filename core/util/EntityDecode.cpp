/*
 * Replaces a fixed set of named entities in one pass; the output is not scanned again, so
 * "&amp;lt;" gives "&lt;".
 */
#include "core/util/StringUtils.h"

namespace Orvo {

std::wstring DecodeXmlEntities(const std::wstring& text) {
  struct Entity {
    const wchar_t* name;
    wchar_t ch;
  };
  static constexpr Entity kEntities[] = {
      {L"lt", L'<'},    {L"amp", L'&'},   {L"gt", L'>'}, {L"quot", L'"'},
      {L"apos", L'\''}, {L"nbsp", L' '}, {L"cr", L'\n'},
  };
  std::wstring result;
  result.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const wchar_t c = text[i];
    // An '&' with no ';' anywhere after it is copied as an ordinary character.
    const size_t semicolon = c == L'&' ? text.find(L';', i + 1) : std::wstring::npos;
    if (semicolon == std::wstring::npos) {
      result.push_back(c);
      ++i;
      continue;
    }
    const std::wstring_view name(text.data() + i + 1, semicolon - i - 1);
    wchar_t replacement = L'&';  // unknown names leave the '&' alone
    for (const Entity& e : kEntities) {
      if (name == e.name) replacement = e.ch;
    }
    result.push_back(replacement);
    // Skips the name and its ';' even when the name is unknown: "&foo;" gives just "&".
    i = semicolon + 1;
  }
  return result;
}

}  // namespace Orvo
