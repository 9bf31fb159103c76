// The effects room ("effects"): a stone cellar with the four effect scenes.
// The hammer scatters the cracked wall into glittering debris and the rope
// brings it down in sparks; the pillow bursts into feathers; the chest puffs
// out a dust cloud and, clicked again, dissolves it; the pond splashes. The
// effect scenes come first among the children, so the zones over them take
// the clicks.

#include <string>

#include "tools/makedemo/rooms/effects/EffectsPictures.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

// A clickable zone whose click sets the variable to the value ("~") or
// counts it up ("++").
std::string VariableZone(const std::string& id, const std::string& variable, const std::string& operation, int value,
                         const std::string& still) {
  return "  <object type=\"gameObject\" id=\"" + id + "\">" + still + "\n   <childs>\n    <object type=\"on_click\" id=\"" +
         id + "_click\">\n     <childs><object type=\"set_var\" id=\"" + id + "_var\" _sVarName=\"" + variable +
         "\" _sOperation=\"" + operation + "\" _iValue=\"" + std::to_string(value) +
         "\"/></childs>\n    </object>\n   </childs>\n  </object>\n";
}

// An effect scene at the origin with its source area and, for the bursts, a
// particle system. The base's skip machinery stays off: nothing here is won.
std::string EffectScene(const std::string& id, const std::string& gameType, const std::string& variable,
                        const std::string& sourceId, const std::string& sourceStill, const std::string& systemId) {
  std::string text = "  <object type=\"minigame\" game_type=\"" + gameType + "\" id=\"" + id + "\" _sActivateVar=\"" +
                     variable + "\" _bHideInventory=\"false\" _bAutoBorder=\"0\">" + RoomStill(0, 0, 0, 0) +
                     "\n   <childs>\n    <object type=\"gameObject\" id=\"" + sourceId + "\">" + sourceStill +
                     "</object>\n";
  if (!systemId.empty())
    text += "    <object type=\"particle_system\" id=\"" + systemId + "\" _iNumPart=\"4000\" _iNumEmitter=\"1\">" +
            RoomStill(0, 0, 0, 0) + "</object>\n";
  return text + "   </childs>\n  </object>\n";
}

}  // namespace

Room EffectsRoom() {
  Room room;
  room.location = "effects";
  room.title = "EFFECTS";
  AddBackground(room.pictures, "IMAGE_MG_EFFECTS_ROOM", "cellar.jpg", PaintEffectsRoom());
  // Shards 2 and 4 are the particle presets' own, preloaded with them.
  for (int i : {1, 3, 5, 6, 7})
    room.pictures.push_back({"IMAGE_ATTACK_" + std::to_string(i), "attack_" + std::to_string(i) + ".png",
                             PaintShard(i, 24 + 2 * i)});
  for (int i = 1; i <= 3; ++i)
    room.pictures.push_back({"IMAGE_PERO_" + std::to_string(i), "feather_" + std::to_string(i) + ".png",
                             PaintFeather(i, 20, 52 + 4 * i)});
  room.pictures.push_back({"IMAGE_BOMB_DUST", "dust.png", PaintDustPuff(40)});
  room.pictures.push_back({"IMAGE_SPLASH1", "drop_1.png", PaintWaterDrop(1, 14, 14)});
  room.pictures.push_back({"IMAGE_SPLASH2", "drop_2.png", PaintWaterDrop(2, 10, 18)});
  room.scene = RoomScene(
      room.location,
      "  <object type=\"sprite\" id=\"background\" texture=\"IMAGE_MG_EFFECTS_ROOM\">" + RoomStill(512, 384, 1024, 768) +
          "</object>\n" +
          EffectScene("wall_debris", "game_debris", "mg_fx_wall", "debris_src", RoomStill(210, 330, 200, 300),
                      "debris_system") +
          EffectScene("pillow_feathers", "game_feather", "mg_fx_pillow", "feather_src", RoomStill(475, 440, 150, 20),
                      "") +
          EffectScene("chest_dust", "game_dust", "mg_fx_chest", "dust_src", RoomStill(685, 470, 150, 60), "") +
          EffectScene("pond_splash", "game_splash", "mg_fx_pond", "splash_src", RoomStill(885, 640, 160, 40),
                      "splash_system") +
          VariableZone("hammer", "mg_fx_wall", "~", 1, RoomStill(160, 600, 110, 60)) +
          VariableZone("rope", "mg_fx_wall", "~", 2, RoomStill(300, 545, 40, 150)) +
          VariableZone("pillow", "mg_fx_pillow", "~", 1, RoomStill(475, 472, 150, 66)) +
          VariableZone("chest", "mg_fx_chest", "++", 1, RoomStill(685, 510, 170, 130)) +
          VariableZone("pond", "mg_fx_pond", "~", 1, RoomStill(885, 645, 240, 96)));
  return room;
}

}  // namespace demo
