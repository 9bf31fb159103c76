#pragma once

// The controller object ("controller" in scene files): it draws nothing, and
// its own animation is a timeline of commands. Each key names a target in
// the controller's subtree and a command; when the controller's player
// reaches the key, the command starts (1) or stops (2) the whole animation
// subtree of the target.

#include <cstdint>
#include <string>

#include "scene/model/SceneObject.h"

namespace Orvo {

class SceneControllerKey : public SceneObjectKey {
 public:
  static constexpr int32_t kPlay = 1;
  static constexpr int32_t kStop = 2;

  explicit SceneControllerKey(bool init = true);

  void Reset() override;
  bool CopyFrom(const SceneObjectKey* key) override;
  // Command and object id come from a.
  bool Interpolate(const SceneObjectKey& a, const SceneObjectKey& b, float t) override;
  // "cntrl_cmd" and "cntrl_object", then the common key attributes.
  bool SetAttribute(const std::string& name, const std::string& value) override;

  int32_t mCommand = 0;
  std::string mObjectId;
};

class SceneController : public SceneObject {
 public:
  SceneController(AnimationCore* owner, bool init);

  // Runs the command of a key when its key-reached event arrives.
  void OnPlayerEvent(SceneObjectPlayer* player, int code) override;
  SceneObjectKey* CreateKey() override;
  // Takes the key's command and, when its object id changed, looks the
  // target up from the controller itself.
  void ApplyKey(const SceneObjectKey* key) override;
  void Reset() override;

  SceneObject* GetTarget() const { return mTarget; }
  const std::string& GetTargetId() const { return mTargetId; }
  int32_t GetCommand() const { return mCommand; }

 private:
  SceneObject* mTarget = nullptr;
  std::string mTargetId;
  int32_t mCommand = 0;
};

}  // namespace Orvo
