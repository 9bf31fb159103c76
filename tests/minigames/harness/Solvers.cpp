// The table of mini-game solvers.

#include "tests/minigames/harness/Solvers.h"

#include "minigames/boards/CollapseMiniGame.h"
#include "minigames/boards/Puzzle2MiniGame.h"
#include "minigames/boards/PutTheRightPlaceMiniGame.h"
#include "minigames/boards/SpiderMiniGame.h"
#include "minigames/memory/FlowersMiniGame.h"
#include "minigames/memory/PoisonsMiniGame.h"
#include "minigames/memory/SpicesMiniGame.h"
#include "minigames/memory/MusicMiniGame.h"
#include "minigames/memory/RiddlesMiniGame.h"
#include "minigames/memory/SafeMiniGame.h"
#include "minigames/fitting/ChapletMiniGame.h"
#include "minigames/fitting/MaskMiniGame.h"
#include "minigames/fitting/PuzzleMiniGame.h"
#include "minigames/fitting/SkullMiniGame.h"
#include "minigames/forces/AngelMiniGame.h"
#include "minigames/reels/AnimalsMiniGame.h"
#include "minigames/reels/BagMiniGame.h"
#include "minigames/reels/CashDeskMiniGame.h"
#include "minigames/reels/EarthMiniGame.h"
#include "minigames/forces/KlaxonMiniGame.h"
#include "minigames/forces/PinBallMiniGame.h"
#include "minigames/forces/ScalesMiniGame.h"
#include "minigames/reels/RollersMiniGame.h"
#include "minigames/routes/CherryMoveMiniGame.h"
#include "minigames/routes/ManCollectMiniGame.h"
#include "minigames/routes/TubesMiniGame.h"
#include "minigames/carry/SeedMiniGame.h"
#include "minigames/routes/WiresMiniGame.h"
#include "minigames/tracks/Sequence2MiniGame.h"
#include "minigames/tracks/SequenceMiniGame.h"
#include "minigames/tracks/TheatreMiniGame.h"
#include "minigames/tracks/StringMiniGame.h"
#include "minigames/turning/CirclePuzzleMiniGame.h"
#include "minigames/carry/DominoMiniGame.h"
#include "minigames/carry/GunPuzzleMiniGame.h"
#include "minigames/carry/MedallionMiniGame.h"
#include "minigames/carry/PhotoPuzzleMiniGame.h"
#include "minigames/turning/CirclesMiniGame.h"
#include "minigames/turning/ClockMiniGame.h"
#include "minigames/turning/PictureMiniGame.h"

namespace Orvo::mgtest {

namespace {

// Maps a mini-game's type id to the function that plays it, and tells whether a game has been won.
// Each row takes its id from the game class's own kTypeId, so a changed constant carries into the
// table without an edit here. FindSolver scans the rows and hands back a plain function pointer,
// which the caller runs with a player and a string for the reason of a failure. The solvers in
// turn use IsSolved, both as the condition they wait on and as their result. The table is
// constant, so lookups share no changing state.
struct SolverRow {
  int32_t gameTypeId;
  MiniGameSolver solve;
};

// One row per game, in type-id order.
constexpr SolverRow kSolvers[] = {
    {SpiderMiniGame::kTypeId, &SolveSpider},
    {AnimalsMiniGame::kTypeId, &SolveAnimals},
    {MusicMiniGame::kTypeId, &SolveMusic},
    {ClockMiniGame::kTypeId, &SolveClock},
    {PictureMiniGame::kTypeId, &SolvePicture},
    {PuzzleMiniGame::kTypeId, &SolvePuzzle},
    {KlaxonMiniGame::kTypeId, &SolveKlaxon},
    {CollapseMiniGame::kTypeId, &SolveCollapse},
    {CashDeskMiniGame::kTypeId, &SolveCashDesk},
    {SafeMiniGame::kTypeId, &SolveSafe},
    {PoisonsMiniGame::kTypeId, &SolvePoisons},
    {CirclePuzzleMiniGame::kTypeId, &SolveCirclePuzzle},
    {CirclesMiniGame::kTypeId, &SolveCircles},
    {RiddlesMiniGame::kTypeId, &SolveRiddles},
    {BagMiniGame::kTypeId, &SolveBag},
    {EarthMiniGame::kTypeId, &SolveEarth},
    {AngelMiniGame::kTypeId, &SolveAngel},
    {PutTheRightPlaceMiniGame::kTypeId, &SolvePutTheRightPlace},
    {RollersMiniGame::kTypeId, &SolveRollers},
    {StringMiniGame::kTypeId, &SolveString},
    {SpicesMiniGame::kTypeId, &SolveSpices},
    {FlowersMiniGame::kTypeId, &SolveFlowers},
    {ChapletMiniGame::kTypeId, &SolveChaplet},
    {PinBallMiniGame::kTypeId, &SolvePinBall},
    {ScalesMiniGame::kTypeId, &SolveScales},
    {ManCollectMiniGame::kTypeId, &SolveManCollect},
    {CherryMoveMiniGame::kTypeId, &SolveCherryMove},
    {WiresMiniGame::kTypeId, &SolveWires},
    {TubesMiniGame::kTypeId, &SolveTubes},
    {DominoMiniGame::kTypeId, &SolveDomino},
    {MedallionMiniGame::kTypeId, &SolveMedallion},
    {GunPuzzleMiniGame::kTypeId, &SolveGunPuzzle},
    {PhotoPuzzleMiniGame::kTypeId, &SolvePhotoPuzzle},
    {SeedMiniGame::kTypeId, &SolveSeed},
    {SequenceMiniGame::kTypeId, &SolveSequence},
    {Sequence2MiniGame::kTypeId, &SolveSequence2},
    {TheatreMiniGame::kTypeId, &SolveTheatre},
    {SkullMiniGame::kTypeId, &SolveSkull},
    {MaskMiniGame::kTypeId, &SolveMask},
    {Puzzle2MiniGame::kTypeId, &SolvePuzzle2},
};

}  // namespace

// The scan compares ids one by one, so the rows' order has no effect on the result unless two
// share an id, in which case the earlier one wins. A solver that is declared in the header but has
// no row is never found here.
MiniGameSolver FindSolver(int32_t gameTypeId) {
  for (const SolverRow& row : kSolvers)
    if (row.gameTypeId == gameTypeId) return row.solve;
  // Callers must test for this null before they call through the pointer.
  return nullptr;
}

// Reads the status once and runs no tick, so a win that the game notices only in its next update
// is not seen yet. Solvers therefore wrap it in RunUntil after their last move: with a limit of 10
// it is checked up to eleven times, with a tick between checks. A location with no game reports
// idle and so counts as unsolved.
bool IsSolved(const MiniGamePlayer& host) {
  const MiniGameStatus status = host.Status();
  // Either status counts, as a test for one alone would report a failure when the game stands at
  // the other.
  return status == kMiniGameWon || status == kMiniGameFinished;
}

}  // namespace Orvo::mgtest
