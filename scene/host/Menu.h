#pragma once

// The full-window screen that shows one scene: a widget that is also the
// scene's host and the listener of its named controls. It forwards updates,
// drawing and input to the scene and marks itself dirty after each. The
// front end's menus and the game screen derive from it; it lives here, below
// both, so each can.
//
// The widget and the host declare the same input operations; one override
// here answers both, so input handed to the host goes through the screen's
// handling, including that of subclasses.

#include <cstdint>
#include <string>

#include "app/widgets/Widget.h"
#include "scene/host/AnimationCore.h"
#include "scene/model/InterListener.h"

namespace Orvo {

class cMenu : public Widget, public AnimationCore, public InterListener {
 public:
  // Loads (or shares) the scene, binds the root object and makes it visible;
  // every control of the scene reports to this screen.
  cMenu(const std::string& sceneName, const std::string& rootId);
  // Gives the root back its visibility from before the screen took it.
  ~cMenu() override;

  void AttachedToManager(WidgetManager* manager) override;
  void Update() override;
  void Draw(Graphics* g) override;
  void KeyChar(wchar_t character) override;
  void KeyDown(int32_t key) override;
  void KeyUp(int32_t key) override;
  void MouseMove(int32_t x, int32_t y) override;
  void MouseDown(int32_t x, int32_t y, int32_t clickCount) override;
  void MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  void MouseDrag(int32_t x, int32_t y) override;
  void MouseWheel(int32_t delta) override;

  // Every object of the scene learns which button was pressed.
  void OnButtonClick(const std::string& name) override;

 private:
  bool mRootWasVisible = false;
};

}  // namespace Orvo
