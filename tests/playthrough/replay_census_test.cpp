// The recorded play-through as a census of the engine: while the whole game
// replays, every object type seen shown in a live scene, every condition
// that fired, every action and named command that ran and every show or
// hide effect that played is counted, and each name the engine registers
// must have run. The script classes are counted through makers of the same
// classes with a counter in front; the scenes are looked at after each update.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "app/widgets/WidgetManager.h"
#include "gameplay/screen/Game.h"
#include "scene/effects/SceneEffect.h"
#include "scene/factory/ObjectFactory.h"
#include "scene/factory/ObjectTypeTables.h"
#include "scene/files/AnimationContainer.h"
#include "scene/host/AnimationCore.h"
#include "scene/model/SceneObject.h"
#include "scene/script/SceneEvent.h"
#include "scene/script/actions/ActionPlayAnimation.h"
#include "scene/script/actions/ActionSetVar.h"
#include "scene/script/actions/ActionSetVisible.h"
#include "scene/script/actions/GameScreenActions.h"
#include "scene/script/actions/InventoryActions.h"
#include "scene/script/commands/ActionExecuteScript.h"
#include "scene/script/conditions/ConditionCheckVar.h"
#include "scene/script/conditions/ConditionClick.h"
#include "scene/script/conditions/EventConditions.h"
#include "scene/script/conditions/NamedConditions.h"
#include "tests/playthrough/EngineCensus.h"
#include "tests/playthrough/GameReplay.h"

namespace Orvo {
namespace {

namespace fs = std::filesystem;

// What ran, by registered name, and the effects that played.
struct RunCounts {
  std::map<std::string, int64_t> ran;
  std::set<std::string> effects;
};
RunCounts* gCounts = nullptr;

void Count(const std::string& name) {
  if (gCounts != nullptr) ++gCounts->ran[name];
}

void CountType(int32_t typeId) {
  if (const char* name = FindTypeName(gObjectTypeTable, typeId)) Count(name);
}

// A condition counts when it fires; a click condition inside the game screen
// registers instead and is run by the screen, so an action that runs also
// counts the condition it stands under.
template <typename T>
class CountedCondition : public T {
 public:
  using T::T;
  int TestEvent(const SceneEvent& event) override {
    const int fired = T::TestEvent(event);
    if (fired != 0) CountType(this->mTypeId);
    return fired;
  }
};

template <typename T>
class CountedAction : public T {
 public:
  using T::T;
  bool Execute(SceneObject* context) override {
    CountType(this->mTypeId);
    for (SceneObject* up = this->mParent; up != nullptr; up = up->mParent) {
      if (up->IsCondition()) {
        CountType(up->mTypeId);
        break;
      }
    }
    if (this->mTypeId == kTypeExecuteScript) Count(GetProperty(*this, "_sScriptName"));
    return T::Execute(context);
  }
};

// Swaps the counting makers in for one scope and puts the engine's back.
class ScopedCountingMakers {
 public:
  ScopedCountingMakers() {
    for (int32_t id = kTypeFirstCondition; id <= kTypeLastAction; ++id) mSaved[Index(id)] = GetSceneObjectMaker(id);
    Put<ConditionClick>(kTypeOnClick);
    Put<ConditionNoClick>(kTypeOnNoClick);
    Put<ConditionWin>(kTypeOnWinMiniGame);
    Put<ConditionClose>(kTypeOnCloseMiniGame);
    Put<ConditionSkip>(kTypeOnSkipMiniGame);
    Put<ConditionCheckVar>(kTypeOnCheckVar);
    Put<ConditionFinishAnimation>(kTypeOnFinishAnimation);
    Put<ConditionInit>(kTypeOnInit);
    Put<ConditionFinishMessage>(kTypeOnFinishMessage);
    Put<ConditionFinishEffect>(kTypeOnFinishEffect);
    Put<ConditionCombination>(kTypeOnCombination);
    Put<ActionAddQuest>(kTypeAddQuest);
    Put<ActionFinishQuest>(kTypeFinishQuest);
    Put<ActionChangeLocation>(kTypeChangeLocation);
    Put<ActionPlayAnimation>(kTypePlayAnimation);
    Put<ActionExecuteScript>(kTypeExecuteScript);
    Put<ActionPutInventar>(kTypePutToInventar);
    Put<ActionSetVisible>(kTypeSetVisible);
    Put<ActionSetVar>(kTypeSetVar);
    Put<ActionPutOnMouse>(kTypePutOnMouse);
    Put<ActionChangeInterface>(kTypeSetInterface);
    Put<ActionAddPage>(kTypeAddPage);
    Put<ActionSetTutorial>(kTypeSetTutorial);
  }
  ~ScopedCountingMakers() {
    for (int32_t id = kTypeFirstCondition; id <= kTypeLastAction; ++id) RegisterSceneObjectMaker(id, mSaved[Index(id)]);
  }
  ScopedCountingMakers(const ScopedCountingMakers&) = delete;
  ScopedCountingMakers& operator=(const ScopedCountingMakers&) = delete;

 private:
  static size_t Index(int32_t id) { return static_cast<size_t>(id - kTypeFirstCondition); }
  template <typename T>
  void Put(int32_t id) {
    const bool condition = id <= kTypeLastCondition;
    RegisterSceneObjectMaker(id,
                             condition ? &MakeSceneObject<CountedCondition<T>> : &MakeSceneObject<CountedAction<T>>);
  }

