// The child list of a scene object, the searches, and the recursive walks
// for update, drawing, input, notifications, loading and saving, colour and
// matrices. Walks go depth first and visit an object before its children
// unless they say otherwise; list order is draw order, so input goes from
// the last (topmost) child down.

#include "scene/model/SceneObject.h"

namespace Orvo {
namespace {

// Each child in list order. The next child is taken before the visit, so a
// child that leaves the list during its own visit does not end the walk.
template <typename F>
void ForEachChild(const SceneObject& object, F&& visit) {
  for (SceneObject* c = object.FirstChild(); c != nullptr;) {
    SceneObject* next = c->NextSibling();
    // The neighbour was read before this call, so a visit may detach or delete its own child but
    // must leave the next one alive and in the list.
    visit(c);
    c = next;
  }
}

// Last to first; stops at the first visit that returns true.
template <typename F>
bool AnyChildReversed(const SceneObject& object, F&& visit) {
  // Going backwards offers input to the child drawn last, and so lying on top, before the ones
  // beneath it.
  for (SceneObject* c = object.LastChild(); c != nullptr;) {
    SceneObject* prev = c->PrevSibling();
    if (visit(c)) return true;
    c = prev;
  }
  return false;
}

// First to last; stops at the first visit that returns true.
template <typename F>
bool AnyChild(const SceneObject& object, F&& visit) {
  for (SceneObject* c = object.FirstChild(); c != nullptr;) {
    SceneObject* next = c->NextSibling();
    if (visit(c)) return true;
    c = next;
  }
  return false;
}

bool Everything(const SceneObject&) { return true; }
// Used as the `enter` test of the input walks: an object that skips input shields its whole
// subtree, whatever the children themselves would answer.
bool TakesInput(const SceneObject& o) { return !o.IsSkippedForInput(); }
bool IsShown(const SceneObject& o) { return o.mEffectiveVisible; }

// The object, then its children's subtrees in list order; an object that
// `enter` refuses is passed by with its subtree.
template <typename F>
void PreOrder(SceneObject& object, bool (*enter)(const SceneObject&), const F& visit) {
  // The test comes before the visit, and each child is tested on arrival, so a change made by a
  // parent's visit already counts for its children.
  if (!enter(object)) return;
  visit(object);
  ForEachChild(object, [&](SceneObject* c) { PreOrder(*c, enter, visit); });
}

}  // namespace

// ---- Child list and searches -------------------------------------------------

SceneObject* SceneObject::FindChild(const std::string& id) const {
  // Short lists are scanned. Dropping the index here means a list that shrinks and grows again
  // gets a fresh one instead of entries from before.
  if (mChildren.Size() < kIndexedChildCount) {
    mChildIndex.reset();
    for (SceneObject* c = FirstChild(); c != nullptr; c = c->NextSibling()) {
      if (c->mId == id) return c;
    }
    return nullptr;
  }
  // The first pass may meet a stale entry. The second works on an index just built from the list,
  // so two passes are enough.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (mChildIndex == nullptr) {
      mChildIndex = std::make_unique<ChildIndex>();
      mChildIndex->firstById.reserve(mChildren.Size());
      for (SceneObject* c = FirstChild(); c != nullptr; c = c->NextSibling()) {
        // emplace keeps the entry already there, so with children a, b, a the id "a" leads to the
        // first of them, as the scan above would, and `repeats` records that another holder
        // exists.
        if (!mChildIndex->firstById.emplace(c->mId, c).second) mChildIndex->repeats = true;
      }
    }
    const auto found = mChildIndex->firstById.find(id);
    // A miss is final and causes no rebuild; only a hit that fails the check below does.
    if (found == mChildIndex->firstById.end()) return nullptr;
    SceneObject* child = found->second;
    if (child->mParent == this && child->mId == id) return child;
    // Renamed behind the index's back: built again once.
    mChildIndex.reset();
  }
  return nullptr;
}

// Keeps an existing index in step with the list. Without one there is nothing to do, since the
// next FindChild on a long enough list builds it whole.
void SceneObject::IndexChildAdded(SceneObject* child, bool atFront) {
  if (mChildIndex == nullptr) return;
  const auto [at, added] = mChildIndex->firstById.emplace(child->mId, child);
  if (added) return;
  mChildIndex->repeats = true;
  // A newcomer at the front now precedes the earlier holder of its id and takes over the entry;
  // one added at the end leaves the entry as it was.
  if (atFront) at->second = child;
}

