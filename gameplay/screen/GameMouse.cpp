// Mouse input of the game screen: which scene sees each press and release
// (the interface first, then the panel or the location), the cursor and
// tooltip under the pointer, and the click registry that runs only the best
// of the click conditions that accepted a press.

#include <numbers>

#include "core/util/Format.h"
#include "gameplay/modes/Interface.h"
#include "gameplay/screen/Game.h"
#include "gameplay/screen/GameInventoryAccess.h"
#include "gameplay/screen/GameSceneObjects.h"
#include "scene/factory/SceneTypeIds.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"
#include "scene/script/SceneEvent.h"
#include "scene/script/conditions/ConditionClick.h"
#include "scene/services/GameLookups.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

namespace {

constexpr int32_t kLeftPress = 1;
constexpr int32_t kRightPress = -1;

bool IsPanelFreeMode(int32_t modeIndex) { return modeIndex == kInterfaceAnim || modeIndex == kInterfaceEmpty; }

void SetCursorAndTooltip(const std::string& cursor, float angle, const std::wstring& tooltip) {
  if (gSceneStateManager == nullptr) return;
  gSceneStateManager->SetCursor(cursor, false);
  gSceneStateManager->RotateCursor(angle);
  gSceneStateManager->SetTooltipText(tooltip);
}

void AddToIntVar(const std::string& name) {
  if (gSceneStateManager == nullptr) return;
  int32_t value = 0;
  gSceneStateManager->GetIntVar(name, &value);
  gSceneStateManager->SetIntVar(name, value + 1);
}

void OfferPressToDialogBalloons(SceneObject* object, int32_t x, int32_t y) {
  if (object->mTypeId == kTypeDialogBalloon) object->DispatchMouseDown(x, y, kLeftPress);
  for (SceneObject* child = object->FirstChild(); child != nullptr; child = child->NextSibling())
    OfferPressToDialogBalloons(child, x, y);
}

// The end-of-game credits object (type "game_credits") runs in INT_EMPTY and
// ends the game with the first press on its location; the panel-free modes
// give it the press as they give it to the dialog balloons, else the
// credits could never be left and the game never completed.
void OfferPressToCredits(SceneObject* object, int32_t x, int32_t y) {
  if (object->mTypeId == kTypeGameCredits && object->IsEffectivelyVisible()) object->MouseDown(x, y, kLeftPress);
  for (SceneObject* child = object->FirstChild(); child != nullptr; child = child->NextSibling())
    OfferPressToCredits(child, x, y);
}

}  // namespace

void cGame::SetRegularCursor(const std::wstring& tooltip) { SetCursorAndTooltip("cursor_regular", 0.0f, tooltip); }

// A panel cell's help names the item in it: the tooltip goes beside the
// cell, where it hides no part of the item.
void cGame::ShowHelpTooltip(const std::string& help) {
  const std::wstring text = GetGameText(help);
  SetRegularCursor(text);
  ScenePoint min;
  ScenePoint max;
  if (gSceneStateManager != nullptr &&
      InventoryCellBoundsAt(mCurrentMode, ScenePoint(mPointerX, mPointerY), &min, &max)) {
    gSceneStateManager->SetTooltipBeside(text, min, max);
  }
}

// ---- Pointer moves ------------------------------------------------------------------------

void cGame::MouseMove(int32_t x, int32_t y) {
  mPointerX = static_cast<float>(x);
  mPointerY = static_cast<float>(y);
  if (IsPanelFreeMode(mCurrentModeIndex)) return;
  cMenu::MouseMove(x, y);
  std::string help;
  if (mCurrentMode != nullptr) mCurrentMode->GetHelpAt(ScenePoint(mPointerX, mPointerY), &help);

  if (GetLocationRoot() != nullptr && GetLayers().empty()) {
    mHoveredObject = nullptr;
    mHoveredCursor.clear();
    mLocationHost->MouseMove(x, y);
    if (!help.empty()) {
      ShowHelpTooltip(help);
    } else if (mHoveredObject == nullptr || HitTestObject(mFakePanel, mPointerX, mPointerY) ||
               HitTestObject(mInventoryMask, mPointerX, mPointerY) || IsDollShown() ||
               mHoveredObject->IsTutorialBlocked()) {
      SetRegularCursor(std::wstring());
    } else {
      const std::string tooltipId = GetProperty(*mHoveredObject, "_sContexMoveID");
      const float angle =
          static_cast<float>(mHoveredObject->GetIntProperty("_angle")) * std::numbers::pi_v<float> / 180.0f;
      SetCursorAndTooltip(mHoveredCursor.empty() ? "cursor_regular" : mHoveredCursor, angle,
                          tooltipId.empty() ? std::wstring() : GetGameText(tooltipId));
    }
  } else if (!help.empty()) {
    ShowHelpTooltip(help);
  } else {
    SetRegularCursor(std::wstring());
  }
  UpdateCarriedSprite();
  if (mSkipRequests > 0) UpdateSkipHover();
}

