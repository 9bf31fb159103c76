#pragma once

// A stand-in for the game screen that the play modes talk to: the fixture
// interface scene and one fixture location loaded through real scene hosts,
// a text table, a simple hint registry, and records of the sounds, drops and
// hints the modes ask for. Fly items are not animated: a test finds the ones
// a mode launched and hands their arrival to the mode, as the game screen
// does when a flight lands.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/inventory/SceneInventory.h"
#include "gameplay/modes/Interface.h"
#include "gameplay/modes/InterfaceTable.h"
#include "gameplay/modes/PlayModeHost.h"
#include "gameplay/modes/search/ModeFlight.h"
#include "scene/factory/ObjectFactory.h"
#include "scene/host/AnimationCore.h"
#include "scene/model/InterListener.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"
#include "scene/services/FrontEndServices.h"
#include "scene/state/SceneStateManager.h"
#include "sceneobjects/SceneObjectMakers.h"
#include "sceneobjects/game/SceneFlyItem.h"
#include "tests/scene/files/SceneFileTestSupport.h"

namespace Orvo::modes_test {

// The game's text table for the tests.
class ModeTexts : public FrontEndServices {
 public:
  std::wstring GetText(const std::string& key) override {
    const auto found = texts.find(key);
    return found != texts.end() ? found->second : std::wstring();
  }
  std::map<std::string, std::wstring> texts = {
      {"right_text", L"left %d"},    {"one_count", L"Find %d"},      {"two_counts", L"%d and %d"},
      {"three_counts", L"%d %d %d"}, {"no_count", L"Find them all"}, {"name1", L"Cup"},
      {"hidden1", L"Key"},
  };
};

class ModeTestHost : public PlayModeHost, public InterListener {
 public:
  ModeTestHost() {
    RegisterSceneObjectClasses();
    RegisterInventoryObjectClass();
    SetFrontEndServices(&texts);
    gGameRandomSeed = 125423;
    interfaceHost = std::make_unique<AnimationCore>("modes_interface", "");
    interfaceHost->mListener = interfaceHost.get();
    interfaceHost->Reset();
    interfaceHost->ResolveResources();
    ShowFirstKeys(*interfaceHost);
  }
  ~ModeTestHost() override {
    for (auto& mode : ownedModes) mode.reset();
    locationHost.reset();
    interfaceHost.reset();
    SetFrontEndServices(nullptr);
  }

  void LoadLocation(const std::string& name) {
    locationHost.reset();
    locationHost = std::make_unique<AnimationCore>(name, "");
    locationHost->mListener = locationHost.get();
    locationHost->Reset();
    locationHost->ResolveResources();
    ShowFirstKeys(*locationHost);
    locationName = name;
  }
  // The location's objects go away; the mode forgets them first.
  void UnloadLocation() {
    for (auto* mode : modes)
      if (mode != nullptr) mode->DropLocationObjects();
    hintGroups.clear();
    locationHost.reset();
  }

  // Makes the mode of the index through the factory and keeps it.
  template <typename Mode = cInterface>
  Mode* Make(int32_t index, std::unique_ptr<cInterface> made) {
    ownedModes[index] = std::move(made);
    modes[index] = ownedModes[index].get();
    return dynamic_cast<Mode*>(modes[index]);
  }

  // Every object told it was loaded and shown at its first key (quads,
  // positions), as the screens do after loading a scene.
  static void ShowFirstKeys(AnimationCore& sceneHost) {
    SceneObject* root = sceneHost.GetRoot();
    root->PostLoadTree();
    root->RewindAnimationTree(true);
    root->UpdateColorTree();
    root->UpdateTransformTree();
  }

  SceneObject* Location(const std::string& id) { return locationHost ? locationHost->FindObject(id) : nullptr; }
  SceneObject* Interface(const std::string& id) { return interfaceHost->FindObject(id); }

  // The fly items launched so far, as "type inv_id", in launch order; each
  // is a flying item on its way, heard by a mode (the one that launched it)
  // or landing uncounted.
  std::vector<std::string> Flights() {
    std::vector<std::string> flights;
    for (SceneObject* c = interfaceHost->GetRoot()->FirstChild(); c != nullptr; c = c->NextSibling())
      if (c->mId.starts_with("spy_fly_item")) {
        auto* fly = dynamic_cast<SceneFlyItem*>(c);
        InterListener* listener = fly != nullptr ? fly->mInterListener : nullptr;
        const auto* mode = dynamic_cast<cInterface*>(listener);
        const bool heard = (mode != nullptr && std::find(modes.begin(), modes.end(), mode) != modes.end()) ||
                           dynamic_cast<UncountedFlight*>(listener) != nullptr;
        EXPECT_TRUE(heard) << c->mId;
        flights.push_back(GetProperty(*c, "type") + " " + GetProperty(*c, "inv_id"));
      }
    return flights;
  }

