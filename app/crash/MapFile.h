#pragma once

// Linker map files: the symbol and line tables that annotate the logical
// addresses ("0001:00001234") of a crash report with function names and
// source lines.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace Orvo {

using MapFileKey = std::pair<std::uint32_t, std::uint32_t>;  // section, offset

struct MapFileLine {
  std::string sourceFile;
  int line = 0;
};

struct MapFileTables {
  std::map<MapFileKey, std::string> symbols;
  std::map<MapFileKey, MapFileLine> lines;
};

// Reads the public-symbol lines and the line-number blocks of a map file.
// Lines that fit neither form are ignored; nothing is read outside the text.
MapFileTables ParseMapFile(std::string_view content);

// Replaces each logical address in the report that a symbol covers with the
// symbol's name, its distance and, where known, the source line.
std::string AnnotateWithMapFile(std::string_view report, const MapFileTables& tables);

// Annotates the report with the first "*.map" file (by name) of a folder;
// the report unchanged when there is none.
std::string LookupMapFile(std::string_view report, const std::string& folder);

// Demangled C++ name, or the name itself when it is not a mangled one.
std::string DemangleSymbol(const std::string& name);

// Demangles the symbol names of the report's stack lines ("name+offset").
std::string DemangleReportSymbols(std::string_view report);

}  // namespace Orvo
