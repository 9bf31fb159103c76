// The one-to-one mapping of player names to save file names.
#include "gameplay/progress/ProgressFileName.h"

#include <cstdint>

#include "core/util/CaseFolding.h"
#include "core/util/Format.h"

namespace Orvo {
namespace {

bool KeptAsIs(wchar_t ch, SaveNaming naming) {
  if (naming == SaveNaming::kSpelledOut) return false;
  return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') || ch == L' ' ||
         ch == L'-' || ch == L'_';
}

// 64 bits of the name's characters from a seed: FNV-1a over each
// character's 32 bits, then a final mix so that every bit counts.
uint64_t HashName(const std::wstring& name, uint64_t seed) {
  uint64_t hash = seed;
  for (wchar_t ch : name) {
    const uint32_t code = static_cast<uint32_t>(ch);
    for (int shift = 0; shift < 32; shift += 8) hash = (hash ^ ((code >> shift) & 0xFF)) * 1099511628211ull;
  }
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  hash *= 0xc4ceb9fe1a85ec53ull;
  hash ^= hash >> 33;
  return hash;
}

// Whether text holds count upper-case hex digits at at; value receives them.
bool HexAt(const std::string& text, size_t at, size_t count, uint64_t* value) {
  if (at + count > text.size()) return false;
  uint64_t read = 0;
  for (size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      read = read * 16 + static_cast<uint64_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      read = read * 16 + static_cast<uint64_t>(c - 'A' + 10);
    } else {
      return false;
    }
  }
  *value = read;
  return true;
}

std::string MapName(const std::wstring& playerName, SaveNaming naming) {
  std::string name;
  // Where the mapping of the characters so far ends, so that a shortened
  // name never splits an escape.
  size_t wholeUpTo = 0;
  constexpr size_t kHashBytes = 1 + 32;
  for (wchar_t ch : playerName) {
    if (KeptAsIs(ch, naming)) {
      name += static_cast<char>(ch);
    } else {
      // After '%' either four hex digits or '+' and eight: never ambiguous.
      const uint32_t code = static_cast<uint32_t>(ch);
      name += code > 0xFFFF ? FormatString("%%+%08X", code) : FormatString("%%%04X", code);
    }
    if (name.size() <= kMaxProgressStemBytes - kHashBytes) wholeUpTo = name.size();
    if (name.size() > kMaxProgressStemBytes) break;
  }
  if (name.size() > kMaxProgressStemBytes) {
    name.resize(wholeUpTo);
    const auto first = static_cast<unsigned long long>(HashName(playerName, 1469598103934665603ull));
    const auto second = static_cast<unsigned long long>(HashName(playerName, 0x9E3779B97F4A7C15ull));
    name += FormatString("~%016llX%016llX", first, second);
  }
  // The empty name is the one name that maps to nothing else's form.
  if (name.empty()) name = "%";
  return name + ".dat";
}

}  // namespace

bool IsProgressFileName(const std::string& fileName) {
  constexpr size_t kHashDigits = 32;
  if (fileName.size() <= 4 || fileName.compare(fileName.size() - 4, 4, ".dat") != 0) return false;
  const std::string stem = fileName.substr(0, fileName.size() - 4);
  if (stem == "%") return true;
  // A shortened name: whole escapes, then '~' and the hash, which cannot be
  // checked without the name.
  const size_t tilde = stem.find('~');
  const bool hashed = tilde != std::string::npos;
  uint64_t hash = 0;
  if (hashed && (stem.size() > kMaxProgressStemBytes || stem.size() - tilde - 1 != kHashDigits ||
                 !HexAt(stem, tilde + 1, kHashDigits / 2, &hash) ||
                 !HexAt(stem, tilde + 1 + kHashDigits / 2, kHashDigits / 2, &hash))) {
    return false;
  }
  std::wstring name;
  const size_t end = hashed ? tilde : stem.size();
  for (size_t at = 0; at < end;) {
    if (stem[at] != '%') {
      name += static_cast<wchar_t>(static_cast<unsigned char>(stem[at]));
      ++at;
    } else if (at + 1 < end && stem[at + 1] == '+') {
      uint64_t code = 0;
      if (at + 10 > end || !HexAt(stem, at + 2, 8, &code)) return false;
      name += static_cast<wchar_t>(static_cast<uint32_t>(code));
      at += 10;
    } else {
      uint64_t code = 0;
      if (at + 5 > end || !HexAt(stem, at + 1, 4, &code)) return false;
      name += static_cast<wchar_t>(code);
      at += 5;
    }
  }
  for (const SaveNaming naming : {SaveNaming::kUsual, SaveNaming::kSpelledOut}) {
    const std::string mapped = ProgressFileName(name, naming);
    if (!hashed && mapped == fileName) return true;
    // The readable beginning is the mapping of the name's first characters.
    if (hashed && mapped.size() - 4 == tilde && mapped.compare(0, tilde, stem, 0, tilde) == 0) return true;
  }
  return false;
}

bool NamesAGameFile(const std::wstring& playerName) {
  const std::string usual = MapName(playerName, SaveNaming::kUsual);
  for (const char* file : kGameFilesBesideSaves) {
    // As a disk that ignores letter case compares the names.
    if (SameUnderCaseFolding(usual, file)) return true;
  }
  return false;
}

std::string ProgressFileName(const std::wstring& playerName, SaveNaming naming) {
  if (naming == SaveNaming::kUsual && NamesAGameFile(playerName)) naming = SaveNaming::kSpelledOut;
  return MapName(playerName, naming);
}

}  // namespace Orvo