void cGame::MouseDrag(int32_t x, int32_t y) {
  mPointerX = static_cast<float>(x);
  mPointerY = static_cast<float>(y);
  cMenu::MouseMove(x, y);
  if (mLocationHost != nullptr) mLocationHost->MouseMove(x, y);
  UpdateCarriedSprite();
}

void cGame::MouseWheel(int32_t delta) {
  AnimationCore::MouseWheel(delta);
  MarkDirty();
}

// ---- Presses ---------------------------------------------------------------------------------

void cGame::PressInSlideMode(int32_t x, int32_t y) {
  SceneObject* location = GetLocationRoot();
  if (location == nullptr) return;
  // These modes have no hint and lower the hint button; a press on it while
  // it still shows, sinking as the mode came in, was meant for it, not for
  // the scene, which would take it as a skip (a cut scene would end). Once
  // it is gone its place is scene like any other: a cut scene's
  // click to skip works there too.
  if (mHintButtonShown && mHintButton != nullptr && mHintButton->IsEffectivelyVisible() &&
      IsOnHintButtonPlace(mPointerX, mPointerY))
    return;
  OfferPressToDialogBalloons(location, x, y);
  // The balloons' scripts may have changed the location.
  location = GetLocationRoot();
  if (location == nullptr) return;
  OfferPressToCredits(location, x, y);
  const std::string name = mLocationName;
  SceneObject* skipAll = location->FindObject(name + "_skip_all_btn");
  if (skipAll != nullptr && skipAll->IsGameObject() &&
      skipAll->GetLocalQuad().Contains(skipAll->WorldToLocal(ScenePoint(mPointerX, mPointerY))))
    AddToIntVar(name + "_skip_all_var");
  AddToIntVar(name + "_skip_var");
}

void cGame::MouseDown(int32_t x, int32_t y, int32_t clickCount) {
  mPointerX = static_cast<float>(x);
  mPointerY = static_cast<float>(y);
  if (IsPanelFreeMode(mCurrentModeIndex)) {
    PressInSlideMode(x, y);
    return;
  }
  if (!GetLayers().empty()) {
    SceneObject* top = GetLayers().back();
    mClickRegistry.Clear();
    if (!top->MouseDownCaptureTree(x, y, clickCount) && !top->DispatchMouseDown(x, y, clickCount))
      top->MouseDownFallbackTree(x, y, clickCount);
    RunClickRegistry();
    return;
  }

  mClickRegistry.Clear();
  if (mRoot->MouseDownCaptureTree(x, y, clickCount) || !mClickRegistry.Empty()) {
    RunClickRegistry();
    return;
  }
  mClickRegistry.Clear();
  const bool dispatched = mRoot->DispatchMouseDown(x, y, clickCount);
  // A press on the panel's area goes on while the doll is up, to hide it.
  const bool dollOverPanel = IsDollShown() && HitTestObject(mInventoryMask, mPointerX, mPointerY);
  if ((dispatched || !mClickRegistry.Empty()) && !dollOverPanel) {
    RunClickRegistry();
    return;
  }
  mClickRegistry.Clear();
  if (mRoot->MouseDownFallbackTree(x, y, clickCount) || !mClickRegistry.Empty()) {
    RunClickRegistry();
    return;
  }
  PressOnLocation(x, y, clickCount);
}

