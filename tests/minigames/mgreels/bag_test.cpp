// The bag: the deal from the game generator, the strips each button moves,
// clicks refused while a strip scrolls, saving mid-scroll, restoring from
// the saved top photos (values outside 0..6 leave a strip as dealt), the
// saved status not read back (but for a skipped bag), the strips kept
// across leaving, a skip, and the solver's win from several deals.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/util/Format.h"
#include "minigames/reels/BagMiniGame.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

using Tops = std::array<int, BagMiniGame::kStripCount>;

// The top photos the game generator deals from the seed.
Tops DealFrom(uint32_t seed) {
  Tops tops{};
  for (int c = 0; c < BagMiniGame::kStripCount; ++c) tops[c] = (c + RandomBelow(seed, 7)) % 7;
  return tops;
}

bool AllSame(const Tops& tops) {
  for (int t : tops)
    if (t != tops[0]) return false;
  return true;
}

class BagTest : public ::testing::Test {
 protected:
  void EnterBag(uint32_t seed = 4321) {
    host.SetSeeds({seed, 1, 1});
    const mgtest::MiniGameFixture fixture = mgtest::BagFixture();
    host.Install(fixture);
    ASSERT_TRUE(host.Enter(fixture.name));
    Bind();
  }
  void Bind() {
    bag = dynamic_cast<BagMiniGame*>(host.Game());
    ASSERT_NE(bag, nullptr);
  }
  void Activate() {
    host.Tick();
    ASSERT_EQ(host.Status(), kMiniGameActive);
  }
  Tops TopsNow() {
    Tops tops{};
    for (int c = 0; c < BagMiniGame::kStripCount; ++c) tops[c] = bag->TopPhoto(c);
    return tops;
  }
  bool AnyScrolling() {
    for (int c = 0; c < BagMiniGame::kStripCount; ++c)
      if (bag->IsScrolling(c)) return true;
    return false;
  }
  // The shown photos of strip c, top down: their last id characters and y.
  std::vector<std::pair<char, float>> Shown(int c) {
    const float x = host.Find(FormatString("photo%d", c))->mCombinedTransform.mPosition.mX;
    std::vector<std::pair<char, float>> shown;
    for (SceneObject* p = host.Find("photos")->FirstChild(); p != nullptr; p = p->NextSibling())
      if (p->IsEffectivelyVisible() && p->mCombinedTransform.mPosition.mX == x)
        shown.push_back({p->mId.back(), p->mCombinedTransform.mPosition.mY});
    std::sort(shown.begin(), shown.end(), [](auto& a, auto& b) { return a.second < b.second; });
    return shown;
  }
  SceneObject* Save() { return host.Find("save"); }

  mgtest::MiniGameHost host;
  BagMiniGame* bag = nullptr;
};

TEST_F(BagTest, FreshSceneDealsEachStripFromTheGameGenerator) {
  for (uint32_t seed : {1u, 4321u, 99999u, 123456789u}) {
    mgtest::MiniGameHost fresh;
    fresh.SetSeeds({seed, 1, 1});
    fresh.Install(mgtest::BagFixture());
    ASSERT_TRUE(fresh.Enter("mg_bag_fixture"));
    auto* game = dynamic_cast<BagMiniGame*>(fresh.Game());
    const Tops want = DealFrom(seed);
    for (int c = 0; c < 7; ++c) {
      EXPECT_EQ(game->TopPhoto(c), want[c]) << "seed " << seed << " strip " << c;
      // The strip shows its top photo and the next one, a photo height apart.
      const float x = fresh.Find(FormatString("photo%d", c))->mCombinedTransform.mPosition.mX;
      std::vector<std::pair<char, float>> shown;
      for (SceneObject* p = fresh.Find("photos")->FirstChild(); p != nullptr; p = p->NextSibling())
        if (p->IsEffectivelyVisible() && p->mCombinedTransform.mPosition.mX == x)
          shown.push_back({p->mId.back(), p->mCombinedTransform.mPosition.mY});
      std::sort(shown.begin(), shown.end(), [](auto& a, auto& b) { return a.second < b.second; });
      ASSERT_EQ(shown.size(), 2u) << "seed " << seed << " strip " << c;
      EXPECT_EQ(shown[0], std::make_pair(static_cast<char>('0' + want[c]), 300.0f));
      EXPECT_EQ(shown[1], std::make_pair(static_cast<char>('0' + (want[c] + 1) % 7), 360.0f));
    }
  }
}

