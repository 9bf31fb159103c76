#pragma once

// The walk through the story, location by location, as data a recorder
// plays: what to click in what order, which inventory cell onto what, when
// to open the journal or the map, and how long to wait after each step
// (updates of 10 ms). Clicks aim at the centres of the placements of
// StoryPlaces.h, so a moved object never breaks the walk. The glade and
// the hall come before it (demo::place); the gallery between the workshop
// and the gate is played by the mini-game solvers.

#include <string>
#include <vector>

#include "tools/makedemo/GameData.h"
#include "tools/makedemo/frontend/GameDialogsContent.h"

namespace demo::story {

// The opening's flight: frames of 0.1 s.
inline constexpr int kOpeningFrames = 40;
// From the workshop's chest opening to its map opening: frames of 0.1 s,
// the time to read the message that tells of the map.
inline constexpr int kChestMapDelay = 40;

// Updates to wait after a step.
inline constexpr int kWaitFlight = 160;     // a found thing flies to the panel
inline constexpr int kWaitLift = 40;        // an item is on the mouse
inline constexpr int kWaitChange = 420;     // fade out, load, fade in
inline constexpr int kWaitDialog = 120;     // the journal or map fades in or out
inline constexpr int kWaitOpening = kOpeningFrames * 10 + 2 * kWaitChange;  // the cut-scene, both fades
inline constexpr int kWaitChestMap = kChestMapDelay * 10 + kWaitDialog;       // the message, then the map

// The buttons of the game screen and its dialogs (GameDialogsContent
// paints them there).
inline constexpr Placement kMapButton{660, 26, 136, 40};
inline constexpr Placement kJournalButton{806, 26, 136, 40};
inline constexpr Placement kJournalClose{820, 160, 120, 40};
inline constexpr Placement kMapClose{kMapCloseButton.x, kMapCloseButton.y, 120, 40};

enum class StepKind {
  kClick,             // click target, then wait
  kCellThenClick,     // click inventory cell `cell` (demo::InventoryCell), then target
  kCellOnCell,        // click inventory cell `cell`, then inventory cell `onCell`
  kOpenJournal,       // click kJournalButton, wait kWaitDialog, click kJournalClose
  kOpenMap,           // click kMapButton, wait, click kMapClose (the first time only looks)
  kTravel,            // click kMapButton, the target zone, its travel button
  kWait,              // only wait
};

struct WalkStep {
  StepKind kind = StepKind::kWait;
  Placement target{};  // kClick, kCellThenClick, kTravel (the map zone)
  int cell = 0;        // kCellThenClick, kCellOnCell
  int onCell = 0;      // kCellOnCell
  int wait = 0;        // updates after the step
  std::string note;    // what the step does, for a reader
};

struct LocationWalk {
  std::string location;  // where the walk stands when its steps begin
  std::vector<WalkStep> steps;
};

// The story's locations in walking order, from the new game (which starts
// with the opening cut-scene) past the hall's gem to the credits.
std::vector<LocationWalk> StoryWalk();

// Where the map shows a story location's zone (screen coordinates), for
// kTravel steps; {0, 0, 0, 0} for a location the map does not show.
Placement MapZone(const std::string& location);

}  // namespace demo::story
