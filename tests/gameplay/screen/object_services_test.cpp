// What real clickable objects and mini-games read and write of the game
// screen: the carried item that names a click and whose sprite decides the
// hit, the context cursor of a pointer move, the last pointer position, the
// phase that gates hidden objects, and a running mini-game's skip bar, skip
// button, hint and status flags and debug keys.

#include "tests/gameplay/screen/GameScreenTestSupport.h"

#include "scene/services/PointerServices.h"
#include "sceneobjects/controls/SceneButton.h"
#include "sceneobjects/controls/SceneProgress.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo::gamescreen_test {
namespace object_services_test {

// The location objects are the real clickable class here.
class ObjectServiceTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    RegisterSceneObjectMaker(SceneGameObject::kTypeId, &MakeSceneObject<SceneGameObject>);
  }
  void TearDown() override {
    gDebugMode = false;
    GameScreenTest::TearDown();
  }
  void Press(int32_t x, int32_t y) {
    game->MouseMove(x, y);
    game->MouseDown(x, y, 1);
    game->MouseUp(x, y, 1);
  }
  static InventoryItem Key(float offsetX) {
    return InventoryItem("key", nullptr, "ITEM_KEY", offsetX, 0.0f, false, false, false, false);
  }
};

TEST_F(ObjectServiceTest, AClickWithTheCarriedItemIsNamedAfterIt) {
  Enter("loc_c");
  game->PutItemOnMouse(Key(0.0f));
  Press(300, 300);
  EXPECT_EQ(Var("chest_key_ran"), 1);
  EXPECT_EQ(Var("chest_plain_ran"), 0);
  EXPECT_EQ(game->GetCarriedItemName(), "");  // used up: it came from no cell
  Press(300, 300);
  EXPECT_EQ(Var("chest_key_ran"), 1);
  EXPECT_EQ(Var("chest_plain_ran"), 1);
}

TEST_F(ObjectServiceTest, TheCarriedSpriteDecidesTheHitNotThePointer) {
  Enter("loc_c");
  // The pointer is 200 px right of the chest, the item's picture on it.
  game->PutItemOnMouse(Key(-200.0f));
  SceneQuad quad;
  game->MouseMove(500, 300);
  ASSERT_TRUE(game->GetCarriedItemWorldQuad(&quad));
  EXPECT_TRUE(quad.Contains(FloatPoint{300.0f, 300.0f}));
  Press(500, 300);
  EXPECT_EQ(Var("chest_key_ran"), 1);
  // Over the chest itself but with the picture far away: no hit.
  game->PutItemOnMouse(Key(400.0f));
  Press(300, 300);
  EXPECT_EQ(Var("chest_key_ran"), 1);
  EXPECT_EQ(Var("chest_plain_ran"), 0);
  game->DropCarriedItem();
  EXPECT_FALSE(game->GetCarriedItemWorldQuad(&quad));
}

TEST_F(ObjectServiceTest, APointerMoveHoversTheObjectWithACursorOverOneWithout) {
  Enter("loc_c");
  const struct {
    int32_t x;
    const char* hovered;  // null: none
    const char* cursor;
  } cases[] = {{300, "chest", "cursor_take"},  // the rug overlaps it but has no cursor
               {370, "rug", ""},
               {600, "lamp", ""},
               {800, nullptr, ""},
               {260, "chest", "cursor_take"}};
  for (const auto& c : cases) {
    game->MouseMove(c.x, 300);
    if (c.hovered == nullptr) {
      EXPECT_EQ(game->mHoveredObject, nullptr) << c.x;
    } else {
      ASSERT_NE(game->mHoveredObject, nullptr) << c.x;
      EXPECT_EQ(game->mHoveredObject->mId, c.hovered) << c.x;
    }
    EXPECT_EQ(game->mHoveredCursor, c.cursor) << c.x;
    EXPECT_EQ(game->HasContextCursor(), c.hovered != nullptr) << c.x;
  }
}

