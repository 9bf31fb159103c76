#pragma once

// The game screen on fixture scenes: the interface scene and the locations
// under tests/data/screen, opaque pictures for the sprites the screen
// hit-tests, a front end whose profile flags the test sets, and clickable
// objects that raise the click event a real one raises on a press.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/modes/Interface.h"
#include "gameplay/screen/Game.h"
#include "gameplay/screen/InstalledDialogServices.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/factory/ObjectFactory.h"
#include "scene/factory/SceneTypeIds.h"
#include "scene/model/SceneObject.h"
#include "scene/resources/ResourceCache.h"
#include "scene/script/SceneEvent.h"
#include "scene/services/FrontEndServices.h"
#include "scene/state/SceneStateManager.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/SceneObjectMakers.h"

namespace Orvo::gamescreen_test {

// Opaque pictures of the sizes the fixture needs, by file name.
class OpaqueImages : public ResourceCacheHost {
 public:
  MemoryImage* LoadImageFile(const std::string& path) override {
    const std::string name = std::filesystem::path(path).filename().string();
    int32_t width = 40, height = 40;
    if (name == "mask.png") width = 1024, height = 100;
    if (name == "fake.png") width = 100, height = 60;
    auto* image = new MemoryImage();
    image->Create(width, height);
    for (int32_t i = 0; i < width * height; ++i) image->GetBits()[i] = 0xFF808080u;
    image->BitsChanged();
    return image;
  }
  ImageFont* LoadFontFile(const std::string&) override { return nullptr; }
  bool HasFrameworkFont(const std::string&) override { return false; }
  void CountLoadingStep() override {}
};

class TestFrontEnd : public FrontEndServices {
 public:
  TestFrontEnd() { SetFrontEndServices(this); }
  ~TestFrontEnd() override { SetFrontEndServices(nullptr); }
  std::wstring GetText(const std::string& key) override {
    auto found = texts.find(key);
    return found != texts.end() ? found->second : std::wstring();
  }
  bool HasPlayer() override { return true; }
  std::string GetPlayerName() override { return "tester"; }
  bool GetShowTutorials() override { return tips; }
  void SetShowTutorials(bool on) override { tips = on; }
  int32_t GetDifficulty() override { return difficulty; }
  void SetGameCompleted() override { calls.push_back("completed"); }
  void StartScreenFade(int32_t screen, int32_t) override { calls.push_back("fade " + std::to_string(screen)); }
  void SwitchMusic(int32_t track) override { calls.push_back("music " + std::to_string(track)); }
  void ShowPlayerMessage(const std::string& text) override { messages.push_back(text); }

  bool tips = true;
  int32_t difficulty = 0;
  std::map<std::string, std::wstring> texts;
  std::vector<std::string> calls;
  std::vector<std::string> messages;
};

// A clickable object: a press whose x lies in [_iLeft, _iRight) raises the
// click event named after the carried item on the object and is taken.
// With "_bAskSkip" it asks for the skip bar at every update, as a running
// mini-game does.
class TestClickable : public SceneObject {
 public:
  TestClickable(AnimationCore* owner, bool init) : SceneObject(owner, init) {}
  bool IsGameObject() const override { return true; }
  bool MouseDown(int32_t x, int32_t /*y*/, int32_t /*clickCount*/) override {
    if (x < GetIntProperty("_iLeft") || x >= GetIntProperty("_iRight")) return false;
    DispatchEvent(SceneEvent(EVENT_CLICK, gGame != nullptr ? gGame->GetCarriedItemName() : ""), false);
    return true;
  }
  SceneQuad GetLocalQuad() const override {
    const auto left = static_cast<float>(GetIntProperty("_iLeft"));
    const auto right = static_cast<float>(GetIntProperty("_iRight"));
    SceneQuad quad;
    quad.mCorners[0] = {left, -10000.0f};
    quad.mCorners[1] = {right, -10000.0f};
    quad.mCorners[2] = {right, 10000.0f};
    quad.mCorners[3] = {left, 10000.0f};
    return quad;
  }
  void Update(float dt) override {
    SceneObject::Update(dt);
    if (gGame != nullptr && GetProperty(*this, "_bAskSkip") == "1") gGame->CountSkipRequest();
  }
};

// A play mode that writes down what the screen asks of it and answers
// AddItem and IsCompleted as the test says.
class RecordingMode : public cInterface {
 public:
  RecordingMode(PlayModeHost* game, int32_t index) : cInterface(game, index, InterfaceTypeName(index)) {}
  void Activate(const std::string& p1, const std::string& p2, const std::string& p3,
                const std::string& phase) override {
    cInterface::Activate(p1, p2, p3, phase);
    Log("Activate " + phase);
  }
  void Deactivate() override { Log("Deactivate"); }
  void CancelCarry() override { Log("CancelCarry"); }
  void ClickAt(const ScenePoint& point) override {
    Log("ClickAt " + std::to_string(static_cast<int>(point.mX)) + "," + std::to_string(static_cast<int>(point.mY)));
  }
  void ItemArrived(const std::string& id) override { Log("ItemArrived " + id); }
  bool AddItem(const InventoryItem& item) override {
    Log("AddItem " + item.name);
    return acceptItems;
  }
  void RemoveItem(const std::string& name) override { Log("RemoveItem " + name); }
  void ShowItem(const std::string& name, bool show) override { Log("ShowItem " + name + (show ? " 1" : " 0")); }
  void Refresh() override { Log("Refresh"); }
  void OnPanelButton(const std::string& name) override { Log("OnPanelButton " + name); }
  void Tick() override { ++ticks; }
  bool IsCompleted() override {
    ++completionQuestions;
    return completed;
  }

