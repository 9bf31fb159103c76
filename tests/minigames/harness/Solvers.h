#pragma once

// A solver per game type: it reads the deal from the scene of the host's
// location and plays the game to a win through the mouse (and the ticks a
// player waits), never writing a field of the game. It returns true once
// the game is won or finished, else false with the reason in *why. The
// game's tests play their fixture with it; the demo test plays every room
// of demo/ with it. One row per game in Solvers.cpp; each solver is written
// in solvers/<Game>Solver.cpp.

#include <cstdint>
#include <string>

#include "tests/minigames/harness/MiniGameHost.h"

namespace Orvo::mgtest {

using MiniGameSolver = bool (*)(MiniGameHost& host, std::string* why);

// Null when the type has no solver.
MiniGameSolver FindSolver(int32_t gameTypeId);

// True when the host's game is won or finished.
bool IsSolved(const MiniGameHost& host);

// ---- The solvers, one function per game ----
bool SolveAnimals(MiniGameHost& host, std::string* why);
bool SolveClock(MiniGameHost& host, std::string* why);
bool SolvePicture(MiniGameHost& host, std::string* why);
bool SolveCirclePuzzle(MiniGameHost& host, std::string* why);
bool SolveCircles(MiniGameHost& host, std::string* why);
bool SolveCashDesk(MiniGameHost& host, std::string* why);
bool SolveBag(MiniGameHost& host, std::string* why);
bool SolveEarth(MiniGameHost& host, std::string* why);
bool SolveAngel(MiniGameHost& host, std::string* why);
bool SolveRollers(MiniGameHost& host, std::string* why);
bool SolveString(MiniGameHost& host, std::string* why);
bool SolvePuzzle(MiniGameHost& host, std::string* why);
bool SolveChaplet(MiniGameHost& host, std::string* why);
bool SolveSkull(MiniGameHost& host, std::string* why);
bool SolveFlowers(MiniGameHost& host, std::string* why);
bool SolvePoisons(MiniGameHost& host, std::string* why);
bool SolveSpices(MiniGameHost& host, std::string* why);
bool SolveRiddles(MiniGameHost& host, std::string* why);
bool SolveMusic(MiniGameHost& host, std::string* why);
bool SolveSafe(MiniGameHost& host, std::string* why);
bool SolveKlaxon(MiniGameHost& host, std::string* why);
bool SolvePinBall(MiniGameHost& host, std::string* why);
// One pull of the pinball's ball from rest, `pull` px of the game's space
// down, let go after ten ticks; true when it launched.
bool PinBallPull(MiniGameHost& host, float pull);
bool SolveScales(MiniGameHost& host, std::string* why);
bool SolveManCollect(MiniGameHost& host, std::string* why);
bool SolveCherryMove(MiniGameHost& host, std::string* why);
bool SolveWires(MiniGameHost& host, std::string* why);
bool SolveTubes(MiniGameHost& host, std::string* why);
bool SolveDomino(MiniGameHost& host, std::string* why);
bool SolveMedallion(MiniGameHost& host, std::string* why);
bool SolvePhotoPuzzle(MiniGameHost& host, std::string* why);
bool SolveSeed(MiniGameHost& host, std::string* why);
bool SolveSequence(MiniGameHost& host, std::string* why);
bool SolveSequence2(MiniGameHost& host, std::string* why);
bool SolveTheatre(MiniGameHost& host, std::string* why);
bool SolvePuzzle2(MiniGameHost& host, std::string* why);
bool SolvePutTheRightPlace(MiniGameHost& host, std::string* why);
bool SolveSpider(MiniGameHost& host, std::string* why);
bool SolveCollapse(MiniGameHost& host, std::string* why);

}  // namespace Orvo::mgtest
