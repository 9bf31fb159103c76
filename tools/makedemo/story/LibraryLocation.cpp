// The library ("story_library"): shelves of books, a reading desk and the
// clutter of a scholar. Two searches: four ivory quills, all alike
// (INT_I_SPY_IDENT, phase "p1"), then three pairs (INT_I_SPY_DOUBLE, phase
// "p2"): a thing glows when clicked and flies off with its partner. Then
// the stair down to the workshop shows.

#include <cmath>

#include "tools/makedemo/Noise.h"
#include "tools/makedemo/story/StoryLocations.h"
#include "tools/makedemo/story/StoryPictures.h"
#include "tools/makedemo/story/StoryPlaces.h"

namespace demo::story {

namespace {

// Puts the library together as one StoryLocation: pictures, scene markup, texts, tasks, journal
// pages and map entry. LibraryLocation calls the painters only when pictures are wanted, while the
// markup names those pictures by id either way. In the running scene two win variables hold the
// progress: the entry script reads them to choose the search mode, and the two win handlers move
// the mode on. The same ids recur as plain strings in the handlers, texts, tasks and journal, so
// renaming one means renaming it in each of them.
constexpr const char* kName = "story_library";

const Color kIvory{0.86, 0.82, 0.70};
// The four rows share one image id, so a single painted picture serves them all; only the object
// id and the place differ.
const Thing kQuills[] = {
    {"library_quill0", "IMAGE_LIBRARY_QUILL", Item::kQuill, kIvory, place::kLibraryQuill0, 0},
    {"library_quill1", "IMAGE_LIBRARY_QUILL", Item::kQuill, kIvory, place::kLibraryQuill1, 0},
    {"library_quill2", "IMAGE_LIBRARY_QUILL", Item::kQuill, kIvory, place::kLibraryQuill2, 0},
    {"library_quill3", "IMAGE_LIBRARY_QUILL", Item::kQuill, kIvory, place::kLibraryQuill3, 0},
};
// Partners stand next to each other: the pairs mode pairs neighbours.
const Thing kPairs[] = {
    {"library_candle_a", "IMAGE_LIBRARY_CANDLE", Item::kCandle, {0.60, 0.50, 0.34}, place::kLibraryCandleA, 0},
    {"library_candle_b", "IMAGE_LIBRARY_CANDLE", Item::kCandle, {0.60, 0.50, 0.34}, place::kLibraryCandleB, 0},
    {"library_die_a", "IMAGE_LIBRARY_DIE", Item::kDie, {0.84, 0.78, 0.64}, place::kLibraryDieA, 0},
    {"library_die_b", "IMAGE_LIBRARY_DIE", Item::kDie, {0.84, 0.78, 0.64}, place::kLibraryDieB, 0},
    {"library_glove_a", "IMAGE_LIBRARY_GLOVE", Item::kGlove, {0.46, 0.30, 0.18}, place::kLibraryGloveA, 0},
    {"library_glove_b", "IMAGE_LIBRARY_GLOVE", Item::kGlove, {0.46, 0.30, 0.18}, place::kLibraryGloveB, 0},
};

const Item kClutterItems[] = {Item::kBook, Item::kBook, Item::kFeather, Item::kCoin};
// The book spines draw on the first six tints only (Next() % 6); the pale seventh is left to the
// clutter.
const Color kClutterTints[] = {{0.46, 0.18, 0.14}, {0.20, 0.30, 0.42}, {0.30, 0.40, 0.22}, {0.50, 0.36, 0.20},
                               {0.58, 0.50, 0.36}, {0.44, 0.30, 0.18}, {0.78, 0.70, 0.52}};

// Paints in layers whose order matters: walls and floor over the full width, the strip's share of
// the stair shade, then, clipped to the play area, spines, clutter and the rest of the shade. The
// generator starts from a constant and is shared by all the spines, so one more or one fewer draw
// changes every book after it.
WidePicture PaintLibrary() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      // The noise is stretched ten times longer down than across, which gives upright wood grain;
      // the floor below reverses this for lying planks.
      const double grain = Fractal(x / 4.0, y / 40.0, 3, 1001);
      Color c = Scale(Color{0.30, 0.19, 0.11}, 0.7 + 0.5 * grain);
      // Shelf boards every 150 pixels, darker backs between them.
      const double board = std::fmod(y - 40 + 1500.0, 150.0);
      // Boards are 14 pixels thick with their tops at y = 40, 190, 340 and 490. The added 1500 is
      // a multiple of 150 that keeps the dividend positive above the first board: y = 0 gives
      // 1460, remainder 110, so a dark back.
      if (board < 14) c = Scale(Color{0.44, 0.30, 0.16}, 0.8 + 0.4 * grain);
      // The floor is chosen last and so covers the board that would start at y = 640.
      if (y > 620) c = Mix(Color{0.24, 0.16, 0.10}, Color{0.36, 0.24, 0.14}, Fractal(x / 30.0, y / 6.0, 3, 1003));
      canvas.At(x, y) = c;
    }
  }
  // The shade of the stair down in the right corner, under the trapdoor: soft
  // on every side, so no edge of it stops short in the right strip, where it
  // fades out; the panel hides its foot. The strip's part goes on now, the
  // play area's over the books and clutter.
  const auto stairShade = [&canvas](int fromX, int toX) {
    // The ramps multiply, so the full 0.7 is reached only from y = 576 and x = 936 up to the play
    // area's right edge. Starting at y = 536 and x = 896 loses nothing, as the ramps are zero
    // there.
    for (int y = 536; y < 768; ++y)
      for (int x = fromX; x < toX; ++x)
        canvas.Blend(x, y, Color{0.05, 0.03, 0.02},
                     0.7 * SmoothStep(536, 576, y) * SmoothStep(896, 936, x) * SmoothStep(kPlayWidth + 96, kPlayWidth, x));
  };
  // The two calls meet at kPlayWidth without overlapping; a pixel blended twice would come out
  // darker and show as a seam.
  stairShade(kPlayWidth, canvas.Right());
  ClipToPlayArea(canvas);
  // Book spines standing on every shelf.
  Random random(1005);
  // The spines stand at y = 190, 340, 490 and 640. Between two boards 136 pixels are free and the
  // tallest book is 128, so at least 8 remain above it.
  for (int shelf = 0; shelf < 4; ++shelf) {
    const double floor = 40 + 150 * (shelf + 1);
    for (double x = 80; x < 1000;) {
      const double w = random.Range(12, 26), h = random.Range(70, 128);
      const Color tint = Vary(kClutterTints[random.Next() % 6], 0.05, random);
      canvas.FillRect(x, floor - h, w - 2, h, tint, 1);
      // A lighter band, inset 2 pixels on both sides of the spine. The narrowest book, 12 wide,
      // still leaves it 6.
      canvas.FillRect(x + 2, floor - h + 10, w - 6, 4, Scale(tint, 1.6), 0.8);
      // The spine was drawn 2 pixels narrower than w, so neighbours stay apart even when the
      // random gap is 0.
      x += w + random.Range(0, 8);
      if (random.Next() % 9 == 0) x += 40;
    }
  }
  // 4 and 7 are the lengths of the two arrays and must change with them.
  const Clutter clutter{kClutterItems, 4, kClutterTints, 7};
  ScatterClutter(canvas, clutter, 160, 60, 80, 1000, 660, 34, 1007);
  stairShade(896, kPlayWidth);
  return SplitWide(canvas);
}