TEST_F(ObjectServiceTest, TheLastPointerIsWhereTheLastMouseMessageWent) {
  Enter("loc_c");
  PointerServices* pointer = GetPointerServices();
  ASSERT_EQ(pointer, static_cast<PointerServices*>(game.get()));
  ScenePoint at;
  game->MouseMove(120, 340);
  ASSERT_TRUE(pointer->GetLastPointer(&at));
  EXPECT_FLOAT_EQ(at.mX, 120.0f);
  EXPECT_FLOAT_EQ(at.mY, 340.0f);
  game->MouseDown(800, 300, 1);
  ASSERT_TRUE(pointer->GetLastPointer(&at));
  EXPECT_FLOAT_EQ(at.mX, 800.0f);
  EXPECT_FLOAT_EQ(at.mY, 300.0f);
  game->MouseUp(810, 305, 1);
  ASSERT_TRUE(pointer->GetLastPointer(&at));
  EXPECT_FLOAT_EQ(at.mX, 810.0f);
  EXPECT_FLOAT_EQ(at.mY, 305.0f);
}

TEST_F(ObjectServiceTest, HiddenObjectsOfAnotherPhaseCannotBeClicked) {
  Enter("loc_c");
  InstallRecordingModes();
  const struct {
    const char* type;
    const char* phase;
    bool clicks;
  } cases[] = {{"INT_I_SPY", "p2", false}, {"INT_I_SPY", "p1", true}, {"INT_I_SPY_MASK", "p2", false},
               {"INT_I_SPY", "", true},    {"INT_QUEST", "p2", true}};
  int32_t expected = 0;
  for (const auto& c : cases) {
    game->ChangeInterface(c.type, c.phase, "", "", "", false);
    EXPECT_EQ(game->GetPlayModeIndex(), game->GetCurrentModeIndex());
    EXPECT_EQ(game->GetPhaseName(), c.phase);
    Press(600, 300);
    if (c.clicks) ++expected;
    EXPECT_EQ(Var("lamp_ran"), expected) << c.type << " " << c.phase;
  }
}

TEST_F(ObjectServiceTest, ARunningMiniGameDrivesTheSkipControlsAndTheHintFlag) {
  Enter("loc_game");
  auto* puzzle = dynamic_cast<SceneBaseGame*>(LocationObject("puzzle"));
  auto* button = dynamic_cast<SceneButton*>(InterfaceObject("btn_skip"));
  auto* bar = dynamic_cast<SceneProgress*>(InterfaceObject("bar_skip"));
  ASSERT_NE(puzzle, nullptr);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(bar, nullptr);
  game->SetHintButtonShown(true);
  for (int i = 0; i < 20; ++i) game->Update();
  ASSERT_EQ(puzzle->GetStatus(), kMiniGameActive);
  EXPECT_EQ(game->GetMiniGameStatus(), kMiniGameActive);
  EXPECT_EQ(game->mSkipRequests, 1);
  EXPECT_EQ(game->mHintAllowed, 0);
  EXPECT_EQ(game->mHintButtonLevel, 0);  // the hint button stays down
  EXPECT_EQ(game->mPanelMode, 1);
  EXPECT_EQ(button->mState, SceneButton::kDisabled);
  EXPECT_EQ(button->mBaseTransform.mColor.mAlpha, 128);
  EXPECT_FLOAT_EQ(bar->mValue, static_cast<float>(puzzle->GetSkipTime()) / 60000.0f);
  EXPECT_GT(bar->mValue, 0.0f);
  EXPECT_FALSE(game->mSkipReady);

  // The debug key charges the skip only in the debug mode.
  const int32_t charged = puzzle->GetSkipTime();
  puzzle->KeyUp('S');
  EXPECT_EQ(puzzle->GetSkipTime(), charged);
  gDebugMode = true;
  puzzle->KeyUp('S');
  EXPECT_EQ(puzzle->GetSkipTime(), 59999);
  game->Update();
  EXPECT_EQ(button->mState, SceneButton::kNormal);
  EXPECT_EQ(button->mBaseTransform.mColor.mAlpha, 255);
  EXPECT_FLOAT_EQ(bar->mValue, 1.0f);
  EXPECT_TRUE(game->mSkipReady);
  game->Update();
  EXPECT_TRUE(game->mSkipReady);  // asserted again by the game each update
}

}  // namespace object_services_test
}  // namespace Orvo::gamescreen_test
