#pragma once

// Game type "game_picture" (type id 63): a round picture cut into a centre
// "main_part" and four quarters "part1".."part4", each dealt turned by a
// random angle, the quarters in mixed places on the points "point1".."point4"
// (top left, top right, bottom right, bottom left: clockwise). A part is
// turned by dragging it about its own centre (the grinding loop
// "LOC_9_ROUND_WOOD_AND_WOOD", stopped 100 ms after the last move); the
// buttons "swap1".."swap4" exchange the quarters on points 1-2, 2-3, 3-4 and
// 4-1 along half an ellipse ("LOC_9_KNOCK_KNOCK"), 0.07 rad a tick. Won when
// every part stands upright (within -0.1 .. +0.2 rad of a whole turn),
// wherever the quarters lie; the closing motion then swaps each quarter home
// and turns every part back to 0 by 0.05 rad a tick.
//
// Deal (OnLoaded), from gGameRandomSeed: each part's angle RandomBelow(256)
// reduced modulo 2 pi (quarters 1..4, then the centre), then four exchanges
// of two different quarters.
//
// Saved: "angle" ("%f") on every part and the centre, "position" ("%i", the
// index 0..3 of the point the quarter lies on) on every quarter, written by
// SaveState and after every turn and swap, so a location left without a
// progress save keeps them too. A swap running at a save is finished at once.
// A quarter that lies on no point saves an empty "position" and stays where
// it is on restore; an angle that is no finite number, or a position that is
// no index 0..3, restores as absent. A picture won or skipped comes back
// solved, whatever its parts last saved.

#include <array>
#include <cstdint>

#include "scene/model/SceneGeometry.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class SceneButton;

class PictureMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGamePicture;
  static constexpr int32_t kPartCount = 4;
  static constexpr float kSwapStep = 0.07f;
  static constexpr float kCloseTurnStep = 0.05f;
  // The grinding loop stops this long after the last turning move.
  static constexpr int32_t kWoodSoundMs = 100;

  PictureMiniGame(AnimationCore* owner, bool init);

  void LoadState() override;
  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  void OnButtonClicked(const std::string& name) override;
  bool IsWon() override;

  // A part is upright when fmod(|angle| + 0.1, 2 pi) is at most 0.3.
  static bool IsUpright(float angle);
  // The index 0..3 of the first point inside the part's world quad, -1 when
  // none.
  int32_t PointUnder(const SceneObject* part) const;
  bool IsSwapping() const { return mSwapping; }
  const SceneObject* GetHeld() const { return mHeld; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;
  void OnWin() override;

 private:
  void Deal();
  void TurnHeld(const ScenePoint& pointer);
  void StepWoodSound();
  void StepSwap();
  void StepClosing();
  void StartSwap(int32_t button);
  void FinishSwap();
  void WriteState();
  // Every quarter on its own point and every part upright, as the closing
  // motion leaves them.
  void ShowSolved();
  void DisableSwapButtons();

  float mSwapStep = kSwapStep;
  std::array<SceneObject*, kPartCount> mParts{};
  SceneObject* mMainPart = nullptr;
  SceneObject* mHeld = nullptr;
  std::array<SceneButton*, kPartCount> mSwapButtons{};
  std::array<ScenePoint, kPartCount> mPoints{};
  ScenePoint mLastMouse;
  bool mSwapping = false;
  std::array<float, kPartCount> mSwapAngle{};
  std::array<float, kPartCount> mSwapTarget{};
  ScenePoint mEllipseCentre;
  float mRadiusX = 0.0f;
  float mRadiusY = 0.0f;
  std::array<int32_t, 2> mSwapPair{-1, -1};
  bool mWon = false;
  int32_t mWoodSoundTime = 0;
};

}  // namespace Orvo
