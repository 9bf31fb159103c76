#pragma once

// A room of the mini-game hub "mg_hub": one location with one game, and
// everything it needs, made by its painter. Adding a room:
//   1. write rooms/<group>/<Game>Room.cpp (the group named as the game's
//      folder in minigames/) with a function that returns its Room
//      (pictures painted on a Canvas, sounds synthesised, the scene text
//      from the helpers below), and declare it in RoomList.h;
//   2. add one line to the list in RoomList.cpp.
// makedemo then writes the room's files (images/<location>/*.png,
// sounds/<location>/*.wav, data/<location>.xml), its resource group in
// data/resources.xml, its sounds in the "Game" group of data/data.xml, and a
// door to it in the hub. Everything comes from code, the same on every run.
// tests/minigames/mgcore plays every room of demo/ to a win with the game's
// solver.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/makedemo/Canvas.h"
#include "tools/makedemo/GalleryPictures.h"
#include "tools/makedemo/WidePicture.h"

namespace demo {

// A picture of the room's resource group: id (say "IMAGE_MG_ANGEL_BODY"),
// file name below images/<location>/ (PNG), the picture.
struct RoomPicture {
  std::string id;
  std::string file;
  Picture picture;
  // Cells of equal size stacked in rows (a frame strip); written as "rows"
  // in the resource list when more than one.
  int rows = 1;
  // Cells side by side in a row (a check box's off and on); written as
  // "cols" when more than one.
  int cols = 1;
};

// A one-shot sound the game plays by id: id without the "SOUND_" prefix
// (say "LOC_27_ANGEL"), file name below sounds/<location>/ without the
// extension, 16-bit mono samples at kRoomSoundRate.
struct RoomSound {
  std::string id;
  std::string file;
  std::vector<int16_t> samples;
};

inline constexpr uint32_t kRoomSoundRate = 22050;

struct Room {
  std::string location;  // scene file, root object and resource group: "mg_angel"
  std::string title;     // on its door in the hub: capitals, digits, "!?.,:-"
  std::vector<RoomPicture> pictures;
  std::vector<RoomSound> sounds;
  // Rows of the text table (data/data.txt) the scene's texts name: key, text.
  std::vector<std::pair<std::string, std::string>> texts;
  std::string scene;  // the whole data/<location>.xml
  // Whether the hub has a door to it. The credits have none: their first
  // click ends the game and returns to the menu, and a saved game standing
  // there could never come back to the gallery.
  bool hasDoor = true;
};

// The room's background (its first full-scene sprite) and the side strips
// painted with it (WidePicture.h), as two pictures of the room.
void AddBackground(std::vector<RoomPicture>& pictures, const std::string& id, const std::string& file,
                   WidePicture picture);

// ---- Scene text ----

// A key at frame 0 placing a w x h quad centred at (x, y); extra goes into
// the key element (say "angle=\"0.3\"").
std::string RoomStill(int x, int y, int w, int h, const std::string& extra = std::string());
// A key at frame 0 at (x, y) with the quad given by its corners relative to
// the position (left, top, right, bottom): a pivot other than the centre.
std::string RoomPivotStill(int x, int y, int left, int top, int right, int bottom);
// The room's scene file: root object of the location's name, resource group
// of the same name, the children's text, and the way back to the hub.
std::string RoomScene(const std::string& location, const std::string& children, bool backToHub = true);

// ---- Painting ----

// Text in our 5 x 7 pixel glyphs, each glyph pixel a square of the size,
// its top left at (x, y).
void DrawGlyphText(Canvas& canvas, const std::string& text, double x, double y, double pixel, const Color& color);
// The width DrawGlyphText takes.
double GlyphTextWidth(const std::string& text, double pixel);

// ---- Sounds ----

// A note of the frequency with a few partials that ring out (decay per
// second), length in seconds.
std::vector<int16_t> RingingNote(double frequency, double seconds, double decay);
// The samples one after another, each starting at the given second.
std::vector<int16_t> Sequence(const std::vector<std::pair<double, std::vector<int16_t>>>& parts);
// Filtered noise swelling and fading over the seconds, brightness 0..1.
std::vector<int16_t> Whoosh(double seconds, double brightness, uint32_t seed);

}  // namespace demo