  void Log(const std::string& line) { calls.push_back(line); }

  std::vector<std::string> calls;
  bool acceptItems = true;
  bool completed = false;
  int ticks = 0;
  int completionQuestions = 0;
};

// A game screen on the fixture, built the way the front end builds it.
class GameScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(SILVA_TEST_DATA_DIR "/screen");
    gResourceCache = &cache;
    cache.LoadGroup("data/resources.xml", "gamescreen", false);
    RegisterSceneObjectClasses();
    RegisterSceneObjectMaker(kTypeGameObject, &MakeSceneObject<TestClickable>);
    gDebugConsole = &console;
    InstallScreenDialogServices(&dialogServices);
    game = std::make_unique<cGame>("interface", "Root");
  }
  void TearDown() override {
    game.reset();
    InstallScreenDialogServices(nullptr);
    RegisterSceneObjectMaker(kTypeGameObject, nullptr);
    cache.FreeAll();
    gResourceCache = nullptr;
    gDebugConsole = nullptr;
    gPauseMenuOpen = false;
    std::filesystem::current_path(previousFolder);
  }

  // Updates until the location change that runs now has ended.
  void FinishFade() {
    for (int i = 0; i < 300 && game->mFadeState != 0; ++i) game->Update();
  }
  void GoTo(const std::string& location) {
    game->ChangeLocation(location, location, false, 0.0f, 0.0f);
    FinishFade();
  }
  // The location in the adventure mode, as its init script would set it.
  void Enter(const std::string& location) {
    GoTo(location);
    game->ChangeInterface("INT_QUEST", "", "", "", "", false);
  }
  int32_t Var(const std::string& name) const {
    int32_t value = 0;
    manager.GetIntVar(name, &value);
    return value;
  }
  // Puts recording modes in place of the screen's own (current one too).
  std::array<RecordingMode*, kInterfaceCount> InstallRecordingModes() {
    std::array<RecordingMode*, kInterfaceCount> modes{};
    for (int32_t i = 0; i < kInterfaceCount; ++i) {
      const bool current = game->mCurrentMode == game->mModes[i].get();
      auto mode = std::make_unique<RecordingMode>(game.get(), i);
      modes[i] = mode.get();
      game->mModes[i] = std::move(mode);
      if (current) game->mCurrentMode = modes[i];
    }
    return modes;
  }
  SceneObject* LocationObject(const std::string& id) { return game->GetLocationRoot()->FindObject(id); }
  SceneObject* InterfaceObject(const std::string& id) { return game->FindObject(id); }

  std::filesystem::path previousFolder;
  TestFrontEnd frontEnd;
  SceneStateManager manager;
  OpaqueImages images;
  ResourceCache cache{&images};
  DebugConsole console;
  ScreenDialogServices dialogServices;  // installed before the screen is built, as the front end does
  std::unique_ptr<cGame> game;
};

}  // namespace Orvo::gamescreen_test
