// The game screen's calls into the scene object classes, each behind a
// class test so that a missing or different object is skipped.

#include "gameplay/screen/GameSceneObjects.h"

#include "scene/model/SceneObject.h"
#include "sceneobjects/balloons/SceneBaloon.h"
#include "sceneobjects/controls/SceneButton.h"
#include "sceneobjects/controls/SceneCheckBox.h"
#include "sceneobjects/drawables/SceneText.h"

namespace Orvo {

void SetCheckBoxChecked(SceneObject* checkBox, bool checked) {
  if (auto* box = dynamic_cast<SceneCheckBox*>(checkBox)) box->SetChecked(checked, true);
}

bool IsCheckBoxChecked(const SceneObject* checkBox) {
  const auto* box = dynamic_cast<const SceneCheckBox*>(checkBox);
  return box != nullptr && box->IsChecked();
}

bool ControlContainsPoint(SceneObject* control, float x, float y) {
  const auto* button = dynamic_cast<const SceneButton*>(control);
  return button != nullptr && button->ContainsPoint(ScenePoint(x, y));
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
  if (!text.empty()) {
    auto* sceneText = dynamic_cast<SceneText*>(balloon);
    return sceneText != nullptr && sceneText->ShownText() == text;
  }
  const auto* shown = dynamic_cast<const SceneBaloon*>(balloon);
  return shown != nullptr && shown->mTextPrefix == prefix;
}

void LaunchFlyItem(SceneObject* flyItem, const ScenePoint& from, const ScenePoint& to) {
  (void)from;
  (void)to;
  (void)flyItem;
}

SceneObject* FlyItemObject(SceneFlyItem* item) {
  (void)item;
  return nullptr;
}

void QueueForDeletion(AnimationCore& host, SceneObject* object) {
  (void)host;
  (void)object;
}

bool StartSparkFlash(SceneObject* object) {
  (void)object;
  return false;
}

bool HasVisibleOfType(SceneObject* root, int32_t type) {
  if (root == nullptr) return false;
  if (root->mTypeId == type && root->IsEffectivelyVisible()) return true;
  for (SceneObject* child = root->FirstChild(); child != nullptr; child = child->NextSibling())
    if (HasVisibleOfType(child, type)) return true;
  return false;
}

}  // namespace Orvo
