// Keys of an animation by frame, with the recycle list that lets a run-time
// animation (AnimateToKey) rebuild its keys without allocating.

#include "scene/animation/SceneAnimation.h"

#include "core/util/StringUtils.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneTextHelpers.h"

namespace Orvo {

// Holds keys in a map ordered by frame, so lookups before or after a frame follow from
// neighbouring entries. Clearing moves the keys to a recycle list, and adding takes from that list
// before it asks the owner for a new key. The lookups return plain pointers that do not own the
// key.
SceneAnimation::SceneAnimation(SceneObject* owner) : mOwner(owner) {}

SceneAnimation::SceneAnimation(const SceneAnimation& other, SceneObject* owner)
    : mFrameTime(other.mFrameTime),
      mLoop(other.mLoop),
      mId(other.mId),
      mOwner(owner),
      mKeys(other.mKeys),
      mRecycled(other.mRecycled) {}

// The keys end up in mRecycled, whose destruction drops this animation's references; a key also
// held by a copy lives on.
SceneAnimation::~SceneAnimation() { ClearKeys(); }

bool SceneAnimation::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "id") {
    mId = value;
    return true;
  }
  if (name == "frame_time_length" || name == "ftl") {
    double seconds = 0.0;
    ParseDouble(value, &seconds);
    mFrameTime = NarrowToFloat(seconds);
    // A known name returns true whatever its value, as the parse result is not tested.
    return true;
  }
  if (name == "loop") {
    int number = 0;
    ParseInt(value, &number);
    mLoop = number != 0;
    return true;
  }
  return false;
}

bool SceneAnimation::AddKey(uint32_t frame) {
  // Tested before a recycled key is taken, so a duplicate frame does not use one up.
  if (mKeys.contains(frame)) return false;
  std::shared_ptr<SceneObjectKey> key;
  if (!mRecycled.empty()) {
    key = std::move(mRecycled.back());
    mRecycled.pop_back();
  } else {
    key.reset(mOwner != nullptr ? mOwner->CreateKey() : new SceneObjectKey(true));
  }
  // A recycled key still carries its former frame number, which must match the map entry.
  key->mFrame = frame;
  mKeys.emplace(frame, std::move(key));
  return true;
}

void SceneAnimation::ClearKeys() {
  // Keys are appended in frame order and reused from the back: after clearing 0, 10 and 20, the
  // next AddKey gets the key from 20.
  for (auto& [frame, key] : mKeys) mRecycled.push_back(key);
  mKeys.clear();
}

SceneObjectKey* SceneAnimation::GetKeyAt(uint32_t frame) const {
  const auto it = mKeys.find(frame);
  return it != mKeys.end() ? it->second.get() : nullptr;
}

SceneObjectKey* SceneAnimation::GetKeyAtOrBefore(uint32_t frame) const {
  // Finds the first key past the frame, then steps back one. With keys at 0, 10 and 20, frame 15
  // finds 20 and returns 10; if the first key is already past the frame, nothing precedes it.
  auto it = mKeys.upper_bound(frame);
  if (it == mKeys.begin()) return nullptr;
  return std::prev(it)->second.get();
}

SceneObjectKey* SceneAnimation::GetKeyAfter(uint32_t frame) const {
  auto it = mKeys.find(frame);
  if (it == mKeys.end() || ++it == mKeys.end()) return nullptr;
  return it->second.get();
}

SceneObjectKey* SceneAnimation::GetFirstKey() const { return mKeys.empty() ? nullptr : mKeys.begin()->second.get(); }

SceneObjectKey* SceneAnimation::GetLastKey() const { return mKeys.empty() ? nullptr : mKeys.rbegin()->second.get(); }

}  // namespace Orvo
