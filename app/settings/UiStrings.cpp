/*
 * Keeps texts in a map by id; looking up a missing id adds nothing.
 */
#include "app/settings/UiStrings.h"

namespace Orvo {

std::wstring UiStringTable::Get(const std::string& id, const std::wstring& defaultText) const {
  const auto it = mTexts.find(id);
  return it == mTexts.end() ? defaultText : it->second;
}

void UiStringTable::Set(const std::string& id, const std::wstring& text) { mTexts[id] = text; }

void UiStringTable::RegisterDefaults() {
  // Overwrites earlier texts of these ids, so replacements must be set afterwards.
  for (const UiStringDefault& entry : kRegisteredUiStrings) Set(entry.id, entry.text);
}

}  // namespace Orvo
