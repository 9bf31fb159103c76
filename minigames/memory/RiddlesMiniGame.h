#pragma once

// Game type "game_riddles" (type id 78): a piece of chalk "chalk" writes
// eight riddles "riddle0" .. "riddle7" on a board, one after another, and
// each is answered by clicking the two objects of its pair, "object<2k>"
// and "object<2k+1>" of the sixteen "object0" .. "object15". Riddles are
// answered strictly in order: pair k is right only while riddle k is asked,
// also before its text has faded in or while the chalk still writes it (the
// chalk's end then shows the next riddle without writing it again). Every
// object hit by a release is judged in turn, so two overlapping objects are
// selected and judged in one click. Won when all eight are answered; the
// chalk gives way to "winChalk".
//
// Saved: "_iCurrentRiddle" (0..8) and "_bIsRiddleShown" ("1"/"0") on the
// game, written as they change. An index outside 0..8 restores as 0 with
// the riddle not shown, so the chalk writes riddle 0; a shown riddle comes
// back at once with the chalk resting where it finished writing it, and a
// riddle half written is written again from the start. The answered
// objects keep their visibility through the scene's saved object states.

#include <array>
#include <cstdint>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class RiddlesMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameRiddles;
  static constexpr int32_t kObjectCount = 16;
  static constexpr int32_t kRiddleCount = 8;

  RiddlesMiniGame(AnimationCore* owner, bool init);

  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;
  // An object picked and waiting for the second of its pair.
  bool IsMoveUnderWay() const override { return mSelected >= 0; }

  int32_t GetCurrentRiddle() const { return mCurrent; }
  bool IsRiddleShown() const { return mShown; }
  int32_t GetSelected() const { return mSelected; }
  bool IsChalkWriting() const { return mChalkWriting; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  void Judge(int32_t hit);
  void WriteRiddle();

  std::array<SceneObject*, kObjectCount> mObjects{};
  std::array<SceneObject*, kRiddleCount> mRiddles{};
  SceneObject* mChalk = nullptr;
  bool mReady = false;
  int32_t mSelected = -1;
  int32_t mCurrent = 0;
  bool mShown = false;
  bool mChalkWriting = false;
};

}  // namespace Orvo
