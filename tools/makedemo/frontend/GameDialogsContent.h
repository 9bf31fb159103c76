#pragma once

// The game screen's dialogs in the interface scene, hidden beside "Root":
// the pause menu "menu_game", the journal "book" with a page per demo
// location, and the map "map" with both locations; the buttons that open
// them (map, journal and its new-page twin, menu), which the interface puts
// in its menu block; the pictures,
// the resource rows of the interface group and the texts they use. The
// locations' scripts add the journal's pages and phases (PageAction).

#include <string>

namespace demo {

// The map's picture: its wooden frame is this wide around the parchment.
constexpr int kMapFrame = 10;
// A place's picture on the map: its round view, then its short name on a
// ribbon of these rows (from the picture's top).
constexpr int kPlaceRibbonTop = 124;
constexpr int kPlaceRibbonHeight = 26;

// Where the map shows the first two locations' zones (screen coordinates;
// the story's places are in their own tables). The places stand in two
// rows far enough apart that a selected place's full name above it and its
// TRAVEL button below fall on no other place.
struct MapSpot {
  int x;
  int y;
};
constexpr MapSpot kMapGlade{512, 512};
constexpr MapSpot kMapHall{252, 512};
// The map's CLOSE button, on the frame's top right corner, above the full
// names of the upper row's places.
constexpr MapSpot kMapCloseButton{862, 86};

// Objects on "Root": the buttons that open the map, the journal and the
// pause menu.
std::string GameScreenButtons();
// The three dialog roots, hidden.
std::string GameDialogRoots();
// An "add_page" action of a location's script: the phase of the page,
// which flies to the journal button from (x, y).
std::string PageAction(const std::string& id, const std::string& page, const std::string& phase, int number, int x,
                       int y);
// Image rows of the interface group.
std::string GameDialogsResourceRows();
// Lines "key;text" of the text table.
std::string GameDialogsTextRows();
// The pictures below the demo folder (ending in "/"); false when one could
// not be written.
bool WriteGameDialogsPictures(const std::string& loose);

}  // namespace demo
