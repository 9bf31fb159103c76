// The profile file's record and header layouts (see PlayerProfile.h).

#include "frontend/profiles/PlayerProfile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orvo {

namespace {

// Converts profile records and the file header between structs and fixed byte offsets, field by
// field, so the layout does not depend on struct padding or the machine's byte order. Numbers are
// stored lowest byte first. Decoder and encoder mirror each other, so an offset must be changed in
// both. None of the functions takes a length: the caller provides 56 bytes for a header, and 66
// plus the reserved bytes for a record.
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void WriteU32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

float ReadFloat(const uint8_t* p) {
  const uint32_t bits = ReadU32(p);
  float value;
  // Copies the bit pattern; a cast would convert the integer's value instead.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void WriteFloat(uint8_t* p, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  WriteU32(p, bits);
}

// The offsets that follow a name leave it 40 bytes, so kProfileNameUnits cannot exceed 20 without
// moving them.
ProfileName ReadName(const uint8_t* p) {
  ProfileName name{};
  for (size_t i = 0; i < kProfileNameUnits; ++i) name[i] = static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8);
  return name;
}

void WriteName(uint8_t* p, const ProfileName& name) {
  for (size_t i = 0; i < kProfileNameUnits; ++i) {
    p[2 * i] = static_cast<uint8_t>(name[i]);
    p[2 * i + 1] = static_cast<uint8_t>(name[i] >> 8);
  }
}

float CheckedVolume(float volume, float fallback) {
  // Must come before the clamp, which would let a NaN through. So 1.7 becomes 1 and -0.2 becomes
  // 0, while NaN and infinity give the fallback.
  if (!std::isfinite(volume)) return fallback;
  return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

// Ends at the first zero or at the end of the array, so a name without a terminator is still read
// within bounds.
std::u16string ProfileNameText(const ProfileName& name) {
  size_t length = 0;
  while (length < name.size() && name[length] != 0) ++length;
  return std::u16string(name.data(), length);
}

void SetProfileName(ProfileName& name, const std::u16string& text) {
  // Clearing first leaves nothing of a longer old name behind and supplies the terminator.
  name.fill(0);
  const size_t length = std::min(text.size(), kProfileNameMaxUnits);
  std::copy_n(text.begin(), length, name.begin());
}

PlayerProfile DecodeProfile(const uint8_t* bytes) {
  // Supplies the default volumes for values that are not finite.
  const PlayerProfile fresh;
  PlayerProfile profile;
  profile.name = ReadName(bytes);
  // Ends the name whatever the file holds there.
  profile.name[kProfileNameMaxUnits] = 0;
  profile.fullScreen = bytes[40];
  profile.customCursor = bytes[41];
  profile.tips = bytes[42];
  // Padding and reserved bytes are carried along, so decoding and encoding a record again
  // preserves them.
  profile.padding43 = bytes[43];
  profile.musicVolume = CheckedVolume(ReadFloat(bytes + 44), fresh.musicVolume);
  profile.sfxVolume = CheckedVolume(ReadFloat(bytes + 48), fresh.sfxVolume);
  profile.ambientVolume = CheckedVolume(ReadFloat(bytes + 52), fresh.ambientVolume);
  profile.gameInProgress = bytes[56];
  profile.gameCompleted = bytes[57];
  profile.padding58 = {bytes[58], bytes[59]};
  profile.difficulty = static_cast<int32_t>(ReadU32(bytes + 60));
  profile.saveSpelledOut = bytes[64];
  profile.toTell = bytes[65];
  std::copy_n(bytes + 66, profile.reserved.size(), profile.reserved.begin());
  return profile;
}

// Writes the values as they are; volumes are checked only on decoding.
void EncodeProfile(const PlayerProfile& profile, uint8_t* bytes) {
  WriteName(bytes, profile.name);
  bytes[40] = profile.fullScreen;
  bytes[41] = profile.customCursor;
  bytes[42] = profile.tips;
  bytes[43] = profile.padding43;
  WriteFloat(bytes + 44, profile.musicVolume);
  WriteFloat(bytes + 48, profile.sfxVolume);
  WriteFloat(bytes + 52, profile.ambientVolume);
  bytes[56] = profile.gameInProgress;
  bytes[57] = profile.gameCompleted;
  bytes[58] = profile.padding58[0];
  bytes[59] = profile.padding58[1];
  WriteU32(bytes + 60, static_cast<uint32_t>(profile.difficulty));
  bytes[64] = profile.saveSpelledOut;
  bytes[65] = profile.toTell;
  std::copy(profile.reserved.begin(), profile.reserved.end(), bytes + 66);
}

// Only the first five characters decide; whatever follows them may differ.
bool ProfileFileHeader::HasKnownVersion() const { return std::equal(version.begin(), version.begin() + 5, kVersion.begin()); }

ProfileFileHeader DecodeProfileHeader(const uint8_t* bytes) {
  ProfileFileHeader header;
  // The count and the record size come back as read, negative or zero included, so the caller must
  // check them before using them.
  header.count = static_cast<int32_t>(ReadU32(bytes));
  std::copy_n(bytes + 4, header.version.size(), header.version.begin());
  // Unlike a record's name, this one gets no forced terminator; ProfileNameText copes with that.
  header.currentName = ReadName(bytes + 10);
  header.padding = {bytes[50], bytes[51]};
  header.recordSize = static_cast<int32_t>(ReadU32(bytes + 52));
  return header;
}

void EncodeProfileHeader(const ProfileFileHeader& header, uint8_t* bytes) {
  WriteU32(bytes, static_cast<uint32_t>(header.count));
  std::copy(header.version.begin(), header.version.end(), bytes + 4);
  WriteName(bytes + 10, header.currentName);
  bytes[50] = header.padding[0];
  bytes[51] = header.padding[1];
  WriteU32(bytes + 52, static_cast<uint32_t>(header.recordSize));
}

}  // namespace Orvo
