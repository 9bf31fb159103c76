#pragma once

// Most readers take a path, so a fuzz target writes each input to a scratch
// file and hands over its path. Each process gets a file of its own, so
// targets replayed side by side never read each other's input.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace fuzz {

// A scratch file or folder is removed when the process ends, so replaying a
// corpus leaves nothing behind in the temporary folder.
inline void RemoveAtExit(const std::filesystem::path& path) {
  struct Remover {
    std::vector<std::filesystem::path> paths;
    ~Remover() {
      std::error_code ignored;
      for (const auto& p : paths) std::filesystem::remove_all(p, ignored);
    }
  };
  static Remover remover;
  remover.paths.push_back(path);
}

// "silva_fuzz_<stem>_<random number><extension>" in the temporary folder,
// removed when the process ends.
inline std::string ScratchFile(const char* stem, const char* extension) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("silva_fuzz_" + std::string(stem) + "_" + std::to_string(std::random_device{}()) + extension);
  RemoveAtExit(path);
  return path.string();
}

// Replaces the file's content with the input's bytes.
inline void WriteScratchFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
