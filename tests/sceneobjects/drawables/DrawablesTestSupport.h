#pragma once

// Shared pieces of the drawable-object tests: images made in memory, keys
// added to an object's animation, a player run in scene ticks, and a
// resource cache whose files are images and fonts held by the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneObject.h"
#include "scene/resources/ResourceCache.h"

namespace Orvo::test {

inline std::unique_ptr<MemoryImage> MakeImage(int32_t width, int32_t height,
                                              const std::function<uint32_t(int32_t, int32_t)>& pixel) {
  auto image = std::make_unique<MemoryImage>();
  image->Create(width, height);
  uint32_t* bits = image->GetBits();
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) bits[y * width + x] = pixel(x, y);
  image->BitsChanged();
  return image;
}

// The key at the frame of the object's current animation (made first when
// the object has none), as the key class of the object.
template <typename Key>
Key* AddKey(SceneObject& object, uint32_t frame, float frameTime = 0.1f) {
  SceneAnimation* animation = object.GetCurrentAnimation();
  if (animation == nullptr) animation = object.AddAnimation("");
  animation->SetFrameTime(frameTime);
  animation->AddKey(frame);
  auto* key = dynamic_cast<Key*>(animation->GetKeyAt(frame));
  EXPECT_NE(key, nullptr) << "the object's keys are not of the expected class";
  return key;
}

// The object at its first key, colours and matrices computed.
inline void ShowFirstKey(SceneObject& object) {
  object.RewindAnimationTree(true);
  object.UpdateColorTree();
  object.UpdateTransformTree();
}

// Scene ticks of 0.01 s.
inline void Tick(SceneObject& object, int count = 1) {
  for (int i = 0; i < count; ++i) object.UpdateTree(0.01f);
}

// Files of the resource list are the test's own images and fonts, by path.
class TestCacheHost : public ResourceCacheHost {
 public:
  MemoryImage* LoadImageFile(const std::string& path) override {
    auto found = images.find(path);
    if (found == images.end()) return nullptr;
    auto* copy = new MemoryImage();
    copy->SetBits(found->second->GetBits(), found->second->GetWidth(), found->second->GetHeight(), true);
    return copy;
  }
  ImageFont* LoadFontFile(const std::string& path) override {
    auto found = fonts.find(path);
    return found != fonts.end() ? found->second() : nullptr;
  }
  bool HasFrameworkFont(const std::string&) override { return false; }
  void CountLoadingStep() override {}

  std::map<std::string, std::unique_ptr<MemoryImage>> images;
  std::map<std::string, std::function<ImageFont*()>> fonts;
};

// A folder of the test's own below the build tree, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::path(SILVA_BINARY_DIR) / "test_scratch" / "drawables" /
            (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = (path_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

 private:
  std::filesystem::path path_;
};

// The game's resource cache for one test, holding the group "test" of a
// resource list whose files the host supplies.
class ScopedGameCache {
 public:
  ScopedGameCache() : cache(&host) { gResourceCache = &cache; }
  ~ScopedGameCache() {
    cache.FreeAll();
    gResourceCache = nullptr;
  }
  // "<Image id=.. path=.. cols=.. rows=../>" and "<Font .../>" lines.
  void Load(const std::string& elements) {
    const std::string list = folder.Write("resources.xml", "<List><Resources id=\"test\">" + elements + "</Resources></List>");
    cache.LoadGroup(list, "test", false);
  }

  TestCacheHost host;
  ResourceCache cache;
  ScratchDir folder;
};

}  // namespace Orvo::test
