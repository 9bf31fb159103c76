// The chain's room ("game_sequence"): a shelf of twelve numbered places at
// dusk. The fish, the water gourd, the boat, the skull and the jaws stand
// fixed; the couple statue, the birds' branch and the statue are carried
// by two clicks onto free places, and the bag on the upper right starts the
// run: each element hops when the run reaches it.

#include "core/util/Format.h"
#include "tools/makedemo/rooms/RoomList.h"
#include "tools/makedemo/rooms/tracks/ChainPictures.h"

namespace demo {

namespace {

// Builds a Room for a puzzle of putting elements in order on a shelf: shared pictures under this
// room's prefix, and scene text assembled from small string pieces. Variant writes the parts that
// hang on an element, Element wraps them with the element's starting and true places, and
// SequenceRoom joins the results into one minigame object. AddChainPictures must get the same
// kPrefix that the pieces use, or their texture ids would name no picture.
constexpr const char* kPrefix = "IMAGE_MG_SEQ";

// dx and dy are small offsets such as 22;-30, written for an object nested in an element's childs.
// With shown false the part starts hidden.
std::string Variant(const std::string& id, const std::string& image, int dx, int dy, int size, bool shown) {
  return Orvo::FormatString("<object type=\"sprite\" id=\"%s\" texture=\"%s\"%s>", id, ChainPartImage(kPrefix, image),
                            shown ? "" : " _bShow=\"0\"") +
         ChainHop(dx, dy, size, size) + "</object>";
}

// place is where the element stands at the start, truePlace where it belongs. The elements passed
// with stage true become gameObjects and start away from their true place; for the others, plain
// sprites, both numbers agree.
std::string Element(int k, int place, int truePlace, bool stage, const std::string& children = std::string()) {
  static const char* const kIds[] = {"Fugu", "CoupleStatue", "WaterCalabash", "Boat", "Birds", "Skull", "Statue", "Jaws"};
  std::string text = Orvo::FormatString(
                         "    <object type=\"%s\" id=\"%s\" texture=\"%s\" _iTruePosition=\"%d\" _iCurrentPosition=\"%d\">",
                         stage ? "gameObject" : "sprite", kIds[k], ChainElementImage(kPrefix, k), truePlace, place) +
                     ChainHop(ChainPlaceX(place), kChainShelfY, kChainElementSize, kChainElementSize);
  // An element without parts gets no childs block at all.
  if (!children.empty()) text += "<childs>" + children + "</childs>";
  return text + "</object>\n";
}

}  // namespace

Room SequenceRoom() {
  Room room;
  room.location = "mg_sequence";
  room.title = "CHAIN";
  AddChainPictures(room, kPrefix);

  std::string spots;
  for (int p = 0; p < kChainPlaces; ++p)
    spots += Orvo::FormatString("    <object type=\"sprite\" id=\"Position%d\" texture=\"%s\" _bShow=\"0\">", p,
                                ChainPartImage(kPrefix, "SPOT")) +
             ChainHop(ChainPlaceX(p), kChainShelfY, 40, 40) + "</object>\n";
  std::string pumpkins;
  // All four pumpkins share one offset and start hidden, so they would lie on top of each other if
  // shown together.
  for (int k = 0; k < 4; ++k) pumpkins += Variant(Orvo::FormatString("Pumpkin%d", k), Orvo::FormatString("PUMPKIN%d", k), 36, -30, 30, false);
  // The 20 px birds at -14 and 14 cover -24 to -4 and 4 to 24, which leaves the branch's 8 px
  // perch free between them.
  const std::string birds = Variant("Bird1", "BIRD", -14, -6, 20, true) + Variant("Bird2", "BIRD", 14, -6, 20, true) +
                            Variant("Head1", "HEAD", -20, -16, 12, true) + Variant("Head2", "HEAD", 20, -16, 12, true);
  // Starting places must differ, and the true places of the movable ones must be free: couple 11
  // to 2, birds 6 to 5, statue 8 to 9. Places 1, 2, 5 and 9 are empty at the start, so one is
  // spare.
  const std::string elements =
      Element(0, 0, 0, false, pumpkins) + Element(1, 11, 2, true) +
      Element(2, 3, 3, false, Variant("Water0", "WATER_GOOD", 0, -44, 18, false) + Variant("Water1", "WATER_BAD", 0, -44, 18, false)) +
      Element(3, 4, 4, false) + Element(4, 6, 5, true, birds) + Element(5, 7, 7, false) +
      Element(6, 8, 9, true, Variant("Ball0", "BALL_BAD", 22, -30, 20, false) + Variant("Ball1", "BALL_GOOD", 22, -30, 20, false)) +
      Element(7, 10, 10, false);
  // The zone and the bag share the centre 880;250. The zone is 90 px against the bag's 64, so its
  // glow reaches 13 px past the bag's quad on each side; move both together.
  room.scene = RoomScene(room.location, Orvo::FormatString("  <object type=\"sprite\" id=\"background\" texture=\"%s_SHELF\">", kPrefix) +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="sequence" game_type="game_sequence" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="sequence_area" _VklBack="1">)" + RoomStill(512, 384, 1000, 560) + R"(</object>
)" + spots + Orvo::FormatString("    <object type=\"sprite\" id=\"zona_meshok\" texture=\"%s\">", ChainPartImage(kPrefix, "ZONE")) +
                                            RoomStill(880, 250, 90, 90) + "</object>\n" +
                                            Orvo::FormatString("    <object type=\"sprite\" id=\"meshok_na_polke\" texture=\"%s\">", ChainPartImage(kPrefix, "BAG")) +
                                            ChainHop(880, 250, kChainElementSize, kChainElementSize) + R"(</object>
    <object id="Objects">)" + RoomStill(0, 0, 0, 0) + R"(
     <childs>
)" + elements + R"(     </childs>
    </object>
    <object id="sequence_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
