#pragma once

// Scratch folders and file helpers for the developer-aid tests.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace Orvo::devaids_test {

// A fresh folder below the build tree (each build type has its own), named
// by the test, removed again at the end of the test.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : mPath(std::filesystem::path(SILVA_BINARY_DIR) / "devaids_scratch" / name) {
    std::filesystem::remove_all(mPath);
    std::filesystem::create_directories(mPath);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return mPath; }
  // The folder as the application's data folder: with a trailing separator.
  std::string AsDataFolder() const { return mPath.string() + "/"; }

 private:
  std::filesystem::path mPath;
};

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives the file a last-write time seconds after the moment the test program
// first asked (one fixed moment, so equal offsets give equal times).
inline void SetWriteTimeAhead(const std::filesystem::path& path, int seconds) {
  static const std::filesystem::file_time_type start = std::filesystem::file_time_type::clock::now();
  std::filesystem::last_write_time(path, start + std::chrono::seconds(seconds));
}

}  // namespace Orvo::devaids_test
