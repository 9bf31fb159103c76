#pragma once

// Game type "game_man_collect" (type id 75): a figure (station 0) collects
// the objects of stations 1, 2 and 3 in that order; every trip between two
// stations runs through the hub, station 5. A click selects a station and a
// click on another sends the selected station's object there. Only the
// figure's trip to the next station in order collects (the object then
// travels with it); any other trip goes there and comes back. After station
// 3 the door opens and the figure walks on to station 4 by itself, which
// wins. A skip wins at once and lets the figure finish the collection by
// itself as the closing motion (the win time grows by the walk's length).
//
// Settings on "objects": "count" (stations "object0".."object<count-1>")
// and "movetime" (ticks per segment; below 1 counts as 1). With fewer than
// six stations, or one of the first six missing, the game stays still and
// only a skip wins it.
//
// Saved on each collected station's object: "_currentObject" "1",
// "_isAttach" "1", "_attachID" (the station that carries it). A restore puts
// the figure and what it carries on the last station collected; saved values
// that name no station restore the figure on station 0 with nothing
// collected. A skip marks every station collected at once, so a won game
// comes back with the figure on station 4, the door open.

#include <cstdint>
#include <vector>

#include "minigames/routes/ManCollectPath.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class SceneGameObject;

class ManCollectMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameManCollect;
  static constexpr int32_t kFigure = 0;
  static constexpr int32_t kLastStation = 4;
  static constexpr int32_t kHub = 5;
  static constexpr int32_t kMinStations = 6;
  // More stations than a scene can sensibly hold: a "count" above is cut.
  static constexpr int32_t kMaxStations = 64;

  ManCollectMiniGame(AnimationCore* owner, bool init);

  void MouseMove(int32_t x, int32_t y) override;
  void Skip() override;
  // The figure on its way between stations.
  bool IsMoveUnderWay() const override { return mTravelling; }
  bool IsWon() override { return mWon; }

  int32_t GetStep() const { return mStep; }
  int32_t GetSelected() const { return mSelected; }
  int32_t GetHovered() const { return mHovered; }
  bool IsTravelling() const { return mTravelling; }
  bool IsReturning() const { return mReturning; }
  bool IsAttached(int32_t station) const { return mStations[station].attached; }
  int32_t GetStationCount() const { return static_cast<int32_t>(mStations.size()); }
  int32_t GetMoveTime() const { return mMoveTime; }
  // The game has what it needs to be played (else only a skip wins it).
  bool IsPlayable() const { return mPlayable; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;

 private:
  struct Station {
    SceneGameObject* object = nullptr;
    std::vector<int32_t> carried;  // stations travelling with this one
    bool attached = false;         // picked up by another station
  };

  void StartMove(int32_t target);
  void Arrive();
  void AdvanceFinish();
  void Unselect();
  ScenePoint PositionOf(int32_t station) const;
  void PlaceCarrying(int32_t station, const ScenePoint& at);
  // Reads the collected stations back; false when a value names no station.
  bool ReadSaved();
  // "_currentObject", "_isAttach" and "_attachID" on the station's object.
  void MarkCollected(int32_t station);
  // A won game's door and closing animation at their ends.
  void ShowWon();

  bool mTravelling = false;
  ManCollectPath mPath;
  std::vector<Station> mStations;
  int32_t mMoveTime = 0;
  int32_t mHovered = -1;
  int32_t mSelected = -1;
  int32_t mTarget = -1;
  int32_t mStep = -1;  // the last station collected in order
  bool mReturning = false;
  bool mSkipPending = false;
  bool mSkipped = false;
  bool mWon = false;
  bool mPlayable = false;
  SceneObject* mObjects = nullptr;
  SceneObject* mDoor = nullptr;
};

}  // namespace Orvo
