// The game screen's dialogs of the demo: the pause menu, the journal and the map
// in the interface scene, their buttons, pictures, resource rows and texts.
#include "tools/makedemo/frontend/GameDialogsContent.h"
#include "tools/makedemo/SceneMarkup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/makedemo/Canvas.h"
#include "tools/makedemo/frontend/FrontEndPictures.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/story/Story.h"

namespace demo {

namespace {

// The journal's pages: one per location that writes in it, each with its
// phases in the order the story unlocks them (the first is the title).
struct JournalPhase {
  std::string id;
  std::string text;
};
struct JournalPageContent {
  std::string page;
  std::vector<JournalPhase> phases;
};

// The map's locations, in index order: name, text key of the full name and
// the name, where the zone stands, whether it lies out of doors, and the
// short name its picture carries.
struct MapPlace {
  std::string name;
  std::string fullName;
  std::string fullNameText;
  int x;
  int y;
  bool outdoors;
  std::string label;
};

// A place's picture on the map: its round view with its short name on a
// ribbon below, so a player reads the map at a glance (the full name shows
// in the pop-up once a place is selected). The view's centre stands on the
// zone's centre.
// The ribbon hangs below the view with room between them for the rings
// that circle the view (the hover and the selection), so neither ring
// crosses the name.
constexpr int kPlaceView = 110;
constexpr int kPlaceWidth = 124;
constexpr int kRibbonTop = kPlaceRibbonTop;
constexpr int kRibbonHeight = kPlaceRibbonHeight;
constexpr int kPlaceHeight = kRibbonTop + kRibbonHeight + 2;
// How far below the zone's centre the picture's centre lies.
constexpr int kPlaceDrop = kPlaceHeight / 2 - kPlaceView / 2;

std::string PlaceImage(const MapPlace& place) {
  std::string id = "IMAGE_MAP_" + place.name;
  for (char& c : id)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return id;
}
std::string PlaceFile(const MapPlace& place) { return "map_" + place.name + ".png"; }

// The first two locations', then the story's.
struct DialogTables {
  std::vector<JournalPageContent> pages;
  std::vector<MapPlace> places;
};

const DialogTables& Tables() {
  static const DialogTables tables = [] {
    DialogTables t;
    t.pages = {{"page_glade",
                {{"glade_title", "The Glade"},
                 {"glade_arrive", "I woke by a stone arch."},
                 {"glade_found", "Shell, flower, mushroom: found."}}},
               {"page_hall",
                {{"hall_title", "The Hall"},
                 {"hall_arrive", "Beyond the arch, a still hall."},
                 {"hall_gem", "The gem shines on its pedestal."}}}};
    t.places = {{"intro_main", "map_glade", "The Glade of the Arch", kMapGlade.x, kMapGlade.y, true, "Glade"},
                {"intro_hall", "map_hall", "The Silent Hall", kMapHall.x, kMapHall.y, false, "Hall"}};
    story::StoryOptions options;
    options.paint = false;
    for (const story::StoryLocation& location : story::StoryLocations(options)) {
      if (!location.journal.empty()) {
        JournalPageContent page{"page_" + location.name, {}};
        for (const story::JournalLine& line : location.journal) page.phases.push_back({line.id, line.text});
        t.pages.push_back(page);
      }
      if (!location.map.fullNameKey.empty())
        t.places.push_back({location.name, location.map.fullNameKey, location.map.fullName, location.map.x,
                            location.map.y, location.map.outdoors, location.map.label});
    }
    return t;
  }();
  return tables;
}

// Buttons: a strip of four cells with the lettering painted in.
struct ButtonPicture {
  const char* image;
  const char* file;
  const char* label;
  int w;
  int h;
};
constexpr ButtonPicture kButtons[] = {
    {"IMAGE_BTN_MAP", "btn_map.png", "MAP", 136, 40},
    {"IMAGE_BTN_JOURNAL", "btn_journal.png", "JOURNAL", 136, 40},
    {"IMAGE_BTN_JOURNAL_NEW", "btn_journal_new.png", "NEW!", 136, 40},
    {"IMAGE_BTN_MENU", "btn_menu.png", "MENU", 136, 40},
    {"IMAGE_BTN_CONTINUE", "btn_continue.png", "CONTINUE", 240, 48},
    {"IMAGE_BTN_OPTIONS", "btn_options.png", "OPTIONS", 240, 48},
    {"IMAGE_BTN_SAVE_EXIT", "btn_save_exit.png", "SAVE & LEAVE", 240, 48},
    {"IMAGE_BTN_CLOSE", "btn_close.png", "CLOSE", 120, 40},
    {"IMAGE_BTN_TRAVEL", "btn_travel.png", "TRAVEL", 150, 44},
};

// Plain pictures: id, file, size.
struct PlainPicture {
  const char* image;
  const char* file;
  int w;
  int h;
};
constexpr PlainPicture kBook{"IMAGE_BOOK", "book.png", 760, 520};
constexpr PlainPicture kDust{"IMAGE_BOOK_DUST", "book_dust.png", 330, 440};
constexpr PlainPicture kPen{"IMAGE_BOOK_PEN", "pen.png", 40, 110};
constexpr PlainPicture kNewTag{"IMAGE_BOOK_NEW", "book_new.png", 40, 18};
constexpr PlainPicture kMap{"IMAGE_MAP", "map.png", 800, 600};
constexpr PlainPicture kZone{"IMAGE_MAP_ZONE", "map_zone.png", 130, 130};
constexpr PlainPicture kPopup{"IMAGE_MAP_POPUP", "map_popup.png", 136, 136};
constexpr PlainPicture kLock{"IMAGE_MAP_LOCK", "map_lock.png", 40, 44};
// The task's star sits on the top right of the place's round view, as big
// as the view, so the player's figure in the middle never hides it.
constexpr PlainPicture kTask{"IMAGE_MAP_TASK", "map_task.png", 110, 110};
constexpr double kStarRadius = 16;
constexpr double kStarOffset = 30;
constexpr PlainPicture kPlayer{"IMAGE_MAP_PLAYER", "map_player.png", 30, 42};
constexpr PlainPicture kPausePanel{"IMAGE_PAUSE_PANEL", "pause_panel.png", 420, 360};
constexpr PlainPicture kPlainPictures[] = {kBook, kDust, kPen, kNewTag, kMap, kZone, kPopup, kLock, kTask, kPlayer, kPausePanel};

std::string Sprite(const std::string& id, const PlainPicture& picture, int x, int y, const std::string& extra = "") {
  return Open("sprite", id, " texture=\"" + std::string(picture.image) + "\"" + extra) +
         Still(x, y, picture.w, picture.h) + "</object>\n";
}

std::string Button(const std::string& id, const ButtonPicture& picture, int x, int y,
                   const std::string& extra = "") {
  return Open("button", id, " texture=\"" + std::string(picture.image) + "\"" + extra) +
         Still(x, y, picture.w, picture.h) + "</object>\n";
}

std::string Text(const std::string& id, const std::string& key, int x, int y, int w, int h,
                 const std::string& extra = "") {
  return Open("text", id, " font=\"FONT_GENERAL\" text=\"" + key + "\" text_align=\"0\"" + extra) +
         Still(x, y, w, h) + "</object>\n";
}

// A text on the journal's parchment: in its dark ink.
std::string JournalText(const std::string& id, const std::string& key, int x, int y, int w, int h) {
  return Open("text", id, " font=\"FONT_JOURNAL\" text=\"" + key + "\" text_align=\"0\"") + Still(x, y, w, h) +
         "</object>\n";
}

const ButtonPicture& ButtonOf(const char* image) {
  for (const ButtonPicture& button : kButtons) {
    if (std::string(button.image) == image) return button;
  }
  return kButtons[0];
}

// A phase of a page: its line of text, written in (faded and slid in) the
// first time the journal shows it. What is new says so: a red "NEW" tag in
// the margin beside the line, which fades a while after it was written; shown
// again later, the line comes at its animation's end, without the tag. The
// line's colour is white: the journal's font gives the ink.
constexpr int kTagFades = 50;  // frames of 0.2 s: the tag stays 10 s
std::string Phase(const JournalPhase& phase, int x, int y, bool title) {
  const std::string quad = Quad(300, 30);
  char keys[400];
  std::snprintf(keys, sizeof keys,
                "<animation id=\"write\"><key frame=\"0\" position=\"%d;%d\" quad=\"%s\" color=\"255;255;255;0\"/>"
                "<key frame=\"8\" position=\"%d;%d\" quad=\"%s\" color=\"255;255;255;255\"/></animation>",
                x - 20, y, quad.c_str(), x, y, quad.c_str());
  // The tag stands left of the line's box, level with its first row, and
  // stays put while the line slides in. (A
  // colour's alpha of 0 reads as opaque: the tag fades to 1 and hides.)
  const int tagX = -150 - kNewTag.w / 2 - 4, tagY = -4;
  const std::string tagQuad = Quad(kNewTag.w, kNewTag.h);
  char tagKeys[700];
  std::snprintf(tagKeys, sizeof tagKeys,
                "<animation id=\"fade\"><key frame=\"0\" position=\"%d;%d\" quad=\"%s\" color=\"255;255;255;255\"/>"
                "<key frame=\"8\" position=\"%d;%d\" quad=\"%s\" color=\"255;255;255;255\"/>"
                "<key frame=\"%d\" position=\"%d;%d\" quad=\"%s\" color=\"255;255;255;255\"/>"
                "<key frame=\"%d\" position=\"%d;%d\" quad=\"%s\" color=\"255;255;255;1\" visible=\"0\"/></animation>",
                tagX + 20, tagY, tagQuad.c_str(), tagX, tagY, tagQuad.c_str(), kTagFades, tagX, tagY, tagQuad.c_str(),
                kTagFades + 10, tagX, tagY, tagQuad.c_str());
  return Open("text", phase.id,
              std::string(" font=\"FONT_JOURNAL\" text=\"") + "J_" + phase.id + "\" text_align=\"" +
                  (title ? "0" : "-1") + "\" _bShow=\"0\"") +
         keys + "<childs>" + Open("sprite", phase.id + "_new", " texture=\"" + std::string(kNewTag.image) + "\"") +
         tagKeys + "</object></childs></object>\n";
}

std::string PauseMenuRoot() {
  return Open("", "menu_game", " _bShow=\"0\"") + "<childs>\n" + Sprite("menu_game_panel", kPausePanel, 512, 384) +
         Text("menu_game_title", "PAUSE_TITLE", 512, 250, 300, 30) +
         Button("btnContinue", ButtonOf("IMAGE_BTN_CONTINUE"), 512, 320) +
         Button("btnOptions", ButtonOf("IMAGE_BTN_OPTIONS"), 512, 390) +
         Button("btnExit", ButtonOf("IMAGE_BTN_SAVE_EXIT"), 512, 460) + "</childs></object>\n";
}

// The lines' boxes on the left page, with room in the margin for the tag.
constexpr int kPhaseX = 352;
std::string BookRoot() {
  std::string story;
  for (const JournalPageContent& page : Tables().pages) {
    std::string phases;
    int y = 210;
    for (const JournalPhase& phase : page.phases) {
      const bool title = &phase == &page.phases[0];
      phases += Phase(phase, kPhaseX, y, title);
      y += title ? 60 : (page.phases.size() > 3 ? 70 : 80);
    }
    story += Open("", page.page, " _bShow=\"0\"") + "<childs>\n" + phases + "</childs></object>\n";
  }
  return Open("", "book", " _bShow=\"0\"") + "<childs>\n" + Sprite("back_book", kBook, 512, 384) +
         Sprite("book_dust_l", kDust, 330, 384, " _bShow=\"0\"") +
         Sprite("book_dust_r", kDust, 694, 384, " _bShow=\"0\"") + Open("", "Story") + "<childs>\n" + story +
         "</childs></object>\n" + Sprite("pen", kPen, 760, 470) +
         JournalText("pageNumber", "", 512, 604, 120, 30) +
         Open("button", "btnLeft", " texture=\"IMAGE_ARROW_LEFT\"") + Still(200, 604, 40, 40) + "</object>\n" +
         Open("button", "btnRight", " texture=\"IMAGE_ARROW_RIGHT\"") + Still(824, 604, 40, 40) + "</object>\n" +
         Button("btnClose", ButtonOf("IMAGE_BTN_CLOSE"), 820, 160) + "</childs></object>\n";
}

// The gallery and its rooms ("mg_hub", "mg_angel", ...) lie behind the
// hall's door: the map finds a location's place by the place's name
// occurring in the location's, so a record of their common prefix, whose
// zone stands on the hall's, puts the player's figure on the hall there.
// It draws nothing and is never selected: its zone has no area, and its
// lock (present, so none is cloned) stays shown, as no location is called
// by the bare prefix.
constexpr const char* kGalleryPrefix = "mg_";

// The player's figure moves to the place of the current location.
std::string MapRoot() {
  std::string places;
  int index = 0;
  for (const MapPlace& place : Tables().places) {
    const std::string n = std::to_string(index++);
    places += Open("", "location" + n,
                   std::string(" _sLocationName=\"") + place.name + "\" _sFullname=\"" + place.fullName + "\"") +
              "</object>\n";
    // The picture under the zone: the task's star and the lock, which the
    // map puts into the zone, show over it.
    places += Open("sprite", "pict" + n, " texture=\"" + PlaceImage(place) + "\"") +
              Still(place.x, place.y + kPlaceDrop, kPlaceWidth, kPlaceHeight) + "</object>\n";
    places += Open("gameObject", "zone" + n, " texture=\"IMAGE_MAP_ZONE\"") + Still(place.x, place.y, kZone.w, kZone.h) +
              "</object>\n";
  }
  std::string popups;
  for (int i = 0; i < index; ++i) popups += Sprite("logo" + std::to_string(i), kPopup, 0, 0);
  const std::string gallery = std::to_string(index++);
  const std::string prefix = kGalleryPrefix;
  places += Open("", "location" + gallery, " _sLocationName=\"" + prefix + "\" _sFullname=\"\"") + "</object>\n" +
            Open("", "zone" + gallery) + Still(kMapHall.x, kMapHall.y, 0, 0) + "</object>\n" +
            Open("", prefix + "_lock") + "</object>\n" + Open("", prefix + "_haveTasksIndicator") + "</object>\n";
  return Open("", "map", " _bShow=\"0\"") + "<childs>\n" + Sprite("mapBack", kMap, 512, 384) +
         Open("", "locations", " _iNLocations=\"" + std::to_string(index) + "\"") + "<childs>\n" + places +
         "</childs></object>\n" + Sprite("lock", kLock, 0, 0) + Sprite("haveTasksIndicator", kTask, 0, 0) + popups +
         Sprite("player", kPlayer, -100, -100) +
         // The full name in the balloons' smaller letters (the longest
         // names fit on the parchment over the places near its edges), in
         // dark ink: white letters fade into the light parchment.
         Open("text", "locFullname", " font=\"FONT_MAP\" text=\"\" text_align=\"0\"") + Still(0, 0, 320, 30) +
         "</object>\n" +
         Button("changeLocBtn", ButtonOf("IMAGE_BTN_TRAVEL"), 0, 0) +
         Button("btnCloseMap", ButtonOf("IMAGE_BTN_CLOSE"), kMapCloseButton.x, kMapCloseButton.y) +
         "</childs></object>\n";
}

// Parchment: a warm fill with fibres of noise.
Color Parchment(int x, int y, uint32_t seed) {
  const double grain = Fractal(x / 60.0, y / 60.0, 4, seed);
  const double fibre = ValueNoise(x / 3.0, y / 40.0, seed + 1);
  return Mix(Color{0.93, 0.86, 0.68}, Color{0.78, 0.66, 0.45}, Clamp01(grain * 0.8 + fibre * 0.2));
}

Picture PaintBook(int w, int h) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  canvas.FillRect(0, 0, w, h, Color{0.30, 0.14, 0.08}, 1);
  for (int y = 22; y < h - 22; ++y) {
    for (int x = 24; x < w - 24; ++x) {
      const double fromSpine = std::abs(x - w / 2.0) / (w / 2.0);
      canvas.At(x, y) = Scale(Parchment(x, y, 5), 0.82 + 0.18 * SmoothStep(0.0, 0.25, fromSpine));
    }
  }
  canvas.FillRect(w / 2.0 - 2, 22, 4, h - 44, Color{0.45, 0.32, 0.18}, 1);
  return canvas.ToImage();
}

Picture PaintDust(int w, int h) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  Random random(77);
  for (int i = 0; i < 260; ++i) {
    canvas.FillDisc(random.Range(0, w), random.Range(0, h), random.Range(0.8, 3.5), Color{0.45, 0.42, 0.38}, 0.35);
  }
  return canvas.ToImage();
}

