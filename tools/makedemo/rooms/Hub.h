#pragma once

// The mini-game hub "mg_hub": a painted gallery with a door per room, ten
// doors to a row, the first door leading back to the hall; the door from the
// hall into it; and the files of every room. makedemo calls
// WriteMiniGameRooms once and puts the texts it returns into the game
// resource list and the framework manifest.

#include <map>
#include <string>

#include "tools/makedemo/GalleryPictures.h"

namespace demo {

// The door in the hall's right wall (place::kDoorToHub), with alpha.
Picture PaintHallDoorToHub();

struct RoomTexts {
  std::string resourceGroups;  // <Resources> groups for data/resources.xml
  // The rooms' sounds among the ids the game binds at loading: id
  // ("SOUND_LOC_27_ANGEL") to the path below "sounds\" without extension.
  std::map<std::string, std::string> boundSoundFiles;
  // Lines for the "Game" group of data/data.xml: the rooms' other sounds.
  std::string otherSounds;
  // Rows for the text table, "key;text" each.
  std::string textRows;
  // The rooms with a puzzle, which count their first win towards the
  // story's gate (story/Story.h).
  int puzzleRooms = 0;
};

// Writes the hub's and every room's pictures, sounds and scene below the
// demo folder (ending in '/'); false when a file could not be written.
bool WriteMiniGameRooms(const std::string& looseFolder, RoomTexts* texts);

}  // namespace demo
