// The game screen's calls into the scene object classes, each behind a
// class test so that a missing or different object is skipped.

#include "gameplay/screen/GameSceneObjects.h"

#include "scene/host/AnimationCore.h"
#include "scene/effects/SceneEffect.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/balloons/SceneBaloon.h"
#include "sceneobjects/controls/SceneButton.h"
#include "sceneobjects/controls/SceneCheckBox.h"
#include "sceneobjects/controls/SceneProgress.h"
#include "sceneobjects/drawables/SceneText.h"
#include "sceneobjects/game/SceneFlyItem.h"
#include "sceneobjects/game/SceneGameObject.h"

namespace Orvo {

void SetCheckBoxChecked(SceneObject* checkBox, bool checked) {
  // The class test also covers null, because dynamic_cast of a null pointer gives null, so callers
  // may pass the result of a failed lookup.
  if (auto* box = dynamic_cast<SceneCheckBox*>(checkBox)) box->SetChecked(checked, true);
}

bool IsCheckBoxChecked(const SceneObject* checkBox) {
  const auto* box = dynamic_cast<const SceneCheckBox*>(checkBox);
  return box != nullptr && box->IsChecked();
}

bool ControlContainsPoint(SceneObject* control, float x, float y) {
  // Only a SceneButton can be hit. For a missing object or any other class the answer is false,
  // the same as for a point outside the button.
  const auto* button = dynamic_cast<const SceneButton*>(control);
  return button != nullptr && button->ContainsPoint(ScenePoint(x, y));
}

void SetButtonStateAndAlpha(SceneObject* button, int32_t state, bool transition, int32_t alpha) {
  auto* shown = dynamic_cast<SceneButton*>(button);
  if (shown == nullptr) return;
  // SetState takes the opposite flag: transition true is passed on as false, and the cross-fade is
  // kept.
  shown->SetState(state, !transition);
  // Red, green and blue stay at 255, so the call varies only the alpha.
  shown->SetBaseColor(RgbaColor(255, 255, 255, alpha));
}

void SetProgressValue(SceneObject* bar, float value) {
  if (auto* progress = dynamic_cast<SceneProgress*>(bar)) progress->SetValue(value);
}

void BalloonFadeInAnew(SceneObject* balloon) {
  // No class test here, only the null test: the calls below belong to SceneObject, so any scene
  // object can be faded in this way.
  if (balloon == nullptr) return;
  balloon->SetVisible(true);
  balloon->SetAlpha(0);
  balloon->StartEffect(BuiltInShowEffect(), 0.0f, 0.0f, nullptr);
}

void BalloonShowAt(SceneObject* balloon, const std::string& prefix, const ScenePoint& point, const SceneQuad& quad) {
  if (auto* shown = dynamic_cast<SceneBaloon*>(balloon)) shown->ShowAt(prefix, point, quad);
}

void BalloonSetTextPrefix(SceneObject* balloon, const std::string& prefix) {
  if (auto* shown = dynamic_cast<SceneBaloon*>(balloon)) shown->SetTextPrefix(prefix);
}

void BalloonSetText(SceneObject* balloon, const std::wstring& text) {
  if (auto* sceneText = dynamic_cast<SceneText*>(balloon)) sceneText->SetText(text, true);
}

bool BalloonShows(SceneObject* balloon, const std::wstring& text, const std::string& prefix) {
  if (balloon == nullptr) return false;
  // A non-empty text is compared with what the object displays, and the prefix is then ignored.
  // Only an empty text makes the prefix decide.
  if (!text.empty()) {
    auto* sceneText = dynamic_cast<SceneText*>(balloon);
    return sceneText != nullptr && sceneText->ShownText() == text;
  }
  const auto* shown = dynamic_cast<const SceneBaloon*>(balloon);
  return shown != nullptr && shown->mTextPrefix == prefix;
}

void LaunchFlyItem(SceneObject* flyItem, const ScenePoint& from, const ScenePoint& to) {
  if (auto* item = dynamic_cast<SceneFlyItem*>(flyItem)) item->Launch(from, to);
}

// The header only forward-declares SceneFlyItem, so the conversion to its base class is done here,
// where the full class is known.
SceneObject* FlyItemObject(SceneFlyItem* item) { return item; }

void QueueForDeletion(AnimationCore& host, SceneObject* object) {
  if (object != nullptr) host.DeleteAfterUpdate(object);
}

bool StartSparkFlash(SceneObject* object) {
  auto* gameObject = dynamic_cast<SceneGameObject*>(object);
  // A running flash is left alone. Resetting mFlashTime on every call would keep throwing it back
  // to its start.
  if (gameObject == nullptr || gameObject->mSparkFlash) return false;
  gameObject->mSparkFlash = true;
  gameObject->mFlashTime = 0;
  return true;
}

bool HasVisibleOfType(SceneObject* root, int32_t type) {
  if (root == nullptr) return false;
  // Type and visibility must hold for the same object. A root that fails either test does not end
  // the search: its children are still walked, depth first, up to the first match.
  if (root->mTypeId == type && root->IsEffectivelyVisible()) return true;
  for (SceneObject* child = root->FirstChild(); child != nullptr; child = child->NextSibling())
    if (HasVisibleOfType(child, type)) return true;
  return false;
}

}  // namespace Orvo
