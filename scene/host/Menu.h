#pragma once

// The full-window screen that shows one scene: a widget that is also the
// scene's host and the listener of its named controls. It forwards updates,
// drawing and input to the scene and marks itself dirty after each input; an
// update marks it dirty only when the picture it draws may have changed. The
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
#include "scene/host/StillPicture.h"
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
  // Runs the update; the screen is marked dirty before the next draw pass
  // unless its picture stays as drawn.
  void UpdateAll(ModalFlags* flags) override;
  void SettleChanges() override;
  // The scene's answer; a subclass with updates of its own cannot tell
  // unless it says otherwise.
  int32_t UpdatesUntilChange() const override;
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
  // A dialog over the screen takes the pointer: what the screen highlights
  // by itself (not through its scene's controls) lets go. Nothing here.
  virtual void DropHover() {}

 protected:
  // Whether Draw draws the scene and nothing else: only then can the
  // screen tell from the scene whether its picture changed. A subclass
  // that draws more answers false unless it says otherwise.
  virtual bool DrawsSceneOnly() const;

 private:
  // Draws the screen into a signature and compares it with the one taken
  // before the last draw pass: true when drawing again would give the same
  // picture.
  bool PictureStaysAsDrawn();

  bool mRootWasVisible = false;
  bool mUpdated = false;
  bool mUpdatedSinceSettled = false;
  StillPicture mStill;
};

}  // namespace Orvo
