#pragma once

// Game type "game_spices" (type id 85): a pairs memory of fourteen spice
// pots "pot0" .. "pot13", each with an open lid "cover_opened<i>", a closed
// lid "cover_closed<i>" and its spice "spice<i>"; pots 2k and 2k + 1 are a
// pair. A click on a pot's lid opens or closes it ("LOC_25_GAME_OPEN"); the
// partner of the open pot takes both pots away (pot, lids and spice fade
// out), a pot of another pair closes the open one and becomes the open pot.
// Won when every pot is gone and the game itself is shown. After a skip the
// remaining pairs are shown open for 500 ms and then taken away, pair by
// pair, each step adding 500 ms to the win time.
//
// Saved: nothing of its own. The pots' visibility comes back with the
// scene's object states; a save (and so a leave) closes the open pot first,
// and a restore closes any pot that came back open and hides what is left
// of a pot that is gone.

#include <array>
#include <cstdint>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class SpicesMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameSpices;
  static constexpr int32_t kPotCount = 14;
  // Ticks between the steps of the reveal after a skip.
  static constexpr int32_t kRevealPause = 50;

  SpicesMiniGame(AnimationCore* owner, bool init);

  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;
  // A pot open and waiting for its partner.
  bool IsMoveUnderWay() const override { return mOpenPot >= 0; }

  // The pot open and waiting for its partner, -1 when none.
  int32_t GetOpenPot() const { return mOpenPot; }
  bool IsOpen(int32_t pot) const;

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  struct Pot {
    SceneObject* pot = nullptr;
    SceneObject* opened = nullptr;
    SceneObject* closed = nullptr;
    SceneObject* spice = nullptr;
  };

  bool IsThere(int32_t pot) const;
  // The lid that answers clicks: the closed one when it is shown.
  SceneObject* LidOf(int32_t pot) const;
  void Toggle(int32_t pot);
  void Remove(int32_t pot);
  void CloseOpenPots();

  std::array<Pot, kPotCount> mPots{};
  bool mReady = false;
  int32_t mOpenPot = -1;
  int32_t mCountdown = 0;
  bool mRevealing = false;
};

}  // namespace Orvo
