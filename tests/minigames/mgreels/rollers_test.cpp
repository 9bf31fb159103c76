// The rollers: the rollers and the segment table read from the scene
// (roller 0 is anim_1), a press counting only over the roller the pointer
// moved to, one roller turning at a time with its sound chosen at the
// start, the lock on the win frame, the table wrapping, the win running the
// rest to their win frames with the music 100 ticks later, every roller's
// segment, frame and lock kept through a leave and a save (one left turning
// ending its turn), and bad scene data: negative or huge counts, a start segment outside the
// table, a win frame that no segment reaches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/StringUtils.h"
#include "minigames/reels/RollersMiniGame.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/SceneText.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

class RollersTest : public ::testing::Test {
 protected:
  void SetUp() override { gDebugConsole = &console; }
  void TearDown() override { gDebugConsole = nullptr; }

  // The fixture with each pair of texts replaced.
  void EnterRollers(const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    mgtest::MiniGameFixture fixture = mgtest::RollersFixture();
    for (const auto& [from, to] : edits) {
      const size_t at = fixture.sceneXml.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      fixture.sceneXml.replace(at, from.size(), to);
    }
    host.Install(fixture);
    ASSERT_TRUE(host.Enter(fixture.name));
    Bind();
    host.Tick();
  }
  void Bind() {
    rollers = dynamic_cast<RollersMiniGame*>(host.Game());
    ASSERT_NE(rollers, nullptr);
  }
  SceneGameObject* Roller(int i) { return dynamic_cast<SceneGameObject*>(host.Find("anim_" + std::to_string(i + 1))); }
  ScenePoint Centre(int i) { return mgtest::MiniGameHost::CentreOf(*Roller(i)); }
  void ClickRoller(int i) { host.Click(Centre(i).mX, Centre(i).mY); }
  // Clicks the roller and ticks until its segment has ended.
  void Turn(int i) {
    ClickRoller(i);
    ASSERT_TRUE(host.RunUntil([&] { return rollers->GetTurning() < 0; }, 200));
  }
  int Frame(int i) { return RollersMiniGame::ShownFrame(*Roller(i)); }
  bool Logged(const std::string& part) {
    for (const DebugConsoleLine& line : console.GetLines())
      if (WideToString(line.text).find(part) != std::string::npos) return true;
    return false;
  }

  DebugConsole console;
  mgtest::MiniGameHost host;
  RollersMiniGame* rollers = nullptr;
};

TEST_F(RollersTest, ReadsRollersAndSegmentsFromTheScene) {
  EnterRollers();
  ASSERT_EQ(rollers->GetRollers().size(), 3u);
  ASSERT_EQ(rollers->GetSegments().size(), 3u);
  const int want[3][5] = {{0, 4, 0, 2, 0}, {1, 2, 2, 4, 2}, {2, 6, 4, 6, 4}};  // segment, win, from, to, frame shown
  for (int i = 0; i < 3; ++i) {
    const RollersMiniGame::Roller& r = rollers->GetRollers()[i];
    EXPECT_EQ(r.object, Roller(i)) << "roller " << i << " is anim_" << i + 1;
    EXPECT_EQ((std::vector<int>{r.segment, r.winFrame, r.fromFrame, r.toFrame, Frame(i)}),
              (std::vector<int>{want[i][0], want[i][1], want[i][2], want[i][3], want[i][4]}))
        << i;
    EXPECT_FALSE(Roller(i)->mPlayer.IsRunning());
  }
}

TEST_F(RollersTest, PressCountsOnlyOverTheRollerThePointerMovedTo) {
  EnterRollers();
  host.MouseDown(Centre(0).mX, Centre(0).mY);
  host.MouseUp(Centre(0).mX, Centre(0).mY);
  EXPECT_EQ(rollers->GetTurning(), -1);
  EXPECT_TRUE(host.Sounds().empty());
  // Hovered by the last move: a press anywhere turns it.
  host.MouseMove(Centre(1).mX, Centre(1).mY);
  EXPECT_TRUE(Roller(1)->mHighlight);
  EXPECT_EQ(rollers->GetHovered(), 1);
  host.MouseDown(5, 5);
  EXPECT_EQ(rollers->GetTurning(), 1);
  // It stays hovered while it turns, and other presses wait.
  host.Tick(3);
  EXPECT_TRUE(Roller(1)->mHighlight);
  ClickRoller(0);
  EXPECT_EQ(rollers->GetTurning(), 1);
  EXPECT_EQ(host.Sounds(), std::vector<std::string>{"once LOC_22_ROTATE"});
}

