/*
 * Builds a players file in memory for tests to write to disk or compare with. ProfileFile sizes a
 * zeroed buffer once and the Put helpers overwrite bytes in it, so gaps between fields stay zero.
 * The helpers neither grow the buffer nor check bounds.
 */
#pragma once

// Profile files written byte by byte for the tests: a header and records
// with every field placed at its offset, so that the store's own encoder is
// never what the tests compare against.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gameapp_test {

// Low byte first on any host: 84 becomes 54 00 00 00 in hex.
inline void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Copies the bit pattern, since a cast would turn 0.75 into 0.
inline void PutFloat(std::vector<uint8_t>& bytes, size_t at, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  PutU32(bytes, at, bits);
}

// Writes no terminator and relies on the zeroed buffer; past 20 units a name would run into the
// next field.
inline void PutName(std::vector<uint8_t>& bytes, size_t at, const std::u16string& name) {
  for (size_t i = 0; i < name.size(); ++i) {
    bytes[at + 2 * i] = static_cast<uint8_t>(name[i]);
    bytes[at + 2 * i + 1] = static_cast<uint8_t>(name[i] >> 8);
  }
}

// A zero unit ends the name, but one filling all 20 units has none.
inline std::u16string GetName(const std::vector<uint8_t>& bytes, size_t at) {
  std::u16string name;
  for (size_t i = 0; i < 20; ++i) {
    const auto unit = static_cast<char16_t>(bytes[at + 2 * i] | bytes[at + 2 * i + 1] << 8);
    if (unit == 0) break;
    name.push_back(unit);
  }
  return name;
}

// Tests fill this by position, so reordering fields changes their meaning.
struct RecordFields {
  std::u16string name;
  uint8_t fullScreen = 1;
  uint8_t customCursor = 1;
  uint8_t tips = 1;
  float music = 0.75f;
  float sfx = 1.0f;
  float ambient = 1.0f;
  uint8_t inProgress = 0;
  uint8_t completed = 0;
  int32_t difficulty = 0;
  uint8_t saveSpelledOut = 0;
  uint8_t toTell = 0;
};

// Header (count, "ver01", current name, padding, record size) and records.
inline std::vector<uint8_t> ProfileFile(int32_t count, const std::u16string& current,
                                        const std::vector<RecordFields>& records, uint8_t padA = 0, uint8_t padB = 0,
                                        int32_t recordSize = 84, const char* version = "ver01") {
  // Sized from the records given; count and recordSize only go into the header and may disagree
  // with them.
  std::vector<uint8_t> bytes(56 + 84 * records.size(), 0);
  PutU32(bytes, 0, static_cast<uint32_t>(count));
  // Five characters without the terminator; byte 9 stays zero.
  std::memcpy(bytes.data() + 4, version, 5);
  PutName(bytes, 10, current);
  bytes[50] = padA;
  bytes[51] = padB;
  PutU32(bytes, 52, static_cast<uint32_t>(recordSize));
  for (size_t i = 0; i < records.size(); ++i) {
    const RecordFields& r = records[i];
    // The second record starts at 56 + 84 = 140.
    const size_t at = 56 + 84 * i;
    PutName(bytes, at, r.name);
    bytes[at + 40] = r.fullScreen;
    bytes[at + 41] = r.customCursor;
    bytes[at + 42] = r.tips;
    PutFloat(bytes, at + 44, r.music);
    PutFloat(bytes, at + 48, r.sfx);
    PutFloat(bytes, at + 52, r.ambient);
    bytes[at + 56] = r.inProgress;
    bytes[at + 57] = r.completed;
    PutU32(bytes, at + 60, static_cast<uint32_t>(r.difficulty));
    bytes[at + 64] = r.saveSpelledOut;
    bytes[at + 65] = r.toTell;
  }
  return bytes;
}

}  // namespace gameapp_test
