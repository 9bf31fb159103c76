// The theatre: characters lifted and put down by clicks (a drop outside
// every free post's widened quad goes home with layer 0; lifting frees the
// first post within 50 px, even one another character stands on), the cord
// that only plays with a free post, a wrong show that walks out and back
// onto the same posts, a right one won once the cover is back, two right
// shows of two games in one run both won by play, the parade after a skip
// and a visit after it that finds the parade ended, a show left midway
// that goes on when the room comes back, and the restore of saved
// positions, written at every put-down. In the demo's room, once the
// show is over every puppet has gone through the door: none is seen; and
// whatever wrong show came first, left midway or not, the right one after
// it is won.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/common/RunWideValues.h"
#include "minigames/tracks/TheatreMiniGame.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

constexpr int kCount = TheatreMiniGame::kCharacters;

class TheatreTest : public mgtest::ActiveGameTest<TheatreMiniGame> {
 protected:
  // A window of the screen's own size: the posts' widened quads (50 px of
  // the screen) then stay apart.
  void SetUp() override {
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
  }
  SceneObject* Character(int i) { return host.Find(FormatString("character%d", i)); }
  SceneObject* Post(int i) { return host.Find(FormatString("post%d", i)); }
  ScenePoint Pos(SceneObject* o) { return o->mCombinedTransform.mPosition; }
  // Lift at the character's origin, put down at the screen point.
  void Carry(int i, const ScenePoint& to) {
    const ScenePoint from = Character(i)->GetWorldOrigin();
    host.Click(from.mX, from.mY);
    ASSERT_EQ(game->GetHeld(), i);
    host.MouseMove(to.mX, to.mY);
    host.Click(to.mX, to.mY);
    ASSERT_EQ(game->GetHeld(), -1);
  }
  // Character i onto post order[i].
  void Arrange(const int (&order)[kCount]) {
    for (int i = 0; i < kCount; ++i) Carry(i, Post(order[i])->GetWorldOrigin());
  }
  void PullCord() {
    const ScenePoint cord = mgtest::MiniGameHost::CentreOf(*host.Find("shnur_klick"));
    host.Click(cord.mX, cord.mY);
  }
};

TEST_F(TheatreTest, CordWithAFreePostOnlyPlaysTheCord) {
  EnterActive(mgtest::TheatreFixture());
  for (int i = 0; i < kCount - 1; ++i) Carry(i, Post(i)->GetWorldOrigin());
  host.ClearSounds();
  PullCord();
  EXPECT_TRUE(host.Find("shnur_klick")->mPlayer.IsRunning());
  EXPECT_FALSE(game->IsShowRunning());
  EXPECT_EQ(host.CountSound("once LOC_13_MOVE_GOOD"), 0);
}

TEST_F(TheatreTest, WrongShowWalksOutAndBackOntoTheSamePosts) {
  EnterActive(mgtest::TheatreFixture());
  const int order[kCount] = {1, 0, 2, 3, 4, 5, 6};
  Arrange(order);
  host.ClearSounds();
  PullCord();
  ASSERT_TRUE(game->IsShowRunning());
  EXPECT_FALSE(game->IsCorrect());
  EXPECT_EQ(host.CountSound("once LOC_13_MOVE_GOOD"), 1);
  // They leave with their posts, and the cover stays.
  host.Tick(30);
  EXPECT_GT(std::fabs(Pos(Post(0)).mY - 600), 10);
  // Someone reaches the next-to-last path point (670, 450), nobody the
  // last (710, 450): all turn back there.
  const auto at = [&](float x) {
    for (int i = 0; i < kCount; ++i)
      if (std::fabs(Pos(Character(i)).mX - x) < 0.5f && std::fabs(Pos(Character(i)).mY - 450) < 0.5f) return true;
    return false;
  };
  bool reachedNextToLast = false;
  bool reachedLast = false;
  ASSERT_TRUE(host.RunUntil(
      [&] {
        reachedNextToLast = reachedNextToLast || at(150 + 40 * 13);
        reachedLast = reachedLast || at(150 + 40 * 14);
        return !game->IsShowRunning();
      },
      3000));
  EXPECT_TRUE(reachedNextToLast);
  EXPECT_FALSE(reachedLast);
  EXPECT_TRUE(host.Find("cover_door")->IsEffectivelyVisible());
  for (int i = 0; i < kCount; ++i) {
    EXPECT_NEAR(Pos(Character(i)).mX, 200 + 100 * order[i], 0.1) << i;
    EXPECT_NEAR(Pos(Character(i)).mY, 600, 0.1) << i;
    EXPECT_NEAR(Pos(Post(i)).mX, 200 + 100 * i, 0.1) << i;
  }
  EXPECT_EQ(host.Status(), kMiniGameActive);
  // Changed and pulled again, it is won.
  Carry(0, ScenePoint(500, 150));
  Carry(1, Post(1)->GetWorldOrigin());
  Carry(0, Post(0)->GetWorldOrigin());
  PullCord();
  EXPECT_TRUE(game->IsCorrect());
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() != kMiniGameActive; }, 3000));
}

