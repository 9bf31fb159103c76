// The rows of the two type tables, in the order they are searched.
#include "scene/factory/ObjectTypeTables.h"

#include <cstring>

namespace Orvo {
namespace {

constexpr SceneTypeRow kObjectRows[] = {
    {"dummy", 0},
    {"sprite", 1},
    {"text", 2},
    {"text_list", 3},
    {"polygon", 4},
    {"sound", 5},
    {"controller", 6},
    {"script", 7},
    {"button", 8},
    {"edit", 9},
    {"checkbox", 10},
    {"gameObject", 11},
    {"progress", 13},
    {"fly_item", 19},
    {"scene_baloon", 21},
    {"tutorial_baloon", 22},
    {"dialog_baloon", 23},
    {"scene_border", 20},
    {"particle_system", 14},
    {"emiter", 15},
    {"force", 16},
    {"horde_src", 17},
    {"horde_control", 18},
    {"water", 24},
    {"ghost", 25},
    {"warp", 26},
    {"spark", 12},
    {"inventory", 27},
    {"on_click", 29},
    {"on_no_click", 30},
    {"on_win_mini_game", 31},
    {"on_close_mini_game", 32},
    {"on_skip_mini_game", 33},
    {"on_check_var", 34},
    {"on_finish_anim", 35},
    {"on_init", 36},
    {"on_finish_message", 37},
    {"on_finish_effect", 38},
    {"on_combination", 39},
    {"finish_quest", 43},
    {"add_quest", 42},
    {"change_location", 44},
    {"play_animation", 45},
    {"put_to_inventar", 47},
    {"execute_script", 46},
    {"put_on_mouse", 50},
    {"set_visible", 48},
    {"set_var", 49},
    {"set_interface", 51},
    {"add_page", 52},
    {"set_tutorial", 53},
};

constexpr SceneTypeRow kMiniGameRows[] = {
    {"game_medallion", 56},
    {"game_spider", 57},
    {"game_animals", 58},
    {"game_music", 59},
    {"game_domino", 60},
    {"game_wires", 61},
    {"game_clock", 62},
    {"game_picture", 63},
    {"game_puzzle", 64},
    {"game_klaxon", 65},
    {"game_collapse", 66},
    {"game_cashdesk", 67},
    {"game_safe", 68},
    {"game_poisons", 69},
    {"game_circle_puzzle", 70},
    {"game_cherry_move", 71},
    {"game_tubes", 72},
    {"game_bag", 73},
    {"game_gun_puzzle", 74},
    {"game_man_collect", 75},
    {"game_theatre", 76},
    {"game_circles", 77},
    {"game_riddles", 78},
    {"game_earth", 79},
    {"game_angel", 80},
    {"game_put_the_right_place", 81},
    {"game_seed", 82},
    {"game_rollers", 83},
    {"game_string", 84},
    {"game_spices", 85},
    {"game_flowers", 86},
    {"game_puzzle_chaplet", 87},
    {"game_pin_ball", 88},
    {"game_scales", 89},
    {"game_puzzle_2", 90},
    {"game_sequence", 91},
    {"game_sequence2", 92},
    {"game_mask", 93},
    {"game_skull", 94},
    {"game_photopuzzle", 95},
    {"game_debris", 96},
    {"game_feather", 97},
    {"game_splash", 98},
    {"game_dust", 99},
    {"game_credits", 100},
};

}  // namespace

const std::span<const SceneTypeRow> gObjectTypeTable(kObjectRows);
const std::span<const SceneTypeRow> gMiniGameTypeTable(kMiniGameRows);

int32_t FindTypeId(std::span<const SceneTypeRow> table, const std::string& name) {
  for (const SceneTypeRow& row : table) {
    if (std::strlen(row.name) == name.size() && name.compare(row.name) == 0) return row.typeId;
  }
  return -1;
}

const char* FindTypeName(std::span<const SceneTypeRow> table, int32_t typeId) {
  for (const SceneTypeRow& row : table) {
    if (row.typeId == typeId) return row.name;
  }
  return nullptr;
}

}  // namespace Orvo
