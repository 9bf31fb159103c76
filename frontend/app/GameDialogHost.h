#pragma once

// The game application's side of the dialog host (see
// frontend/dialogs/DialogHost.h): the framework's table of dialogs and
// widget tree, window, sounds, volumes and cursor, the screen fade and music
// of GameApp, and the game screen's tips. The application object owns one
// and installs it for its lifetime.

#include "frontend/dialogs/DialogHost.h"

namespace Orvo {

class GameApp;

class GameDialogHost : public DialogHost {
 public:
  explicit GameDialogHost(GameApp& app) : mApp(app) {}

  void AddDialogWithId(int32_t id, Dialog* dialog) override;
  bool KillDialogById(int32_t id) override;
  Dialog* GetDialog(int32_t id) override;
  int32_t GetAppWidth() override;
  int32_t GetAppHeight() override;
  void SetDrawingMatrices(Graphics& g) override;
  bool IsWindowModeForced() override;
  void SwitchScreenMode(bool windowed) override;
  void SetCustomCursor(bool on) override;
  void PlayClickSound() override;
  void SetSfxVolume(double volume) override;
  void SetMusicVolume(double volume) override;
  void SetAmbientVolume(double volume) override;
  void SwitchMusic(int32_t track) override;
  void StartScreenFade(int32_t screen, int32_t parameter) override;
  bool IsScreenFadeDone() override;
  void ApplyTipsSetting() override;

 private:
  GameApp& mApp;
};

}  // namespace Orvo
