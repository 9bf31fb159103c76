#pragma once

// The data files of the bundled game's first locations: the game resource
// list, the task list, the text table, the interface scene and the two
// location scenes. Plain text made from code, the same on every run.

#include <string>

namespace demo {

// Where an object stands in its 1024 x 768 scene: centre and size. The
// scenes are written from these, and the recorded play-through clicks them.
struct Placement {
  int x;
  int y;
  int w;
  int h;
};

namespace place {
// The glade.
inline constexpr Placement kShell{236, 612, 48, 48};
inline constexpr Placement kFlower{520, 560, 48, 48};
inline constexpr Placement kMushroom{700, 560, 48, 48};
inline constexpr Placement kGem{380, 600, 48, 48};
inline constexpr Placement kArchToHall{860, 420, 160, 200};
// The hall.
inline constexpr Placement kPedestal{512, 540, 140, 200};
inline constexpr Placement kGemPlaced{512, 432, 48, 48};
inline constexpr Placement kDoorToGlade{110, 400, 140, 290};
// The door in the right wall to the mini-game hub (rooms/Hub.h paints it).
inline constexpr Placement kDoorToHub{930, 412, 112, 256};
// The interface: the inventory's cells across its area, left to right.
inline constexpr Placement kInventoryArea{512, 722, 700, 80};
inline constexpr int kInventoryCells = 7;
inline constexpr int kInventoryGap = 10;
// The empty cells' picture, centred in the area, and the arrows either side.
inline constexpr Placement kInventoryCellsPicture{512, 722, 800, 84};
inline constexpr int kArrowDistance = 382;
inline constexpr Placement kHintButton{960, 600, 64, 64};
// The mini-games' skip button takes the hint button's place: no mini-game
// allows hints, and the rooms' back arrow holds the lower left.
inline constexpr Placement kSkipButton{960, 600, 64, 64};
// The speech balloons: the monolog's box high over the location (it grows
// about its centre, so four lines, the longest rules texts, stay clear of
// the map, journal and menu bar), the help balloon's in the middle; the
// message balloon shows the story's end over the pedestal.
inline constexpr Placement kMonolog{512, 116, 600, 24};
inline constexpr Placement kMessage{512, 300, 520, 24};
inline constexpr Placement kHelp{512, 250, 560, 60};
inline constexpr Placement kEndMessage{512, 280, 520, 24};
}  // namespace place

// The speech balloons' frame pieces are this many pixels square.
inline constexpr int kBalloonCorner = 16;

// The centre of an inventory cell, as the inventory lays its cells out:
// whole-pixel cells of equal width with the gap between them. Inline, so
// the tests that click cells agree with the tool.
inline Placement InventoryCell(int index) {
  using namespace place;
  const int cell = (kInventoryArea.w - (kInventoryCells - 1) * kInventoryGap) / kInventoryCells;
  const int left = kInventoryArea.x - kInventoryArea.w / 2;
  return {left + index * (cell + kInventoryGap) + cell / 2, kInventoryArea.y, cell, kInventoryArea.h};
}

// "data\resources.xml": the interface group (fonts and pictures loaded with
// the preload pass) and one group per location; roomGroups (the mini-game
// hub's and rooms' groups) goes at the end.
std::string ResourceListText(const std::string& roomGroups);
// "data\task.xml": the game's sequence of the first two locations' tasks,
// then the story's (storyTasks: <task> elements).
std::string TaskListText(const std::string& storyTasks);
// "data\data.txt": the texts by key (UTF-16 when written).
std::string TextTableText();
// "data\interface.xml": root "Root" with every object the game screen and
// its play modes bind.
std::string InterfaceSceneText();
// "data\intro_main.xml": the glade, its hidden objects, the gem and the way on.
std::string IntroMainSceneText();
// "data\intro_hall.xml": the hall with the pedestal the gem goes on, and the
// door to the mini-game hub.
std::string IntroHallSceneText();

}  // namespace demo
