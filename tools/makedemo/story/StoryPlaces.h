#pragma once

// Where the story's objects stand, centre and size in the 1024 x 768 scene:
// the scenes are written from these, the walk (StoryWalk.h) clicks them.
// One namespace per location, in the order the story visits them. The
// glade and the hall keep theirs in GameData.h (demo::place).

#include "tools/makedemo/GameData.h"

namespace demo::story::place {

// The glade: the gap in the hedge to the garden, shown once the gem is on
// the hall's pedestal.
inline constexpr Placement kGladeToGarden{160, 420, 120, 190};
// The glade's living things: the swallows' sky and the first lesson's
// balloon, clear of everything to click.
inline constexpr Placement kGladeBirds{380, 120, 360, 110};
inline constexpr Placement kGladeLesson{512, 470, 420, 24};

// The opening cut-scene has nothing to click: it ends by itself.

// The garden. Pairs (INT_I_SPY_PARE, phase "p1"), in the order of the
// panel's icons "ispy1".."ispy4".
inline constexpr Placement kGardenAcorn{182, 512, 44, 44};
inline constexpr Placement kGardenSnail{436, 590, 46, 46};
inline constexpr Placement kGardenFeather{690, 468, 40, 52};
inline constexpr Placement kGardenRing{842, 560, 36, 36};
// Masks (INT_I_SPY_MASK, phase "p2"), five slots for five objects.
inline constexpr Placement kGardenCoin{300, 620, 34, 34};
inline constexpr Placement kGardenButton{578, 520, 34, 34};
inline constexpr Placement kGardenThimble{750, 612, 36, 40};
inline constexpr Placement kGardenSpoon{128, 612, 30, 58};
inline constexpr Placement kGardenKey{500, 440, 54, 28};
// The ways out: back to the glade (left), on to the library (right, shown
// once both searches are won).
inline constexpr Placement kGardenToGlade{40, 360, 80, 300};
inline constexpr Placement kGardenToLibrary{960, 330, 110, 220};
// The garden's pond, the hedge top the leaves fall from and the hedge foot
// where the dew glints.
inline constexpr Placement kGardenPond{320, 410, 150, 44};
inline constexpr Placement kGardenLeaves{470, 176, 800, 40};
inline constexpr Placement kGardenGlints{480, 330, 760, 40};

// The library. Quills (INT_I_SPY_IDENT, phase "p1").
inline constexpr Placement kLibraryQuill0{150, 300, 30, 60};
inline constexpr Placement kLibraryQuill1{402, 470, 30, 60};
inline constexpr Placement kLibraryQuill2{640, 250, 30, 60};
inline constexpr Placement kLibraryQuill3{866, 520, 30, 60};
// Pairs (INT_I_SPY_DOUBLE, phase "p2"): candle, candle, die, die, glove,
// glove; consecutive ones are partners.
inline constexpr Placement kLibraryCandleA{232, 560, 28, 64};
inline constexpr Placement kLibraryCandleB{772, 360, 28, 64};
inline constexpr Placement kLibraryDieA{330, 262, 34, 34};
inline constexpr Placement kLibraryDieB{604, 586, 34, 34};
inline constexpr Placement kLibraryGloveA{520, 354, 46, 50};
inline constexpr Placement kLibraryGloveB{918, 262, 46, 50};
inline constexpr Placement kLibraryToGarden{40, 360, 80, 300};
inline constexpr Placement kLibraryToWorkshop{970, 480, 90, 120};  // above the hint button
// The library's wisp, the curtain of its high window and the hero's lines.
inline constexpr Placement kLibraryWisp{130, 150, 56, 84};
inline constexpr Placement kLibraryCurtain{880, 150, 100, 160};
inline constexpr Placement kLibraryLines{512, 170, 440, 24};

// The workshop. Key items (INT_KEY_ITEM, phase "p1"): the key's bow and bit.
inline constexpr Placement kWorkshopBow{262, 548, 46, 46};
inline constexpr Placement kWorkshopBit{708, 330, 56, 30};
// The chest the made key opens (INT_QUEST), and the way on behind it.
inline constexpr Placement kWorkshopChest{512, 520, 200, 140};
inline constexpr Placement kWorkshopToLibrary{40, 360, 80, 300};
inline constexpr Placement kWorkshopToGate{880, 380, 120, 260};
// The squeaking wheel on the wall and the oil can on the bench.
inline constexpr Placement kWorkshopWheel{170, 230, 96, 96};
inline constexpr Placement kWorkshopOilCan{340, 330, 40, 44};

// The gate: the great door, shut until every puzzle of the gallery is won
// or skipped, then the way to the credits.
inline constexpr Placement kGateDoor{512, 380, 240, 360};
// The courtyard a click on which moves on: the play area's width between
// the buttons at the top and the hint button above the panel, which lie
// over no exit.
inline constexpr Placement kGateWay{512, 305, 1024, 510};
// The notice beside it, under the help balloon's place: a hint asked for
// here leaves every line of it to be read.
inline constexpr Placement kGateNotice{210, 345, 300, 60};

}  // namespace demo::story::place