TEST_F(TheatreTest, DropOutsideEveryFreePostGoesHomeWithLayerZero) {
  EnterActive(mgtest::TheatreFixture());
  const ScenePoint home = Pos(Character(2));
  Carry(3, Post(3)->GetWorldOrigin());
  // Post 3 is taken: a drop right on it finds no free post there.
  const struct {
    const char* name;
    ScenePoint at;
  } drops[] = {{"on a taken post", Post(3)->GetWorldOrigin()}, {"far from the posts", ScenePoint(300, 100)}};
  for (const auto& d : drops) {
    const ScenePoint from = Character(2)->GetWorldOrigin();
    host.Click(from.mX, from.mY);
    ASSERT_EQ(game->GetHeld(), 2) << d.name;
    EXPECT_EQ(Character(2)->GetIntProperty("_iLayer"), game->GetMaxLayer()) << d.name;
    host.MouseMove(d.at.mX, d.at.mY);
    host.Click(d.at.mX, d.at.mY);
    EXPECT_EQ(game->GetHeld(), -1) << d.name;
    EXPECT_FLOAT_EQ(Pos(Character(2)).mX, home.mX) << d.name;
    EXPECT_FLOAT_EQ(Pos(Character(2)).mY, home.mY) << d.name;
    EXPECT_EQ(GetProperty(*Character(2), "_iLayer"), "0") << d.name;
  }
  // Within the post's quad widened by 50 screen px it is taken.
  const SceneQuad quad = Post(4)->GetWorldQuad();
  Carry(2, ScenePoint(quad.mCorners[2].mX + 49, quad.mCorners[2].mY + 49));
  EXPECT_EQ(game->GetOccupant(4), 3);
  EXPECT_FLOAT_EQ(Pos(Character(2)).mX, Pos(Post(4)).mX);
}

TEST_F(TheatreTest, LiftingFreesTheFirstPostWithin50Px) {
  EnterActive(mgtest::TheatreFixture());
  Carry(0, Post(5)->GetWorldOrigin());
  ASSERT_EQ(game->GetOccupant(5), 1);
  // Character 1 stands 40 px below post 5 (a saved place): lifting it
  // frees post 5, which character 0 still stands on.
  Character(0)->SetProperty("_fPosX", "700");
  Character(0)->SetProperty("_fPosY", "600");
  Character(1)->SetProperty("_fPosX", "700");
  Character(1)->SetProperty("_fPosY", "640");
  ASSERT_TRUE(host.ReEnterWithValuesAsSet());
  Bind();
  host.Tick();
  ASSERT_EQ(game->GetOccupant(5), 1);
  const ScenePoint from = Character(1)->GetWorldOrigin();
  host.Click(from.mX, from.mY);
  ASSERT_EQ(game->GetHeld(), 1);
  EXPECT_EQ(game->GetOccupant(5), 0);
  // So another character can be put there too.
  host.Click(300, 100);
  Carry(2, Post(5)->GetWorldOrigin());
  EXPECT_EQ(game->GetOccupant(5), 3);
}

TEST_F(TheatreTest, RightShowWalksToTheEndAndIsWonWhenTheCoverIsBack) {
  EnterActive(mgtest::TheatreFixture());
  const int order[kCount] = {0, 1, 2, 3, 4, 5, 6};
  Arrange(order);
  PullCord();
  ASSERT_TRUE(game->IsCorrect());
  ASSERT_TRUE(host.RunUntil([&] { return !game->IsShowRunning(); }, 3000));
  for (int i = 0; i < kCount; ++i) EXPECT_NEAR(Pos(Character(i)).mX, 150 + 40 * 14, 0.1) << i;
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameWon; }, 300));
  EXPECT_TRUE(host.Find("cover_door")->IsEffectivelyVisible());
  EXPECT_TRUE(host.Find("door")->IsEffectivelyVisible());
}

