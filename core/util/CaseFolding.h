#pragma once

// Unicode's simple case folding: each character to one character, as the
// file systems that ignore letter case compare names (exFAT, NTFS, a
// case-folding ext4 folder), so two names that fold alike name one file
// there. Not ASCII only: "Élodie" and "élodie" fold alike. The
// language-bound rules of the Turkic i are not part of it: 'I' folds to
// 'i', while U+0130 (I with dot) and U+0131 (dotless i) stay as they are.
// The table comes from Unicode's CaseFolding.txt at build time.

#include <string>
#include <string_view>

namespace Orvo {

// The character's simple folding; itself when it has none.
char32_t FoldCase(char32_t ch);
// Every character folded; the length never changes.
std::wstring FoldCase(std::wstring_view text);
// Whether two UTF-8 names (file names, say) fold to the same characters.
// Bytes that are not UTF-8 are compared as they are.
bool SameUnderCaseFolding(std::string_view a, std::string_view b);
// The Unicode data the table was made from, "CaseFolding-15.0.0" say.
const char* CaseFoldingDataVersion();

}  // namespace Orvo
