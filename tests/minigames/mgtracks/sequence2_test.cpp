// The generic chain: items dragged by two clicks between slots (a drop
// outside a free slot, or onto the item's own, returns it; the free slots
// and its own glow meanwhile; the item is drawn at the screen's last
// pointer position), fixed items never highlighted nor dragged,
// the run linked from the scene's traces and handing on at each watched
// animation's phase, won on the last slot whatever item stands there, a
// failed run showing the wrong variants and coming back to arranging, the
// skip that leaves the items arranged as a visit after it finds them, and
// the restore of places that are off the track or taken.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/util/Format.h"
#include "minigames/tracks/Sequence2MiniGame.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

using Seq2 = Sequence2MiniGame;

// Item indices in the run's order.
enum { kFugu, kCouple, kWater, kBoat, kBirds, kSkull, kStatue, kJaws };

class Sequence2Test : public mgtest::ActiveGameTest<Sequence2MiniGame> {
 protected:
  const Seq2::ChainItem& Item(int i) { return game->GetItems()[i]; }
  ScenePoint SlotAt(int p) { return mgtest::MiniGameHost::CentreOf(*host.Find(FormatString("Position%d", p))); }
  ScenePoint ItemAt(int i) { return mgtest::MiniGameHost::CentreOf(*Item(i).select); }
  bool Shown(const std::string& id) { return host.Find(id)->IsEffectivelyVisible(); }
  void PickUp(int i) {
    host.Click(ItemAt(i).mX, ItemAt(i).mY);
    host.Tick();
  }
  void DropAt(const ScenePoint& p) {
    host.MouseMove(p.mX, p.mY);
    host.Click(p.mX, p.mY);
    host.Tick();
  }
  void Move(int i, int slot) {
    PickUp(i);
    ASSERT_TRUE(game->IsDragging());
    DropAt(SlotAt(slot));
    ASSERT_EQ(Item(i).current, slot);
  }
  void ClickBag() {
    const ScenePoint bag = mgtest::MiniGameHost::CentreOf(*host.Find("meshok_na_polke"));
    host.MouseMove(bag.mX, bag.mY);
    host.Click(bag.mX, bag.mY);
  }
  // The run's items in the order it reaches them, until it stops.
  std::vector<int> RunItems() {
    std::vector<int> items;
    host.RunUntil(
        [&] {
          if (items.empty() || items.back() != game->GetRunItem()) items.push_back(game->GetRunItem());
          return game->GetRunState() != Seq2::kRunning;
        },
        3000);
    return items;
  }
  // The fixture with one text of the scene replaced.
  static mgtest::MiniGameFixture With(const std::string& from, const std::string& to) {
    mgtest::MiniGameFixture f = mgtest::Sequence2Fixture();
    const size_t at = f.sceneXml.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) f.sceneXml.replace(at, from.size(), to);
    return f;
  }
};

TEST_F(Sequence2Test, RightArrangementLinksEveryItemAndWinsOnTheLastSlot) {
  EnterActive(mgtest::Sequence2Fixture());
  Move(kCouple, 2);
  Move(kBirds, 5);
  Move(kStatue, 10);
  ClickBag();
  ASSERT_EQ(game->GetRunState(), Seq2::kRunning);
  // Selects give way to the play objects, the mobile ones on their slots.
  EXPECT_FALSE(Item(kStatue).select->IsEffectivelyVisible());
  EXPECT_TRUE(Item(kStatue).play->IsEffectivelyVisible());
  EXPECT_FLOAT_EQ(Item(kStatue).play->GetWorldOrigin().mX, SlotAt(10).mX);
  // One free slot after Fugu: the second pumpkin.
  EXPECT_TRUE(Shown("Pumpkin1"));
  EXPECT_FALSE(Shown("Pumpkin0"));
  EXPECT_EQ(RunItems(), (std::vector<int>{kFugu, kCouple, kWater, kBoat, kBirds, kSkull, kStatue, kJaws}));
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(Item(i).activated) << Item(i).name;
    EXPECT_TRUE(Shown(Item(i).name + "Write")) << Item(i).name;
  }
  EXPECT_TRUE(Shown("WaterEffectWrite"));
  EXPECT_FALSE(Shown("WaterEffectWrong"));
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameWon);
  EXPECT_TRUE(host.Find("pot_na_polke")->mPlayer.IsRunning());
}

