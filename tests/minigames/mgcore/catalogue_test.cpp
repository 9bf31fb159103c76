// The catalogue of the mini-games: every "game_type" of the table makes its
// own class with its row's type id once RegisterMiniGames has run; a name
// that differs in case, or no name of the table, makes the plain base (55).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "minigames/RegisterMiniGames.h"
#include "minigames/carry/DominoMiniGame.h"
#include "minigames/carry/GunPuzzleMiniGame.h"
#include "minigames/carry/MedallionMiniGame.h"
#include "minigames/carry/PhotoPuzzleMiniGame.h"
#include "minigames/boards/CollapseMiniGame.h"
#include "minigames/boards/Puzzle2MiniGame.h"
#include "minigames/boards/PutTheRightPlaceMiniGame.h"
#include "minigames/boards/SpiderMiniGame.h"
#include "minigames/credits/CreditsMiniGame.h"
#include "minigames/effects/DebrisMiniGame.h"
#include "minigames/effects/DustMiniGame.h"
#include "minigames/effects/FeatherMiniGame.h"
#include "minigames/effects/SplashMiniGame.h"
#include "minigames/memory/FlowersMiniGame.h"
#include "minigames/memory/PoisonsMiniGame.h"
#include "minigames/memory/SpicesMiniGame.h"
#include "minigames/memory/MusicMiniGame.h"
#include "minigames/memory/RiddlesMiniGame.h"
#include "minigames/memory/SafeMiniGame.h"
#include "minigames/fitting/ChapletMiniGame.h"
#include "minigames/fitting/MaskMiniGame.h"
#include "minigames/fitting/PuzzleMiniGame.h"
#include "minigames/fitting/SkullMiniGame.h"
#include "minigames/forces/AngelMiniGame.h"
#include "minigames/reels/AnimalsMiniGame.h"
#include "minigames/reels/BagMiniGame.h"
#include "minigames/reels/CashDeskMiniGame.h"
#include "minigames/reels/EarthMiniGame.h"
#include "minigames/routes/CherryMoveMiniGame.h"
#include "minigames/routes/ManCollectMiniGame.h"
#include "minigames/routes/TubesMiniGame.h"
#include "minigames/carry/SeedMiniGame.h"
#include "minigames/routes/WiresMiniGame.h"
#include "minigames/tracks/Sequence2MiniGame.h"
#include "minigames/tracks/SequenceMiniGame.h"
#include "minigames/tracks/StringMiniGame.h"
#include "minigames/tracks/TheatreMiniGame.h"
#include "minigames/forces/KlaxonMiniGame.h"
#include "minigames/forces/PinBallMiniGame.h"
#include "minigames/forces/ScalesMiniGame.h"
#include "minigames/reels/RollersMiniGame.h"
#include "minigames/turning/CirclePuzzleMiniGame.h"
#include "minigames/turning/CirclesMiniGame.h"
#include "minigames/turning/ClockMiniGame.h"
#include "minigames/turning/PictureMiniGame.h"
#include "scene/factory/ObjectFactory.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/SceneObjectMakers.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {
namespace {

template <typename T>
bool MadeAs(const SceneObject* object) {
  return dynamic_cast<const T*>(object) != nullptr;
}

struct CatalogueRow {
  const char* gameType;
  int32_t typeId;
  bool (*isItsClass)(const SceneObject*);
};

// The whole table, each game's row naming its class.
constexpr CatalogueRow kCatalogue[] = {
    {"game_medallion", 56, &MadeAs<MedallionMiniGame>},
    {"game_spider", 57, &MadeAs<SpiderMiniGame>},
    {"game_animals", 58, &MadeAs<AnimalsMiniGame>},
    {"game_music", 59, &MadeAs<MusicMiniGame>},
    {"game_domino", 60, &MadeAs<DominoMiniGame>},
    {"game_wires", 61, &MadeAs<WiresMiniGame>},
    {"game_clock", 62, &MadeAs<ClockMiniGame>},
    {"game_picture", 63, &MadeAs<PictureMiniGame>},
    {"game_puzzle", 64, &MadeAs<PuzzleMiniGame>},
    {"game_klaxon", 65, &MadeAs<KlaxonMiniGame>},
    {"game_collapse", 66, &MadeAs<CollapseMiniGame>},
    {"game_cashdesk", 67, &MadeAs<CashDeskMiniGame>},
    {"game_safe", 68, &MadeAs<SafeMiniGame>},
    {"game_poisons", 69, &MadeAs<PoisonsMiniGame>},
    {"game_circle_puzzle", 70, &MadeAs<CirclePuzzleMiniGame>},
    {"game_cherry_move", 71, &MadeAs<CherryMoveMiniGame>},
    {"game_tubes", 72, &MadeAs<TubesMiniGame>},
    {"game_bag", 73, &MadeAs<BagMiniGame>},
    {"game_gun_puzzle", 74, &MadeAs<GunPuzzleMiniGame>},
    {"game_man_collect", 75, &MadeAs<ManCollectMiniGame>},
    {"game_theatre", 76, &MadeAs<TheatreMiniGame>},
    {"game_circles", 77, &MadeAs<CirclesMiniGame>},
    {"game_riddles", 78, &MadeAs<RiddlesMiniGame>},
    {"game_earth", 79, &MadeAs<EarthMiniGame>},
    {"game_angel", 80, &MadeAs<AngelMiniGame>},
    {"game_put_the_right_place", 81, &MadeAs<PutTheRightPlaceMiniGame>},
    {"game_seed", 82, &MadeAs<SeedMiniGame>},
    {"game_rollers", 83, &MadeAs<RollersMiniGame>},
    {"game_string", 84, &MadeAs<StringMiniGame>},
    {"game_spices", 85, &MadeAs<SpicesMiniGame>},
    {"game_flowers", 86, &MadeAs<FlowersMiniGame>},
    {"game_puzzle_chaplet", 87, &MadeAs<ChapletMiniGame>},
    {"game_pin_ball", 88, &MadeAs<PinBallMiniGame>},
    {"game_scales", 89, &MadeAs<ScalesMiniGame>},
    {"game_puzzle_2", 90, &MadeAs<Puzzle2MiniGame>},
    {"game_sequence", 91, &MadeAs<SequenceMiniGame>},
    {"game_sequence2", 92, &MadeAs<Sequence2MiniGame>},
    {"game_mask", 93, &MadeAs<MaskMiniGame>},
    {"game_skull", 94, &MadeAs<SkullMiniGame>},
    {"game_photopuzzle", 95, &MadeAs<PhotoPuzzleMiniGame>},
    {"game_debris", 96, &MadeAs<cDebrisMiniGame>},
    {"game_feather", 97, &MadeAs<cFeatherMiniGame>},
    {"game_splash", 98, &MadeAs<cSplashMiniGame>},
    {"game_dust", 99, &MadeAs<cDustMiniGame>},
    {"game_credits", 100, &MadeAs<CreditsMiniGame>},
};

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSceneObjectClasses();
    RegisterMiniGames();
  }
};

