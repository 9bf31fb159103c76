#pragma once

// The developers' way into the game until the front end exists: with the
// switch "-playlocation" (or "-playlocation=<location>") the program shows
// the game screen over the title, on the first location or the one named.
// Without the switch it runs as the title screen alone.

#include <memory>
#include <string>

#include "app/TitleScreenApp.h"
#include "frontend/text/TextTable.h"
#include "gameplay/hints/HintHooks.h"

namespace Orvo {

class ResourceCache;
class SceneStateManager;
class cGame;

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
  std::string mPlayLocation;
  // The game variables and saved object states; the game screen saves them.
  std::unique_ptr<SceneStateManager> mSceneState;
  std::unique_ptr<ResourceCache> mCache;
  // The game screen's hint bar and hint; outlives the screen.
  HintHooks mHintHooks;
  std::unique_ptr<cGame> mGame;
  TextTable mTexts;
  TextTableServices mTextServices{&mTexts};
};

}  // namespace Orvo
