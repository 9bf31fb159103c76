#pragma once

// A solver per game type: it reads the deal from the scene of the player's
// location and plays the game to a win through the mouse (and the ticks a
// player waits), never writing a field of the game. It uses only what
// MiniGamePlayer offers, so it plays the test host's location and the real
// game alike. It returns true once
// the game is won or finished, else false with the reason in *why. The
// game's tests play their fixture with it; the demo test plays every room
// of demo/ with it. One row per game in Solvers.cpp; each solver is written
// in solvers/<group>/<Game>Solver.cpp, <group> being its minigames/ folder.
// The play-through recorder plays the hub's rooms with them too.

#include <cstdint>
#include <string>

#include "tests/minigames/harness/MiniGamePlayer.h"

namespace Orvo::mgtest {

using MiniGameSolver = bool (*)(MiniGamePlayer& host, std::string* why);

// Null when the type has no solver.
MiniGameSolver FindSolver(int32_t gameTypeId);

// True when the host's game is won or finished.
bool IsSolved(const MiniGamePlayer& host);

// ---- The solvers, one function per game ----
bool SolveAnimals(MiniGamePlayer& host, std::string* why);
bool SolveClock(MiniGamePlayer& host, std::string* why);
bool SolvePicture(MiniGamePlayer& host, std::string* why);
bool SolveCirclePuzzle(MiniGamePlayer& host, std::string* why);
bool SolveCircles(MiniGamePlayer& host, std::string* why);
bool SolveCashDesk(MiniGamePlayer& host, std::string* why);
bool SolveBag(MiniGamePlayer& host, std::string* why);
bool SolveEarth(MiniGamePlayer& host, std::string* why);
bool SolveAngel(MiniGamePlayer& host, std::string* why);
bool SolveRollers(MiniGamePlayer& host, std::string* why);
bool SolveString(MiniGamePlayer& host, std::string* why);
bool SolvePuzzle(MiniGamePlayer& host, std::string* why);
bool SolveChaplet(MiniGamePlayer& host, std::string* why);
bool SolveSkull(MiniGamePlayer& host, std::string* why);
bool SolveMask(MiniGamePlayer& host, std::string* why);
bool SolveFlowers(MiniGamePlayer& host, std::string* why);
bool SolvePoisons(MiniGamePlayer& host, std::string* why);
bool SolveSpices(MiniGamePlayer& host, std::string* why);
bool SolveRiddles(MiniGamePlayer& host, std::string* why);
bool SolveMusic(MiniGamePlayer& host, std::string* why);
bool SolveSafe(MiniGamePlayer& host, std::string* why);
bool SolveKlaxon(MiniGamePlayer& host, std::string* why);
bool SolvePinBall(MiniGamePlayer& host, std::string* why);
// One pull of the pinball's ball from rest, `pull` px of the game's space
// down, let go after ten ticks; true when it launched.
bool PinBallPull(MiniGamePlayer& host, float pull);
bool SolveScales(MiniGamePlayer& host, std::string* why);
bool SolveManCollect(MiniGamePlayer& host, std::string* why);
bool SolveCherryMove(MiniGamePlayer& host, std::string* why);
bool SolveWires(MiniGamePlayer& host, std::string* why);
bool SolveTubes(MiniGamePlayer& host, std::string* why);
bool SolveDomino(MiniGamePlayer& host, std::string* why);
bool SolveMedallion(MiniGamePlayer& host, std::string* why);
bool SolveGunPuzzle(MiniGamePlayer& host, std::string* why);
bool SolvePhotoPuzzle(MiniGamePlayer& host, std::string* why);
bool SolveSeed(MiniGamePlayer& host, std::string* why);
bool SolveSequence(MiniGamePlayer& host, std::string* why);
bool SolveSequence2(MiniGamePlayer& host, std::string* why);
bool SolveTheatre(MiniGamePlayer& host, std::string* why);
bool SolvePuzzle2(MiniGamePlayer& host, std::string* why);
bool SolvePutTheRightPlace(MiniGamePlayer& host, std::string* why);
bool SolveSpider(MiniGamePlayer& host, std::string* why);
bool SolveCollapse(MiniGamePlayer& host, std::string* why);

}  // namespace Orvo::mgtest
