// The mini-game base: activation by a game variable, the skip timer and what
// it shows on the game screen, the win sequence and its timers, closing a
// modal game, the fallback click, debug keys reaching an active game, saved
// status restored, the clip of the children, the question panel; and a tiny
// game written only here, which shows the base is enough to build one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "render/graphics/Graphics.h"
#include "scene/host/AnimationCore.h"
#include "scene/particles/ParticlePreset.h"
#include "scene/state/SceneStateManager.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "sceneobjects/minigame/GamePieces.h"
#include "sceneobjects/minigame/GameSavedValues.h"
#include "sceneobjects/minigame/SceneBaseGame.h"
#include "tests/sceneobjects/game/GameObjectsTestSupport.h"

namespace Orvo::minigame_test {
namespace {

// The game-object tests' screen, condition recorder and placing helpers.
using gameobjects_test::CenteredQuad;
using gameobjects_test::FakeGameScreen;
using gameobjects_test::MakePlainImage;
using gameobjects_test::PlaceObject;
using gameobjects_test::RecordingCondition;

// The collapse and cash desk games run the skip timer with the inventory
// shown: they set the base's flag in their constructor.
class ChargingGame : public SceneBaseGame {
 public:
  ChargingGame() : SceneBaseGame(nullptr, true) { mChargeSkipWithInventory = true; }
};

// A mini-game of type 56 (or the one given) with a 100 x 100 area node at
// (50, 50) of a root, a recorder for its events and, when asked, a question
// panel.
struct GameScene {
  // A game passed in as "made" is handed over to the tree just like one created here, and its type
  // id is overwritten in both cases. It must therefore come from new and not be used in a second
  // scene.
  explicit GameScene(bool withPanel = true, int32_t typeId = 56, SceneBaseGame* made = nullptr)
      : root(nullptr, true) {
    game = made != nullptr ? made : new SceneBaseGame(nullptr, true);
    // The children are named after this id: the panel below is found as "clock" plus
    // "_btnQuestion".
    game->mId = "clock";
    game->mTypeId = typeId;
    root.AddChildLast(game);
    area = new SceneGameObject(nullptr, true);
    area->mId = "clock_back";
    // This property, not the object's id, marks the area node; a later test clears it and the game
    // then has no area.
    area->SetProperty("_VklBack", "1");
    game->AddChildLast(area);
    auto* recorder = new RecordingCondition(&events, 2);
    recorder->mId = "on_events";
    game->AddChildLast(recorder);
    if (withPanel) {
      panel = new SceneObject(nullptr, true);
      panel->mId = "clock_btnQuestion";
      panel->SetProperty("hintID", "TXT_CLOCK_HINT");
      game->AddChildLast(panel);
      PlaceObject(*panel, CenteredQuad(0, 0));
    }
    // A 100 x 100 quad centred on (50, 50) covers 0 to 100 in both directions, so clicks at (50,
    // 50) fall inside and those at (150, 50) outside.
    PlaceObject(*area, CenteredQuad(100, 100), {50, 50});
    PlaceObject(*game, CenteredQuad(0, 0));
  }
  void Init() {
    // The automatic frame is switched off so that it adds no further child; the test of the frame
    // therefore does not use Init. Attributes and saved properties have to be set before this
    // call, which loads the game.
    game->SetProperty("_bAutoBorder", "0");
    root.UpdateColorTree();
    root.InitTree();
    game->OnLoaded();
  }
  // Updates the way the game screen does: its per-update flags reset first.
  void Update(FakeGameScreen* screen, int count = 1) {
    for (int i = 0; i < count; ++i) {
      // A null screen is for the tests that have no game screen at all.
      if (screen != nullptr) screen->StartUpdate();
      root.UpdateTree(0.01f);
    }
  }
  int Count(const std::string& event) const {
    int n = 0;
    // The whole text has to match. A win is recorded as "2 " with nothing after the space, a close
    // as "4 clock" with the game's id.
    for (const std::string& e : events) n += e == event;
    return n;
  }

  SceneObject root;
  SceneBaseGame* game;
  SceneGameObject* area;
  SceneObject* panel = nullptr;
  std::vector<std::string> events;
};

TEST(MiniGameStatus, ActivatesOnItsVariable) {
  // The variable the game watches is set through this manager, so it is created before the scenes
  // and outlives them.
  SceneStateManager manager;
  {
    GameScene scene;
    scene.Init();
    scene.Update(nullptr);
    EXPECT_EQ(scene.game->GetStatus(), kMiniGameActive) << "no variable named: the first update";
    EXPECT_EQ(GetProperty(*scene.game, "GameStatus"), "active");
  }
  GameScene scene;
  scene.game->SetAttribute("_sActivateVar", "door");
  scene.game->SetAttribute("_iActivateValue", "2");
  scene.Init();
  scene.Update(nullptr, 3);
  EXPECT_EQ(scene.game->GetStatus(), kMiniGameIdle);
  EXPECT_TRUE(GetProperty(*scene.game, "GameStatus").empty()) << "idle is never written";
  // A variable that exists but holds another value must not activate the game: it waits for
  // exactly 2.
  manager.SetIntVar("door", 1);
  scene.Update(nullptr);
  EXPECT_EQ(scene.game->GetStatus(), kMiniGameIdle);
  manager.SetIntVar("door", 2);
  scene.Update(nullptr);
  EXPECT_EQ(scene.game->GetStatus(), kMiniGameActive);
}

TEST(MiniGameStatus, PlainBaseWithoutPanelDoesNothing) {
  // The base's own type id and the missing panel are tested together; the scenes with another type
  // and a panel do activate on their first update.
  GameScene scene(false, SceneBaseGame::kTypeId);
  scene.Init();
  scene.Update(nullptr, 5);
  EXPECT_EQ(scene.game->GetStatus(), kMiniGameIdle);
}

TEST(MiniGameSkip, ChargesForSixtySecondsThenStaysReady) {
  FakeGameScreen screen;
  GameScene scene;
  scene.Init();
  scene.Update(&screen);  // activates
  EXPECT_EQ(screen.skipButton, "state 0 alpha 128");
  scene.Update(&screen, 2);
  // The update that activates the game does not count towards the charge; the two after it give 2
  // * 10 = 20 ms.
  EXPECT_EQ(scene.game->GetSkipTime(), 20);
  EXPECT_EQ(GetProperty(*scene.game, "_iSkipTime"), "20");
  EXPECT_EQ(screen.skipRequests, 1);
  EXPECT_FALSE(screen.hintAllowed);
  EXPECT_EQ(screen.miniGameStatus, kMiniGameActive);
  // The bar is the share of the charge reached: 20 ms of 60000, with 1 / 60000 written as a
  // rounded float.
  EXPECT_FLOAT_EQ(screen.skipBar, 20 * 0.000016666667f);
  EXPECT_FALSE(screen.skipReady);
  // Ten ms short of the charge, as a saved game brings it back.
  scene.game->SetIntProperty("_iSkipTime", 59990);
  // Loading again reads the property just written, which spares the test thousands of updates. One
  // more step of 10 ms then completes the 60000.
  scene.game->OnLoaded();
  scene.Update(&screen);
  EXPECT_EQ(GetProperty(*scene.game, "_iSkipTime"), "60000");
  EXPECT_EQ(screen.skipButton, "state 1 moving alpha 255");
  EXPECT_FLOAT_EQ(screen.skipBar, 1.0f);
  EXPECT_TRUE(screen.skipReady);
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"skip hover"}));
  // The bar is cleared by hand to show that a ready game goes on writing it in later updates,
  // though its timer stands still.
  screen.skipBar = 0;
  scene.Update(&screen, 3);
  EXPECT_EQ(scene.game->GetSkipTime(), 60000) << "no counting past the charge";
  EXPECT_FLOAT_EQ(screen.skipBar, 1.0f);
  EXPECT_TRUE(screen.skipReady);
}