Picture PaintPen(int w, int h) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  canvas.FillTriangle(w * 0.5, h - 2, w * 0.15, h * 0.35, w * 0.85, h * 0.35, Color{0.95, 0.93, 0.88}, 1);
  canvas.FillTriangle(w * 0.15, h * 0.35, w * 0.5, 2, w * 0.85, h * 0.35, Color{0.85, 0.82, 0.78}, 1);
  canvas.FillRect(w * 0.5 - 1, h * 0.2, 2, h * 0.8 - 2, Color{0.35, 0.25, 0.15}, 1);
  return canvas.ToImage();
}

Picture PaintMap(int w, int h) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  canvas.FillRect(0, 0, w, h, Color{0.40, 0.27, 0.12}, 1);
  for (int y = kMapFrame; y < h - kMapFrame; ++y) {
    for (int x = kMapFrame; x < w - kMapFrame; ++x) {
      const double land = Fractal(x / 140.0, y / 140.0, 4, 31);
      Color c = Parchment(x, y, 9);
      if (land > 0.55) c = Mix(c, Color{0.55, 0.62, 0.38}, SmoothStep(0.55, 0.62, land) * 0.6);
      if (land < 0.35) c = Mix(c, Color{0.45, 0.58, 0.70}, SmoothStep(0.35, 0.28, land) * 0.6);
      canvas.At(x, y) = c;
    }
  }
  // The paths between places that lead into each other, dotted and gently
  // bent; the places' pictures cover their ends.
  const auto spot = [w, h](const std::string& name) {
    for (const MapPlace& place : Tables().places)
      if (place.name == name) return MapSpot{place.x - (512 - w / 2), place.y - (384 - h / 2)};
    return MapSpot{0, 0};
  };
  const char* const ways[][2] = {{"intro_main", "intro_hall"},
                                 {"intro_main", "story_garden"},
                                 {"story_garden", "story_library"},
                                 {"story_library", "story_workshop"},
                                 {"story_workshop", "story_gate"}};
  for (const auto& way : ways) {
    const MapSpot from = spot(way[0]), to = spot(way[1]);
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (length < 1) continue;
    const int dots = static_cast<int>(length / 9);
    for (int i = 0; i <= dots; ++i) {
      const double t = static_cast<double>(i) / dots;
      const double bend = 18 * std::sin(t * 3.14159);
      const double x = from.x + dx * t - dy / length * bend, y = from.y + dy * t + dx / length * bend;
      canvas.FillDisc(x, y, 2.2, Color{0.45, 0.30, 0.15}, 0.8);
    }
  }
  return canvas.ToImage();
}

