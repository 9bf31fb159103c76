#pragma once

// The game's application object: the one instance of the framework's
// application class that the program runs. Its constructor prepares what
// must exist before the window opens (locale, identity and title, language
// folder, the scene engine's singletons, the game folder and its archive,
// the texts, the players and their volumes, the drawing matrices); InitGame
// opens the window and shows the first screen; the destructor saves the game
// in progress and the players, then tears the singletons down.
//
// Game code reaches it through gGameApp, which InitGame sets; code that runs
// inside the constructor uses gApp, the framework's pointer to the same
// object.
//
// The screens (splash, loading, main menu, game), the fade between them and
// the loading thread's work live in frontend/screens and frontend/loading;
// GameAppScreens.cpp and GameAppLoading.cpp hand the hooks below to them.

#include <cstdint>
#include <memory>
#include <string>

#include "app/AppBase.h"
#include "frontend/app/GameDialogHost.h"
#include "frontend/app/GameFrontEnd.h"
#include "frontend/gamedialogs/GameScreenDialogs.h"
#include "frontend/loading/AppLoading.h"
#include "frontend/screens/AppScreens.h"
#include "frontend/screens/ScreenIndex.h"
#include "frontend/text/TextTable.h"
#include "scene/model/SceneCamera.h"

namespace Orvo {

class DebugConsole;
class ResourceCache;
class SceneStateManager;
class Widget;

class GameApp : public OrvoAppBase {
 public:
  static constexpr const char* kTextTablePath = "data\\data.txt";
  static constexpr const char* kArchiveName = "main.pak";

  GameApp();
  // Saves the game in progress before anything is torn down.
  ~GameApp() override;

  // ---- Framework slots ----
  void UpdateFrames() override;
  void LoadingThreadCompleted() override;
  void LoadingThreadProc() override;
  // Switches through the framework and records the mode in the settings and
  // the current profile.
  void SwitchScreenMode(bool windowed, bool use3D, bool force) override;
  // On the game screen: gaining the focus opens nothing, losing it opens the
  // pause menu (once; not over another modal dialog or a cut-scene).
  void GotFocus() override;
  void LostFocus() override;

  // ---- Added by the game ----
  // Start-up of the framework (window in the current player's mode), the
  // high scores, the start-up resources and particle presets, then the
  // first screen fading in. Sets gGameApp.
  virtual void InitGame();

  // Replaces the current screen by the one of the ScreenIndex (6 quits).
  void SwitchScreen(int32_t screen, int32_t parameter);
  // Darkens the window, switches to the screen, lightens it again.
  virtual void StartScreenFade(int32_t screen, int32_t parameter);
  // Unless the track already plays: fades every other out and it in.
  virtual void SwitchMusic(int32_t track);
  // The screen of the index, or null; the fade overlay, or null before
  // InitGame.
  Widget* GetScreen(int32_t screen) const;
  CFade* GetFade() const;
  ScreenSwitcher& GetScreenSwitcher() { return mScreenSwitch->GetSwitcher(); }

  // The game folder: the start-up folder when it holds the game's archive or
  // its resource descriptor (a start from the content's own folder), else the
  // executable's.
  static std::string ChooseGameFolder(const std::string& startFolder, const std::string& executableFolder);

  const TextTable& GetTexts() const { return mTexts; }

  // ---- Fields ----
  // Handed to every scene screen and dialog before its scene draws: world
  // and view are the identity, projection the window's orthographic one.
  Matrix4x4 mWorldMatrix;
  Matrix4x4 mProjectionMatrix;
  Matrix4x4 mViewMatrix;

 private:
  void ApplyLoadedProfile();

  std::unique_ptr<ResourceCache> mResourceCache;
  std::unique_ptr<SceneStateManager> mSceneStateManager;
  std::unique_ptr<DebugConsole> mDebugConsole;
  TextTable mTexts;
  GameFrontEnd mFrontEnd{&mTexts, this};
  // Installed for the application's lifetime; the dialogs reach it.
  GameDialogHost mDialogHost{*this};
  // The pause menu, map and journal of every game screen; installed for the
  // application's lifetime.
  GameScreenDialogs mScreenDialogs;
  // The screens and the fade overlay; they go before the rest of the widget
  // tree. The loading thread's work and its outcome.
  std::unique_ptr<AppScreens> mScreenSwitch = std::make_unique<AppScreens>(*this);
  std::unique_ptr<AppLoading> mLoading = std::make_unique<AppLoading>(*this);
};

// The application object for all game code; null until InitGame.
extern GameApp* gGameApp;
// Set by every screen-mode switch; the options dialog reads it.
extern bool gScreenModeChanged;

}  // namespace Orvo
