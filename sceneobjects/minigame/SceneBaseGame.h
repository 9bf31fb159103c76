#pragma once

// Scene type "minigame": the base of every puzzle mini-game. A mini-game is
// an object of a location scene whose children are the puzzle's pieces. The
// base runs everything the games share:
//   status    idle -> active (its activation variable reached) -> won (IsWon,
//             Skip, the skip button) -> finished (after the win time); kept
//             in the property "GameStatus" ("active", "win", "finish"; idle
//             is never written) and restored by OnLoaded;
//   skip      while active a timer charges the game screen's skip button for
//             60 s (saved as "_iSkipTime");
//   win       particles and the sound "WINMINIGAME", then the win event
//             (type 2, empty name) and, with "_bWinClose", the close event
//             (type 4, the game's id) and a fade-out; both events go only into
//             the game's own subtree;
//   modal     ("_bModal") its own input layer, a dimmed screen behind it and
//             closing on a click outside its area (unless "_bManualClose");
//   area      the node flagged "_VklBack" "1" gives the playing field, an
//             automatic frame around it and the clip of "_bClip";
//   panels    the descendants <id>_btnQuestion (question panel, with a
//             button made at run time that shows its "hintID") and
//             <id>_btnClose are placed at the area's corners.
//
// Writing a game: derive, keep SetAttribute (settings are child objects and
// their properties), and
//   - OnInit: call SceneBaseGame::OnInit first, then find children by id;
//   - Update: call SceneBaseGame::Update first (it polls IsWon while active),
//     then step the puzzle;
//   - OnLoaded: call SceneBaseGame::OnLoaded first, then restore or deal;
//   - IsWon: the win test, polled every update while active;
//   - OnWin: show the solved state (sound, animation);
//   - Skip: put the puzzle into its solved state, then SceneBaseGame::Skip;
//   - MouseDown: end with SceneBaseGame::MouseDown so an outside click still
//     closes a modal game; KeyUp and OnButtonClicked forward to the base;
//   - SaveState / LoadState: the puzzle's own state as string properties of
//     the game (the scene state manager keeps them with the others);
//   - DrawTree: call SceneBaseGame::DrawTree where the standard look (dim
//     overlay, clip) is wanted.
// Everything the base writes into the game screen goes through
// GameScreenServices (skip button and bar, hint allowed, the mini-game
// status of the update); without a game screen those writes are skipped.

#include <cstdint>
#include <string>

#include "sceneobjects/drawables/SceneSprite.h"

namespace Orvo {

class SceneButton;

// 0 idle, 1 active, 2 won, 3 finished.
enum MiniGameStatus : int32_t {
  kMiniGameIdle = 0,
  kMiniGameActive = 1,
  kMiniGameWon = 2,
  kMiniGameFinished = 3,
};

class SceneBaseGame : public SceneSprite {
 public:
  static constexpr int32_t kTypeId = 55;
  // The skip button is ready after this much active play.
  static constexpr int32_t kSkipReadyTime = 60000;

  SceneBaseGame(AnimationCore* owner, bool init);
  ~SceneBaseGame() override;

  // "_bModal", "_sActivateVar", "_iActivateValue", "_bClip", "_bWinClose",
  // "_iWinTime", "_iEffectTime", "_bWinEffect", "_bHideInventory",
  // "_bBorderOnTop"; everything else goes to the sprite.
  bool SetAttribute(const std::string& name, const std::string& value) override;
  // The status machine; derived games call it first.
  void Update(float dt) override;
  // Dim overlay, the game itself, then its children (clipped with "_bClip").
  void DrawTree(Graphics& g) override;
  // Area, panels, frame, dim flag, sound, modal layer; derived games call
  // it first.
  void OnInit() override;
  // Status and skip time from the saved properties, and the game screen's
  // skip controls and question panel to match; derived games call it first.
  void OnLoaded() override;
  // A click outside the area of a modal game closes it.
  bool MouseDown(int32_t x, int32_t y, int32_t clickCount) override;
  // Debug keys: 'E' skips, 'S' makes the skip button ready.
  void KeyUp(int32_t keyCode) override;
  // A click nothing took: an idle game shows "_sActivateHelp"; an active
  // game swallows it.
  bool MouseDownFallback(int32_t x, int32_t y, int32_t clickCount) override;
  // Layer push and pop, the game's own state saved and loaded, looping
  // sounds started and stopped.
  void SetVisible(bool visible) override;
  // "btn_skip" and the question button, while active.
  void OnButtonClicked(const std::string& name) override;

  // ---- What derived games override ----
  virtual void Activate(bool immediate);
  virtual void Win();
  virtual void Skip() { Win(); }
  virtual bool IsWon() { return false; }
  virtual void OnWin() {}

  // Ends the win sequence: finished, and closed when "_bWinClose".
  void Finish();
  // The win sound and the falling sparks over the area.
  void StartWinEffect();
  bool IsModal() const { return mModal != 0; }
  MiniGameStatus GetStatus() const { return mStatus; }

  // ---- Fields ----
  int32_t mModal = 0;
  SceneQuad mGameArea;  // the game's own space
  bool mManualClose = false;
  int32_t mSkipTime = 0;
  SceneObject* mQuestionButton = nullptr;  // in the scene tree
  SceneObject* mQuestionPanel = nullptr;   // in the scene tree
  std::string mActivateVar;
  int32_t mActivateValue = 0;
  bool mUserFlag = false;  // free for a derived game
  MiniGameStatus mStatus = kMiniGameIdle;
  int32_t mWinTime = 3000;
  int32_t mWinEffectDelay = 0;  // "_iEffectTime"
  int32_t mWinTimer = 0;
  bool mCloseOnWin = true;
  bool mWinEffect = true;
  bool mHideInventory = true;
  int32_t mWinEffectTimer = 0;
  bool mWinEffectDone = false;
  bool mClipChildren = false;
  bool mDimBackground = true;
  bool mBorderOnTop = true;

 private:
  void CountSkipTime();
  void SendClose();
  void SetQuestionButtonState(int32_t state, bool transition);
  void DrawDimOverlay(Graphics& g);
  void DrawChildClipped(Graphics& g, SceneObject& child);
};

}  // namespace Orvo