TEST(MiniGameSkip, HiddenInventoryOffStopsTheTimerExceptForTwoGames) {
  for (int32_t type : {56, 66, 67}) {
    FakeGameScreen screen;
    // Types 66 and 67 get a game whose constructor sets the flag that lets the timer run anyway.
    GameScene scene(true, type, type != 56 ? new ChargingGame : nullptr);
    scene.game->SetAttribute("_bHideInventory", "false");
    scene.Init();
    scene.Update(&screen, 5);
    // Five updates, the first of which only activates the game, leave 4 * 10 = 40 ms for the
    // charging games.
    EXPECT_EQ(scene.game->GetSkipTime(), type == 56 ? 0 : 40) << type;
  }
}

TEST(MiniGameWin, EventComesAfterTheWinTimeHasPassed) {
  // The win starts its sparks from this preset, which is created only if it is not there yet, as
  // presets outlive a single test.
  if (FindParticlePreset("fall_spark0") == nullptr) CreateParticlePreset("fall_spark0");
  FakeGameScreen screen;
  GameScene scene;
  scene.Init();
  scene.Update(&screen);
  scene.game->Win();
  int bursts = 0;
  // IsActive adds 1 for each running emitter, so the sum is the number of bursts on the screen.
  for (int i = 0; i < screen.particles.GetEmitterCount(); ++i) bursts += screen.particles.GetEmitter(i)->IsActive();
  EXPECT_EQ(bursts, 1) << "the sparks start with the win";
  EXPECT_TRUE(scene.game->IsWinEffectDone());
  EXPECT_EQ(GetProperty(*scene.game, "GameStatus"), "win");
  // 300 updates bring the win timer to 3000 ms, which does not exceed the limit. The next one
  // makes it 3010, and the event, the close and the finished status all come in that one update.
  scene.Update(&screen, 300);
  EXPECT_EQ(scene.Count("2 "), 0) << "the timer must exceed 3000";
  scene.Update(&screen);
  EXPECT_EQ(scene.Count("2 "), 1);
  EXPECT_EQ(scene.Count("4 clock"), 1) << "closed after the win";
  EXPECT_EQ(scene.game->GetStatus(), kMiniGameFinished);
  EXPECT_EQ(GetProperty(*scene.game, "GameStatus"), "finish");
  EXPECT_NE(scene.game->mCurrentEffect, nullptr) << "fading out";
  // A further 4000 ms would be enough for a second win event if the timer kept running.
  scene.Update(&screen, 400);
  EXPECT_EQ(scene.Count("2 "), 1) << "the win fires once";
}

TEST(MiniGameWin, DelayedEffectOffStillEndsAfterDelayAndWinTime) {
  FakeGameScreen screen;
  GameScene scene;
  // The delay and the win time follow each other, and both must be exceeded: 51 updates pass the
  // 500 ms, then 301 more pass the 3000 ms.
  scene.game->SetAttribute("_iEffectTime", "500");
  scene.game->SetAttribute("_bWinEffect", "false");
  scene.game->SetAttribute("_bWinClose", "0");
  scene.Init();
  scene.Update(&screen);
  scene.game->Win();
  scene.Update(&screen, 50);
  EXPECT_FALSE(scene.game->IsWinEffectDone());
  scene.Update(&screen);
  EXPECT_TRUE(scene.game->IsWinEffectDone());
  scene.Update(&screen, 300);
  EXPECT_EQ(scene.Count("2 "), 0);
  scene.Update(&screen);
  EXPECT_EQ(scene.Count("2 "), 1);
  // With the effect off no particle appears, although its delay has still been waited for.
  EXPECT_EQ(screen.particles.CountLive(), 0);
  EXPECT_EQ(scene.game->GetStatus(), kMiniGameFinished);
  EXPECT_EQ(scene.Count("4 clock"), 0) << "no close without _bWinClose";
  EXPECT_EQ(scene.game->mCurrentEffect, nullptr) << "and no fade";
  EXPECT_TRUE(screen.hintAllowed);
}

