// Every game of a demo room keeps the player's progress when the location
// is left at any moment. The room's solver plays until a chosen moment
// (after one of the first inputs, in the middle of a press, while a piece
// moves), the location is left as the game screen leaves it (the state
// stored without SaveState) or saved to a progress file and read back, and
// a fresh solver must then win from what came back, by play. A skip at
// those moments, left at once, comes back finished and looking as solved as
// a skip that stayed.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

void ExpectWonByPlayAfter(Away away) {
  ASSERT_FALSE(WinnableRooms().empty());
  for (const Room& room : WinnableRooms()) {
    int32_t stopped = 0;
    for (const mgtest::StopPoint& stop : kStops) {
      SCOPED_TRACE(room.location + ", " + stop.name);
      mgtest::MiniGameHost host(kDemo);
      if (!PlayUntil(host, room, stop)) continue;
      ++stopped;
      if (!GoAwayAndBack(host, away) || host.Status() != kMiniGameActive) {
        ADD_FAILURE() << "the room came back without its active game";
        continue;
      }
      std::string why;
      EXPECT_TRUE(mgtest::FindSolver(room.typeId)(host, &why)) << why;
      EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 3000));
      // Won by play: the one win, no skip.
      EXPECT_EQ(host.CountSound("once WINMINIGAME"), 1);
    }
    // A game won before any of the moments would test nothing.
    EXPECT_GT(stopped, 0) << room.location << " was never left in the middle";
  }
}

TEST(LeaveAnywhere, LeftAndEnteredAgainTheGameIsWonByPlay) { ExpectWonByPlayAfter(Away::kLeave); }

TEST(LeaveAnywhere, SavedAndLoadedTheGameIsWonByPlay) { ExpectWonByPlayAfter(Away::kSaveAndReload); }

// ---- How a finished board looks ----

// Visible as far as the game is concerned: the object and its parents below
// the game shown (the game itself fades out when it closes).
bool ShownInGame(const SceneObject& object, const SceneObject& game) {
  for (const SceneObject* o = &object; o != nullptr && o != &game; o = o->mParent)
    if (!o->mBaseTransform.mVisible) return false;
  return true;
}

std::string Rounded(float v) {
  std::ostringstream out;
  out << std::lround(v);
  return out.str();
}

// Every object under the game: shown or not, and for a shown one at rest,
// where it stands, how it is turned and its picture.
void Describe(const SceneObject& object, const SceneObject& game, std::map<std::string, std::string>* look) {
  for (SceneObject* c = object.FirstChild(); c != nullptr; c = c->NextSibling()) {
    std::string line = ShownInGame(*c, game) ? "shown" : "hidden";
    if (line == "shown" && !c->mPlayer.IsRunning()) {
      const SceneTransform& t = c->mCombinedTransform;
      const float turns = std::remainder(t.mAngle, 6.2831855f);
      line += " at " + Rounded(t.mPosition.mX) + "," + Rounded(t.mPosition.mY) + " angle " + Rounded(turns * 100.0f);
      if (const auto* sprite = dynamic_cast<const SceneSprite*>(c)) line += " " + sprite->mTextureName;
    }
    (*look)[c->mId] = line;
    Describe(*c, game, look);
  }
}

std::map<std::string, std::string> FinishedLook(mgtest::MiniGameHost& host) {
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 5000));
  host.Tick(300);
  std::map<std::string, std::string> look;
  if (SceneBaseGame* game = host.Game()) Describe(*game, *game, &look);
  return look;
}

TEST(LeaveAnywhere, SkippedAndLeftTheGameComesBackSolved) {
  for (const Room& room : WinnableRooms()) {
    for (const mgtest::StopPoint& stop : kStops) {
      SCOPED_TRACE(room.location + ", " + stop.name);
      // The same skip at the same moment, once staying and once leaving.
      mgtest::MiniGameHost stayed(kDemo);
      if (!PlayUntil(stayed, room, stop)) continue;
      stayed.PressButton("btn_skip");
      if (stayed.Status() != kMiniGameWon) {
        ADD_FAILURE() << "the skip button did not win";
        continue;
      }
      const std::map<std::string, std::string> solved = FinishedLook(stayed);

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
      const std::map<std::string, std::string> back = FinishedLook(left);
      for (const auto& [id, line] : solved) {
        const auto found = back.find(id);
        EXPECT_TRUE(found != back.end() && found->second == line)
            << id << ": solved " << line << ", after leaving " << (found != back.end() ? found->second : "missing");
      }
    }
  }
}

}  // namespace
}  // namespace Orvo
