#pragma once

// Game type "game_circle_puzzle" (type id 70): four concentric rings
// "circle0".."circle3" of symbols with one empty slot, the hole, dealt in
// OnInit. Each ring holds "_iNSymbols" slots at "_iRadius" px; slot n / 2 of
// ring j carries the ring's main symbol (a clone of "symbol<j>" named
// "main__symbol<j*100+slot>"), every other slot a clone of one of the 23
// templates "symbol4".."symbol26" drawn from gGameRandomSeed
// ("__symbol<j*100+slot>"); ring 0's slot 0 is hidden: the hole. Ring 0
// starts with its slots at n / 2 steps, rings 1..3 at a raw draw of the
// game seed.
//
// The sun "buttonSun" turns the ring that holds the hole by one slot at
// 0.02 rad a tick ("LOC_12_MANY_BALL") and sends the two side buttons an
// eighth of a turn round the sun; "buttonLeft" and "buttonRight"
// ("LOC_12_BALL") move the hole one ring inwards or outwards along its line,
// the neighbouring symbol sliding into it at 3 px a tick, provided every ring
// has a symbol within 0.1 rad of that line; "Vkl1game_restart" deals the
// rings again from new offsets. Won when every main symbol stands within
// 0.3 rad of pi ("LOC_12_BIG_MECH" and the tree of "animation" played).
// Nothing of the play is saved but the base's status. A won board comes back
// solved: every ring turned so that its main symbol stands at pi, and the
// side buttons where the win left them ("_fPosX", "_fPosY", "_fAngle" on
// each, written at the win; a button without them stays where the scene
// puts it).

#include <array>
#include <cstdint>

#include "scene/model/SceneGeometry.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class CirclePuzzleMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameCirclePuzzle;
  static constexpr int32_t kRingCount = 4;
  static constexpr int32_t kTemplateCount = 23;
  static constexpr int32_t kMaxSymbols = 60;
  static constexpr float kTurnStep = 0.02f;
  static constexpr float kSlideStep = 3.0f;

  CirclePuzzleMiniGame(AnimationCore* owner, bool init);

  void OnButtonClicked(const std::string& name) override;
  bool IsWon() override;

  // Deals every ring again from new offsets, with the symbols it has.
  void Restart();

  int32_t GetSymbolCount() const { return mSymbolCount; }
  SceneObject* GetSymbol(int32_t index) const { return mSymbols[index]; }
  float GetSymbolAngle(int32_t index) const { return mAngle[index]; }
  int32_t GetRingOf(int32_t index) const { return mRingOf[index]; }
  bool IsMoving() const { return mTurning || mSliding; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  // Ring j's offset: ring 0 n / 2 slots, the others a raw draw of the game
  // seed; slot k then stands at k x 2 pi / n + offset.
  float RingBase(int32_t ring);
  void PlaceSymbol(int32_t index);
  void PlaceButton(int32_t button);
  void ShowSolved();
  void TurnSun();
  void MoveHole(bool inwards);
  bool HoleAngle(float* angle) const;

  SceneObject* mRings[kRingCount]{};
  SceneObject* mTemplates[kTemplateCount]{};
  SceneObject* mMainTemplates[kRingCount]{};
  int32_t mSlotCount[kRingCount]{};
  int32_t mRadius[kRingCount]{};
  SceneObject* mButtons[2]{};  // left, right
  float mButtonTurnLeft[2]{};
  float mButtonAngle[2]{};
  float mButtonRadius[2]{};
  int32_t mSymbolCount = 0;
  std::array<SceneObject*, kMaxSymbols> mSymbols{};
  std::array<float, kMaxSymbols> mTurnLeft{};
  std::array<float, kMaxSymbols> mAngle{};
  bool mTurning = false;
  bool mSliding = false;
  std::array<ScenePoint, kMaxSymbols> mSlideLeft{};
  std::array<int32_t, kMaxSymbols> mRingOf{};
};

}  // namespace Orvo