TEST(MiniGameInput, OutsideClicksCloseModalGamesUnlessManualOrWon) {
  struct Case {
    const char* manual;
    MiniGameStatus status;
    bool closes;
  };
  // A won game keeps an outside click from closing it, so that its win sequence can play to the
  // end; the finished one may be closed again. The last case shows that manual closing overrules
  // the modal setting.
  const Case cases[] = {{"", kMiniGameIdle, true},
                        {"", kMiniGameActive, true},
                        {"", kMiniGameWon, false},
                        {"", kMiniGameFinished, true},
                        {"1", kMiniGameActive, false}};
  for (const Case& c : cases) {
    GameScene scene;
    scene.game->SetAttribute("_bModal", "true");
    scene.game->SetProperty("_bManualClose", c.manual);
    scene.Init();
    // The status as a saved game brings it back (idle is never written).
    const char* saved[] = {"", "active", "win", "finish"};
    scene.game->SetProperty("GameStatus", saved[c.status]);
    // Init has already loaded the game once; this second load is the one that reads the status
    // under test.
    scene.game->OnLoaded();
    ASSERT_EQ(scene.game->GetStatus(), c.status);
    EXPECT_FALSE(scene.game->MouseDown(50, 50, 1)) << "inside the area";
    EXPECT_EQ(scene.game->MouseDown(150, 50, 1), c.closes) << c.manual << " " << c.status;
    EXPECT_EQ(scene.Count("4 clock"), c.closes ? 1 : 0);
    if (c.closes) {
      // The game has begun to close, and a second click must neither be taken nor record another
      // close.
      EXPECT_FALSE(scene.game->MouseDown(150, 50, 1)) << "not while fading out";
    }
  }
  GameScene modeless;
  modeless.Init();
  EXPECT_FALSE(modeless.game->MouseDown(150, 50, 1));
}

TEST(MiniGameInput, FallbackShowsHelpOnlyForAnIdleGameWithEmptyHands) {
  FakeGameScreen screen;
  GameScene scene;
  // No variable of this name is set, so the game stays idle for the first part of the test.
  scene.game->SetAttribute("_sActivateVar", "never");
  scene.game->SetProperty("_sActivateHelp", "TXT_LOCKED");
  scene.Init();
  EXPECT_TRUE(scene.game->MouseDownFallback(50, 50, 1));
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"monolog TXT_LOCKED"}));
  screen.carriedItem = "key";
  EXPECT_FALSE(scene.game->MouseDownFallback(50, 50, 1));
  // With an item in hand the click is passed on and the help text is not shown again: the list
  // still holds just the first call.
  EXPECT_EQ(screen.calls.size(), 1u);
  screen.carriedItem.clear();
  EXPECT_FALSE(scene.game->MouseDownFallback(150, 50, 1)) << "outside the area";
  scene.game->Activate(true);
  // The point lies far outside the area: once the game is active, its position no longer matters.
  EXPECT_TRUE(scene.game->MouseDownFallback(500, 500, 1)) << "an active game swallows the click";
}

TEST(MiniGameInput, DebugKeysReachAnActiveGameThroughItsLayer) {
  FakeGameScreen screen;
  AnimationCore host("gameobjects_no_such_scene", "");
  GameScene scene;
  SceneObject* root = host.GetRoot();
  // The game moves from the scene's root into the host's tree, which owns it from now on.
  // scene.game still points to it, but scene.Init and scene.Update would no longer reach it.
  auto* game = scene.root.DetachChild(scene.game);
  root->AddChildLast(game);
  scene.game->SetAttribute("_bModal", "1");
  scene.game->SetProperty("_bAutoBorder", "0");
  root->UpdateColorTree();
  // The steps of Init are repeated on the host's root. Here it is the host's list of layers that
  // has to contain the game, since the keys sent to the host reach it that way.
  root->InitTree();
  ASSERT_FALSE(host.GetLayers().empty()) << "a visible modal game takes the input";
  EXPECT_EQ(host.GetLayers().back(), scene.game);
  scene.game->Activate(true);
  host.KeyUp('S');
  EXPECT_EQ(scene.game->GetSkipTime(), 0) << "only in the debug mode";
  screen.debugMode = true;
  host.KeyUp('S');
  // The key sets the timer 1 ms short of the 60000 of a full charge, so the next update can
  // complete it in the usual way.
  EXPECT_EQ(scene.game->GetSkipTime(), 59999);
  host.KeyUp('E');
  EXPECT_EQ(scene.game->GetStatus(), kMiniGameWon);
  scene.game->SetVisible(false);
  EXPECT_TRUE(host.GetLayers().empty()) << "hidden, it lets go";
}

TEST(MiniGameSaved, StatusComesBackWithTheGameScreensControls) {
  struct Case {
    const char* saved;
    const char* skip;
    MiniGameStatus status;
    std::string button;
    float bar;
  };
  const Case cases[] = {
      {"active", "30000", kMiniGameActive, "state 0 alpha 128", 0.5f},
      {"active", "60000", kMiniGameActive, "state 1 moving alpha 255", 1.0f},
      {"win", "", kMiniGameWon, "state 0 alpha 0", 0.0f},
      {"finish", "", kMiniGameFinished, "state 0 alpha 0", 0.0f},
      {"", "", kMiniGameIdle, "", -1.0f},
  };
  for (const Case& c : cases) {
    FakeGameScreen screen;
    GameScene scene;
    scene.game->SetProperty("GameStatus", c.saved);
    scene.game->SetProperty("_iSkipTime", c.skip);
    // No update follows, so the button, the bar and the panel must have been restored by loading
    // alone. The bar of the first case is 30000 / 60000 = 0.5.
    scene.Init();
    EXPECT_EQ(scene.game->GetStatus(), c.status) << c.saved;
    EXPECT_EQ(screen.skipButton, c.button) << c.saved;
    EXPECT_NEAR(screen.skipBar, c.bar, 1e-5f) << c.saved;
    EXPECT_EQ(scene.panel->mBaseTransform.mVisible, c.status == kMiniGameActive) << c.saved;
  }
}

