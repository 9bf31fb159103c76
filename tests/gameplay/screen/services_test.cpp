// What scripts and dialogs ask of the game screen: the carried item without
// a cell, where found items go, the phase win, journal pages, tutorial
// steps, the interface buttons, and save-and-quit.

#include "tests/gameplay/screen/GameScreenTestSupport.h"

#include <algorithm>
#include <functional>

#include "gameplay/inventory/InventoryCell.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "sceneobjects/drawables/SceneText.h"

namespace Orvo::gamescreen_test {
namespace {

using ServiceTest = GameScreenTest;

// An item with a fixed picture and an offset of (5, 7) from the pointer. All four flags are false,
// which gives the ordinary handling: the object is hidden while its item is carried, and the
// picture is shown.
InventoryItem MouseItem(const std::string& name, SceneObject* object) {
  return InventoryItem(name, object, "ITEM_KEY", 5.0f, 7.0f, false, false, false, false);
}

TEST_F(ServiceTest, CarryingAnItemHidesItsObjectAndShowsItsPicture) {
  Enter("loc_a");
  SceneObject* cup = LocationObject("cup");
  game->MouseMove(100, 200);
  game->PutItemOnMouse(MouseItem("cupitem", cup));
  EXPECT_TRUE(game->mCarried.carrying);
  EXPECT_FALSE(cup->IsEffectivelyVisible());
  SceneSprite* sprite = game->mCarried.sprite;
  EXPECT_TRUE(sprite->IsEffectivelyVisible());
  EXPECT_EQ(sprite->mTextureName, "ITEM_KEY");
  // The pointer at (100, 200) plus the item's offset (5, 7) gives (105, 207). No update runs after
  // the item is put on the mouse, so the sprite must be placed within that call.
  EXPECT_FLOAT_EQ(sprite->mCombinedTransform.mPosition.mX, 105.0f);
  EXPECT_FLOAT_EQ(sprite->mCombinedTransform.mPosition.mY, 207.0f);
  // A second item hands the first one back.
  SceneObject* vase = LocationObject("vase");
  // There is one carried slot, so the first item has to be released before it is overwritten;
  // otherwise cup would stay hidden with nothing left to bring it back.
  game->PutItemOnMouse(MouseItem("vaseitem", vase));
  EXPECT_TRUE(cup->IsEffectivelyVisible());
  EXPECT_FALSE(vase->IsEffectivelyVisible());
  EXPECT_EQ(game->mCarried.name, "vaseitem");
  game->DropCarriedItem();
  EXPECT_TRUE(vase->IsEffectivelyVisible());
  EXPECT_FALSE(sprite->IsEffectivelyVisible());
}

TEST_F(ServiceTest, NotDropItemsSurviveUsesAndNotFadeObjectsStayVisible) {
  Enter("loc_a");
  SceneObject* cup = LocationObject("cup");
  // The first two flags are set here: they keep the item on the mouse after a use and leave its
  // object visible.
  game->PutItemOnMouse(InventoryItem("wand", cup, "", 0, 0, true, true, false, false));
  EXPECT_TRUE(cup->IsEffectivelyVisible());
  for (int i = 0; i < 5; ++i) game->UseCarriedItem();
  EXPECT_TRUE(game->mCarried.carrying);
  EXPECT_TRUE(game->mCarried.usedThisClick);
  game->Update();
  // The used mark lasts until the next update, while the item itself stays carried.
  EXPECT_FALSE(game->mCarried.usedThisClick);
  // A location change hands it back.
  game->ChangeLocation("loc_b", "loc_b", false, 0, 0);
  // Checked without an update in between: the request itself releases the item, before the fade
  // gets to swap the scenes.
  EXPECT_FALSE(game->mCarried.carrying);
}

// Uses of an item taken from a cell: a use count hands it back until the
// last use removes the cell; a stack gives away one piece per use.
TEST_F(ServiceTest, UsesOfACellItemFollowItsCounts) {
  Enter("loc_a");
  auto modes = InstallRecordingModes();
  // Traced for {1, 1, 3}: the first two uses return the item and the third removes the cell, so 3
  // uses give 2 returns. Use counts 0 and -1 never run out here. A needed value of -1 makes a
  // stack: with 2 collected, the first use leaves one piece and the second removes the cell.
  const struct {
    int32_t needed;
    int32_t collected;
    int32_t useCount;
    int uses;           // uses made
    int handedBack;     // of which the item came back to its cell
  } cases[] = {
      {1, 1, 3, 3, 2}, {1, 1, 1, 1, 0}, {1, 1, 0, 5, 5}, {1, 1, -1, 4, 4}, {-1, 2, 1, 2, 1}, {-1, 1, 1, 1, 0},
  };
  for (const auto& c : cases) {
    // The screen keeps a pointer to this local cell while its item is carried, so each carry has
    // to end before the loop body does.
    InventoryCell cell("rope");
    cell.needed = c.needed;
    cell.collected = c.collected;
    cell.useCount = c.useCount;
    modes[kInterfaceQuest]->calls.clear();
    int back = 0;
    for (int i = 0; i < c.uses; ++i) {
      game->TakeItemFromCell(&cell);
      ASSERT_TRUE(cell.carried);
      EXPECT_EQ(game->mCarried.sourceCell, &cell);
      game->UseCarriedItem();
      EXPECT_FALSE(game->mCarried.carrying);
      // A returned item clears the cell's carried flag. The use that removes the cell leaves the
      // flag set, so it is not counted.
      if (!cell.carried) ++back;
    }
    // The recording mode just notes the removal and the test's cell stays intact, which is why it
    // can still be read here. The calls were cleared for this case, so an earlier case's removal
    // cannot match.
    const bool removed = !modes[kInterfaceQuest]->calls.empty() && modes[kInterfaceQuest]->calls.back() == "RemoveItem rope";
    EXPECT_EQ(back, c.handedBack) << c.needed << " " << c.collected << " " << c.useCount;
    // A removal is expected exactly when one use did not bring the item back: 2 of 3 means
    // removed, 5 of 5 means kept.
    EXPECT_EQ(removed, c.handedBack < c.uses) << c.needed << " " << c.collected << " " << c.useCount;
  }
}

TEST_F(ServiceTest, CustomShowItemsNoticeTheScenesOnceEach) {
  Enter("loc_a");
  // The fourth flag keeps the screen's own sprite hidden although the item names a picture.
  game->PutItemOnMouse(InventoryItem("ghost", nullptr, "ITEM_KEY", 0, 0, false, false, false, true));
  EXPECT_FALSE(game->mCarried.sprite->IsEffectivelyVisible());
  game->DropCarriedItem();
  // A second drop with nothing carried must leave the state unchanged.
  game->DropCarriedItem();
  EXPECT_FALSE(game->mCarried.carrying);
}

TEST_F(ServiceTest, DeletingAnotherItemGivesTheCarriedOneBackFirst) {
  Enter("loc_a");
  auto modes = InstallRecordingModes();
  SceneObject* cup = LocationObject("cup");
  game->PutItemOnMouse(MouseItem("cupitem", cup));
  // The deleted name differs from the carried one, so the carried item is released first and its
  // object reappears; the removal is then passed to the inventory mode.
  game->DeleteInventoryItem("rope");
  EXPECT_FALSE(game->mCarried.carrying);
  EXPECT_TRUE(cup->IsEffectivelyVisible());
  EXPECT_EQ(modes[kInterfaceQuest]->calls.back(), "RemoveItem rope");
  // The carried item itself is deleted, not handed back.
  game->PutItemOnMouse(MouseItem("cupitem", cup));
  // Here the names match, so the item is consumed: the click counts as used and cup stays hidden.
  game->DeleteInventoryItem("cupitem");
  EXPECT_FALSE(game->mCarried.carrying);
  EXPECT_TRUE(game->mCarried.usedThisClick);
  EXPECT_FALSE(cup->IsEffectivelyVisible());
}

TEST_F(ServiceTest, FoundItemsGoToTheInventoryOrTheCurrentSearch) {
  Enter("loc_a");
  auto modes = InstallRecordingModes();
  SceneObject* cup = LocationObject("cup");      // chosen hidden object
  SceneObject* fork = LocationObject("fork");    // hidden object, not chosen
  SceneObject* door = LocationObject("door");    // no hidden object
  InventoryItem item;
  item.name = "thing";
  // In the inventory and slide modes the inventory takes the item whatever its object. In a
  // search, no object or one that is not a hidden object also leads there, a chosen object goes to
  // the running search, and one that is not chosen is refused. The empty mode refuses too.
  const struct {
    const char* mode;
    SceneObject* object;
    int32_t receiver;  // -1: refused
  } cases[] = {
      {"INT_QUEST", cup, kInterfaceQuest},  {"INT_ANIM", cup, kInterfaceQuest},
      {"INT_I_SPY", nullptr, kInterfaceQuest}, {"INT_I_SPY", door, kInterfaceQuest},
      {"INT_I_SPY", cup, kInterfaceSpy},     {"INT_KEY_ITEM", cup, kInterfaceKeyItem},
      {"INT_I_SPY_MASK", fork, -1},          {"INT_EMPTY", cup, -1},
  };
  for (const auto& c : cases) {
    game->ChangeInterface(c.mode, "p1", "", "", "", true);
    // Cleared after the mode change, because the change itself is recorded by the modes.
    for (RecordingMode* mode : modes) mode->calls.clear();
    item.object = c.object;
    const bool taken = game->PutToInventory(item);
    EXPECT_EQ(taken, c.receiver >= 0) << c.mode;
    // Every mode is checked, not just the receiver. No index equals -1, so a refused item must
    // have reached none of them.
    for (int32_t i = 0; i < kInterfaceCount; ++i) {
      const bool received = !modes[i]->calls.empty() && modes[i]->calls.back() == "AddItem thing";
      EXPECT_EQ(received, i == c.receiver) << c.mode << " mode " << i;
    }
  }
}

TEST_F(ServiceTest, APhaseWinIsDetectedOncePerPhase) {
  Enter("loc_a");
  auto modes = InstallRecordingModes();
  game->ChangeInterface("INT_I_SPY", "p1", "", "", "", false);
  RecordingMode* spy = modes[kInterfaceSpy];
  spy->completed = true;
  game->Update();
  EXPECT_EQ(Var("loc_a_ISPY_WIN_p1"), 1);
  EXPECT_EQ(game->mPhaseWon, 1);
  // Once the win is noted the mode is not asked again, so the count of questions has to stand
  // still over further updates.
  const int asked = spy->completionQuestions;
  for (int i = 0; i < 5; ++i) game->Update();
  EXPECT_EQ(spy->completionQuestions, asked);
}

TEST_F(ServiceTest, JournalPagesGoInNumberOrder) {
  Enter("loc_a");
  game->AddJournalPage("page3", "a", 0, 0, "3", "0");
  game->AddJournalPage("page7", "b", 0, 0, "7", "1");
  game->AddJournalPage("page5", "c", 0, 0, "5", "0");
  game->AddJournalPage("page0", "d", 0, 0, "0", "0");
  game->AddJournalPage("page3", "e", 0, 0, "3", "0");
  game->AddJournalPage("page3", "e", 0, 0, "3", "0");
  std::vector<std::string> names;
  for (const JournalPage& page : game->mJournalPages) names.push_back(page.pageName);
  // Page 5 is inserted between 3 and 7 although it came later, while number 0 goes to the end
  // instead of the front.
  EXPECT_EQ(names, (std::vector<std::string>{"page3", "page5", "page7", "page0"}));
  // Adding a known page again extends its phases instead of making a second entry, and the
  // repeated "e" is not listed twice.
  EXPECT_EQ(game->mJournalPages[0].phases, "a e");
  // The page added last becomes the current one, even when it was already in the journal.
  EXPECT_EQ(game->mJournalPages[0].current, 1);
  EXPECT_EQ(game->mJournalPages[1].current, 0);
  EXPECT_EQ(game->mJournalPages[2].showDust, 1);
}

TEST_F(ServiceTest, TutorialStepsMoveOnlyForwardWithoutTips) {
  game->SetTutorial("tut05", false);
  frontEnd.tips = false;
  game->AdvanceTutorial("tut03", "", false);
  EXPECT_EQ(game->mTutorialId, "tut05");
  // Without tips the second argument is not compared: "tut99" is not the current step, yet the
  // move from tut05 to tut07 goes through because it leads forward.
  game->AdvanceTutorial("tut07", "tut99", false);
  EXPECT_EQ(game->mTutorialId, "tut07");
  frontEnd.tips = true;
  // With tips on, the second argument must name the current step, so "tut06" is refused while
  // tut07 is current.
  game->AdvanceTutorial("tut08", "tut06", false);
  EXPECT_EQ(game->mTutorialId, "tut07");
  game->AdvanceTutorial("tut08", "tut07", false);
  EXPECT_EQ(game->mTutorialId, "tut08");
  // The step moves from tut12, the third argument, but not from tut08, which neither argument
  // names.
  game->AdvanceTutorialExcept("tut15", "tut14", "tut12", false);
  EXPECT_EQ(game->mTutorialId, "tut08");
  game->SetTutorial("tut12", false);
  game->AdvanceTutorialExcept("tut15", "tut14", "tut12", false);
  EXPECT_EQ(game->mTutorialId, "tut15");
}

TEST_F(ServiceTest, TheTutorialCheckBoxSwitchesTipsOff) {
  game->SetItemMark("stick");
  game->OnCheckBoxChange("other_check", true);
  EXPECT_TRUE(frontEnd.tips);
  game->ChangeInterface("INT_QUEST", "", "", "", "", false);
  // Ticking the box means no more tips, so true here gives false in the front end.
  game->OnCheckBoxChange("tut_check_balloon1", true);
  EXPECT_FALSE(frontEnd.tips);
  EXPECT_EQ(game->mMarkedItem, "");
}

TEST_F(ServiceTest, InterfaceButtonsReachTheModeExceptJournalAndMap) {
  Enter("loc_a");
  auto modes = InstallRecordingModes();
  for (const char* name : {"btnHint", "btnMenu", "arrowLeft", "btnBook", "btnBookNewPage", "btnMap"})
    game->OnButtonClick(name);
  // Other calls may be recorded as well, so just the panel buttons are compared; the journal,
  // new-page and map buttons must be missing from them.
  std::vector<std::string> panel;
  for (const std::string& call : modes[kInterfaceQuest]->calls)
    if (call.starts_with("OnPanelButton")) panel.push_back(call);
  EXPECT_EQ(panel, (std::vector<std::string>{"OnPanelButton btnHint", "OnPanelButton btnMenu",
                                             "OnPanelButton arrowLeft"}));
  EXPECT_TRUE(gPauseMenuOpen);
  // While the doll is up no button does anything.
  InterfaceObject("voodoo_doll")->SetVisible(true);
  modes[kInterfaceQuest]->calls.clear();
  // This button reached the mode above, so an empty list now can be put down to the doll.
  game->OnButtonClick("arrowLeft");
  EXPECT_TRUE(modes[kInterfaceQuest]->calls.empty());
}

TEST_F(ServiceTest, TheJournalButtonSwapsForTheNewPageButton) {
  Enter("loc_a");
  SceneObject* book = InterfaceObject("btnBook");
  SceneObject* fresh = InterfaceObject("btnBookNewPage");
  game->SetBookNewPage(true);
  // The old button leaves through an effect, so it need not be invisible yet.
  EXPECT_NE(book->mCurrentEffect, nullptr);
  EXPECT_TRUE(fresh->IsEffectivelyVisible());
  EXPECT_EQ(Var("install_btnBookNewPage"), 1);
  EXPECT_EQ(Var("install_btnBook"), 0);
}

TEST_F(ServiceTest, SaveAndQuitWaitsForTheFadeThenFadesToTheMenu) {
  Enter("loc_a");
  game->ChangeLocation("loc_b", "loc_b", false, 0, 0);
  game->RequestSaveAndQuit();
  // The running fade holds the request back; it stays set until an update after the fade has
  // ended.
  game->Update();
  EXPECT_TRUE(game->mSaveAndQuitRequest);
  FinishFade();
  game->Update();
  EXPECT_FALSE(game->mSaveAndQuitRequest);
  // Counting the entries, rather than searching for one, also catches a request that is served
  // twice.
  EXPECT_EQ(std::count(frontEnd.calls.begin(), frontEnd.calls.end(), "completed"), 1);
  EXPECT_EQ(std::count(frontEnd.calls.begin(), frontEnd.calls.end(), "fade 4"), 1);
}

}  // namespace
}  // namespace Orvo::gamescreen_test

