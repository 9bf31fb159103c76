// The hub's gallery and doors, and the writing of every room's files.

#include "tools/makedemo/rooms/Hub.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "frontend/loading/GameSoundIds.h"
#include "tools/makedemo/Canvas.h"
#include "tools/makedemo/FileWriters.h"
#include "tools/makedemo/GameData.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/PixelGlyphs.h"
#include "tools/makedemo/rooms/Room.h"
#include "tools/makedemo/rooms/RoomList.h"
#include "tools/makedemo/rooms/RoomRules.h"
#include "tools/makedemo/story/Story.h"
#include "tools/makedemo/story/StoryLife.h"
#include "tools/makedemo/WideScene.h"

namespace demo {

namespace {

constexpr const char* kHub = "mg_hub";
// Door slots: ten to a row, five rows; slot 0 leads back to the hall.
constexpr int kColumns = 10;
// Door size in scene pixels, the plaque included. SlotX and SlotY step by 101 and 122, which
// leaves 5 pixels between neighbours and 10 between rows; a larger door needs larger steps.
constexpr int kDoorW = 96;
constexpr int kDoorH = 112;
constexpr int kSealSize = 30;

// The slot's centre, not its corner. Slot 23 is column 3 of row 2 and lies at 359, 348. The layout
// holds slots 0 to 49; the last column's doors end at x = 1013.
int SlotX(int slot) { return 56 + 101 * (slot % kColumns); }
int SlotY(int slot) { return 104 + 122 * (slot / kColumns); }

// Three cosines about a third of a turn apart walk round the colour wheel, so h and h + 1 give the
// same hue. Mixing in more than half brown keeps every result looking like stained wood.
Color Hue(double h) {
  const double r = 0.5 + 0.5 * std::cos(6.2831853 * (h + 0.0));
  const double g = 0.5 + 0.5 * std::cos(6.2831853 * (h + 0.33));
  const double b = 0.5 + 0.5 * std::cos(6.2831853 * (h + 0.67));
  return Mix(Color{r, g, b}, Color{0.45, 0.32, 0.20}, 0.55);
}

// An arched wooden door in a stone frame over the width, its plaque below
// with the title; alpha around the arch.
Picture PaintDoor(int width, int height, int plaque, const std::string& title, const Color& wood) {
  // The plaque is a height in pixels taken from the bottom of the picture. With 0 the door fills
  // the whole height and the title is not drawn.
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  const double w = width, h = height - plaque;
  const double cx = w / 2, archY = w / 2;
  for (int y = 0; y < static_cast<int>(h); ++y) {
    for (int x = 0; x < width; ++x) {
      const double dx = (x + 0.5 - cx) / (w / 2), dy = (y + 0.5 - archY) / (w / 2);
      // The arch is a half circle as wide as the door. Above its centre r is the distance from
      // that centre, below it only the sideways distance, so the curve runs on into straight sides
      // and r = 1 is the outline all the way round.
      const double r = dy < 0 ? std::hypot(dx, dy) : std::fabs(dx);
      if (r > 1) continue;
      const double grain = Fractal(x / 3.0, y / 14.0, 3, 211);
      Color c;
      // The stone frame is the outer 16 percent of the radius, nearly 8 pixels on a door 96 wide.
      if (r > 0.84) {
        c = Scale(Color{0.62, 0.58, 0.52}, 0.7 + 0.5 * Fractal(x / 4.0, y / 4.0, 3, 213));
      } else {
        // Distance from the middle of a plank, 0 there and 0.5 at a seam; there are four planks to
        // the width. At 96 wide the seams fall at x = 8, 32, 56 and 80, and the darkening reaches
        // about 1.4 pixels to either side.
        const double plank = std::fabs(std::fmod(x + 1000.0, w / 4) / (w / 4) - 0.5);
        c = Scale(wood, 0.65 + 0.6 * grain);
        c = Mix(c, Color{0.10, 0.07, 0.05}, 0.7 * SmoothStep(0.44, 0.5, plank));
      }
      // (1 - r) * w / 2 is the distance to the outline in pixels, so alpha rises from 0 to 1 over
      // the outermost pixel and the arch has no jagged edge.
      canvas.Blend(x, y, c, Clamp01((1 - r) * w * 0.5));
    }
  }
  canvas.FillDisc(cx + w * 0.28, h * 0.62, w * 0.05, Color{0.90, 0.75, 0.35}, 1);
  if (plaque > 0) {
    canvas.FillRect(2, h + 2, w - 4, plaque - 4, Color{0.20, 0.15, 0.10}, 0.9);
    // Every title in the same letters: a long one closes up its spacing
    // rather than shrinking (DoorTitleFits says which fit).
    constexpr double pixel = 2;
    // A step is one letter plus its gap. The gap is 2 pixels normally and 1 when the title would
    // come within 4 pixels of either side.
    const double step = GlyphTextWidth(title, pixel) > w - 8 ? (kGlyphColumns + 0.5) * pixel : (kGlyphColumns + 1) * pixel;
    // The last letter has no gap after it, so one gap is taken off to centre the text exactly.
    // This width is the text's and hides the door's within the block.
    const double width = step * static_cast<double>(title.size()) - (step - kGlyphColumns * pixel);
    const double tx = std::floor((w - width) / 2);
    // Letters are drawn one at a time because the step may be tighter than the spacing of a whole
    // string. Positions are rounded down to whole pixels to keep the letters sharp.
    for (size_t i = 0; i < title.size(); ++i)
      DrawGlyphText(canvas, title.substr(i, 1), std::floor(tx + step * static_cast<double>(i)),
                    h + std::floor((plaque - 7 * pixel) / 2), pixel, Color{0.95, 0.82, 0.45});
  }
  return canvas.ToImage();
}

// The gallery: a long wall of dark green cloth above wood panelling, a
// polished floor, warm light from above.
WidePicture PaintGallery() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      // The light is strongest at y = 300 and sinks towards 0.55 above and below. Across, it
      // swings once per 1024 pixels, so at that height it is 1.15 at the plan's edges and 0.91 in
      // its middle.
      const double light = 0.55 + 0.6 * std::exp(-std::fabs(y - 300.0) / 380) * (0.8 + 0.2 * std::cos(x / 1024.0 * 6.28));
      const double grain = Fractal(x / 7.0, y / 7.0, 4, 221);
      Color c;
      if (y < 640) {
        c = Scale(Mix(Color{0.16, 0.28, 0.22}, Color{0.22, 0.36, 0.28}, Fractal(x / 60.0, y / 60.0, 3, 223)),
                  0.8 + 0.35 * grain);
        // Gilded rails between the rows of doors.
        for (int row = 0; row < 5; ++row) {
          // Each rail lies 6 pixels under a row of doors: y = 166, 288, 410 and 532. The fifth
          // would be at 654, which is floor, so this branch never draws it.
          const double rail = 104 + 122 * row + kDoorH / 2 + 6;
          c = Mix(c, Color{0.72, 0.58, 0.30}, Clamp01(1.5 - std::fabs(y - rail)) * 0.9);
        }
      } else {
        const double d = (y - 640) / 128.0;
        c = Scale(Mix(Color{0.42, 0.28, 0.18}, Color{0.25, 0.16, 0.10}, d), 0.7 + 0.5 * Fractal(x / 40.0, y / 3.0, 3, 227));
      }
      canvas.At(x, y) = Scale(c, std::min(1.25, light));
    }
  }
  return SplitWide(canvas);
}

