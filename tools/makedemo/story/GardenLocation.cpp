// The garden ("story_garden"): an overgrown bed under a hedge, strewn with
// leaves and pebbles. Two searches: four things found by their icons
// (INT_I_SPY_PARE, phase "p1"), then five shown as masks (INT_I_SPY_MASK,
// phase "p2"); then the way on to the library opens.

#include <cmath>

#include "tools/makedemo/Noise.h"
#include "tools/makedemo/story/StoryLocations.h"
#include "tools/makedemo/story/StoryPictures.h"
#include "tools/makedemo/story/StoryPlaces.h"

namespace demo::story {

namespace {

// Also the prefix of the win variables and the key of the journal pages. The tasks below spell the
// name out in location_links, so a new name has to be changed there too.
constexpr const char* kName = "story_garden";

// In scene order: the pairs' icons are numbered in this order.
const Thing kPairs[] = {
    {"garden_acorn", "IMAGE_GARDEN_ACORN", Item::kAcorn, {0.50, 0.36, 0.18}, place::kGardenAcorn, 0.3},
    {"garden_snail", "IMAGE_GARDEN_SNAIL", Item::kSnail, {0.60, 0.52, 0.38}, place::kGardenSnail, 0},
    {"garden_feather", "IMAGE_GARDEN_FEATHER", Item::kFeather, {0.74, 0.72, 0.64}, place::kGardenFeather, 0.5},
    {"garden_ring", "IMAGE_GARDEN_RING", Item::kRing, {0.66, 0.56, 0.26}, place::kGardenRing, 0},
};
// The task title and the journal speak of five shapes, so a change in the length of this list
// touches those texts as well.
const Thing kMasks[] = {
    {"garden_coin", "IMAGE_GARDEN_COIN", Item::kCoin, {0.56, 0.44, 0.24}, place::kGardenCoin, 0},
    {"garden_button", "IMAGE_GARDEN_BUTTON", Item::kButton, {0.40, 0.44, 0.22}, place::kGardenButton, 0},
    {"garden_thimble", "IMAGE_GARDEN_THIMBLE", Item::kThimble, {0.58, 0.58, 0.55}, place::kGardenThimble, -0.2},
    {"garden_spoon", "IMAGE_GARDEN_SPOON", Item::kSpoon, {0.62, 0.62, 0.60}, place::kGardenSpoon, 0.25},
    {"garden_key", "IMAGE_GARDEN_KEY", Item::kKey, {0.52, 0.42, 0.28}, place::kGardenKey, -0.15},
};

// Mostly leaves, green to brown, and a few pebbles; the heaps over the
// things are the leaves alone.
const Item kClutterItems[] = {Item::kLeaf, Item::kLeaf, Item::kLeaf, Item::kPebble};
// The order counts here and in kClutterItems: PaintLeafHeap takes the first three entries of both,
// which keeps pebbles and their pale tints out of the heaps.
const Color kClutterTints[] = {{0.30, 0.48, 0.18}, {0.45, 0.52, 0.20}, {0.50, 0.36, 0.18}, {0.60, 0.50, 0.32},
                               {0.55, 0.55, 0.50}, {0.62, 0.58, 0.50}, {0.66, 0.56, 0.28}};

// Colours the canvas in three bands, sky, hedge and bed, then lays the gap and the clutter over
// them. The columns start at canvas.Left() rather than 0, so the side strips get the same scenery.
WidePicture PaintGarden() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      // The noise varies with x alone, which gives each column one edge and the hedge a wavy
      // outline. At a noise value of 0.5 the hedge starts at y = 170 and the bed at 372.5.
      const double hedgeTop = 150 + 40 * Fractal(x / 90.0, 1.5, 3, 901);
      const double bedTop = 360 + 25 * Fractal(x / 140.0, 3.5, 3, 903);
      Color c;
      if (y < hedgeTop) {
        c = Mix(Color{0.62, 0.76, 0.88}, Color{0.88, 0.90, 0.80}, y / 220.0);
      } else if (y < bedTop) {
        const double leaves = Fractal(x / 14.0, y / 14.0, 4, 905);
        // Brightens downwards: the factor is 0.7 at the top of the hedge and about 1.12 some 200
        // rows lower.
        c = Scale(Mix(Color{0.10, 0.26, 0.10}, Color{0.28, 0.46, 0.18}, leaves), 0.7 + 0.5 * (y - hedgeTop) / 240);
      } else {
        const double soil = Fractal(x / 30.0, y / 30.0, 4, 907);
        const double moss = Fractal(x / 120.0, y / 90.0, 3, 909);
        c = Mix(Color{0.34, 0.24, 0.14}, Color{0.44, 0.34, 0.20}, soil);
        // No moss below a noise value of 0.45, and at most 80% above 0.7, so some soil always
        // shows through. The moss noise is stretched wider than the soil's, which makes broad
        // patches.
        c = Mix(c, Color{0.26, 0.40, 0.16}, SmoothStep(0.45, 0.7, moss) * 0.8);
      }
      canvas.At(x, y) = c;
    }
  }
  ClipToPlayArea(canvas);
  // The gap in the hedge back to the glade, as the glade shows its other
  // side: wholly inside the way out's click area, so all that looks like the
  // way leads there; the strip carries the hedge on unbroken.
  const Placement& way = place::kGardenToGlade;
  // Leaves 8 pixels free on either side of the click area: with a width of 100 the gap is 84 wide
  // and runs from 42 left of the centre to 42 right of it.
  PaintHedgeGapOn(canvas, way.x - way.w / 2 + 8, 236, way.w - 16, 250);
  // The counts are written by hand and must follow the lengths of the two arrays.
  const Clutter clutter{kClutterItems, 4, kClutterTints, 7};
  ScatterClutter(canvas, clutter, 460, 20, 380, 1004, 668, 34, 911);
  return SplitWide(canvas);
}

