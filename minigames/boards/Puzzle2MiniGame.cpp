// The tile-swap puzzle: the tiles and positions found, the selection toggled
// by clicks, two selected tiles exchanged at once, and the arrangement saved
// and read back whole or not at all.

#include "minigames/boards/Puzzle2MiniGame.h"

#include "core/util/Format.h"
#include "minigames/common/PieceLooks.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

constexpr const char* kCurrentProperty = "_iCurrentPosition";
constexpr const char* kTrueProperty = "_iTruePosition";
constexpr const char* kSelectedProperty = "_bSelected";

// Each value a position 0..15 and none twice.
bool IsWholeArrangement(const std::array<int32_t, Puzzle2MiniGame::kTileCount>& positions) {
  std::array<bool, Puzzle2MiniGame::kTileCount> taken{};
  for (int32_t p : positions) {
    if (p < 0 || p >= Puzzle2MiniGame::kTileCount || taken[p]) return false;
    taken[p] = true;
  }
  return true;
}

}  // namespace

Puzzle2MiniGame::Puzzle2MiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("Puzzle2MiniGame");
}

void Puzzle2MiniGame::InitGame() {
  mReady = true;
  mSelectedCount = 0;
  bool startValid = true;
  for (int32_t n = 1; n <= kTileCount; ++n) {
    Tile& tile = mTiles[n - 1];
    tile = Tile{};
    tile.detail = FindObject(FormatString("Detail%i", n));
    mLastPosition = FindObject(FormatString("Position%i", n));
    mReady = mReady && tile.detail != nullptr && mLastPosition != nullptr;
    if (mLastPosition != nullptr) mPositions[n - 1] = mLastPosition->mCombinedTransform.mPosition;
    mStart[n - 1] = -1;
    if (tile.detail != nullptr) startValid = ReadSavedIndex(*tile.detail, kCurrentProperty, kTileCount, &mStart[n - 1]) && startValid;
  }
  if (!mReady) {
    DebugLog("Puzzle2MiniGame %s: a tile Detail1..16 or a position Position1..16 is missing; nothing to play", mId);
    return;
  }
  if (!startValid || !IsWholeArrangement(mStart)) {
    DebugLog("Puzzle2MiniGame %s: the scene's \"_iCurrentPosition\" values are no arrangement of 0..15; tile n starts on "
             "position n", mId);
    for (int32_t i = 0; i < kTileCount; ++i) mStart[i] = i;
  }
}

Puzzle2MiniGame::Arrangement Puzzle2MiniGame::ReadArrangement() const {
  Arrangement saved{};
  for (int32_t i = 0; i < kTileCount; ++i) {
    saved[i] = -1;
    if (!ReadSavedIndex(*mTiles[i].detail, kCurrentProperty, kTileCount, &saved[i])) return mStart;
  }
  if (!IsWholeArrangement(saved)) {
    DebugLog("Puzzle2MiniGame %s: two tiles saved on one position; every tile goes back to its start", mId);
    return mStart;
  }
  return saved;
}

void Puzzle2MiniGame::RestoreGame() {
  mSelectedCount = 0;
  if (!mReady) return;
  mTruePositionsValid = true;
  const Arrangement current = ReadArrangement();
  for (int32_t i = 0; i < kTileCount; ++i) {
    Tile& tile = mTiles[i];
    tile.currentPosition = current[i];
    tile.truePosition = -1;
    if (!ReadSavedIndex(*tile.detail, kTrueProperty, kTileCount, &tile.truePosition)) {
      DebugLog("Puzzle2MiniGame %s: Detail%i has no \"_iTruePosition\" 0..15 (\"%s\"); only a skip wins", mId, i + 1,
               GetProperty(*tile.detail, kTrueProperty));
      mTruePositionsValid = false;
    }
  }
  // A won board is laid out solved, whatever the places last stored (the
  // win moves the tiles but leaving the location saves nothing).
  if ((GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished) && mTruePositionsValid) {
    for (Tile& tile : mTiles) {
      tile.currentPosition = tile.truePosition;
      tile.detail->SetProperty(kCurrentProperty, FormatString("%i", tile.truePosition));
    }
  }
  ReadSelection();
}