// A gold seal with a tick: the door's puzzle is solved.
Picture PaintSolvedSeal(int size) {
  // Everything is a fraction of the size and painted from the bottom up: dark rim, gold face,
  // highlight, then the tick, which has to come last to stay on top.
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  canvas.FillDisc(c, c, size * 0.48, Color{0.30, 0.20, 0.06}, 0.9);
  canvas.FillDisc(c, c, size * 0.42, Color{0.93, 0.76, 0.30}, 1);
  canvas.FillDisc(c - size * 0.08, c - size * 0.08, size * 0.22, Color{1.0, 0.90, 0.55}, 0.5);
  // The tick: a short stroke down, a long one up, of overlapping dots.
  const auto stroke = [&](double x0, double y0, double x1, double y1) {
    // At 30 pixels the long stroke's dots are about 0.6 apart with a radius of 2.1, so they merge
    // into a solid line.
    for (int i = 0; i <= 24; ++i) {
      const double t = i / 24.0;
      canvas.FillDisc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, size * 0.07, Color{0.22, 0.40, 0.12}, 1);
    }
  };
  stroke(size * 0.28, size * 0.52, size * 0.44, size * 0.68);
  // Starts exactly where the short stroke ended, so the corner of the tick has no gap.
  stroke(size * 0.44, size * 0.68, size * 0.74, size * 0.32);
  return canvas.ToImage();
}

