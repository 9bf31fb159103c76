#pragma once

// Helpers of the scene-file tests: a private folder for the files a test
// writes, and a resource-cache host that makes small images instead of
// reading image files and records what it was asked to load.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "render/font/FontHost.h"
#include "render/font/ImageFont.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/resources/ResourceCache.h"

namespace Orvo::testing {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    mPath = std::filesystem::temp_directory_path() / ("silva_scenefile_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(mPath);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Writes the bytes to a file below the folder (made as needed); returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = mPath / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  std::string Path(const std::string& name) const { return (mPath / name).string(); }
  const std::filesystem::path& Root() const { return mPath; }

 private:
  std::filesystem::path mPath;
};

// Images are 4 x 2 memory images of one colour; a path containing
// "missing" fails to load. Fonts are image fonts over a missing descriptor.
class FakeCacheHost : public ResourceCacheHost {
 public:
  MemoryImage* LoadImageFile(const std::string& path) override {
    Record(path);
    if (path.find("missing") != std::string::npos) return nullptr;
    auto* image = new MemoryImage(nullptr);
    image->Create(4, 2);
    return image;
  }
  ImageFont* LoadFontFile(const std::string& path) override {
    Record(path);
    return new ImageFont(static_cast<FontHost*>(nullptr), path);
  }
  bool HasFrameworkFont(const std::string& id) override { return id == frameworkFont; }
  void CountLoadingStep() override { ++steps; }

  std::vector<std::string> Loaded() {
    std::lock_guard<std::mutex> lock(mutex);
    return loaded;
  }

  std::string frameworkFont;
  std::atomic<int> steps{0};

 private:
  void Record(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex);
    loaded.push_back(path);
  }
  std::mutex mutex;
  std::vector<std::string> loaded;
};

}  // namespace Orvo::testing
