#pragma once

// The screen switch bound to the application object: the widget manager,
// the window size, the dialogs, the shut-down and the loading thread of the
// framework, and the screens of the game. The game's application object
// owns one and forwards its switch and fade calls to it.

#include <cstdint>
#include <memory>

#include "frontend/screens/ScreenSwitcher.h"

namespace Orvo {

class OrvoAppBase;

class AppScreens : public ScreenHost {
 public:
  explicit AppScreens(OrvoAppBase& app);
  ~AppScreens() override;

  ScreenSwitcher& GetSwitcher() { return mSwitcher; }

  WidgetManager* GetScreenManager() override;
  int32_t GetScreenWidth() override;
  int32_t GetScreenHeight() override;
  void KillAllScreenDialogs() override;
  void ShutdownForQuit() override;
  void StartLoading() override;
  // 0 the splash screen on "splash", 2 the loading screen on "loading",
  // 4 the main menu on "menu" (root "Menu"), 5 the game screen on
  // "interface" (root "Root").
  std::unique_ptr<Widget> CreateScreen(int32_t index) override;

 private:
  OrvoAppBase& mApp;
  ScreenSwitcher mSwitcher;
};

}  // namespace Orvo
