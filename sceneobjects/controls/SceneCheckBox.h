#pragma once

// Scene type "checkbox": a two-state toggle (unchecked, checked) drawn from a
// strip of state cells with the button's cross-fade. A click toggles it on
// release and reports the new state to the screen's InterListener.

#include <cstdint>
#include <string>

#include "sceneobjects/drawables/SceneSprite.h"

namespace Orvo {

class SceneCheckBox : public SceneSprite {
 public:
  enum State : int32_t { kUnchecked = 1, kChecked = 2 };

  SceneCheckBox(AnimationCore* owner, bool init);
  ~SceneCheckBox() override;

  // "bActive"; every attribute also goes on to the sprite.
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void Update(float dt) override;
  void Draw(Graphics& g) override;
  bool HasSideEffectFreeDraw() const override;
  // While the last state's picture fades out, every update.
  int32_t UpdatesUntilChange() const override;
  void OnInit() override;
  bool MouseDown(int32_t x, int32_t y, int32_t clickCount) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  SceneObject* Clone(const std::string& newId, SceneObject* newParent) override;
  // Reports the id and whether it is checked, then the control as used.
  virtual void FireToggle();

  // animate true cross-fades from the cell of the state left.
  void SetState(int32_t state, bool animate);
  void SetChecked(bool checked, bool animate) { SetState(checked ? kChecked : kUnchecked, animate); }
  bool IsChecked() const { return mState == kChecked; }
  int32_t CellOfState(int32_t state) const;

  int32_t mFadeAlpha = 0;
  int32_t mPreviousCell = 1;
  int32_t mStateCells[3] = {1, 1, 1};
  int32_t mState = kUnchecked;
  bool mActive = true;
};

}  // namespace Orvo