TEST_F(Sequence2Test, DropOutsideAFreeSlotOrOnItsOwnReturnsTheItem) {
  EnterActive(mgtest::Sequence2Fixture());
  const ScenePoint home = ItemAt(kBirds);
  const struct {
    const char* name;
    ScenePoint at;
  } drops[] = {{"between slots", ScenePoint(SlotAt(5).mX, SlotAt(5).mY + 150)},
               {"on a taken slot", SlotAt(7)},
               {"on its own slot", SlotAt(6)}};
  for (const auto& d : drops) {
    PickUp(kBirds);
    ASSERT_TRUE(game->IsDragging()) << d.name;
    EXPECT_FALSE(Item(kBirds).select->IsEffectivelyVisible()) << d.name;
    DropAt(d.at);
    EXPECT_FALSE(game->IsDragging()) << d.name;
    EXPECT_EQ(Item(kBirds).current, 6) << d.name;
    EXPECT_TRUE(Item(kBirds).select->IsEffectivelyVisible()) << d.name;
    EXPECT_FLOAT_EQ(ItemAt(kBirds).mX, home.mX) << d.name;
    EXPECT_EQ(game->GetSlots()[6].item, kBirds) << d.name;
  }
  // A free slot takes it and the place is written at once.
  Move(kBirds, 9);
  EXPECT_EQ(game->GetSlots()[6].item, -1);
  EXPECT_EQ(Item(kBirds).select->GetIntProperty("_iCurrentPosition"), 9);
  EXPECT_FLOAT_EQ(ItemAt(kBirds).mX, SlotAt(9).mX);
}

TEST_F(Sequence2Test, FreeSlotsAndTheItemsOwnGlowWhileItIsDragged) {
  EnterActive(mgtest::Sequence2Fixture());
  PickUp(kStatue);
  ASSERT_TRUE(game->IsDragging());
  for (const auto& slot : game->GetSlots()) {
    const bool free = slot.item < 0;
    EXPECT_EQ(slot.glowOn, free || slot.index == 8) << slot.index;
  }
  host.Tick(30);
  EXPECT_EQ(game->GetSlots()[8].glowStrength, Seq2::kGlowMax);
  EXPECT_EQ(game->GetSlots()[7].glowStrength, 0);
  // Alpha pulses between 128 and 255 at full strength.
  int low = 255;
  int high = 0;
  for (int t = 0; t < 100; ++t) {
    host.Tick();
    const int alpha = host.Find("Position9")->mBaseTransform.mColor.mAlpha;
    low = std::min(low, alpha);
    high = std::max(high, alpha);
  }
  EXPECT_EQ(low, 128);
  EXPECT_EQ(high, 255);
  DropAt(SlotAt(9));
  host.Tick(25);
  for (const auto& slot : game->GetSlots()) EXPECT_EQ(slot.glowStrength, 0) << slot.index;
}

