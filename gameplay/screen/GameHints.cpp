// The hint of the hint button: the current task's help balloon in INT_QUEST,
// framed by particle emitters along its sides, and the play mode's hint in
// the other modes. The hint bar that allows it is the screen's member.

#include <string>

#include "gameplay/modes/Interface.h"
#include "gameplay/modes/InterfaceTable.h"
#include "gameplay/screen/Game.h"
#include "gameplay/screen/GameSceneObjects.h"
#include "scene/services/GameLookups.h"
#include "sceneobjects/balloons/SceneBaloon.h"
#include "sceneobjects/particles/SceneParticleEmitter.h"

namespace Orvo {
namespace {

bool HasShownDialogBalloon(SceneObject* object) {
  if (object == nullptr || !object->IsEffectivelyVisible()) return false;
  if (object->mTypeId == kTypeDialogBalloon) return true;
  for (SceneObject* child = object->FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (HasShownDialogBalloon(child)) return true;
  }
  return false;
}

// An emitter around the balloon: placed at a point of the balloon's space,
// stretched along one side, and started anew at its rate there, so its
// particles come from where the balloon is now.
void FrameWith(SceneObject& emitter, float x, float y, float scaleX, float scaleY, float rate) {
  emitter.mBaseTransform.mScale = {scaleX, scaleY};
  emitter.PlaceAt(ScenePoint(x, y));
  if (auto* particles = dynamic_cast<SceneParticleEmitter*>(&emitter)) {
    particles->mSettings.rate = rate;
    particles->Restart();
  }
}

float Extent(const SceneObject* object, bool horizontal) {
  const SceneQuad quad = object->GetLocalQuad();
  return horizontal ? quad.mCorners[1].mX - quad.mCorners[0].mX : quad.mCorners[3].mY - quad.mCorners[0].mY;
}

}  // namespace

void cGame::ShowHint() {
  if (mCurrentModeIndex != kInterfaceQuest) {
    if (mCurrentMode != nullptr) mCurrentMode->ShowHint();
    return;
  }
  ShowTaskHint();
}

void cGame::ShowTaskHint() {
  if (HasShownDialogBalloon(GetLocationRoot())) return;
  Task* task = mTaskList.GetCurrentTask();
  auto* balloon = dynamic_cast<SceneBaloon*>(mHelpBalloon);
  if (task == nullptr || balloon == nullptr) return;
  const std::string& helpId = task->helpName;
  const std::wstring text = GetGameText(helpId);
  BalloonFadeInAnew(balloon);
  if (!text.empty()) {
    balloon->SetTextPrefix("");
    balloon->SetText(text, false);
  } else {
    balloon->SetTextPrefix(helpId);
  }

  const SceneQuad quad = balloon->GetLocalQuad();
  const float left = quad.mCorners[0].mX;
  const float top = quad.mCorners[0].mY;
  const float right = quad.mCorners[1].mX;
  const float bottom = quad.mCorners[3].mY;
  const float width = right - left;
  const float height = bottom - top;
  const auto mx = static_cast<float>(balloon->mMarginX);
  const auto my = static_cast<float>(balloon->mMarginY);
  if (SceneObject* face = balloon->FindObject("help_face")) face->PlaceAt(ScenePoint(0.0f, -height / 2.0f - 180.0f));
  const struct {
    const char* id;
    bool horizontal;  // stretched along the top and bottom edges
    float x, y;
    float ratePerScale;
  } frames[] = {
      {"emitter_help_left", false, left, 0.0f, 8.0f},   {"emitter_help_left_s", false, left - mx / 2.0f, 0.0f, 7.0f},
      {"emitter_help_right", false, right, 0.0f, 8.0f}, {"emitter_help_right_s", false, right + mx / 2.0f, 0.0f, 7.0f},
      {"emitter_help_up", true, 0.0f, top, 15.0f},      {"emitter_help_up_s", true, 0.0f, top - my / 2.0f, 15.0f},
      {"emitter_help_down", true, 0.0f, bottom, 15.0f}, {"emitter_help_down_s", true, 0.0f, bottom + my / 2.0f, 15.0f},
  };
  for (const auto& frame : frames) {
    SceneObject* emitter = balloon->FindObject(frame.id);
    if (emitter == nullptr) continue;
    const float own = Extent(emitter, frame.horizontal);
    const float span = frame.horizontal ? 2.0f * mx + width : 2.0f * my + height;
    const float s = own != 0.0f ? span / own : 1.0f;
    FrameWith(*emitter, frame.x, frame.y, frame.horizontal ? s : 1.0f, frame.horizontal ? 1.0f : s,
              frame.ratePerScale * s);
  }

  if (!mTutorialId.empty()) {
    if (SceneObject* location = GetLocationRoot()) location->HideTutorialTree(mTutorialId);
    if (GetRoot() != nullptr) GetRoot()->HideTutorialTree(mTutorialId);
  }
  if (mMonologBalloon != nullptr) mMonologBalloon->StartHideEffect();
  if (mMessageBalloon != nullptr) mMessageBalloon->StartHideEffect();
}

}  // namespace Orvo
