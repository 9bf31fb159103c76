// Formats with a format text taken from the input (as localized templates
// are), against a fixed set of arguments, and runs the text parsers on it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/util/StringUtils.h"
#include "core/util/UnicodeText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string narrow(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::wstring wide = Orvo::Utf16LeToWide(data + 1, size - 1);
  const int count = data[0] % 6;  // how many arguments the call passes
  const std::wstring text = L"w\u4E2D";
  switch (count) {
    case 0:
      Orvo::FormatString(narrow);
      Orvo::FormatWide(wide);
      break;
    case 1:
      Orvo::FormatString(narrow, 42);
      Orvo::FormatWide(wide, -7);
      break;
    case 2:
      Orvo::FormatString(narrow, "text", 2.5);
      Orvo::FormatWide(wide, text, 1e300);
      break;
    default:
      Orvo::FormatString(narrow, 3, text, static_cast<const void*>(data), 'c', -1.5);
      Orvo::FormatWide(wide, -3, "n", static_cast<int64_t>(-1), L'x', 0.0);
      break;
  }
  int i = 0;
  double d = 0;
  Orvo::ParseInt(narrow, &i);
  Orvo::ParseDoubleWide(wide, &d);
  Orvo::DecodeXmlEntities(wide);
  Orvo::WideToString(wide);
  Orvo::Utf8ToWide(narrow);
  const size_t half = narrow.size() / 2;
  Orvo::ResolveRelativePath(narrow.substr(0, half), narrow.substr(half));
  Orvo::GetFileStem(narrow);
  return 0;
}
