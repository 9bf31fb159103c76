// The one-to-one mapping of player names to save file names.
#include "gameplay/progress/ProgressFileName.h"

#include <cstdint>

#include "core/util/Format.h"

namespace Orvo {
namespace {

bool KeptAsIs(wchar_t ch) {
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

}  // namespace

std::string ProgressFileName(const std::wstring& playerName) {
  std::string name;
  // Where the mapping of the characters so far ends, so that a shortened
  // name never splits an escape.
  size_t wholeUpTo = 0;
  constexpr size_t kHashBytes = 1 + 32;
  for (wchar_t ch : playerName) {
    if (KeptAsIs(ch)) {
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

}  // namespace Orvo
