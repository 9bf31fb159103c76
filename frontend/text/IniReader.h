#pragma once

// A minimal reader of INI files, used for the language choice: sections in
// brackets, lines of key "=" value. It keeps the last file it read in memory,
// so asking for two keys of one file reads the file once.
//
// Names match only as written: blanks inside the brackets or between a key
// and its "=" make that line fail to match. A value runs from the first
// non-blank character after "=" (the next lines' when the rest of the line is
// blank) to the end of its line and keeps its inner and trailing blanks.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Orvo {

class IniReader {
 public:
  enum Result : int { kFound = 0, kNoSection = 1, kNoKey = 2, kNoFile = 3 };

  // Zeroes out (size bytes), then looks the key up. kNoKey also when the value
  // needs size or more characters (the zero always fits). kNoFile when the
  // file is missing, unreadable or empty.
  static int GetValue(const std::string& path, const std::string& section, const std::string& key, char* out,
                      size_t size);
  // Frees the kept file.
  static void ReleaseCache();

  // The look-up itself, over a file's bytes.
  static int FindValue(const uint8_t* data, size_t dataSize, const std::string& section, const std::string& key,
                       char* out, size_t size);
};

}  // namespace Orvo
