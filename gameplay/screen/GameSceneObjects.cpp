// The game screen's calls into the scene object classes, each behind a
// class test so that a missing or different object is skipped.

#include "gameplay/screen/GameSceneObjects.h"

#include "scene/model/SceneObject.h"
#include "sceneobjects/drawables/SceneText.h"

namespace Orvo {

void SetCheckBoxChecked(SceneObject* checkBox, bool checked) {
  if (checkBox == nullptr || checkBox->mTypeId != kCheckBoxType) return;
  checkBox->SetBoolProperty("_bChecked", checked);
}

bool IsCheckBoxChecked(const SceneObject* checkBox) {
  return checkBox != nullptr && checkBox->mTypeId == kCheckBoxType && checkBox->GetBoolProperty("_bChecked");
}

bool ControlContainsPoint(SceneObject* control, float x, float y) {
  if (control == nullptr) return false;
  return control->QuadToWorld(control->GetLocalQuad()).Contains(FloatPoint{x, y});
}

void BalloonShowAt(SceneObject* balloon, const std::string& prefix, const ScenePoint& point, const SceneQuad& quad) {
  (void)quad;
  if (balloon == nullptr) return;
  const ScenePoint local = balloon->mParent != nullptr ? balloon->mParent->WorldToLocal(point) : point;
  balloon->PlaceAt(local);
  BalloonSetTextPrefix(balloon, prefix);
}

void BalloonSetTextPrefix(SceneObject* balloon, const std::string& prefix) {
  if (balloon == nullptr) return;
  balloon->SetProperty("_sTextPrefix", prefix);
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
  return GetProperty(*balloon, "_sTextPrefix") == prefix;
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
