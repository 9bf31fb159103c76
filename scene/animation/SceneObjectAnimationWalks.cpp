// The walks that start, seek, stop, pause, rewind and finish the players of
// a subtree. Slaves run only on their own run, so the play and seek walks
// pass them by; the stop and pause walks reach everything.

#include "scene/model/SceneObject.h"

namespace Orvo {
namespace {

// Visits the direct children that pass the test; the walks recurse through visit. The next sibling
// is read before the visit, so the walk still continues if the visit detaches the visited child.
template <typename F>
void ForEachChildIf(SceneObject& object, bool (*want)(const SceneObject&), F&& visit) {
  for (SceneObject* c = object.FirstChild(); c != nullptr;) {
    SceneObject* next = c->NextSibling();
    if (want(*c)) visit(c);
    c = next;
  }
}

bool AnyChild(const SceneObject&) { return true; }
bool NotSlave(const SceneObject& o) { return !o.mIsSlave; }
// A child that fails a test is skipped together with everything below it, since the recursion
// happens inside the visit.
bool NotSlaveNorSaved(const SceneObject& o) { return !o.mIsSlave && !o.IsSavedObject(); }

bool HasKeys(const SceneObject& o) {
  return o.mCurrentAnimation != nullptr && o.mCurrentAnimation->GetKeyCount() > 0;
}

// Colour and world matrix after the player jumped to a pose.
void SettlePose(SceneObject& o) {
  o.UpdateColor();
  o.UpdateWorldMatrix();
}

// Seeks, applies the pose at once and leaves the player stopped there.
void ShowAt(SceneObject& o, float time) {
  // Seek only starts the timer at that time; the zero step applies the blended pose and the stop
  // ends the run. Without the stop, the next Seek would be refused, because it returns false on a
  // running player.
  o.mPlayer.Seek(time, o.mCurrentAnimation->GetLoop());
  o.mPlayer.Update(0.0f);
  o.mPlayer.Stop();
}

}  // namespace

void SceneObject::PlayAnimationTree(bool recursive) {
  // An object without a current animation ends the walk here, so its children are not started
  // either. The seek walks below do go on to the children in that case.
  if (mCurrentAnimation == nullptr) return;
  // The result is ignored: a player that is already running refuses and carries on, and the
  // children are still visited.
  mPlayer.Play(mCurrentAnimation->GetLoop());
  if (recursive) ForEachChildIf(*this, NotSlave, [](SceneObject* c) { c->PlayAnimationTree(true); });
}

void SceneObject::SeekAnimationTree(float time, bool recursive) {
  if (mCurrentAnimation != nullptr) mPlayer.Seek(time, mCurrentAnimation->GetLoop());
  if (recursive) ForEachChildIf(*this, NotSlave, [time](SceneObject* c) { c->SeekAnimationTree(time, true); });
}

void SceneObject::SeekAnimationFrameTree(uint32_t frame, bool recursive) {
  if (mCurrentAnimation != nullptr) {
    // Frame to seconds: frame 30 at a frame time of 0.5 seeks to 15 seconds. Each object uses its
    // own frame time.
    mPlayer.Seek(mCurrentAnimation->GetFrameTime() * static_cast<float>(frame), mCurrentAnimation->GetLoop());
  }
  if (recursive) ForEachChildIf(*this, NotSlave, [frame](SceneObject* c) { c->SeekAnimationFrameTree(frame, true); });
}

void SceneObject::StopAnimationTree(bool recursive) {
  // Does nothing on a player that is not running, so idle objects in the subtree send no stopped
  // event.
  mPlayer.Stop();
  if (recursive) ForEachChildIf(*this, AnyChild, [](SceneObject* c) { c->StopAnimationTree(true); });
}

void SceneObject::PauseAnimationTree(bool recursive) {
  mPlayer.Pause();
  if (recursive) ForEachChildIf(*this, AnyChild, [](SceneObject* c) { c->PauseAnimationTree(true); });
}

void SceneObject::ResumeAnimationTree(bool recursive) {
  mPlayer.Resume();
  if (recursive) ForEachChildIf(*this, AnyChild, [](SceneObject* c) { c->ResumeAnimationTree(true); });
}

void SceneObject::RewindAnimationTree(bool recursive) {
  mPlayer.Rewind();
  // Rewind applies the key outside a timer step, so colour and matrix are refreshed here rather
  // than left for a later update.
  SettlePose(*this);
  if (recursive) ForEachChildIf(*this, AnyChild, [](SceneObject* c) { c->RewindAnimationTree(true); });
}

void SceneObject::FinishAnimationTree(bool recursive) {
  mPlayer.JumpToEnd();
  SettlePose(*this);
  if (recursive) ForEachChildIf(*this, AnyChild, [](SceneObject* c) { c->FinishAnimationTree(true); });
}

void SceneObject::SeekAnimationTreeUnsaved(float time) {
  if (HasKeys(*this)) mPlayer.Seek(time, mCurrentAnimation->GetLoop());
  // Only children are filtered: the object the call starts on is sought even if it is a slave or a
  // saved object.
  ForEachChildIf(*this, NotSlaveNorSaved, [time](SceneObject* c) { c->SeekAnimationTreeUnsaved(time); });
}

void SceneObject::ShowAnimationTimeTreeUnsaved(float time) {
  if (HasKeys(*this)) ShowAt(*this, time);
  ForEachChildIf(*this, NotSlaveNorSaved, [time](SceneObject* c) { c->ShowAnimationTimeTreeUnsaved(time); });
}

void SceneObject::SetAnimationProgressTree(float fraction) {
  if (HasKeys(*this)) {
    // The fraction is taken of each object's own last frame, so animations of different lengths
    // land at the same share. With fraction 0.5, last frame 40 and frame time 0.25, the pose shown
    // is that of 5 seconds.
    const float lastFrame = static_cast<float>(mCurrentAnimation->GetLastKey()->mFrame);
    ShowAt(*this, mCurrentAnimation->GetFrameTime() * (fraction * lastFrame));
  }
  ForEachChildIf(*this, NotSlave, [fraction](SceneObject* c) { c->SetAnimationProgressTree(fraction); });
}

}  // namespace Orvo
