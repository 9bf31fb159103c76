#pragma once

// Scene type "button": a sprite whose image is a strip of state cells
// (disabled, normal, hover, pressed) with an optional label. State changes
// cross-fade from the cell left last; a click is reported to the screen's
// InterListener and raised as a click event for the button's scripts. The
// hover moves between the controls of one parent, so at most one holds it.

#include <cstdint>
#include <string>

#include "sceneobjects/drawables/SceneSprite.h"

namespace Orvo {

class Font;

class SceneButton : public SceneSprite {
 public:
  enum State : int32_t { kDisabled = 0, kNormal = 1, kHover = 2, kPressed = 3 };

  SceneButton(AnimationCore* owner, bool init);
  ~SceneButton() override;

  bool SetAttribute(const std::string& name, const std::string& value) override;
  // Binds the label font by name, then the sprite's image.
  void ResolveResources() override;
  void Update(float dt) override;
  void Draw(Graphics& g) override;
  bool HasSideEffectFreeDraw() const override;
  // While the last state's picture fades out, every update.
  int32_t UpdatesUntilChange() const override;
  // The state cells from the image's number of columns.
  void OnInit() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseDown(int32_t x, int32_t y, int32_t clickCount) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  // Reports the button's id as a click, then the control as used.
  virtual void FireClick();

  // skipTransition true changes the state without a cross-fade.
  void SetState(int32_t state, bool skipTransition);
  void StartTransition();
  bool TakeHover();
  bool YieldHoverTo(SceneObject* other);
  bool ContainsPoint(const ScenePoint& point) const;
  int32_t CurrentCell() const { return CellOfState(mState); }
  int32_t CellOfState(int32_t state) const;

  ScenePoint mLabelOffset;
  Font* mFont = nullptr;
  std::string mFontName;
  std::wstring mLabel;
  int32_t mAlignment = -1;
  int32_t mLineSpacing = -1;
  int32_t mFadeAlpha = 0;
  int32_t mPreviousCell = 1;
  int32_t mState = kNormal;
  int32_t mStateCells[4] = {1, 1, 1, 1};
  bool mActive = true;
  bool mAnimated = true;
};

}  // namespace Orvo
