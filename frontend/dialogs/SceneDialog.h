#pragma once

// cDialog: every dialog of the game (quit, difficulty, options, players,
// player name, messages, credits, and the game screen's pause menu, journal
// and map) is a modal framework Dialog covering the whole window whose
// whole content is one scene: a root object of a scene file, hosted through
// AnimationCore as cMenu hosts a screen's. It fades the scene in over 30
// updates while a black veil rises behind it, hears the scene's controls by
// object name, and closes by fading out and asking the application to
// remove it.
//
// The closing contract is the base's: once a button name is remembered or
// BeginClose ran, the dialog ignores every further button and key, so a
// second click or Enter during the fade-out acts on nothing. Subclasses fill
// OnDialogButton and OnDialogKey, which run only while the dialog is open,
// and do the work of closing in OnCloseRequest before calling the base.
//
// The widget and the host declare the same input operations; one override
// here answers both. Main thread only.

#include <cstdint>
#include <string>

#include "app/widgets/Dialog.h"
#include "frontend/dialogs/DialogCatalogue.h"
#include "frontend/dialogs/DialogHost.h"
#include "scene/host/AnimationCore.h"
#include "scene/host/StillPicture.h"
#include "scene/model/InterListener.h"

namespace Orvo {

class cMenu;

class cDialog : public Dialog, public AnimationCore, public InterListener {
 public:
  static constexpr int32_t kKeyEnter = 13;
  static constexpr int32_t kKeyEscape = 27;
  // The fade runs from 0 (invisible) to kFadeFull by kFadeStep an update.
  static constexpr int32_t kFadeFull = 300;
  static constexpr int32_t kFadeStep = 10;

  // Takes the scene from the scene state manager and binds the root object;
  // the root's visibility in the file is kept for the close.
  cDialog(const std::string& sceneName, const std::string& rootId, int32_t dialogId, cDialog* parent);
  ~cDialog() override;

  // Registers the dialog with the host (which owns it from then on), sizes
  // it to the window, shows the root, runs the scene's opening scripts and
  // starts the fade in. The owner (the screen that shows it, or null) and
  // the parent dialog drop the hover of their scenes' controls (the button
  // that opened this dialog among them), and so does the dialog's own
  // scene, which an earlier dialog may have left hovered.
  virtual void Show(cMenu* owner);
  // Ends the dialog at once, without a fade.
  virtual void Close();
  // The click sound and the fade out; the remembered button name stays as
  // it is. Nothing once closing has begun.
  void BeginClose();

  void AttachedToManager(WidgetManager* manager) override;
  // Runs the scene and the fade; the dialog is marked dirty before the next
  // draw pass unless its picture stays as drawn.
  void Update() override;
  void SettleChanges() override;
  // The fade, then the scene's answer. A subclass whose own update changes
  // the picture answers for it.
  int32_t UpdatesUntilChange() const override;
  // Final: the picture is the veil and the scene, which the signature look
  // relies on.
  void Draw(Graphics* g) final;
  void KeyChar(wchar_t character) override;
  void KeyDown(int32_t key) override;
  void KeyUp(int32_t key) final;
  void MouseMove(int32_t x, int32_t y) override;
  void MouseDrag(int32_t x, int32_t y) override;
  void MouseDown(int32_t x, int32_t y, int32_t clickCount) override;
  void MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  void MouseWheel(int32_t delta) override;

  // A scene button: ignored once closing, else OnDialogButton.
  void OnButtonClick(const std::string& name) final;
  // The fade out ended; the base closes the dialog.
  void OnCloseRequest(const std::string& name) override;

  int32_t GetDialogId() const { return mDialogId; }
  cMenu* GetOwner() const { return mOwner; }
  cDialog* GetParentDialog() const { return mParentDialog; }
  const std::string& GetPressedButton() const { return mPressedButton; }
  bool IsClosing() const { return mClosing; }
  int32_t GetFade() const { return mFade; }
  bool IsFading() const { return mFading; }

 protected:
  // What a button does while the dialog is open; the base remembers the
  // name and begins closing (CloseWithButton).
  virtual void OnDialogButton(const std::string& name);
  // What a key release does while the dialog is open; the base hands it to
  // the scene.
  virtual void OnDialogKey(int32_t key);
  // Remembers the name, plays the click sound and starts the fade out.
  void CloseWithButton(const std::string& name);
  void PassKeyToScene(int32_t key);

 private:
  // The hover of the parent dialog's and the owner's scenes, which get no
  // move while this dialog is up.
  void DropHoverBelow();

  int32_t mDialogId;
  cMenu* mOwner = nullptr;         // not owned
  cDialog* mParentDialog;          // not owned
  std::string mPressedButton;
  int32_t mFade = 0;
  bool mFadingIn = false;
  bool mFading = false;
  bool mRootWasVisible = false;
  bool mClosing = false;
  bool mUpdatedSinceSettled = false;
  StillPicture mStill;
};

// The plain message dialog: Enter or Esc closes it, and so does any of its
// scene's buttons.
struct cStandartDialog : public cDialog {
  using cDialog::cDialog;

 protected:
  void OnDialogKey(int32_t key) override;
};

// Makes the dialog of the catalogue's entry, with the creator's extra
// arguments after the four every dialog takes, and shows it with the owner.
// Null (and nothing made) without a dialog host to keep it.
template <class T, class... Extra>
T* OpenDialog(DialogId id, cDialog* parent, cMenu* owner, Extra... extra) {
  if (GetDialogHost() == nullptr) return nullptr;
  const DialogEntry& entry = GetDialogEntry(id);
  T* dialog = new T(entry.sceneName, entry.rootId, id, parent, extra...);
  dialog->Show(owner);
  return dialog;
}

}  // namespace Orvo
