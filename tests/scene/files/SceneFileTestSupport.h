#pragma once

// Helpers of the scene-file tests: a private folder for the files a test
// writes, a resource-cache host that makes small images instead of reading
// image files and records what it was asked to load, and a captured debug
// console.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "render/font/FontServices.h"
#include "render/font/ImageFont.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/resources/ResourceCache.h"
#include "scene/util/DebugConsole.h"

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
    return new ImageFont(static_cast<FontServices*>(nullptr), path);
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

// Makes this test's console the global one for its scope.
class CapturedLog {
 public:
  CapturedLog() : mSaved(gDebugConsole) { gDebugConsole = &mConsole; }
  ~CapturedLog() { gDebugConsole = mSaved; }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  // True when some line after the session line holds the text.
  bool Contains(const std::string& text) const {
    const std::wstring wide(text.begin(), text.end());
    for (size_t i = 1; i < mConsole.GetLines().size(); ++i)
      if (mConsole.GetLines()[i].text.find(wide) != std::wstring::npos) return true;
    return false;
  }
  size_t LineCount() const { return mConsole.GetLines().size() - 1; }
  // Every line, one per text line, for failure messages.
  std::string All() const {
    std::string all;
    for (const DebugConsoleLine& line : mConsole.GetLines()) {
      for (wchar_t c : line.text) all.push_back(static_cast<char>(c));
      all.push_back('\n');
    }
    return all;
  }

 private:
  DebugConsole mConsole;
  DebugConsole* mSaved;
};

// Runs a scope in another current folder, where scene files are looked for.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::filesystem::path& folder) : mSaved(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedCurrentFolder() { std::filesystem::current_path(mSaved); }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  std::filesystem::path mSaved;
};

}  // namespace Orvo::testing