// A curved arrow pointing back, on a dark disc.
Picture PaintBackArrow(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  canvas.FillDisc(c, c, size * 0.47, Color{0.18, 0.12, 0.08}, 0.9);
  canvas.FillDisc(c, c, size * 0.40, Color{0.52, 0.40, 0.24}, 1);
  canvas.FillTriangle(size * 0.20, c, size * 0.50, size * 0.22, size * 0.50, size * 0.78, Color{0.98, 0.90, 0.65}, 1);
  // The shaft starts at 0.48 while the head ends at 0.50; the small overlap hides the seam between
  // them.
  canvas.FillRect(size * 0.48, size * 0.40, size * 0.32, size * 0.20, Color{0.98, 0.90, 0.65}, 1);
  return canvas.ToImage();
}

// A bright rising arpeggio with a last chord: the sound of a won game.
std::vector<int16_t> WinFanfare() {
  // C, E and G enter 0.10 apart, then the C an octave above the first sounds together with a
  // second E at 0.30.
  return Sequence({{0.00, RingingNote(523.25, 0.5, 4)},
                   {0.10, RingingNote(659.25, 0.5, 4)},
                   {0.20, RingingNote(783.99, 0.5, 4)},
                   {0.30, RingingNote(1046.50, 0.9, 3)},
                   {0.30, RingingNote(659.25, 0.9, 3)}});
}

// Makes a door-sized object whose click child changes the location. The id is reused with go_ and
// enter_ in front, so it has to be unique in the scene; to_intro_hall gives go_to_intro_hall and
// enter_to_intro_hall. The strings go into the XML unescaped and must hold no quotes or angle
// brackets.
std::string Exit(const std::string& id, const std::string& texture, const std::string& location, int x, int y) {
  return "  <object type=\"gameObject\" id=\"" + id + "\" texture=\"" + texture + "\">" + RoomStill(x, y, kDoorW, kDoorH) +
         "\n   <childs>\n    <object type=\"on_click\" id=\"go_" + id + "\">\n     <childs><object type=\"change_location\" id=\"enter_" +
         id + "\" _sLocationName=\"" + location + "." + location + "\"/></childs>\n    </object>\n   </childs>\n  </object>\n";
}

// A door's seal, hidden until the gallery's script finds its puzzle counted:
// over the arch's upper right, where it covers neither the title nor the
// handle.
std::string Seal(const std::string& location, int slot) {
  // Half a door less half a seal puts the seal flush with the corner of the door's box. For slot
  // 1, centred at 157, 104, the seal's centre is 190, 63.
  return "  <object type=\"sprite\" id=\"solved_" + location + "\" texture=\"IMAGE_MG_HUB_SOLVED\" _bShow=\"0\">" +
         RoomStill(SlotX(slot) + kDoorW / 2 - kSealSize / 2, SlotY(slot) - kDoorH / 2 + kSealSize / 2, kSealSize, kSealSize) +
         "</object>\n";
}

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The name's ending picks the format, and only a lower-case .jpg counts. JPEG has no alpha, so a
// picture with transparent parts needs another ending. A null picture counts as a failed write.
bool WritePicture(const std::string& path, const Picture& picture) {
  if (!picture) return false;
  return path.ends_with(".jpg") ? ImageLib::WriteJpegFile(path, *picture) : ImageLib::WritePngFile(path, *picture);
}

// A sound without samples is treated as a failure rather than written as an empty file.
bool WriteSound(const std::string& path, const std::vector<int16_t>& samples) {
  return !samples.empty() && WriteBytes(path, EncodeWav16(samples, kRoomSoundRate));
}

// Only ever clears the flag, so one failure stays recorded while the writing goes on and names
// every file that could not be written.
void Report(bool ok, const std::string& path, bool* allOk) {
  if (ok) return;
  std::fprintf(stderr, "makedemo: cannot write %s\n", path.c_str());
  *allOk = false;
}

}  // namespace

// A plaque height of 0 leaves out the title and lets the arch take the door's full height in the
// hall.
Picture PaintHallDoorToHub() {
  return PaintDoor(place::kDoorToHub.w, place::kDoorToHub.h, 0, std::string(), Color{0.38, 0.22, 0.12});
}