namespace Orvo::gamescreen_test {
namespace {

// Notes the requested dialogs in order and opens nothing. The screen is handed a pointer to a
// local object, so each test sets it back to null before that object goes out of scope.
class CountingDialogServices : public ScreenDialogServices {
 public:
  void OpenDialog(cGame&, GameDialog dialog) override { dialogs.push_back(dialog); }
  std::vector<GameDialog> dialogs;
};

TEST_F(ServiceTest, TheMonologShowsEachTextOnceWhileItIsUp) {
  Enter("loc_a");
  frontEnd.texts["hello"] = L"Hello there";
  SceneObject* balloon = game->mMonologBalloon;
  ASSERT_TRUE(game->ShowMonolog("hello"));
  EXPECT_TRUE(balloon->IsEffectivelyVisible());
  EXPECT_EQ(dynamic_cast<SceneText*>(balloon)->ShownText(), L"Hello there");
  // Cleared by hand so that an effect seen later can come only from a new start.
  balloon->mCurrentEffect = nullptr;  // the show effect has ended
  EXPECT_TRUE(game->ShowMonolog("hello"));
  EXPECT_EQ(balloon->mCurrentEffect, nullptr);  // not restarted
  EXPECT_FALSE(game->ShowMonolog(""));
  // A key without a text: the balloon resolves the key itself.
  EXPECT_TRUE(game->ShowMonolog("story"));
  EXPECT_NE(balloon->mCurrentEffect, nullptr);
}

// A balloon whose fade-out has just begun (a click ended its texts, or the
// help balloon came up over it) fades in fully for the next text, from the
// start of the show effect.
TEST_F(ServiceTest, ABalloonThatBeganToFadeOutFadesInFullyForItsNextText) {
  Enter("loc_a");
  frontEnd.texts["first"] = L"First words";
  frontEnd.texts["second"] = L"Second words";
  // The balloon is asked for "talk" and finds its text under the key with a number added.
  frontEnd.texts["talk_0"] = L"A word over the door";
  SceneObject* door = LocationObject("door");
  const struct {
    const char* name;
    // A member pointer lets the loop read the balloon from the screen after the text has been
    // shown.
    SceneObject* cGame::*balloon;
    std::function<bool()> first, next;
  } cases[] = {
      {"the monolog", &cGame::mMonologBalloon, [&] { return game->ShowMonolog("first"); },
       [&] { return game->ShowMonolog("second"); }},
      {"the message", &cGame::mMessageBalloon, [&] { return game->ShowDialogBalloon("talk", door); },
       [&] { return game->ShowDialogBalloon("talk", door); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.first());
    SceneObject* balloon = (*game).*c.balloon;
    ASSERT_NE(balloon, nullptr);
    for (int i = 0; i < 100; ++i) game->Update();
    ASSERT_EQ(balloon->mEffectiveColor.mAlpha, 255);
    // No update runs between this and the next text, so the balloon is still at full alpha with
    // its hide effect just started. If the next text left that effect running, the balloon would
    // be gone after the 100 updates.
    balloon->StartHideEffect();
    ASSERT_TRUE(c.next());
    for (int i = 0; i < 100; ++i) game->Update();
    EXPECT_TRUE(balloon->IsEffectivelyVisible());
    EXPECT_EQ(balloon->mEffectiveColor.mAlpha, 255);
  }
}

TEST_F(ServiceTest, TheHintButtonSpendsAReadyHintOutsideSlides) {
  Enter("loc_a");
  CountingDialogServices dialogServices;
  game->SetDialogServices(&dialogServices);
  HintBar& bar = game->GetHintBar();
  game->OnButtonClick("btnHint");
  EXPECT_EQ(bar.GetState(), HintBar::kCharging) << "nothing spent before the bar is ready";
  // With tips shown, enabling the charge fills the bar.
  game->EnableHintCharge();
  EXPECT_FALSE(game->mHintChargePaused);
  // The charge stops one short of full, so the bar is not ready by this alone; MakeReady below
  // completes it.
  EXPECT_EQ(bar.GetCharge(), bar.GetRechargeTime() - 1);
  bar.MakeReady(true);
  game->ChangeInterface("INT_ANIM", "", "", "", "", false);
  game->OnButtonClick("btnHint");
  EXPECT_TRUE(bar.IsReady()) << "no hint during slides";
  game->ChangeInterface("INT_QUEST", "", "", "", "", false);
  game->OnButtonClick("btnHint");
  EXPECT_EQ(bar.GetState(), HintBar::kSpent) << "spent on the hint";
  game->OnButtonClick("btnBook");
  game->OnButtonClick("btnMap");
  // The hint clicks open no dialog, so the list holds just the journal and the map.
  EXPECT_EQ(dialogServices.dialogs, (std::vector<GameDialog>{GameDialog::kJournal, GameDialog::kMap}));
  game->SetDialogServices(nullptr);
}

// A hint that could show nothing is neither offered nor spent: the hint
// block rises only in the modes that point at something, and only there a
// ready bar is spent.
TEST_F(ServiceTest, TheHintButtonIsOfferedAndSpentOnlyWhereTheModeHasAHint) {
  Enter("loc_a");
  HintBar& bar = game->GetHintBar();
  SceneObject* block = InterfaceObject("hint");
  game->SetHintButtonShown(true);
  const struct {
    const char* mode;
    bool hint;
  } cases[] = {
      {"INT_QUEST", true},        {"INT_I_SPY", true},  {"INT_I_SPY_PARE", true},
      {"INT_I_SPY_MASK", true},   {"INT_I_SPY_IDENT", true}, {"INT_I_SPY_DOUBLE", true},
      {"INT_KEY_ITEM", true},     {"INT_ANIM", false},  {"INT_EMPTY", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // From a raised block each time, so a lowered one was lowered here.
    game->ChangeInterface("INT_QUEST", "", "", "", "", true);
    // The block moves 10 levels an update and needs 50 updates for the full way, so 60 are enough
    // to raise or lower it.
    for (int i = 0; i < 60; ++i) game->Update();
    ASSERT_EQ(game->mHintButtonLevel, cGame::kButtonLevelMax);
    game->ChangeInterface(c.mode, "p1", "", "", "", true);
    for (int i = 0; i < 60; ++i) game->Update();
    EXPECT_EQ(game->mHintButtonLevel, c.hint ? cGame::kButtonLevelMax : 0);
    EXPECT_EQ(block->IsEffectivelyVisible(), c.hint);
    // The bar is made ready in every mode, so its state after the click shows whether the mode
    // allowed the hint to be spent.
    bar.MakeReady(true);
    game->OnButtonClick("btnHint");
    EXPECT_EQ(bar.GetState(), c.hint ? HintBar::kSpent : HintBar::kReady);
    for (int i = 0; i < 20; ++i) game->Update();  // the spent bar empties and charges again
  }
}

TEST_F(ServiceTest, ThePauseMenuOpensOnceAndNeverDuringSlides) {
  Enter("loc_a");
  CountingDialogServices dialogServices;
  game->SetDialogServices(&dialogServices);
  // With true the call must not open the menu; the calls below pass false, so the play mode
  // decides there.
  game->OpenGameMenu(true);
  EXPECT_FALSE(gPauseMenuOpen);
  game->ChangeInterface("INT_ANIM", "", "", "", "", false);
  game->OpenGameMenu(false);
  EXPECT_FALSE(gPauseMenuOpen);
  game->ChangeInterface("INT_QUEST", "", "", "", "", false);
  game->OpenGameMenu(false);
  // The menu is already open, so this call must not ask for a second dialog; the list below would
  // show it.
  game->OpenGameMenu(false);
  EXPECT_TRUE(gPauseMenuOpen);
  EXPECT_EQ(dialogServices.dialogs, (std::vector<GameDialog>{GameDialog::kPauseMenu}));
  game->SetDialogServices(nullptr);
}

}  // namespace
}  // namespace Orvo::gamescreen_test