TEST(MiniGameSaved, AWonGameRunsItsWinSequenceAgain) {
  FakeGameScreen screen;
  GameScene scene;
  scene.game->SetProperty("GameStatus", "win");
  scene.Init();
  // The loaded status needs no activating update, and the win time starts from 0 again: 301
  // updates exceed 3000 ms.
  scene.Update(&screen, 301);
  EXPECT_EQ(scene.Count("2 "), 1);
  EXPECT_EQ(scene.game->GetStatus(), kMiniGameFinished);
}

// Left (or saved) during its closing animation, a game tells its win at
// once; come back, it plays the rest of the sequence and finishes without
// telling it again. An active or finished game tells nothing at a store.
TEST(MiniGameSaved, AGameStoredDuringItsWinSequenceTellsItsWinThenOnce) {
  FakeGameScreen screen;
  for (const std::string status : {"active", "win", "finish"}) {
    SCOPED_TRACE(status);
    GameScene scene;
    scene.game->SetAttribute("_bWinClose", "0");
    scene.Init();
    scene.Update(&screen);
    if (status != "active") scene.game->Win();
    // 301 updates finish the sequence, so the win has already been told before the store.
    if (status == "finish") scene.Update(&screen, 301);
    scene.Update(&screen, 10);
    // The count is taken before storing, because the finished game already has one event; only the
    // difference belongs to the store.
    const int before = scene.Count("2 ");
    scene.root.GameSavingTree();
    EXPECT_EQ(GetProperty(*scene.game, "GameStatus"), status);
    EXPECT_EQ(scene.Count("2 ") - before, status == "win" ? 1 : 0);
    // A second store without an update between them must find the win marked as told.
    scene.root.GameSavingTree();
    EXPECT_EQ(scene.Count("2 ") - before, status == "win" ? 1 : 0) << "told twice";
    // The next visit reads the stored status back and runs on.
    scene.game->OnLoaded();
    // 400 updates are more than the 301 a whole win sequence takes, so the won game surely
    // finishes in them.
    scene.Update(&screen, 400);
    EXPECT_EQ(scene.game->GetStatus(), status == "active" ? kMiniGameActive : kMiniGameFinished);
    // This is the total for the whole visit: the event sent by the store and the end of the
    // sequence must not add up to two.
    EXPECT_EQ(scene.Count("2 "), status == "active" ? 0 : 1) << "the win is told once";
  }
  // A later win of the same game is told again.
  GameScene scene;
  scene.game->SetAttribute("_bWinClose", "0");
  scene.Init();
  scene.Update(&screen);
  scene.game->Win();
  scene.root.GameSavingTree();
  // Activating the game again also has to clear the mark that its win was told. Of the two events
  // expected below, one comes from the store and one from the end of the second sequence.
  scene.game->Activate(true);
  scene.game->Win();
  scene.Update(&screen, 301);
  EXPECT_EQ(scene.Count("2 "), 2);
}

TEST(MiniGameQuestion, PanelFollowsTheGameAndItsButtonsWork) {
  FakeGameScreen screen;
  GameScene scene;
  scene.Init();
  // The area's top left corner is at (0, 0), so the panel moves to (30, 30), although it was
  // placed at the origin.
  EXPECT_FLOAT_EQ(scene.panel->mCombinedTransform.mPosition.mX, 30.0f) << "the area's corner plus 30";
  EXPECT_FLOAT_EQ(scene.panel->mCombinedTransform.mPosition.mY, 30.0f);
  EXPECT_FALSE(scene.panel->mBaseTransform.mVisible);
  scene.Update(&screen);
  EXPECT_TRUE(scene.panel->mBaseTransform.mVisible);
  // Without an interface host the button was not made, and a click reported under its name has to
  // be ignored.
  scene.game->OnButtonClicked("clock_question_btn");
  EXPECT_TRUE(screen.calls.empty()) << "no question button without an interface host";
  // The skip button wins the game at once; the event is handled by name and does not ask for a
  // charged timer here.
  scene.game->OnButtonClicked("btn_skip");
  EXPECT_EQ(scene.game->GetStatus(), kMiniGameWon);
  EXPECT_EQ(screen.miniGameStatus, kMiniGameWon);
  EXPECT_NE(scene.panel->mCurrentEffect, nullptr) << "the panel fades out";
}

TEST(MiniGameQuestion, QuestionButtonIsMadeInTheInterfaceAndShowsTheHint) {
  FakeGameScreen screen;
  AnimationCore interface("gameobjects_no_interface", "");
  // The host has to be known before Init, as the button is expected to exist right after it. It is
  // declared before the scene and so outlives it.
  screen.interfaceHost = &interface;
  GameScene scene;
  scene.Init();
  ASSERT_NE(scene.game->GetQuestionButton(), nullptr);
  EXPECT_EQ(scene.game->GetQuestionButton()->mId, "clock_question_btn");
  // The button is checked to hang from the game's own panel, so it shows and fades together with
  // it.
  EXPECT_EQ(scene.game->GetQuestionButton()->mParent, scene.panel);
  scene.Update(&screen);
  scene.game->OnButtonClicked("clock_question_btn");
  // The text shown is the one in the panel's "hintID" property.
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"monolog TXT_CLOCK_HINT"}));
}

TEST(MiniGameDraw, ClipCutsChildrenSevenPixelsInsideTheArea) {
  auto white = MakePlainImage(200, 200, 0xFFFFFFFFu);
  for (bool clip : {false, true}) {
    GameScene scene(false);
    if (clip) scene.game->SetAttribute("_bClip", "1");
    scene.area->SetImage(white.get());
    PlaceObject(*scene.area, CenteredQuad(100, 100), {50, 50});
    // This child covers -50 to 150 in both directions, far beyond the area, so whatever is missing
    // from it has been cut by the clip.
    auto* big = new SceneGameObject(nullptr, true);
    big->SetImage(white.get());
    scene.game->AddChildLast(big);
    PlaceObject(*big, CenteredQuad(200, 200), {50, 50});
    scene.Init();
    auto target = MakePlainImage(160, 160, 0xFF000000u);
    Graphics g(target.get());
    scene.game->DrawTree(g);
    // The target is 160 pixels wide, which is the row length used here. Alpha is masked out,
    // because the black background is opaque.
    const auto lit = [&](int x, int y) { return (target->GetBits()[y * 160 + x] & 0xFFFFFFu) != 0; };
    // The clip runs from 7 px inside the area's left and top edges to 7 px
    // inside its right and bottom ones (the renderer's edge rule decides the
    // last column).
    EXPECT_EQ(lit(5, 50), !clip);
    EXPECT_TRUE(lit(8, 50));
    EXPECT_TRUE(lit(92, 50));
    // The area spans 0 to 100, so the clip runs from 7 to 93: x = 92 is still drawn and x = 96 is
    // not. The area has a white picture of its own, which is cut in the same way.
    EXPECT_EQ(lit(96, 50), !clip);
    EXPECT_EQ(lit(50, 5), !clip);
    EXPECT_EQ(lit(120, 120), !clip);
  }
}

