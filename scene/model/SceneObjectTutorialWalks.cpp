// The walks that show or hide the objects of a tutorial: a matching object
// runs the built-in show or hide effect, and a shown one also starts its
// scripts and animations. Objects below a match are not searched.

#include "scene/model/SceneObject.h"
#include "scene/script/SceneEvent.h"

namespace Orvo {
namespace {

bool ShowsTutorial(const SceneObject& o, const std::string& tutorial) {
  const auto it = o.mProperties.find("_sShowTut");
  return it != o.mProperties.end() && it->second == tutorial;
}

}  // namespace

void SceneObject::ShowTutorialTree(const std::string& tutorial) {
  if (!ShowsTutorial(*this, tutorial)) {
    for (SceneObject* c = FirstChild(); c != nullptr;) {
      SceneObject* next = c->NextSibling();
      c->ShowTutorialTree(tutorial);
      c = next;
    }
    return;
  }
  StartShowEffect();
  SetVisible(true);
  DispatchEvent(SceneEvent(EVENT_INIT), false);
  PlayAnimationTree(true);
}

void SceneObject::HideTutorialTree(const std::string& tutorial) {
  if (ShowsTutorial(*this, tutorial)) {
    StartHideEffect();
    return;
  }
  for (SceneObject* c = FirstChild(); c != nullptr;) {
    SceneObject* next = c->NextSibling();
    c->HideTutorialTree(tutorial);
    c = next;
  }
}

}  // namespace Orvo
