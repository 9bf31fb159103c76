#pragma once

// Game type "game_theatre" (type id 76): a puppet theatre. Seven
// characters "character0".."character6" are carried by two clicks onto
// seven posts "post0".."post6" (a click lifts, the next puts down: on the
// first free post whose quad, widened by 50 px, holds the character, else
// back home with layer 0; lifting frees the first post within 50 px). The
// cord "shnur_klick" starts the show once every post is taken
// ("LOC_13_MOVE_GOOD"): each character walks with its post, 3 px a tick,
// from its post along the fifteen points "path0".."path14". A wrong show
// turns back as soon as the first character reaches the far end and ends
// with everyone on the post they started from; a right one (character i on
// post i) walks to the last point while the cover "cover_door" fades out,
// and is won once the cover and the "door" have faded in again. After a
// skip the characters stand on their posts at once and parade to the end;
// a won or finished game comes back as that parade ends.
//
// Saved: "_fPosX", "_fPosY" and "_iLayer" on each character, "_iLayer" on
// each post, "_iMaxLayer" on the game; a position that is missing or no
// finite number leaves the character where the scene puts it. Positions
// are written at every put-down as well as by a save: a game hidden before
// its location is stored is not asked for its state, and keeps its
// arrangement this way. The cover's showing again is armed by each right
// show of this game object, so every game of this kind in a run can be won
// by play.
//
// A show under way, or a right one waiting for the cover, is saved as it
// stands and goes on when the room comes back: "_bShowRunning",
// "_bCorrect" and "_bCoverBack" on the game, "_iPost" (the post it set out
// from), "_iWaypoint" and "_bWalkingBack" on each character, "_fPosX" and
// "_fPosY" on each post; the cover, which the room does not keep, is put
// away again while a right show waits for it. A save without them (none was under
// way, or an older one, which put the show back before saving) loads the
// arrangement as before.

#include <array>
#include <cstdint>
#include <deque>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class TheatreMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameTheatre;
  static constexpr int32_t kCharacters = 7;
  static constexpr int32_t kPathPoints = 15;
  static constexpr float kPostMargin = 50.0f;
  static constexpr float kWalkSpeed = 3.0f;

  TheatreMiniGame(AnimationCore* owner, bool init);

  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;
  // A character in the hand, or the show running.
  bool IsMoveUnderWay() const override { return mHeld >= 0 || mShowRunning; }

  int32_t PickCharacter(const ScenePoint& point);
  bool IsNearPost(int32_t post, const ScenePoint& point) const;

  // For tests and the solver.
  int32_t GetHeld() const { return mHeld; }
  bool IsShowRunning() const { return mShowRunning; }
  bool IsCorrect() const { return mCorrect; }
  int32_t GetOccupant(int32_t post) const { return mOccupants[post]; }
  int32_t GetMaxLayer() const { return mMaxLayer; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  struct Character {
    SceneObject* object = nullptr;
    ScenePoint home;
    ScenePoint grab;
    std::deque<ScenePoint> waypoints;
    int32_t waypoint = 1;
    ScenePoint step;
    bool stepReady = false;
    bool walkingBack = false;
    int32_t lastIndex = 0;
    // Put on its waypoint by the last walk, and still bound for it: a walk
    // ends there, never a fraction of a step short of it.
    bool arrived = false;
    // The post it set out from in the show, -1 outside one.
    int32_t post = -1;
  };

  ScenePoint PositionOf(int32_t character) const;
  ScenePoint PostPosition(int32_t post) const;
  void Place(SceneObject* object, const ScenePoint& point);
  // "_fPosX" and "_fPosY" of the character's combined position.
  void WritePosition(Character& c);
  void SetLayer(SceneObject* object, int32_t layer);
  void SortLayers();
  int32_t PostWithin(const ScenePoint& point, float distance) const;
  void ReplaceFirstWaypoint(Character& c, const ScenePoint& point);
  // The show under way (or the right one waiting for the cover) into the
  // saved properties, or those taken away when there is none.
  void WriteShow();
  // Goes on with a saved show; false when there is none or it is damaged.
  bool RestoreShow();
  void StartShow();
  void Walk();
  bool ShowEnded() const;
  void ReshowCover();
  // Everyone where a right show ends, the cover and the door shown.
  void ShowParadeEnded();

  std::array<Character, kCharacters> mCharacters{};
  std::array<SceneObject*, kCharacters> mPosts{};
  std::array<ScenePoint, kCharacters> mPostOrigins{};
  std::array<int32_t, kCharacters> mOccupants{};
  int32_t mHeld = -1;
  int32_t mMaxLayer = 1;
  bool mShowRunning = false;
  std::array<ScenePoint, kPathPoints> mPath{};
  bool mCorrect = false;
  // Set by a right show (or a skip) of this game: the cover and the door
  // fade in again once it has ended.
  bool mCoverReshowPending = false;
  bool mReady = false;
};

}  // namespace Orvo
