#pragma once

// A named animation: keys at integer frame indices, a frame duration and a
// loop flag. Keys are shared by counted reference, so a copied animation (a
// cloned object's) uses the same key objects as its source.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scene/animation/SceneObjectKey.h"

namespace Orvo {

class SceneObject;

class SceneAnimation {
 public:
  static constexpr float kDefaultFrameTime = 0.2f;

  // New keys come from the owner's CreateKey.
  explicit SceneAnimation(SceneObject* owner);
  // Shares the other's keys; new keys come from the given owner.
  SceneAnimation(const SceneAnimation& other, SceneObject* owner);
  ~SceneAnimation();
  SceneAnimation(const SceneAnimation&) = delete;
  SceneAnimation& operator=(const SceneAnimation&) = delete;

  // "id", "frame_time_length" / "ftl", "loop"; false for other names.
  bool SetAttribute(const std::string& name, const std::string& value);

  // False when a key exists at that frame. Reuses the last recycled key
  // (with its old values) or makes a new one.
  bool AddKey(uint32_t frame);
  // Moves every key to the recycle list.
  void ClearKeys();

  SceneObjectKey* GetKeyAt(uint32_t frame) const;
  SceneObjectKey* GetKeyAtOrBefore(uint32_t frame) const;
  // The key after the one at exactly that frame; null when there is no key
  // at the frame or it is the last.
  SceneObjectKey* GetKeyAfter(uint32_t frame) const;
  SceneObjectKey* GetFirstKey() const;
  SceneObjectKey* GetLastKey() const;
  size_t GetKeyCount() const { return mKeys.size(); }
  size_t GetRecycledCount() const { return mRecycled.size(); }

  float GetFrameTime() const { return mFrameTime; }
  void SetFrameTime(float seconds) { mFrameTime = seconds; }
  bool GetLoop() const { return mLoop; }
  void SetLoop(bool loop) { mLoop = loop; }
  const std::string& GetId() const { return mId; }
  void SetId(const std::string& id) { mId = id; }
  SceneObject* GetOwner() const { return mOwner; }

 private:
  float mFrameTime = kDefaultFrameTime;
  bool mLoop = false;
  std::string mId;
  SceneObject* mOwner;
  std::map<uint32_t, std::shared_ptr<SceneObjectKey>> mKeys;
  std::vector<std::shared_ptr<SceneObjectKey>> mRecycled;
};

}  // namespace Orvo
