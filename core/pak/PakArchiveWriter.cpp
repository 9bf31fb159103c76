/*
 * Serialises entries into pak archive bytes in memory. The directory comes first with the size of
 * each entry, the data follows in the same order, and the finished buffer is scrambled in one
 * pass. The work happens in a local buffer that replaces out only on success.
 */
#include "core/pak/PakArchiveWriter.h"

#include <limits>

#include "core/pak/PakArchiveFormat.h"
#include "core/pak/PakScramble.h"

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutU64(std::vector<uint8_t>& out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

bool BuildPakArchive(const std::vector<PakWriterEntry>& entries, std::vector<uint8_t>& out) {
  std::vector<uint8_t> plain;
  PutU32(plain, kPakMagic);
  PutU32(plain, kPakVersion);
  uint64_t total = 0;
  for (const PakWriterEntry& entry : entries) {
    if (entry.name.size() > kPakMaxNameLength) return false;
    if (entry.data.size() > std::numeric_limits<uint32_t>::max()) return false;
    total += entry.data.size();
    plain.push_back(0);
    plain.push_back(static_cast<uint8_t>(entry.name.size()));
    plain.insert(plain.end(), entry.name.begin(), entry.name.end());
    PutU32(plain, static_cast<uint32_t>(entry.data.size()));
    PutU64(plain, entry.fileTime);
  }
  plain.push_back(kPakDirectoryEndFlag);
  // Entry offsets are 32-bit: the whole archive must stay addressable.
  if (plain.size() + total > std::numeric_limits<uint32_t>::max()) return false;
  for (const PakWriterEntry& entry : entries) plain.insert(plain.end(), entry.data.begin(), entry.data.end());
  // Runs last so that header, directory and data are all covered. XOR with the same byte undoes
  // itself, so a reader descrambles with the same operation.
  for (uint8_t& byte : plain) byte ^= kPakScrambleByte;
  out.swap(plain);
  return true;
}

uint64_t UnixSecondsToFileTime(int64_t seconds) {
  constexpr uint64_t kEpochDifference = 116444736000000000ull;
  // One second is 10,000,000 steps, so 1 gives 116444736010000000. For a negative time the
  // unsigned product wraps and the sum wraps back: -1 gives 116444735990000000.
  return kEpochDifference + static_cast<uint64_t>(seconds) * 10000000ull;
}
