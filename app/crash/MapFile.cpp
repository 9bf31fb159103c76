/*
 * Adds names and source lines to the text of a crash report. ParseMapFile fills two tables ordered
 * by section and offset, and AnnotateWithMapFile looks up each address of the report in both
 * through FindCovering; LookupMapFile picks the map file and joins the two steps.
 * DemangleReportSymbols is an independent pass for stack lines that already carry a mangled name.
 * Both passes share DemangleSymbol, which returns any name it cannot decode unchanged.
 */
#include "app/crash/MapFile.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/crash/CrashReport.h"

namespace Orvo {
namespace {

constexpr std::size_t kMaxLineLength = 4095;
constexpr std::uintmax_t kMaxMapFileSize = 64u << 20;

// When only the offset fails to parse, key.first has already been passed on for writing, so
// callers use key only after a true result.
bool ParseKey(std::string_view section, std::string_view offset, MapFileKey& key) {
  return ParseHexString(section, key.first) && ParseHexString(offset, key.second);
}

// Skips leading spaces and stops at the first other character: "  123 " gives 123, and text
// without digits gives 0.
int ParseLineNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  int value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Checked before multiplying, so value never exceeds 999999999 and cannot overflow an int.
    if (value > 99999999) break;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The entry that covers key: the last one at or below it, in the same section.
template <typename Map>
typename Map::const_iterator FindCovering(const Map& table, const MapFileKey& key) {
  // lower_bound finds the first key at or above the wanted one. With entries at 1:1000 and 1:2000,
  // the key 1:1234 lands on 1:2000 and is moved back to 1:1000, while an exact hit stays where it
  // is.
  auto it = table.lower_bound(key);
  if (it == table.end()) {
    // Past the last entry: the last one covers it (when in the same section).
    if (table.empty()) return table.end();
    --it;
  } else if (it->first != key && it != table.begin()) {
    --it;
  }
  // Stepping back may end in the previous section, and a key before the first entry was not moved
  // back at all; both are refused here. There is no upper bound, so the last entry of a section
  // covers every higher offset in it.
  if (it->first.first != key.first || it->first.second > key.second) return table.end();
  return it;
}

std::string HexText(std::uint32_t value) {
  char buffer[16];
  const char* digits = "0123456789ABCDEF";
  int n = 0;
  // Digits come out lowest first and are then read backwards: 0x1A4 is stored as 4, A, 1. The
  // do-while makes zero give "0" and not an empty text.
  do {
    buffer[n++] = digits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  std::string text;
  while (n > 0) text += buffer[--n];
  return text;
}

}  // namespace

MapFileTables ParseMapFile(std::string_view content) {
  MapFileTables tables;
  std::string sourceFile;
  bool haveSource = false;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxLineLength) continue;

    // Symbol lines are read by fixed columns: section in 1 to 4, colon at 5, offset in 6 to 13, a
    // blank at 20 and the name from 21 up to the next blank. The length test keeps the direct
    // indexing in range.
    if (line.size() > 22 && line[5] == ':') {
      MapFileKey key;
      if (!ParseKey(line.substr(1, 4), line.substr(6, 8), key)) continue;
      if (line[20] != ' ') continue;
      const std::size_t blank = line.find(' ', 21);
      if (blank == std::string_view::npos) continue;
      tables.symbols[key] = std::string(line.substr(21, blank - 21));
    } else if (line.substr(0, 12) == "Line numbers") {
      const std::size_t open = line.find('(');
      if (open == std::string_view::npos) continue;
      const std::size_t close = line.rfind(')');
      // Taking the first '(' and the last ')' keeps parentheses inside a path. Without a usable
      // ')' the name runs to the end of the line.
      const std::size_t stop = (close == std::string_view::npos || close < open) ? line.size() : close;
      sourceFile = std::string(line.substr(open + 1, stop - open - 1));
      haveSource = true;
    } else if (line.size() == 80 && haveSource) {
      // A row holds four entries of 20 characters: the line number in 0 to 5, the section in 7 to
      // 10 and the offset in 12 to 19. An entry that does not parse is skipped without losing the
      // rest of its row.
      for (std::size_t k = 0; k < 4; ++k) {
        const std::string_view entry = line.substr(20 * k, 20);
        MapFileKey key;
        if (!ParseKey(entry.substr(7, 4), entry.substr(12, 8), key)) continue;
        tables.lines[key] = MapFileLine{sourceFile, ParseLineNumber(entry.substr(0, 6))};
      }
    }
  }
  return tables;
}