void SceneObject::IndexChildRemoved(const SceneObject* child) {
  if (mChildIndex == nullptr) return;
  // The map knows just the first holder of an id. Taking the first a out of a, b, a would have to
  // uncover the second, so the index is dropped and rebuilt on demand.
  if (mChildIndex->repeats) {
    mChildIndex.reset();
    return;
  }
  const auto found = mChildIndex->firstById.find(child->mId);
  if (found != mChildIndex->firstById.end() && found->second == child) mChildIndex->firstById.erase(found);
}

// Returns the child that holds the id afterwards. If one was there already, that one comes back
// and the new object is left untouched with the caller, who must compare pointers to learn whether
// it was taken. A child that was taken belongs to the list, and DeleteChildren deletes it.
SceneObject* SceneObject::AddChildLast(SceneObject* child) {
  if (child == nullptr) return nullptr;
  if (SceneObject* existing = FindChild(child->mId)) return existing;
  mChildren.PushBack(child);
  child->mParent = this;
  IndexChildAdded(child, false);
  return child;
}

SceneObject* SceneObject::AddChildFirst(SceneObject* child) {
  if (child == nullptr) return nullptr;
  if (SceneObject* existing = FindChild(child->mId)) return existing;
  mChildren.PushFront(child);
  child->mParent = this;
  IndexChildAdded(child, true);
  return child;
}

void SceneObject::InsertChildBefore(SceneObject* child, const SceneObject* sibling) {
  if (child == nullptr) return;
  // The sibling is looked up by id among this object's own children; when it is null or not found,
  // the child goes to the end. Unlike the two Add methods, this one accepts an id that is already
  // present.
  mChildren.InsertBefore(child, sibling != nullptr ? FindChild(sibling->mId) : nullptr);
  child->mParent = this;
  // Where a repeated id now comes first is not worth working out.
  if (mChildIndex != nullptr && mChildIndex->firstById.count(child->mId) != 0) {
    DropChildIndex();
  } else {
    // The id is new to the index, so the position in the list makes no difference to its entry.
    IndexChildAdded(child, false);
  }
}

// Matches by id, so the child removed is the first with that id and need not be the object passed
// in. It is not deleted: the caller receives it and becomes responsible for it.
SceneObject* SceneObject::DetachChild(const SceneObject* object) {
  if (object == nullptr) return nullptr;
  SceneObject* child = FindChild(object->mId);
  if (child == nullptr) return nullptr;
  // The detached child may be deleted by the caller, so no hover pointer to it may stay behind.
  if (mHoverChild == child) mHoverChild = nullptr;
  IndexChildRemoved(child);
  mChildren.Remove(child);
  child->mParent = nullptr;
  return child;
}

void SceneObject::DeleteChildren() {
  // Goes first, because the entries would otherwise point to deleted children while the loop runs.
  DropChildIndex();
  while (SceneObject* child = FirstChild()) {
    // Each child is unlinked and made parentless before its deletion, so its destructor runs
    // outside the tree, and the loop simply takes the new first child each time.
    mChildren.Remove(child);
    child->mParent = nullptr;
    delete child;
  }
  mHoverChild = nullptr;
}

// Tests the object itself, then each child's whole subtree in turn, so among repeated ids the
// first in draw order wins. FindChild, in contrast, looks at direct children alone.
SceneObject* SceneObject::FindObject(const std::string& id) {
  if (mId == id) return this;
  for (SceneObject* c = FirstChild(); c != nullptr; c = c->NextSibling()) {
    if (SceneObject* found = c->FindObject(id)) return found;
  }
  return nullptr;
}

SceneObject* SceneObject::FindByType(int32_t type) {
  if (mTypeId == type) return this;
  for (SceneObject* c = FirstChild(); c != nullptr; c = c->NextSibling()) {
    if (SceneObject* found = c->FindByType(type)) return found;
  }
  return nullptr;
}

// ---- Update and draw ---------------------------------------------------------

void SceneObject::UpdateTree(float dt) {
  // A hidden mini-game rests with its subtree; anything else hidden keeps
  // running (a hidden sprite's animation goes on).
  if (IsMiniGame() && !mEffectiveVisible) return;
  Update(dt);
  // The list is read after the object's own Update, so children added there are updated in the
  // same step.
  ForEachChild(*this, [dt](SceneObject* c) { c->UpdateTree(dt); });
}

