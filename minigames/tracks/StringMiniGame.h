#pragma once

// Game type "game_string" (type id 84): a closed string through ten nodes,
// node 0 to node 9 and back to node 0. The nodes start scattered over the
// right half of "rect"; the player drags them, and a node dragged within 30
// px of one of the ten snap points "snap0".."snap9" jumps onto it (sounding
// "LOC_4_SNAP"). Won when walking the string from node 0 meets the snap
// points in the order of kCycle or its reverse, starting anywhere. After a
// skip the nodes still off the solution ease onto it one after another.
//
// The segments and nodes are clones of "angle" (with its stretchable child
// "scale") and "node", made under "strings" at every load and never saved
// themselves: the nodes' positions are kept as "_fPosX0".."_fPosX9" and
// "_fPosY0".."_fPosY9" on the game. The restore stops at the first node
// whose saved x or y is missing or no finite number; the rest keep their
// scatter. A scatter draw that cannot find a free spot gives up after
// kMaxScatterDraws draws and keeps the last one, so a small "rect" never
// hangs the game.

#include <array>
#include <cstdint>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class StringMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameString;
  static constexpr int32_t kNodes = 10;
  // Snap numbers in the order the string must meet them.
  static constexpr std::array<int32_t, kNodes> kCycle = {0, 1, 7, 4, 8, 2, 6, 5, 9, 3};
  static constexpr float kGrabRadius = 50.0f;
  static constexpr float kSnapRadius = 30.0f;
  static constexpr float kScatterGap = 50.0f;
  static constexpr int32_t kMaxScatterDraws = 1000;
  static constexpr int32_t kSolutionTicks = 50;

  StringMiniGame(AnimationCore* owner, bool init);

  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;

  int32_t GetDragged() const { return mDragged; }
  int32_t GetSolutionStep() const { return mSolutionStep; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;
  void OnWin() override;

 private:
  void Build();
  // The string and its beads are shown (from the game's start on).
  bool StringShown() const;
  ScenePoint DrawScatterPoint();
  bool ClearOfEarlier(int32_t n, const ScenePoint& p) const;
  void PlaceNode(int32_t i, const ScenePoint& p);
  void RebuildString();
  // The nodes' positions into the saved properties.
  void WriteNodePositions();
  int32_t NodeAt(int32_t x, int32_t y) const;
  bool OnSnap(int32_t node, int32_t snap) const;
  bool LoopFrom(int32_t start, int32_t direction) const;
  // The nodes meet the snap points in the cycle's order, either way.
  bool StandsSolved() const;

  SceneObject* mTemplate = nullptr;      // "angle"
  SceneObject* mNodeTemplate = nullptr;  // "node"
  SceneObject* mStrings = nullptr;       // parent of the clones
  SceneObject* mRect = nullptr;          // the scatter area
  std::array<SceneObject*, kNodes> mImages{};
  std::array<SceneObject*, kNodes> mSegments{};
  std::array<SceneObject*, kNodes> mNodeObjects{};
  std::array<SceneObject*, kNodes> mSnaps{};
  int32_t mDragged = -1;
  ScenePoint mDragOffset;
  int32_t mSolutionStep = -1;
  int32_t mStepTick = 0;
  ScenePoint mStepStart;
  ScenePoint mStepEnd;
  bool mWinRequested = false;
  bool mSolvedByPlay = false;
  bool mStarted = false;
  // Every object the game needs was found.
  bool mReady = false;
  // The nodes and segments exist.
  bool mBuilt = false;
};

}  // namespace Orvo