TEST_F(CatalogueTest, EveryNameMakesItsClassWithItsId) {
  for (const CatalogueRow& row : kCatalogue) {
    std::unique_ptr<SceneObject> made(CreateMiniGameByTypeName(row.gameType, nullptr));
    ASSERT_NE(made, nullptr) << row.gameType;
    EXPECT_EQ(made->mTypeId, row.typeId) << row.gameType;
    EXPECT_TRUE(made->IsMiniGame()) << row.gameType;
    EXPECT_TRUE(row.isItsClass(made.get())) << row.gameType;
  }
}

TEST_F(CatalogueTest, OtherNamesMakeThePlainBase) {
  for (const char* name : {"Game_Clock", "GAME_ANGEL", "game_angel ", "", "game_nothing", "minigame"}) {
    std::unique_ptr<SceneObject> made(CreateMiniGameByTypeName(name, nullptr));
    ASSERT_NE(made, nullptr) << name;
    EXPECT_EQ(made->mTypeId, SceneBaseGame::kTypeId) << '"' << name << '"';
    EXPECT_TRUE(MadeAs<SceneBaseGame>(made.get())) << name;
    EXPECT_FALSE(MadeAs<AngelMiniGame>(made.get())) << name;
  }
}

}  // namespace
}  // namespace Orvo
