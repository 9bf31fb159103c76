#pragma once

// Scene type "progress": a value from 0 to 1 shown by the object's own
// key-frame animation (empty at its start, full at its end) and, optionally,
// a knob image that the player drags along the bar: the volume sliders and
// the hint and skip charge bars. Only dragging reports to the InterListener.

#include <cstdint>
#include <string>

#include "sceneobjects/drawables/SceneSprite.h"

namespace Orvo {

class SceneProgress : public SceneSprite {
 public:
  SceneProgress(AnimationCore* owner, bool init);
  ~SceneProgress() override;

  bool SetAttribute(const std::string& name, const std::string& value) override;
  // The bar, then the knob upright and unscaled at the value's position.
  void Draw(Graphics& g) override;
  bool HasSideEffectFreeDraw() const override;
  int32_t UpdatesUntilChange() const override;
  // The knob area: the quad widened by half the knob, and as high as it.
  void OnInit() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseDown(int32_t x, int32_t y, int32_t clickCount) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;

  // False while the knob is held.
  virtual bool YieldHoverTo(SceneObject* other);
  virtual bool IsFull() const { return mValue >= 1.0f; }

  // Clamped to 0..1 and shown; nothing is reported.
  void SetValue(float value);
  // The value under a scene point, shown and reported.
  void SetFromPoint(int32_t x, int32_t y);

  bool mDragging = false;
  int32_t mMouseEnabled = 0;
  float mValue = 0.0f;
  Image* mKnob = nullptr;
  SceneQuad mKnobArea;
};

}  // namespace Orvo
