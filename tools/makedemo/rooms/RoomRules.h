#pragma once

// What each puzzle room tells the player: the rules text its question
// panel shows and where the panel stands. The panel is a plaque reading
// "? HOW TO PLAY"; a click on it shows the rules in the monolog balloon.

#include <string>

#include "tools/makedemo/GalleryPictures.h"
#include "tools/makedemo/rooms/Room.h"

namespace demo {

// The plaque's picture, the size of the question button the game makes on
// it (209 x 39), so the whole plaque takes the click.
Picture PaintQuestionPlaque();
inline constexpr int kQuestionPlaqueW = 209;
inline constexpr int kQuestionPlaqueH = 39;

// Turns the room's empty question panel into the plaque with its rules
// text: adds the text row and the plaque's picture to the room. A room
// with a puzzle game but no rules, or no panel, is an error (false, with
// the reason in *why).
bool AddQuestionPanel(Room& room, std::string* why);

// A won puzzle stays in its room showing its solved board (the game's own
// look after the win) until the player leaves, rather than fading away and
// leaving the room empty.
void KeepSolvedBoard(Room& room);

}  // namespace demo