TEST_F(Sequence2Test, DraggedItemIsDrawnAtTheLastPointerAndPutBack) {
  EnterActive(mgtest::Sequence2Fixture());
  const ScenePoint home = ItemAt(kStatue);
  PickUp(kStatue);
  ASSERT_TRUE(game->IsDragging());
  // Below the shelf, on the bare area.
  host.MouseMove(500, 650);
  std::unique_ptr<MemoryImage> frame = mgtest::MiniGameHost::SquareImage(1024, 768, 0xFF000000u);
  Graphics g(frame.get());
  game->DrawTree(g);
  // The item's colour, give or take the filter's rounding.
  const auto itemAt = [&](int x, int y) {
    const uint32_t c = frame->GetBits()[y * frame->GetWidth() + x];
    const uint32_t want = 0xFFA07050u;
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(static_cast<int>((c >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 2) return false;
    return true;
  };
  EXPECT_TRUE(itemAt(500, 650));
  EXPECT_TRUE(itemAt(485, 635));
  EXPECT_TRUE(itemAt(515, 665));
  EXPECT_FALSE(itemAt(560, 650));
  EXPECT_FALSE(itemAt(500, 700));
  // Drawn for the moment only: still hidden, still on its slot.
  EXPECT_FALSE(Item(kStatue).select->IsEffectivelyVisible());
  EXPECT_FLOAT_EQ(ItemAt(kStatue).mX, home.mX);
  EXPECT_FLOAT_EQ(ItemAt(kStatue).mY, home.mY);
}

TEST_F(Sequence2Test, FixedItemIsNeitherHighlightedNorDragged) {
  EnterActive(mgtest::Sequence2Fixture());
  auto* water = dynamic_cast<SceneGameObject*>(Item(kWater).select);
  ASSERT_NE(water, nullptr);
  host.MouseMove(ItemAt(kWater).mX, ItemAt(kWater).mY);
  EXPECT_EQ(game->GetHovered(), kWater);
  EXPECT_FALSE(water->mHighlight);
  host.Click(ItemAt(kWater).mX, ItemAt(kWater).mY);
  EXPECT_FALSE(game->IsDragging());
  EXPECT_EQ(Item(kWater).current, 3);
  // A mobile one is highlighted with the pulse.
  auto* couple = dynamic_cast<SceneGameObject*>(Item(kCouple).select);
  host.MouseMove(ItemAt(kCouple).mX, ItemAt(kCouple).mY);
  EXPECT_EQ(game->GetHovered(), kCouple);
  EXPECT_TRUE(couple->mHighlight);
}

TEST_F(Sequence2Test, PhaseHalfHandsOnHalfWayThroughTheAnimation) {
  EnterActive(mgtest::Sequence2Fixture());
  Move(kCouple, 2);
  Move(kBirds, 5);
  ClickBag();
  ASSERT_TRUE(host.RunUntil([&] { return game->GetRunItem() == kBoat; }, 2000));
  SceneObject* boat = host.Find("BoatWrite");
  int ticks = 0;
  while (game->GetRunItem() == kBoat && ticks < 100) {
    host.Tick();
    ++ticks;
  }
  // The variant plays 20 ticks: the birds take over after about ten.
  EXPECT_EQ(game->GetRunItem(), kBirds);
  EXPECT_GE(ticks, 9);
  EXPECT_LE(ticks, 11);
  EXPECT_TRUE(boat->mPlayer.IsRunning());
}

TEST_F(Sequence2Test, ChainEndingOnTheLastSlotWinsEvenWithoutTheJaws) {
  // The statue belongs on the last slot, the jaws are off the track.
  mgtest::MiniGameFixture f = With("id=\"StatuePlay\" texture=\"MG_ITEM\" _iTruePosition=\"10\"",
                                   "id=\"StatuePlay\" texture=\"MG_ITEM\" _iTruePosition=\"11\"");
  const std::string jaws = "id=\"JawsSelect\" texture=\"MG_ITEM\" _iCurrentPosition=\"11\"";
  f.sceneXml.replace(f.sceneXml.find(jaws), jaws.size(), "id=\"JawsSelect\" texture=\"MG_ITEM\" _iCurrentPosition=\"-1\"");
  const std::string skull = "id=\"SkullPlay\" texture=\"MG_ITEM\" _iTruePosition=\"7\" _iTrace=\"10\"";
  f.sceneXml.replace(f.sceneXml.find(skull), skull.size(),
                     "id=\"SkullPlay\" texture=\"MG_ITEM\" _iTruePosition=\"7\" _iTrace=\"11\"");
  EnterActive(f);
  EXPECT_EQ(Item(kJaws).current, -1);
  std::string why;
  EXPECT_TRUE(mgtest::SolveSequence2(host, &why)) << why;
  EXPECT_EQ(game->GetRunItem(), kStatue);
}

TEST_F(Sequence2Test, FailedRunShowsTheWrongVariantAndReturnsToArranging) {
  const struct {
    const char* name;
    mgtest::MiniGameFixture fixture;
    int stopsAt;
    const char* wrongEffect;  // shown water effect, or null
  } cases[] = {
      {"couple off its place", mgtest::Sequence2Fixture(), kCouple, nullptr},
      {"water calabash off its place",
       With("id=\"WaterCalabashPlay\" texture=\"MG_ITEM\" _iTruePosition=\"3\"",
            "id=\"WaterCalabashPlay\" texture=\"MG_ITEM\" _iTruePosition=\"4\""),
       kWater, "WaterEffectWrong"},
  };
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    fresh.Install(c.fixture);
    ASSERT_TRUE(fresh.Enter(c.fixture.name));
    fresh.Tick();
    auto* g = dynamic_cast<Seq2*>(fresh.Game());
    ASSERT_NE(g, nullptr);
    if (c.stopsAt == kWater) {
      const ScenePoint from = mgtest::MiniGameHost::CentreOf(*g->GetItems()[kCouple].select);
      fresh.Click(from.mX, from.mY);
      const ScenePoint to = mgtest::MiniGameHost::CentreOf(*fresh.Find("Position2"));
      fresh.MouseMove(to.mX, to.mY);
      fresh.Click(to.mX, to.mY);
      ASSERT_EQ(g->GetItems()[kCouple].current, 2) << c.name;
    }
    const ScenePoint bag = mgtest::MiniGameHost::CentreOf(*fresh.Find("meshok_na_polke"));
    fresh.MouseMove(bag.mX, bag.mY);
    fresh.Click(bag.mX, bag.mY);
    ASSERT_EQ(g->GetRunState(), Seq2::kRunning) << c.name;
    ASSERT_TRUE(fresh.RunUntil([&] { return g->GetRunState() != Seq2::kRunning; }, 2000)) << c.name;
    EXPECT_EQ(g->GetRunState(), Seq2::kFailed) << c.name;
    EXPECT_EQ(g->GetRunItem(), c.stopsAt) << c.name;
    const std::string name = g->GetItems()[c.stopsAt].name;
    EXPECT_TRUE(fresh.Find(name + "Wrong")->IsEffectivelyVisible()) << c.name;
    EXPECT_FALSE(fresh.Find(name + "Write")->IsEffectivelyVisible()) << c.name;
    if (c.wrongEffect != nullptr) {
      EXPECT_TRUE(fresh.Find("WaterEffectWrong")->IsEffectivelyVisible()) << c.name;
      EXPECT_FALSE(fresh.Find("WaterEffectWrite")->IsEffectivelyVisible()) << c.name;
    }
    // Once the last animation ends everything is back in place, selects shown.
    ASSERT_TRUE(fresh.RunUntil([&] { return g->GetRunState() == Seq2::kIdle; }, 200)) << c.name;
    for (const auto& item : g->GetItems()) {
      EXPECT_TRUE(item.select->IsEffectivelyVisible()) << c.name << " " << item.name;
      EXPECT_FALSE(item.play->IsEffectivelyVisible()) << c.name << " " << item.name;
    }
    EXPECT_EQ(fresh.Status(), kMiniGameActive) << c.name;
    if (c.stopsAt == kWater) continue;  // a calabash that belongs off its fixed slot is never won
    std::string why;
    EXPECT_TRUE(mgtest::SolveSequence2(fresh, &why)) << c.name << ": " << why;
  }
}

// A stopped run keeps its balls on show a moment after its last animation
// ended, so the player sees where the chain broke; then the bag takes a
// press from a pointer that rested on it all along (no move in between).
TEST_F(Sequence2Test, StoppedRunStaysOnShowThenTheRestingPointerStartsTheNext) {
  EnterActive(mgtest::Sequence2Fixture());
  ClickBag();
  ASSERT_TRUE(host.RunUntil([&] { return game->GetRunState() != Seq2::kRunning; }, 2000));
  ASSERT_EQ(game->GetRunState(), Seq2::kFailed);
  ASSERT_TRUE(host.RunUntil([&] { return game->GetFailedHold() < Seq2::kFailedHoldTicks; }, 200));
  const int left = game->GetFailedHold();
  EXPECT_GE(left, Seq2::kFailedHoldTicks - 1);
  host.Tick(left - 1);
  EXPECT_EQ(game->GetRunState(), Seq2::kFailed);
  EXPECT_TRUE(Shown("CoupleStatueWrong"));
  EXPECT_TRUE(Item(kCouple).play->IsEffectivelyVisible());
  // A press during the show does nothing.
  const ScenePoint bag = mgtest::MiniGameHost::CentreOf(*host.Find("meshok_na_polke"));
  host.MouseDown(bag.mX, bag.mY);
  host.MouseUp(bag.mX, bag.mY);
  EXPECT_EQ(game->GetRunState(), Seq2::kFailed);
  host.Tick();
  ASSERT_EQ(game->GetRunState(), Seq2::kIdle);
  EXPECT_FALSE(Item(kCouple).play->IsEffectivelyVisible());
  host.MouseDown(bag.mX, bag.mY);
  host.MouseUp(bag.mX, bag.mY);
  EXPECT_EQ(game->GetRunState(), Seq2::kRunning);
}

// A skip plays the pot and leaves the items arranged on their slots, as a
// visit after it finds them: idle, with an item in the hand, or in the
// middle of a run (the run is not stored). The board stays so once won
// and finished, and after leaving at either.
TEST_F(Sequence2Test, SkipPlaysThePotAndLeavesTheItemsOnTheirSlotsAsAVisitFindsThem) {
  enum class Before { kIdle, kDragging, kRunning };
  const struct {
    const char* name;
    Before before;
  } cases[] = {{"idle", Before::kIdle}, {"an item in the hand", Before::kDragging}, {"a run under way", Before::kRunning}};
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    const mgtest::MiniGameFixture f = mgtest::Sequence2Fixture();
    fresh.Install(f);
    ASSERT_TRUE(fresh.Enter(f.name));
    fresh.Tick();
    auto* g = dynamic_cast<Seq2*>(fresh.Game());
    const auto centre = [&](const std::string& id) { return mgtest::MiniGameHost::CentreOf(*fresh.Find(id)); };
    if (c.before == Before::kDragging) {
      const ScenePoint statue = centre("StatueSelect");
      fresh.MouseMove(statue.mX, statue.mY);
      fresh.Click(statue.mX, statue.mY);
      fresh.Tick();
      ASSERT_TRUE(g->IsDragging()) << c.name;
    } else if (c.before == Before::kRunning) {
      const ScenePoint bag = centre("meshok_na_polke");
      fresh.MouseMove(bag.mX, bag.mY);
      fresh.Click(bag.mX, bag.mY);
      fresh.Tick(3);
      ASSERT_EQ(g->GetRunState(), Seq2::kRunning) << c.name;
    }
    fresh.PressButton("btn_skip");
    ASSERT_EQ(fresh.Status(), kMiniGameWon) << c.name;
    EXPECT_TRUE(fresh.Find("pot_na_polke")->mPlayer.IsRunning()) << c.name;
    for (MiniGameStatus left : {kMiniGameActive, kMiniGameWon, kMiniGameFinished}) {
      // Active stands for the board the skip itself left.
      if (left != kMiniGameActive) {
        ASSERT_TRUE(fresh.RunUntil([&] { return fresh.Status() == left; }, 1000)) << c.name;
        ASSERT_TRUE(fresh.ReEnter()) << c.name;
        g = dynamic_cast<Seq2*>(fresh.Game());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(fresh.Status(), left) << c.name;
      }
      fresh.Tick();
      const std::string what = FormatString("%s, left while %d", c.name, left);
      EXPECT_EQ(g->GetRunState(), Seq2::kIdle) << what;
      EXPECT_FALSE(g->IsDragging()) << what;
      EXPECT_EQ(g->GetItems()[kCouple].current, 1) << what;
      for (const Seq2::ChainItem& item : g->GetItems()) {
        EXPECT_TRUE(item.select->IsEffectivelyVisible()) << what << ", " << item.name;
        EXPECT_FALSE(item.play->IsEffectivelyVisible()) << what << ", " << item.name;
        if (item.mobile) {
          EXPECT_FLOAT_EQ(mgtest::MiniGameHost::CentreOf(*item.select).mX,
                          centre(FormatString("Position%d", item.current)).mX)
              << what << ", " << item.name;
        }
      }
    }
    fresh.Tick(200);
    EXPECT_EQ(fresh.Find("pot_na_polke")->mPlayer.GetProgress(), 1.0f) << c.name;
  }
}

