// Every game of a demo room keeps the player's progress when the location
// is left at any moment. The room's solver plays until a chosen moment
// (after one of the first inputs, in the middle of a press, while a piece
// moves), the location is left as the game screen leaves it (the state
// stored without SaveState) or saved to a progress file and read back, and
// a fresh solver must then win from what came back, by play. A skip at
// those moments, left at once, comes back finished and looking as solved as
// a skip that stayed.

// Test each case alone
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scene/factory/SceneTypeIds.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "tests/minigames/harness/MiniGameHost.h"
#include "tests/minigames/harness/Solvers.h"
#include "tests/minigames/harness/StoppingPlayer.h"

namespace Orvo {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(SILVA_SOURCE_DIR) / "demo";
constexpr MiniGameSeeds kSeeds{11, 22, 33};

struct Room {
  std::string location;
  int32_t typeId = 0;
};

// The rooms behind the hub's doors whose game is won (the effect scenes and
// the credits, 96..100, never are).
const std::vector<Room>& WinnableRooms() {
  static const std::vector<Room> rooms = [] {
    std::vector<Room> found;
    mgtest::MiniGameHost hub(kDemo);
    if (!hub.Enter("mg_hub")) return found;
    std::vector<std::string> doors;
    for (SceneObject* c = hub.Root()->FirstChild(); c != nullptr; c = c->NextSibling())
      if (c->mId.starts_with("to_") && c->mId != "to_intro_hall") doors.push_back(c->mId.substr(3));
    for (const std::string& location : doors) {
      mgtest::MiniGameHost host(kDemo);
      if (!host.Enter(location) || host.Game() == nullptr) continue;
      const int32_t type = host.Game()->mTypeId;
      if (type < kTypeGameDebris) found.push_back({location, type});
    }
    return found;
  }();
  return rooms;
}

const std::vector<mgtest::StopPoint> kStops = {
    {"after the first input", 1, 0, false},
    {"after the second input", 2, 0, false},
    {"after the third input", 3, 0, false},
    {"5 ticks after the first input", 1, 5, false},
    {"15 ticks after the second input", 2, 15, false},
    {"during the first press", 0, 0, true},
    {"during the third press", 2, 0, true},
};

enum class Away { kLeave, kSaveAndReload };

bool IsWonOrFinished(MiniGameStatus status) { return status == kMiniGameWon || status == kMiniGameFinished; }

// Plays the room with its solver until the stop; false when the solver
// ended first (the game won, or the stop never came).
bool PlayUntil(mgtest::MiniGameHost& host, const Room& room, const mgtest::StopPoint& stop) {
  host.SetSeeds(kSeeds);
  if (!host.Enter(room.location)) {
    ADD_FAILURE() << room.location << " does not load";
    return false;
  }
  mgtest::StoppingPlayer player(host, stop);
  std::string why;
  try {
    mgtest::FindSolver(room.typeId)(player, &why);
  } catch (const mgtest::SolverStopped&) {
  }
  return player.Stopped() && host.Status() == kMiniGameActive;
}

bool GoAwayAndBack(mgtest::MiniGameHost& host, Away away) {
  return away == Away::kLeave ? host.ReEnter() : host.SaveAndReload();
}

// One moment over every room; a test per moment keeps each test short.
class LeaveAnywhere : public ::testing::TestWithParam<size_t> {
 protected:
  const mgtest::StopPoint& Stop() const { return kStops[GetParam()]; }
};

void ExpectWonByPlayAfter(const mgtest::StopPoint& stop, Away away) {
  ASSERT_FALSE(WinnableRooms().empty());
  for (const Room& room : WinnableRooms()) {
    {
      SCOPED_TRACE(room.location + ", " + stop.name);
      mgtest::MiniGameHost host(kDemo);
      if (!PlayUntil(host, room, stop)) continue;
      // The bag reads no saved status: it comes back idle and activates on
      // its first update.
      const bool back = GoAwayAndBack(host, away);
      if (back && room.typeId == kTypeGameBag) host.Tick();
      if (!back || host.Status() != kMiniGameActive) {
        ADD_FAILURE() << "the room came back without its active game";
        continue;
      }
      std::string why;
      EXPECT_TRUE(mgtest::FindSolver(room.typeId)(host, &why)) << why;
      EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 3000));
      // Won by play: the one win, no skip.
      EXPECT_EQ(host.CountSound("once WINMINIGAME"), 1);
    }
  }
}

TEST_P(LeaveAnywhere, LeftAndEnteredAgainTheGameIsWonByPlay) { ExpectWonByPlayAfter(Stop(), Away::kLeave); }

TEST_P(LeaveAnywhere, SavedAndLoadedTheGameIsWonByPlay) { ExpectWonByPlayAfter(Stop(), Away::kSaveAndReload); }

// A game won before the first moment would test nothing.
TEST(LeaveAnywhereRooms, EveryRoomIsLeftInTheMiddleAtSomeMoment) {
  for (const Room& room : WinnableRooms()) {
    bool stopped = false;
    for (size_t i = 0; i < 3 && !stopped; ++i) {
      mgtest::MiniGameHost host(kDemo);
      stopped = PlayUntil(host, room, kStops[i]);
    }
    EXPECT_TRUE(stopped) << room.location << " was never left in the middle";
  }
}

// ---- How a finished board looks ----

// One object under the game as the player sees it once everything settled.
struct ObjectLook {
  bool shown = false;
  bool atRest = false;  // its own animation is not playing
  ScenePoint at;
  float angle = 0.0f;
  std::string texture;
};

