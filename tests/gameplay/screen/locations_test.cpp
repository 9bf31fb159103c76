// Location changes: the first location loads at once, later ones fade; a
// request during a fade is lost; the old scene is saved at the dark point,
// its objects writing their own state first as a progress save has them;
// the visited list; pause freezes everything except the fade.

#include "tests/gameplay/screen/GameScreenTestSupport.h"

#include "gameplay/modes/Interface.h"
#include "sceneobjects/controls/SceneCheckBox.h"
#include "sceneobjects/drawables/SceneSprite.h"

namespace Orvo::gamescreen_test {
namespace {

using LocationTest = GameScreenTest;

// A location object that keeps what the player did in a field, writes it
// only when asked for its state and reads it back when loaded, as a
// mini-game does.
class FieldKeeper : public TestClickable {
 public:
  FieldKeeper(AnimationCore* owner, bool init) : TestClickable(owner, init) {}
  void LoadState() override { moves = GetProperty(*this, "_sMoves"); }
  void SaveState() override { SetProperty("_sMoves", moves); }
  std::string moves;
};

TEST_F(LocationTest, ConstructionInstallsTheScreenAndLoadsTheIntroAtOnce) {
  EXPECT_EQ(gGame, game.get());
  EXPECT_EQ(GetGameScreen(), game.get());
  EXPECT_EQ(game->mLocationName, "intro_main");
  ASSERT_NE(game->GetLocationRoot(), nullptr);
  EXPECT_EQ(game->GetLocationRoot()->mId, "intro_main");
  EXPECT_EQ(game->mFadeState, 0);
  EXPECT_EQ(game->GetCurrentModeIndex(), kInterfaceEmpty);
  EXPECT_EQ(game->mReservedBlock.size(), cGame::kReservedBlockSize);
  ASSERT_EQ(game->mVisitedLocations.size(), 1u);
  // The carried-item sprite is the first run-time name.
  ASSERT_NE(game->mCarried.sprite, nullptr);
  EXPECT_EQ(game->mCarried.sprite->mId, "itemPickUp_1");
  EXPECT_FALSE(game->mCarried.sprite->IsEffectivelyVisible());
  // Each location gets balloons of its own, cloned from the interface's.
  EXPECT_NE(LocationObject("auto_monolog_baloon"), nullptr);
  EXPECT_NE(LocationObject("auto_message_baloon"), nullptr);
  game.reset();
  EXPECT_EQ(gGame, nullptr);
  EXPECT_EQ(GetGameScreen(), nullptr);
}

TEST_F(LocationTest, UniqueNamesCountUpFromTheScreensCounter) {
  const uint32_t before = game->mUniqueNameCounter;
  EXPECT_EQ(game->MakeUniqueName("page"), "page_" + std::to_string(before + 1));
  EXPECT_EQ(game->MakeUniqueName("page"), "page_" + std::to_string(before + 2));
}

TEST_F(LocationTest, AChangeFadesOutSwapsAtTheDarkPointAndFadesIn) {
  game->ChangeLocation("loc_a", "loc_a", false, 0.0f, 0.0f);
  EXPECT_EQ(game->mFadeState, 1);
  EXPECT_EQ(game->GetLocationRoot(), nullptr);
  ASSERT_NE(game->mPreviousHost, nullptr);
  int updates = 0;
  while (game->mFadeState == 1 && updates < 500) {
    game->Update();
    ++updates;
  }
  // 100 updates reach the dark point, the next one swaps.
  EXPECT_EQ(updates, 101);
  EXPECT_EQ(game->mFadeState, 2);
  EXPECT_EQ(game->mFadeLevel, cGame::kFadeMax);
  EXPECT_EQ(game->mPreviousHost, nullptr);
  ASSERT_NE(game->GetLocationRoot(), nullptr);
  EXPECT_EQ(game->GetLocationRoot()->mId, "loc_a");
  EXPECT_EQ(frontEnd.calls.back(), "music 3");
  updates = 0;
  while (game->mFadeState != 0 && updates < 500) {
    game->Update();
    ++updates;
  }
  EXPECT_EQ(updates, 100);
  EXPECT_EQ(game->mFadeLevel, 0);
}

TEST_F(LocationTest, ARequestDuringAFadeIsLost) {
  game->ChangeLocation("loc_a", "loc_a", false, 0.0f, 0.0f);
  game->ChangeLocation("loc_b", "loc_b", false, 0.0f, 0.0f);
  EXPECT_EQ(game->mLocationName, "loc_a");
  for (int i = 0; i < 150; ++i) game->Update();
  ASSERT_EQ(game->mFadeState, 2);
  game->ChangeLocation("loc_b", "loc_b", false, 0.0f, 0.0f);
  FinishFade();
  EXPECT_EQ(game->GetLocationRoot()->mId, "loc_a");
}

TEST_F(LocationTest, VisitedListHoldsEachNameOnceAndKeepsTheBlockedFlag) {
  GoTo("loc_a");
  game->BlockLocation("loc_a");
  game->BlockLocation("nowhere");
  GoTo("loc_b");
  GoTo("loc_a");
  ASSERT_EQ(game->mVisitedLocations.size(), 3u);
  EXPECT_EQ(game->mVisitedLocations[0].name, "intro_main");
  EXPECT_EQ(game->mVisitedLocations[1].name, "loc_a");
  EXPECT_EQ(game->mVisitedLocations[1].blocked, 1);
  EXPECT_EQ(game->mVisitedLocations[2].name, "loc_b");
  EXPECT_EQ(game->mVisitedLocations[2].blocked, 0);
}

TEST_F(LocationTest, RevisitingRestoresSavedStatesAndCountsEntries) {
  GoTo("loc_b");
  EXPECT_EQ(Var("loc_b_inits"), 1);
  LocationObject("loc_b_thing")->SetVisible(false);
  LocationObject("loc_b_thing")->SetProperty("_bComplete", "1");
  GoTo("loc_b");  // the same location: the full fade, then a reload
  EXPECT_EQ(Var("loc_b_ENTER_CNT"), 2);
  EXPECT_EQ(Var("loc_b_inits"), 2);
  EXPECT_EQ(GetProperty(*LocationObject("loc_b_thing"), "_bComplete"), "1");
}

TEST_F(LocationTest, LeavingHasTheOldLocationWriteItsStateBeforeItIsStored) {
  RegisterSceneObjectMaker(kTypeGameObject, &MakeSceneObject<FieldKeeper>);
  GoTo("loc_b");
  auto* thing = dynamic_cast<FieldKeeper*>(LocationObject("loc_b_thing"));
  ASSERT_NE(thing, nullptr);
  thing->moves = "3 swaps";
  GoTo("loc_a");
  GoTo("loc_b");
  thing = dynamic_cast<FieldKeeper*>(LocationObject("loc_b_thing"));
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->moves, "3 swaps");
}

TEST_F(LocationTest, PauseFreezesEverythingButTheFade) {
  GoTo("loc_a");
  SceneObject* ticker = LocationObject("ticker");
  ticker->PlayAnimationTree(true);
  game->SetHintButtonShown(true);
  game->Update();
  const float tickerX = ticker->mCombinedTransform.mPosition.mX;
  const int32_t hintLevel = game->mHintButtonLevel;
  gPauseMenuOpen = true;
  for (int i = 0; i < 10; ++i) game->Update();
  EXPECT_EQ(ticker->mCombinedTransform.mPosition.mX, tickerX);
  EXPECT_EQ(game->mHintButtonLevel, hintLevel);
  // The transition still advances while paused.
  game->ChangeLocation("loc_b", "loc_b", false, 0.0f, 0.0f);
  for (int i = 0; i < 10; ++i) game->Update();
  EXPECT_EQ(game->mFadeLevel, 100);
  gPauseMenuOpen = false;
  FinishFade();
  EXPECT_EQ(game->GetLocationRoot()->mId, "loc_b");
}

TEST_F(LocationTest, UnloadingEmptiesTheHintRegistry) {
  GoTo("loc_a");
  game->ChangeInterface("INT_I_SPY", "p1", "", "", "", false);
  ASSERT_FALSE(game->mHintRegistry.Empty());
  game->ChangeLocation("loc_b", "loc_b", false, 0.0f, 0.0f);
  FinishFade();
  // No group points into the freed scene before the next mode change.
  EXPECT_TRUE(game->mHintRegistry.Empty());
  EXPECT_EQ(game->FindHintGroupByName(""), -1);
}

TEST_F(LocationTest, HintButtonRisesOverFiftyUpdatesAndSinksBack) {
  SceneObject* hint = InterfaceObject("hint");
  const float homeY = game->mHintHomeY;
  // Lowered until an update wants it.
  EXPECT_FALSE(hint->IsEffectivelyVisible());
  game->ChangeInterface("INT_QUEST", "", "", "", "", false);
  game->SetHintButtonShown(true);
  for (int i = 0; i < 49; ++i) game->Update();
  EXPECT_EQ(game->mHintButtonLevel, 490);
  EXPECT_GT(hint->mBaseTransform.mPosition.mY, homeY);
  game->Update();
  EXPECT_EQ(game->mHintButtonLevel, cGame::kButtonLevelMax);
  EXPECT_FLOAT_EQ(hint->mBaseTransform.mPosition.mY, homeY);
  EXPECT_TRUE(hint->IsEffectivelyVisible());
  game->SetHintButtonShown(false);
  for (int i = 0; i < 50; ++i) game->Update();
  EXPECT_EQ(game->mHintButtonLevel, 0);
  EXPECT_FALSE(hint->IsEffectivelyVisible());
}

TEST_F(LocationTest, SkipRequestsCloseThePanelAndRaiseTheSkipBlock) {
  GoTo("loc_a");
  game->ChangeInterface("INT_QUEST", "", "", "", "", false);
  game->MouseMove(10, 10);  // away from the panel
  for (int i = 0; i < 100; ++i) game->Update();
  // Unlocked quest panel, pointer away: closed.
  auto* lock = dynamic_cast<SceneCheckBox*>(game->mLockCheckBox);
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(lock->IsChecked());
  EXPECT_EQ(game->mPanelMode, 0);
  lock->SetChecked(false, false);
  for (int i = 0; i < 100; ++i) game->Update();
  EXPECT_EQ(game->mPanelMode, 2);
  EXPECT_FLOAT_EQ(game->mSlideAngle, 0.0f);
  // Over the mask it opens over 100 updates (the slide distance).
  game->MouseMove(512, 720);
  for (int i = 0; i < 100; ++i) game->Update();
  EXPECT_NEAR(game->mSlideAngle, 1.5707964f, 1e-4f);
  // A mini-game asking for the skip bar closes it, and it stays closed even
  // when the pointer comes back over the mask.
  game->MouseMove(10, 10);
  SceneObject* asker = LocationObject("skipper");
  asker->SetProperty("_bAskSkip", "1");
  for (int i = 0; i < 100; ++i) game->Update();
  game->MouseMove(512, 720);
  for (int i = 0; i < 10; ++i) game->Update();
  EXPECT_EQ(game->mPanelMode, 1);
  EXPECT_FLOAT_EQ(game->mSlideAngle, 0.0f);
  EXPECT_EQ(game->mSkipLevel, cGame::kButtonLevelMax);
  asker->SetProperty("_bAskSkip", "0");
  for (int i = 0; i < 50; ++i) game->Update();
  EXPECT_EQ(game->mSkipLevel, 0);
  EXPECT_EQ(game->mPanelMode, 2);
}

}  // namespace
}  // namespace Orvo::gamescreen_test

