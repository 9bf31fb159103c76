#pragma once

// Game type "game_sequence2" (type id 92): the chain reaction of the
// Sequence game built from scene data alone. Each of the eight elements is
// an item: "<name>Select" (what the player hovers and drags) and
// "<name>Play" (its run animation, with the optional variants
// "<name>Write" and "<name>Wrong" inside); the track is "Position0",
// "Position1", ... up to the first missing number. A mobile item is
// dragged by two clicks from its slot onto a free one (its old slot and the
// free ones glow meanwhile); a fixed one ("_bMobile" "0") stays. The bag
// "meshok_na_polke" starts the run: each item hands on to the first item
// found after it up to its "_iTraceMax" (the successor is right when it
// stands on this item's "_iTrace", else its true place + 1, and on its own
// "_iTruePosition"), at the "_fPhase" of the variant it shows. Won when the
// run ends on the last slot; "pot_na_polke" then plays. A skip plays it too,
// ending a drag or a run under way with every item on its slot; a won or
// finished game comes back so, its pot played. A stopped run
// returns to arranging kFailedHoldTicks after every animation has ended.
// A press is judged where it falls, hovered or not (the pointer may rest
// on the bag since the last run). An item whose watched
// animation does not play (the scene gives it none) hands on at once
// instead of holding the run for ever. No sounds. The dragged item is drawn
// at the game screen's last pointer position.
//
// Saved: "_iCurrentPosition" on each select object, written at every drop.
// A saved place outside the track or on a slot taken already brings the
// item back on its slot of the scene file, or on the first free one (the
// fixed items take their slots first); an item the scene file puts off the
// track (a negative place) stays off it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class Sequence2MiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameSequence2;
  enum RunState : int32_t { kIdle = 0, kRunning = 1, kFailed = 2, kRunWon = 3 };
  static constexpr int32_t kGlowMax = 250;
  // Ticks a stopped run stays on show, its gold and grey balls telling
  // where the chain broke, after its last animation ended.
  static constexpr int32_t kFailedHoldTicks = 150;

  struct ChainItem {
    bool activated = false;
    int32_t next = -1;  // item index
    int32_t trace = 0;
    int32_t traceMax = 0;
    std::string name;
    int32_t current = 0;
    int32_t truePosition = 0;
    bool mobile = true;
    SceneObject* select = nullptr;
    SceneObject* play = nullptr;
    SceneObject* write = nullptr;
    SceneObject* wrong = nullptr;
    SceneObject* watched = nullptr;
    float phase = 1.0f;
    // The place the scene file gives, for a restore with no usable one.
    int32_t scenePosition = 0;
  };

  struct TrackSlot {
    SceneObject* object = nullptr;
    int32_t index = 0;
    int32_t item = -1;  // the item standing there, -1 when free
    bool glowOn = false;
    int32_t glowPhase = 0;     // ms, 0..999
    int32_t glowStrength = 0;  // 0..kGlowMax
  };

  Sequence2MiniGame(AnimationCore* owner, bool init);

  void DrawTree(Graphics& g) override;
  void LoadState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool IsWon() override;
  // An item in the hand.
  bool IsMoveUnderWay() const override { return mDragging; }

  // For tests and the solver.
  RunState GetRunState() const { return mRunState; }
  int32_t GetHovered() const { return mHovered; }
  bool IsDragging() const { return mDragging; }
  int32_t GetRunItem() const { return mRunItem; }
  int32_t GetFailedHold() const { return mFailedHold; }
  const std::vector<ChainItem>& GetItems() const { return mItems; }
  const std::vector<TrackSlot>& GetSlots() const { return mSlots; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;
  void OnWin() override;

 private:
  bool InTrack(int32_t position) const { return position >= 0 && position < static_cast<int32_t>(mSlots.size()); }
  void BuildItems();
  void RestorePlaces();
  void PutOnSlot(SceneObject* object, int32_t slot);
  void ResetAll();
  void ResetRun();
  void StepGlow(TrackSlot& slot);
  void SetGlows(bool on);
  void HoverAt(int32_t x, int32_t y);
  int32_t FindItemAt(int32_t x, int32_t y) const;
  void Press(int32_t x, int32_t y);
  void StartRun();
  bool LinkNext(ChainItem& item);
  void PrepareRun(ChainItem& item);
  void StartFugu();
  void PlayItem(ChainItem& item);
  void StepRun();

  std::vector<TrackSlot> mSlots;
  std::vector<ChainItem> mItems;
  RunState mRunState = kIdle;
  int32_t mHovered = -1;
  bool mDragging = false;
  std::array<SceneObject*, 4> mPumpkins{};
  int32_t mRunItem = -1;
  int32_t mFailedHold = 0;
  bool mBagHovered = false;
  SceneObject* mBag = nullptr;
  bool mReady = false;
};

}  // namespace Orvo