// Leaves and a pebble in a small heap: laid over an edge of a thing.
Picture PaintLeafHeap(int w, int h, uint32_t seed) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  const Clutter clutter{kClutterItems, 3, kClutterTints, 3};
  // Scatters within the middle of the picture, for 40 by 34 from 12 to 28 across and about 10 to
  // 24 down, which leaves the leaves room to spread before the picture's edge.
  ScatterClutter(canvas, clutter, 7, w * 0.3, h * 0.3, w * 0.7, h * 0.7, std::min(w, h) * 0.5, seed);
  return canvas.ToImage();
}

Picture PaintArbour(int w, int h) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Both axes are measured from (w/2, w/2) in units of half the width, not the height. That
      // makes the top a half circle, and below it r depends on dx alone, which gives straight
      // sides.
      const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - w / 2.0) / (w / 2.0);
      const double r = y < w / 2 ? std::hypot(dx, dy) : std::fabs(dx);
      if (r > 1) continue;
      const double leaf = Fractal(x / 6.0, y / 6.0, 3, 913);
      // The outer 28% of the radius is the leafy frame; the opening inside it is dark and lightens
      // towards the middle.
      const Color c = r > 0.72 ? Mix(Color{0.14, 0.34, 0.12}, Color{0.36, 0.56, 0.22}, leaf)
                               : Mix(Color{0.05, 0.08, 0.05}, Color{0.16, 0.20, 0.12}, 1 - r);
      // Softens the outline: opacity reaches 1 about 1.7 pixels in from the edge, whatever the
      // width, since w cancels out.
      canvas.Blend(x, y, c, Clamp01((1 - r) * w * 0.3));
    }
  return canvas.ToImage();
}

