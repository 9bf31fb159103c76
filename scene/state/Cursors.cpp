// The cursor objects that scenes declare, the cursor stack and the turning
// of a cursor tree. The system cursor kind follows the selected cursor
// unless the drawn custom cursors are on.

#include "app/AppBase.h"
#include "scene/model/SceneObject.h"
#include "scene/services/FrontEndServices.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

namespace {

// Keeps two forms of the cursor in step: the system cursor kind held by the app and the animated
// object cloned from a scene's declaration. SetCursor filters out repeats and SelectCursor does
// the switch, setting the kind and then restarting the matching object. The stack saves the
// selection with its shown flag, and PopCursor goes back through SelectCursor and ShowCursor.
constexpr int32_t kCursorArrow = 0;
constexpr int32_t kCursorNone = 12;

struct CursorKindByName {
  const char* name;
  int32_t kind;
};

constexpr CursorKindByName kCursorKinds[] = {
    {"cursor_go", 6},       {"cursor_exit", 6},  {"cursor_look", 2},     {"cursor_quest", 1},
    {"cursor_talk", 1},     {"cursor_question", 1}, {"cursor_hand", 3},
};

void SetSystemCursorKind(int32_t kind) {
  if (gApp != nullptr) gApp->SetCursorKind(kind);
}

}  // namespace

// "cursor_look" gives 2 while the system cursor is in use, but 12 when custom cursors are on or
// the cursor is hidden. An empty or unlisted name gives the arrow, 0.
int32_t SceneStateManager::CursorKindFor(const std::string& name, bool customCursors, bool cursorShown) {
  if (customCursors || !cursorShown) return kCursorNone;
  for (const CursorKindByName& entry : kCursorKinds) {
    if (name == entry.name) return entry.kind;
  }
  return kCursorArrow;
}

void SceneStateManager::AddCursorObject(SceneObject& object, AnimationContainer* /*container*/) {
  for (const auto& cursor : mCursorObjects) {
    if (cursor->mId == object.mId) return;  // the first of an id wins
  }
  mCursorObjects.emplace_back(object.Clone(object.mId, nullptr));
}

// With force, the current cursor is selected again, which restarts its animation and recomputes
// the system kind.
void SceneStateManager::SetCursor(const std::string& name, bool force) {
  if (mCurrentCursor != nullptr && mCurrentCursor->mId == name && !force) return;
  SelectCursor(name);
}

void SceneStateManager::SelectCursor(const std::string& name) {
  SetSystemCursorKind(CursorKindFor(name, gUseCustomCursors, mCursorShown));
  // Cleared before the search, so a name without a declared object leaves no current cursor and
  // RotateCursor then does nothing.
  mCurrentCursor = nullptr;
  if (name.empty()) return;
  for (const auto& cursor : mCursorObjects) {
    if (cursor->mId != name) continue;
    mCurrentCursor = cursor.get();
    mCurrentCursor->ResolveResources();
    mCurrentCursor->RewindAnimationTree(true);
    mCurrentCursor->InitTree();
    mCurrentCursor->SetVisible(true);
    mCurrentCursor->PlayAnimationTree(true);
    // The same object is reused at each selection, so an angle left by RotateCursor has to be
    // undone.
    SetCursorAngle(0.0f, *mCurrentCursor);
    return;
  }
}

void SceneStateManager::ShowCursor(bool on) {
  if (on && !mCursorShown && !gUseCustomCursors) SetSystemCursorKind(kCursorArrow);
  mCursorShown = on;
}

void SceneStateManager::PushCursor() { mCursorStack.push_back({mCurrentCursor, mCursorShown}); }

void SceneStateManager::PopCursor() {
  if (mCursorStack.empty()) return;
  const CursorStackEntry top = mCursorStack.back();
  // Compared by id, so a cursor that is already current keeps its animation running.
  if (top.cursor != nullptr && (mCurrentCursor == nullptr || top.cursor->mId != mCurrentCursor->mId)) {
    SelectCursor(top.cursor->mId);
  }
  ShowCursor(top.shown);
  mCursorStack.pop_back();
}

void SceneStateManager::SetCursorAngle(float angle, SceneObject& object) {
  if (object.mParent == nullptr) {
    // Base and animated angle together must give the requested one: for 30 with an animated 10,
    // the base becomes 20. The animated angle is read once, at the time of the call.
    object.mBaseTransform.mAngle = angle - object.mAnimatedTransform.mAngle;
    object.UpdateTransformTree();
  }
  const std::string inverse = GetProperty(object, "b_inv_rotate");
  if (inverse == "1" || inverse == "true") {
    // Such parts stay upright while the cursor turns.
    object.mBaseTransform.mAngle = -angle - object.mAnimatedTransform.mAngle;
    object.UpdateTransformTree();
  }
  // Every part is visited with the same angle, but only the root and the "b_inv_rotate" parts are
  // changed.
  for (SceneObject* child = object.FirstChild(); child != nullptr; child = child->NextSibling()) {
    SetCursorAngle(angle, *child);
  }
}

void SceneStateManager::RotateCursor(float angle) {
  if (mCurrentCursor != nullptr) SetCursorAngle(angle, *mCurrentCursor);
}

}  // namespace Orvo