void cGame::PressOnLocation(int32_t x, int32_t y, int32_t clickCount) {
  if (mFadeState != 0) return;
  const bool rightPress = clickCount == kRightPress;
  bool drop = false;
  if (HitTestObject(mFakePanel, mPointerX, mPointerY) || HitTestObject(mInventoryMask, mPointerX, mPointerY)) {
    SetRegularCursor(std::wstring());
    if (clickCount == kLeftPress) {
      if (mCurrentMode != nullptr) mCurrentMode->ClickAt(ScenePoint(mPointerX, mPointerY));
      mCarried.usedThisClick = false;
      return;
    }
  } else if (IsDollShown()) {
    mDoll->StartHideEffect();
    SetRegularCursor(std::wstring());
  } else if (GetLocationRoot() != nullptr) {
    if (!mLocationHost->GetLayers().empty() && mMonologBalloon != nullptr && mMonologBalloon->IsEffectivelyVisible())
      mMonologBalloon->MouseDown(x, y, clickCount);
    mClickRegistry.Clear();
    mLocationHost->MouseDown(x, y, clickCount);
    RunClickRegistry();
    if (clickCount == kLeftPress) {
      if (!mCarried.carrying || mCarried.usedThisClick) {
        mCarried.usedThisClick = false;
        return;
      }
      drop = !IsLocationBalloonUp();
    }
  }
  if (rightPress || drop) {
    DropCarriedItem();
    mCarried.usedThisClick = false;
    return;
  }
  RunClickRegistry();
}

// ---- Releases --------------------------------------------------------------------------------

void cGame::MouseUp(int32_t x, int32_t y, int32_t clickCount) {
  mPointerX = static_cast<float>(x);
  mPointerY = static_cast<float>(y);
  if (IsPanelFreeMode(mCurrentModeIndex)) return;
  if (!GetLayers().empty()) {
    SceneObject* top = GetLayers().back();
    mClickRegistry.Clear();
    if (!top->MouseUpBroadcastTree(x, y, clickCount) && !top->MouseUpTree(x, y, clickCount))
      top->MouseUpBroadcastTreeChildrenFirst(x, y, clickCount);
    RunClickRegistry();
    return;
  }
  for (int stage = 0; stage < 3; ++stage) {
    mClickRegistry.Clear();
    bool taken = false;
    if (stage == 0) taken = mRoot->MouseUpBroadcastTree(x, y, clickCount);
    if (stage == 1) taken = mRoot->MouseUpTree(x, y, clickCount);
    if (stage == 2) taken = mRoot->MouseUpBroadcastTreeChildrenFirst(x, y, clickCount);
    if (taken || !mClickRegistry.Empty()) {
      RunClickRegistry();
      return;
    }
  }
  if (mFadeState != 0 || GetLocationRoot() == nullptr) return;
  const bool onMask = HitTestObject(mInventoryMask, mPointerX, mPointerY);
  const bool onPanel = onMask || HitTestObject(mFakePanel, mPointerX, mPointerY);
  if ((mPanelMode == 1 && onMask) || (!onPanel && !IsDollShown())) {
    mClickRegistry.Clear();
    mLocationHost->MouseUp(x, y, clickCount);
    RunClickRegistry();
  }
}

// ---- Keys that the scenes see -------------------------------------------------------------

// Key releases and typed characters are in GameKeyboard.cpp.
void cGame::KeyDown(int32_t key) {
  cMenu::KeyDown(key);
  if (mLocationHost != nullptr) mLocationHost->KeyDown(key);
}

// ---- The click registry -----------------------------------------------------------------------

void cGame::RegisterClickCondition(ConditionClick& condition) {
  const int32_t priority = mCarried.carrying ? condition.ClassifyClickOn(mCarried.name) : condition.ClassifyClick();
  mClickRegistry.Add(priority, &condition);
}

void cGame::RunClickRegistry() {
  if (mClickRegistry.Empty()) return;
  if (!mClickRegistry.HasPriority(0) && !mClickRegistry.HasPriority(3) && !mClickRegistry.HasPriority(5) &&
      mClickRegistry.HasPriority(4)) {
    const int r = RandomNext15(gGameRandomSeed);
    mWrongItemRemark = (((2 * r) >> 15) + mWrongItemRemark + 1) % 3;
    ShowMonolog(FormatString("WrongItem%d", mWrongItemRemark));
  }
  // Consumed here, so a later stage of the same press never runs it again.
  ConditionClick* condition = mClickRegistry.Entries().front().second;
  mClickRegistry.Clear();
  const std::string item = mCarried.name;
  if (condition->TestItemUse(item) == 0) return;
  condition->RunActions(condition->GetScriptContext());
  const std::string task = GetProperty(*condition, "_sTask");
  if (!task.empty()) CompleteTask(task, condition->GetPath());
  if (!GetProperty(*condition, "_sMapTask").empty()) ReadTask(task, condition->GetPath());
  for (SceneObject* child = condition->FirstChild(); child != nullptr; child = child->NextSibling())
    child->DispatchEvent(SceneEvent(EVENT_CLICK, item), false);
}

}  // namespace Orvo
