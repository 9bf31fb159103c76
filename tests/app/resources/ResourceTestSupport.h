/*
 * Stands in for the application around a ResourceManager, with plain maps a test can inspect.
 * FakeResourceHost reads pictures through ImageLib into one table, and FakeFontServices serves
 * font layers from that same table, so it refers to the host and must be destroyed before it.
 * ScratchFolder changes the current folder of the whole process, which is what lets the write
 * helpers and the manifests use relative paths.
 */
#pragma once

// A fake application for the resource manager (shared images loaded with the
// image reader, a sound manager that only checks that the file opens, a font
// host) and a scratch folder that is the current folder while a test runs.

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/resources/ResourceHost.h"
#include "app/sound/SoundManager.h"
#include "core/pak/PakFileApi.h"
#include "render/font/FontServices.h"
#include "render/image/files/ImageLib.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo::testing {

// Keeps what the manager asked for instead of playing it. Releasing sounds clears loaded alone;
// volumes and pans keep their last values.
class FakeSoundManager : public SoundManager {
 public:
  bool IsInitialized() override { return true; }
  int LoadSoundByName(const std::string&) override { return -1; }
  bool LoadSound(unsigned int id, const std::string& fileName) override {
    // The bare name is tried first, then the extensions in order, and the first that opens wins.
    // The name is stored as it was given: "click" found as click.wav is kept as "click".
    for (const char* ext : {"", ".wav", ".ogg", ".au"}) {
      if (PakFile* file = PakFileOpen((fileName + ext).c_str(), "rb")) {
        PakFileClose(file);
        loaded[id] = fileName;
        return true;
      }
    }
    return false;
  }
  void ReleaseSound(unsigned int id) override { loaded.erase(id); }
  void SetVolume(double, int) override {}
  bool SetBaseVolume(unsigned int id, double volume) override {
    volumes[id] = volume;
    return true;
  }
  bool SetBasePan(unsigned int id, int32_t pan) override {
    pans[id] = pan;
    return true;
  }
  SoundInstanceRef GetSoundInstance(unsigned int) override { return {}; }
  void ReleaseSounds() override { loaded.clear(); }
  void ReleaseChannels() override {}
  double GetMasterVolume() override { return 1.0; }
  void SetMasterVolume(double) override {}
  void Reserved() override {}
  void SetCooperativeWindow(void*, bool) override {}
  void StopAllSounds() override {}
  // Returns the lowest unused id: with 0, 1 and 3 loaded it gives 2. At freeLimit it gives -1, so
  // a test can lower that field to act out a full sound table.
  int GetFreeSoundId() override {
    for (int id = 0; id < freeLimit; ++id)
      if (!loaded.count(static_cast<unsigned int>(id))) return id;
    return -1;
  }
  int GetNumSounds() override { return static_cast<int>(loaded.size()); }

  std::map<unsigned int, std::string> loaded;
  std::map<unsigned int, double> volumes;
  std::map<unsigned int, int32_t> pans;
  int freeLimit = kMaxSounds;
};

class FakeResourceHost : public ResourceHost {
 public:
  // Entry stores pictures made with new as raw pointers and no method here removes them sooner, so
  // handles and fonts using them have to be gone by now.
  ~FakeResourceHost() override {
    for (auto& entry : images) delete entry.second->mImage;
  }
  // The table's entry of the picture, read on first use; null when unreadable.
  SharedImageEntry* Entry(const std::string& path, const std::string& variant, bool* isNew) {
    *isNew = false;
    // Both parts are compared exactly, case included. The variant merely separates entries; the
    // picture is read the same way for each.
    auto key = std::make_pair(path, variant);
    auto it = images.find(key);
    if (it == images.end()) {
      auto picture = ImageLib::ReadImage(path, true);
      // A failed read leaves no entry behind, so the next request tries the file again, and isNew
      // stays false.
      if (!picture) return nullptr;
      auto* image = new MemoryImage();
      image->SetBits(picture->GetBits(), picture->GetWidth(), picture->GetHeight(), true);
      image->SetFilePath(path);
      auto entry = std::make_unique<SharedImageEntry>();
      entry->mImage = image;
      it = images.emplace(key, std::move(entry)).first;
      *isNew = true;
      // Counts pictures read, not requests: a repeated path and variant leaves it unchanged.
      ++loads;
    }
    return it->second.get();
  }
  SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant, bool* isNew) override {
    SharedImageHandle handle;
    // An unreadable picture leaves the handle unassigned.
    if (SharedImageEntry* entry = Entry(path, variant, isNew)) handle.AssignEntry(entry);
    return handle;
  }
  bool Is3DAccelerated() override { return accelerated; }
  SoundManager* GetSoundManager() override { return &sounds; }

  std::map<std::pair<std::string, std::string>, std::unique_ptr<SharedImageEntry>> images;
  FakeSoundManager sounds;
  bool accelerated = false;
  int loads = 0;
};

// Bitmap fonts load their layer images through the fake application's
// table; installed as the global font host for its lifetime.
class FakeFontServices : public FontServices {
 public:
  // previous_ is read in the initialiser list, before the body installs this object. Nested
  // instances must end in reverse order, or an outdated pointer is put back.
  explicit FakeFontServices(FakeResourceHost& resources) : resources_(resources), previous_(GetFontServices()) {
    SetFontServices(this);
  }
  ~FakeFontServices() override { SetFontServices(previous_); }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  SharedImageEntry* GetSharedImage(const std::string& path, const std::string& variant, bool* loaded) override {
    return resources_.Entry(path, variant, loaded);
  }
  int32_t GetScreenPixelsPerInch() override { return 96; }

  std::vector<std::string> errors;

 private:
  FakeResourceHost& resources_;
  FontServices* previous_;
};

// Makes a fresh folder the current one for the test's lifetime.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name) {
    old_ = std::filesystem::current_path();
    path_ = std::filesystem::temp_directory_path() / ("silva_resources_" + name);
    // Clears what an interrupted run may have left. The folder depends on the name alone, so tests
    // running at the same time need different names.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    // The folder is left before it is removed, since Windows refuses to delete a current folder.
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::current_path(old_);
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path old_;
  std::filesystem::path path_;
};

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  // A bare name such as "fonts.xml" has an empty parent, so "." stands in for it. Binary mode
  // below keeps line ends as written.
  std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// ASCII text as UTF-16LE, as font descriptors are stored.
inline void WriteUtf16(const std::filesystem::path& path, const std::string& text) {
  std::string bytes;
  // Each character becomes its byte and a zero, so "a" gives 61 00. No byte order mark is written,
  // and the scheme holds for ASCII alone.
  for (char ch : text) {
    bytes += ch;
    bytes += '\0';
  }
  WriteText(path, bytes);
}

// A width x height PNG whose pixels are colour | alpha.
inline void WritePng(const std::filesystem::path& path, int width, int height, uint32_t argb) {
  std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
  auto image = ImageLib::Image::Create(width, height);
  // Alpha is the top byte, so 0xFFFFFFFF fills the picture with opaque white.
  for (int i = 0; i < width * height; ++i) image->GetBits()[i] = argb;
  ImageLib::WritePngFile(path.string(), *image);
}

}  // namespace Orvo::testing