TEST(MiniGameDraw, AutomaticFrameGoesOnTopOrUnderTheArea) {
  for (bool onTop : {true, false}) {
    AnimationCore host("gameobjects_no_such_scene", "");
    GameScene scene;
    // The game is moved into a host so that the frame can be looked up there by its id. Init is
    // left out on purpose, as it would switch the frame off.
    SceneObject* game = scene.root.DetachChild(scene.game);
    host.GetRoot()->AddChildLast(game);
    if (!onTop) scene.game->SetAttribute("_bBorderOnTop", "false");
    host.GetRoot()->UpdateColorTree();
    host.GetRoot()->UpdateTransformTree();
    // The frame is looked up right after this call, so the attribute that decides its parent has
    // to be set before it.
    host.GetRoot()->InitTree();
    SceneObject* frame = host.FindObject("clock_auto_border");
    ASSERT_NE(frame, nullptr) << onTop;
    EXPECT_TRUE(frame->mCreatedAtRunTime) << "never clipped, never saved";
    EXPECT_EQ(frame->mParent, onTop ? static_cast<SceneObject*>(scene.game) : scene.area);
    if (onTop) {
      // Children are drawn in their order, so the frame has to be inserted right before the panel
      // and not appended after it.
      EXPECT_EQ(frame->NextSibling(), scene.panel) << "the question panel draws over it";
      EXPECT_FLOAT_EQ(frame->mCombinedTransform.mPosition.mX, 50.0f) << "at the area's position";
    }
    const SceneQuad quad = frame->GetLocalQuad();
    // The area's local corners are -50 and 50; 10 more on each side gives -60 and 60.
    EXPECT_FLOAT_EQ(quad.mCorners[0].mX, -60.0f) << "the area grown by 10";
    EXPECT_FLOAT_EQ(quad.mCorners[2].mY, 60.0f);
  }
}

TEST(MiniGameDraw, ModalGamesDimTheScreenBehindThem) {
  GameScene scene(false);
  scene.game->SetAttribute("_bModal", "1");
  scene.Init();
  EXPECT_TRUE(scene.game->DimsBackground());
  auto target = MakePlainImage(1024, 768, 0xFFFFFFFFu);
  Graphics g(target.get());
  scene.game->DrawTree(g);
  // The last pixel of the 1024 x 768 target is far outside the 100 x 100 area, so it can only be
  // dark if the whole screen was dimmed. The shift by 16 picks its red part, which started at 255.
  const uint32_t corner = target->GetBits()[767 * 1024 + 1023];
  EXPECT_LT((corner >> 16) & 0xFF, 100u) << "the whole screen darkens";
  GameScene unfaded(false);
  unfaded.game->SetAttribute("_bModal", "1");
  unfaded.game->SetProperty("_bNotFade", "1");
  unfaded.Init();
  EXPECT_FALSE(unfaded.game->DimsBackground());
  GameScene noArea(false);
  noArea.game->SetAttribute("_bModal", "1");
  // Clearing the mark leaves the game without an area. It then does not dim the screen and counts
  // as closed by hand, since there is no inside or outside for a click.
  noArea.area->SetProperty("_VklBack", "");
  noArea.Init();
  EXPECT_FALSE(noArea.game->DimsBackground());
  EXPECT_TRUE(noArea.game->IsManualClose());
}

// A whole mini-game written the way the base's recipe says: pull the lever
// (a child game object) three times. It binds its children in InitGame,
// takes clicks in PressGame, answers IsWon, shows its solved state in OnWin
// and keeps its state in saved properties read back with range checks. Its
// knob is dragged (press, move, release) onto one of three notches, and its
// two weights on the shelf are carried by two clicks; neither decides the
// win, they show the shared helpers at work.
class LeverMiniGame : public SceneBaseGame {
 public:
  // The positions are x values in the game's own space. A saved notch is an index into this table,
  // so changing the order changes what old saves mean.
  static constexpr float kNotches[3] = {-20.0f, 0.0f, 20.0f};

  LeverMiniGame() : SceneBaseGame(nullptr, true) {}

  void MouseMove(int32_t x, int32_t y) override {
    // The dragged knob comes first; the carried weight follows the pointer only when no knob is
    // being dragged.
    if (!mKnobDrag.Move(x, y)) mCarry.Move(x, y);
  }
  bool MouseUp(int32_t /*x*/, int32_t /*y*/, int32_t /*clicks*/) override {
    // Release ends the drag and returns the piece, or null if none was held. In that case the
    // release is not taken, and a carried weight stays in hand.
    SceneObject* knob = mKnobDrag.Release();
    if (knob == nullptr) return false;
    mNotch = NearestNotch(knob->mCombinedTransform.mPosition.mX);
    // Only x snaps to the notch; y stays where the knob was dropped. The notch is chosen before
    // this, from the position the pointer left it at.
    knob->PlaceAt(ScenePoint(kNotches[mNotch], knob->mCombinedTransform.mPosition.mY));
    SaveState();
    return true;
  }
  void SaveState() override {
    SetIntProperty("pulls", mPulls);
    SetIntProperty("notch", mNotch);
  }
  void LoadState() override {
    // A value outside 0 to 3 leaves mPulls as it was, so a bad save means the default and not a
    // clamped number. The notch is handled alike.
    ReadSavedInt(*this, "pulls", 0, 3, &mPulls);
    ReadSavedIndex(*this, "notch", std::size(kNotches), &mNotch);
    // The knob may be missing, as in the tiny game below. Its position is not saved but follows
    // from the notch.
    if (mKnob != nullptr) mKnob->PlaceAt(ScenePoint(kNotches[mNotch], mKnob->mCombinedTransform.mPosition.mY));
  }