void SceneObject::DrawTree(Graphics& g) {
  if (!mEffectiveVisible) return;
  Draw(g);
  ForEachChild(*this, [&g](SceneObject* c) { c->DrawTree(g); });
}

bool SceneObject::IsTreeDrawSideEffectFree() const {
  // The class first: one that draws its own tree may draw while hidden.
  if (!HasSideEffectFreeDraw()) return false;
  // DrawTree returns at once for a hidden object, so its children need not be asked.
  if (!mEffectiveVisible) return true;
  return !AnyChild(*this, [](SceneObject* c) { return !c->IsTreeDrawSideEffectFree(); });
}

int32_t SceneObject::UpdatesUntilChangeTree() const {
  // As UpdateTree walks: a hidden mini-game rests with its subtree.
  if (IsMiniGame() && !mEffectiveVisible) return kNoChangeDue;
  int32_t due = UpdatesUntilChange();
  // Takes the soonest change in the subtree and stops early at kChangeNext, which no other answer
  // can beat.
  for (const SceneObject* c = FirstChild(); c != nullptr && due != kChangeNext; c = c->NextSibling()) {
    due = SoonerChange(due, c->UpdatesUntilChangeTree());
  }
  return due;
}

// ---- Input -------------------------------------------------------------------

bool SceneObject::DispatchMouseDown(int32_t x, int32_t y, int32_t clickCount) {
  if (IsSkippedForInput()) return false;
  // The object is asked before its children; the first handler to return true ends the whole walk.
  if (MouseDown(x, y, clickCount)) return true;
  return AnyChildReversed(*this, [=](SceneObject* c) { return c->DispatchMouseDown(x, y, clickCount); });
}

bool SceneObject::MouseDownCaptureTree(int32_t x, int32_t y, int32_t clickCount) {
  if (IsSkippedForInput()) return false;
  if (MouseDownCapture(x, y, clickCount)) return true;
  return AnyChildReversed(*this, [=](SceneObject* c) { return c->MouseDownCaptureTree(x, y, clickCount); });
}

bool SceneObject::MouseDownFallbackTree(int32_t x, int32_t y, int32_t clickCount) {
  if (IsSkippedForInput()) return false;
  // Here the children come first, so an object gets the click only after its entire subtree has
  // declined it.
  if (AnyChildReversed(*this, [=](SceneObject* c) { return c->MouseDownFallbackTree(x, y, clickCount); })) {
    return true;
  }
  return MouseDownFallback(x, y, clickCount);
}

bool SceneObject::MouseUpTree(int32_t x, int32_t y, int32_t clickCount) {
  if (IsSkippedForInput()) return false;
  if (MouseUp(x, y, clickCount)) return true;
  return AnyChildReversed(*this, [=](SceneObject* c) { return c->MouseUpTree(x, y, clickCount); });
}

bool SceneObject::MouseUpBroadcastTree(int32_t x, int32_t y, int32_t clickCount) {
  if (IsSkippedForInput()) return false;
  bool any = MouseUpBroadcast(x, y, clickCount);
  // The call must stand to the left of `||`: the other way round, the first true result would keep
  // the remaining children from being told.
  ForEachChild(*this, [&](SceneObject* c) { any = c->MouseUpBroadcastTree(x, y, clickCount) || any; });
  return any;
}

bool SceneObject::MouseUpBroadcastTreeChildrenFirst(int32_t x, int32_t y, int32_t clickCount) {
  if (IsSkippedForInput()) return false;
  // Unlike MouseUpBroadcastTree, this walk ends at the first true result, and it asks children
  // from first to last, not from the topmost down.
  if (AnyChild(*this, [=](SceneObject* c) { return c->MouseUpBroadcastTreeChildrenFirst(x, y, clickCount); })) {
    return true;
  }
  return MouseUpBroadcast(x, y, clickCount);
}

void SceneObject::MouseMoveTree(int32_t x, int32_t y) {
  PreOrder(*this, TakesInput, [=](SceneObject& o) { o.MouseMove(x, y); });
}

void SceneObject::KeyUpTree(int32_t keyCode) {
  PreOrder(*this, TakesInput, [=](SceneObject& o) { o.KeyUp(keyCode); });
}

void SceneObject::KeyDownTree(int32_t keyCode) {
  PreOrder(*this, TakesInput, [=](SceneObject& o) { o.KeyDown(keyCode); });
}

