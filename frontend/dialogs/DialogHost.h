#pragma once

// What the scene dialogs and the main menu ask of the application: the
// table of dialogs by id with the widget tree behind it, the window's size
// and drawing matrices, the click sound and the volumes, the screen fade and
// the music, the window mode and the cursor, and the game screen's tips.
// The game's application object installs its implementation; tests install
// a small host of their own. Without one (nothing installed) dialogs cannot
// be shown, and every other call does nothing.

#include <cstdint>

namespace Orvo {

class Dialog;
class Graphics;

class DialogHost {
 public:
  virtual ~DialogHost() = default;

  // ---- The table of dialogs ----
  // Kills any dialog kept under the id, keeps this one under it, adds it to
  // the widget tree and makes it the modal base. The host owns it from then
  // on.
  virtual void AddDialogWithId(int32_t id, Dialog* dialog) = 0;
  // Takes the dialog of the id out of the table, the widget tree and the
  // modal stack, and deletes it after the current update (so a dialog may
  // end itself from inside its own update). False when no dialog has the id.
  virtual bool KillDialogById(int32_t id) = 0;
  virtual Dialog* GetDialog(int32_t id) = 0;

  // ---- Window and drawing ----
  virtual int32_t GetAppWidth() = 0;
  virtual int32_t GetAppHeight() = 0;
  // Hands the application's world, projection and view matrices to the
  // graphics before a scene draws (the 3D path reads them).
  virtual void SetDrawingMatrices(Graphics& /*g*/) {}
  // Either forced mode (full screen or windowed): the player cannot choose.
  virtual bool IsWindowModeForced() { return false; }
  // Switches to the mode (3D on, not forced when unchanged).
  virtual void SwitchScreenMode(bool /*windowed*/) {}
  // The drawn cursor on or off (registry setting, cursor kind, the scene's
  // regular cursor).
  virtual void SetCustomCursor(bool /*on*/) {}

  // ---- Sound ----
  // The sound bound to "SOUND_BTN_CLK", once.
  virtual void PlayClickSound() {}
  virtual void SetSfxVolume(double /*volume*/) {}
  virtual void SetMusicVolume(double /*volume*/) {}
  virtual void SetAmbientVolume(double /*volume*/) {}
  virtual void SwitchMusic(int32_t /*track*/) {}

  // ---- Screens ----
  virtual void StartScreenFade(int32_t /*screen*/, int32_t /*parameter*/) {}
  // The screen fade has finished lightening (or there is none).
  virtual bool IsScreenFadeDone() { return true; }
  // The game screen, when one exists, shows or hides its tutorial pointers
  // and highlighted item by the tips setting.
  virtual void ApplyTipsSetting() {}
};

// The installed host, or null. Not owned.
DialogHost* GetDialogHost();
void SetDialogHost(DialogHost* host);

}  // namespace Orvo
