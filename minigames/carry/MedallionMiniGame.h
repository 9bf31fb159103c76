#pragma once

// Game type "game_medallion" (type id 56): seven medallions "m1".."m7" and
// seven places "p1".."p7". A click takes the top medallion under the
// pointer (greatest "_iLayer", the earlier one on a tie) whose "canTake" is
// not 0 and frees its place; it follows the pointer until the next click
// puts it down: on the first place in order 1..7 whose quad overlaps it (a
// taken one refuses the click and the medallion stays held), else where it
// is. A medallion left partly outside the game area goes back to where it
// was last put down, on the place it held if it held one. Won when each
// medallion lies on the place of its own number and none is in the hand;
// the win shows "m1_effect".."m7_effect" over the solved panel.
//
// Saved, on each medallion and written when it is put down (taking it up
// changes none of them, so a save, a visit or a drop outside the area while
// it is in the hand brings it back where it was put down and counts it
// there): "ceil" (its place 0..6, -1 for none), "x" and "y" (where it was
// last put down, "%f") and "_iLayer". A load writes "x" and "y" from the
// scene only when they are absent, so a medallion put down off the places
// stays there, and "ceil" -1 when it is absent; a "ceil" outside -1..6, or
// naming a place an earlier medallion holds, lies free, and an "x" or "y"
// that is no finite number counts as absent.

#include <array>
#include <cstdint>

#include "minigames/carry/CarryPieces.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class MedallionMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameMedallion;
  static constexpr int32_t kCount = 7;

  MedallionMiniGame(AnimationCore* owner, bool init);

  void DrawTree(Graphics& g) override;
  void LoadState() override;
  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;

  // The medallion being carried (0..6), -1 for none.
  int32_t GetHeld() const { return mCarry.Index(); }
  bool IsPlaceFree(int32_t place) const { return mPlaceFree[place]; }

 protected:
  void InitGame() override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  // The place the medallion lies on, -1 for none (a saved value outside
  // -1..6 included).
  int32_t PlaceOf(const SceneObject& medallion) const;
  void ReturnToSaved(SceneObject& medallion);
  bool Takeable(int32_t i) const;
  int32_t TopAt(int32_t x, int32_t y, bool takeableOnly) const;
  void PutDown();
  bool InsideArea(const SceneObject& medallion) const;

  std::array<SceneObject*, kCount> mMedallions{};
  std::array<SceneObject*, kCount> mPlaces{};
  std::array<bool, kCount> mPlaceFree{};
  SceneObject* mLayered = nullptr;  // "medallions"
  CarriedPiece mCarry;
  LayerCounter mLayers;
  bool mReady = false;
};

}  // namespace Orvo
