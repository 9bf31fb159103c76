// The collapse board: the deal of a level, the balls dropped from the drop
// list and falling, groups cleared by clicks, column gaps closed, and the win
// test that deals the next level or the same one again.

#include "minigames/boards/CollapseMiniGame.h"

#include <algorithm>
#include <deque>
#include <span>

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/RandomSources.h"
#include "scene/host/AnimationCore.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

namespace {

// Plays a colour-clearing puzzle on mBoard, whose records already hold a ball's target cell while
// its clone is still travelling there. RestoreGame deals the first level; from then on StepGame
// moves the clones, and on a tick where none moves it either drops the next ball or looks for a
// gap to close. MouseUp changes the board only when the drop list is used up and the balls rest.
// IsWon does more than test: once mGroupFlag is false and a recount agrees, it advances the level
// or deals the same one again.
constexpr const char* kStartSound = "LOC_5_GLASS_AND_WOOD";
constexpr const char* kClearSound = "LOC_5_GLASS_AND_SNAP";

// By column, then from the top row down: each removal then moves only balls
// above it, never one still to be removed.
bool CollapseCellLess(const CollapseMiniGame::Cell& a, const CollapseMiniGame::Cell& b) {
  if (a.second != b.second) return a.second < b.second;
  return a.first < b.first;
}

}  // namespace

CollapseMiniGame::CollapseMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  mChargeSkipWithInventory = true;
  DebugLog("CollapseMiniGame");
}

// The clones are children of the game and go with the tree.
CollapseMiniGame::~CollapseMiniGame() = default;

void CollapseMiniGame::InitGame() {
  mField = FindObject("field");
  mReady = mField != nullptr;
  for (int32_t i = 0; i < kColours; ++i) {
    mTemplates[i] = FindObject(FormatString("ball%c", static_cast<char>('1' + i)));
    mReady = mReady && mTemplates[i] != nullptr;
  }
  mGlass = FindObject("glass");
  // The records only: the clones belong to the tree.
  for (auto& cell : mBoard) cell.reset();
  mLevelCount = GetIntProperty("nLevels");
  if (!mReady) DebugLog("CollapseMiniGame %s: \"field\" or a colour template ball1..ball5 is missing; nothing drops", mId);
  // Nine is the limit because level and drop ids carry the level as a single character, '1' +
  // mLevelIndex, which is a digit only up to index 8.
  if (mLevelCount < 1 || mLevelCount > kMaxLevels) {
    DebugLog("CollapseMiniGame %s: \"nLevels\" \"%s\" is no level count 1..9; nothing drops, only a skip wins", mId,
             GetProperty(*this, "nLevels"));
    // With mReady false, RestoreGame deals nothing and StepGame, MouseUp and IsWon return at once.
    mReady = false;
  }
}

// The field's quad is cut into 6 by 8 equal cells and the result is the cell's first corner, not
// its centre. A field 600 wide and 800 high with its corner at 0,0 puts row 7, column 2 at
// 200,700. The two factors are 1/6 and 1/8, so they must change together with kColumns and kRows.
ScenePoint CollapseMiniGame::CellPosition(int32_t row, int32_t column) const {
  if (mField == nullptr) return ScenePoint();
  const SceneQuad quad = mField->GetLocalQuad();
  const float x0 = quad.mCorners[0].mX;
  const float y0 = quad.mCorners[0].mY;
  const float w = quad.mCorners[1].mX - x0;
  const float h = quad.mCorners[3].mY - y0;
  const ScenePoint& f = mField->mCombinedTransform.mPosition;
  return ScenePoint(x0 + f.mX + static_cast<float>(column) * w * 0.16666667f,
                    y0 + f.mY + static_cast<float>(row) * h * 0.125f);
}

void CollapseMiniGame::DiscardBall(std::unique_ptr<CollapseBall>& cell) {
  if (cell == nullptr) return;
  SceneObject* clone = cell->ball;
  // The record goes first, so the board no longer points at the clone whichever way it is deleted
  // below.
  cell.reset();
  if (clone == nullptr) return;
  // Out of sight and out of the way of a new clone of the same id; deleted
  // once the update is over, as input walks may still hold it.
  clone->SetVisible(false);
  clone->SetAttribute("id", std::string());
  if (AnimationCore* host = GetOwner()) {
    host->DeleteAfterUpdate(clone);
  } else {
    delete clone;
  }
}

