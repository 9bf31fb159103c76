// A game shown on the game screen without its question panel cannot be
// skipped: the base keeps it that way, but says so in the debug log, once
// per visit, naming the game; with the panel there is no such line.

#include <gtest/gtest.h>

#include <string>

#include "scene/util/DebugConsole.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/MiniGameHost.h"

namespace Orvo {
namespace {

constexpr const char* kPanel = R"(<object id="puzzle2_btnQuestion"/>)";
constexpr const char* kLine = "puzzle2: no question panel";

int32_t LinesWith(const DebugConsole& console, const std::string& text) {
  const std::wstring wide(text.begin(), text.end());
  int32_t n = 0;
  for (const DebugConsoleLine& line : console.GetLines()) n += line.text.find(wide) != std::wstring::npos ? 1 : 0;
  return n;
}

class QuestionPanelTest : public ::testing::Test {
 protected:
  QuestionPanelTest() : mSaved(gDebugConsole) { gDebugConsole = &console; }
  ~QuestionPanelTest() override { gDebugConsole = mSaved; }

  DebugConsole console;
  mgtest::MiniGameHost host;

 private:
  DebugConsole* mSaved;
};

TEST_F(QuestionPanelTest, GameWithoutPanelIsLoggedOnceAndCannotBeSkipped) {
  mgtest::MiniGameFixture fixture = mgtest::Puzzle2Fixture();
  const size_t at = fixture.sceneXml.find(kPanel);
  ASSERT_NE(at, std::string::npos);
  fixture.sceneXml.erase(at, std::string(kPanel).size());
  host.Install(fixture);
  ASSERT_TRUE(host.Enter(fixture.name));
  host.Tick(3);
  ASSERT_EQ(host.Status(), kMiniGameActive);
  EXPECT_EQ(LinesWith(console, kLine), 1);
  host.PressButton("btn_skip");
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameActive);
  // A new visit is a new object: it says so again.
  ASSERT_TRUE(host.ReEnter());
  host.Tick();
  EXPECT_EQ(LinesWith(console, kLine), 2);
}

TEST_F(QuestionPanelTest, GameWithPanelIsNotLogged) {
  const mgtest::MiniGameFixture fixture = mgtest::Puzzle2Fixture();
  host.Install(fixture);
  ASSERT_TRUE(host.Enter(fixture.name));
  host.Tick(3);
  EXPECT_EQ(LinesWith(console, "no question panel"), 0);
  host.PressButton("btn_skip");
  EXPECT_EQ(host.Status(), kMiniGameWon);
}

}  // namespace
}  // namespace Orvo
