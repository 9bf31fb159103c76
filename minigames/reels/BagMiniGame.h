#pragma once

// Game type "game_bag" (type id 73): seven vertical photo strips side by
// side, each a cycle of the same seven photos, each starting one photo
// further on. Button "button<c>" scrolls strip c and its two neighbours by
// one photo ("LOC_24_BTN"); strip 3 moves only through its own button, and
// buttons 2 and 4 move two strips. A scroll eases over 40 ticks; only the
// top two photos of a strip are shown. Won when every strip shows the same
// photo at the top.
//
// The scene holds "photo0".."photo6" (the top photo of each strip), the
// buttons, their parent "photos" (where the 42 clones go) and "save". A
// photo's identity is the last character of its id (photo4 and its clones
// all end in 4).
//
// Saved on "save": "_bEmpty" ("1" in the scene file until a save) and
// "_iColFirts0".."_iColFirts6", the top photo of each strip. The game does
// not read back its saved status: a scene loads idle and deals a strip
// anew from the game generator (one draw per strip, also when a saved
// state overrides it), so a game saved finished plays again once its
// activation variable holds (and wins at once from its solved strips). A
// skip writes the strips and "_bSkipped" "1": a skipped bag, whose strips
// need not be solved, comes back with its saved status. A saved top photo
// outside 0..6 leaves its strip as dealt; one that is not a number counts
// as photo 0.

#include <array>
#include <cstdint>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class BagMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameBag;
  static constexpr int32_t kStripCount = 7;
  // Ticks of one scroll.
  static constexpr int32_t kScrollTicks = 40;

  BagMiniGame(AnimationCore* owner, bool init);

  void SaveState() override;
  void OnButtonClicked(const std::string& name) override;
  // Writes the strips and marks the bag skipped, then wins.
  void Skip() override;
  bool IsWon() override;

  // The scene photo at the top of strip c (0..6), -1 when the strip is
  // missing from the scene.
  int32_t TopPhoto(int32_t strip) const;
  bool IsScrolling(int32_t strip) const { return mStrips[strip].scrolling; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;

 private:
  struct Strip {
    // Index 0 is the top photo, 1 the one below it, and so on.
    std::array<SceneObject*, kStripCount> photos{};
    bool scrolling = false;
    std::array<float, kStripCount> targetY{};
    std::array<float, kStripCount> startY{};
    int32_t step = 0;
  };

  void StartScroll(Strip& strip);
  void StepScroll(Strip& strip);
  void RotateLeft(Strip& strip, int32_t count);
  void LayOut(Strip& strip);
  void WriteSavedState();

  std::array<Strip, kStripCount> mStrips;
  std::array<SceneObject*, kStripCount> mButtons{};
  bool mAnyScrolling = false;
  SceneObject* mSave = nullptr;
  // Every photo, clone and the save object were found or made.
  bool mReady = false;
};

}  // namespace Orvo
