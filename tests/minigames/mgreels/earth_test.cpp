// The earth: parts placed in order win; a part dropped near its place out
// of turn sends every part home, farther away only itself; only a part's
// own place counts; a drag against the border stops with the part's edge on
// it and sounds each move; a slide eases over 30 ticks; saving while
// dragging stores the home x, during a slide the x reached, and what is
// dropped is written at once; a skip slides the missing parts in one after
// another; saved values outside their range restore every part home.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/reels/EarthMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

constexpr float kHomes[5] = {150, 300, 450, 600, 750};
constexpr float kFinals[5] = {450, 600, 800, 150, 300};

class EarthTest : public ::testing::Test {
 protected:
  // Screen and scene pixels are one, so pointer positions are scene x.
  void SetUp() override {
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
  }
  void EnterEarth() {
    const mgtest::MiniGameFixture fixture = mgtest::EarthFixture();
    host.Install(fixture);
    ASSERT_TRUE(host.Enter(fixture.name));
    Bind();
    host.Tick();
    ASSERT_EQ(host.Status(), kMiniGameActive);
  }
  void Bind() {
    earth = dynamic_cast<EarthMiniGame*>(host.Game());
    ASSERT_NE(earth, nullptr);
  }
  SceneObject* Part(int i) { return host.Find(FormatString("object%d", i + 1)); }
  float X(int i) { return Part(i)->mCombinedTransform.mPosition.mX; }
  // Takes part i by its middle and moves the pointer to x in steps, a tick
  // each, then holds it while the part catches up.
  void Hold(int i, float x) {
    const float from = X(i);
    host.MouseDown(from, 300);
    ASSERT_EQ(earth->GetHeld(), i);
    for (int step = 1; step <= 10; ++step) {
      host.MouseMove(from + (x - from) * step / 10, 300);
      host.Tick();
    }
    host.Tick(EarthMiniGame::kSlideTicks);
  }
  void Drop(int i, float x) {
    Hold(i, x);
    host.MouseUp(x, 300);
    host.Tick(EarthMiniGame::kSlideTicks);
  }
  std::vector<float> Xs() {
    std::vector<float> xs;
    for (int i = 0; i < 5; ++i) xs.push_back(X(i));
    return xs;
  }

  mgtest::MiniGameHost host;
  EarthMiniGame* earth = nullptr;
};

TEST_F(EarthTest, PartsPlacedInOrderWin) {
  EnterEarth();
  for (int i = 0; i < 5; ++i) {
    Drop(i, kFinals[i]);
    EXPECT_EQ(earth->GetPlacedCount(), i + 1);
    EXPECT_TRUE(earth->IsInPlace(i));
    EXPECT_EQ(X(i), kFinals[i]);
  }
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameWon);
  // A placed part cannot be taken again.
  host.MouseDown(kFinals[0], 300);
  EXPECT_EQ(earth->GetHeld(), -1);
}

TEST_F(EarthTest, OutOfTurnNearItsPlaceSendsAllHomeFartherOnlyItself) {
  EnterEarth();
  Drop(0, kFinals[0]);
  ASSERT_EQ(earth->GetPlacedCount(), 1);
  // Part 3 (index 2) dropped farther than 150 from its place: only it goes home.
  Drop(2, kFinals[2] - 200);
  EXPECT_EQ(earth->GetPlacedCount(), 1);
  EXPECT_TRUE(earth->IsInPlace(0));
  EXPECT_EQ(Xs(), (std::vector<float>{kFinals[0], kHomes[1], kHomes[2], kHomes[3], kHomes[4]}));
  // Within 150 it slides onto its place by itself, and out of turn there
  // it sends every part home and the count to 0.
  Hold(2, kFinals[2] - 140);
  EXPECT_EQ(X(2), kFinals[2]);
  host.MouseUp(0, 0);
  host.Tick(EarthMiniGame::kSlideTicks);
  EXPECT_EQ(earth->GetPlacedCount(), 0);
  EXPECT_FALSE(earth->IsInPlace(0));
  EXPECT_EQ(Xs(), (std::vector<float>(kHomes, kHomes + 5)));
}

TEST_F(EarthTest, OnlyAPartsOwnPlaceCounts) {
  EnterEarth();
  Drop(0, kFinals[0]);
  // Part 2 (index 1) dropped on part 3's place: home, nothing locked.
  Drop(1, kFinals[2]);
  EXPECT_EQ(earth->GetPlacedCount(), 1);
  EXPECT_FALSE(earth->IsInPlace(1));
  EXPECT_EQ(X(1), kHomes[1]);
  EXPECT_TRUE(earth->IsInPlace(0));
}

TEST_F(EarthTest, DragAgainstTheBorderStopsAtItAndSoundsEachMove) {
  EnterEarth();
  host.MouseDown(kHomes[0], 300);
  host.ClearSounds();
  for (float x : {120.0f, 80.0f, 20.0f, 0.0f}) host.MouseMove(x, 300);
  EXPECT_EQ(host.CountSound("once LOC_27_PARTS"), 4);
  host.Tick(EarthMiniGame::kSlideTicks);
  // The field starts at 100 and the part is 100 wide.
  EXPECT_EQ(X(0), 150.0f);
  // And at the right: part 5 (index 4) stops at 924 - 50.
  host.MouseUp(0, 0);
  host.Tick(EarthMiniGame::kSlideTicks);
  host.MouseDown(kHomes[4], 300);
  host.MouseMove(1010, 300);
  host.Tick(EarthMiniGame::kSlideTicks);
  EXPECT_EQ(X(4), 874.0f);
}

