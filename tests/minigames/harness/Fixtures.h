#pragma once

// The fixture of every mini-game that has one: a small scene with the game,
// the images it names and the saved properties the game reads back. The
// game's own tests enter it; the fuzz target mgcore_restore feeds random
// strings to its saved properties. One row per game in Fixtures.cpp; each
// fixture is written in fixtures/<group>/<Game>Fixture.cpp, <group> being its
// minigames/ folder.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/minigames/harness/MiniGameHost.h"

namespace Orvo::mgtest {

const std::vector<MiniGameFixture>& MiniGameFixtures();
// Null when the type has no fixture.
const MiniGameFixture* FindFixture(int32_t gameTypeId);

// ---- The fixtures, one function per game ----
MiniGameFixture ClockFixture();
MiniGameFixture PictureFixture();
MiniGameFixture CirclePuzzleFixture();
MiniGameFixture CirclesFixture();
MiniGameFixture KlaxonFixture();
MiniGameFixture AnimalsFixture();
MiniGameFixture CashDeskFixture();
MiniGameFixture BagFixture();
MiniGameFixture EarthFixture();
MiniGameFixture AngelFixture();
MiniGameFixture RollersFixture();
MiniGameFixture StringFixture();
MiniGameFixture SequenceFixture();
MiniGameFixture Sequence2Fixture();
MiniGameFixture TheatreFixture();
// The theatre's fixture under another scene name, for a second game in one run.
MiniGameFixture TheatreFixture(const std::string& name);
MiniGameFixture PuzzleFixture();
MiniGameFixture ChapletFixture();
MiniGameFixture SkullFixture();
// The mask with a brush template of brushSize px and a "mask_test" of
// testRows rows of the body's 300 columns.
MiniGameFixture MaskFixture(int brushSize = 30, int testRows = 300);
MiniGameFixture Puzzle2Fixture();
MiniGameFixture PutTheRightPlaceFixture();
MiniGameFixture SpiderFixture();
MiniGameFixture CollapseFixture();
// A collapse board with the levels' drop lists ((column, color) in drop
// order) and the game's "nLevels" as written.
MiniGameFixture CollapseFixtureWithLevels(const std::vector<std::vector<std::pair<int, int>>>& levels,
                                          const std::string& levelCount);
MiniGameFixture FlowersFixture();
MiniGameFixture PinBallFixture();
// The same table with its finish hole, a 30 px diamond, centred at a point
// of the game's space.
MiniGameFixture PinBallFixtureWithFinishAt(int x, int y);
MiniGameFixture PoisonsFixture();
MiniGameFixture SpicesFixture();
MiniGameFixture RiddlesFixture();
MiniGameFixture MusicFixture();
MiniGameFixture SafeFixture();
MiniGameFixture ScalesFixture();
MiniGameFixture ManCollectFixture();
// The same stations with other "count" and "movetime" values.
MiniGameFixture ManCollectFixture(const std::string& count, const std::string& moveTime);
// Where the fixture puts station i (x, y).
extern const int kManCollectStations[6][2];
MiniGameFixture CherryMoveFixture();
MiniGameFixture WiresFixture();
MiniGameFixture TubesFixture();
MiniGameFixture SeedFixture();
MiniGameFixture DebrisFixture();
MiniGameFixture FeatherFixture();
MiniGameFixture SplashFixture();
MiniGameFixture DustFixture();
MiniGameFixture CreditsFixture();
MiniGameFixture DominoFixture();
MiniGameFixture MedallionFixture();
MiniGameFixture GunPuzzleFixture();
MiniGameFixture PhotoPuzzleFixture();
// The same table with another "count".
MiniGameFixture PhotoPuzzleFixtureOf(int count);
// The sides of the bone that belongs on the cell (up, right, down, left).
std::array<int, 4> DominoFixtureSides(int cell);

}  // namespace Orvo::mgtest
