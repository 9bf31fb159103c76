// The map-file reader and the report annotation on arbitrary text: the input
// is both the map file and the report.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/crash/MapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const Orvo::MapFileTables tables = Orvo::ParseMapFile(input);
  const std::string annotated = Orvo::AnnotateWithMapFile(input, tables);
  Orvo::DemangleReportSymbols(annotated);
  return 0;
}
