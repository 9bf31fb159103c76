// The tweak-call walk and the literal parser on arbitrary source text: every
// call found has its literal parsed, as a reload does.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/devaids/TweakSourceScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream source(std::string(reinterpret_cast<const char*>(data), size));
  std::string error;
  Orvo::ScanTweakCalls(
      source, "fuzz.cpp",
      [](int32_t, std::string_view rest) {
        Orvo::ParseTweakLiteral(rest);
        return true;
      },
      &error);
  return 0;
}