TEST_F(TheatreTest, TwoRightShowsOfTwoGamesInOneRunAreBothWonByPlay) {
  ResetMiniGameRunValues();
  for (const char* name : {"mg_theatre_first", "mg_theatre_second"}) {
    mgtest::MiniGameHost fresh;
    const mgtest::MiniGameFixture f = mgtest::TheatreFixture(name);
    fresh.Install(f);
    ASSERT_TRUE(fresh.Enter(f.name));
    std::string why;
    EXPECT_TRUE(mgtest::SolveTheatre(fresh, &why)) << name << ": " << why;
  }
}

TEST_F(TheatreTest, SkipPutsEveryoneOnTheirPostsAndParadesToTheEnd) {
  // The parade runs while the win sequence does: a longer one here, so the
  // game is not finished (and hidden) before the last character arrives.
  mgtest::MiniGameFixture f = mgtest::TheatreFixture();
  const std::string type = "game_type=\"game_theatre\"";
  f.sceneXml.replace(f.sceneXml.find(type), type.size(), type + " _iWinTime=\"6000\"");
  EnterActive(f);
  const int order[kCount] = {6, 5, 4, 3, 2, 1, 0};
  Arrange(order);
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  ASSERT_TRUE(game->IsShowRunning());
  for (int i = 0; i < kCount; ++i) {
    EXPECT_FLOAT_EQ(Pos(Character(i)).mX, 200 + 100 * i) << i;
    EXPECT_EQ(Character(i)->GetIntProperty("_iLayer"), kCount - i) << i;
  }
  ASSERT_TRUE(host.RunUntil([&] { return !game->IsShowRunning(); }, 3000));
  EXPECT_EQ(host.Status(), kMiniGameWon);
  for (int i = 0; i < kCount; ++i) {
    EXPECT_NEAR(Pos(Character(i)).mX, 150 + 40 * 14, 0.1) << i;
    EXPECT_NEAR(Pos(Character(i)).mY, 450, 0.1) << i;
  }
}

// Neither the parade nor the posts' places are stored: a game skipped with
// two characters put down and left at once, or left once finished, comes
// back as the parade ends, everyone with their post at the far end of the
// path and the cover and the door shown.
TEST_F(TheatreTest, SkippedAndLeftWithoutASaveComesBackAsTheParadeEnds) {
  EnterActive(mgtest::TheatreFixture());
  Carry(0, Post(3)->GetWorldOrigin());
  Carry(4, Post(6)->GetWorldOrigin());
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  for (MiniGameStatus left : {kMiniGameWon, kMiniGameFinished}) {
    ASSERT_TRUE(host.RunUntil([&] { return host.Status() == left; }, 3000));
    ASSERT_TRUE(host.ReEnter());
    Bind();
    EXPECT_EQ(host.Status(), left);
    host.Tick(100);
    EXPECT_FALSE(game->IsShowRunning());
    for (int i = 0; i < kCount; ++i) {
      for (SceneObject* o : {Character(i), Post(i)}) {
        EXPECT_NEAR(Pos(o).mX, 150 + 40 * 14, 0.1) << o->mId << ", left while " << left;
        EXPECT_NEAR(Pos(o).mY, 450, 0.1) << o->mId << ", left while " << left;
      }
    }
    EXPECT_TRUE(host.Find("cover_door")->IsEffectivelyVisible()) << "left while " << left;
    EXPECT_TRUE(host.Find("door")->IsEffectivelyVisible()) << "left while " << left;
  }
}

TEST_F(TheatreTest, ArrangementSurvivesLeavingTheLocationWithoutASave) {
  EnterActive(mgtest::TheatreFixture());
  Carry(0, Post(3)->GetWorldOrigin());
  Carry(4, Post(6)->GetWorldOrigin());
  Carry(4, ScenePoint(300, 100));  // back home
  ASSERT_TRUE(host.ReEnter());
  Bind();
  host.Tick();
  EXPECT_FLOAT_EQ(Pos(Character(0)).mX, 500);
  EXPECT_FLOAT_EQ(Pos(Character(0)).mY, 600);
  EXPECT_EQ(game->GetOccupant(3), 1);
  EXPECT_FLOAT_EQ(Pos(Character(4)).mX, 400);
  EXPECT_FLOAT_EQ(Pos(Character(4)).mY, 200);
  EXPECT_EQ(game->GetOccupant(6), 0);
}