TEST_F(BagTest, SolvedDealWinsAtTheFirstTest) {
  uint32_t seed = 0;
  while (!AllSame(DealFrom(seed))) ++seed;
  EnterBag(seed);
  Activate();
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameWon);
}

TEST_F(BagTest, EachButtonMovesItsStripsByOnePhoto) {
  const struct {
    int button;
    std::string moved;  // strips marked 'x'
  } cases[] = {{3, "...x..."}, {2, ".xx...."}, {4, "....xx."}, {0, "xx....x"}, {1, "xxx...."}, {6, "x....xx"}};
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    fresh.SetSeeds({777, 1, 1});
    fresh.Install(mgtest::BagFixture());
    ASSERT_TRUE(fresh.Enter("mg_bag_fixture"));
    auto* game = dynamic_cast<BagMiniGame*>(fresh.Game());
    fresh.Tick();
    Tops before{};
    for (int s = 0; s < 7; ++s) before[s] = game->TopPhoto(s);
    fresh.PressButton(FormatString("button%d", c.button));
    std::string scrolling;
    for (int s = 0; s < 7; ++s) scrolling += game->IsScrolling(s) ? 'x' : '.';
    EXPECT_EQ(scrolling, c.moved) << "button " << c.button;
    EXPECT_EQ(fresh.Sounds(), std::vector<std::string>{"once LOC_24_BTN"});
    // Still the old top for 39 ticks, the next one at the 40th.
    fresh.Tick(39);
    for (int s = 0; s < 7; ++s) EXPECT_EQ(game->TopPhoto(s), before[s]) << "button " << c.button;
    fresh.Tick();
    for (int s = 0; s < 7; ++s) {
      const int want = c.moved[s] == 'x' ? (before[s] + 1) % 7 : before[s];
      EXPECT_EQ(game->TopPhoto(s), want) << "button " << c.button << " strip " << s;
      EXPECT_FALSE(game->IsScrolling(s));
    }
  }
}

TEST_F(BagTest, ScrollEasesOutAndLaysTheStripOutAgain) {
  EnterBag();
  Activate();
  const auto before = Shown(3);
  host.PressButton("button3");
  host.Tick();
  std::vector<float> ys;
  for (int t = 0; t < 39; ++t) {
    // The photo that slides into the second place stays hidden until the end.
    ASSERT_EQ(Shown(3).size(), 2u) << t;
    ys.push_back(Shown(3)[0].second);
    host.Tick();
  }
  // sin(1 x pi/2 / 40) of a 60 px move.
  EXPECT_NEAR(ys[0], 300.0f - 60.0f * std::sin(1.5707963f / 40.0f), 0.001f);
  for (size_t i = 1; i < ys.size(); ++i) EXPECT_LT(ys[i], ys[i - 1]);
  const auto after = Shown(3);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], std::make_pair(before[1].first, 300.0f));
  EXPECT_EQ(after[1].second, 360.0f);
}

TEST_F(BagTest, ClicksWhileScrollingOrIdleDoNothing) {
  EnterBag();
  host.PressButton("button1");  // idle: not yet active
  EXPECT_FALSE(AnyScrolling());
  Activate();
  host.PressButton("button1");
  host.Tick();
  host.ClearSounds();
  host.PressButton("button5");
  EXPECT_FALSE(bag->IsScrolling(5));
  EXPECT_TRUE(host.Sounds().empty());
  host.Tick(39);
  EXPECT_FALSE(AnyScrolling());
  // The tick after the last step still counts the scroll: one more to go.
  host.PressButton("button5");
  EXPECT_FALSE(bag->IsScrolling(5));
  host.Tick();
  host.PressButton("button5");
  EXPECT_TRUE(bag->IsScrolling(5));
}

TEST_F(BagTest, SavingDuringAScrollStoresThePositionAfterIt) {
  EnterBag();
  Activate();
  const Tops before = TopsNow();
  host.PressButton("button2");
  host.Tick(12);
  host.SaveGame();
  EXPECT_FALSE(AnyScrolling());
  EXPECT_EQ(GetProperty(*Save(), "_bEmpty"), "0");
  Tops want = before;
  want[1] = (want[1] + 1) % 7;
  want[2] = (want[2] + 1) % 7;
  for (int c = 0; c < 7; ++c)
    EXPECT_EQ(GetProperty(*Save(), FormatString("_iColFirts%d", c)), std::to_string(want[c])) << c;
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(TopsNow(), want);
  for (int c = 0; c < 7; ++c) {
    const auto shown = Shown(c);
    ASSERT_EQ(shown.size(), 2u) << c;
    EXPECT_EQ(shown[0].second, 300.0f);
    EXPECT_EQ(shown[1].second, 360.0f);
  }
}

