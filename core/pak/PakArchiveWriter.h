#pragma once

// Builds pak archive bytes. The game only reads archives; this is for the
// makepak tool and for tests that need an archive.

#include <cstdint>
#include <string>
#include <vector>

struct PakWriterEntry {
  std::string name;  // stored as given: backslashes, any case, at most 255 bytes
  std::vector<uint8_t> data;
  uint64_t fileTime = 0;  // FILETIME: 100 ns steps since 1601-01-01 UTC
};

// The scrambled archive. False (out untouched) when a name is longer than 255
// bytes or an entry is too large for the 32-bit size field.
bool BuildPakArchive(const std::vector<PakWriterEntry>& entries, std::vector<uint8_t>& out);

// FILETIME of a time in seconds since 1970-01-01 UTC.
uint64_t UnixSecondsToFileTime(int64_t seconds);