  std::array<SceneObjectMaker, kTypeLastAction - kTypeFirstCondition + 1> mSaved{};
};

// The shown part of a scene: object types (script objects run rather than
// show) and the effects playing on them.
void LookAtShown(SceneObject& object, std::array<bool, kTypeLast + 1>& shown) {
  if (!object.IsEffectivelyVisible()) return;
  if (!object.IsCondition() && !object.IsAction() && object.mTypeId >= 0 && object.mTypeId <= kTypeLast)
    shown[static_cast<size_t>(object.mTypeId)] = true;
  if (object.mCurrentEffect != nullptr && gCounts != nullptr) gCounts->effects.insert(object.mCurrentEffect->GetName());
  for (SceneObject* child = object.FirstChild(); child != nullptr; child = child->NextSibling())
    LookAtShown(*child, shown);
}

// Every scene a screen, dialog or the game screen holds, whole (its hidden
// dialogs shown by their own hosts), each once.
void CollectRoots(WidgetContainer& container, std::set<SceneObject*>& roots) {
  for (Widget* widget : container.mWidgets) {
    if (auto* host = dynamic_cast<AnimationCore*>(widget)) {
      if (host->GetContainer() != nullptr) {
        roots.insert(&host->GetContainer()->GetRoot());
      } else if (host->GetRoot() != nullptr) {
        roots.insert(host->GetRoot());
      }
    }
    CollectRoots(*widget, roots);
  }
}

void LookAfterUpdate(GameApp& app) {
  std::set<SceneObject*> roots;
  CollectRoots(*app.mWidgetManager, roots);
  if (gGame != nullptr && gGame->GetLocationRoot() != nullptr) roots.insert(gGame->GetLocationRoot());
  std::array<bool, kTypeLast + 1> shown{};
  for (SceneObject* root : roots) LookAtShown(*root, shown);
  for (int32_t id = 0; id <= kTypeLast; ++id)
    if (shown[static_cast<size_t>(id)]) CountType(id);
}

// The effects the demo's "set_visible" actions name, as written.
std::set<std::string> EffectsTheDemoNames(const fs::path& content) {
  std::set<std::string> names;
  const std::regex named(R"re(_sEffect="([^"]*)")re");
  for (const auto& entry : fs::directory_iterator(content / "data")) {
    if (entry.path().extension() != ".xml") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (auto match = std::sregex_iterator(text.begin(), text.end(), named); match != std::sregex_iterator(); ++match)
      names.insert((*match)[1].str());
  }
  return names;
}

// The built-in pair a "set_visible" plays for an effect of its name.
std::vector<std::string> EffectsPlayedFor(const std::string& name) {
  if (name == "fade") return {kBuiltInFadeIn, kBuiltInFadeOut};
  if (name == "scale") return {kBuiltInScaleIn, kBuiltInScaleOut};
  const SceneEffect* effect = FindSceneEffect(name);
  if (effect == nullptr) return {name};
  switch (effect->GetType()) {
    case SceneEffect::kFadeIn:
    case SceneEffect::kFadeOut: return {kBuiltInFadeIn, kBuiltInFadeOut};
    case SceneEffect::kGrow:
    case SceneEffect::kShrink: return {kBuiltInScaleIn, kBuiltInScaleOut};
    default: return {name};
  }
}

TEST(ReplayCensus, ThePlayThroughRunsEverythingTheEngineRegisters) {
  const fs::path content = fs::path(SILVA_SOURCE_DIR) / "demo";
  const fs::path home = fs::path(testing::TempDir()) / ("silva_replay_census_" + std::to_string(getpid()));
  RunCounts counts;
  playthrough::GameReplayOutcome outcome;
  {
    ScopedCountingMakers makers;
    gCounts = &counts;
    outcome = playthrough::ReplayGame(content, home, content / "playthrough.dmo", false, &LookAfterUpdate);
    gCounts = nullptr;
  }
  std::error_code ignored;
  fs::remove_all(home, ignored);
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(outcome.updates, outcome.demoLength);

  for (const census::Registered& entry : census::RegisteredNames()) {
    SCOPED_TRACE(std::string(census::KindName(entry.kind)) + " " + entry.name);
    if (census::kNeverSent.count(entry.name) != 0) continue;
    const bool ran = counts.ran.count(entry.name) != 0;
    if (census::kNotYetInTheDemo.count(entry.name) != 0 || census::kNotYetInThePlayThrough.count(entry.name) != 0) {
      EXPECT_FALSE(ran) << "the play-through runs it now: take it off the list of names not yet in the demo or play";
      continue;
    }
    EXPECT_TRUE(ran) << "the play-through never runs it";
  }

  // Every show or hide effect a scene names played at least once, either
  // way (a pair plays its show or its hide).
  for (const std::string& name : EffectsTheDemoNames(content)) {
    bool played = false;
    for (const std::string& effect : EffectsPlayedFor(name)) played = played || counts.effects.count(effect) != 0;
    EXPECT_TRUE(played) << "the effect " << name << " never played";
  }
}

}  // namespace
}  // namespace Orvo