Picture PaintRing(int size, const Color& color, double width, double opacity) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
      const double edge = 1.0 - SmoothStep(width * 0.5, width * 0.5 + 1.5, std::abs(d - (c - width)));
      if (edge > 0) canvas.Blend(x, y, color, edge * opacity);
    }
  }
  return canvas.ToImage();
}

// A place's picture: out of doors green with trees, indoors grey with an
// arch, in a round view; its short name on a ribbon below.
Picture PaintPlace(const std::string& label, bool glade) {
  Canvas canvas(kPlaceWidth, kPlaceHeight);
  canvas.ClearTransparent();
  const int size = kPlaceView;
  const double c = size / 2.0;
  const double left = (kPlaceWidth - size) / 2.0;
  canvas.FillDisc(left + c, c, c - 1, Color{0.30, 0.20, 0.10}, 1);
  canvas.FillDisc(left + c, c, c - 5, glade ? Color{0.35, 0.58, 0.30} : Color{0.55, 0.55, 0.58}, 1);
  if (glade) {
    const double trees[][2] = {{0.35, 0.45}, {0.62, 0.38}, {0.5, 0.66}};
    for (const auto& tree : trees)
      canvas.FillDisc(left + size * tree[0], size * tree[1], size * 0.12, Color{0.15, 0.38, 0.15}, 1);
  } else {
    canvas.FillRect(left + size * 0.3, size * 0.35, size * 0.4, size * 0.4, Color{0.30, 0.28, 0.30}, 1);
    canvas.FillDisc(left + size * 0.5, size * 0.35, size * 0.2, Color{0.30, 0.28, 0.30}, 1);
    canvas.FillDisc(left + size * 0.5, size * 0.5, size * 0.06, Color{1.0, 0.8, 0.3}, 1);
  }
  // The ribbon: dark wood with a light rim, the name in cream.
  const int scale = 2;
  const int textWidth = LetteringWidth(label, scale) - scale;
  const int ribbonWidth = std::min(kPlaceWidth, textWidth + 16);
  const int ribbonLeft = (kPlaceWidth - ribbonWidth) / 2;
  canvas.FillRect(ribbonLeft, kRibbonTop, ribbonWidth, kRibbonHeight, Color{0.86, 0.74, 0.50}, 1);
  canvas.FillRect(ribbonLeft + 2, kRibbonTop + 2, ribbonWidth - 4, kRibbonHeight - 4, Color{0.30, 0.19, 0.10}, 1);
  const int textTop = kRibbonTop + (kRibbonHeight - 7 * scale) / 2;
  PaintLetteringOn(canvas, label, (kPlaceWidth - textWidth) / 2, textTop, scale, Color{0.98, 0.92, 0.74});
  return canvas.ToImage();
}

