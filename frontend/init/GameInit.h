#pragma once

// The game's start-up after its application object was made: the
// framework's start-up (window, display, sound, music), the preloaded game
// images, the fade overlay, the framework manifest and its group "Loading"
// with the two fonts the game binds, the particle presets, and the first
// screen fading in from black: the splash screen when the language folder
// holds a splash picture, else the loading screen (which starts loading).
// A start-up that cannot go on shows its message and ends through the
// framework's fatal exit.

#include <functional>

namespace Orvo {

class AppScreens;
class OrvoAppBase;
class PresetImageLoader;

struct GameInitSteps {
  bool fullScreen = false;
  // Reads the high scores (its result does not matter); may be empty.
  std::function<void()> loadHighScores;
  // Where the presets' images come from; null is the game's resource cache.
  PresetImageLoader* presetImages = nullptr;
};

enum class GameInitResult {
  kStarted,       // the first screen is up
  kShutDown,      // the framework ended the start-up (a second instance, a closed window)
  kLoadingFailed  // a resource of "Loading" or a font was missing; the error was shown
};

GameInitResult InitGameFrontEnd(OrvoAppBase& app, AppScreens& screens, const GameInitSteps& steps);

// Undoes what the start-up and the loading registered process-wide and what
// goes with the application (its particle presets, the two fonts, the sound
// ids), so a later application in the same process finds none of it. Called
// by the application's destructor before its resources are freed.
void ReleaseGameFrontEnd();

// True when the language folder holds splash picture 5, 4, ... or 0.
bool HasSplashPicture();

}  // namespace Orvo
