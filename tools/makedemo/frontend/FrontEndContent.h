#pragma once

// The front end's content: the language choice "loc\loc.ini", the splash
// pictures, the splash, loading and main menu scenes with their pictures
// (the menu's come from MenuContent), the music loops below "loc\music\",
// the particle presets' images, and the parts of the framework manifest and
// of the game's resource list that these need. The manifest's sound ids are written from
// the very table the game binds at loading.

#include <map>
#include <string>

namespace demo {

// The framework group "Loading"'s two fonts of the game.
std::string FrontEndLoadingFonts();
// Every sound id the game binds, each on one of the demo's sounds: its own
// file where ownFiles names one (by id, the path below "sounds\" without
// the extension), else one picked by what the id is about.
std::string FrontEndGameSounds(const std::map<std::string, std::string>& ownFiles = {});
// The resource list's groups of the loading screen ("loading") and the menu
// ("Menu"), and the preload entries of the presets' image ids ("fx").
std::string FrontEndResourceGroups();

// Writes the files below the demo folder (ending in "/"); false when one
// could not be written.
bool WriteFrontEndContent(const std::string& loose);

}  // namespace demo