// The places are offsets from the things' own, so a heap moves along with its thing. The scene
// lists these sprites after the things, which puts the heaps on top.
std::string Covers() {
  // Heaps over the right or lower edge of some things.
  const Placement covers[] = {
      {place::kGardenAcorn.x + 22, place::kGardenAcorn.y + 10, 40, 34},
      {place::kGardenSnail.x - 24, place::kGardenSnail.y + 14, 42, 34},
      {place::kGardenRing.x + 24, place::kGardenRing.y - 12, 36, 30},
      {place::kGardenCoin.x + 18, place::kGardenCoin.y + 8, 36, 30},
      {place::kGardenKey.x - 30, place::kGardenKey.y + 4, 40, 30},
      {place::kGardenSpoon.x + 4, place::kGardenSpoon.y + 26, 40, 30},
  };
  std::string s;
  int i = 0;
  // The counter gives the sprites separate ids, heap0 to heap5, while they share one picture.
  for (const Placement& p : covers) s += Sprite("heap" + std::to_string(i++), "IMAGE_GARDEN_HEAP", p);
  return s;
}

}  // namespace

// Without options.paint only the pictures are left out; the scene still names them, and the texts,
// tasks, journal and map entry are built either way.
StoryLocation GardenLocation(const StoryOptions& options) {
  StoryLocation l;
  l.name = kName;
  if (options.paint) {
    AddBackground(l.pictures, "IMAGE_GARDEN", "garden.jpg", PaintGarden());
    for (const Thing& t : kPairs)
      l.pictures.push_back({t.image, std::string(t.id) + ".png", PaintItem(t.item, t.place.w, t.place.h, t.tint, t.angle)});
    // The spoon reads as a pin, a round head over a thin shaft: a click
    // anywhere on it or between them finds it.
    for (const Thing& t : kMasks)
      l.pictures.push_back({t.image, std::string(t.id) + ".png",
                            PaintItem(t.item, t.place.w, t.place.h, t.tint, t.angle, t.item == Item::kSpoon ? 5 : 0)});
    l.pictures.push_back({"IMAGE_GARDEN_HEAP", "heap.png", PaintLeafHeap(40, 34, 915)});
    // Painted at the size of its exit's placement, so a change there carries over to the picture.
    l.pictures.push_back({"IMAGE_GARDEN_ARBOUR", "arbour.png", PaintArbour(place::kGardenToLibrary.w, place::kGardenToLibrary.h)});
  }

  // These become story_garden_ISPY_WIN_p1 and story_garden_ISPY_WIN_p2. The on_enter script reads
  // them to take up the garden where the player left it: 0 and 0 starts the pairs, 1 and 0 the
  // masks, 1 and 1 the plain inventory.
  const std::string p1Won = std::string(kName) + "_ISPY_WIN_p1", p2Won = std::string(kName) + "_ISPY_WIN_p2";
  std::string things;
  int number = 1;
  for (const Thing& t : kPairs) things += FoundByIcon(t.id, t.image, "p1", number++, t.place);
  for (const Thing& t : kMasks) things += FoundByClick(t.id, t.image, "p2", t.place, std::string(" _imgIcon=\"") + t.image + "\"");
  // The first entry tells the story once, while on_enter restores the mode at every entry. The two
  // win handlers switch the mode themselves, so play goes on without leaving the garden.
  const std::string scripts =
      "  <object type=\"script\" id=\"start\"><childs>\n"
      "   <object type=\"on_init\" id=\"on_first_enter\" _iEnterCount=\"1\" _sTask=\"story_to_garden\"><childs>" +
      Monolog("tell_pairs", "M_GARDEN_PAIRS") + Page(kName, "garden_title", 3, 512, 300) +
      Page(kName, "garden_arrive", 3, 512, 300) +
      "</childs></object>\n"
      "   <object type=\"on_init\" id=\"on_enter\"><childs>" +
      CheckVar("pairs_left", p1Won, "~", 0, SetMode("to_pairs", "INT_I_SPY_PARE", "p1")) +
      CheckVar("pairs_done", p1Won, "~", 1, CheckVar("masks_left", p2Won, "~", 0, SetMode("to_masks", "INT_I_SPY_MASK", "p2", "", "5"))) +
      CheckVar("masks_done", p2Won, "~", 1, SetMode("to_inventory", "INT_QUEST", "")) +
      "</childs></object>\n"
      "   <object type=\"on_win_mini_game\" id=\"on_pairs_found\" _sInterfacePhase=\"p1\" _sTask=\"story_garden_pairs\"><childs>" +
      SetMode("pairs_to_masks", "INT_I_SPY_MASK", "p2", "", "5") + Monolog("tell_masks", "M_GARDEN_MASKS") +
      Page(kName, "garden_pairs", 3, 512, 300) +
      "</childs></object>\n"
      "   <object type=\"on_win_mini_game\" id=\"on_masks_found\" _sInterfacePhase=\"p2\" _sTask=\"story_garden_masks\"><childs>" +
      SetMode("masks_to_inventory", "INT_QUEST", "") + SetVisible("show_arbour", "to_story_library", true) +
      Monolog("tell_arbour", "M_GARDEN_DONE") + Page(kName, "garden_masks", 3, 512, 300) +
      "</childs></object>\n  </childs></object>\n";
  // The library exit starts hidden and on_masks_found shows it under the id to_story_library.
  l.scene = LocationScene(kName, "IMAGE_GARDEN",
                          scripts + things + Covers() + Exit("intro_main", place::kGardenToGlade) +
                              Exit("story_library", place::kGardenToLibrary, "IMAGE_GARDEN_ARBOUR", false));
  // The T_ and H_ keys are named by the tasks below, the M_ keys by the Monolog calls above; both
  // sides must be spelled alike.
  l.texts = {{"T_STORY_TO_GARDEN", "Back to the glade, through the gap in its hedge"},
             {"H_STORY_TO_GARDEN", "Since the gem shines in the hall, a gap has opened in the glade's hedge."},
             {"T_STORY_GARDEN_PAIRS", "Match the garden's four keepsakes"},
             {"H_STORY_GARDEN_PAIRS", "Take an icon from the panel and use it on its thing in the garden."},
             {"T_STORY_GARDEN_MASKS", "Find the five shapes of the garden"},
             {"H_STORY_GARDEN_MASKS", "The panel shows their outlines; look under the leaves."},
             {"M_GARDEN_PAIRS", "Someone dropped their keepsakes here. I take one from the panel below and click where its twin lies."},
             {"M_GARDEN_MASKS", "More things glint under the leaves."},
             {"M_GARDEN_DONE", "The arbour on the right is open now."}};
  // The ids match the _sTask values in the scripts: the first entry reports story_to_garden, and
  // the two wins report the others. The first task links to intro_main, because the way here
  // begins there.
  l.tasks =
      "      <task id=\"story_to_garden\" location_name=\"\" task_name=\"T_STORY_TO_GARDEN\" help_name=\"H_STORY_TO_GARDEN\" wait_task=\"\" type=\"sequence\" location_links=\"intro_main\"/>\n"
      "      <task id=\"story_garden_pairs\" location_name=\"\" task_name=\"T_STORY_GARDEN_PAIRS\" help_name=\"H_STORY_GARDEN_PAIRS\" wait_task=\"\" type=\"sequence\" location_links=\"story_garden\"/>\n"
      "      <task id=\"story_garden_masks\" location_name=\"\" task_name=\"T_STORY_GARDEN_MASKS\" help_name=\"H_STORY_GARDEN_MASKS\" wait_task=\"\" type=\"sequence\" location_links=\"story_garden\"/>\n";
  // The keys are those of the Page calls: title and arrival at the first entry, then one page for
  // each search won.
  l.journal = {{"garden_title", "The Garden"},
               {"garden_arrive", "Behind the hedge, a wild garden."},
               {"garden_pairs", "Acorn, snail, feather, ring: matched."},
               {"garden_masks", "Five more shapes from under the leaves."}};
  l.map = {772, 512, "map_garden", "The Overgrown Garden", true, "Garden"};
  return l;
}

}  // namespace demo::story
