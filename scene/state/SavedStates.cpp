// Saved object states: recording the state of every saved object of a scene
// (visibility, animation time and run, running effect, and all its
// properties) under its scene path, and applying it when the scene returns.

#include "core/util/StringUtils.h"
#include "scene/effects/SceneEffect.h"
#include "scene/files/AnimationContainer.h"
#include "scene/model/SceneObject.h"
#include "scene/state/SceneStateManager.h"
#include "scene/util/ValueParsers.h"

namespace Orvo {

namespace {

// Times at or below this count as "at the start".
constexpr float kMinSavedTime = 0.0001f;

// Calls visit on every saved object below the object (the object itself
// excluded), depth first in child order, descending below every object.
template <typename Visit>
void ForEachSavedDescendant(SceneObject& object, Visit&& visit) {
  // The next sibling is read after the visit, so a visitor must not detach or delete the child it
  // is given.
  for (SceneObject* child = object.FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (child->IsSavedObject()) visit(*child);
    ForEachSavedDescendant(*child, visit);
  }
}

// Removal matters because properties stay on the object between saves: a leftover "_sEffectNm"
// would start an ended effect again on restore.
void SetOrRemove(SceneObject& object, const char* name, bool keep, const std::string& value) {
  if (keep) {
    object.SetProperty(name, value);
  } else {
    RemoveProperty(object, name);
  }
}

}  // namespace

// Creates an empty entry for an unknown path, so the setters below can prepare a state before the
// object was ever saved; GetSavedState only looks.
SceneStateManager::PropertyMap& SceneStateManager::SavedStateOf(const std::string& path) { return mSavedStates[path]; }

const SceneStateManager::PropertyMap* SceneStateManager::GetSavedState(const std::string& path) const {
  const auto it = mSavedStates.find(path);
  return it != mSavedStates.end() ? &it->second : nullptr;
}

void SceneStateManager::StoreScene(SceneObject& root) {
  // Runs first so that whatever it changes in the objects' properties is still recorded.
  root.GameSavingTree();
  SaveObjectStates(root);
}

void SceneStateManager::SaveObjectStates(SceneObject& object) {
  ForEachSavedDescendant(object, [this](SceneObject& o) {
    o.SetProperty("_bVisible", FormatString("%d", o.IsEffectivelyVisible() ? 1 : 0));
    const float time = o.mPlayer.GetTotalTime();
    SetOrRemove(o, "_fTime", time > kMinSavedTime, FormatString("%.10f", time));
    SetOrRemove(o, "_bPlay", o.mPlayer.IsRunning(), "1");
    const SceneEffect* effect = o.mCurrentEffect;
    // The value is built even when the property is to be removed, hence the second null test.
    SetOrRemove(o, "_sEffectNm", effect != nullptr, effect != nullptr ? effect->GetName() : std::string());
    SetOrRemove(o, "_iEffectTime", effect != nullptr, FormatString("%d", o.mEffectTime));
    SetOrRemove(o, "_vEffectOffset", effect != nullptr,
                FormatString("%f, %f", o.mEffectOffset.mX, o.mEffectOffset.mY));
    // Replaces the whole earlier entry, including anything the SetSaved setters wrote there.
    mSavedStates[o.MakeScenePath(o.mId)] = o.mProperties;
  });
}

void SceneStateManager::RestoreScene(SceneObject& root) {
  AnimationContainer* container = root.GetContainer();
  if (container != nullptr) container->SetRestoring(true);
  // Two passes: every saved object has its properties back before the first one is shown, played
  // or given an effect.
  RestoreProperties(root);
  RestoreObjectStates(root);
  if (container != nullptr) container->SetRestoring(false);
}

void SceneStateManager::RestoreProperties(SceneObject& object) {
  ForEachSavedDescendant(object, [this](SceneObject& o) {
    const PropertyMap* state = GetSavedState(o.MakeScenePath(o.mId));
    if (state == nullptr) return;
    // Merges into the loaded properties: saved names overwrite, and names absent from the saved
    // state stay.
    for (const auto& [name, value] : *state) o.SetProperty(name, value);
  });
}

void SceneStateManager::RestoreObjectStates(SceneObject& object) {
  ForEachSavedDescendant(object, [this](SceneObject& o) {
    // The state only decides whether to go on; the values below are read from the object, so
    // RestoreProperties must have run.
    if (GetSavedState(o.MakeScenePath(o.mId)) == nullptr) return;
    if (o.HasProperty("_bVisible")) o.SetVisible(GetProperty(o, "_bVisible") != "0");
    float time = 0.0f;
    if (o.HasProperty("_fTime") && !ParseFloat(GetProperty(o, "_fTime"), &time)) time = 0.0f;
    // Running with time 2.5 seeks there; stopped with 2.5 shows that moment; stopped at or below
    // the threshold leaves the animation as loaded.
    if (GetProperty(o, "_bPlay") == "1") {
      o.SeekAnimationTreeUnsaved(time > kMinSavedTime ? time : 0.0f);
    } else if (time > kMinSavedTime) {
      // The stop below is a restore, not a finished animation.
      mSeeking = true;
      o.ShowAnimationTimeTreeUnsaved(time);
      mSeeking = false;
    }
    if (!o.HasProperty("_sEffectNm")) return;
    const SceneEffect* effect = FindSceneEffect(GetProperty(o, "_sEffectNm"));
    if (effect == nullptr) return;
    float offset[2] = {0.0f, 0.0f};
    if (o.HasProperty("_vEffectOffset")) ParseFloatPair(GetProperty(o, "_vEffectOffset"), ", ", offset);
    o.StartEffect(effect, offset[0], offset[1], nullptr);
    if (o.HasProperty("_iEffectTime")) {
      int32_t elapsed = 0;
      ParseInt(GetProperty(o, "_iEffectTime"), &elapsed);
      // Written after StartEffect so that the saved time stands, whatever the start sets.
      o.mEffectTime = elapsed;
    }
  });
}

// Needs no loaded object and changes none: the value takes effect at the next RestoreScene. The
// path must have the form MakeScenePath gives, or the restore will not find it.
void SceneStateManager::SetSavedVisible(const std::string& path, bool visible) {
  SavedStateOf(path)["_bVisible"] = FormatString("%d", visible ? 1 : 0);
}

// Only a playing value of 1 counts as running on restore.
void SceneStateManager::SetSavedPlayState(const std::string& path, int32_t playing, float time) {
  PropertyMap& state = SavedStateOf(path);
  state["_bPlay"] = FormatString("%d", playing);
  state["_fTime"] = FormatString("%f", time);
}

// Leaves a saved "_fTime" in place: with 2.5 stored, true resumes from there and false shows that
// moment stopped.
void SceneStateManager::SetSavedPlay(const std::string& path, bool playing) {
  SavedStateOf(path)["_bPlay"] = FormatString("%d", playing ? 1 : 0);
}

}  // namespace Orvo