// The half sizes less one keep a pixel of margin: 52 by 40 gives a centre of 26, 20 and half sizes
// of 25 and 19.
Picture PaintBookCover(int w, int h) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  DrawItem(Pen{canvas, w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1, 0.15}, Item::kBook, Color{0.46, 0.18, 0.14});
  return canvas.ToImage();
}

Picture PaintTrapdoor(int w, int h) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  canvas.FillRect(0, 0, w, h, Color{0.22, 0.14, 0.08}, 1);
  canvas.FillRect(6, 6, w - 12, h - 12, Color{0.04, 0.03, 0.02}, 1);
  // The steps have a fixed pitch, at y = 16, 42, 68 and 94, and do not scale with h. The last ends
  // at 102, so the dark opening inside the 6 pixel frame holds them all from a height of 108.
  for (int i = 0; i < 4; ++i) canvas.FillRect(10, 16 + i * 26, w - 20, 8, Color{0.30, 0.22, 0.14}, 1);
  return canvas.ToImage();
}

}  // namespace

StoryLocation LibraryLocation(const StoryOptions& options) {
  StoryLocation l;
  l.name = kName;
  if (options.paint) {
    AddBackground(l.pictures, "IMAGE_LIBRARY", "library.jpg", PaintLibrary());
    l.pictures.push_back({"IMAGE_LIBRARY_QUILL", "quill.png", PaintItem(Item::kQuill, 30, 60, kIvory)});
    // Indices 0, 2 and 4 are the first of each pair, whose partner shares its picture. Inserting
    // or reordering pairs shifts them.
    l.pictures.push_back({"IMAGE_LIBRARY_CANDLE", "candle.png", PaintItem(Item::kCandle, 28, 64, kPairs[0].tint)});
    l.pictures.push_back({"IMAGE_LIBRARY_DIE", "die.png", PaintItem(Item::kDie, 34, 34, kPairs[2].tint, 0.2)});
    l.pictures.push_back({"IMAGE_LIBRARY_GLOVE", "glove.png", PaintItem(Item::kGlove, 46, 50, kPairs[4].tint)});
    l.pictures.push_back({"IMAGE_LIBRARY_BOOK", "book.png", PaintBookCover(52, 40)});
    l.pictures.push_back({"IMAGE_LIBRARY_STAIR", "stair.png", PaintTrapdoor(place::kLibraryToWorkshop.w, place::kLibraryToWorkshop.h)});
  }
  // The names join location and phase, as in story_library_ISPY_WIN_p1. The script below only
  // tests these variables and never sets them.
  const std::string p1Won = std::string(kName) + "_ISPY_WIN_p1", p2Won = std::string(kName) + "_ISPY_WIN_p2";
  std::string things;
  for (const Thing& t : kQuills) things += FoundByClick(t.id, t.image, "p1", t.place, " _iSpyIndex=\"0\"");
  for (const Thing& t : kPairs) things += FoundByClick(t.id, t.image, "p2", t.place);
  // Books lying over an edge of some things.
  const Placement covers[] = {{place::kLibraryQuill1.x + 18, place::kLibraryQuill1.y + 22, 52, 40},
                              {place::kLibraryQuill3.x - 20, place::kLibraryQuill3.y - 26, 52, 40},
                              {place::kLibraryGloveB.x + 26, place::kLibraryGloveB.y + 16, 52, 40},
                              {place::kLibraryDieB.x - 34, place::kLibraryDieB.y + 18, 52, 40}};
  int i = 0;
  // The books follow the things in the markup because they are to lie over them. Places are
  // centres: the first book, 18 right of and 22 below its quill, spans 8 left to 44 right and 2 to
  // 42 below the quill's centre, leaving the upper part in view.
  for (const Placement& p : covers) things += Sprite("book" + std::to_string(i++), "IMAGE_LIBRARY_BOOK", p);
  // Every entry derives the mode from the win variables, so a return midway resumes the right
  // search. The test for pairs left sits inside the one for quills done because p2 is also 0 while
  // quills are missing; side by side, both modes would be set.
  const std::string scripts =
      "  <object type=\"script\" id=\"start\"><childs>\n"
      // The hero's lines (StoryLife) greet the first entry: no monolog
      // beside them.
      "   <object type=\"on_init\" id=\"on_first_enter\" _iEnterCount=\"1\"><childs>" +
      Page(kName, "library_title", 4, 512, 300) +
      Page(kName, "library_arrive", 4, 512, 300) +
      "</childs></object>\n"
      "   <object type=\"on_init\" id=\"on_enter\"><childs>" +
      CheckVar("quills_left", p1Won, "~", 0, SetMode("to_quills", "INT_I_SPY_IDENT", "p1", "C_LIBRARY_QUILLS")) +
      CheckVar("quills_done", p1Won, "~", 1, CheckVar("pairs_left", p2Won, "~", 0, SetMode("to_pairs", "INT_I_SPY_DOUBLE", "p2"))) +
      CheckVar("pairs_done", p2Won, "~", 1, SetMode("to_inventory", "INT_QUEST", "")) +
      "</childs></object>\n"
      "   <object type=\"on_win_mini_game\" id=\"on_quills_found\" _sInterfacePhase=\"p1\" _sTask=\"story_library_quills\"><childs>" +
      SetMode("quills_to_pairs", "INT_I_SPY_DOUBLE", "p2") + Monolog("tell_pairs", "M_LIBRARY_PAIRS") +
      Page(kName, "library_quills", 4, 512, 300) +
      "</childs></object>\n"
      "   <object type=\"on_win_mini_game\" id=\"on_pairs_found\" _sInterfacePhase=\"p2\" _sTask=\"story_library_pairs\"><childs>" +
      SetMode("pairs_to_inventory", "INT_QUEST", "") + SetVisible("show_stair", "to_story_workshop", true) +
      Monolog("tell_stair", "M_LIBRARY_DONE") + Page(kName, "library_pairs", 4, 512, 300) +
      "</childs></object>\n  </childs></object>\n";
  // The stair's exit starts hidden; show_stair reveals it under the id to_story_workshop once the
  // pairs are found.
  l.scene = LocationScene(kName, "IMAGE_LIBRARY",
                          scripts + things + Exit("story_garden", place::kLibraryToGarden) +
                              Exit("story_workshop", place::kLibraryToWorkshop, "IMAGE_LIBRARY_STAIR", false));
  // WriteStory turns each entry into one line of key;text, so a text must not contain a line
  // break.
  l.texts = {{"T_STORY_LIBRARY_QUILLS", "Gather the scholar's four quills"},
             {"H_STORY_LIBRARY_QUILLS", "Four ivory quills, all alike, lie among the books."},
             {"T_STORY_LIBRARY_PAIRS", "Put the library's pairs together"},
             {"H_STORY_LIBRARY_PAIRS", "Click one thing, then its twin: candles, dice and gloves."},
             // The quills' only count (the pairs' mode counts at the panel's
             // right by itself): in the panel, where nothing else is.
             {"C_LIBRARY_QUILLS", "Quills left: %d"},
             {"M_LIBRARY_PAIRS", "Everything here seems to come in twos."},
             {"M_LIBRARY_DONE", "A trapdoor! Stairs lead down."}};
  // The win handlers name these ids in _sTask; the order here is the order of play.
  l.tasks =
      "      <task id=\"story_library_quills\" location_name=\"\" task_name=\"T_STORY_LIBRARY_QUILLS\" help_name=\"H_STORY_LIBRARY_QUILLS\" wait_task=\"\" type=\"sequence\" location_links=\"story_library\"/>\n"
      "      <task id=\"story_library_pairs\" location_name=\"\" task_name=\"T_STORY_LIBRARY_PAIRS\" help_name=\"H_STORY_LIBRARY_PAIRS\" wait_task=\"\" type=\"sequence\" location_links=\"story_library\"/>\n";
  // The keys are the ones the Page calls in the script ask for.
  l.journal = {{"library_title", "The Library"},
               {"library_arrive", "Shelves to the ceiling, and dust."},
               {"library_quills", "Four quills back in their pot."},
               {"library_pairs", "Candles, dice and gloves: paired."}};
  l.map = {772, 262, "map_library", "The Dusty Library", false, "Library"};
  return l;
}

}  // namespace demo::story