// A show left midway goes on when the room comes back, as it would have
// gone on had the player stayed: a right one with the cover away until the
// show has ended, then won by play; a wrong one back onto the posts. The
// room that stayed is played alike first (one room at a time).
TEST_F(TheatreTest, AShowLeftMidwayGoesOnWhenTheRoomComesBack) {
  const int right[kCount] = {0, 1, 2, 3, 4, 5, 6};
  const int wrong[kCount] = {1, 0, 2, 3, 4, 5, 6};
  const struct {
    const char* name;
    const int* order;
    bool (mgtest::MiniGameHost::*away)();
  } cases[] = {{"right show, left", right, &mgtest::MiniGameHost::ReEnter},
               {"right show, saved and read back", right, &mgtest::MiniGameHost::SaveAndReload},
               {"wrong show, left", wrong, &mgtest::MiniGameHost::ReEnter},
               {"wrong show, saved and read back", wrong, &mgtest::MiniGameHost::SaveAndReload}};
  // Where every character and post stands, and whether the cover is over
  // the door, every 100 ticks.
  struct Look {
    std::vector<ScenePoint> at;
    bool cover = false;
  };
  const auto look = [](mgtest::MiniGameHost& room) {
    Look l;
    for (int i = 0; i < kCount; ++i)
      for (const char* kind : {"character%d", "post%d"})
        l.at.push_back(room.Find(FormatString(kind, i))->mCombinedTransform.mPosition);
    l.cover = room.Find("cover_door")->IsEffectivelyVisible();
    return l;
  };
  constexpr int kLooks = 6;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool isRight = c.order == right;
    // Arranged, the cord pulled and the show 80 ticks on.
    const auto playToMidShow = [&](mgtest::MiniGameHost& room) {
      SetUp();
      const mgtest::MiniGameFixture f = mgtest::TheatreFixture();
      room.Install(f);
      ASSERT_TRUE(room.Enter(f.name));
      room.Tick();
      for (int i = 0; i < kCount; ++i) {
        const ScenePoint from = room.Find(FormatString("character%d", i))->GetWorldOrigin();
        const ScenePoint to = room.Find(FormatString("post%d", c.order[i]))->GetWorldOrigin();
        room.Click(from.mX, from.mY);
        room.MouseMove(to.mX, to.mY);
        room.Click(to.mX, to.mY);
      }
      room.Click(mgtest::MiniGameHost::CentreOf(*room.Find("shnur_klick")).mX,
                 mgtest::MiniGameHost::CentreOf(*room.Find("shnur_klick")).mY);
      room.Tick(80);
      ASSERT_TRUE(dynamic_cast<TheatreMiniGame*>(room.Game())->IsShowRunning());
      ASSERT_EQ(room.Find("cover_door")->IsEffectivelyVisible(), !isRight);
    };
    std::vector<Look> stayedLooks;
    {
      mgtest::MiniGameHost stayed;
      playToMidShow(stayed);
      for (int k = 0; k < kLooks; ++k) {
        stayed.Tick(k == 0 ? 1 : 100);
        stayedLooks.push_back(look(stayed));
      }
    }
    mgtest::MiniGameHost back;
    playToMidShow(back);
    ASSERT_TRUE((back.*c.away)());
    const auto* g = dynamic_cast<TheatreMiniGame*>(back.Game());
    ASSERT_NE(g, nullptr);
    back.Tick();
    EXPECT_EQ(back.Find("cover_door")->IsEffectivelyVisible(), !isRight) << "the cover over the door";
    EXPECT_TRUE(g->IsShowRunning());
    for (int k = 0; k < kLooks; ++k) {
      if (k > 0) back.Tick(100);
      const Look l = look(back);
      for (size_t n = 0; n < l.at.size(); ++n) {
        EXPECT_NEAR(l.at[n].mX, stayedLooks[k].at[n].mX, 0.05) << "piece " << n << ", look " << k;
        EXPECT_NEAR(l.at[n].mY, stayedLooks[k].at[n].mY, 0.05) << "piece " << n << ", look " << k;
      }
      EXPECT_EQ(l.cover, stayedLooks[k].cover) << "look " << k;
    }
    ASSERT_TRUE(back.RunUntil([&] { return !g->IsShowRunning(); }, 3000));
    if (isRight) {
      EXPECT_TRUE(back.RunUntil([&] { return back.Status() == kMiniGameWon; }, 300));
      EXPECT_TRUE(back.Find("cover_door")->IsEffectivelyVisible());
      EXPECT_EQ(back.CountSound("once WINMINIGAME"), 1);
    } else {
      EXPECT_EQ(back.Status(), kMiniGameActive);
      for (int i = 0; i < kCount; ++i) {
        EXPECT_NEAR(Pos(back.Find(FormatString("character%d", i))).mX, 200 + 100 * c.order[i], 0.01) << i;
        EXPECT_NEAR(Pos(back.Find(FormatString("post%d", i))).mX, 200 + 100 * i, 0.01) << i;
        EXPECT_EQ(g->GetOccupant(c.order[i]), i + 1) << i;
      }
    }
  }
}

