// The INI look-up and its one-file cache (see IniReader.h).

#include "frontend/text/IniReader.h"

#include <cstring>

#include "frontend/text/PlainFile.h"

namespace Orvo {

namespace {

// The last file read; kept until released or another path is asked for.
LoadedFile gIniCache;

bool IsBlank(uint8_t ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

// The candidate (blanks included) must be as long as the name, and its
// non-blank characters, in order, must be the name's leading characters.
bool NameMatches(const uint8_t* candidate, size_t length, const std::string& name) {
  if (length != name.size()) return false;
  size_t next = 0;
  for (size_t i = 0; i < length; ++i) {
    if (IsBlank(candidate[i])) continue;
    if (static_cast<uint8_t>(name[next]) != candidate[i]) return false;
    ++next;
  }
  return true;
}

// Where the section's body starts (just after its "]"), or npos when the
// file has no such section.
constexpr size_t kNone = static_cast<size_t>(-1);

size_t FindSectionBody(const uint8_t* data, size_t size, const std::string& section) {
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != '[') continue;
    const size_t open = i + 1;
    size_t close = open;
    while (close < size && data[close] != ']') ++close;
    if (close == size) return kNone;
    if (NameMatches(data + open, close - open, section)) return close + 1;
    i = close;
  }
  return kNone;
}

// Where the key's value starts (just after its "="), or npos when the
// section holds no such key. The next "[" ends the section; a line feed
// starts a new candidate, which begins at the first non-blank character and
// is compared at the next "="; text after a "=" that did not match may start
// another candidate on the same line.
size_t FindKeyValue(const uint8_t* data, size_t size, size_t body, const std::string& key) {
  bool haveCandidate = false;
  size_t start = 0;
  for (size_t i = body; i < size; ++i) {
    const uint8_t ch = data[i];
    if (ch == '[') return kNone;
    if (ch == '\n') {
      haveCandidate = false;
    } else if (ch == '=') {
      const size_t from = haveCandidate ? start : i;
      if (NameMatches(data + from, i - from, key)) return i + 1;
      haveCandidate = false;
    } else if (!haveCandidate && !IsBlank(ch)) {
      haveCandidate = true;
      start = i;
    }
  }
  return kNone;
}

}  // namespace

int IniReader::FindValue(const uint8_t* data, size_t dataSize, const std::string& section, const std::string& key,
                         char* out, size_t size) {
  if (out != nullptr && size > 0) std::memset(out, 0, size);
  const size_t body = FindSectionBody(data, dataSize, section);
  if (body == kNone) return kNoSection;
  const size_t valueStart = FindKeyValue(data, dataSize, body, key);
  if (valueStart == kNone) return kNoKey;
  // Blank characters first, line ends too: "key=" takes the next line's text.
  size_t first = valueStart;
  while (first < dataSize && IsBlank(data[first])) ++first;
  size_t end = first;
  while (end < dataSize && data[end] != '\r' && data[end] != '\n') ++end;
  const size_t length = end - first;
  if (out == nullptr || length >= size) return kNoKey;
  std::memcpy(out, data + first, length);
  return kFound;
}

int IniReader::GetValue(const std::string& path, const std::string& section, const std::string& key, char* out,
                        size_t size) {
  if (out != nullptr && size > 0) std::memset(out, 0, size);
  if (gIniCache.path != path || !gIniCache.HasData()) {
    gIniCache.Free();
    gIniCache.path = path;
    if (!gIniCache.Load()) return kNoFile;
  }
  return FindValue(gIniCache.data.data(), gIniCache.data.size(), section, key, out, size);
}

void IniReader::ReleaseCache() {
  gIniCache.Free();
  gIniCache.path.clear();
}

}  // namespace Orvo
