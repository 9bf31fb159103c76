#pragma once

// Scene type "scene_baloon": a bordered text that shows the localized texts
// prefix + "_0", "_1", ... one after the other, advancing on clicks. It can
// be modal (the host's top input layer while visible), can cycle, fades
// itself out after the last text and reports the end to the scripts: a close
// event named with its id into its own subtree and a message-finished event
// named with the prefix into the whole scene. The index shown is kept in the
// property "_iIndex", which the scene state manager saves.

#include <cstdint>
#include <string>

#include "sceneobjects/balloons/SceneBorder.h"

namespace Orvo {

class SceneBaloon : public SceneBorder {
 public:
  SceneBaloon(AnimationCore* owner, bool init);
  ~SceneBaloon() override;

  bool SetAttribute(const std::string& name, const std::string& value) override;
  // As the border; a modal balloon shown at start becomes the top layer.
  void OnInit() override;
  // The saved index and its text.
  void OnLoaded() override;
  // A modeless balloon advances on a press that reaches it, and lets it on.
  bool MouseDown(int32_t x, int32_t y, int32_t clickCount) override;
  // A modal balloon advances on every press and keeps it.
  bool MouseDownCapture(int32_t x, int32_t y, int32_t clickCount) override;
  // Showing shows the current text; a modal balloon pushes or pops its layer.
  void SetVisible(bool visible) override;
  SceneObject* Clone(const std::string& newId, SceneObject* newParent) override;
  // The next text; false at the end of the sequence (cycling or staying).
  virtual bool NextText();

  // The text of the current index; false (text kept) when it is empty.
  bool ShowCurrentText();
  // Nothing while an effect runs; at the end of the sequence fades out (when
  // auto fade is on) and raises the end events.
  void Advance();
  void SetTextPrefix(const std::string& prefix);
  // Shows the sequence in the given box with its origin at a scene point.
  void ShowAt(const std::string& prefix, const ScenePoint& point, const SceneQuad& quad);

  int32_t mIndex = 0;
  bool mModal = false;
  std::string mTextPrefix;
  bool mCycle = true;
  bool mAutoFade = true;
};

}  // namespace Orvo