// A saved show whose walk cannot be read leaves the characters where they
// were saved, the show not running: they can be put on the posts again and
// the game won by play.
TEST_F(TheatreTest, ADamagedSavedShowLeavesAnArrangementToPlayOn) {
  EnterActive(mgtest::TheatreFixture());
  const int order[kCount] = {0, 1, 2, 3, 4, 5, 6};
  Arrange(order);
  PullCord();
  host.Tick(80);
  game->GameSavingTree();
  Character(2)->SetProperty("_iWaypoint", "99");
  ASSERT_TRUE(host.ReEnterWithValuesAsSet());
  Bind();
  host.Tick();
  EXPECT_FALSE(game->IsShowRunning());
  std::string why;
  EXPECT_TRUE(mgtest::SolveTheatre(host, &why)) << why;
}

TEST_F(TheatreTest, SavedPositionThatIsNoFiniteNumberLeavesTheCharacterWhereTheSceneHasIt) {
  const struct {
    const char* name;
    const char* x;
    const char* y;
    bool restored;
  } cases[] = {{"readable", "250.5", "320", true}, {"x nan", "nan", "320", false},  {"y inf", "250.5", "inf", false},
               {"x missing", nullptr, "320", false}, {"no number", "25o", "320", false}};
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    const mgtest::MiniGameFixture f = mgtest::TheatreFixture();
    fresh.Install(f);
    ASSERT_TRUE(fresh.Enter(f.name));
    SceneObject* character = fresh.Find("character3");
    if (c.x != nullptr) character->SetProperty("_fPosX", c.x);
    character->SetProperty("_fPosY", c.y);
    fresh.Game()->SetProperty("_iMaxLayer", "junk");
    ASSERT_TRUE(fresh.ReEnterWithValuesAsSet());
    const ScenePoint at = fresh.Find("character3")->mCombinedTransform.mPosition;
    EXPECT_TRUE(std::isfinite(at.mX) && std::isfinite(at.mY)) << c.name;
    EXPECT_EQ(at.mX == 250.5f && at.mY == 320.0f, c.restored) << c.name;
    if (!c.restored) {
      EXPECT_FLOAT_EQ(at.mX, 500) << c.name;
    }
    auto* g = dynamic_cast<TheatreMiniGame*>(fresh.Game());
    EXPECT_EQ(g->GetMaxLayer(), 1) << c.name;
    std::string why;
    EXPECT_TRUE(mgtest::SolveTheatre(fresh, &why)) << c.name << ": " << why;
  }
}

// The demo's room drawn whole, as the screen shows it.
std::unique_ptr<MemoryImage> DrawRoom(mgtest::MiniGameHost& host) {
  std::unique_ptr<MemoryImage> frame = mgtest::MiniGameHost::SquareImage(1024, 768, 0xFF000000u);
  Graphics g(frame.get());
  host.Root()->DrawTree(g);
  return frame;
}

