#pragma once

// A fresh folder for the files a progress test writes, removed afterwards.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace Orvo::progress_testing {

class ProgressTempFolder {
 public:
  ProgressTempFolder() {
    mPath = std::filesystem::temp_directory_path() / ("silva_progress_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(mPath);
  }
  ~ProgressTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
  }
  ProgressTempFolder(const ProgressTempFolder&) = delete;
  ProgressTempFolder& operator=(const ProgressTempFolder&) = delete;

  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = mPath / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  std::string Path(const std::string& name) const { return (mPath / name).string(); }
  // With a trailing separator, as the per-user data folder is kept.
  std::string Folder() const { return mPath.string() + "/"; }

 private:
  std::filesystem::path mPath;
};

}  // namespace Orvo::progress_testing
