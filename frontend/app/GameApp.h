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
// The screens (splash, loading, main menu, game), the fade between them, the
// loading procedure and the music hang on the hooks marked below; until they
// exist InitGame shows the content's title picture.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/AppBase.h"
#include "frontend/app/GameFrontEnd.h"
#include "frontend/screens/ScreenIndex.h"
#include "frontend/text/TextTable.h"
#include "render/image/SharedImage.h"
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
  // high scores, then the first screen. Sets gGameApp.
  virtual void InitGame();

  // Screen switching and music; they do nothing until the screens exist.
  virtual void StartScreenFade(int32_t screen, int32_t parameter);
  virtual void SwitchMusic(int32_t track);

  // The game folder: the start-up folder when it holds the game's archive or
  // its resource descriptor (a start from the content's own folder), else the
  // executable's.
  static std::string ChooseGameFolder(const std::string& startFolder, const std::string& executableFolder);

  const TextTable& GetTexts() const { return mTexts; }

  // ---- Fields ----
  // The fade widget over every screen; deleted with the widget tree.
  Widget* mFade = nullptr;
  // By ScreenIndex; deleted with the widget tree.
  std::array<Widget*, kScreenSlotCount> mScreens{};
  // Handed to every scene screen and dialog before its scene draws: world
  // and view are the identity, projection the window's orthographic one.
  Matrix4x4 mWorldMatrix;
  Matrix4x4 mProjectionMatrix;
  Matrix4x4 mViewMatrix;

 private:
  // The title picture over the whole window, until the screens exist.
  void ShowTitlePicture();
  void ApplyLoadedProfile();

  std::unique_ptr<ResourceCache> mResourceCache;
  std::unique_ptr<SceneStateManager> mSceneStateManager;
  std::unique_ptr<DebugConsole> mDebugConsole;
  TextTable mTexts;
  GameFrontEnd mFrontEnd{&mTexts, this};
  SharedImageHandle mTitleImage;
};

// The application object for all game code; null until InitGame.
extern GameApp* gGameApp;
// Set by every screen-mode switch; the options dialog reads it.
extern bool gScreenModeChanged;

}  // namespace Orvo
