#pragma once

// The demo's framework resource manifest, data/data.xml.

#include <map>
#include <string>

namespace demo {

// ownSoundFiles: sound ids the game binds that have a file of their own
// (the mini-game rooms' sounds), by id ("SOUND_LOC_27_ANGEL") to the path
// below "sounds\" without the extension; extraSounds: lines of <SetDefaults>
// and <Sound> elements of other sounds, for the "Game" group.
std::string ManifestText(const std::map<std::string, std::string>& ownSoundFiles, const std::string& extraSounds);

}  // namespace demo
