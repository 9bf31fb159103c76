/*
 * Matches a name in up to two tries: with the pattern as written, then, for a name without an
 * extension, with a trailing ".*" or "." cut off. So "read*.*" finds "readme" on the second try,
 * as "read*".
 */
#include "core/pak/PakWildcard.h"

#include <cctype>

namespace {

bool SameChar(char a, char b, bool ignoreCase) {
  if (!ignoreCase) return a == b;
  return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

// Greedy match with one backtrack point: linear in practice, never recursive.
bool GlobMatch(std::string_view pattern, std::string_view name, bool ignoreCase) {
  size_t p = 0;
  size_t n = 0;
  size_t starP = std::string_view::npos;
  size_t starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // The star covers nothing at first; its place and the name position are kept for a retry.
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || SameChar(pattern[p], name[n], ignoreCase))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the latest star takes one more character and matching resumes just behind
      // it. Earlier stars need no retry, since the latest can absorb whatever they would have.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool HasExtension(std::string_view name) {
  size_t slash = name.find_last_of('\\');
  size_t dot = name.find_last_of('.');
  return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name, bool ignoreCase) {
  if (GlobMatch(pattern, name, ignoreCase)) return true;
  if (HasExtension(name)) return false;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    return GlobMatch(pattern.substr(0, pattern.size() - 2), name, ignoreCase);
  }
  if (!pattern.empty() && pattern.back() == '.') {
    return GlobMatch(pattern.substr(0, pattern.size() - 1), name, ignoreCase);
  }
  return false;
}