std::string AnnotateWithMapFile(std::string_view reportIn, const MapFileTables& tables) {
  std::string report(reportIn);
  for (std::size_t p = 4; p < report.size(); ++p) {
    if (report[p] != ':') continue;
    MapFileKey key;
    // Taken anew for each colon, because the replace below may move the string's storage and leave
    // an older view dangling.
    const std::string_view view(report);
    if (!ParseKey(view.substr(p - 4, 4), view.substr(p + 1, 8), key)) continue;
    const auto symbol = FindCovering(tables.symbols, key);
    if (symbol == tables.symbols.end()) continue;
    std::string replacement = DemangleSymbol(symbol->second);
    // For an address 0001:00001234 and a symbol starting at 0001:00001200 this appends "+0x34"; an
    // address exactly at the symbol gets the bare name.
    if (key.second != symbol->first.second) replacement += "+0x" + HexText(key.second - symbol->first.second);
    const auto line = FindCovering(tables.lines, key);
    if (line != tables.lines.end()) {
      replacement += "\r\n    " + line->second.sourceFile + " line " + std::to_string(line->second.line) +
                     " +0x" + HexText(key.second - line->first.second);
    }
    const std::size_t from = p - 4;
    // An address is 4 + 1 + 8 = 13 characters.
    const std::size_t count = std::min<std::size_t>(13, report.size() - from);
    report.replace(from, count, replacement);
    // Go on after the inserted text, so that a name holding an address of its
    // own is not annotated again (and again).
    const std::size_t next = from + replacement.size();
    // The loop's ++p makes up for the - 1. The minimum of 4 keeps p - 4 from wrapping below zero
    // after a short replacement at the start of the report.
    p = (next < 4 ? 4 : next) - 1;
  }
  return report;
}

std::string LookupMapFile(std::string_view report, const std::string& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> maps;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().extension() == ".map" && it->is_regular_file(error)) maps.push_back(it->path());
  }
  if (maps.empty()) return std::string(report);
  // Directory order is unspecified, so sorting makes the choice the same on each run.
  std::sort(maps.begin(), maps.end());
  const auto size = std::filesystem::file_size(maps.front(), error);
  if (error || size > kMaxMapFileSize) return std::string(report);
  std::ifstream in(maps.front(), std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return AnnotateWithMapFile(report, ParseMapFile(content));
}

std::string DemangleSymbol(const std::string& name) {
  // __cxa_demangle also accepts bare type codes and would turn a C function named "i" into "int",
  // so only names with the _Z prefix reach it.
  if (name.size() < 2 || name[0] != '_' || name[1] != 'Z') return name;
  int status = 0;
  // The result is allocated with malloc and belongs to the caller, so it is copied into a string
  // and then freed.
  char* plain = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
  if (status != 0 || plain == nullptr) {
    std::free(plain);
    return name;
  }
  std::string result(plain);
  std::free(plain);
  return result;
}

std::string DemangleReportSymbols(std::string_view report) {
  std::string out;
  std::size_t start = 0;
  while (start < report.size()) {
    std::size_t end = report.find('\n', start);
    // The line keeps its '\n', so lines without a symbol are copied through byte for byte.
    end = end == std::string_view::npos ? report.size() : end + 1;
    const std::string_view line = report.substr(start, end - start);
    start = end;
    // A stack line of the unwinder walk: frame, program counter, name+offset.
    const std::size_t name = line.find(" _Z");
    const std::size_t plus = name == std::string_view::npos ? name : line.find('+', name);
    if (plus == std::string_view::npos) {
      out += line;
      continue;
    }
    // Only the part between the blank and the '+' changes: "3 00401000 _Z3foov+1c" becomes "3
    // 00401000 foo()+1c".
    out += line.substr(0, name + 1);
    out += DemangleSymbol(std::string(line.substr(name + 1, plus - name - 1)));
    out += line.substr(plus);
  }
  return out;
}

}  // namespace Orvo