namespace Orvo::gamescreen_test {
namespace {

// An interface scene without any of the objects the screen binds: every
// step that would use one skips it.
TEST_F(LocationTest, AnInterfaceWithoutItsObjectsRunsWithoutThem) {
  game.reset();
  game = std::make_unique<cGame>("loc_b", "loc_b");
  EXPECT_EQ(game->mInventoryMask, nullptr);
  EXPECT_EQ(game->mHintButton, nullptr);
  Enter("loc_a");
  game->SetHintButtonShown(true);
  game->MouseMove(512, 720);
  game->MouseDown(150, 300, 1);
  game->MouseUp(150, 300, 1);
  game->PutItemOnMouse(InventoryItem("key", nullptr, "ITEM_KEY", 0, 0, false, false, false, false));
  game->MouseDown(900, 300, -1);
  game->ShowMonolog("anything");
  game->SetBookNewPage(true);
  game->AddJournalPage("p", "x", 0, 0, "1", "0");
  game->OnButtonClick("btnBook");
  game->ChangeInterface("INT_I_SPY", "p1", "", "", "", false);
  for (int i = 0; i < 60; ++i) game->Update();
  EXPECT_EQ(Var("door_plain_ran"), 1);
}

}  // namespace
}  // namespace Orvo::gamescreen_test
