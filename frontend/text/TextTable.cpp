// Reading the text table: UTF-16 little-endian after its signature, lines
// split at line feeds, carriage returns dropped, "\n" written out in a value
// turned into a line break, the key before the first ';'.

#include "frontend/text/TextTable.h"

#include <cstdlib>

#include "core/pak/PakWholeFile.h"
#include "core/util/StringUtils.h"

namespace Orvo {

namespace {

constexpr char16_t kSignature = 0xFEFF;

// Code units to code points: a surrogate pair is one character, a lone
// surrogate stays as it is.
std::wstring DecodeLine(const std::u16string& units) {
  std::wstring out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = units[i];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      out.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
      ++i;
    } else {
      out.push_back(static_cast<wchar_t>(unit));
    }
  }
  return out;
}

}  // namespace

bool TextTable::Load(const std::string& path) {
  mEntries.clear();
  unsigned char* data = nullptr;
  const size_t size = ReadWholeFile(path.c_str(), &data);
  const bool loaded = size > 0 && Parse(data, size);
  std::free(data);
  return loaded;
}

bool TextTable::Parse(const uint8_t* data, size_t size) {
  mEntries.clear();
  if (data == nullptr || size < 2 || static_cast<char16_t>(data[0] | data[1] << 8) != kSignature) return false;
  const size_t count = (size - 2) / 2;
  const uint8_t* units = data + 2;
  auto unitAt = [units](size_t i) { return static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8); };
  std::u16string line;
  for (size_t i = 0; i < count; ++i) {
    const char16_t unit = unitAt(i);
    if (unit == u'\n') {
      AddLine(DecodeLine(line));
      line.clear();
    } else if (unit == u'\r') {
      continue;
    } else if (unit == u'\\' && i + 1 < count && unitAt(i + 1) == u'n') {
      line.push_back(u'\n');
      ++i;
    } else {
      line.push_back(unit);
    }
  }
  AddLine(DecodeLine(line));
  TrimValues();
  return true;
}

void TextTable::AddLine(const std::wstring& line) {
  const size_t split = line.find(L';');
  if (line.empty() || split == std::wstring::npos) return;
  mEntries.emplace_back(WideToString(line.substr(0, split)), line.substr(split + 1));
}

void TextTable::TrimValues() {
  // One trailing ';' first, then one trailing blank: "b ;" loses both, "b; " only the blank.
  for (auto& entry : mEntries) {
    if (!entry.second.empty() && entry.second.back() == L';') entry.second.pop_back();
  }
  for (auto& entry : mEntries) {
    if (!entry.second.empty() && entry.second.back() == L' ') entry.second.pop_back();
  }
}

std::wstring TextTable::GetText(const std::string& key) const {
  for (const auto& [k, value] : mEntries) {
    if (k == key) return value;
  }
  return {};
}

}  // namespace Orvo
