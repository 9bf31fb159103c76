#pragma once

// Shared pieces of the game-object tests: a game screen that answers what the
// objects ask (carried item, phase, particle system, cursor) and writes down
// what they tell it (monologs, skip button and bar, hint and status flags),
// a condition that records the events offered to it, objects placed on a
// quad, and scene ticks.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/util/Format.h"
#include "scene/animation/SceneObjectKey.h"
#include "scene/model/SceneObject.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/particles/ParticleSystem.h"
#include "scene/resources/ResourceCache.h"
#include "scene/script/SceneEvent.h"
#include "scene/services/GameScreenServices.h"
#include "sceneobjects/drawables/ScenePolygonKey.h"

namespace Orvo::gameobjects_test {

class FakeGameScreen : public GameScreenServices {
 public:
  FakeGameScreen() {
    particles.Init(200, 20);
    SetGameScreen(this);
  }
  ~FakeGameScreen() override { SetGameScreen(nullptr); }

  std::string GetCarriedItemName() const override { return carriedItem; }
  bool GetCarriedItemWorldQuad(SceneQuad* quad) const override {
    if (carriedItem.empty()) return false;
    *quad = carriedQuad;
    return true;
  }
  bool HasContextCursor() const override { return hasCursor; }
  void SetContextCursor(const std::string& name, SceneObject* object) override {
    hasCursor = true;
    cursor = name;
    hovered = object;
  }
  bool ShowMonolog(const std::string& textId) override {
    calls.push_back("monolog " + textId);
    return true;
  }
  int32_t GetPlayModeIndex() const override { return modeIndex; }
  std::string GetPhaseName() const override { return phase; }
  cParticleSystem* GetParticleSystem() override { return &particles; }
  bool IsDebugMode() const override { return debugMode; }

  void CountSkipRequest() override { ++skipRequests; }
  void ResetSkipRequests() override { skipRequests = 0; }
  void SetSkipReady(bool ready) override { skipReady = ready; }
  void SetSkipBar(float value) override { skipBar = value; }
  void SetSkipButton(int32_t state, bool transition, int32_t alpha) override {
    skipButton = FormatString("state %d%s alpha %d", state, transition ? " moving" : "", alpha);
  }
  void UpdateSkipHover() override { calls.push_back("skip hover"); }
  void SetHintAllowed(bool allowed) override { hintAllowed = allowed; }
  int32_t GetMiniGameStatus() const override { return miniGameStatus; }
  void SetMiniGameStatus(int32_t status) override { miniGameStatus = status; }
  AnimationCore* GetInterfaceHost() override { return interfaceHost; }
  InterListener* GetInterListener() override { return interListener; }

  // What the game screen resets before the location scene updates.
  void StartUpdate() {
    skipRequests = 0;
    hintAllowed = true;
    miniGameStatus = 0;
    skipReady = false;
  }

  std::string carriedItem;
  SceneQuad carriedQuad;
  bool hasCursor = false;
  std::string cursor;
  SceneObject* hovered = nullptr;
  int32_t modeIndex = 0;
  std::string phase;
  bool debugMode = false;
  cParticleSystem particles;
  int32_t skipRequests = 0;
  bool skipReady = false;
  float skipBar = -1.0f;
  std::string skipButton;
  bool hintAllowed = true;
  int32_t miniGameStatus = 0;
  AnimationCore* interfaceHost = nullptr;
  InterListener* interListener = nullptr;
  std::vector<std::string> calls;
};

// A condition that writes down every event offered to it as "type name" and
// answers with a fixed result.
class RecordingCondition : public SceneObject {
 public:
  explicit RecordingCondition(std::vector<std::string>* log, int answer = 0)
      : SceneObject(nullptr, true), mLog(log), mAnswer(answer) {}
  bool IsCondition() const override { return true; }
  int TestEvent(const SceneEvent& event) override {
    mLog->push_back(FormatString("%d %s", event.type, event.name.c_str()) + (mTag.empty() ? "" : " @" + mTag));
    return mAnswer;
  }

  std::vector<std::string>* mLog;
  int mAnswer;
  std::string mTag;
};

// A quad of the size centred on the origin, in corner order.
inline SceneQuad CenteredQuad(float width, float height) {
  SceneQuad quad;
  quad.SetCentered(width, height);
  return quad;
}

// Gives the object one key with the quad at the position, and shows it.
inline void PlaceObject(SceneObject& object, const SceneQuad& quad, ScenePoint position = {}) {
  SceneAnimation* animation = object.GetCurrentAnimation();
  if (animation == nullptr) animation = object.AddAnimation("");
  animation->AddKey(0);
  SceneObjectKey* key = animation->GetKeyAt(0);
  if (auto* polygonKey = dynamic_cast<ScenePolygonKey*>(key)) polygonKey->mQuad = quad;
  key->mPosition = position;
  object.RewindAnimationTree(true);
  object.UpdateColorTree();
  object.UpdateTransformTree();
}

// A plain image of one colour.
inline std::unique_ptr<MemoryImage> MakePlainImage(int32_t width, int32_t height, uint32_t argb) {
  auto image = std::make_unique<MemoryImage>();
  image->Create(width, height);
  for (int32_t i = 0; i < width * height; ++i) image->GetBits()[i] = argb;
  image->BitsChanged();
  return image;
}

// The game's resource cache for one test; its image files are the test's
// own images, by path.
class ScopedImageCache : public ResourceCacheHost {
 public:
  ScopedImageCache() : cache(this) { gResourceCache = &cache; }
  ~ScopedImageCache() override {
    cache.FreeAll();
    gResourceCache = nullptr;
  }
  MemoryImage* LoadImageFile(const std::string& path) override {
    auto found = images.find(path);
    if (found == images.end()) return nullptr;
    auto* copy = new MemoryImage();
    copy->SetBits(found->second->GetBits(), found->second->GetWidth(), found->second->GetHeight(), true);
    return copy;
  }
  ImageFont* LoadFontFile(const std::string&) override { return nullptr; }
  bool HasFrameworkFont(const std::string&) override { return false; }
  void CountLoadingStep() override {}

  std::map<std::string, std::unique_ptr<MemoryImage>> images;
  ResourceCache cache;
};

// Scene ticks of 0.01 s.
inline void Tick(SceneObject& object, int count = 1) {
  for (int i = 0; i < count; ++i) object.UpdateTree(0.01f);
}

}  // namespace Orvo::gameobjects_test
