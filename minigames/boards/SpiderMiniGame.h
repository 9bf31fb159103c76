#pragma once

// Game type "game_spider" (type id 57): seven gems "s1".."s7" dealt at
// random (our C-library-style shuffle) into seven cells "c1".."c7" around a
// web; zone "zone<k>" is the click area of the gem dealt into cell k and
// always stands on that gem's cell. A click selects a gem (pulsing), a click
// on another zone sends the two gliding into each other's cells
// ("1_START_GEMS_SWAP"), both cells going dark. Gem s<n> belongs in cell
// c<n> (the second characters of the ids match); won when every gem lies
// within 1 px of its own cell. At the win (and a skip) every gem goes into
// its own cell and every cell goes dark; then the cells light one after
// another, 200 ms each, once per program run (gMiniGameRunValues); while
// won the base's timers run at twice the speed.
//
// The array of gems is indexed by slot: entry k is the gem dealt into cell
// k, and it keeps that entry through every exchange.
//
// Saved: "ceil" on each gem, the cell 0..6 it occupies, written at the deal
// and at every exchange, and "_sDarkCells" on the game, the cells an
// exchange darkened, written by SaveState. A load deals only a board that
// has none: when the seven gems carry seven different cells 0..6, each gem
// goes back to its cell (a gem still gliding lands there) and the dark
// cells stay dark; the shuffle still draws its numbers, so the deals of
// other games in the run stay the same. Otherwise, and for a single "ceil"
// outside 0..6, the board is dealt anew. A won or finished game comes back
// as the win left it.

#include <array>
#include <cstdint>

#include "scene/model/SceneGeometry.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class SpiderMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameSpider;
  static constexpr int32_t kGemCount = 7;
  // Ticks between two lights of the win display.
  static constexpr int32_t kWinLightTicks = 20;

  SpiderMiniGame(AnimationCore* owner, bool init);

  void LoadState() override;
  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;

  // Gem entry k: the gem dealt into cell k.
  SceneObject* GetGem(int32_t entry) const { return mGems[entry]; }
  SceneObject* GetSelected() const { return mSelected; }
  bool IsMoving() const { return mMoving; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  void Deal();
  // Gem entry k in cell k, with the cell's look, its zone there, at rest.
  void LayOut();
  // The cells the gems were left in, read before a deal rewrites them:
  // false unless the seven gems name seven different cells.
  bool ReadLeftCells(std::array<int32_t, kGemCount>* cells) const;
  // Angle and scale of the cell, through the gem's base values.
  void TakeCellLook(SceneObject& gem, const SceneObject& cell);
  // Upright and unscaled for the journey.
  void Straighten(SceneObject& gem);
  void StepMotion();
  void StepWinDisplay(float dt);
  int32_t EntryOf(const SceneObject* gem) const;
  SceneObject* CellMatching(const SceneObject& gem) const;
  // The gem of the entry on the cell of its number, with the cell's angle
  // and scale, at rest there, its "ceil" naming that cell.
  void PutInOwnCell(int32_t entry);
  // Every gem in its own cell and every cell dark.
  void ShowSolved();

  std::array<SceneObject*, kGemCount> mGems{};
  std::array<SceneObject*, kGemCount> mCells{};
  std::array<SceneObject*, kGemCount> mZones{};
  SceneObject* mSelected = nullptr;
  std::array<ScenePoint, kGemCount> mTargets{};
  std::array<ScenePoint, kGemCount> mPositions{};
  std::array<ScenePoint, kGemCount> mSteps{};
  bool mMoving = false;
  // The base's update runs a second time in a tick of the won game.
  bool mInSecondUpdate = false;
  // Every gem, cell and zone was found.
  bool mReady = false;
};

}  // namespace Orvo