// After the right show (played or skipped) the puppets stand at the path's
// end behind the door's cover: the room looks the same without them.
TEST(TheatreRoom, AfterTheShowNoPuppetIsSeen) {
  for (const bool skipped : {false, true}) {
    SCOPED_TRACE(skipped ? "skipped" : "played");
    ResetMiniGameRunValues();
    mgtest::MiniGameHost host(std::filesystem::path(SILVA_SOURCE_DIR) / "demo");
    // Screen points are the scene's own (the host made the application).
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
    ASSERT_TRUE(host.Enter("mg_theatre"));
    host.Tick();
    if (skipped) {
      host.PressButton("btn_skip");
    } else {
      std::string why;
      ASSERT_TRUE(mgtest::SolveTheatre(host, &why)) << why;
    }
    ASSERT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 3000));
    host.Tick(100);  // the cover's fade has ended
    const std::unique_ptr<MemoryImage> shown = DrawRoom(host);
    for (int i = 0; i < kCount; ++i) {
      host.Find(FormatString("character%d", i))->SetVisible(false);
      host.Find(FormatString("post%d", i))->SetVisible(false);
    }
    const std::unique_ptr<MemoryImage> without = DrawRoom(host);
    int seen = 0;
    for (int32_t k = 0; k < 1024 * 768; ++k) seen += shown->GetBits()[k] != without->GetBits()[k];
    EXPECT_EQ(seen, 0) << "pixels of puppets or posts still in sight";
  }
}

// A wrong show ends with every puppet and post on the very place it set
// out from, and the right show after it is won: every pair of puppets
// swapped, the room left (saved, a new host, restored) during the wrong
// show, between the shows, both or neither. The demo's own legs matter:
// the red puppet's way home from the path's first point to the two-dot
// post is 147.05 px, 0.05 px more than 49 steps.
TEST(TheatreRoomShows, ARightShowAfterAnyWrongOneIsWon) {
  const struct {
    const char* name;
    bool during;
    bool between;
  } leaves[] = {{"stayed", false, false},
                {"left during the wrong show", true, false},
                {"left between the shows", false, true},
                {"left during the wrong show and between the shows", true, true}};
  for (int a = 0; a < kCount; ++a) {
    for (int b = a + 1; b < kCount; ++b) {
      for (const auto& leave : leaves) {
        SCOPED_TRACE(FormatString("puppets %d and %d swapped, %s", a, b, leave.name));
        ResetMiniGameRunValues();
        mgtest::MiniGameHost host(std::filesystem::path(SILVA_SOURCE_DIR) / "demo");
        gApp->mWidth = 1024;
        gApp->mHeight = 768;
        ASSERT_TRUE(host.Enter("mg_theatre"));
        host.Tick();
        const auto theatre = [&] { return dynamic_cast<TheatreMiniGame*>(host.Game()); };
        const auto at = [&](const char* kind, int i) {
          return host.Find(FormatString(kind, i))->mCombinedTransform.mPosition;
        };
        // Puppet i's post in the wrong show.
        const auto postOf = [&](int i) { return i == a ? b : i == b ? a : i; };
        std::vector<ScenePoint> posts;
        for (int k = 0; k < kCount; ++k) posts.push_back(at("post%d", k));
        for (int i = 0; i < kCount; ++i) {
          const int post = postOf(i);
          const ScenePoint from = host.Find(FormatString("character%d", i))->GetWorldOrigin();
          const ScenePoint to = host.Find(FormatString("post%d", post))->GetWorldOrigin();
          host.Click(from.mX, from.mY);
          host.MouseMove(to.mX, to.mY);
          host.Click(to.mX, to.mY);
          ASSERT_EQ(theatre()->GetOccupant(post), i + 1) << "character " << i;
        }
        const ScenePoint cord = mgtest::MiniGameHost::CentreOf(*host.Find("shnur_klick"));
        host.Click(cord.mX, cord.mY);
        ASSERT_TRUE(theatre()->IsShowRunning());
        ASSERT_FALSE(theatre()->IsCorrect());
        if (leave.during) {
          host.Tick(80);
          ASSERT_TRUE(host.SaveAndReload());
          ASSERT_TRUE(theatre()->IsShowRunning());
        }
        ASSERT_TRUE(host.RunUntil([&] { return !theatre()->IsShowRunning(); }, 3000));
        for (int i = 0; i < kCount; ++i) {
          EXPECT_NEAR(at("character%d", i).Distance(posts[postOf(i)]), 0.0f, 0.001f) << "character " << i;
          EXPECT_NEAR(at("post%d", i).Distance(posts[i]), 0.0f, 0.001f) << "post " << i;
        }
        if (leave.between) {
          ASSERT_TRUE(host.SaveAndReload());
        }
        std::string why;
        EXPECT_TRUE(mgtest::SolveTheatre(host, &why)) << why;
      }
    }
  }
}

}  // namespace
}  // namespace Orvo
