#pragma once

// A fresh folder for the files a progress test writes, removed afterwards,
// and a change of the current folder for the length of a test.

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

// Runs a test inside a folder (scene files are read from "data\\" below the
// current folder) and goes back afterwards.
class ProgressCurrentFolder {
 public:
  explicit ProgressCurrentFolder(const std::filesystem::path& folder) : mSaved(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ProgressCurrentFolder() { std::filesystem::current_path(mSaved); }
  ProgressCurrentFolder(const ProgressCurrentFolder&) = delete;
  ProgressCurrentFolder& operator=(const ProgressCurrentFolder&) = delete;

 private:
  std::filesystem::path mSaved;
};

}  // namespace Orvo::progress_testing
