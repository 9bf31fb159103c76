#pragma once

// Game type "game_puzzle_2" (type id 90): sixteen picture tiles
// "Detail1".."Detail16" on sixteen positions "Position1".."Position16". A
// click toggles the selection of the tiles under it (the first tile is never
// tested: it never moves); when two tiles are selected they exchange their
// positions at once, without motion or sound. Selected tiles pulse, every
// other tile is unlit, on every tick. Won when every tile lies on its
// "_iTruePosition"; the win (and a skip) puts every tile there.
//
// Position indices are 0-based, the children 1-based: index k is
// "Position<k + 1>". The starting arrangement is scene data: each tile's
// "_iCurrentPosition" in the scene file, read in OnInit before the saved
// properties are applied.
//
// Saved: "_iCurrentPosition" and "_bSelected" on each tile (a save without
// "_bSelected" has no tile selected; one that selects the first tile or two
// tiles selects none). A saved set that puts a tile
// outside 0..15, or two tiles on one position, is not used: every tile goes
// back to the scene's starting arrangement. A won or finished game comes
// back with every tile on its true position. A scene "_iTruePosition"
// outside 0..15 is logged and leaves only a skip to win.

#include <array>
#include <cstdint>

#include "scene/model/SceneGeometry.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class Puzzle2MiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGamePuzzle2;
  static constexpr int32_t kTileCount = 16;

  struct Tile {
    SceneObject* detail = nullptr;
    int32_t truePosition = 0;
    int32_t currentPosition = 0;
    bool selected = false;
  };

  Puzzle2MiniGame(AnimationCore* owner, bool init);

  void LoadState() override;
  void SaveState() override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;

  const Tile& GetTile(int32_t index) const { return mTiles[index]; }
  int32_t GetSelectedCount() const { return mSelectedCount; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  using Arrangement = std::array<int32_t, kTileCount>;

  // The saved "_iCurrentPosition" of every tile when they make a whole
  // arrangement (each 0..15, no position twice); else the scene's start.
  Arrangement ReadArrangement() const;
  // The saved "_bSelected": at most one tile, never the first, and none in
  // a won game.
  void ReadSelection();
  void PlaceTile(Tile& tile, int32_t position);
  void SwapSelected();

  std::array<Tile, kTileCount> mTiles{};
  std::array<ScenePoint, kTileCount> mPositions{};
  SceneObject* mLastPosition = nullptr;
  int32_t mSelectedCount = 0;
  // The scene file's "_iCurrentPosition" of each tile, read before the
  // saved properties arrive.
  Arrangement mStart{};
  // Every tile and position was found.
  bool mReady = false;
  // Every "_iTruePosition" lies in 0..15.
  bool mTruePositionsValid = false;
};

}  // namespace Orvo
