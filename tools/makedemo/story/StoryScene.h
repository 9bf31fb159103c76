#pragma once

// What one story location is made of, and the pieces of scene text its
// writer puts together: still keys from placements, exits, objects to find
// in each play mode, monologues and the journal's pages. Every location
// file (one per location) fills a StoryLocation from its table of
// placements; Story.cpp writes them all.

#include <string>
#include <utility>
#include <vector>

#include "tools/makedemo/GalleryPictures.h"
#include "tools/makedemo/GameData.h"
#include "tools/makedemo/WidePicture.h"

namespace demo::story {

// A picture of the location's resource group: id, file below
// images/<location>/ (".jpg" or ".png"), the picture.
struct StoryPicture {
  std::string id;
  std::string file;
  Picture picture;
};
// The location's background and the side strips painted with it
// (WidePicture.h), as two pictures of the location.
void AddBackground(std::vector<StoryPicture>& pictures, const std::string& id, const std::string& file,
                   WidePicture picture);

// A phase line of the location's journal page: its id and text.
struct JournalLine {
  std::string id;
  std::string text;
};

// The location on the map: where its zone stands on the 800 x 600 map
// (screen coordinates), the text key of its full name and that name, and
// whether the map shows it green (out of doors) or grey.
struct MapEntry {
  int x = 0;
  int y = 0;
  std::string fullNameKey;
  std::string fullName;
  bool outdoors = false;
  // The short name written under its picture on the map.
  std::string label;
};

struct StoryLocation {
  std::string name;  // scene file, root and resource group
  std::vector<StoryPicture> pictures;
  std::string scene;  // the whole data/<name>.xml
  // Rows of the text table: key, text.
  std::vector<std::pair<std::string, std::string>> texts;
  // Tasks of the story sequence, in order: <task .../> elements.
  std::string tasks;
  // The journal page "page_<name>": its lines (the first is the title).
  std::vector<JournalLine> journal;
  // On the map when it has a full name.
  MapEntry map;
};

// ---- Scene text ----

// One key at frame 0 placing the placement's quad.
std::string Still(const Placement& p);
std::string Still(int x, int y, int w, int h);
// The scene file around the children: background sprite of the image id,
// then the children.
std::string LocationScene(const std::string& name, const std::string& backgroundImage, const std::string& children);
// A clickable exit (id "to_<location>") whose click changes to the
// location; hidden at first unless shown. A texture is optional.
std::string Exit(const std::string& location, const Placement& p, const std::string& texture = std::string(),
                 bool shown = true, const std::string& task = std::string());
// A hidden object of the phase, found by a click: the play mode takes it
// (put_to_inventar with the object's id). extra goes into the object's
// attributes (say _imgIcon, _iSpyIndex).
std::string FoundByClick(const std::string& id, const std::string& texture, const std::string& phase,
                         const Placement& p, const std::string& extra = std::string());
// A pair object (INT_I_SPY_PARE) of the phase: found when its icon "ispy<k>"
// from the panel is used on it.
std::string FoundByIcon(const std::string& id, const std::string& texture, const std::string& phase, int number,
                        const Placement& p);
// A key item (INT_KEY_ITEM) of the phase: it flies into the inventory as
// the named item with its picture and help text.
std::string KeyItem(const std::string& id, const std::string& texture, const std::string& phase, const Placement& p,
                    const std::string& invName, const std::string& invImage, const std::string& helpKey);
// A plain sprite (a cover over part of an object, a decoration).
std::string Sprite(const std::string& id, const std::string& texture, const Placement& p, bool shown = true);
// Actions.
std::string Monolog(const std::string& id, const std::string& textKey);
std::string Message(const std::string& id, const std::string& prefix);
std::string SetMode(const std::string& id, const std::string& mode, const std::string& phase,
                    const std::string& param1 = std::string(), const std::string& param2 = std::string());
// With an effect the object appears or vanishes through it; a named effect
// that breaks into pieces sends them to the particle system object named
// by destroyInto.
std::string SetVisible(const std::string& id, const std::string& object, bool visible,
                       const std::string& effect = std::string(), const std::string& destroyInto = std::string());
std::string SetVar(const std::string& id, const std::string& name, int value);
// "on_check_var": fires when the comparison holds ("~" equal, "!" not
// equal), running the children.
std::string CheckVar(const std::string& id, const std::string& name, const std::string& op, int value,
                     const std::string& children);
// The journal page's phase flying to the journal button from (x, y).
std::string Page(const std::string& location, const std::string& phase, int number, int x, int y);

}  // namespace demo::story