// Prepares all rooms first, then writes the hub and each room while collecting the resource XML,
// and hands the collected text over at the end. The loose path must end in a separator, as folder
// names are appended directly. A failure makes the result false but does not stop the run, and
// texts is filled in either way.
bool WriteMiniGameRooms(const std::string& loose, RoomTexts* texts) {
  bool ok = true;
  std::vector<Room> rooms;
  for (RoomPainter paint : RoomPainters()) rooms.push_back(paint());
  // Every puzzle counts its first win or skip towards the story's gate.
  std::vector<std::string> puzzles;
  // Each step works on the scene the one before it left, so the order counts. All rooms must pass
  // through here before the hub is built, since the seals and the hub's script need the full list
  // of puzzles.
  for (Room& room : rooms) {
    std::string why;
    // A room whose panel cannot be added is reported and still goes through the remaining steps,
    // so its files are written although the run ends as failed.
    if (!AddQuestionPanel(room, &why)) {
      std::fprintf(stderr, "makedemo: %s\n", why.c_str());
      ok = false;
    }
    KeepSolvedBoard(room);
    room.scene = story::WithLife(room.location, room.scene);
    // Only rooms in which the win could be marked enter the list. The same list gives the puzzle
    // count, the seals and the hub script's input, which keeps the three in step.
    if (story::MarkPuzzleWin(room.location, &room.scene)) puzzles.push_back(room.location);
  }
  texts->puzzleRooms = static_cast<int>(puzzles.size());

  // The hub: gallery, back arrow, the door to the hall and one per room.
  std::error_code ignored;
  // Errors are not looked at here: a folder that could not be made shows up as failed writes,
  // which Report names.
  std::filesystem::create_directories(loose + "images/" + kHub, ignored);
  std::filesystem::create_directories(loose + "sounds/" + kHub, ignored);
  const std::string hubImages = loose + "images/" + kHub + "/";
  WidePicture gallery = PaintGallery();
  Report(WritePicture(hubImages + "gallery.jpg", gallery.play), hubImages + "gallery.jpg", &ok);
  Report(WritePicture(hubImages + SidesFile("gallery.jpg"), gallery.sides), hubImages + SidesFile("gallery.jpg"), &ok);
  Report(WritePicture(hubImages + "back.png", PaintBackArrow(72)), hubImages + "back.png", &ok);
  Report(WritePicture(hubImages + "solved.png", PaintSolvedSeal(kSealSize)), hubImages + "solved.png", &ok);
  Report(WriteSound(loose + "sounds/mg_hub/win.wav", WinFanfare()), "sounds/mg_hub/win.wav", &ok);
  // The group is left open, because the loop below adds an image for every door; its closing tag
  // follows after the loop.
  std::string hubGroup = "  <Resources id=\"mg_hub\">\n    <Image id=\"IMAGE_MG_HUB\" path=\"images\\mg_hub\\gallery.jpg\"/>\n"
                         "    <Image id=\"IMAGE_MG_HUB_SIDES\" path=\"images\\mg_hub\\gallery_sides.jpg\"/>\n"
                         "    <Image id=\"IMAGE_MG_HUB_SOLVED\" path=\"images\\mg_hub\\solved.png\"/>\n";
  std::string doors = Exit("to_intro_hall", "IMAGE_MG_HUB_DOOR_HALL", "intro_hall", SlotX(0), SlotY(0));
  // Of the 112 pixels, 18 go to the plaque: letters 7 dots high at 2 pixels each take 14, leaving
  // 2 above and 2 below. The arch gets the other 94.
  Report(WritePicture(hubImages + "door_hall.png", PaintDoor(kDoorW, kDoorH, 18, "HALL", Color{0.38, 0.22, 0.12})),
         hubImages + "door_hall.png", &ok);
  hubGroup += "    <Image id=\"IMAGE_MG_HUB_DOOR_HALL\" path=\"images\\mg_hub\\door_hall.png\"/>\n";
  std::map<std::string, std::string> bound;
  std::string others;
  // A sound the game binds by its table is pointed at the room's file;
  // any other is declared on its own.
  const auto declare = [&](const std::string& location, const std::string& id, const std::string& file) {
    const std::string fullId = "SOUND_" + id;
    // The table holds C strings; comparing them with a std::string compares the text, not the
    // pointers.
    const bool inTable = std::any_of(std::begin(Orvo::kGameSoundIds), std::end(Orvo::kGameSoundIds),
                                     [&](const char* known) { return fullId == known; });
    if (inTable) {
      // One file per id: a later declaration of the same id replaces the earlier one. Neither
      // branch adds the .wav ending that the file on disk has.
      bound[fullId] = location + "\\" + file;
    } else {
      others += "    <Sound id=\"" + fullId + "\" path=\"sounds\\" + location + "\\" + file + "\"/>\n";
    }
  };
  // Declared ahead of the rooms' sounds, so if this id is in the table, a room that brings its own
  // takes its place.
  declare(kHub, "WINMINIGAME", "win");
  std::string groups;

  int slot = 0;
  for (size_t i = 0; i < rooms.size(); ++i) {
    const Room& room = rooms[i];
    // Slots advance only for rooms with a door, and before use, so the first such room gets slot 1
    // and slot 0 stays with the hall. The order of RoomPainters thus decides where each door
    // hangs.
    if (room.hasDoor) {
      ++slot;
      // The door's plaque holds eight letters at the gallery's one size.
      if (room.title.size() > 8) {
        std::fprintf(stderr, "makedemo: the door title \"%s\" is longer than 8 letters\n", room.title.c_str());
        ok = false;
      }
      const std::string doorId = "IMAGE_MG_HUB_DOOR_" + Upper(room.location);
      const std::string doorFile = "door_" + room.location + ".png";
      // The hue follows the room's place in the list, doorless rooms included. Steps of 0.13 keep
      // neighbours apart: 0.05, 0.18, 0.31 and so on, passing a full turn at the ninth room with
      // 1.09.
      Report(WritePicture(hubImages + doorFile, PaintDoor(kDoorW, kDoorH, 18, room.title, Hue(i * 0.13 + 0.05))),
             hubImages + doorFile, &ok);
      hubGroup += "    <Image id=\"" + doorId + "\" path=\"images\\mg_hub\\" + doorFile + "\"/>\n";
      doors += Exit("to_" + room.location, doorId, room.location, SlotX(slot), SlotY(slot));
      // A door whose room is not among the counted puzzles gets no seal.
      if (std::find(puzzles.begin(), puzzles.end(), room.location) != puzzles.end()) doors += Seal(room.location, slot);
    }

    // From here on the work is done for rooms without a door as well; they still need their
    // pictures, sounds and scene.
    const std::string images = loose + "images/" + room.location + "/";
    const std::string sounds = loose + "sounds/" + room.location + "/";
    std::filesystem::create_directories(images, ignored);
    std::filesystem::create_directories(sounds, ignored);
    groups += "  <Resources id=\"" + room.location + "\">\n";
    for (const RoomPicture& picture : room.pictures) {
      Report(WritePicture(images + picture.file, picture.picture), images + picture.file, &ok);
      // The grid attributes are written only when there is more than one column or row, so a plain
      // picture carries neither.
      std::string cells = picture.cols > 1 ? " cols=\"" + std::to_string(picture.cols) + "\"" : std::string();
      if (picture.rows > 1) cells += " rows=\"" + std::to_string(picture.rows) + "\"";
      groups += "    <Image id=\"" + picture.id + "\" path=\"images\\" + room.location + "\\" + picture.file + "\"" + cells + "/>\n";
    }
    // Every room's group names the back arrow under the same id and the one file in the hub's
    // folder, so it is painted once.
    groups += "    <Image id=\"IMAGE_MG_BACK\" path=\"images\\mg_hub\\back.png\"/>\n  </Resources>\n";
    for (const RoomSound& sound : room.sounds) {
      Report(WriteSound(sounds + sound.file + ".wav", sound.samples), sounds + sound.file + ".wav", &ok);
      declare(room.location, sound.id, sound.file);
    }
    // The scene is widened only as it is written, after the panel, the life and the win marking
    // have been worked into it.
    Report(WriteText(loose + "data/" + room.location + ".xml", WidenScene(room.scene)), "data/" + room.location + ".xml", &ok);
    // Rows are added to what texts already holds, whereas the other fields set here are replaced.
    for (const auto& [key, text] : room.texts) texts->textRows += key + ";" + text + "\n";
  }
  hubGroup += "  </Resources>\n";

  // The background comes first, then the script, then the doors and seals. The script gets the
  // same puzzle list that decided which doors have a seal.
  const std::string hubScene = "<body resource_group_id=\"mg_hub\" scene_size=\"1024,768\">\n<object id=\"mg_hub\">\n <childs>\n"
                               "  <object type=\"sprite\" id=\"background\" texture=\"IMAGE_MG_HUB\">" +
                               RoomStill(512, 384, 1024, 768) + "</object>\n" + story::HubScript(puzzles) + doors +
                               " </childs>\n</object>\n</body>\n";
  Report(WriteText(loose + "data/mg_hub.xml", WidenScene(hubScene)), "data/mg_hub.xml", &ok);
  texts->resourceGroups = hubGroup + groups;
  texts->boundSoundFiles = bound;
  // With no sounds outside the table the text stays empty, so no SetDefaults element is left
  // standing alone.
  texts->otherSounds = others.empty() ? std::string()
                                      : "    <SetDefaults path=\"\" idprefix=\"\"/>\n" + others;
  return ok;
}

}  // namespace demo