// The journal's "NEW" tag: cream letters on red.
Picture PaintNewTag(int w, int h) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  canvas.FillRect(0, 0, w, h, Color{0.95, 0.85, 0.65}, 1);
  canvas.FillRect(1, 1, w - 2, h - 2, Color{0.72, 0.12, 0.08}, 1);
  const int scale = 2;
  const int textWidth = LetteringWidth("NEW", scale) - scale;
  PaintLetteringOn(canvas, "NEW", (w - textWidth) / 2, (h - 7 * scale) / 2, scale, Color{0.99, 0.94, 0.80});
  return canvas.ToImage();
}

Picture PaintLock(int w, int h) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  canvas.FillDisc(w / 2.0, h * 0.35, w * 0.32, Color{0.25, 0.22, 0.20}, 1);
  canvas.FillRect(w * 0.12, h * 0.42, w * 0.76, h * 0.55, Color{0.65, 0.50, 0.20}, 1);
  canvas.FillDisc(w / 2.0, h * 0.65, w * 0.08, Color{0.15, 0.10, 0.05}, 1);
  return canvas.ToImage();
}

Picture PaintTaskMark(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double cx = size / 2.0 + kStarOffset, cy = size / 2.0 - kStarOffset;
  // A dark star a little bigger under the gold one, so it reads on the
  // view's green and grey alike.
  for (const auto& [r, color] :
       {std::pair{kStarRadius + 2, Color{0.30, 0.20, 0.10}}, std::pair{kStarRadius, Color{1.0, 0.82, 0.25}}}) {
    for (int i = 0; i < 5; ++i) {
      const double a = i * 2 * 3.14159265 / 5 - 3.14159265 / 2;
      const double b = a + 3.14159265 / 5;
      canvas.FillTriangle(cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), cx + r * 0.4 * std::cos(b),
                          cy + r * 0.4 * std::sin(b), color, 1);
      canvas.FillTriangle(cx, cy, cx + r * std::cos(a), cy + r * std::sin(a),
                          cx + r * 0.4 * std::cos(a - 3.14159265 / 5), cy + r * 0.4 * std::sin(a - 3.14159265 / 5),
                          color, 1);
    }
  }
  return canvas.ToImage();
}