TEST_F(RollersTest, SegmentsTurnWrapAndLockOnTheWinFrame) {
  EnterRollers();
  // Roller 1: segment 1 (2-4) and 2 (4-6) turn, 0 (0-2) ends on its win
  // frame 2 after the table wrapped.
  Turn(1);
  EXPECT_EQ(Frame(1), 4);
  EXPECT_EQ(rollers->GetRollers()[1].segment, 2);
  Turn(1);
  EXPECT_EQ(Frame(1), 6);
  EXPECT_EQ(rollers->GetRollers()[1].segment, 0);
  EXPECT_EQ(rollers->GetRollers()[1].fromFrame, 0);
  host.ClearSounds();
  Turn(1);
  EXPECT_EQ(host.Sounds(), std::vector<std::string>{"once LOC_22_WIN_1"});
  EXPECT_EQ(Frame(1), 2);
  EXPECT_TRUE(rollers->GetRollers()[1].locked);
  EXPECT_FALSE(Roller(1)->mHighlight);
  EXPECT_EQ(rollers->GetHovered(), -1);
  // A locked roller is neither hovered nor turned again.
  host.ClearSounds();
  ClickRoller(1);
  EXPECT_EQ(rollers->GetTurning(), -1);
  EXPECT_TRUE(host.Sounds().empty());
  // The segment stops on its end frame, reached after two frames of 5
  // ticks (the player's time sums 0.01 s steps, so the 10th may fall just
  // short, and the game sees the new frame at its next update).
  host.MouseMove(Centre(0).mX, Centre(0).mY);
  host.MouseDown(Centre(0).mX, Centre(0).mY);
  host.Tick(9);
  EXPECT_EQ(rollers->GetTurning(), 0);
  EXPECT_EQ(Frame(0), 1);
  EXPECT_TRUE(host.RunUntil([&] { return rollers->GetTurning() < 0; }, 3));
  EXPECT_EQ(Frame(0), 2);
  host.Tick(20);
  EXPECT_EQ(Frame(0), 2);
}

TEST_F(RollersTest, EveryRollerLockedWinsAndTheWinMusicFollows) {
  EnterRollers();
  std::string why;
  ASSERT_TRUE(mgtest::SolveRollers(host, &why)) << why;
  EXPECT_EQ(host.CountSound("once LOC_22_WIN_1"), 1);
  EXPECT_EQ(host.CountSound("once LOC_22_WIN_2"), 1);
  EXPECT_EQ(host.CountSound("once LOC_22_WIN_3"), 1);
  EXPECT_EQ(host.CountSound("once LOC_22_WIN_MUSIC"), 0);
  host.Tick(98);
  EXPECT_EQ(host.CountSound("once LOC_22_WIN_MUSIC"), 0);
  host.Tick(2);
  EXPECT_EQ(host.CountSound("once LOC_22_WIN_MUSIC"), 1);
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 400));
}

TEST_F(RollersTest, SkipRunsTheRestToTheirWinFrames) {
  EnterRollers();
  Turn(2);  // locks
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  EXPECT_EQ(rollers->GetRollers()[0].toFrame, 4);
  EXPECT_EQ(rollers->GetRollers()[1].toFrame, 2);
  EXPECT_TRUE(Roller(0)->mPlayer.IsRunning());
  EXPECT_FALSE(Roller(2)->mPlayer.IsRunning());
  host.Tick(100);
  EXPECT_EQ(host.CountSound("once LOC_22_WIN_MUSIC"), 1);
}

// Roller 2 locked, roller 0 turned once, roller 1 left in the middle of its
// turn: each comes back on its segment and frame, locked or not, the turn
// of roller 1 ended as it would have ended.
TEST_F(RollersTest, SegmentsFramesAndLocksComeBackAsLeft) {
  EnterRollers();
  Turn(2);
  Turn(0);
  ClickRoller(1);
  host.Tick(2);
  ASSERT_EQ(rollers->GetTurning(), 1);
  const struct {
    int segment;
    int frame;
    bool locked;
  } want[3] = {{1, 2, false}, {2, 4, false}, {2, 6, true}};
  for (bool leave : {true, false}) {
    SCOPED_TRACE(leave ? "left" : "saved and read back");
    ASSERT_TRUE(leave ? host.ReEnter() : host.SaveAndReload());
    Bind();
    EXPECT_EQ(host.Status(), kMiniGameActive);
    EXPECT_EQ(rollers->GetTurning(), -1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(rollers->GetRollers()[i].segment, want[i].segment) << i;
      EXPECT_EQ(Frame(i), want[i].frame) << i;
      EXPECT_EQ(rollers->GetRollers()[i].locked, want[i].locked) << i;
      EXPECT_FALSE(Roller(i)->mPlayer.IsRunning()) << i;
    }
  }
  // Roller 1 goes on from its next segment: 4 to 6.
  host.Tick();
  Turn(1);
  EXPECT_EQ(Frame(1), 6);
}

