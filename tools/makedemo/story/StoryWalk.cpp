// The walk through the story as a table of steps (StoryWalk.h).

#include "tools/makedemo/story/StoryWalk.h"

#include "tools/makedemo/frontend/GameDialogsContent.h"
#include "tools/makedemo/story/Story.h"
#include "tools/makedemo/story/StoryPlaces.h"

namespace demo::story {

namespace {

// Builds the story's walk as a table of visits, each a location with its steps, and looks up the
// map zones that travel steps aim at. Small helpers fill WalkStep by position, where cell, onCell
// and wait are all plain integers, so a reordered field would still compile but change the
// meaning. The table is one continuous route: the last step of a visit has to lead to the location
// of the next, and inventory cells depend on what earlier steps picked up.
WalkStep Click(const Placement& target, int wait, const std::string& note) {
  return {StepKind::kClick, target, 0, 0, wait, note};
}
WalkStep CellThenClick(int cell, const Placement& target, int wait, const std::string& note) {
  return {StepKind::kCellThenClick, target, cell, 0, wait, note};
}
WalkStep Wait(int wait, const std::string& note) { return {StepKind::kWait, {}, 0, 0, wait, note}; }
// The zone is looked up while the table is built. A location that the map does not show yields an
// all-zero target here, not an error.
WalkStep Travel(const std::string& location) {
  return {StepKind::kTravel, MapZone(location), 0, 0, kWaitChange, "travel by the map to " + location};
}

}  // namespace

// The glade and the hall have fixed map positions. Others are found by building the story's
// locations and reading their map entries, so the workshop gives 512, 262 with a 130 x 130 zone.
Placement MapZone(const std::string& location) {
  if (location == "intro_main") return {kMapGlade.x, kMapGlade.y, 130, 130};
  if (location == "intro_hall") return {kMapHall.x, kMapHall.y, 130, 130};
  StoryOptions options;
  // Only the map entries are needed, so the costly painting of pictures is left out.
  options.paint = false;
  for (const StoryLocation& l : StoryLocations(options))
    if (l.name == location && !l.map.fullNameKey.empty()) return {l.map.x, l.map.y, 130, 130};
  return {0, 0, 0, 0};
}

std::vector<LocationWalk> StoryWalk() {
  using namespace demo::place;
  using namespace demo::story::place;
  std::vector<LocationWalk> walk;
  // The wait comes to 40 * 10 + 2 * 420 = 1240 updates, or 12.4 seconds at 10 ms each.
  walk.push_back({"story_opening", {Wait(kWaitOpening, "the cut-scene plays and ends in the glade by itself")}});
  walk.push_back({"intro_main",
                  {Click(kShell, kWaitFlight, "list: the shell"), Click(kFlower, kWaitFlight, "list: the flower"),
                   Click(kMushroom, kWaitFlight + 100, "list: the mushroom; the gem shows"),
                   Click(kGem, kWaitFlight, "the gem into the inventory"),
                   Click(kArchToHall, kWaitChange, "through the arch to the hall")}});
  walk.push_back({"intro_hall",
                  {CellThenClick(0, kPedestal, 500, "the gem onto the pedestal (its message balloon runs out): the hedge gap opens in the glade"),
                   Click(kDoorToGlade, kWaitChange, "back to the glade")}});
  // A second visit to the glade: the hedge gap shows only after the gem is on the pedestal, so
  // this has to follow the hall.
  walk.push_back({"intro_main", {Click(kGladeToGarden, kWaitChange, "through the hedge gap to the garden")}});
  // Each pair step takes cell 0, and the targets keep the order of the icons "ispy1" to "ispy4";
  // swapping two would use an icon on the wrong object. Steps that end a search wait longer, since
  // the next search or the exit must appear before it is clicked.
  walk.push_back({"story_garden",
                  {{StepKind::kOpenMap, {}, 0, 0, kWaitDialog, "the opening map: look, then close (travel from now on)"},
                   {StepKind::kOpenJournal, {}, 0, 0, kWaitDialog, "the journal shows the garden's page"},
                   CellThenClick(0, kGardenAcorn, 80, "pairs: icon 1 onto the acorn"),
                   CellThenClick(0, kGardenSnail, 80, "pairs: the next icon onto the snail"),
                   CellThenClick(0, kGardenFeather, 80, "pairs: onto the feather"),
                   CellThenClick(0, kGardenRing, 150, "pairs: onto the ring; the masks follow"),
                   Click(kGardenCoin, kWaitFlight, "masks: the coin"), Click(kGardenButton, kWaitFlight, "masks: the button"),
                   Click(kGardenThimble, kWaitFlight, "masks: the thimble"), Click(kGardenSpoon, kWaitFlight, "masks: the spoon"),
                   Click(kGardenKey, kWaitFlight + 100, "masks: the key; the arbour opens"),
                   Click(kGardenToLibrary, kWaitChange, "through the arbour to the library")}});
  // The two clicks of a pair must stay next to each other. The first waits just 30 updates because
  // nothing flies until its twin is clicked.
  walk.push_back({"story_library",
                  {Click(kLibraryQuill0, kWaitFlight, "quills: one"), Click(kLibraryQuill1, kWaitFlight, "quills: two"),
                   Click(kLibraryQuill2, kWaitFlight, "quills: three"),
                   Click(kLibraryQuill3, kWaitFlight + 100, "quills: four; the pairs follow"),
                   Click(kLibraryCandleA, 30, "pairs: a candle glows"), Click(kLibraryCandleB, kWaitFlight, "its twin: both fly"),
                   Click(kLibraryDieA, 30, "pairs: a die"), Click(kLibraryDieB, kWaitFlight, "its twin"),
                   Click(kLibraryGloveA, 30, "pairs: a glove"), Click(kLibraryGloveB, kWaitFlight + 100, "its twin; the stair shows"),
                   Click(kLibraryToWorkshop, kWaitChange, "down the stair to the workshop")}});
  // The bow is taken before the bit so that they lie in cells 0 and 1, and the joined key is then
  // expected in cell 0. The wheel refuses the key, which returns there for the chest. The oil can
  // is already on the mouse, so its use on the wheel is a plain click. After the chest the wait is
  // 40 * 10 + 120 = 520 updates, enough for the map to open.
  walk.push_back({"story_workshop",
                  {Click(kWorkshopBow, kWaitFlight, "key items: the bow into the inventory (cell 0)"),
                   Click(kWorkshopBit, kWaitFlight + 100, "key items: the bit (cell 1); the inventory follows"),
                   {StepKind::kCellOnCell, {}, 0, 1, 100, "the bow onto the bit: the key (cell 0)"},
                   CellThenClick(0, kWorkshopWheel, 150, "the key onto the squeaking wheel: not the key, it goes back"),
                   Click(kWorkshopOilCan, kWaitLift, "the oil can from the bench onto the mouse"),
                   Click(kWorkshopWheel, 250, "the oil onto the wheel: a shine, and it turns quietly"),
                   CellThenClick(0, kWorkshopChest, kWaitChestMap,
                                 "the key onto the chest: the doorway shows, the hero tells of the map, then it opens"),
                   Travel("intro_hall")}});
  walk.push_back({"intro_hall", {Click(kDoorToHub, kWaitChange, "into the gallery")}});
  // The gallery comes before the gate because the great door stays shut until its puzzles are won
  // or skipped. A wait of 0 marks a visit whose play is not in this table.
  walk.push_back({"mg_hub", {Wait(0, "every room played to a win or skipped by the solvers, then back to the hall")}});
  walk.push_back({"intro_hall", {Travel("story_workshop")}});
  walk.push_back({"story_workshop", {Click(kWorkshopToGate, kWaitChange, "through the doorway to the gate")}});
  walk.push_back({"story_gate", {Click(kGateDoor, kWaitChange, "the open gate to the credits")}});
  walk.push_back({"credits", {Wait(0, "click the credits: the game is completed and the menu returns")}});
  return walk;
}

}  // namespace demo::story