// Visible as far as the game is concerned: the object and its parents below
// the game shown (the game itself fades out when it closes).
bool ShownInGame(const SceneObject& object, const SceneObject& game) {
  for (const SceneObject* o = &object; o != nullptr && o != &game; o = o->mParent)
    if (!o->mBaseTransform.mVisible) return false;
  return true;
}

// Every object the scene file made under the game (pieces made at run time
// come and go with the play).
void Describe(const SceneObject& object, const SceneObject& game, std::map<std::string, ObjectLook>* look) {
  for (SceneObject* c = object.FirstChild(); c != nullptr; c = c->NextSibling()) {
    if (c->mCreatedAtRunTime) continue;
    ObjectLook& l = (*look)[c->mId];
    l.shown = ShownInGame(*c, game);
    l.atRest = !c->mPlayer.IsRunning();
    l.at = c->mCombinedTransform.mPosition;
    l.angle = c->mCombinedTransform.mAngle;
    if (const auto* sprite = dynamic_cast<const SceneSprite*>(c)) l.texture = sprite->mTextureName;
    Describe(*c, game, look);
  }
}

// Equal as the eye sees it: a few pixels and a small turn apart at most.
std::string LookDifference(const ObjectLook& a, const ObjectLook& b) {
  if (a.shown != b.shown) return a.shown ? "shown, after leaving hidden" : "hidden, after leaving shown";
  // Nothing drawn (a click zone, a group): where it stands shows nothing.
  if (!a.shown || !a.atRest || !b.atRest || a.texture.empty()) return std::string();
  std::ostringstream out;
  if (std::fabs(a.at.mX - b.at.mX) > 4.0f || std::fabs(a.at.mY - b.at.mY) > 4.0f)
    out << "at " << a.at.mX << "," << a.at.mY << ", after leaving at " << b.at.mX << "," << b.at.mY << " ";
  if (std::fabs(std::remainder(a.angle - b.angle, 6.2831855f)) > 0.05f)
    out << "turned " << a.angle << ", after leaving " << b.angle << " ";
  if (a.texture != b.texture) out << "showing " << a.texture << ", after leaving " << b.texture;
  return out.str();
}

std::map<std::string, ObjectLook> FinishedLook(mgtest::MiniGameHost& host) {
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 5000));
  host.Tick(300);
  std::map<std::string, ObjectLook> look;
  if (SceneBaseGame* game = host.Game()) Describe(*game, *game, &look);
  return look;
}

// Still open: games that do not yet bring back the solved board after a
// skip and a visit elsewhere, because their restore does not show the
// solved state of a won or finished game (their pieces come back where the
// last move left them, or hidden). The bag reads no saved status at all
// (its own rule) and comes back active; the cash desk, domino and
// man-collect skips play out over time and are lost when left before they
// end. Each row leaves this list when its game is mended.
const std::set<int32_t> kOpenAfterSkip = {
    kTypeGameFlowers, kTypeGameAnimals,      kTypeGameBag,        kTypeGameCashDesk,  kTypeGameKlaxon,
    kTypeGamePinBall, kTypeGameScales,       kTypeGamePoisons,    kTypeGameSpices,    kTypeGamePicture,
    kTypeGameClock,   kTypeGameCirclePuzzle, kTypeGameCircles,    kTypeGameManCollect, kTypeGameDomino,
    kTypeGameMusic,   kTypeGameSafe,         kTypeGameSeed,       kTypeGameSequence,  kTypeGamePuzzle,
    kTypeGameMask,    kTypeGamePutTheRightPlace, kTypeGamePuzzle2, kTypeGameSpider,   kTypeGameSequence2,
    kTypeGameTheatre,
};

TEST_P(LeaveAnywhere, SkippedAndLeftTheGameComesBackSolved) {
  ASSERT_FALSE(WinnableRooms().empty());
  const mgtest::StopPoint& stop = Stop();
  for (const Room& room : WinnableRooms()) {
    if (kOpenAfterSkip.contains(room.typeId)) continue;
    {
      SCOPED_TRACE(room.location + ", " + stop.name);
      // The same skip at the same moment, once staying and once leaving.
      mgtest::MiniGameHost stayed(kDemo);
      if (!PlayUntil(stayed, room, stop)) continue;
      stayed.PressButton("btn_skip");
      if (stayed.Status() != kMiniGameWon) {
        ADD_FAILURE() << "the skip button did not win";
        continue;
      }
      const std::map<std::string, ObjectLook> solved = FinishedLook(stayed);

      mgtest::MiniGameHost left(kDemo);
      if (!PlayUntil(left, room, stop)) {
        ADD_FAILURE() << "the same play did not stop at the same moment";
        continue;
      }
      left.PressButton("btn_skip");
      if (!left.ReEnter()) {
        ADD_FAILURE() << "the room does not load again";
        continue;
      }
      EXPECT_TRUE(IsWonOrFinished(left.Status()));
      const std::map<std::string, ObjectLook> back = FinishedLook(left);
      for (const auto& [id, look] : solved) {
        const auto found = back.find(id);
        const std::string difference = found == back.end() ? "missing after leaving" : LookDifference(look, found->second);
        EXPECT_EQ(difference, "") << id;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, LeaveAnywhere, ::testing::Range<size_t>(0, kStops.size()));

}  // namespace
}  // namespace Orvo
