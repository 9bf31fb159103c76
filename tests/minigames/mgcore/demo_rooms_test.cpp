// Every room of the bundled demo's mini-game hub, played to a win: behind
// each door of the hub lies a location with a game, its pictures found, and
// the game's solver wins it through the mouse (the effect scenes and the
// credits, never won, are only entered). Every room has a way back, and the
// hall a door to the hub. A room skipped and left at once by its way back,
// through the game screen, counts in the gallery straight away: its door
// shows the seal and the gate's count grows. What a game lays out when it
// starts (the photos it puts on the table) lies clear of the skip button.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/screen/Game.h"
#include "scene/model/SceneGeometry.h"
#include "scene/model/SceneObject.h"
#include "scene/state/SceneStateManager.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "tests/minigames/harness/MiniGameHost.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(SILVA_SOURCE_DIR) / "demo";

// The rooms behind the hub's doors ("to_<location>"), the hall's excepted.
std::vector<std::string> RoomLocations() {
  mgtest::MiniGameHost host(kDemo);
  if (!host.Enter("mg_hub")) return {};
  return mgtest::RoomsBehindTheHubsDoors(host.Root());
}

// The effect scenes and the credits (96..100) are never won: no solver.
bool IsNeverWon(int32_t typeId) { return typeId >= 96 && typeId <= 100; }

// Every sprite with a texture name found its picture.
void ExpectPicturesFound(SceneObject* object, const std::string& room) {
  if (auto* sprite = dynamic_cast<SceneSprite*>(object)) {
    if (!sprite->mTextureName.empty()) {
      EXPECT_NE(sprite->mImage, nullptr) << room << ": " << object->mId << " " << sprite->mTextureName;
    }
  }
  for (SceneObject* c = object->FirstChild(); c != nullptr; c = c->NextSibling()) ExpectPicturesFound(c, room);
}

TEST(DemoRooms, EveryRoomIsWonByItsSolver) {
  const std::vector<std::string> rooms = RoomLocations();
  ASSERT_GE(rooms.size(), 2u);
  for (const std::string& room : rooms) {
    mgtest::MiniGameHost host(kDemo);
    ASSERT_TRUE(host.Enter(room)) << room;
    ExpectPicturesFound(host.Root(), room);
    ASSERT_NE(host.Find("to_mg_hub"), nullptr) << room << " has no way back";
    SceneBaseGame* game = host.Game();
    ASSERT_NE(game, nullptr) << room;
    if (IsNeverWon(game->mTypeId)) continue;
    const mgtest::MiniGameSolver solve = mgtest::FindSolver(game->mTypeId);
    ASSERT_NE(solve, nullptr) << room << ": no solver for type " << game->mTypeId;
    std::string why;
    EXPECT_TRUE(solve(host, &why)) << room << ": " << why;
    EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 2000)) << room;
    EXPECT_EQ(host.CountSound("once WINMINIGAME"), 1) << room;
  }
}

int32_t IntVar(mgtest::MiniGameHost& host, const std::string& name) {
  int32_t value = 0;
  host.State().GetIntVar(name, &value);
  return value;
}

TEST(DemoRooms, EveryRoomSkippedAndLeftAtOnceShowsItsSealInTheGallery) {
  const std::vector<std::string> rooms = RoomLocations();
  ASSERT_GE(rooms.size(), 2u);
  int32_t counted = 0;
  for (const std::string& room : rooms) {
    SCOPED_TRACE(room);
    mgtest::MiniGameHost host(kDemo);
    host.UseGameScreen();
    ASSERT_TRUE(host.Enter(room));
    SceneBaseGame* game = host.Game();
    ASSERT_NE(game, nullptr);
    if (IsNeverWon(game->mTypeId)) continue;
    ASSERT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameActive; }, 100));
    host.PressButton("btn_skip");
    ASSERT_EQ(host.Status(), kMiniGameWon);
    // At once the way back's location change through the game screen: the
    // fade, the room stored at its dark point, the gallery loaded.
    ASSERT_TRUE(host.Enter("mg_hub"));
    EXPECT_EQ(IntVar(host, "story_won_" + room), 1);
    EXPECT_EQ(IntVar(host, "story_hub_won"), 1) << "the gate's count";
    const SceneObject* seal = host.Find("solved_" + room);
    ASSERT_NE(seal, nullptr);
    EXPECT_TRUE(seal->IsEffectivelyVisible()) << "no seal on the room's door";
    ++counted;
  }
  EXPECT_GE(counted, 30);
}

