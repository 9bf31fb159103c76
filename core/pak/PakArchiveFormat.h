#pragma once

// Layout of a pak archive (all bytes stored XORed with kPakScrambleByte;
// integers little-endian):
//   u32 magic, u32 version (0),
//   directory records: u8 flags, u8 name length N, N name bytes,
//                      u32 size, u64 FILETIME (low half first),
//   a flags byte with bit 7 set ends the directory,
//   then the data of every entry, in directory order, without gaps.
// Entry names are paths relative to the game folder with backslashes.

#include <cstdint>

inline constexpr uint32_t kPakMagic = 0xBAC04AC0u;
inline constexpr uint32_t kPakVersion = 0;
inline constexpr uint8_t kPakDirectoryEndFlag = 0x80;
inline constexpr unsigned kPakMaxNameLength = 255;
