#pragma once

// Scene type "tutorial_baloon": a balloon that swallows presses on its
// framed area and, when its property "_bCheckButton" is "1", carries a check
// box labelled from the text table ("tutorial_check") that switches the
// player's tutorials off. The check box reports to the game screen.

#include <cstdint>

#include "sceneobjects/balloons/SceneBaloon.h"

namespace Orvo {

class SceneCheckBox;
class SceneText;

class SceneTutorialBaloon : public SceneBaloon {
 public:
  SceneTutorialBaloon(AnimationCore* owner, bool init);
  ~SceneTutorialBaloon() override;

  // Without "_bCheckButton" == "1" nothing at all (not even the balloon's
  // own set-up); with it the balloon's set-up, then the label and box below
  // the quad, the box checked when the player has tutorials off.
  void OnInit() override;
  bool DispatchMouseDown(int32_t x, int32_t y, int32_t clickCount) override;
  // The frame test of the press, for a release.
  virtual bool HitTestMargins(int32_t x, int32_t y, int32_t clickCount);

  // Children, owned by the tree; null until made.
  SceneCheckBox* mCheckBox = nullptr;
  SceneText* mLabel = nullptr;

 private:
  // Visible, no effect running, and strictly inside the quad grown by the
  // margins.
  bool IsOnFrame(int32_t x, int32_t y) const;
};

}  // namespace Orvo
