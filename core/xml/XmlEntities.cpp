// In-place entity decoding for the XML parser. The rules are those of
// DecodeXmlEntities: '&', a name and the next ';' make an entity; a known name
// gives its character, any other leaves the '&' alone; an '&' with no ';'
// anywhere after it stays as it is.
#include "core/xml/XmlEntities.h"

#include <string_view>

namespace Orvo {

namespace {

wchar_t EntityCharacter(std::wstring_view name) {
  struct Entity {
    std::wstring_view name;
    wchar_t ch;
  };
  static constexpr Entity kEntities[] = {
      {L"lt", L'<'},    {L"amp", L'&'},  {L"gt", L'>'}, {L"quot", L'"'},
      {L"apos", L'\''}, {L"nbsp", L' '}, {L"cr", L'\n'},
  };
  for (const Entity& e : kEntities) {
    if (name == e.name) return e.ch;
  }
  return L'&';
}

}  // namespace

void DecodeXmlEntitiesInPlace(std::wstring& text) {
  size_t from = text.find(L'&');
  if (from == std::wstring::npos) return;
  size_t to = from;
  // Past the last ';' no '&' can start an entity.
  const size_t lastSemicolon = text.rfind(L';');
  while (from < text.size()) {
    const wchar_t ch = text[from];
    if (ch != L'&' || lastSemicolon == std::wstring::npos || lastSemicolon < from) {
      text[to++] = ch;
      ++from;
      continue;
    }
    const size_t semicolon = text.find(L';', from + 1);
    text[to++] = EntityCharacter(std::wstring_view(text).substr(from + 1, semicolon - from - 1));
    from = semicolon + 1;
  }
  text.resize(to);
}

}  // namespace Orvo
