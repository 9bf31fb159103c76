#pragma once

// The play-through the recorder plays: the front end with a new player, the
// story's locations with the journal, the map, the pause menu and a save
// and resume, every room of the mini-game hub won by its solver (one
// skipped through the skip button after its timer), the credits, and the
// window's close. Every click aims at an object's place in the scene the
// game shows, or at the story's placements, so a moved object moves its
// clicks. Screenshots are taken at the milestones.

#include <string>
#include <vector>

#include "tools/recordplaythrough/Driver.h"

namespace silva_record {

struct WalkOptions {
  // Hub rooms to play (their location names); empty: every room.
  std::vector<std::string> rooms;
  // The room whose game is skipped through the skip button.
  std::string skippedRoom;
  // Progress lines on stderr.
  bool trace = false;
};

// What the screenshots taken in order show, for their file names.
struct Milestones {
  std::vector<std::string> names;
};

// Plays the whole walk and closes the window; a WalkError when the game does
// not answer as the walk expects.
void PlayWalk(Driver& driver, const WalkOptions& options, Milestones* milestones);

}  // namespace silva_record
