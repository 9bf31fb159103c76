#pragma once

// Game type "game_rollers" (type id 83): a set of animated rollers, each
// clicked to play the next segment of its animation; a roller locks when a
// segment ends on its win frame. Won when every roller is locked (at once
// when there are none).
//
// "rollers_anim" gives the counts "count_rollers" and "count_anim"; roller
// i is the clickable object "anim_<i + 1>" with its "winFrame" and the
// segment it starts on, "currentAnim"; segment k is "anim_start" ..
// "anim_finish" of the k-th roller, and all rollers share the table. A
// roller shows frame f when its sprite shows texture cell row f.
//
// A press on the roller the pointer last moved over plays its segment:
// "LOC_22_WIN_<k + 1>" when segment k ends on the win frame, else
// "LOC_22_ROTATE"; one roller turns at a time. After the win the unlocked
// rollers run to their win frames and "LOC_22_WIN_MUSIC" sounds 100 ticks
// later.
//
// Saved on each roller by SaveState: its segment in "currentAnim", "_bLocked"
// and the frame it shows, "_iFrame"; a roller still turning first ends its
// segment at once, as the turn would have. A loaded game puts every roller
// back on its segment and frame, locked or not; without saved values a
// roller starts on its scene's "currentAnim", showing the segment's start.
//
// Bad scene data: a negative count builds nothing, and so does one above
// kMaxCount; a "currentAnim" outside the table starts its roller on
// segment 0; a roller whose win frame no segment ends on can never lock,
// which the debug log says (the game is then won only by a skip).

#include <cstdint>
#include <vector>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class SceneGameObject;

class RollersMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameRollers;
  static constexpr int32_t kMaxCount = 256;
  // Ticks from the win to the win music.
  static constexpr int32_t kWinMusicDelay = 100;

  struct Roller {
    SceneGameObject* object = nullptr;
    int32_t segment = 0;
    int32_t winFrame = -1;
    bool locked = false;
    int32_t fromFrame = 0;
    int32_t toFrame = 0;
  };
  struct Segment {
    int32_t start = 0;
    int32_t finish = 0;
  };

  RollersMiniGame(AnimationCore* owner, bool init);

  void MouseMove(int32_t x, int32_t y) override;
  void SaveState() override;
  bool IsWon() override;

  const std::vector<Roller>& GetRollers() const { return mRollers; }
  const std::vector<Segment>& GetSegments() const { return mSegments; }
  int32_t GetTurning() const { return mTurning; }
  int32_t GetHovered() const { return mHovered; }
  // The frame the roller's sprite shows: its texture cell row.
  static int32_t ShownFrame(const SceneGameObject& object);

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;
  void OnWin() override;

 private:
  void TakeSegment(Roller& roller);
  void PlayFrom(Roller& roller);
  void EndSegment();
  // The turning roller's segment ended: locked on its win frame, or on to
  // the next segment.
  void CloseSegment();
  // Shows the frame and stops there.
  void ShowFrame(Roller& roller, int32_t frame);

  std::vector<Roller> mRollers;
  std::vector<Segment> mSegments;
  int32_t mTurning = -1;
  int32_t mHovered = -1;
  int32_t mWinMusic = 0;
};

}  // namespace Orvo