Picture PaintPin(int w, int h) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  canvas.FillTriangle(w * 0.2, h * 0.4, w * 0.8, h * 0.4, w * 0.5, h - 1, Color{0.7, 0.1, 0.1}, 1);
  canvas.FillDisc(w / 2.0, h * 0.35, w * 0.42, Color{0.8, 0.12, 0.1}, 1);
  canvas.FillDisc(w / 2.0, h * 0.35, w * 0.16, Color{1, 0.95, 0.9}, 1);
  return canvas.ToImage();
}

Picture PaintPlain(const PlainPicture& picture) {
  const std::string file = picture.file;
  if (file == kBook.file) return PaintBook(picture.w, picture.h);
  if (file == kDust.file) return PaintDust(picture.w, picture.h);
  if (file == kPen.file) return PaintPen(picture.w, picture.h);
  if (file == kNewTag.file) return PaintNewTag(picture.w, picture.h);
  if (file == kMap.file) return PaintMap(picture.w, picture.h);
  if (file == kZone.file) return PaintRing(picture.w, Color{1.0, 0.92, 0.6}, 5, 0.55);
  if (file == kPopup.file) return PaintRing(picture.w, Color{1.0, 0.8, 0.3}, 8, 0.9);
  if (file == kLock.file) return PaintLock(picture.w, picture.h);
  if (file == kTask.file) return PaintTaskMark(picture.w);
  if (file == kPlayer.file) return PaintPin(picture.w, picture.h);
  return PaintDialogPanel(picture.w, picture.h);
}

}  // namespace

