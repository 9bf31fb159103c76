#pragma once

// One player's record and the header of the profile file, with their fixed
// little-endian layouts (84 and 56 bytes). Bytes the game does not use
// (padding, reserved) are kept as read, so a file round-trips unchanged.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Orvo {

constexpr size_t kProfileRecordSize = 84;
constexpr size_t kProfileHeaderSize = 56;
// UTF-16 code units of a stored name: 19 characters and a zero.
constexpr size_t kProfileNameUnits = 20;
constexpr size_t kProfileNameMaxUnits = kProfileNameUnits - 1;

using ProfileName = std::array<char16_t, kProfileNameUnits>;

// The name up to its first zero unit.
std::u16string ProfileNameText(const ProfileName& name);
// All units zero, then the first 19 units of the text.
void SetProfileName(ProfileName& name, const std::u16string& text);

struct PlayerProfile {
  ProfileName name{};
  uint8_t fullScreen = 1;
  uint8_t customCursor = 1;
  uint8_t tips = 1;
  uint8_t padding43 = 0;
  float musicVolume = 0.75f;
  float sfxVolume = 1.0f;
  float ambientVolume = 1.0f;
  uint8_t gameInProgress = 0;
  uint8_t gameCompleted = 0;
  std::array<uint8_t, 2> padding58{};
  int32_t difficulty = 0;  // 0 normal, 1 hard
  // 1: the player's save is named by its name spelled out (see
  // ProgressFileName), because a disk that ignores letter case would make
  // its usual file another listed player's. Earlier files hold 0 here.
  uint8_t saveSpelledOut = 0;
  // What the player is still to be told about this player, kept in the
  // file so that a start cut short before the menu does not lose it (and
  // earlier builds, which keep these bytes as read, pass it on): the bits
  // below. Earlier files hold 0 here.
  uint8_t toTell = 0;
  std::array<uint8_t, 18> reserved{};

  // Parted from a player whose save it shared: the other keeps it.
  static constexpr uint8_t kTellParted = 1;
  // The players file listed the name more than once: this is the one kept.
  static constexpr uint8_t kTellListedTwice = 2;

  bool HasSaveSpelledOut() const { return saveSpelledOut == 1; }

  std::u16string GetName() const { return ProfileNameText(name); }
};

// Reads a record. The name is cut to 19 units, and a volume that is no
// number becomes the new player's, one outside 0..1 is clamped, so nothing
// from a file reaches the sound mixer unchecked.
PlayerProfile DecodeProfile(const uint8_t* bytes);
void EncodeProfile(const PlayerProfile& profile, uint8_t* bytes);

struct ProfileFileHeader {
  static constexpr std::array<uint8_t, 6> kVersion = {'v', 'e', 'r', '0', '1', 0};

  int32_t count = 0;
  std::array<uint8_t, 6> version = kVersion;
  ProfileName currentName{};
  std::array<uint8_t, 2> padding{};
  int32_t recordSize = static_cast<int32_t>(kProfileRecordSize);

  // The first five bytes of the version are "ver01"; the sixth is not read.
  bool HasKnownVersion() const;
};

ProfileFileHeader DecodeProfileHeader(const uint8_t* bytes);
void EncodeProfileHeader(const ProfileFileHeader& header, uint8_t* bytes);

}  // namespace Orvo
