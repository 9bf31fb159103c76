// The one-to-one mapping of player names to save file names.
#include "gameplay/progress/ProgressFileName.h"

#include "core/util/Format.h"

namespace Orvo {
namespace {

bool KeptAsIs(wchar_t ch) {
  return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') || ch == L' ' ||
         ch == L'-' || ch == L'_';
}

}  // namespace

std::string ProgressFileName(const std::wstring& playerName) {
  std::string name;
  for (wchar_t ch : playerName) {
    if (KeptAsIs(ch)) {
      name += static_cast<char>(ch);
    } else {
      // After '%' either four hex digits or '+' and eight: never ambiguous.
      const uint32_t code = static_cast<uint32_t>(ch);
      name += code > 0xFFFF ? FormatString("%%+%08X", code) : FormatString("%%%04X", code);
    }
  }
  // The empty name is the one name that maps to nothing else's form.
  if (name.empty()) name = "%";
  return name + ".dat";
}

}  // namespace Orvo