TEST_F(EarthTest, SlideEasesOutOverThirtyTicks) {
  EnterEarth();
  host.MouseDown(kHomes[3], 300);
  host.MouseMove(kHomes[3] + 100, 300);
  std::vector<float> xs;
  for (int t = 1; t <= 30; ++t) {
    host.Tick();
    xs.push_back(X(3));
  }
  EXPECT_NEAR(xs[0], kHomes[3] + 100 * std::sin(1.5707963 / 30), 0.001);
  EXPECT_NEAR(xs[14], kHomes[3] + 100 * std::sin(1.5707963 / 2), 0.001);
  EXPECT_EQ(xs[29], kHomes[3] + 100);
  // Every tick moves it less than the one before.
  for (int t = 2; t < 30; ++t) EXPECT_LE(xs[t] - xs[t - 1], xs[t - 1] - xs[t - 2] + 0.001f) << t;
}

TEST_F(EarthTest, SavingWhileDraggingStoresHomeAndDuringASlideTheXReached) {
  EnterEarth();
  Hold(1, kHomes[1] + 200);
  ASSERT_EQ(earth->GetHeld(), 1);
  host.SaveGame();
  EXPECT_EQ(earth->GetHeld(), -1);
  EXPECT_EQ(X(1), kHomes[1]);
  EXPECT_EQ(GetProperty(*Part(1), "_fXPos"), "300.000000");
  host.Tick(EarthMiniGame::kSlideTicks);
  EXPECT_EQ(X(1), kHomes[1]);

  // A part sliding home after a drop is saved where it is.
  Hold(0, kFinals[0] - 200);
  host.MouseUp(0, 0);
  host.Tick(10);
  const float reached = X(0);
  ASSERT_GT(reached, kHomes[0]);
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(X(0), std::stof(FormatString("%f", reached)));
  EXPECT_FALSE(earth->IsSliding(0));
  host.Tick(EarthMiniGame::kSlideTicks);
  EXPECT_EQ(X(0), std::stof(FormatString("%f", reached)));
  // Its home is where the scene file put it, not where it was restored.
  EXPECT_EQ(earth->GetHomeX(0), kHomes[0]);
}

TEST_F(EarthTest, DropsAreKeptWhenLeavingTheLocation) {
  EnterEarth();
  Drop(0, kFinals[0]);
  Drop(1, kFinals[1]);
  ASSERT_TRUE(host.ReEnter());
  Bind();
  EXPECT_EQ(earth->GetPlacedCount(), 2);
  EXPECT_TRUE(earth->IsInPlace(0));
  EXPECT_TRUE(earth->IsInPlace(1));
  EXPECT_EQ(Xs(), (std::vector<float>{kFinals[0], kFinals[1], kHomes[2], kHomes[3], kHomes[4]}));
}

TEST_F(EarthTest, SkipSlidesTheMissingPartsInOneAfterAnother) {
  EnterEarth();
  Drop(0, kFinals[0]);
  Drop(1, kFinals[1]);
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  std::vector<std::string> starts;
  for (int tick = 1; tick <= 120; ++tick) {
    std::vector<bool> before;
    for (int i = 0; i < 5; ++i) before.push_back(earth->IsSliding(i));
    host.Tick();
    for (int i = 2; i < 5; ++i)
      if (earth->IsSliding(i) && !before[i]) starts.push_back(std::to_string(tick) + ":" + std::to_string(i));
  }
  EXPECT_EQ(starts, (std::vector<std::string>{"1:2", "31:3", "61:4"}));
  EXPECT_EQ(Xs(), (std::vector<float>(kFinals, kFinals + 5)));
}

// The saved placed count: 0..5 is taken with the parts' saved x and flags;
// anything else puts every part home with none placed.
TEST_F(EarthTest, SavedValuesOutOfRangeRestoreEveryPartHome) {
  const struct {
    const char* count;
    const char* x;
    bool home;
    float x0;
  } cases[] = {{"1", "450.000000", false, 450},  {"6", "450.000000", true, 150},  {"-1", "450.000000", true, 150},
               {"x", "450.000000", true, 150},   {"1", "nan", false, 150},         {"1", "1e30", false, 150},
               {"1", "-40", false, 150},         {"1", "900.5", false, 900.5f},    {"5", "450.000000", false, 450}};
  EnterEarth();
  for (const auto& c : cases) {
    earth->SetProperty("_iCurrentObject", c.count);
    Part(0)->SetProperty("_fXPos", c.x);
    Part(0)->SetProperty("_bIsInPlace", "1");
    ASSERT_TRUE(host.ReEnterWithValuesAsSet());
    Bind();
    EXPECT_EQ(earth->GetPlacedCount(), c.home ? 0 : std::atoi(c.count)) << c.count << " " << c.x;
    EXPECT_EQ(earth->IsInPlace(0), !c.home) << c.count << " " << c.x;
    EXPECT_EQ(X(0), c.x0) << c.count << " " << c.x;
  }
}

TEST_F(EarthTest, SolverWinsOnBothWindowSizes) {
  for (int width : {1024, 640}) {
    mgtest::MiniGameHost fresh;
    gApp->mWidth = width;
    gApp->mHeight = width * 3 / 4;
    fresh.Install(mgtest::EarthFixture());
    ASSERT_TRUE(fresh.Enter("mg_earth_fixture"));
    std::string why;
    EXPECT_TRUE(mgtest::SolveEarth(fresh, &why)) << width << ": " << why;
  }
}

}  // namespace
}  // namespace Orvo
