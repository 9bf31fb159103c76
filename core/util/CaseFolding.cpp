// Unicode's simple case folding from a table made at build time.
#include "core/util/CaseFolding.h"

#include <algorithm>
#include <cstdint>

#include "core/util/UnicodeText.h"

namespace Orvo {
namespace {

struct CaseFoldingRow {
  uint32_t from;
  uint32_t to;
};

#include "CaseFoldingTable.inc"

// Sorted by code: the generator refuses data out of order.
constexpr bool TableIsSorted() {
  for (size_t i = 1; i < std::size(kCaseFoldingRows); ++i) {
    if (kCaseFoldingRows[i - 1].from >= kCaseFoldingRows[i].from) return false;
  }
  return true;
}
static_assert(TableIsSorted());

// The characters of UTF-8 text; false for bytes that are not UTF-8.
bool DecodeUtf8(std::string_view bytes, std::wstring* text) {
  if (!Wtf8ToWide(bytes, text)) return false;
  // A lone surrogate is WTF-8, not UTF-8: no file name holds one.
  return std::none_of(text->begin(), text->end(), [](wchar_t ch) { return ch >= 0xD800 && ch <= 0xDFFF; });
}

}  // namespace

char32_t FoldCase(char32_t ch) {
  const auto* end = std::end(kCaseFoldingRows);
  const auto* row = std::lower_bound(std::begin(kCaseFoldingRows), end, static_cast<uint32_t>(ch),
                                     [](const CaseFoldingRow& r, uint32_t code) { return r.from < code; });
  return row != end && row->from == static_cast<uint32_t>(ch) ? static_cast<char32_t>(row->to) : ch;
}

std::wstring FoldCase(std::wstring_view text) {
  std::wstring folded(text);
  for (wchar_t& ch : folded) ch = static_cast<wchar_t>(FoldCase(static_cast<char32_t>(ch)));
  return folded;
}

bool SameUnderCaseFolding(std::string_view a, std::string_view b) {
  if (a == b) return true;
  std::wstring wideA;
  std::wstring wideB;
  if (!DecodeUtf8(a, &wideA) || !DecodeUtf8(b, &wideB)) return false;
  return wideA.size() == wideB.size() && FoldCase(wideA) == FoldCase(wideB);
}

const char* CaseFoldingDataVersion() { return kCaseFoldingVersion; }

}  // namespace Orvo
