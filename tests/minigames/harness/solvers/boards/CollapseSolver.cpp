// Plays the collapse board: once every ball of the deal has dropped and the
// board rests, a search over copies of the board (groups cleared, balls
// falling, column gaps closed as the game closes them) finds a sequence of
// clicks that empties it, and the solver clicks the first ball of it, waits
// for the board to rest and searches again. A board that no sequence
// empties gets one click on a lone ball, which deals the level again.

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/util/Format.h"
#include "minigames/boards/CollapseMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

constexpr int kRows = CollapseMiniGame::kRows;
constexpr int kColumns = CollapseMiniGame::kColumns;
// Colour + 1 per cell, 0 empty; row by row from the top.
using Board = std::array<char, kRows * kColumns>;

char& At(Board& b, int r, int c) { return b[r * kColumns + c]; }
char At(const Board& b, int r, int c) { return b[r * kColumns + c]; }

// The columns' gap the game closes next, -1 when none.
int NextGap(const Board& b) {
  for (int c = 0; c <= kColumns - 3; ++c) {
    if (At(b, kRows - 1, c) == 0 || At(b, kRows - 1, c + 1) != 0) continue;
    for (int right = c + 2; right < kColumns; ++right)
      if (At(b, kRows - 1, right) != 0) return c;
  }
  return -1;
}

std::vector<std::pair<int, int>> Group(const Board& b, int row, int column) {
  std::vector<std::pair<int, int>> group{{row, column}};
  std::array<bool, kRows * kColumns> seen{};
  seen[row * kColumns + column] = true;
  for (size_t i = 0; i < group.size(); ++i) {
    const auto [r, c] = group[i];
    const int next[4][2] = {{r + 1, c}, {r - 1, c}, {r, c - 1}, {r, c + 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[0] >= kRows || n[1] < 0 || n[1] >= kColumns) continue;
      if (seen[n[0] * kColumns + n[1]] || At(b, n[0], n[1]) != At(b, row, column)) continue;
      seen[n[0] * kColumns + n[1]] = true;
      group.push_back({n[0], n[1]});
    }
  }
  return group;
}

Board Clear(Board b, const std::vector<std::pair<int, int>>& group) {
  for (const auto& [r, c] : group) At(b, r, c) = 0;
  for (int c = 0; c < kColumns; ++c) {
    int to = kRows - 1;
    for (int r = kRows - 1; r >= 0; --r) {
      const char v = At(b, r, c);
      At(b, r, c) = 0;
      if (v != 0) At(b, to--, c) = v;
    }
  }
  for (int gap = NextGap(b); gap >= 0; gap = NextGap(b)) {
    for (int c = gap; c >= 0; --c)
      for (int r = 0; r < kRows; ++r) At(b, r, c + 1) = At(b, r, c), At(b, r, c) = 0;
  }
  return b;
}

bool Empty(const Board& b) {
  return std::all_of(b.begin(), b.end(), [](char v) { return v == 0; });
}

// A cell whose click starts a sequence that empties the board.
bool FindClearing(const Board& b, std::set<Board>& dead, std::pair<int, int>* first) {
  if (Empty(b)) return true;
  if (dead.contains(b)) return false;
  std::array<bool, kRows * kColumns> tried{};
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (At(b, r, c) == 0 || tried[r * kColumns + c]) continue;
      const auto group = Group(b, r, c);
      for (const auto& [gr, gc] : group) tried[gr * kColumns + gc] = true;
      if (group.size() < 2) continue;
      std::pair<int, int> ignored;
      if (FindClearing(Clear(b, group), dead, &ignored)) {
        *first = {r, c};
        return true;
      }
    }
  }
  dead.insert(b);
  return false;
}

Board Read(const CollapseMiniGame& game) {
  Board b{};
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      if (const CollapseBall* ball = game.BallAt(r, c)) At(b, r, c) = static_cast<char>(ball->colour + 1);
  return b;
}

// Every ball of the deal dropped and on its cell, and no gap left to close.
bool Resting(const CollapseMiniGame& game) {
  if (game.GetDropped() != game.GetBallsInLevel()) return false;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const CollapseBall* ball = game.BallAt(r, c);
      if (ball != nullptr && !ball->ball->mCombinedTransform.mPosition.Equals(game.CellPosition(r, c))) return false;
    }
  }
  return NextGap(Read(game)) < 0;
}

}  // namespace

bool SolveCollapse(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  for (int click = 0; click < 400 && host.Status() == kMiniGameActive; ++click) {
    auto* game = dynamic_cast<CollapseMiniGame*>(host.Game());
    if (game == nullptr) {
      *why = "no collapse game";
      return false;
    }
    if (!host.RunUntil([&] { return IsSolved(host) || Resting(*game); }, 3000)) {
      *why = "the board never came to rest";
      return false;
    }
    if (IsSolved(host)) break;
    // The rest the balls came to is seen one tick later by the win test.
    host.Tick(2);
    if (IsSolved(host) || !Resting(*game)) continue;
    const Board board = Read(*game);
    std::set<Board> dead;
    std::pair<int, int> cell{-1, -1};
    if (!FindClearing(board, dead, &cell)) {
      for (int i = 0; i < kRows * kColumns && cell.first < 0; ++i)
        if (board[i] != 0) cell = {i / kColumns, i % kColumns};
    }
    if (cell.first < 0) continue;  // an empty board: the next level comes
    const CollapseBall* ball = game->BallAt(cell.first, cell.second);
    const ScenePoint at = MiniGamePlayer::CentreOf(*ball->ball);
    host.Click(at.mX, at.mY);
    host.Tick();
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "the boards were played and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
