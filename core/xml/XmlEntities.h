#pragma once

// Entity decoding for the XML parser, done in the string that holds the text:
// the same result as DecodeXmlEntities (core/util/StringUtils.h), without a
// new string for every name, value and text that holds an '&'.

#include <string>
#include <string_view>

namespace Orvo {

// True when text holds an '&'; short names and values are walked inline.
inline bool HasXmlEntity(std::wstring_view text) {
  for (wchar_t ch : text) {
    if (ch == L'&') return true;
  }
  return false;
}

// Replaces the entities of text as DecodeXmlEntities does; text only shrinks.
void DecodeXmlEntitiesInPlace(std::wstring& text);

}  // namespace Orvo
