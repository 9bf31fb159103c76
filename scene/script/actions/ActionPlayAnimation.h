#pragma once

// "play_animation": plays, stops, pauses, resumes, rewinds or ends the
// animation of a named object (and its subtree), in the action's scene, in
// another loaded scene, or in the saved state of a scene not loaded.

#include <cstdint>
#include <string>

#include "scene/script/SceneAction.h"

namespace Orvo {

enum AnimationOperation : int32_t {
  kAnimPlay = 0,
  kAnimStop = 1,
  kAnimPause = 2,
  kAnimContinue = 3,
  kAnimBegin = 4,
  kAnimEnd = 5,
  kAnimPlaySingle = 6,
  kAnimPlayWaitEnd = 7,
};

struct AnimationRequest {
  std::string targetName;
  int32_t operation = kAnimPlay;
  bool found = false;
  int32_t startFrame = 0;
};

// Applies the request when the object's id is its target name.
bool ApplyAnimationRequest(SceneObject& object, AnimationRequest& request);
// The same over a subtree, depth first, ending at the first match.
bool ApplyAnimationRequestTree(SceneObject& object, AnimationRequest& request);

class ActionPlayAnimation : public SceneAction {
 public:
  using SceneAction::SceneAction;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  bool Execute(SceneObject* context) override;

  int32_t GetOperation() const { return mOperation; }
  int32_t GetStartFrame() const { return mStartFrame; }

 private:
  int32_t mOperation = kAnimPlay;
  int32_t mStartFrame = 0;
};

}  // namespace Orvo