TEST_F(RollersTest, BadCountsBuildNothingAndTheGameIsWonAtOnce) {
  for (const char* counts : {"count_rollers=\"-1\" count_anim=\"3\"", "count_rollers=\"3\" count_anim=\"-2\"",
                             "count_rollers=\"100000000\" count_anim=\"3\""}) {
    mgtest::MiniGameHost fresh;
    mgtest::MiniGameFixture fixture = mgtest::RollersFixture();
    const std::string plain = "count_rollers=\"3\" count_anim=\"3\"";
    fixture.sceneXml.replace(fixture.sceneXml.find(plain), plain.size(), counts);
    fresh.Install(fixture);
    ASSERT_TRUE(fresh.Enter(fixture.name));
    auto* game = dynamic_cast<RollersMiniGame*>(fresh.Game());
    ASSERT_NE(game, nullptr) << counts;
    EXPECT_TRUE(game->GetRollers().empty()) << counts;
    EXPECT_TRUE(game->GetSegments().empty()) << counts;
    fresh.Tick(2);
    EXPECT_EQ(fresh.Status(), kMiniGameWon) << counts;
  }
  EXPECT_TRUE(Logged("no rollers"));
}

TEST_F(RollersTest, StartSegmentOutsideTheTableStartsOnSegmentZero) {
  for (const char* current : {"-1", "3", "99"}) {
    mgtest::MiniGameHost fresh;
    mgtest::MiniGameFixture fixture = mgtest::RollersFixture();
    fixture.sceneXml.replace(fixture.sceneXml.find("currentAnim=\"2\""), 15, std::string("currentAnim=\"") + current + "\"");
    fresh.Install(fixture);
    ASSERT_TRUE(fresh.Enter(fixture.name));
    auto* game = dynamic_cast<RollersMiniGame*>(fresh.Game());
    ASSERT_NE(game, nullptr) << current;
    const RollersMiniGame::Roller& r = game->GetRollers()[2];
    EXPECT_EQ(r.segment, 0) << current;
    EXPECT_EQ(r.fromFrame, 0) << current;
    EXPECT_EQ(r.toFrame, 2) << current;
  }
  EXPECT_TRUE(Logged("outside the 3 segments"));
}

TEST_F(RollersTest, WinFrameNoSegmentReachesIsLoggedAndOnlyASkipWins) {
  EnterRollers({{"winFrame=\"6\"", "winFrame=\"5\""}});
  EXPECT_TRUE(Logged("no segment ends on the win frame 5 of roller 2"));
  std::string why;
  EXPECT_FALSE(mgtest::SolveRollers(host, &why));
  EXPECT_EQ(host.Status(), kMiniGameActive);
  host.PressButton("btn_skip");
  EXPECT_EQ(host.Status(), kMiniGameWon);
}

TEST_F(RollersTest, WinSegmentPastTheFourSoundsTurnsWithThePlainSound) {
  // Five segments: the fifth (8-10) ends on roller 4's win frame.
  mgtest::MiniGameFixture fixture = mgtest::RollersFixture();
  std::string& xml = fixture.sceneXml;
  const std::string plain = "count_rollers=\"3\" count_anim=\"3\"";
  xml.replace(xml.find(plain), plain.size(), "count_rollers=\"5\" count_anim=\"5\"");
  std::string extra;
  for (int i = 4; i <= 5; ++i)
    extra += "    <object type=\"gameObject\" id=\"anim_" + std::to_string(i) + "\" texture=\"MG_ROLLER\" anim_start=\"" +
             std::to_string(2 * i - 2) + "\" anim_finish=\"" + std::to_string(2 * i) + "\" winFrame=\"" +
             std::to_string(2 * i) + "\" currentAnim=\"" + std::to_string(i - 1) + "\">" +
             mgtest::StillKey(212 + 150 * i - 600, 600, 100, 140) + "</object>\n";
  xml.insert(xml.find("    <object id=\"rollers_btnQuestion\""), extra);
  host.Install(fixture);
  ASSERT_TRUE(host.Enter(fixture.name));
  Bind();
  host.Tick();
  ASSERT_EQ(rollers->GetRollers().size(), 5u);
  ASSERT_EQ(rollers->GetRollers()[4].toFrame, rollers->GetRollers()[4].winFrame);
  ClickRoller(4);
  EXPECT_EQ(rollers->GetTurning(), 4);
  EXPECT_EQ(host.Sounds(), std::vector<std::string>{"once LOC_22_ROTATE"});
}

}  // namespace
}  // namespace Orvo
