// Every room of the bundled demo's mini-game hub, played to a win: each
// data/mg_*.xml but the hub itself is a location with one game, its
// pictures found, and the game's solver wins it through the mouse. The hub
// has a door to every room, every room a way back, and the hall a door to
// the hub.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "scene/model/SceneObject.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "tests/minigames/harness/MiniGameHost.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(SILVA_SOURCE_DIR) / "demo";

std::vector<std::string> RoomLocations() {
  std::vector<std::string> rooms;
  for (const auto& entry : std::filesystem::directory_iterator(kDemo / "data")) {
    const std::string name = entry.path().stem().string();
    if (name.starts_with("mg_") && name != "mg_hub" && entry.path().extension() == ".xml") rooms.push_back(name);
  }
  std::sort(rooms.begin(), rooms.end());
  return rooms;
}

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
    const mgtest::MiniGameSolver solve = mgtest::FindSolver(game->mTypeId);
    ASSERT_NE(solve, nullptr) << room << ": no solver for type " << game->mTypeId;
    std::string why;
    EXPECT_TRUE(solve(host, &why)) << room << ": " << why;
    EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 2000)) << room;
    EXPECT_EQ(host.CountSound("once WINMINIGAME"), 1) << room;
  }
}

TEST(DemoRooms, HubHasADoorToEveryRoomAndTheHallOneToTheHub) {
  mgtest::MiniGameHost host(kDemo);
  ASSERT_TRUE(host.Enter("mg_hub"));
  ExpectPicturesFound(host.Root(), "mg_hub");
  EXPECT_NE(host.Find("to_intro_hall"), nullptr);
  for (const std::string& room : RoomLocations()) EXPECT_NE(host.Find("to_" + room), nullptr) << room;
  ASSERT_TRUE(host.Enter("intro_hall"));
  ExpectPicturesFound(host.Root(), "intro_hall");
  EXPECT_NE(host.Find("to_mg_hub"), nullptr);
}

}  // namespace
}  // namespace Orvo
