#pragma once

// The switch between the full-window screens (splash, loading, main menu,
// game) and the fade overlay that hides it. The application object owns one
// and implements ScreenHost for it; at most one screen exists at a time, and
// each switch deletes the old screen before it makes the new one, so a screen
// always starts fresh.

#include <array>
#include <cstdint>
#include <memory>

#include "frontend/screens/Fade.h"
#include "frontend/screens/ScreenIndex.h"

namespace Orvo {

class Widget;
class WidgetManager;

// What the switch asks of the application object.
class ScreenHost {
 public:
  virtual ~ScreenHost() = default;
  virtual WidgetManager* GetScreenManager() = 0;
  virtual int32_t GetScreenWidth() = 0;
  virtual int32_t GetScreenHeight() = 0;
  // Removes and deletes every open dialog.
  virtual void KillAllScreenDialogs() = 0;
  // The orderly end of the main loop (screen 6).
  virtual void ShutdownForQuit() = 0;
  // Starts the loading thread (once); called after the loading screen exists.
  virtual void StartLoading() = 0;
  // A new screen of the index 0, 2, 4 or 5; null when it has none.
  virtual std::unique_ptr<Widget> CreateScreen(int32_t index) = 0;
};

class ScreenSwitcher {
 public:
  explicit ScreenSwitcher(ScreenHost& host);
  // Takes the screen and the overlay out of the widget tree and deletes them.
  ~ScreenSwitcher();
  ScreenSwitcher(const ScreenSwitcher&) = delete;
  ScreenSwitcher& operator=(const ScreenSwitcher&) = delete;

  // Makes the overlay, sized to the window and added to the widget tree.
  CFade* CreateFade();
  CFade* GetFade() const { return mFade.get(); }

  // Replaces the current screen with the one of the index; see the file
  // comment. 6 shuts down and changes nothing else.
  void SwitchScreen(int32_t index, int32_t parameter);
  // Darkens from the present alpha, then switches to the target. A later
  // request before the switch replaces the target.
  void StartScreenFade(int32_t target, int32_t parameter);
  // Shows a screen made elsewhere in the slot of the index as a switch
  // would, without a fade: the current screen goes, the overlay stays on
  // top (developer starts, tests). Returns the screen.
  Widget* PlaceScreen(int32_t index, std::unique_ptr<Widget> screen);
  // Called by the overlay once it has lightened: the target gets the focus.
  void FocusScreen(int32_t index);

  // The screen of the index, or null.
  Widget* GetScreen(int32_t index) const;
  // Deletes every screen now (application shut-down); none is shown then.
  void DeleteScreens();

 private:
  // Removes and deletes the current screen after closing every dialog.
  void DeleteCurrentScreen();
  // Sizes and adds the screen of the slot, the overlay above it.
  void ShowInSlot(int32_t index);

  ScreenHost& mHost;
  std::unique_ptr<CFade> mFade;
  std::array<std::unique_ptr<Widget>, kScreenSlotCount> mScreens;
};

}  // namespace Orvo