// Saved top photos: a number 0..6 restores its strip, anything else that
// reads as a number leaves the strip as dealt, text that is none reads 0.
TEST_F(BagTest, SavedTopPhotosRestoreOrLeaveTheStripAsDealt) {
  const struct {
    const char* saved;
    int top;  // -1: as dealt
  } cases[] = {{"4", 4}, {"0", 0}, {"6", 6}, {"7", -1}, {"-1", -1}, {"-8", -1}, {"2147483647", -1}, {"x", 0}, {"", 0}};
  EnterBag();
  for (const auto& c : cases) {
    Save()->SetProperty("_bEmpty", "0");
    for (int s = 0; s < 7; ++s) Save()->SetProperty(FormatString("_iColFirts%d", s), c.saved);
    host.SetSeeds({555, 1, 1});
    ASSERT_TRUE(host.ReEnterWithValuesAsSet());
    Bind();
    const Tops dealt = DealFrom(555);
    for (int s = 0; s < 7; ++s)
      EXPECT_EQ(bag->TopPhoto(s), c.top < 0 ? dealt[s] : c.top) << '"' << c.saved << "\" strip " << s;
  }
}

TEST_F(BagTest, SavedWithoutValuesRestoresSolvedAndWins) {
  EnterBag();
  Save()->SetProperty("_bEmpty", "");
  ASSERT_TRUE(host.ReEnterWithValuesAsSet());
  Bind();
  EXPECT_EQ(TopsNow(), (Tops{0, 0, 0, 0, 0, 0, 0}));
  host.Tick(2);
  EXPECT_EQ(host.Status(), kMiniGameWon);
}

TEST_F(BagTest, LeavingKeepsTheStripsAndAFinishedGameComesBackIdle) {
  EnterBag();
  Activate();
  host.PressButton("button6");
  host.Tick(45);
  const Tops played = TopsNow();
  host.SetSeeds({9, 1, 1});
  ASSERT_TRUE(host.ReEnter());
  Bind();
  EXPECT_EQ(TopsNow(), played);
  EXPECT_EQ(host.Status(), kMiniGameIdle);

  std::string why;
  ASSERT_TRUE(mgtest::SolveBag(host, &why)) << why;
  ASSERT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 400));
  const Tops solved = TopsNow();
  ASSERT_TRUE(AllSame(solved));
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  // The saved status is not read back: idle, then active and won again.
  EXPECT_EQ(host.Status(), kMiniGameIdle);
  EXPECT_EQ(TopsNow(), solved);
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameActive);
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameWon);
}

TEST_F(BagTest, SkipWinsWithTheStripsAsTheyAre) {
  EnterBag();
  Activate();
  const Tops before = TopsNow();
  host.PressButton("btn_skip");
  EXPECT_EQ(host.Status(), kMiniGameWon);
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 400));
  EXPECT_EQ(TopsNow(), before);
}

// A skipped bag is written at the skip (its strips as they stand once a
// scroll under way ends) and comes back with its saved status, won or
// finished, though its strips need not be solved; a bag won by play still
// comes back idle (above).
TEST_F(BagTest, SkippedInTheMiddleOfAScrollComesBackSkippedAsTheScrollEnds) {
  EnterBag();
  Activate();
  Tops want = TopsNow();
  host.PressButton("button3");
  host.Tick(10);
  want[3] = (want[3] + 1) % 7;
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  ASSERT_TRUE(host.ReEnter());
  Bind();
  EXPECT_EQ(host.Status(), kMiniGameWon);
  EXPECT_EQ(TopsNow(), want);
  EXPECT_EQ(Shown(3).size(), 2u);
  ASSERT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 400));
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(host.Status(), kMiniGameFinished);
  EXPECT_EQ(TopsNow(), want);
  host.Tick(5);
  EXPECT_EQ(host.Status(), kMiniGameFinished);
  host.PressButton("button0");
  EXPECT_FALSE(AnyScrolling());
}

TEST_F(BagTest, SolverWinsFromSeveralDeals) {
  for (uint32_t seed : {2u, 31u, 4000u, 77777u}) {
    mgtest::MiniGameHost fresh;
    fresh.SetSeeds({seed, 1, 1});
    fresh.Install(mgtest::BagFixture());
    ASSERT_TRUE(fresh.Enter("mg_bag_fixture"));
    std::string why;
    EXPECT_TRUE(mgtest::SolveBag(fresh, &why)) << "seed " << seed << ": " << why;
  }
}

}  // namespace
}  // namespace Orvo
