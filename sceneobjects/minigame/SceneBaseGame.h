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
//             the game's own subtree; a won game whose location is stored
//             (left, saved) tells its win then, once ("_bWinTold"), and
//             plays the rest of its sequence at the next visit;
//   modal     ("_bModal") its own input layer, a dimmed screen behind it and
//             closing on a click outside its area (unless "_bManualClose");
//   area      the node flagged "_VklBack" "1" gives the playing field, an
//             automatic frame around it and the clip of "_bClip";
//   panels    the descendants <id>_btnQuestion (question panel, with a
//             button made at run time that shows its "hintID") and
//             <id>_btnClose are placed at the area's corners.
//
// Writing a game (the test-only LeverMiniGame in
// tests/sceneobjects/minigame/minigame_test.cpp is a whole one):
//   1. One row in scene/factory/SceneTypeIds.h (kTypeGame<Name> = <id>) and
//      the name row in ObjectTypeTables.cpp ("game_<name>"), both already
//      there for the catalogue's 45 games; the class in the table of
//      minigames/README.md (which says the folder); one line in the
//      mini-games' registration function RegisterMiniGames()
//      (minigames/RegisterMiniGames.cpp):
//        RegisterSceneObjectMaker(<Name>MiniGame::kTypeId,
//                                 &MakeSceneObject<<Name>MiniGame>);
//      with static constexpr int32_t kTypeId = kTypeGame<Name>; in the class.
//   2. Derive from SceneBaseGame. Its constructor takes (AnimationCore*,
//      bool init) and passes both on. Settings are child objects and their
//      properties: never override SetAttribute.
//   3. Fill the hooks. OnInit, Update, OnLoaded and MouseDown are final: the
//      base runs its part, then calls the game's hook, so no game can forget
//      the base or call it in the wrong place.
//        InitGame()            after the base's set-up (area, panels, frame):
//                              find the children by id (FindObject) and keep
//                              them; runs on every reset of the scene host;
//        StepGame(dt)          every update after the base's status machine
//                              (activation, skip timer, win polling, win
//                              sequence), or before it when the game sets
//                              mStepBeforeBase; check GetStatus() yourself;
//        RestoreGame()         after the base restored "GameStatus" and
//                              "_iSkipTime": restore the layout or deal;
//        PressGame(x, y, n)    a click (screen coordinates) before the base's
//                              own test; true takes it, false lets an
//                              outside click still close a modal game;
//        IsWon()               the win test, polled every update while
//                              active (the base then calls Win);
//        OnWin()               the solved state (sound, animation), also
//                              after a skip;
//        Skip()                optional: put the puzzle into its solved
//                              state, then SceneBaseGame::Skip().
//      Free to override, forwarding to the base where they do: MouseMove,
//      MouseUp, KeyUp (forward), OnButtonClicked (forward: the skip and
//      question buttons), DrawTree (call the base for the dim overlay and
//      the clip), SaveState / LoadState (the puzzle's own state as string
//      properties; the scene state manager keeps them with the others).
//      SaveState runs whenever the location's state is stored: when the
//      progress file is written and when the player leaves the location
//      (SceneStateManager::StoreScene), so what it writes is all a later
//      visit finds of the player's moves.
//   4. Use the shared helpers instead of writing them again:
//        GameSavedValues.h     saved properties read back with range checks
//                              (an index outside its table, a malformed or
//                              non-finite number counts as absent);
//        GamePieces.h          hit tests in a piece's or the game's local
//                              space, the topmost piece by "_iLayer",
//                              press-move-release dragging (PieceDrag) and
//                              carrying by two clicks with the "_iLayer"
//                              re-sort (PieceCarry);
//        IsInGameArea(x, y)    a screen point inside the playing field.
//   5. The base's state is its own: read it through GetStatus(),
//      GetSkipTime() and GetGameArea(); a game tunes only mWinTime,
//      mChargeSkipWithInventory (set in the constructor of a game that runs
//      the skip timer even with "_bHideInventory" off), mKeepStatusOnLoad
//      and mUserFlag.
//   6. A game whose saved status is not read back (the bag game) sets
//      mKeepStatusOnLoad in its constructor: OnLoaded then calls only
//      RestoreGame, and the status, the skip time and the game screen's
//      skip controls stay as the object holds them. Where its own saved
//      state says the status must come back after all (a skipped bag),
//      RestoreGame calls RestoreSavedStatus.
// Everything the base writes into the game screen goes through
// MiniGameServices (skip button and bar, hint allowed, the mini-game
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
  static constexpr int32_t kTypeId = kTypeMiniGameBase;
  // The skip button is ready after this much active play.
  static constexpr int32_t kSkipReadyTime = 60000;

  SceneBaseGame(AnimationCore* owner, bool init);
  ~SceneBaseGame() override;

  // "_bModal", "_sActivateVar", "_iActivateValue", "_bClip", "_bWinClose",
  // "_iWinTime", "_iEffectTime", "_bWinEffect", "_bHideInventory",
  // "_bBorderOnTop"; everything else goes to the sprite.
  bool SetAttribute(const std::string& name, const std::string& value) override;
  // The status machine, then StepGame (StepGame first with mStepBeforeBase).
  void Update(float dt) final;
  // Dim overlay, the game itself, then its children (clipped with "_bClip").
  void DrawTree(Graphics& g) override;
  // Area, panels, frame, dim flag, sound, modal layer, then InitGame.
  void OnInit() final;
  // Status and skip time from the saved properties, and the game screen's
  // skip controls and question panel to match (unless mKeepStatusOnLoad),
  // then RestoreGame.
  void OnLoaded() final;
  // PressGame first; a click it leaves that falls outside the area of a
  // modal game closes the game.
  bool MouseDown(int32_t x, int32_t y, int32_t clickCount) final;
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
  // The location's state is stored (the player leaves, or the progress
  // file is written): a won game still in its closing animation tells its
  // win now ("_bWinTold"), not at the end of the animation it plays again
  // at the next visit.
  void OnGameSaving() override;

  // Idle or won -> active: the skip controls and the question panel shown
  // (faded in unless immediate).
  void Activate(bool immediate);
  // Starts the win sequence: the effect, OnWin, the question panel hidden.
  void Win();
  // The skip button, a debug key or the game: the base wins at once.
  virtual void Skip() { Win(); }
  // Ends the win sequence: finished, and closed when "_bWinClose".
  void Finish();
  // The win sound and the falling sparks over the area.
  void StartWinEffect();
  bool IsModal() const { return mModal != 0; }
  MiniGameStatus GetStatus() const { return mStatus; }
  // Active play counted towards the skip button, in ms (saved as "_iSkipTime").
  int32_t GetSkipTime() const { return mSkipTime; }
  // "_sActivateVar": the game variable that activates the game.
  const std::string& GetActivateVar() const { return mActivateVar; }
  // The question button made in the interface scene, if any.
  SceneObject* GetQuestionButton() const { return mQuestionButton; }
  // A modal game with an area and without "_bNotFade" dims the screen.
  bool DimsBackground() const { return mDimBackground; }
  // "_bManualClose", or no area: outside clicks never close the game.
  bool IsManualClose() const { return mManualClose; }
  // The win effect has started (or was skipped with "_bWinEffect" off).
  bool IsWinEffectDone() const { return mWinEffectDone; }
  // A move the player began that the game has not taken in yet: a piece in
  // the hand or still flying to where it counts, the first pick of a pair
  // waiting for the second. A leave now lets it go (SaveState), so the room
  // comes back as it stood before the move. A game with such moves says so.
  virtual bool IsMoveUnderWay() const { return false; }

 protected:
  // ---- The hooks a game fills (see the recipe above) ----
  virtual void InitGame() {}
  virtual void StepGame(float /*dt*/) {}
  virtual void RestoreGame() {}
  virtual bool PressGame(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) { return false; }
  virtual bool IsWon() { return false; }
  virtual void OnWin() {}

  // What OnLoaded does without mKeepStatusOnLoad: status and skip time
  // from the saved properties, the skip controls and question panel to
  // match.
  void RestoreSavedStatus() { RestoreBase(); }

  // A screen point inside the playing field (the game's own space).
  bool IsInGameArea(int32_t x, int32_t y) const;
  // The playing field in the game's own space (empty without an area node).
  const SceneQuad& GetGameArea() const { return mGameArea; }

  // ---- What a game may tune, in its constructor or its hooks ----
  // Time from the win to the win event, in ms ("_iWinTime").
  int32_t mWinTime = 3000;
  // Runs the skip timer even with "_bHideInventory" off (the collapse and
  // cash desk games set it).
  bool mChargeSkipWithInventory = false;
  // OnLoaded skips the base's restore of "GameStatus" and "_iSkipTime"
  // (recipe step 6).
  bool mKeepStatusOnLoad = false;
  // StepGame runs before the status machine, so a win the step brings
  // about is seen in the same update (set in the constructor of a game
  // whose own step comes first).
  bool mStepBeforeBase = false;
  bool mUserFlag = false;  // free for a derived game

 private:
  // ---- The base's own state: the status machine and its settings ----
  int32_t mModal = 0;
  SceneQuad mGameArea;  // the game's own space
  bool mManualClose = false;
  int32_t mSkipTime = 0;
  SceneObject* mQuestionButton = nullptr;  // in the scene tree
  SceneObject* mQuestionPanel = nullptr;   // in the scene tree
  std::string mActivateVar;
  int32_t mActivateValue = 0;
  MiniGameStatus mStatus = kMiniGameIdle;
  int32_t mWinEffectDelay = 0;  // "_iEffectTime"
  int32_t mWinTimer = 0;
  bool mCloseOnWin = true;
  bool mWinEffect = true;
  bool mHideInventory = true;
  int32_t mWinEffectTimer = 0;
  bool mWinEffectDone = false;
  // The win event of this win went out already (at a store during the
  // closing animation); saved as "_bWinTold".
  bool mWinTold = false;
  bool mClipChildren = false;
  bool mDimBackground = true;
  bool mBorderOnTop = true;
  // The missing question panel was logged for this visit.
  bool mNoPanelLogged = false;

  void InitBase();
  void LogMissingPanel();
  void UpdateBase();
  void RestoreBase();
  void CountSkipTime();
  void SendClose();
  void SetQuestionButtonState(int32_t state, bool transition);
  void DrawDimOverlay(Graphics& g);
  void DrawChildClipped(Graphics& g, SceneObject& child);
};

}  // namespace Orvo