TEST_F(Sequence2Test, SavedPlaceOffTheTrackOrTakenComesBackOnTheScenesSlotOrTheFirstFree) {
  const struct {
    const char* name;
    const char* statue;  // saved place of the statue (scene: 8)
    const char* birds;   // of the birds (scene: 6); null keeps it
    int statueAt;
    int birdsAt;
  } cases[] = {
      {"negative", "-1", nullptr, 8, 6},       {"past the track", "12", nullptr, 8, 6},
      {"no number", "7x", nullptr, 8, 6},      {"huge", "4294967304", nullptr, 8, 6},
      {"on a fixed item", "3", nullptr, 8, 6}, {"on the birds", "6", nullptr, 8, 6},
      {"free slot", "9", nullptr, 9, 6},
      // The birds took the statue's slot of the scene: the first free, 1's
      // neighbour 2 (the couple stands on 1).
      {"scene slot taken", "-1", "8", 2, 8},
  };
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    const mgtest::MiniGameFixture f = mgtest::Sequence2Fixture();
    fresh.Install(f);
    ASSERT_TRUE(fresh.Enter(f.name));
    fresh.Find("StatueSelect")->SetProperty("_iCurrentPosition", c.statue);
    if (c.birds != nullptr) fresh.Find("BirdsSelect")->SetProperty("_iCurrentPosition", c.birds);
    ASSERT_TRUE(fresh.ReEnter());
    auto* g = dynamic_cast<Seq2*>(fresh.Game());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetItems()[kStatue].current, c.statueAt) << c.name;
    EXPECT_EQ(g->GetItems()[kBirds].current, c.birdsAt) << c.name;
    EXPECT_EQ(g->GetSlots()[c.statueAt].item, kStatue) << c.name;
    EXPECT_FLOAT_EQ(mgtest::MiniGameHost::CentreOf(*fresh.Find("StatueSelect")).mX,
                    mgtest::MiniGameHost::CentreOf(*fresh.Find(FormatString("Position%d", c.statueAt))).mX)
        << c.name;
    std::string why;
    EXPECT_TRUE(mgtest::SolveSequence2(fresh, &why)) << c.name << ": " << why;
  }
}

TEST_F(Sequence2Test, PlacesSurviveSaveAndReload) {
  EnterActive(mgtest::Sequence2Fixture());
  Move(kStatue, 9);
  Move(kCouple, 2);
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(Item(kStatue).current, 9);
  EXPECT_EQ(Item(kCouple).current, 2);
  EXPECT_EQ(game->GetSlots()[8].item, -1);
  EXPECT_FLOAT_EQ(ItemAt(kStatue).mX, SlotAt(9).mX);
}

TEST_F(Sequence2Test, SolverWinsTheFixture) {
  EnterActive(mgtest::Sequence2Fixture());
  std::string why;
  EXPECT_TRUE(mgtest::SolveSequence2(host, &why)) << why;
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 1000));
  EXPECT_EQ(host.CountSound("once WINMINIGAME"), 1);
}

}  // namespace
}  // namespace Orvo
