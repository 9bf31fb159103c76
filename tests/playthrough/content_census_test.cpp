// The demo as a census of the engine: every object type, condition, action
// and named script command the engine registers must stand in some scene of
// the demo, loaded with the engine's own scene reader; every command and
// show or hide effect a scene names must be one the engine knows, since an
// unknown one does nothing and says nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "scene/effects/SceneEffect.h"
#include "scene/factory/ObjectTypeTables.h"
#include "scene/files/AnimationContainer.h"
#include "scene/model/SceneObject.h"
#include "scene/script/actions/ActionSetVisible.h"
#include "tests/playthrough/EngineCensus.h"
#include "tests/playthrough/InDemoFolderTest.h"

namespace Orvo {
namespace {

namespace fs = std::filesystem;

// Files of data/ that are not scenes.
bool IsScene(const fs::path& file) {
  const std::string stem = file.stem().string();
  return file.extension() == ".xml" && stem != "resources" && stem != "task" && stem != "data";
}

std::vector<std::string> SceneNames() {
  std::vector<std::string> scenes;
  for (const auto& entry : fs::directory_iterator("data"))
    if (IsScene(entry.path())) scenes.push_back(entry.path().stem().string());
  std::sort(scenes.begin(), scenes.end());
  return scenes;
}

void ForEachInScene(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
  visit(object);
  for (SceneObject* child = object.FirstChild(); child != nullptr; child = child->NextSibling())
    ForEachInScene(*child, visit);
}

class ContentCensusTest : public DemoScenesTest {
 protected:
  // Registered name to the scenes that hold it; commands by "_sScriptName".
  // Names a scene uses that the engine does not register are kept apart.
  void TakeCensus() {
    for (const std::string& scene : SceneNames()) {
      AnimationContainer container;
      ASSERT_TRUE(container.Load(scene, nullptr)) << scene << ": " << container.GetLoadError();
      ForEachInScene(container.GetRoot(), [&](SceneObject& object) {
        if (const char* type = FindTypeName(gObjectTypeTable, object.mTypeId)) used[type].insert(scene);
        if (object.mTypeId != kTypeExecuteScript) return;
        const std::string command = GetProperty(object, "_sScriptName");
        const auto commands = GetScriptCommandNames();
        if (std::find(commands.begin(), commands.end(), command) == commands.end()) {
          unknownCommands.push_back(scene + ": " + object.mId + " \"" + command + "\"");
        } else {
          used[command].insert(scene);
        }
      });
    }
  }

  std::map<std::string, std::set<std::string>> used;
  std::vector<std::string> unknownCommands;
};

TEST_F(ContentCensusTest, EveryRegisteredNameStandsInADemoScene) {
  TakeCensus();
  for (const census::Registered& entry : census::RegisteredNames()) {
    SCOPED_TRACE(std::string(census::KindName(entry.kind)) + " " + entry.name);
    const bool inScenes = used.count(entry.name) != 0;
    if (census::kMadeAtRunTime.count(entry.name) != 0) continue;
    if (census::kNotYetInTheDemo.count(entry.name) != 0) {
      EXPECT_FALSE(inScenes) << "the demo uses it now (in " << *used[entry.name].begin()
                             << "): take it off the list of names not yet in the demo";
      continue;
    }
    EXPECT_TRUE(inScenes) << "no scene of the demo uses it";
  }
  // The lists name only what the engine registers.
  std::set<std::string> registered;
  for (const census::Registered& entry : census::RegisteredNames()) registered.insert(entry.name);
  for (const auto* list :
       {&census::kNotYetInTheDemo, &census::kNotYetInThePlayThrough, &census::kMadeAtRunTime, &census::kNeverSent})
    for (const std::string& name : *list) EXPECT_TRUE(registered.count(name)) << name;
}

TEST_F(ContentCensusTest, EveryNamedCommandIsOneTheEngineRuns) {
  TakeCensus();
  EXPECT_TRUE(unknownCommands.empty()) << unknownCommands.front();
}

// "_sEffect" of "set_visible" and "_sEffectName" of "on_finish_effect" are
// read from the files as written, since an unknown name leaves the action
// without an effect and the condition waiting for one that never ends.
TEST_F(ContentCensusTest, EveryNamedEffectIsRegistered) {
  const std::regex named(R"re(_sEffect(Name)?="([^"]*)")re");
  for (const std::string& scene : SceneNames()) {
    std::ifstream file("data/" + scene + ".xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (auto match = std::sregex_iterator(text.begin(), text.end(), named); match != std::sregex_iterator(); ++match) {
      const std::string name = (*match)[2].str();
      // "fade" and "scale" name the built-in pairs for "set_visible".
      const bool builtInPair = !(*match)[1].matched && (name == "fade" || name == "scale");
      EXPECT_TRUE(builtInPair || FindSceneEffect(name) != nullptr) << scene << ": " << match->str();
    }
  }
}

// Things appear and vanish through effects somewhere in the story: at least
// one "set_visible" shows with one and one hides with one.
TEST_F(ContentCensusTest, ObjectsAppearAndVanishThroughEffects) {
  int shows = 0;
  int hides = 0;
  for (const std::string& scene : SceneNames()) {
    AnimationContainer container;
    ASSERT_TRUE(container.Load(scene, nullptr)) << scene << ": " << container.GetLoadError();
    ForEachInScene(container.GetRoot(), [&](SceneObject& object) {
      const auto* action = dynamic_cast<const ActionSetVisible*>(&object);
      if (action == nullptr || action->GetEffect() == nullptr) return;
      ++(action->GetVisible() != 0 ? shows : hides);
    });
  }
  EXPECT_GT(shows, 0);
  EXPECT_GT(hides, 0);
}

}  // namespace
}  // namespace Orvo
