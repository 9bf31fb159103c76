// Fuzzes the number parsers of scene files and saved states. The first byte
// picks the separator set, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scene/util/ValueParsers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const kSeparators[] = {",", ", ", "; ", ";", "", " \t,;x"};
  const std::string separators = kSeparators[data[0] % 6];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  float one = 0.0f;
  float pair[2] = {0.0f, 0.0f};
  int32_t ints[2] = {0, 0};
  int32_t quad[4] = {0, 0, 0, 0};
  Orvo::ParseFloat(text, &one);
  Orvo::ParseFloat(text, nullptr);
  Orvo::ParseFloatPair(text, separators, pair);
  Orvo::ParseIntPair(text, separators, ints);
  Orvo::ParseIntQuad(text, separators, quad);
  return 0;
}
