// Location changes: the change request, the fade that darkens the location
// (never the interface), swaps its host at the dark point and brightens it
// again, the loading of a location with its balloons, and the visited list.

#include <algorithm>

#include "app/AppBase.h"
#include "gameplay/modes/Interface.h"
#include "gameplay/screen/Game.h"
#include "gameplay/screen/GameSceneObjects.h"
#include "scene/model/SceneObject.h"
#include "scene/script/SceneEvent.h"
#include "scene/services/FrontEndServices.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

void cGame::ChangeLocation(const std::string& location, const std::string& scene, bool /*notScale*/, float /*x*/,
                           float /*y*/) {
  if (mFadeState != 0) return;
  mLocationName = location;
  mSceneName = scene;
  if (mLocationHost == nullptr) {
    LoadLocation();
    return;
  }
  // The old location stands still, darkening, until the dark point.
  mPreviousHost = std::move(mLocationHost);
  mFadeState = 1;
  mFadeLevel = 0;
  DropCarriedItem();
}

void cGame::StepLocationFade() {
  if (mFadeState == 1) {
    if (mFadeLevel < kFadeMax) {
      mFadeLevel += kFadeStep;
      return;
    }
    if (mCurrentMode != nullptr) mCurrentMode->CancelCarry();
    if (mPreviousHost != nullptr) {
      // The games write their state first, as a save makes them: a puzzle
      // whose moves live in its fields would otherwise come back dealt anew.
      if (gSceneStateManager != nullptr) gSceneStateManager->StoreScene(*mPreviousHost->GetRoot());
      ForgetLocationObjects();
      mPreviousHost.reset();
    }
    ClearHintAvatars();
    LoadLocation();
    mFadeState = 2;
    mFadeLevel = kFadeMax;
    SaveGame(GetFrontEndServices().GetPlayerName());
  } else if (mFadeState == 2) {
    if (mFadeLevel > 0) mFadeLevel -= kFadeStep;
    if (mFadeLevel <= 0) {
      mFadeLevel = 0;
      mFadeState = 0;
    }
  }
}

void cGame::ForgetLocationObjects() {
  mHoveredObject = nullptr;
  mHoveredCursor.clear();
  mHintRegistry.Clear();
  mClickRegistry.Clear();
  mMonologBalloon = nullptr;
  mMessageBalloon = nullptr;
  mMonologEmitters = {};
  // The fade's start dropped the item; a script may have put another on
  // the mouse since, whose object leaves with the scene.
  if (mCarried.carrying) mCarried.object = nullptr;
  for (auto& mode : mModes)
    if (mode != nullptr) mode->DropLocationObjects();
}

void cGame::LoadLocation() {
  const bool known = std::any_of(mVisitedLocations.begin(), mVisitedLocations.end(),
                                 [&](const VisitedLocation& v) { return v.name == mLocationName; });
  if (!known) mVisitedLocations.push_back(VisitedLocation{mLocationName, 0});

  if (gSceneStateManager != nullptr) {
    gSceneStateManager->SetCursor("cursor_regular", false);
    gSceneStateManager->RotateCursor(0.0f);
    gSceneStateManager->SetTooltipText(L"");
  }
  mHoveredObject = nullptr;
  mHoveredCursor.clear();
  StopAllSounds();

  mLocationHost = std::make_unique<AnimationCore>(mLocationName, mSceneName);
  mLocationHost->Reset();
  SceneObject* root = mLocationHost->GetRoot();
  BindLocationBalloons();
  mLocationHost->ResolveResources();
  mLocationHost->mListener = this;
  root->SetInterListenerTree(this);
  mParticles.Reset();
  if (gSceneStateManager != nullptr) gSceneStateManager->RestoreScene(*root);
  root->DispatchEvent(SceneEvent(EVENT_INIT, std::string(), mLocationHost->GetEntryCount()), false);
  // The init scripts may have changed the location already.
  if (mLocationHost == nullptr || mLocationHost->GetRoot() != root) return;
  if (mLocationHost->GetEntryCount() == 1) ActivateTaskLocation(mLocationName);

  root->SetVisible(true);
  root->PostLoadTree();
  root->GameLoadedTree();

  const std::string music = GetProperty(*root, "_musicid");
  if (!music.empty()) {
    GetFrontEndServices().SwitchMusic(std::atoi(music.c_str()));
  } else if (gApp != nullptr && gApp->GetMusicInterface() != nullptr) {
    gApp->GetMusicInterface()->FadeOutAll(true, 0.1);
    gApp->GetMusicInterface()->StopAllMusic();
  }
  mPhaseWon = 0;

  if (!mTutorialId.empty()) {
    root->HideTutorialTree(mTutorialId);
    mRoot->HideTutorialTree(mTutorialId);
    if (GetFrontEndServices().GetShowTutorials()) {
      root->ShowTutorialTree(mTutorialId);
      mRoot->ShowTutorialTree(mTutorialId);
    }
  }
  ApplyExitZoneDebug();
}

void cGame::BindLocationBalloons() {
  SceneObject* root = mLocationHost->GetRoot();
  CreateParticleSystem(MakeUniqueName("spark_sys"), root, 0.0f, 0.0f, 0, 0, false);

  mMessageBalloon = root->FindObject("auto_message_baloon");
  if (mMessageBalloon == nullptr && mInterfaceMessage != nullptr)
    mMessageBalloon = mInterfaceMessage->Clone("auto_message_baloon", root);

  mMonologEmitters = {};
  mMonologBalloon = root->FindObject("auto_monolog_baloon");
  if (mMonologBalloon != nullptr) return;
  if (mInterfaceMonolog == nullptr) return;
  mMonologBalloon = mInterfaceMonolog->Clone("auto_monolog_baloon", root);
  if (mMonologBalloon == nullptr) return;
  SceneObject* system = mMonologBalloon->FindObject("auto_monolog_baloon_particle_system1");
  if (system != nullptr) {
    mMonologEmitters[0] = mMonologBalloon->FindObject("auto_monolog_baloon_particle_system1_emiter_monolog_left");
    mMonologEmitters[1] = mMonologBalloon->FindObject("auto_monolog_baloon_particle_system1_emiter_monolog_right");
    for (SceneObject* emitter : mMonologEmitters)
      if (emitter != nullptr) emitter->SetAttribute("_objSystemName", system->mId);
  }
  mMonologBalloon->InitTree();
}

void cGame::BlockLocation(const std::string& location) {
  for (VisitedLocation& visited : mVisitedLocations) {
    if (visited.name == location) {
      visited.blocked = 1;
      return;
    }
  }
}

bool cGame::IsLocationBalloonUp() const {
  const bool monolog = mMonologBalloon != nullptr && mMonologBalloon->IsEffectivelyVisible();
  const bool message = mMessageBalloon != nullptr && mMessageBalloon->IsEffectivelyVisible();
  return monolog || message;
}

}  // namespace Orvo