  SceneGameObject* mLever = nullptr;
  SceneObject* mKnob = nullptr;
  SceneObject* mShelf = nullptr;
  int32_t mPulls = 0;
  // Notch 1 is the middle one at x = 0, so a new game agrees with a knob placed there.
  int32_t mNotch = 1;
  PieceDrag mKnobDrag;
  PieceCarry mCarry;

 protected:
  void InitGame() override {
    // The child ids start with the game's id. FindObject and the cast can both end in null, so the
    // members are tested before a click uses them.
    mLever = dynamic_cast<SceneGameObject*>(FindObject(mId + "_lever"));
    mKnob = FindObject(mId + "_knob");
    mShelf = FindObject(mId + "_shelf");
  }
  void RestoreGame() override { LoadState(); }
  bool PressGame(int32_t x, int32_t y, int32_t /*clicks*/) override {
    if (GetStatus() != kMiniGameActive) return false;
    // While a weight is carried, any click puts it down. This is asked first, so that the same
    // click cannot also pull the lever or grab the knob.
    if (mCarry.IsCarrying()) return mCarry.PutDown() != nullptr;
    if (mLever != nullptr && PieceContains(*mLever, x, y)) {
      ++mPulls;
      // The state is written at each pull, so the saved properties agree with mPulls at any moment
      // between clicks.
      SaveState();
      return true;
    }
    if (mKnobDrag.Press(mKnob, x, y)) return true;
    return mShelf != nullptr && mCarry.PickUp(*mShelf, x, y) != nullptr;
  }
  // The base asks this in its update, not at the click: the third pull only raises the count, and
  // the status changes to won with the next update.
  bool IsWon() override { return mPulls >= 3; }
  void OnWin() override { mLever->StartHighlight(true); }

 private:
  static int32_t NearestNotch(float x) {
    int32_t best = 0;
    for (int32_t i = 1; i < static_cast<int32_t>(std::size(kNotches)); ++i) {
      // A strict comparison keeps the lower index on a tie: x = 10 lies 10 from both 0 and 20 and
      // gives notch 1. For x = 17 the distances are 37, 17 and 3, which gives notch 2.
      if (std::abs(kNotches[i] - x) < std::abs(kNotches[best] - x)) best = i;
    }
    return best;
  }
};

TEST(MiniGameDerived, ATinyGameNeedsNothingButTheBase) {
  FakeGameScreen screen;
  SceneObject root(nullptr, true);
  auto* game = new LeverMiniGame();
  game->mId = "lever_game";
  game->mTypeId = 57;
  root.AddChildLast(game);
  auto* back = new SceneObject(nullptr, true);
  back->mId = "lever_game_back";
  back->SetProperty("_VklBack", "1");
  // This game has no knob and no shelf, which shows that both are optional for LeverMiniGame.
  game->AddChildLast(back);
  auto* lever = new SceneGameObject(nullptr, true);
  lever->mId = "lever_game_lever";
  game->AddChildLast(lever);
  auto* panel = new SceneObject(nullptr, true);
  panel->mId = "lever_game_btnQuestion";
  game->AddChildLast(panel);
  std::vector<std::string> events;
  auto* recorder = new RecordingCondition(&events, 2);
  recorder->mId = "lever_game_events";
  game->AddChildLast(recorder);
  PlaceObject(*lever, CenteredQuad(10, 10), {20, 20});
  PlaceObject(*panel, CenteredQuad(0, 0));
  PlaceObject(*game, CenteredQuad(0, 0));
  game->SetProperty("_bAutoBorder", "0");
  root.UpdateColorTree();
  root.InitTree();
  game->OnLoaded();
  ASSERT_EQ(game->mLever, lever);

  screen.StartUpdate();
  root.UpdateTree(0.01f);
  ASSERT_EQ(game->GetStatus(), kMiniGameActive);
  // The point (20, 20) works both as a screen and as a local one here, because the game itself
  // sits at the origin.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(game->MouseDown(20, 20, 1));
  EXPECT_EQ(GetProperty(*game, "pulls"), "3");
  screen.StartUpdate();
  // The win is noticed in this update; the 301 that follow let its 3000 ms pass.
  root.UpdateTree(0.01f);
  EXPECT_EQ(game->GetStatus(), kMiniGameWon);
  EXPECT_TRUE(lever->mHighlight) << "its solved state";
  for (int i = 0; i < 301; ++i) {
    screen.StartUpdate();
    root.UpdateTree(0.01f);
  }
  EXPECT_EQ(game->GetStatus(), kMiniGameFinished);
  EXPECT_EQ(std::count(events.begin(), events.end(), "2 "), 1);

  // Its saved properties bring it back as it was.
  LeverMiniGame restored;
  restored.mId = "lever_game";
  // Copying the properties stands for saving and loading. The new game has no children at all, so
  // loading must also work with no lever and no knob.
  restored.mProperties = game->mProperties;
  restored.OnLoaded();
  EXPECT_EQ(restored.GetStatus(), kMiniGameFinished);
  EXPECT_EQ(restored.mPulls, 3);
}

