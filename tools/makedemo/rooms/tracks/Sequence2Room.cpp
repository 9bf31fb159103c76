// The generic chain's room ("game_sequence2"): the same shelf and elements
// as the chain's room, built as items. Each element shows its select
// picture on its slot; the couple statue, the birds' branch and the statue
// are dragged by two clicks between the slots (which glow meanwhile), and
// the bag starts the run: each item's play picture hops with a gold ball
// when it stands right, a grey one when not. A pot on the shelf plays at
// the win.

#include "core/util/Format.h"
#include "tools/makedemo/rooms/RoomList.h"
#include "tools/makedemo/rooms/tracks/ChainPictures.h"

namespace demo {

namespace {

constexpr const char* kPrefix = "IMAGE_MG_SEQ2";

std::string Part(const std::string& id, const std::string& image, int dx, int dy, int size, bool shown) {
  return Orvo::FormatString("<object type=\"sprite\" id=\"%s\" texture=\"%s\"%s>", id, ChainPartImage(kPrefix, image),
                            shown ? "" : " _bShow=\"0\"") +
         ChainHop(dx, dy, size, size) + "</object>";
}

// extra: children of the play object; shown: children of the select object
// as well (the birds on their branch).
std::string Item(int k, int slot, int truePlace, bool mobile, const std::string& trace,
                 const std::string& extra = std::string(), const std::string& shown = std::string()) {
  static const char* const kNames[] = {"Fugu", "CoupleStatue", "WaterCalabash", "Boat", "Birds", "Skull", "Statue", "Jaws"};
  const std::string name = kNames[k];
  const int x = ChainPlaceX(slot);
  std::string text = Orvo::FormatString("    <object type=\"gameObject\" id=\"%sSelect\" texture=\"%s\" _iCurrentPosition=\"%d\"%s>",
                                        name, ChainElementImage(kPrefix, k), slot, mobile ? "" : " _bMobile=\"0\"") +
                     ChainHop(x, kChainShelfY, kChainElementSize, kChainElementSize) +
                     (shown.empty() ? std::string() : "<childs>" + shown + "</childs>") + "</object>\n";
  text += Orvo::FormatString("    <object type=\"sprite\" id=\"%sPlay\" texture=\"%s\" _iTruePosition=\"%d\"%s _bShow=\"0\">",
                             name, ChainElementImage(kPrefix, k), truePlace, trace) +
          ChainHop(x, kChainShelfY, kChainElementSize, kChainElementSize) + "<childs>" +
          Part(name + "Write", "BALL_GOOD", 22, -34, 20, false) + Part(name + "Wrong", "BALL_BAD", 22, -34, 20, false) +
          extra + "</childs></object>\n";
  return text;
}

}  // namespace

Room Sequence2Room() {
  Room room;
  room.location = "mg_sequence2";
  room.title = "CHAIN-2";
  AddChainPictures(room, kPrefix);

  std::string slots;
  for (int p = 0; p < kChainPlaces; ++p)
    slots += Orvo::FormatString("    <object type=\"sprite\" id=\"Position%d\" texture=\"%s\">", p, ChainPartImage(kPrefix, "SPOT")) +
             RoomStill(ChainPlaceX(p), kChainShelfY, 40, 40) + "</object>\n";
  std::string pumpkins;
  for (int k = 0; k < 4; ++k)
    pumpkins += Part(Orvo::FormatString("Pumpkin%d", k), Orvo::FormatString("PUMPKIN%d", k), -30, -34, 30, false);
  const auto birds = [](const std::string& prefix) {
    return Part(prefix + "Bird1", "BIRD", -14, -6, 20, true) + Part(prefix + "Bird2", "BIRD", 14, -6, 20, true) +
           Part(prefix + "Head1", "HEAD", -20, -16, 12, true) + Part(prefix + "Head2", "HEAD", 20, -16, 12, true);
  };
  const std::string water = Part("WaterEffectWrite", "WATER_GOOD", -20, -40, 18, false) +
                            Part("WaterEffectWrong", "WATER_BAD", -20, -40, 18, false);
  const std::string items = Item(0, 0, 0, false, " _iTrace=\"2\" _iTraceMax=\"3\"", pumpkins) + Item(1, 1, 2, true, "") +
                            Item(2, 3, 3, false, "", water) + Item(3, 4, 4, false, "") +
                            Item(4, 6, 5, true, " _iTrace=\"7\" _iTraceMax=\"8\"", birds(""), birds("Select")) +
                            Item(5, 7, 7, false, " _iTrace=\"10\"") + Item(6, 8, 10, true, "") + Item(7, 11, 11, false, "");
  room.scene = RoomScene(room.location, Orvo::FormatString("  <object type=\"sprite\" id=\"background\" texture=\"%s_SHELF\">", kPrefix) +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="sequence2" game_type="game_sequence2" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="sequence2_area" _VklBack="1">)" + RoomStill(512, 384, 1000, 560) + R"(</object>
)" + slots + items + Orvo::FormatString("    <object type=\"gameObject\" id=\"meshok_na_polke\" texture=\"%s\">", ChainPartImage(kPrefix, "BAG")) +
                                            ChainHop(880, 250, kChainElementSize, kChainElementSize) + "</object>\n" +
                                            Orvo::FormatString("    <object type=\"sprite\" id=\"pot_na_polke\" texture=\"%s\">", ChainPartImage(kPrefix, "PUMPKIN3")) +
                                            ChainHop(150, 250, 30, 30) + R"(</object>
    <object id="sequence2_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
