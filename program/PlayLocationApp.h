#pragma once

// The developers' way into the game until the front end exists: with the
// switch "-playlocation" (or "-playlocation=<location>") the program shows
// the game screen over the title, on the first location or the one named.
// Without the switch it runs as the title screen alone.

#include <memory>
#include <string>

#include "app/TitleScreenApp.h"
#include "frontend/text/TextTable.h"
#include "gameplay/screen/ScreenDialogServices.h"

namespace Orvo {

class AnimationContainer;
class ResourceCache;
class SceneStateManager;
class cGame;
struct ProgressRecord;

// What -playlocation does with the anonymous player's saved game. A save is
// never replaced by a run that did not start from it: a start at another
// location, a recording (which must replay from a new game) or a playback
// plays a new game and leaves the file as it is.
struct PlayLocationStart {
  bool resume = false;         // the game screen loads the save
  bool keepSaveAsIs = false;   // the game screen writes no progress
};
// saved: the save's record when one was read whole (null when there is none
// or it cannot be read; saveExists says whether a file is there at all).
// location: the one asked for, empty when none was named.
PlayLocationStart ChoosePlayLocationStart(bool saveExists, const ProgressRecord* saved, const std::string& location,
                                          bool demo);

// The front end of -playlocation: the text table, and whether the game
// screen loads the save.
class PlayLocationServices : public TextTableServices {
 public:
  explicit PlayLocationServices(const TextTable* table) : TextTableServices(table) {}
  bool IsGameInProgress() override { return mStart.resume; }
  // The developers' start has no other screen: a screen the game asks for
  // (the main menu, once the credits are clicked or the game is saved and
  // left) ends the run instead of leaving the game screen deaf to clicks.
  void StartScreenFade(int32_t screen, int32_t parameter) override;
  PlayLocationStart mStart;
};

// The game screen's dialogs in the developers' start: none opens. The pause
// menu (MENU, Escape) is taken as its own "save and leave", which ends the
// run as the other ways back to the menu do; without it the screen would
// stand paused for good, waiting for a menu that never came.
class PlayLocationDialogs : public ScreenDialogServices {
 public:
  void OpenDialog(cGame& game, GameDialog dialog) override;
};

class PlayLocationApp : public TitleScreenApp {
 public:
  static constexpr const char* kSwitch = "-playlocation";

  PlayLocationApp();
  // The game screen goes first, while everything it uses is still there.
  ~PlayLocationApp() override;

  void HandleCommandLineParam(const std::string& key, const std::string& value) override;
  // After InitGame: the game screen when the switch asked for it.
  void StartPlayLocation();

  cGame* GetGame() const { return mGame.get(); }

 private:
  bool mPlayLocationAsked = false;
  // Empty when the switch named no location.
  std::string mPlayLocation;
  // The game variables and saved object states; the game screen saves them.
  std::unique_ptr<SceneStateManager> mSceneState;
  std::unique_ptr<ResourceCache> mCache;
  // The loading screen's scene, read for the cursor objects it declares; it
  // holds their pictures' group while the program runs.
  std::unique_ptr<AnimationContainer> mCursorScene;
  // The game's particle presets were registered here
  // (frontend/init/GameParticlePresets.h).
  bool mParticlePresets = false;
  // The game screen's dialog services; installing them reads the debug
  // keyword. Outlives the screen.
  PlayLocationDialogs mDialogServices;
  std::unique_ptr<cGame> mGame;
  TextTable mTexts;
  PlayLocationServices mTextServices{&mTexts};
};

}  // namespace Orvo