// The lever game placed at (100, 40) of the screen, so that screen and local
// points differ: the lever at (20, 20), the knob at notch 1 (0, 60), and a
// shelf at (60, 0) holding two overlapping 20 x 20 weights, the second one
// layered under the first.
struct LeverScene {
  LeverScene() : root(nullptr, true) {
    game = new LeverMiniGame();
    game->mId = "lever_game";
    game->mTypeId = 57;
    root.AddChildLast(game);
    auto* back = new SceneObject(nullptr, true);
    back->mId = "lever_game_back";
    back->SetProperty("_VklBack", "1");
    game->AddChildLast(back);
    lever = Add(game, "lever_game_lever", 10, {20, 20});
    knob = Add(game, "lever_game_knob", 10, {0, 60});
    shelf = Add(game, "lever_game_shelf", 0, {60, 0});
    // The shelf's origin is at (160, 40) on screen. Weight 0 covers x 150 to 170 and y 30 to 50,
    // weight 1 x 155 to 175 and y 35 to 55, so each has a part the other does not cover.
    weights[0] = Add(shelf, "weight_0", 20, {0, 0});
    weights[1] = Add(shelf, "weight_1", 20, {5, 5});
    // The layers run against the order of the children, so a hit test that went by child order
    // alone would pick the wrong weight.
    weights[0]->SetProperty("_iLayer", "2");
    weights[1]->SetProperty("_iLayer", "1");
    PlaceObject(*back, CenteredQuad(300, 300));
    PlaceObject(*game, CenteredQuad(0, 0), {100, 40});
    game->SetProperty("_bAutoBorder", "0");
  }
  SceneGameObject* Add(SceneObject* parent, const std::string& id, float size, ScenePoint at) {
    auto* object = new SceneGameObject(nullptr, true);
    object->mId = id;
    // The object joins its parent before it is placed, since its position is given in the parent's
    // space. The tree owns it; the returned pointer is only for looking at it.
    parent->AddChildLast(object);
    PlaceObject(*object, CenteredQuad(size, size), at);
    return object;
  }
  void Start() {
    root.UpdateColorTree();
    root.InitTree();
    game->OnLoaded();
    // One update activates the game, without which PressGame turns each click down. Saved
    // properties have to be set before Start.
    root.UpdateTree(0.01f);
  }

  SceneObject root;
  LeverMiniGame* game;
  SceneGameObject* lever;
  SceneGameObject* knob;
  SceneGameObject* shelf;
  SceneGameObject* weights[2];
};

TEST(MiniGameHelpers, SavedValuesOutsideTheirRangeCountAsAbsent) {
  struct Case {
    const char* text;
    bool asInt;    // 0 .. 3
    bool asIndex;  // a table of 3
    bool asFloat;
  };
  // "3" tells the two readers apart: it is the last number of the range 0 to 3 but one past the
  // end of a table of three. 4294967298 is 2 to the power of 32 plus 2 and would pass as 2 if cut
  // to 32 bits. The longest number overflows 64 bits and is still a finite float.
  const Case cases[] = {
      {"2", true, true, true},
      {"3", true, false, true},
      {"0", true, true, true},
      {"-1", false, false, true},
      {"4", false, false, true},
      {"1.5", false, false, true},
      {"", false, false, false},
      {"abc", false, false, false},
      {"2x", false, false, false},
      {"4294967298", false, false, true},
      {"99999999999999999999999", false, false, true},
  };
  for (const Case& c : cases) {
    SceneObject object(nullptr, true);
    object.SetProperty("value", c.text);
    // The start value -7 is valid for neither the range nor the table, so it shows whether a
    // refused reading wrote to its target.
    int32_t number = -7;
    EXPECT_EQ(ReadSavedInt(object, "value", 0, 3, &number), c.asInt) << c.text;
    if (!c.asInt) { EXPECT_EQ(number, -7) << "untouched: " << c.text; }
    int32_t index = -7;
    EXPECT_EQ(ReadSavedIndex(object, "value", 3, &index), c.asIndex) << c.text;
    if (!c.asIndex) { EXPECT_EQ(index, -7) << "untouched: " << c.text; }
    float real = -7.0f;
    EXPECT_EQ(ReadSavedFloat(object, "value", &real), c.asFloat) << c.text;
    if (c.asFloat) { EXPECT_TRUE(std::isfinite(real)) << c.text; }
    if (!c.asFloat) { EXPECT_EQ(real, -7.0f) << "untouched: " << c.text; }
  }
  SceneObject object(nullptr, true);
  int32_t index = 5;
  EXPECT_FALSE(ReadSavedIndex(object, "absent", 0, &index)) << "an empty table has no index";
  object.SetFloatProperty("big", std::numeric_limits<float>::infinity());
  float real = 1.0f;
  EXPECT_FALSE(ReadSavedFloat(object, "big", &real)) << "a written infinity reads as absent";
  bool flag = false;
  object.SetProperty("flag", "true");
  EXPECT_TRUE(ReadSavedFlag(object, "flag", &flag));
  EXPECT_TRUE(flag);
  object.SetProperty("flag", "yes");
  // "yes" is refused and not read as false.
  EXPECT_FALSE(ReadSavedFlag(object, "flag", &flag));
}

TEST(MiniGameHelpers, ALeverGameWithBadSavedValuesKeepsItsStart) {
  LeverScene scene;
  // 9 pulls are above the limit of 3, and notch 3 is one past the last index. Clamping the pulls
  // to 3 would win the game at once, so the start values have to stay.
  scene.game->SetProperty("pulls", "9");
  scene.game->SetProperty("notch", "3");
  scene.Start();
  EXPECT_EQ(scene.game->mPulls, 0);
  EXPECT_EQ(scene.game->mNotch, 1);
  EXPECT_FLOAT_EQ(scene.knob->mCombinedTransform.mPosition.mX, 0.0f);
  LeverScene saved;
  saved.game->SetProperty("pulls", "2");
  saved.game->SetProperty("notch", "2");
  saved.Start();
  EXPECT_EQ(saved.game->mPulls, 2);
  // The knob was placed at x = 0, so its position here can only come from the loaded notch.
  EXPECT_FLOAT_EQ(saved.knob->mCombinedTransform.mPosition.mX, 20.0f) << "the knob back on its notch";
}

