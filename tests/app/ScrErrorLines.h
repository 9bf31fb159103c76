/*
 * Splits a log's text into lines and checks the shape of one line, so that tests need not know the
 * clock time written in it.
 */
#pragma once
// Checks the lines of "ScrError.txt": the text, the time as HH:MM:SS and a
// tick count.
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace Orvo::test {

// After the text and a space at least ten characters must follow: eight of time, a space and one
// digit. An empty tick accepts any number.
inline bool IsScrErrorLine(const std::string& line, const std::string& text, const std::string& tick = "") {
  if (line.compare(0, text.size() + 1, text + " ") != 0) return false;
  const std::string rest = line.substr(text.size() + 1);
  if (rest.size() < 10) return false;
  for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u}) {
    if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
  }
  if (rest[2] != ':' || rest[5] != ':' || rest[8] != ' ') return false;
  const std::string ticks = rest.substr(9);
  if (ticks.empty()) return false;
  for (char c : ticks) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return tick.empty() || ticks == tick;
}

// A final line end adds no empty line: "a\nb\n" gives two.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace Orvo::test
