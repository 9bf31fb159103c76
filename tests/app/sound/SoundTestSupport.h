#pragma once

// Small sound files made in memory, and a scratch folder that is the current
// folder while a test runs (relative sound names are looked up there).

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/sound/LittleEndianBytes.h"

namespace Orvo::testing {

using Orvo::PutTag;
using Orvo::PutU16;
using Orvo::PutU32;

inline std::vector<uint8_t> FmtChunk(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits) {
  std::vector<uint8_t> c;
  PutTag(c, "fmt ");
  PutU32(c, 16);
  PutU16(c, formatTag);
  PutU16(c, channels);
  PutU32(c, rate);
  PutU32(c, rate * channels * bits / 8);
  PutU16(c, channels * bits / 8);
  PutU16(c, bits);
  return c;
}

inline std::vector<uint8_t> DataChunk(const std::vector<uint8_t>& samples) {
  std::vector<uint8_t> c;
  PutTag(c, "data");
  PutU32(c, static_cast<uint32_t>(samples.size()));
  c.insert(c.end(), samples.begin(), samples.end());
  return c;
}

// RIFF WAVE around the given chunks, in order.
inline std::vector<uint8_t> WavFile(const std::vector<std::vector<uint8_t>>& chunks) {
  std::vector<uint8_t> body;
  for (const auto& c : chunks) {
    body.insert(body.end(), c.begin(), c.end());
  }
  std::vector<uint8_t> f;
  PutTag(f, "RIFF");
  PutU32(f, static_cast<uint32_t>(body.size() + 4));
  PutTag(f, "WAVE");
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

inline std::vector<uint8_t> Samples16(const std::vector<int16_t>& values) {
  std::vector<uint8_t> out;
  for (int16_t v : values) {
    PutU16(out, static_cast<uint16_t>(v));
  }
  return out;
}

// A mono 16-bit 44100 Hz WAV of these samples.
inline std::vector<uint8_t> MonoWav(const std::vector<int16_t>& values, uint32_t rate = 44100) {
  return WavFile({FmtChunk(1, 1, rate, 16), DataChunk(Samples16(values))});
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string FixturePath(const std::string& name) { return std::string(SILVA_TEST_DATA_DIR) + "/sound/" + name; }

// A fresh folder that is the current folder for the object's life.
class ScratchFolder {
 public:
  ScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? info->name() : "x";
    // A parameterised test's name holds a '/': one folder, not two.
    std::replace(name.begin(), name.end(), '/', '_');
    mPath = std::filesystem::temp_directory_path() /
            ("silva_sound_" + std::to_string(std::random_device{}()) + "_" + name);
    std::filesystem::remove_all(mPath);
    std::filesystem::create_directories(mPath);
    mPrevious = std::filesystem::current_path();
    std::filesystem::current_path(mPath);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(mPrevious);
    std::error_code error;
    std::filesystem::remove_all(mPath, error);
  }
  const std::filesystem::path& Path() const { return mPath; }

 private:
  std::filesystem::path mPath;
  std::filesystem::path mPrevious;
};

}  // namespace Orvo::testing