std::string GameScreenButtons() {
  return Button("btnMap", ButtonOf("IMAGE_BTN_MAP"), 660, 26) +
         Button("btnBook", ButtonOf("IMAGE_BTN_JOURNAL"), 806, 26) +
         Button("btnBookNewPage", ButtonOf("IMAGE_BTN_JOURNAL_NEW"), 806, 26, " _bShow=\"0\"") +
         Button("btnMenu", ButtonOf("IMAGE_BTN_MENU"), 952, 26);
}

std::string GameDialogRoots() { return PauseMenuRoot() + BookRoot() + MapRoot(); }

std::string PageAction(const std::string& id, const std::string& page, const std::string& phase, int number, int x,
                       int y) {
  char still[200];
  std::snprintf(still, sizeof still, "<animation id=\"still\"><key frame=\"0\" position=\"%d;%d\"/></animation>", x, y);
  return "<object type=\"add_page\" id=\"" + id + "\" _sObjName=\"" + page + "\" _sPhaseName=\"" + phase +
         "\" _sDiary=\"" + std::to_string(number) + "\" _showDust=\"0\">" + still + "</object>";
}

std::string GameDialogsResourceRows() {
  std::string s;
  for (const ButtonPicture& button : kButtons) {
    s += "    <Image id=\"" + std::string(button.image) + "\" path=\"images\\interface\\" + button.file +
         "\" cols=\"4\" preload=\"1\"/>\n";
  }
  for (const PlainPicture& picture : kPlainPictures) {
    s += "    <Image id=\"" + std::string(picture.image) + "\" path=\"images\\interface\\" + picture.file +
         "\" preload=\"1\"/>\n";
  }
  for (const MapPlace& place : Tables().places) {
    s += "    <Image id=\"" + PlaceImage(place) + "\" path=\"images\\interface\\" + PlaceFile(place) +
         "\" preload=\"1\"/>\n";
  }
  return s;
}

