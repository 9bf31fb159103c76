#pragma once

// The cache of decoded sounds: one WAV file per compressed sound below the
// user's data folder, with a "dep " chunk naming the source file and its
// last-write time (a changed source makes the entry stale) and an "xor "
// chunk giving the byte the samples are scrambled with.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace Orvo {

// Folder of the sound cache below the application data folder.
inline constexpr const char* kSoundCacheFolder = "Cashed";

// appDataFolder + "Cashed/" + name + ".wav" for a relative sound name, with
// the name's separators made uniform and its "." and ".." steps resolved.
// Empty when the name is not cached: absolute names, names with a drive,
// names of at most 2 characters, and names that would leave the folder.
std::string SoundCachePath(const std::string& appDataFolder, const std::string& name);

// Last-write time of the loose file of that game path as a Windows file time
// (100 ns steps since 1601); 0 when there is none (say, a file that exists
// only inside the pak archive).
uint64_t SourceFileTime(const std::string& sourceName);

// The whole cache file for these samples.
std::vector<uint8_t> BuildSoundCacheFile(const platform::PcmFormat& format, const uint8_t* samples, uint32_t size,
                                         const std::string& sourceName, uint64_t sourceTime, uint8_t scramble);

// Writes the cache file (creating its folders); false when it cannot.
bool WriteSoundCache(const platform::PcmFormat& format, const uint8_t* samples, uint32_t size,
                     const std::string& sourceName, const std::string& cachePath);

}  // namespace Orvo