void SceneObject::KeyCharTree(wchar_t character) {
  PreOrder(*this, TakesInput, [=](SceneObject& o) { o.KeyChar(character); });
}

void SceneObject::MouseWheelTree(int32_t delta) {
  PreOrder(*this, TakesInput, [=](SceneObject& o) { o.MouseWheel(delta); });
}

// ---- Notifications, set-up and saving ---------------------------------------------

void SceneObject::ButtonClickedTree(const std::string& name) {
  // Notifications use Everything, so hidden objects and those that skip input hear them too.
  PreOrder(*this, Everything, [&](SceneObject& o) { o.OnButtonClicked(name); });
}

void SceneObject::MouseItemTakenTree(const std::string& name) {
  PreOrder(*this, Everything, [&](SceneObject& o) { o.OnMouseItemTaken(name); });
}

void SceneObject::MouseItemDroppedTree() {
  PreOrder(*this, Everything, [](SceneObject& o) { o.OnMouseItemDropped(); });
}

void SceneObject::PauseTree() {
  PreOrder(*this, Everything, [](SceneObject& o) { o.OnPause(); });
}

void SceneObject::ResumeTree() {
  PreOrder(*this, Everything, [](SceneObject& o) { o.OnResume(); });
}

void SceneObject::InitTree() {
  PreOrder(*this, Everything, [](SceneObject& o) { o.OnInit(); });
}

void SceneObject::LoadStateTree() {
  PreOrder(*this, Everything, [](SceneObject& o) { o.LoadState(); });
}

void SceneObject::SaveStateTree() {
  PreOrder(*this, Everything, [](SceneObject& o) { o.SaveState(); });
}

void SceneObject::GameLoadedTree() {
  // A hidden object is passed by together with its subtree, whereas LoadStateTree and
  // SaveStateTree reach hidden objects as well.
  PreOrder(*this, IsShown, [](SceneObject& o) { o.OnGameLoaded(); });
}

void SceneObject::GameSavingTree() {
  PreOrder(*this, IsShown, [](SceneObject& o) { o.OnGameSaving(); });
}

void SceneObject::ResolveResources() {
  // Does nothing for the object itself and just hands the call down.
  ForEachChild(*this, [](SceneObject* c) { c->ResolveResources(); });
}

void SceneObject::AccumulateBoundsTree(ScenePoint* min, ScenePoint* max) const {
  // The same two points travel through the whole subtree, hidden objects included, and gather
  // every object's bounds.
  AccumulateBounds(min, max);
  for (const SceneObject* c = FirstChild(); c != nullptr; c = c->NextSibling()) c->AccumulateBoundsTree(min, max);
}

void SceneObject::SetListenerTree(SceneObjectListener* listener) {
  // Reaches the objects present now. The methods that add a child set its parent but not its
  // listener, so a subtree attached later needs its own call; the same holds for the inter
  // listener and the container.
  PreOrder(*this, Everything, [listener](SceneObject& o) { o.mObjectListener = listener; });
}

void SceneObject::SetInterListenerTree(InterListener* listener) {
  PreOrder(*this, Everything, [listener](SceneObject& o) { o.mInterListener = listener; });
}

void SceneObject::SetContainerTree(AnimationContainer* container) {
  PreOrder(*this, Everything, [container](SceneObject& o) { o.mContainer = container; });
}

void SceneObject::MarkTransformDirtyTree() {
  PreOrder(*this, Everything, [](SceneObject& o) { o.mTransformDirty = true; });
}

void SceneObject::UpdateColorTree() {
  PreOrder(*this, Everything, [](SceneObject& o) { o.UpdateColor(); });
}

void SceneObject::UpdateTransformTree() {
  // Parents come first, so a child that builds on its parent's matrix finds it already recomputed.
  PreOrder(*this, Everything, [](SceneObject& o) { o.UpdateWorldMatrix(); });
}

void SceneObject::PostLoadTree() {
  // Taken before OnLoaded, so the saved colour is the loaded one even if OnLoaded changes the base
  // colour.
  mSavedBaseColor = mBaseTransform.mColor;
  if (GetProperty(*this, "_bDebug") == "1") SetVisible(false);
  OnLoaded();
  ForEachChild(*this, [](SceneObject* c) { c->PostLoadTree(); });
}

}  // namespace Orvo