std::string GameDialogsTextRows() {
  std::string s = "PAUSE_TITLE;Paused\n";
  for (const MapPlace& place : Tables().places) s += place.fullName + ";" + place.fullNameText + "\n";
  for (const JournalPageContent& page : Tables().pages) {
    for (const JournalPhase& phase : page.phases) s += "J_" + phase.id + ";" + phase.text + "\n";
  }
  return s;
}

bool WriteGameDialogsPictures(const std::string& loose) {
  bool ok = true;
  const auto png = [&ok](const std::string& path, const Picture& picture) {
    if (picture && ImageLib::WritePngFile(path, *picture)) return;
    std::fprintf(stderr, "makedemo: cannot write %s\n", path.c_str());
    ok = false;
  };
  std::error_code ignored;
  std::filesystem::create_directories(loose + "images/interface", ignored);
  const std::string folder = loose + "images/interface/";
  for (const ButtonPicture& button : kButtons) png(folder + button.file, PaintButtonStrip(button.label, button.w, button.h));
  for (const PlainPicture& picture : kPlainPictures) png(folder + picture.file, PaintPlain(picture));
  for (const MapPlace& place : Tables().places) png(folder + PlaceFile(place), PaintPlace(place.label, place.outdoors));
  return ok;
}

}  // namespace demo