void CollapseMiniGame::ClearBoard() {
  for (auto& cell : mBoard) DiscardBall(cell);
  // A clone no record holds (left from a deal whose records were dropped)
  // would stand on the board for good and block its id: it goes too.
  std::vector<SceneObject*> strays;
  // Strays are collected before they are discarded, since without an owner DiscardBall deletes at
  // once and would break the walk along the siblings.
  for (SceneObject* child = FirstChild(); child != nullptr; child = child->NextSibling())
    if (IsStrayClone(*child)) strays.push_back(child);
  for (SceneObject* stray : strays) {
    auto record = std::make_unique<CollapseBall>();
    record->ball = stray;
    DiscardBall(record);
  }
}

bool CollapseMiniGame::IsStrayClone(const SceneObject& object) const {
  // A clone's id is "ball", the deal number, then one digit each for row and column, so it has at
  // least seven characters: deal 1, row 7, column 2 gives "ball172". A template id such as "ball3"
  // has five.
  if (object.mId.size() < 7 || !object.mId.starts_with("ball")) return false;
  if (!std::all_of(object.mId.begin() + 4, object.mId.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  if (std::find(mTemplates.begin(), mTemplates.end(), &object) != mTemplates.end()) return false;
  return std::none_of(mBoard.begin(), mBoard.end(), [&](const auto& cell) { return cell != nullptr && cell->ball == &object; });
}

bool CollapseMiniGame::BoardEmpty() const {
  return std::all_of(mBoard.begin(), mBoard.end(), [](const auto& cell) { return cell == nullptr; });
}

void CollapseMiniGame::RestoreGame() {
  mDealCount = 0;
  ClearBoard();
  mDropped = 0;
  mLevelIndex = 0;
  mBallsInLevel = 0;
  mGroupFlag = false;
  mStartSoundPending = false;
  if (!mReady) return;
  DealLevel();
}

void CollapseMiniGame::DealLevel() {
  // Only the looks are shuffled: the drop list's colour numbers stay as they are and pick a
  // template by index, so a repeated level has the same groups in other colours.
  CrtShuffle(std::span<SceneObject*>(mTemplates));
  // Counted up before any ball drops, as the number becomes part of the clone ids of this deal.
  ++mDealCount;
  ClearBoard();
  mDropped = 0;
  // Holds IsWon off while the new level fills. With false here the still empty board would count
  // as arrived and cleared, and the level would be passed at once.
  mGroupFlag = true;
  const std::string levelId = std::string("level") + static_cast<char>('1' + mLevelIndex);
  const SceneObject* level = FindObject(levelId);
  mBallsInLevel = level != nullptr ? std::max(0, level->GetIntProperty("nBalls")) : 0;
  if (level == nullptr) DebugLog("CollapseMiniGame %s: no \"%s\"; the level drops nothing", mId, levelId);
  mStartSoundPending = true;
}

// Snaps the ball to its cell when it is within two ticks of travel at its present speed: at speed
// 20 it lands from 40 units away or less. A ball already on its cell passes even at speed 0,
// because the test is a strict less-than.
bool CollapseMiniGame::StepArrived(CollapseBall& ball) {
  const ScenePoint cell = CellPosition(ball.row, ball.column);
  if (2.0f * ball.speed < ball.ball->mCombinedTransform.mPosition.Distance(cell)) return false;
  ball.ball->PlaceAt(cell);
  return true;
}

bool CollapseMiniGame::MoveBall(CollapseBall& ball) {
  // A resting ball is stopped here, moves by nothing, gains 0.1 speed and passes the second test
  // at distance 0. The reset on each tick keeps that gain from adding up.
  if (StepArrived(ball)) ball.speed = 0.0f;
  const ScenePoint& at = ball.ball->mCombinedTransform.mPosition;
  ball.ball->PlaceAt(ScenePoint(at.mX + ball.direction.mX * ball.speed, at.mY + ball.direction.mY * ball.speed));
  ball.speed += kAcceleration;
  return !StepArrived(ball);
}

bool CollapseMiniGame::AllArrived() {
  for (auto& cell : mBoard)
    if (cell != nullptr && !StepArrived(*cell)) return false;
  return true;
}

void CollapseMiniGame::StepGame(float /*dt*/) {
  if (!mReady || GetStatus() != kMiniGameActive) return;
  if (mStartSoundPending) {
    mStartSoundPending = false;
    PlayGameSound(kStartSound);
  }
  bool anyMoving = false;
  // MoveBall has to run for each ball on the board, so the loop does not stop at the first one
  // that moves.
  for (auto& cell : mBoard)
    if (cell != nullptr && MoveBall(*cell)) anyMoving = true;
  if (anyMoving) return;
  // One ball per resting board: the next drop waits until the last one has landed, and gaps are
  // closed only after the drop list is used up.
  if (mDropped < mBallsInLevel) {
    Drop();
  } else {
    CloseGap();
  }
}

void CollapseMiniGame::Drop() {
  // Counted before the checks, so a skipped drop still uses up its number. Otherwise mDropped
  // would stay short of mBallsInLevel, the same drop would be tried again on each tick, and clicks
  // would stay blocked.
  ++mDropped;
  const std::string dropId = FormatString("%cball%i", static_cast<char>('1' + mLevelIndex), mDropped);
  const SceneObject* drop = FindObject(dropId);
  if (drop == nullptr) {
    DebugLog("CollapseMiniGame %s: no drop \"%s\"; skipped", mId, dropId);
    return;
  }
  const int32_t c = drop->GetIntProperty("column") - 1;
  const int32_t k = drop->GetIntProperty("color") - 1;
  if (c < 0 || c >= kColumns || k < 0 || k >= kColours) {
    DebugLog("CollapseMiniGame %s: drop \"%s\" has column \"%s\" (1..6) and color \"%s\" (1..5); skipped", mId, dropId,
             GetProperty(*drop, "column"), GetProperty(*drop, "color"));
    return;
  }
  // Searches upwards from the bottom row for the first free cell; r ends at -1 when the column is
  // full.
  int32_t r = kRows - 1;
  while (r >= 0 && At(r, c) != nullptr) --r;
  if (r < 0) {
    DebugLog("CollapseMiniGame %s: drop \"%s\" falls into the full column %i; skipped", mId, dropId, c + 1);
    return;
  }
  // Clicks and gap closing wait for the last drop, so within a deal a cell receives at most one
  // drop and the id is not used twice.
  const std::string id = FormatString("ball%i%c%c", mDealCount, static_cast<char>('0' + r), static_cast<char>('0' + c));
  SceneObject* clone = mTemplates[k]->Clone(id, this);
  if (clone->mParent != this) {
    // An object of the scene already has the id: the clone was not linked.
    DebugLog("CollapseMiniGame %s: an object \"%s\" is already there; drop \"%s\" skipped", mId, id, dropId);
    delete clone;
    return;
  }
  auto ball = std::make_unique<CollapseBall>();
  ball->ball = clone;
  ball->direction = ScenePoint(0.0f, 1.0f);
  ball->column = c;
  ball->colour = k;
  // The clone starts in the top row while its record already belongs to row r; the motion bridges
  // the difference.
  clone->PlaceAt(CellPosition(0, c));
  ball->speed = kDropSpeed;
  ball->row = r;
  clone->SetVisible(true);
  At(r, c) = std::move(ball);
}

// Moves the columns by one step only, so a wider gap takes several rests. With columns 0, 1 and 4
// occupied, the first call moves 0 and 1 to 1 and 2, the next moves those to 2 and 3.
void CollapseMiniGame::CloseGap() {
  int32_t gap = -1;
  // The bottom row alone tells whether a column is occupied, as balls fill from below. A gap needs
  // an empty column and an occupied one to its right, so column 3 is the last that can border it.
  for (int32_t c = 0; c <= kColumns - 3 && gap < 0; ++c) {
    if (At(kRows - 1, c) == nullptr || At(kRows - 1, c + 1) != nullptr) continue;
    for (int32_t right = c + 2; right < kColumns; ++right)
      if (At(kRows - 1, right) != nullptr) gap = c;
  }
  if (gap < 0) return;
  // Goes from the gap leftwards, so the column being written to is empty or has just been moved
  // out.
  for (int32_t c = gap; c >= 0; --c) {
    for (int32_t r = 0; r < kRows; ++r) {
      std::unique_ptr<CollapseBall>& from = At(r, c);
      if (from != nullptr) {
        from->column += 1;
        from->speed = 1.0f;
        from->direction = ScenePoint(1.0f, 0.0f);
      }
      At(r, c + 1) = std::move(from);
    }
  }
}

// Spreads from the cell to its four direct neighbours of the same colour; diagonals do not count.
// A single ball gives a group of one, an empty or outside cell an empty group.
std::vector<CollapseMiniGame::Cell> CollapseMiniGame::FindGroup(int32_t row, int32_t column) {
  std::vector<Cell> group;
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns || At(row, column) == nullptr) return group;
  mVisited.fill(false);
  const int32_t colour = At(row, column)->colour;
  std::deque<Cell> queue{{row, column}};
  mVisited[row * kColumns + column] = true;
  while (!queue.empty()) {
    const Cell cell = queue.front();
    queue.pop_front();
    group.push_back(cell);
    const Cell neighbours[4] = {{cell.first + 1, cell.second},
                                {cell.first - 1, cell.second},
                                {cell.first, cell.second - 1},
                                {cell.first, cell.second + 1}};
    for (const Cell& n : neighbours) {
      if (n.first < 0 || n.first >= kRows || n.second < 0 || n.second >= kColumns) continue;
      const int32_t index = n.first * kColumns + n.second;
      if (mVisited[index] || At(n.first, n.second) == nullptr || At(n.first, n.second)->colour != colour) continue;
      // Marked when queued, not when taken out, so a cell reached from two sides enters the group
      // once.
      mVisited[index] = true;
      queue.push_back(n);
    }
  }
  std::sort(group.begin(), group.end(), &CollapseCellLess);
  return group;
}

// Shifts the records above down by one row and sets them falling at speed 1. The clones stay where
// they are and catch up in StepGame.
void CollapseMiniGame::RemoveBall(int32_t row, int32_t column) {
  DiscardBall(At(row, column));
  for (int32_t r = row; r >= 1; --r) {
    At(r, column) = std::move(At(r - 1, column));
    if (CollapseBall* ball = At(r, column).get()) {
      ball->row = r;
      ball->speed = 1.0f;
      ball->direction = ScenePoint(0.0f, 1.0f);
    }
  }
  At(0, column).reset();
}

void CollapseMiniGame::RecomputeGroupFlag() {
  mGroupFlag = false;
  for (int32_t r = 0; r < kRows && !mGroupFlag; ++r)
    for (int32_t c = 0; c < kColumns && !mGroupFlag; ++c)
      if (At(r, c) != nullptr && FindGroup(r, c).size() >= 2) mGroupFlag = true;
}

bool CollapseMiniGame::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  // AllArrived comes last because it can snap balls to their cells.
  if (!mReady || GetStatus() != kMiniGameActive || mDropped != mBallsInLevel || !AllArrived()) return false;
  const FloatPoint point{static_cast<float>(x), static_cast<float>(y)};
  int32_t row = -1;
  int32_t column = -1;
  for (int32_t r = 0; r < kRows && row < 0; ++r) {
    for (int32_t c = 0; c < kColumns; ++c) {
      if (At(r, c) == nullptr || !At(r, c)->ball->GetWorldQuad().Contains(point)) continue;
      row = r;
      column = c;
      break;
    }
  }
  if (row < 0) return false;
  const std::vector<Cell> group = FindGroup(row, column);
  if (group.size() >= 2) {
    PlayGameSound(kClearSound);
    for (const Cell& cell : group) RemoveBall(cell.first, cell.second);
  }
  // Also runs when the clicked ball has no partner. Since a deal sets the flag to true, this is
  // how a level dealt without any group is noticed.
  RecomputeGroupFlag();
  return false;
}

bool CollapseMiniGame::IsWon() {
  if (!mReady || !AllArrived() || mGroupFlag) return false;
  // The flag dates from the last click; a gap closed since then may have brought balls of one
  // colour together.
  RecomputeGroupFlag();
  if (mGroupFlag) return false;
  // Only a cleared board advances. With three levels the index runs 0, 1, 2 and the third clearing
  // makes it 3, which wins before DealLevel could look for a fourth level.
  if (BoardEmpty()) ++mLevelIndex;
  if (mLevelIndex == mLevelCount) return true;
  DealLevel();
  return false;
}

void CollapseMiniGame::DrawTree(Graphics& g) {
  SceneBaseGame::DrawTree(g);
  // The glass lies in front of the balls, the game's last children.
  if (mGlass != nullptr) mGlass->DrawTree(g);
}

}  // namespace Orvo