void Puzzle2MiniGame::ReadSelection() {
  for (Tile& tile : mTiles) tile.selected = false;
  mSelectedCount = 0;
  if (GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished) return;
  // The first tile never takes a click; two selected tiles would have been
  // exchanged: either in a saved set is no selection a player made.
  int32_t selected = -1;
  for (int32_t i = 0; i < kTileCount; ++i) {
    bool on = false;
    if (!ReadSavedFlag(*mTiles[i].detail, kSelectedProperty, &on) || !on) continue;
    if (i == 0 || selected >= 0) {
      DebugLog("Puzzle2MiniGame %s: the saved selection is no tile a player could select; none is selected", mId);
      return;
    }
    selected = i;
  }
  if (selected < 0) return;
  mTiles[selected].selected = true;
  mSelectedCount = 1;
}

void Puzzle2MiniGame::PlaceTile(Tile& tile, int32_t position) {
  tile.currentPosition = position;
  tile.detail->PlaceAt(mPositions[position]);
}

void Puzzle2MiniGame::LoadState() {
  SceneBaseGame::LoadState();
  if (!mReady) return;
  const Arrangement current = ReadArrangement();
  for (int32_t i = 0; i < kTileCount; ++i) {
    Tile& tile = mTiles[i];
    SetHighlight(tile.detail, false);
    PlaceTile(tile, current[i]);
  }
  ReadSelection();
}

void Puzzle2MiniGame::SaveState() {
  SceneBaseGame::SaveState();
  if (!mReady) return;
  // A selected tile stays selected: the room comes back as it was left.
  for (Tile& tile : mTiles) {
    tile.detail->SetProperty(kCurrentProperty, FormatString("%i", tile.currentPosition));
    tile.detail->SetProperty(kSelectedProperty, tile.selected ? "1" : "0");
  }
}

void Puzzle2MiniGame::StepGame(float /*dt*/) {
  if (!mReady) return;
  for (Tile& tile : mTiles) SetHighlight(tile.detail, tile.selected, true);
}

bool Puzzle2MiniGame::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!mReady || GetStatus() != kMiniGameActive) return false;
  // The first tile is never tested.
  for (int32_t i = 1; i < kTileCount; ++i) {
    Tile& tile = mTiles[i];
    if (!tile.detail->HitTest(x, y)) continue;
    tile.selected = !tile.selected;
    mSelectedCount += tile.selected ? 1 : -1;
  }
  if (mSelectedCount == 2) SwapSelected();
  return false;
}

void Puzzle2MiniGame::SwapSelected() {
  int32_t noted[2] = {-1, -1};
  int32_t count = 0;
  for (int32_t i = 0; i < kTileCount; ++i) {
    if (!mTiles[i].selected) continue;
    if (count < 2) noted[count] = i;
    ++count;
    mTiles[i].selected = false;
  }
  if (count >= 2) {
    Tile& a = mTiles[noted[0]];
    Tile& b = mTiles[noted[1]];
    const int32_t positionOfA = a.currentPosition;
    PlaceTile(a, b.currentPosition);
    PlaceTile(b, positionOfA);
  }
  mSelectedCount = 0;
}

bool Puzzle2MiniGame::IsWon() {
  if (!mReady || !mTruePositionsValid) return false;
  for (const Tile& tile : mTiles)
    if (tile.currentPosition != tile.truePosition) return false;
  return true;
}

void Puzzle2MiniGame::OnWin() {
  if (!mReady) return;
  for (Tile& tile : mTiles) {
    tile.selected = false;
    // A tile whose true position the scene got wrong stays where it is.
    if (tile.truePosition >= 0 && tile.truePosition < kTileCount) PlaceTile(tile, tile.truePosition);
  }
  mSelectedCount = 0;
}

}  // namespace Orvo
