#pragma once

// Game type "game_put_the_right_place" (type id 81): ten objects
// <prefix>"object0".."object9" (prefix: the game's "_sPrefix") on ten places,
// the places being where the scene lays the objects out. Every load deals
// them with the game generator, object 3 never moving and no other object
// landing on place 3. A click selects an object (pulsing), a click on
// another (or the same) one exchanges the two along opposite halves of an
// ellipse ("LOC_23_SWAP"), drawn on top of the others in <prefix>"objects".
// Won when every object is within 5 px of its own place; after the win (and
// a skip) the objects still off their places are exchanged home one by one,
// each exchange lengthening the win time by 500 ms.
//
// Saved: "_iPlaceIndex" on each object, the place it stands on (10 for
// none); an exchange running at a save lands first. A saved set is used only
// when it is a whole arrangement: all ten values, each a place 0..9, no place
// twice, object 3 on place 3; anything else keeps the deal. A won or
// finished game comes back with every object on its own place.

#include <array>
#include <cstdint>
#include <string>

#include "scene/model/SceneGeometry.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class PutTheRightPlaceMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGamePutTheRightPlace;
  static constexpr int32_t kObjectCount = 10;
  // The object that never moves.
  static constexpr int32_t kFixedObject = 3;
  // Ellipse parameter per tick.
  static constexpr float kSwapStep = 0.05f;
  // Closer than this to its place an object stands on it.
  static constexpr float kOnPlace = 3.0f;
  // Closer than this to its place an object counts for the win.
  static constexpr float kWinDistance = 5.0f;
  static constexpr int32_t kClosingSwapTime = 500;

  PutTheRightPlaceMiniGame(AnimationCore* owner, bool init);

  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;

  int32_t GetSelected() const { return mSelected; }
  bool IsSwapping() const { return mSwapping; }
  const ScenePoint& GetPlace(int32_t i) const { return mPlaces[i]; }
  // The first place within 3 px of the object, kObjectCount for none.
  int32_t PlaceOf(int32_t object) const;

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  struct Mover {
    SceneObject* object = nullptr;
    ScenePoint target;
    float angle = 0.0f;
  };

  void Deal();
  // The saved "_iPlaceIndex" values when they make a whole arrangement.
  bool ReadSavedPlaces(std::array<int32_t, kObjectCount>* places) const;
  void StartSwap(SceneObject* b, SceneObject* a);
  // Both movers on their targets; the exchange ends.
  void LandSwap();
  void StepSwap();
  void StartClosingSwap();
  void SortLayers();
  // The first object whose pixels lie under the point, -1 when none.
  int32_t ObjectAt(int32_t x, int32_t y) const;

  std::array<SceneObject*, kObjectCount> mObjects{};
  int32_t mSelected = -1;
  std::array<ScenePoint, kObjectCount> mPlaces{};
  std::string mPrefix;
  bool mSwapping = false;
  ScenePoint mSwapCentre;
  float mLongRadius = 0.0f;
  float mShortRadius = 0.0f;
  float mSwapTurn = 0.0f;
  Mover mMoverB;
  Mover mMoverA;
  int32_t mLayerCounter = 0;
  bool mWon = false;
  SceneObject* mContainer = nullptr;
  // Every object was found.
  bool mReady = false;
};

}  // namespace Orvo
