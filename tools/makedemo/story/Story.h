#pragma once

// The story after the first two locations: the opening cut-scene, the
// garden, the library, the workshop and the gate, each written from its
// own file (<Name>Location.cpp) and table of placements (StoryPlaces.h).
// makedemo writes their pictures and scenes with WriteStory and puts the
// texts it returns into the resource list, the task list and the text
// table; the game's journal and map take their pages and places from
// StoryLocations.

#include <string>
#include <vector>

#include "tools/makedemo/story/StoryScene.h"

namespace demo::story {

// The variable the gate opens on: one more for every puzzle of the
// gallery won or skipped.
inline constexpr const char* kHubWonVar = "story_hub_won";
// Set when the opening cut-scene has played; the glade sends a new game
// to it while it is 0 (the developers' -playlocation start sets it).
inline constexpr const char* kOpeningSeenVar = "story_opening_seen";

struct StoryOptions {
  bool paint = true;      // false: texts, scenes and tables only
  int puzzleRooms = 0;    // the gallery's puzzles the gate waits for
};

// Every story location in the order the story visits them.
std::vector<StoryLocation> StoryLocations(const StoryOptions& options);

struct StoryTexts {
  std::string resourceGroups;  // <Resources> groups of the locations
  std::string tasks;           // the story's tasks, children of its sequence
  std::string textRows;        // "key;text" lines
};
// Writes the pictures and scenes below the demo folder (ending in "/");
// false when a file could not be written.
bool WriteStory(const std::string& loose, int puzzleRooms, StoryTexts* texts);

// The interface group's rows of the story's inventory pictures.
std::string StoryInterfaceResourceRows();

// The inventory combination of the workshop, dispatched into the interface
// scene's root: objects for "Root"'s children.
std::string StoryInterfaceScripts();

// A room of the gallery counts its game's first win (or skip) towards the
// gate: the condition goes into the room's mini-game. Rooms without a
// puzzle (the effects and the credits) are left as they are; returns
// whether the room was marked.
bool MarkPuzzleWin(const std::string& location, std::string* scene);
// The variable a puzzle room sets to 1 at its first win or skip.
std::string PuzzleWonVar(const std::string& location);
// The gallery's script: on entering, the seal of every counted puzzle's door
// ("solved_<location>") shows, and with every puzzle counted the story's
// task for the gallery completes.
std::string HubScript(const std::vector<std::string>& puzzleLocations);

}  // namespace demo::story