// A piece of the game as a player meets it: shown, drawn, neither the
// playing field nor a frame over the whole board (sizes in scene pixels,
// which the window shows at `scale`).
bool IsPieceShown(SceneObject& piece, const SceneBaseGame& game, float scale) {
  if (&piece == &game || !piece.IsEffectivelyVisible() || GetProperty(piece, "_VklBack") == "1") return false;
  if (piece.mId == game.mId + "_btnQuestion" || piece.mId == game.mId + "_question_btn") return false;
  const SceneQuad quad = piece.GetWorldQuad();
  const float w = std::fabs(quad.mCorners[2].mX - quad.mCorners[0].mX) / scale;
  const float h = std::fabs(quad.mCorners[2].mY - quad.mCorners[0].mY) / scale;
  return w >= 4.0f && h >= 4.0f && w * h <= 300.0f * 300.0f;
}

void ForEachBelow(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
  for (SceneObject* c = object.FirstChild(); c != nullptr; c = c->NextSibling()) {
    visit(*c);
    ForEachBelow(*c, visit);
  }
}

// The skip button rises over the room once the game has run a while; a
// piece under it would take no click. The scene files' own pieces are
// checked where they stand in the file (playthrough's room rules); these
// are the pieces as the game has laid them out once it started, from
// other seeds too.
TEST(DemoRooms, NoPieceLaidOutAtTheStartLiesUnderTheSkipButton) {
  const std::vector<std::string> rooms = RoomLocations();
  ASSERT_GE(rooms.size(), 2u);
  for (const MiniGameSeeds seeds : {MiniGameSeeds{11, 22, 33}, MiniGameSeeds{4242, 5353, 6464}}) {
    for (const std::string& room : rooms) {
      SCOPED_TRACE(room);
      mgtest::MiniGameHost host(kDemo);
      host.SetSeeds(seeds);
      host.UseGameScreen();
      ASSERT_TRUE(host.Enter(room));
      SceneBaseGame* game = host.Game();
      ASSERT_NE(game, nullptr);
      if (IsNeverWon(game->mTypeId)) continue;
      ASSERT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameActive; }, 100));
      host.Tick(100);
      SceneObject* skip = host.GameScreen()->FindObject("btn_skip");
      ASSERT_NE(skip, nullptr);
      const SceneQuad button = skip->GetWorldQuad();
      const SceneQuad local = skip->GetLocalQuad();
      const float scale = (button.mCorners[1].mX - button.mCorners[0].mX) / (local.mCorners[1].mX - local.mCorners[0].mX);
      ForEachBelow(*game, [&](SceneObject& piece) {
        if (!IsPieceShown(piece, *game, scale)) return;
        const SceneQuad quad = piece.GetWorldQuad();
        EXPECT_FALSE(QuadsOverlap(button, quad))
            << piece.mId << " (" << quad.mCorners[0].mX << "," << quad.mCorners[0].mY << ")-(" << quad.mCorners[2].mX
            << "," << quad.mCorners[2].mY << ") lies under the skip button (" << button.mCorners[0].mX << ","
            << button.mCorners[0].mY << ")-(" << button.mCorners[2].mX << "," << button.mCorners[2].mY << ")";
      });
    }
  }
}

TEST(DemoRooms, HubHasADoorToEveryRoomAndTheHallOneToTheHub) {
  mgtest::MiniGameHost host(kDemo);
  ASSERT_TRUE(host.Enter("mg_hub"));
  ExpectPicturesFound(host.Root(), "mg_hub");
  EXPECT_NE(host.Find("to_intro_hall"), nullptr);
  EXPECT_NE(host.Find("to_mg_angel"), nullptr);
  EXPECT_NE(host.Find("to_mg_flowers"), nullptr);
  ASSERT_TRUE(host.Enter("intro_hall"));
  ExpectPicturesFound(host.Root(), "intro_hall");
  EXPECT_NE(host.Find("to_mg_hub"), nullptr);
}

}  // namespace
}  // namespace Orvo
