// Flying items launched through the game screen: each arrives once, the play
// mode that launched it hears of it, and it leaves the interface scene after
// that update; a journal page's flight turns the journal button on landing.
// The screen's own halos step with it and draw above the interface, or
// under it while a location transition darkens the scene. Also the random
// highlight's spark flash on a real clickable object.

#include "tests/gameplay/screen/GameScreenTestSupport.h"

#include "gameplay/modes/search/ModeFlight.h"
#include "raster/Raster.h"
#include "render/graphics/Graphics.h"
#include "sceneobjects/game/SceneGameObject.h"

namespace Orvo::gamescreen_test {
namespace flight_test {

using FlightTest = GameScreenTest;

// What the flight looked like from the outside, update by update.
struct FlightRecord {
  int arrivalUpdate = -1;  // the update after which a mode had heard of it
  int goneUpdate = -1;     // the update after which the object was gone
};

int ArrivalsIn(const RecordingMode& mode) {
  return static_cast<int>(std::count_if(mode.calls.begin(), mode.calls.end(),
                                        [](const std::string& call) { return call.rfind("ItemArrived", 0) == 0; }));
}

int AllArrivals(const std::array<RecordingMode*, kInterfaceCount>& modes) {
  int count = 0;
  for (const RecordingMode* mode : modes) count += ArrivalsIn(*mode);
  return count;
}

FlightRecord Follow(cGame& game, const std::array<RecordingMode*, kInterfaceCount>& modes, const std::string& id,
                    int updates) {
  FlightRecord record;
  for (int i = 1; i <= updates; ++i) {
    game.Update();
    if (record.arrivalUpdate < 0 && AllArrivals(modes) > 0) record.arrivalUpdate = i;
    if (record.goneUpdate < 0 && game.FindObject(id) == nullptr) record.goneUpdate = i;
  }
  return record;
}

TEST_F(FlightTest, EachFlyTypeReachesItsModeOnceAndTheItemIsDeletedAfterThatUpdate) {
  const struct {
    const char* type;
    int32_t mode;  // -1: no mode hears of it
  } cases[] = {{"fly_to_inv", kInterfaceQuest},     {"fly_to_ispy", kInterfaceSpy},
               {"fly_to_pare", kInterfacePare},     {"fly_to_mask", kInterfaceMask},
               {"fly_to_ident", kInterfaceIdent},   {"fly_to_double", kInterfaceDouble},
               {"fly_key_item", kInterfaceKeyItem}, {"fly_elsewhere", -1}};
  Enter("loc_a");
  auto modes = InstallRecordingModes();
  UncountedFlight nobody(game.get());
  for (const auto& c : cases) {
    for (RecordingMode* mode : modes) mode->calls.clear();
    // The launching mode listens to its flight; a flight of no mode lands
    // uncounted.
    InterListener& listener = c.mode >= 0 ? static_cast<InterListener&>(*modes[c.mode]) : nobody;
    SceneObject* fly =
        LaunchModeFlight(*game, listener, c.type, "cup", ScenePoint(300.0f, 200.0f), InterfaceObject("hint"));
    ASSERT_NE(fly, nullptr) << c.type;
    const std::string id = fly->mId;
    const FlightRecord record = Follow(*game, modes, id, 400);
    EXPECT_GT(record.goneUpdate, 1) << c.type << ": the item flew for a while";
    if (c.mode >= 0) {
      EXPECT_EQ(record.arrivalUpdate, record.goneUpdate) << c.type;
      EXPECT_EQ(modes[c.mode]->calls, (std::vector<std::string>{"ItemArrived cup"})) << c.type;
      EXPECT_EQ(AllArrivals(modes), 1) << c.type;
    } else {
      EXPECT_EQ(AllArrivals(modes), 0) << c.type;
    }
  }
}

TEST_F(FlightTest, AJournalPageFliesToTheBookAndTurnsItOnLanding) {
  Enter("loc_a");
  SceneObject* fresh = InterfaceObject("btnBookNewPage");
  ASSERT_NE(fresh, nullptr);
  const size_t before = game->mRoot->ChildCount();
  game->AddJournalPage("page1", "a", 400.0f, 300.0f, "1", "0");
  ASSERT_EQ(game->mRoot->ChildCount(), before + 1);
  EXPECT_FALSE(fresh->IsEffectivelyVisible());
  int landed = -1;
  for (int i = 1; i <= 400 && landed < 0; ++i) {
    game->Update();
    if (fresh->IsEffectivelyVisible()) landed = i;
  }
  EXPECT_GT(landed, 1);
  EXPECT_EQ(game->mRoot->ChildCount(), before);
}

// The pixel in the middle of the panel's mask after the screen drew itself
// with one white halo there.
uint32_t DrawnUnderHalo(cGame& game) {
  MemoryImage canvas;
  canvas.Create(1024, 768);
  Graphics g(&canvas);
  game.Draw(&g);
  return canvas.GetBits()[718 * 1024 + 512];
}

TEST_F(FlightTest, HalosStepWithTheScreenAndDrawAboveTheInterfaceUnlessAFadeRuns) {
  InitTriangleFillers();
  Enter("loc_a");
  MemoryImage white;
  white.Create(16, 16);
  for (int32_t i = 0; i < 16 * 16; ++i) white.GetBits()[i] = 0xFFFFFFFFu;
  white.BitsChanged();
  ASSERT_EQ(game->mPulseGlows.GetCount(), cGame::kPulseGlowCount);
  PulseGlow& halo = game->mPulseGlows.GetElement(7);
  const HslaColor brightest{0, 0, 255, 255};
  halo.Start(&white, FloatPoint{512.0f, 718.0f}, 100000, 0.0f, 0.0f, 16.0f, 0.0f, brightest, brightest, true, false);
  game->mPulseGlows.mTransform.SetTranslation(99.0f, 99.0f);
  game->Update();
  EXPECT_EQ(halo.mTime, 10);
  EXPECT_EQ(std::memcmp(game->mPulseGlows.mTransform.m, game->mRoot->mWorldMatrix.m, sizeof(Matrix3x3::m)), 0);

  // The mask is opaque grey: the halo adds white on top of it, or is
  // covered by it.
  auto red = [&](bool haloOn) {
    halo.mActive = haloOn ? 1 : 0;
    return (DrawnUnderHalo(*game) >> 16) & 0xFFu;
  };
  EXPECT_GT(red(true), red(false) + 64);
  game->ChangeLocation("loc_b", "loc_b", false, 0.0f, 0.0f);
  game->Update();
  ASSERT_NE(game->mFadeState, 0);
  EXPECT_EQ(red(true), red(false));
  FinishFade();
  EXPECT_GT(red(true), red(false) + 64);
}

TEST_F(FlightTest, TheRandomHighlightFlashesAClickableObjectOnlyWhenItIsNotFlashing) {
  RegisterSceneObjectMaker(SceneGameObject::kTypeId, &MakeSceneObject<SceneGameObject>);
  frontEnd.difficulty = 1;  // no highlight of the screen's own in between
  Enter("loc_a");
  // The door is the only object with a click condition that needs no item
  // and changes no location.
  auto* door = dynamic_cast<SceneGameObject*>(LocationObject("door"));
  ASSERT_NE(door, nullptr);
  for (const char* other : {"to_loc_b", "chest", "cup"}) {
    auto* object = dynamic_cast<SceneGameObject*>(LocationObject(other));
    ASSERT_NE(object, nullptr);
    game->HighlightRandomObject();
    EXPECT_FALSE(object->mSparkFlash) << other;
  }
  EXPECT_TRUE(door->mSparkFlash);
  for (int i = 0; i < 30; ++i) game->Update();
  const int32_t time = door->mFlashTime;
  EXPECT_EQ(time, 300);
  game->HighlightRandomObject();
  EXPECT_EQ(door->mFlashTime, time);  // a running flash is not restarted
  for (int i = 0; i < 80 && door->mSparkFlash; ++i) game->Update();
  EXPECT_FALSE(door->mSparkFlash);
  // Only the adventure mode points at objects.
  game->ChangeInterface("INT_I_SPY", "p1", "", "", "", false);
  game->HighlightRandomObject();
  EXPECT_FALSE(door->mSparkFlash);
  game->ChangeInterface("INT_QUEST", "", "", "", "", false);
  game->HighlightRandomObject();
  EXPECT_TRUE(door->mSparkFlash);
  EXPECT_EQ(door->mFlashTime, 0);
}

}  // namespace flight_test
}  // namespace Orvo::gamescreen_test
