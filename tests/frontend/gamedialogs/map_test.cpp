// The map: the set of objects the location chooses, the locations its
// scene declares (and refuses), the stage before the opening map was
// closed, selection, the pop-up and travel, the task indicator, visited and
// blocked locations, debug mode, and the clones made once.

#include <gtest/gtest.h>

#include "frontend/gamedialogs/MapDialog.h"
#include "sceneobjects/drawables/SceneText.h"
#include "tests/frontend/gamedialogs/GameDialogsTestSupport.h"

namespace Orvo::gamedialogs_test {
namespace {

// Tests drive the dialog through the game screen and the host, then read results from both the
// dialog's records and the scene objects. Locations are numbered from one in what the map reports
// as hovered, selected and current, with 0 for none, while GetLocations() is indexed from zero.
class MapTest : public GameDialogsTest {
 protected:
  cDlgMap* OpenMap() {
    game->OpenMap();
    return FadedIn<cDlgMap>(kDialogMap);
  }
  // BeginClose starts the fade-out and the host's updates finish it, so the pointer passed in must
  // not be used afterwards. Tests that open the map again close it this way first.
  void CloseMap(cDlgMap* map) {
    map->BeginClose();
    host->UpdateDialogs(31);
    ASSERT_EQ(host->Open<cDlgMap>(kDialogMap), nullptr);
  }
  // The move comes first because hovering is decided by it and the release acts on what is
  // hovered. No press is sent, so a button under the point does not get a full click of its own.
  static void Click(cDlgMap* map, int x, int y) {
    map->MouseMove(x, y);
    map->MouseUp(x, y, 1);
  }
  // Objects of that id in the whole interface scene.
  int CountObjects(const std::string& id) {
    SceneObject* top = game->GetRoot();
    while (top->mParent != nullptr) top = top->mParent;
    int count = 0;
    CountUnder(top, id, &count);
    return count;
  }
  // Counts the object itself and then its whole subtree, adding to the caller's total, which must
  // start at zero.
  static void CountUnder(SceneObject* object, const std::string& id, int* count) {
    if (object->mId == id) ++*count;
    for (SceneObject* c = object->FirstChild(); c != nullptr; c = c->NextSibling()) CountUnder(c, id, count);
  }
};

TEST_F(MapTest, TheLocationChoosesTheSetOfObjects) {
  struct Case {
    const char* location;
    int32_t count;
    const char* firstZone;
    const char* background;
  };
  // A name with "loc3_1" inside it and "loc7_1" choose the second set; "loc8_1" shows that a
  // similar ending is not enough and falls to the plain set.
  for (const Case& c : {Case{"loc_a", 3, "zone0", "mapBack"}, Case{"deep_loc3_1_cave", 2, "zone2_0", "mapBack2"},
                        Case{"loc7_1", 2, "zone2_0", "mapBack2"}, Case{"loc8_1", 3, "zone0", "mapBack"}}) {
    // The name is set directly instead of travelling, since the fixture writes no scene files for
    // three of these names.
    game->mLocationName = c.location;
    cDlgMap* map = OpenMap();
    ASSERT_NE(map, nullptr) << c.location;
    ASSERT_EQ(map->GetLocationCount(), c.count) << c.location;
    EXPECT_EQ(map->GetLocations()[0].zone, SceneObjectOf(c.firstZone)) << c.location;
    EXPECT_TRUE(Shown(SceneObjectOf(c.background))) << c.location;
    EXPECT_FALSE(Shown(SceneObjectOf(std::string(c.background) == "mapBack" ? "mapBack2" : "mapBack")));
    CloseMap(map);
  }
}

TEST_F(MapTest, TheDeclaredCountBuildsTheRecordsAndBadCountsBuildNone) {
  struct Case {
    const char* declared;
    int32_t count;
    bool logged;
  };
  // The accepted range is 0 to 256. Zero is a valid count that builds nothing silently, while -1,
  // text, an empty value, 257 and a number too large for 32 bits also give no records but leave a
  // line in the console.
  for (const Case& c : {Case{"3", 3, false}, Case{"1", 1, false}, Case{"0", 0, false}, Case{"256", 256, false},
                        Case{"-1", 0, true}, Case{"three", 0, true}, Case{"", 0, true}, Case{"257", 0, true},
                        Case{"2147483647", 0, true}, Case{"99999999999", 0, true}}) {
    SceneObjectOf("locations")->SetProperty("_iNLocations", c.declared);
    // The console keeps lines from earlier cases, so growth is measured from here.
    const size_t lines = ConsoleLines().size();
    cDlgMap* map = OpenMap();
    ASSERT_NE(map, nullptr) << c.declared;
    EXPECT_EQ(map->GetLocationCount(), c.count) << c.declared;
    EXPECT_EQ(map->GetLocations().size(), static_cast<size_t>(c.count)) << c.declared;
    EXPECT_EQ(ConsoleLines().size() > lines, c.logged) << c.declared;
    if (c.count == 3) {
      EXPECT_EQ(map->GetLocations()[0].name, "loc_a");  // lower-cased
      EXPECT_EQ(map->GetLocations()[2].zone, SceneObjectOf("zone2"));
    }
    // With 256 declared and three locations in the scene, most records have no zone or pictures,
    // so this also checks that input copes with missing objects.
    Click(map, 500, 400);  // hover and release over whatever was built
    CloseMap(map);
  }
}

TEST_F(MapTest, TheOpeningMapOnlyHighlightsUntilClosedOnceThenSelects) {
  GoTo("loc_a");
  EXPECT_EQ(game->mMapStage, 0);
  cDlgMap* map = OpenMap();
  Click(map, 300, 400);  // loc_a: visited, so unlocked
  // The first location, index 0, reports as 1. Hovering works at stage 0, but the release selects
  // nothing.
  EXPECT_EQ(map->GetHovered(), 1);
  EXPECT_EQ(map->GetSelected(), 0);
  EXPECT_FALSE(Shown(SceneObjectOf("changeLocBtn")));
  map->MouseUp(850, 120, 1);  // the close button
  EXPECT_TRUE(map->IsClosing());
  // The stage and the saved variable are checked once the fade-out has run, not at the moment
  // closing begins.
  host->UpdateDialogs(31);
  EXPECT_EQ(game->mMapStage, 1);
  EXPECT_EQ(Var(cDlgMap::kClosedVariable), 1);

  map = OpenMap();
  Click(map, 300, 400);
  EXPECT_EQ(map->GetSelected(), 1);
  EXPECT_TRUE(Shown(SceneObjectOf("logo0")));
  EXPECT_TRUE(Shown(SceneObjectOf("changeLocBtn")));
  CloseMap(map);
  EXPECT_EQ(Var(cDlgMap::kClosedVariable), 1);  // only the opening map counts
}

TEST_F(MapTest, AStageKeptInTheSavedVariableAllowsSelectionAtOnce) {
  GoTo("loc_a");
  // Set before opening, because the map takes the stage over from the variable: the game's own
  // stage reads 1 right after.
  gSceneStateManager->SetIntVar(cDlgMap::kClosedVariable, 1);
  cDlgMap* map = OpenMap();
  EXPECT_EQ(game->mMapStage, 1);
  Click(map, 300, 400);
  EXPECT_EQ(map->GetSelected(), 1);
}

TEST_F(MapTest, SelectionShowsThePopupWithTheFullNameAndTravelsElsewhere) {
  // Both places are visited so that neither is locked, and loc_a comes last so that it is the
  // current one and loc_b is a real journey.
  GoTo("loc_b");
  GoTo("loc_a");
  game->mMapStage = 1;
  // The scene declares "FULL_1", yet the text is stored under the lower-case key; the test front
  // end looks keys up exactly, so the map has to lower-case the name first.
  frontEnd.texts["full_1"] = L"The Old Mill";
  cDlgMap* map = OpenMap();
  EXPECT_EQ(map->GetCurrent(), 1);
  Click(map, 500, 400);
  ASSERT_EQ(map->GetSelected(), 2);
  EXPECT_EQ(dynamic_cast<SceneText*>(SceneObjectOf("locFullname"))->mText, L"The Old Mill");
  // The travel button stands 7 right and 130 below the zone's origin: (500, 400) gives (507, 530).
  EXPECT_FLOAT_EQ(SceneObjectOf("changeLocBtn")->mCombinedTransform.mPosition.mX, 507.0f);
  EXPECT_FLOAT_EQ(SceneObjectOf("changeLocBtn")->mCombinedTransform.mPosition.mY, 530.0f);

  Click(map, 520, 380);  // inside the pop-up: it stays
  EXPECT_EQ(map->GetSelected(), 2);
  EXPECT_FALSE(map->IsClosing());
  // A real click on the travel button: the button's own click begins the
  // close during the release, and the journey starts all the same.
  map->MouseMove(507, 530);
  map->MouseDown(507, 530, 1);
  map->MouseUp(507, 530, 1);
  EXPECT_TRUE(map->IsClosing());
  EXPECT_NE(game->mFadeState, 0);
  // The dialog goes first, then the game's own fade is run to its end, after which the new
  // location is in place.
  host->UpdateDialogs(31);
  FinishFade();
  EXPECT_EQ(game->GetLocationName(), "loc_b");
}

TEST_F(MapTest, AClickAwayFromThePopupClosesIt) {
  GoTo("loc_a");
  game->mMapStage = 1;
  cDlgMap* map = OpenMap();
  Click(map, 300, 400);
  ASSERT_EQ(map->GetSelected(), 1);
  // Inside the background (x 112..912, y 84..684) but left of and above the first zone, which
  // spans 250..350 by 350..450. Such a click drops the selection and leaves the map open.
  Click(map, 200, 200);  // the background, no zone
  EXPECT_EQ(map->GetSelected(), 0);
  EXPECT_FALSE(Shown(SceneObjectOf("logo0")));
  EXPECT_FALSE(Shown(SceneObjectOf("changeLocBtn")));
  EXPECT_FALSE(Shown(SceneObjectOf("locFullname")));
  EXPECT_FALSE(map->IsClosing());
  Click(map, 1000, 740);  // outside the background
  EXPECT_TRUE(map->IsClosing());
}

TEST_F(MapTest, TravelToTheCurrentLocationOnlyClosesTheMap) {
  GoTo("loc_a");
  game->mMapStage = 1;
  cDlgMap* map = OpenMap();
  Click(map, 300, 400);
  // The travel button for the first zone: 300 + 7 and 400 + 130. The selected location is the
  // current one, so no fade starts.
  Click(map, 307, 530);
  EXPECT_TRUE(map->IsClosing());
  EXPECT_EQ(game->mFadeState, 0);
  host->UpdateDialogs(31);
  EXPECT_EQ(game->GetLocationName(), "loc_a");
}

TEST_F(MapTest, OnlyTheFirstTaskLocationInIndexOrderCarriesTheIndicatorOnceVisited) {
  GoTo("loc_a");
  ASSERT_NE(game->mTaskList.GetCurrentTask(), nullptr);
  ASSERT_EQ(game->mTaskList.GetCurrentTask()->id, "visit");
  cDlgMap* map = OpenMap();
  // The links name loc_c first, but loc_b comes first on the map.
  EXPECT_FALSE(map->GetLocations()[0].hasTask);
  // The task mark is set even before a visit; the visit decides whether the indicator shows.
  EXPECT_TRUE(map->GetLocations()[1].hasTask);
  EXPECT_FALSE(map->GetLocations()[2].hasTask);
  EXPECT_FALSE(Shown(SceneObjectOf("loc_b_haveTasksIndicator")));  // not visited
  EXPECT_FALSE(Shown(SceneObjectOf("loc_c_haveTasksIndicator")));
  CloseMap(map);

  // The upper-case name checks that visits are matched without regard to case. The second value,
  // 0, means not blocked.
  game->mVisitedLocations.push_back(VisitedLocation{"LOC_B", 0});
  game->mVisitedLocations.push_back(VisitedLocation{"loc_c", 0});
  OpenMap();
  EXPECT_TRUE(Shown(SceneObjectOf("loc_b_haveTasksIndicator")));
  EXPECT_FALSE(Shown(SceneObjectOf("loc_c_haveTasksIndicator")));
  EXPECT_FALSE(Shown(SceneObjectOf("loc_b_lock")));
  EXPECT_TRUE(Shown(SceneObjectOf("pict1")));
  // The indicator sits on its zone's origin.
  EXPECT_FLOAT_EQ(SceneObjectOf("loc_b_haveTasksIndicator")->GetWorldOrigin().mX, 500.0f);
}

TEST_F(MapTest, ABlockedVisitedLocationStaysLockedAndCannotBeHovered) {
  GoTo("loc_a");
  game->mMapStage = 1;
  // The 1 marks the visited location as blocked, which outweighs the visit.
  game->mVisitedLocations.push_back(VisitedLocation{"loc_b", 1});
  cDlgMap* map = OpenMap();
  EXPECT_TRUE(Shown(SceneObjectOf("loc_b_lock")));
  EXPECT_FALSE(Shown(SceneObjectOf("pict1")));
  EXPECT_FALSE(Shown(SceneObjectOf("loc_a_lock")));
  Click(map, 500, 400);
  // The point is the centre of loc_b's zone, so the lock alone keeps it from being hovered, and
  // without a hover nothing is selected even at stage 1.
  EXPECT_EQ(map->GetHovered(), 0);
  EXPECT_EQ(map->GetSelected(), 0);
}

TEST_F(MapTest, DebugModeShowsEveryPictureAndHidesEveryLock) {
  // Set before opening; the test visits none of the three locations, so the pictures show because
  // of this flag. TearDown clears it for the next test.
  gDebugMode = true;
  OpenMap();
  for (const char* picture : {"pict0", "pict1", "pict2"}) EXPECT_TRUE(Shown(SceneObjectOf(picture))) << picture;
  for (const char* lock : {"loc_a_lock", "loc_b_lock", "loc_c_lock"}) EXPECT_FALSE(Shown(SceneObjectOf(lock))) << lock;
}

TEST_F(MapTest, APopupNearTheTopMovesFiftyDownWithItsCompanions) {
  GoTo("loc_a");
  game->mMapStage = 1;
  // At y 120 the button would stand at 250 and the name at -10, above the screen. Moving the group
  // down by 50 gives 300 and 40, and the logo goes from 120 to 170; x stays as it was.
  SceneObjectOf("zone0")->PlaceAt(ScenePoint(300.0f, 120.0f));
  cDlgMap* map = OpenMap();
  Click(map, 300, 120);
  ASSERT_EQ(map->GetSelected(), 1);
  EXPECT_FLOAT_EQ(SceneObjectOf("logo0")->mCombinedTransform.mPosition.mY, 170.0f);
  EXPECT_FLOAT_EQ(SceneObjectOf("changeLocBtn")->mCombinedTransform.mPosition.mY, 300.0f);
  EXPECT_FLOAT_EQ(SceneObjectOf("locFullname")->mCombinedTransform.mPosition.mY, 40.0f);
  EXPECT_FLOAT_EQ(SceneObjectOf("logo0")->mCombinedTransform.mPosition.mX, 300.0f);
}

TEST_F(MapTest, ReopeningClonesNoSecondLockOrIndicator) {
  // Clones stay in the scene after the dialog is gone, so a later opening has to find them by id
  // instead of cloning again. The ids use the lower-cased location name, "loc_a_lock" for "Loc_A".
  for (int opening = 0; opening < 3; ++opening) CloseMap(OpenMap());
  OpenMap();
  for (const char* id : {"loc_a_lock", "loc_b_lock", "loc_c_lock", "loc_a_haveTasksIndicator"}) {
    EXPECT_EQ(CountObjects(id), 1) << id;
  }
  // The clone hangs under its location's zone, not beside the template.
  EXPECT_EQ(SceneObjectOf("loc_b_lock")->mParent, SceneObjectOf("zone1"));
}

TEST_F(MapTest, ThePlayerStandsOnTheCurrentLocation) {
  GoTo("loc_c");
  cDlgMap* map = OpenMap();
  // Third in the plain set, whose zone is at x 700; the scene file leaves the player at 50, so the
  // map must have moved it.
  EXPECT_EQ(map->GetCurrent(), 3);
  EXPECT_FLOAT_EQ(SceneObjectOf("player")->mCombinedTransform.mPosition.mX, 700.0f);
  EXPECT_TRUE(Shown(SceneObjectOf("player")));
}

}  // namespace
}  // namespace Orvo::gamedialogs_test
