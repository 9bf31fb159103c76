#pragma once

// One entry of the main menu ("play", "options", "credits", "exit"): its
// scene object, the "<name>_select" highlight picture that fades in over 100
// updates while the pointer is over the entry and out as slowly after, and
// the "<name>_anim" idle animation that plays only while it is highlighted.
// A pressed entry's highlight sits two pixels right and down.

#include <cstdint>
#include <string>

namespace Orvo {

class SceneObject;

struct MainMenuItem {
  enum State : int32_t { kIdle = 0, kHighlighted = 1 };
  static constexpr int32_t kCounterFull = 1000;
  static constexpr int32_t kCounterStep = 10;

  // Finds the entry's objects below the root; the entry's animation is set
  // at a random point of its length, so the entries never move in step.
  void Bind(const std::string& name, SceneObject* root);
  // One menu update: the highlight towards the hover state.
  void Update();
  void Press();
  void Release();

  std::string mName;
  int32_t mState = kIdle;
  bool mHovered = false;
  SceneObject* mItem = nullptr;    // not owned; null when the scene lacks it
  SceneObject* mSelect = nullptr;  // not owned; may be null
  SceneObject* mAnim = nullptr;    // not owned; may be null
  int32_t mCounter = 0;

 private:
  void SetHighlightAlpha();
  void PlaceHighlight(float x, float y);
};

}  // namespace Orvo
