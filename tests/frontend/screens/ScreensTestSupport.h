#pragma once

// Helpers of the screen tests: a private folder that is the current folder
// while a test runs (scene files, splash pictures and manifests are written
// there), pictures of a fixed size instead of decoded files, a front end and
// a music back end that write down what they are asked, and the scene
// engine's singletons a screen needs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/sound/music/MusicInterface.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/resources/ResourceCache.h"
#include "scene/services/FrontEndServices.h"
#include "scene/services/LanguageFolder.h"
#include "scene/state/SceneStateManager.h"
#include "sceneobjects/SceneObjectMakers.h"

namespace Orvo::screens_test {

class ScratchCurrentFolder {
 public:
  explicit ScratchCurrentFolder(const std::string& name) {
    mOld = std::filesystem::current_path();
    mPath = std::filesystem::temp_directory_path() / ("silva_screens_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(mPath);
    std::filesystem::create_directories(mPath);
    std::filesystem::current_path(mPath);
  }
  ~ScratchCurrentFolder() {
    std::filesystem::current_path(mOld);
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
  }
  ScratchCurrentFolder(const ScratchCurrentFolder&) = delete;
  ScratchCurrentFolder& operator=(const ScratchCurrentFolder&) = delete;

  void Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = mPath / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  const std::filesystem::path& Path() const { return mPath; }

 private:
  std::filesystem::path mOld;
  std::filesystem::path mPath;
};

// Pictures of width x height for every path, except the paths named
// unreadable; remembers what it was asked for.
class FixedSizeImages : public ResourceCacheHost {
 public:
  FixedSizeImages(int32_t width, int32_t height) : mWidth(width), mHeight(height) {}
  MemoryImage* LoadImageFile(const std::string& path) override {
    requested.push_back(path);
    if (unreadable.count(path.substr(path.find_last_of("\\/") + 1)) != 0) return nullptr;
    auto* image = new MemoryImage();
    image->Create(mWidth, mHeight);
    made[image] = path;
    return image;
  }
  ImageFont* LoadFontFile(const std::string&) override { return nullptr; }
  bool HasFrameworkFont(const std::string&) override { return false; }
  void CountLoadingStep() override { ++steps; }

  std::vector<std::string> requested;
  std::set<std::string> unreadable;
  std::map<const MemoryImage*, std::string> made;  // the path of each image made
  int steps = 0;

 private:
  int32_t mWidth;
  int32_t mHeight;
};

// Installed as the front end for its lifetime.
class RecordingFrontEnd : public FrontEndServices {
 public:
  RecordingFrontEnd() { SetFrontEndServices(this); }
  ~RecordingFrontEnd() override { SetFrontEndServices(nullptr); }
  void StartScreenFade(int32_t screen, int32_t /*parameter*/) override { fades.push_back(screen); }
  std::vector<int32_t> fades;
};

// Writes down every call as a line; "playing" holds the tracks it reports.
class RecordingMusic : public MusicInterface {
 public:
  bool LoadMusic(int songId, const std::string& fileName) override {
    calls.push_back("load " + std::to_string(songId) + " " + fileName);
    files[songId] = fileName;
    return true;
  }
  void FadeIn(int songId, int offset, double speed, bool noLoop) override {
    calls.push_back("fadein " + std::to_string(songId) + " " + std::to_string(offset) + " " + Speed(speed) +
                    (noLoop ? " once" : " loop"));
  }
  void FadeOutAll(bool stopWhenFaded, double speed) override {
    calls.push_back(std::string("fadeoutall ") + (stopWhenFaded ? "stop " : "keep ") + Speed(speed));
  }
  bool IsPlaying(int songId) override { return playing.count(songId) != 0; }

  static std::string Speed(double speed) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", speed);
    return text;
  }

  std::vector<std::string> calls;
  std::map<int, std::string> files;
  std::set<int> playing;
};

// The scene engine's singletons and object classes a screen needs, and the
// language folder "loc\en\".
class SceneEngine {
 public:
  explicit SceneEngine(ResourceCacheHost* images) : mCache(images) {
    mCache.Init();
    gResourceCache = &mCache;
    RegisterSceneObjectClasses();
    SetLanguageFolder("loc\\en\\");
  }
  ~SceneEngine() {
    SetLanguageFolder("loc\\");
    mCache.FreeAll();
    gResourceCache = nullptr;
  }

 private:
  SceneStateManager mManager;
  ResourceCache mCache;
};

// A scene file of the root id with the given objects as its children.
inline std::string SceneFile(const std::string& rootId, const std::string& children) {
  return "<body scene_size=\"1024,768\">\n<object id=\"" + rootId + "\">\n <childs>\n" + children +
         " </childs>\n</object>\n</body>\n";
}

inline constexpr const char* kLoadingObjects =
    "  <object type=\"progress\" id=\"bar\"><animation id=\"fill\"><key frame=\"0\" position=\"512;700\"/>"
    "<key frame=\"10\" position=\"612;700\"/></animation></object>\n"
    "  <object type=\"sprite\" id=\"loading_text\"/>\n"
    "  <object type=\"button\" id=\"btn\" _bShow=\"0\"/>\n";

}  // namespace Orvo::screens_test
