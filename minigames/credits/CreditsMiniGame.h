#pragma once

// Game type "game_credits", type id 100: the mini-game object of the
// end-of-game credits location. No puzzle and never won.
//   LoadState  switches the game screen to the play mode "INT_EMPTY" (no
//              inventory panel, no object list), at every start of the
//              location;
//   MouseDown  the first click while the object is effectively visible marks
//              the current player's game completed (left alone without a
//              player) and asks the game screen to save the progress and
//              return to the main menu; later clicks do nothing of their own,
//              however fast they come;
//   saved      nothing.

#include <cstdint>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class CreditsMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameCredits;
  CreditsMiniGame(AnimationCore* owner, bool init);
  ~CreditsMiniGame() override;

  void InitGame() override;
  void LoadState() override;
  // The first click asks the screen to save and quit; the base then sees it.
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;

  bool IsArmed() const { return mArmed; }

 private:
  bool mArmed = false;
};

}  // namespace Orvo