  // One hint group per chosen, unfound object, as the game screen builds it.
  void BuildHints() {
    hintGroups.clear();
    struct Walker {
      static void Walk(SceneObject* o, std::vector<std::vector<SceneObject*>>& groups) {
        if (!GetProperty(*o, "_bChoose").empty() && GetProperty(*o, "_bComplete").empty()) groups.push_back({o});
        for (SceneObject* c = o->FirstChild(); c != nullptr; c = c->NextSibling()) Walk(c, groups);
      }
    };
    if (locationHost) Walker::Walk(locationHost->GetRoot(), hintGroups);
  }

  // ---- PlayModeHost ----
  AnimationCore* GetInterfaceHost() override { return interfaceHost.get(); }
  SceneObject* GetLocationRoot() override { return locationHost ? locationHost->GetRoot() : nullptr; }
  std::string GetLocationName() const override { return locationName; }
  bool IsLocationTransitionRunning() override { return transitionRunning; }
  InterListener* GetInterListener() override { return this; }
  std::string MakeUniqueName(const std::string& baseName) override {
    return baseName + "_" + std::to_string(++nameCounter);
  }
  void DropCarriedItem() override { ++drops; }
  std::string GetCarriedItemName() const override { return carried; }
  void PlayModeSound(const std::string& soundId) override { sounds.push_back(soundId); }
  cInterface* GetInterface(int32_t index) override {
    return index >= 0 && index < static_cast<int32_t>(modes.size()) ? modes[index] : nullptr;
  }
  int32_t GetHintGroupCount() override { return static_cast<int32_t>(hintGroups.size()); }
  int32_t FindHintGroupByObject(const SceneObject* object) override {
    for (size_t g = 0; g < hintGroups.size(); ++g)
      for (SceneObject* o : hintGroups[g])
        if (o == object) return static_cast<int32_t>(g);
    return -1;
  }
  int32_t FindHintGroupByName(const std::string& text) override {
    for (size_t g = 0; g < hintGroups.size(); ++g)
      for (SceneObject* o : hintGroups[g])
        if (o->mId == text) return static_cast<int32_t>(g);
    return -1;
  }
  SceneObject* GetHintGroupFirstObject(int32_t group) override {
    return group >= 0 && group < GetHintGroupCount() && !hintGroups[group].empty() ? hintGroups[group][0] : nullptr;
  }
  void RemoveHintGroupByObject(const SceneObject* object) override {
    const int32_t g = FindHintGroupByObject(object);
    if (g >= 0) hintGroups.erase(hintGroups.begin() + g);
  }
  void RemoveHintGroupByObjectId(const std::string& id) override {
    for (size_t g = 0; g < hintGroups.size(); ++g)
      for (SceneObject* o : hintGroups[g])
        if (o->mId == id) {
          hintGroups.erase(hintGroups.begin() + static_cast<std::ptrdiff_t>(g));
          return;
        }
  }
  void AddHintAvatarsForGroup(int32_t group) override {
    hinted.push_back(group >= 0 && group < GetHintGroupCount() ? hintGroups[group][0]->mId : "?");
  }
  void AddHintAvatarAtObject(SceneObject* object) override { hinted.push_back("at " + object->mId); }
  void AddHintMovableAvatar(const std::string& cellName, int32_t kind) override {
    hinted.push_back("follow " + cellName + " " + std::to_string(kind));
  }
  std::string GetTutorial() const override { return tutorial; }

  // ---- A landed flight, heard by the mode that launched it ----
  void RemoveLandedFlight(SceneObject* /*flyItem*/) override { ++arrivals; }

  testing::ScopedCurrentFolder folder{SILVA_TEST_DATA_DIR "/gameplay/modes"};
  testing::CapturedLog log;
  SceneStateManager manager;
  ModeTexts texts;
  std::unique_ptr<AnimationCore> interfaceHost;
  std::unique_ptr<AnimationCore> locationHost;
  std::string locationName;
  bool transitionRunning = false;
  int nameCounter = 0;
  int drops = 0;
  int arrivals = 0;
  std::string carried;
  std::string tutorial;
  std::vector<std::string> sounds;
  std::vector<std::vector<SceneObject*>> hintGroups;
  // The first object's id of every group shown, "at <id>" for an avatar at
  // one object, "follow <cell> <kind>" for a moving one.
  std::vector<std::string> hinted;
  std::array<cInterface*, 9> modes{};
  std::array<std::unique_ptr<cInterface>, 9> ownedModes;
};

inline std::string Prop(SceneObject* object, const std::string& name) {
  return object != nullptr ? GetProperty(*object, name) : std::string("<missing>");
}

}  // namespace Orvo::modes_test
