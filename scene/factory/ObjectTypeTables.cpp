// The rows of the two type tables, in the order they are searched.
#include "scene/factory/ObjectTypeTables.h"

#include <cstring>

namespace Orvo {
namespace {

// The tables translate between the type names in scene data and the numeric ids the object factory
// works with. Both are constant arrays published as spans, and one pair of linear searches serves
// them, by name or by id, with the first matching row winning. The spelling is part of the data
// format: correcting "emiter" or "scene_baloon" would make the old name return -1, and
// CreateObjectByTypeName would then build a plain object.
constexpr SceneTypeRow kObjectRows[] = {
    {"dummy", kTypeDummy},
    {"sprite", kTypeSprite},
    {"text", kTypeText},
    {"text_list", kTypeTextList},
    {"polygon", kTypePolygon},
    {"sound", kTypeSound},
    {"controller", kTypeController},
    {"script", kTypeScript},
    {"button", kTypeButton},
    {"edit", kTypeEdit},
    {"checkbox", kTypeCheckBox},
    {"gameObject", kTypeGameObject},
    {"progress", kTypeProgress},
    {"fly_item", kTypeFlyItem},
    {"scene_baloon", kTypeBalloon},
    {"tutorial_baloon", kTypeTutorialBalloon},
    {"dialog_baloon", kTypeDialogBalloon},
    {"scene_border", kTypeBorder},
    {"particle_system", kTypeParticleSystem},
    {"emiter", kTypeParticleEmitter},
    {"force", kTypeParticleForce},
    {"horde_src", kTypeHorde},
    {"horde_control", kTypeHordeControl},
    {"water", kTypeWater},
    {"ghost", kTypeGhost},
    {"warp", kTypeWarp},
    {"spark", kTypeSpark},
    {"inventory", kTypeInventory},
    {"on_click", kTypeOnClick},
    {"on_no_click", kTypeOnNoClick},
    {"on_win_mini_game", kTypeOnWinMiniGame},
    {"on_close_mini_game", kTypeOnCloseMiniGame},
    {"on_skip_mini_game", kTypeOnSkipMiniGame},
    {"on_check_var", kTypeOnCheckVar},
    {"on_finish_anim", kTypeOnFinishAnimation},
    {"on_init", kTypeOnInit},
    {"on_finish_message", kTypeOnFinishMessage},
    {"on_finish_effect", kTypeOnFinishEffect},
    {"on_combination", kTypeOnCombination},
    {"finish_quest", kTypeFinishQuest},
    {"add_quest", kTypeAddQuest},
    {"change_location", kTypeChangeLocation},
    {"play_animation", kTypePlayAnimation},
    {"put_to_inventar", kTypePutToInventar},
    {"execute_script", kTypeExecuteScript},
    {"put_on_mouse", kTypePutOnMouse},
    {"set_visible", kTypeSetVisible},
    {"set_var", kTypeSetVar},
    {"set_interface", kTypeSetInterface},
    {"add_page", kTypeAddPage},
    {"set_tutorial", kTypeSetTutorial},
};

// Names cannot be derived from the constants: kTypeGameChaplet, for one, is "game_puzzle_chaplet".
// The mini-game base has no row, so its id has no name here, and CreateMiniGameByTypeName falls
// back to it for a name it cannot find.
constexpr SceneTypeRow kMiniGameRows[] = {
    {"game_medallion", kTypeGameMedallion},
    {"game_spider", kTypeGameSpider},
    {"game_animals", kTypeGameAnimals},
    {"game_music", kTypeGameMusic},
    {"game_domino", kTypeGameDomino},
    {"game_wires", kTypeGameWires},
    {"game_clock", kTypeGameClock},
    {"game_picture", kTypeGamePicture},
    {"game_puzzle", kTypeGamePuzzle},
    {"game_klaxon", kTypeGameKlaxon},
    {"game_collapse", kTypeGameCollapse},
    {"game_cashdesk", kTypeGameCashDesk},
    {"game_safe", kTypeGameSafe},
    {"game_poisons", kTypeGamePoisons},
    {"game_circle_puzzle", kTypeGameCirclePuzzle},
    {"game_cherry_move", kTypeGameCherryMove},
    {"game_tubes", kTypeGameTubes},
    {"game_bag", kTypeGameBag},
    {"game_gun_puzzle", kTypeGameGunPuzzle},
    {"game_man_collect", kTypeGameManCollect},
    {"game_theatre", kTypeGameTheatre},
    {"game_circles", kTypeGameCircles},
    {"game_riddles", kTypeGameRiddles},
    {"game_earth", kTypeGameEarth},
    {"game_angel", kTypeGameAngel},
    {"game_put_the_right_place", kTypeGamePutTheRightPlace},
    {"game_seed", kTypeGameSeed},
    {"game_rollers", kTypeGameRollers},
    {"game_string", kTypeGameString},
    {"game_spices", kTypeGameSpices},
    {"game_flowers", kTypeGameFlowers},
    {"game_puzzle_chaplet", kTypeGameChaplet},
    {"game_pin_ball", kTypeGamePinBall},
    {"game_scales", kTypeGameScales},
    {"game_puzzle_2", kTypeGamePuzzle2},
    {"game_sequence", kTypeGameSequence},
    {"game_sequence2", kTypeGameSequence2},
    {"game_mask", kTypeGameMask},
    {"game_skull", kTypeGameSkull},
    {"game_photopuzzle", kTypeGamePhotoPuzzle},
    {"game_debris", kTypeGameDebris},
    {"game_feather", kTypeGameFeather},
    {"game_splash", kTypeGameSplash},
    {"game_dust", kTypeGameDust},
    {"game_credits", kTypeGameCredits},
};

}  // namespace

// Each span takes its length from its array, so a new row needs no count changed. The arrays have
// static storage, which keeps the spans valid for the whole run.
const std::span<const SceneTypeRow> gObjectTypeTable(kObjectRows);
const std::span<const SceneTypeRow> gMiniGameTypeTable(kMiniGameRows);

int32_t FindTypeId(std::span<const SceneTypeRow> table, const std::string& name) {
  for (const SceneTypeRow& row : table) {
    // The length test rejects most rows before any bytes are compared: "text" has 4 characters and
    // "text_list" has 9, so neither can match the other.
    if (std::strlen(row.name) == name.size() && name.compare(row.name) == 0) return row.typeId;
  }
  // Zero is a real id, that of "dummy", so a miss has to be negative and callers test for id >= 0.
  return -1;
}

// For the two tables here the result points to a string literal, so it must not be freed. Check
// for null before making a std::string from it.
const char* FindTypeName(std::span<const SceneTypeRow> table, int32_t typeId) {
  for (const SceneTypeRow& row : table) {
    if (row.typeId == typeId) return row.name;
  }
  return nullptr;
}

}  // namespace Orvo
