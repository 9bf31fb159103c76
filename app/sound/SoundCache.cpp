/*
 * Names and writes the WAV files that hold decoded sounds. SoundCachePath maps a sound name to a
 * path inside the cache folder, or to an empty string, which WriteSoundCache refuses. The writer
 * stores the source's name and last-write time beside the scrambled samples, so a reader can
 * compare them with the source as it is now.
 */
#include "app/sound/SoundCache.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "core/pak/PakScramble.h"
#include "core/pak/PakWholeFile.h"
#include "core/util/StringUtils.h"
#include "app/sound/LittleEndianBytes.h"
#include "platform/files/Paths.h"

namespace Orvo {

namespace {

// 100 ns steps between 1601-01-01 and 1970-01-01.
constexpr int64_t kFileTimeEpochOffset = 116444736000000000;

}  // namespace

std::string SoundCachePath(const std::string& appDataFolder, const std::string& name) {
  // The length test comes first, so name[1] exists when it is read.
  if (name.size() <= 2 || name[0] == '\\' || name[0] == '/' || name[1] == ':') {
    return {};
  }
  std::vector<std::string> parts;
  std::string part;
  auto endPart = [&]() -> bool {
    if (part == "..") {
      if (parts.empty()) {
        return false;  // would climb out of the cache folder
      }
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
    return true;
  };
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!endPart()) {
        return {};
      }
    } else if (c == '\0') {
      return {};
    } else {
      part += c;
    }
  }
  // The last step has no separator after it, so it is closed here.
  if (!endPart() || parts.empty()) {
    return {};
  }
  // No separator is put between the two, so appDataFolder has to end with one.
  std::string path = appDataFolder + kSoundCacheFolder;
  for (const std::string& p : parts) {
    path += '/';
    path += p;
  }
  return path + ".wav";
}

uint64_t SourceFileTime(const std::string& sourceName) {
  std::error_code error;
  const std::filesystem::path path(platform::ToNativePath(sourceName));
  if (!std::filesystem::is_regular_file(path, error)) {
    return 0;
  }
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) {
    return 0;
  }
  const auto sinceEpoch = std::chrono::file_clock::to_sys(written).time_since_epoch();
  // Nanoseconds to 100 ns steps: one second after the start of 1970 is 10000000 steps, and the
  // result is 116444736010000000.
  const int64_t steps = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
  return static_cast<uint64_t>(steps + kFileTimeEpochOffset);
}

std::vector<uint8_t> BuildSoundCacheFile(const platform::PcmFormat& format, const uint8_t* samples, uint32_t size,
                                         const std::string& sourceName, uint64_t sourceTime, uint8_t scramble) {
  const uint32_t blockAlign = format.BlockAlign();
  // The name's length is stored in 16 bits, so a longer name is cut to fit.
  const size_t nameLength = std::min<size_t>(sourceName.size(), 0xFFFF);
  std::vector<uint8_t> out;
  // 71 is the fixed part: 12 for the RIFF header, 24 for "fmt ", 18 for "dep " without the name, 9
  // for "xor " and 8 for the data header.
  out.reserve(71 + nameLength + size);
  PutTag(out, "RIFF");
  PutU32(out, size + 36);  // the plain header's length, as readers have always expected
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);
  PutU16(out, format.channels);
  PutU32(out, format.samplesPerSecond);
  PutU32(out, format.samplesPerSecond * blockAlign);
  PutU16(out, blockAlign);
  PutU16(out, format.bitsPerSample);
  PutTag(out, "dep ");
  // The 10 covers the 2-byte name length and the 8-byte time, so a 16-character name gives 26.
  PutU32(out, static_cast<uint32_t>(nameLength + 10));
  PutU16(out, static_cast<uint32_t>(nameLength));
  out.insert(out.end(), sourceName.begin(), sourceName.begin() + static_cast<std::ptrdiff_t>(nameLength));
  PutU32(out, static_cast<uint32_t>(sourceTime));
  PutU32(out, static_cast<uint32_t>(sourceTime >> 32));
  PutTag(out, "xor ");
  PutU32(out, 1);
  out.push_back(scramble);
  PutTag(out, "data");
  PutU32(out, size);
  for (uint32_t i = 0; i < size; ++i) {
    // Applying the same XOR again restores the samples, which is why the byte is stored in the
    // "xor " chunk.
    out.push_back(samples[i] ^ scramble);
  }
  return out;
}

bool WriteSoundCache(const platform::PcmFormat& format, const uint8_t* samples, uint32_t size,
                     const std::string& sourceName, const std::string& cachePath) {
  if (cachePath.empty()) {
    return false;
  }
  const std::vector<uint8_t> file =
      BuildSoundCacheFile(format, samples, size, sourceName, SourceFileTime(sourceName), kPakScrambleByte);
  MakeDirectories(ExtractFolder(cachePath, false));
  // A short write counts as failure.
  return WriteWholeFile(cachePath.c_str(), file.data(), file.size()) == file.size();
}

}  // namespace Orvo
