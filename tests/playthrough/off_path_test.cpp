// The two demo locations off the straight path, replayed from demos written
// by code (tests/playthrough/OffPathReplay.h): leaving the glade while its
// list runs and coming back, the hall entered during the list, a found
// object's flight, the hint button, the inventory's empty cells and the task
// states of a new game.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "gameplay/modes/Interface.h"
#include "gameplay/tasks/Task.h"
#include "tests/playthrough/OffPathReplay.h"
#include "tests/playthrough/PlaythroughReplay.h"
#include "tests/playthrough/ScriptedDemo.h"

namespace Orvo {
namespace {

namespace place = demo::place;

using playthrough::EndState;
using playthrough::kFlight;
using playthrough::kSettle;
using playthrough::kWalk;
using playthrough::OffPathReplay;

// A new game: only the first task of the story is active.
// The gem set on the pedestal is a picture whose visibility the hall does
// not keep when the player walks away: it is still there on the way back.
TEST_F(OffPathReplay, TheGemOnThePedestalIsThereAfterWalkingAwayAndBack) {
  playthrough::ScriptedDemo script;
  script.Wait(kSettle);
  for (const demo::Placement& at : {place::kShell, place::kFlower, place::kMushroom}) script.Click(at).Wait(kFlight);
  script.Wait(100).Click(place::kGem).Wait(200).Click(place::kArchToHall).Wait(kWalk);
  script.Click(demo::InventoryCell(0)).Wait(50).Click(place::kPedestal).Wait(300);
  // The end's two texts, clicked through.
  script.Click(place::kEndMessage).Wait(100).Click(place::kEndMessage).Wait(100);
  script.Click(place::kDoorToGlade).Wait(kWalk).Click(place::kArchToHall).Wait(kWalk);
  const EndState end = Replay(script);
  EXPECT_EQ(end.location, "intro_hall");
  EXPECT_TRUE(end.placedGemShown);
}

TEST_F(OffPathReplay, NewGameActivatesOnlyTheFirstTask) {
  playthrough::ScriptedDemo script;
  script.Wait(kSettle);
  const EndState end = Replay(script);
  EXPECT_EQ(end.location, "intro_main");
  EXPECT_EQ(end.taskStates[0], Task::kActive);
  EXPECT_EQ(end.taskStates[1], Task::kDeactive);
  EXPECT_EQ(end.taskStates[2], Task::kDeactive);
  // The empty inventory is not shown while the list is.
  EXPECT_EQ(end.modeIndex, kInterfaceSpy);
  EXPECT_TRUE(end.spyAreaShown);
  // The developers' start marks the opening played: the glade is not left
  // under the cover its entry put up while the opening still seemed due.
  EXPECT_FALSE(end.coverShown);
}

// The hall entered while the glade's list runs shows the inventory, with
// its empty cells, not the glade's list.
TEST_F(OffPathReplay, HallShowsItsOwnInventoryNotTheGladesList) {
  playthrough::ScriptedDemo script;
  script.Wait(kSettle).Click(place::kArchToHall).Wait(kWalk);
  const EndState end = Replay(script);
  EXPECT_EQ(end.location, "intro_hall");
  EXPECT_EQ(end.modeIndex, kInterfaceQuest);
  EXPECT_FALSE(end.spyAreaShown);
  EXPECT_TRUE(end.cellsShown);
  EXPECT_EQ(end.taskStates[2], Task::kDeactive);
}

// Leaving the glade during its list and coming back keeps the list, its
// found marks and its completion, whether something was found before.
TEST_F(OffPathReplay, LeavingAndComingBackDuringTheListKeepsItWinnable) {
  const struct {
    const char* name;
    bool shellFirst;
  } cases[] = {{"nothing found before leaving", false}, {"the shell found before leaving", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    playthrough::ScriptedDemo script;
    script.Wait(kSettle);
    if (c.shellFirst) script.Click(place::kShell).Wait(kFlight);
    script.Click(place::kArchToHall).Wait(kWalk).Click(place::kDoorToGlade).Wait(kWalk);
    if (!c.shellFirst) script.Click(place::kShell).Wait(kFlight);
    script.Click(place::kFlower).Wait(kFlight).Click(place::kMushroom).Wait(kFlight + 100);
    const EndState end = Replay(script);
    EXPECT_EQ(end.location, "intro_main");
    EXPECT_EQ(end.listTotal, 3);
    EXPECT_EQ(end.listFound, 3);
    EXPECT_TRUE(end.listWon);
    EXPECT_TRUE(end.gemShown);
    EXPECT_EQ(end.modeIndex, kInterfaceQuest);
    EXPECT_EQ(end.taskStates[0], Task::kComplete);
    EXPECT_EQ(end.taskStates[1], Task::kActive);
  }
}

// The save written while the list runs (the location change back into the
// glade, then the close) brings the same list back: one found of three.
TEST_F(OffPathReplay, SaveDuringTheListRestoresIt) {
  playthrough::ScriptedDemo script;
  script.Wait(kSettle).Click(place::kShell).Wait(kFlight).Click(place::kArchToHall).Wait(kWalk);
  script.Click(place::kDoorToGlade).Wait(kWalk);
  Replay(script);

  playthrough::ScopedReplayFolders folders(mContent, mHome, /*keepHome=*/true);
  auto app = std::make_unique<playthrough::ReplayApp>("-playlocation");
  app->InitGame(false);
  app->StartPlayLocation();
  EndState resumed;
  Read(*app, &resumed);
  EXPECT_EQ(resumed.location, "intro_main");
  EXPECT_EQ(resumed.modeIndex, kInterfaceSpy);
  EXPECT_EQ(resumed.listTotal, 3);
  EXPECT_EQ(resumed.listFound, 1);
  EXPECT_TRUE(resumed.spyAreaShown);
}

// A found object flies to its name on every drawing device that runs
// without a display: 2D surfaces and the software 3D device (the card's
// device runs under a display: off_path_gl_test.cpp).
TEST_F(OffPathReplay, FoundObjectFliesToItsNameAndShows) {
  const playthrough::FlightDevice devices[] = {{"surfaces", false, "", "", true},
                                               {"software3d", true, "-device3d=software", "software", true}};
  for (const playthrough::FlightDevice& device : devices) ExpectFlightShows(device);
}

// The hint button is up and charged from the first entry; a click on it in
// the list points sparks at a remaining object.
TEST_F(OffPathReplay, HintButtonPointsAtARemainingObject) {
  playthrough::ScriptedDemo script;
  script.Wait(kSettle).Click(place::kHintButton).Wait(30);
  const EndState end = Replay(script);
  EXPECT_GT(end.hintAvatars, 0u);
  const std::filesystem::path scratch = std::filesystem::path(SILVA_BINARY_DIR) / "test_scratch";
  std::filesystem::create_directories(scratch);
  std::filesystem::copy_file(end.screenshot, scratch / "off_path_hint.png",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace Orvo