TEST(MiniGameHelpers, HitTestsWorkInTheGamesOwnSpace) {
  LeverScene scene;
  scene.Start();
  // The lever's 10 x 10 quad sits at (20, 20) of the game, (120, 60) on screen.
  EXPECT_TRUE(PieceContains(*scene.lever, 120, 60));
  // The lever covers 115 to 125 by 55 to 65 on screen, so this point is just inside its corner,
  // while x = 127 is past its edge.
  EXPECT_TRUE(PieceContains(*scene.lever, 124, 64));
  EXPECT_FALSE(PieceContains(*scene.lever, 20, 20)) << "the local point taken as a screen point";
  EXPECT_FALSE(PieceContains(*scene.lever, 127, 60));
  // The game stands at (100, 40): 120 - 100 = 20 and 60 - 40 = 20.
  const ScenePoint local = ScreenToLocal(*scene.game, 120, 60);
  EXPECT_FLOAT_EQ(local.mX, 20.0f);
  EXPECT_FLOAT_EQ(local.mY, 20.0f);
  // The result is in the shelf's space, not in the weight's own: 165 - 160 = 5 and 45 - 40 = 5.
  const ScenePoint inShelf = ScreenToParent(*scene.weights[0], 165, 45);
  EXPECT_FLOAT_EQ(inShelf.mX, 5.0f);
  EXPECT_FLOAT_EQ(inShelf.mY, 5.0f);
  EXPECT_EQ(TopPieceAt(*scene.shelf, 165, 45), scene.weights[0]) << "both under the point: the higher layer";
  // Weight 0 ends at (170, 50), so only weight 1 reaches this point.
  EXPECT_EQ(TopPieceAt(*scene.shelf, 172, 52), scene.weights[1]) << "only the lower one there";
  EXPECT_EQ(TopPieceAt(*scene.shelf, 300, 300), nullptr);
  scene.weights[0]->SetVisible(false);
  EXPECT_EQ(TopPieceAt(*scene.shelf, 165, 45), scene.weights[1]) << "hidden pieces are not hit";
  EXPECT_TRUE(scene.game->MouseDown(120, 60, 1)) << "a pull";
  EXPECT_EQ(scene.game->mPulls, 1);
}

TEST(MiniGameHelpers, TheKnobIsDraggedKeepingItsGrabAndSnapsOnRelease) {
  LeverScene scene;
  scene.Start();
  // The knob sits at (100, 100) on screen; grab it 3 px right of its centre.
  ASSERT_TRUE(scene.game->MouseDown(103, 100, 1));
  EXPECT_TRUE(scene.game->mKnobDrag.IsDragging());
  scene.game->MouseMove(120, 110);
  // The pointer at screen x = 120 is 20 in the game's space; less the 3 px of the grab this gives
  // 17. In y the grab was centred: 110 - 40 = 70.
  EXPECT_FLOAT_EQ(scene.knob->mCombinedTransform.mPosition.mX, 17.0f) << "the grab offset kept";
  EXPECT_FLOAT_EQ(scene.knob->mCombinedTransform.mPosition.mY, 70.0f);
  EXPECT_TRUE(scene.game->MouseUp(120, 110, 1));
  EXPECT_FALSE(scene.game->mKnobDrag.IsDragging());
  // From x = 17 the notch at 20 is the nearest, 3 away against 17 to the middle one.
  EXPECT_EQ(scene.game->mNotch, 2);
  EXPECT_FLOAT_EQ(scene.knob->mCombinedTransform.mPosition.mX, 20.0f) << "snapped to its notch";
  EXPECT_EQ(GetProperty(*scene.game, "notch"), "2");
  scene.game->MouseMove(140, 110);  // released: nothing follows
  // With the drag over, the release finds no piece, returns false and leaves the notch alone.
  EXPECT_FALSE(scene.game->MouseUp(140, 110, 1));
  EXPECT_FLOAT_EQ(scene.knob->mCombinedTransform.mPosition.mX, 20.0f);
}

TEST(MiniGameHelpers, AWeightIsCarriedByTwoClicksAndDrawnOnTop) {
  LeverScene scene;
  scene.Start();
  // Where both weights lie, the first click takes the one layered higher.
  ASSERT_TRUE(scene.game->MouseDown(172, 52, 1));
  ASSERT_EQ(scene.game->mCarry.GetPiece(), scene.weights[1]) << "only weight_1 is under (172, 52)";
  // The highest layer on the shelf was 2, so the piece picked up gets 2 + 1 = 3.
  EXPECT_EQ(scene.weights[1]->GetIntProperty("_iLayer"), 3) << "raised above the others";
  EXPECT_EQ(scene.shelf->LastChild(), scene.weights[1]) << "and sorted last, drawn on top";
  scene.game->MouseMove(182, 62);
  // The pointer moved by 10, and so does the weight: 5 + 10 = 15.
  EXPECT_FLOAT_EQ(scene.weights[1]->mCombinedTransform.mPosition.mX, 15.0f) << "follows the pointer";
  EXPECT_FALSE(scene.game->MouseUp(182, 62, 1)) << "a release does not put it down";
  EXPECT_TRUE(scene.game->MouseDown(200, 200, 1)) << "the second click puts it down";
  EXPECT_FALSE(scene.game->mCarry.IsCarrying());
  // The click at (200, 200) only ends the carrying. The weight stays where the last move left it
  // and does not jump to the click.
  EXPECT_FLOAT_EQ(scene.weights[1]->mCombinedTransform.mPosition.mX, 15.0f) << "where it was";
  scene.game->MouseMove(250, 250);
  EXPECT_FLOAT_EQ(scene.weights[1]->mCombinedTransform.mPosition.mX, 15.0f) << "put down: it stays";
  // Weight 1 now covers x 165 to 185 and y 45 to 65, so it no longer lies over this point and
  // weight 0 is the one taken.
  ASSERT_TRUE(scene.game->MouseDown(163, 43, 1));
  EXPECT_EQ(scene.game->mCarry.GetPiece(), scene.weights[0]);
  // Weight 1 kept its layer 3 when it was put down, so the next piece is raised to 3 + 1 = 4.
  EXPECT_EQ(scene.weights[0]->GetIntProperty("_iLayer"), 4);
}

}  // namespace
}  // namespace Orvo::minigame_test
