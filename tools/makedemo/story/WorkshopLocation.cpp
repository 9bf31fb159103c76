// The workshop ("story_workshop"): a bench under a wall of tools, gears and
// nails everywhere. First the two halves of an old key are found among the
// brass and iron (INT_KEY_ITEM, phase "p1"): they go into the inventory.
// Then, in the inventory (INT_QUEST), the bow used on the bit (or the bit
// on the bow) makes the key (StoryInterfaceScripts), and the key opens the
// chest, behind which the way to the gate shows. In the chest lies the map:
// the hero says what its star means, and a moment later it opens, ready to
// travel.

#include <cmath>
#include <cstdio>

#include "tools/makedemo/Noise.h"
#include "tools/makedemo/story/StoryLocations.h"
#include "tools/makedemo/story/StoryPictures.h"
#include "tools/makedemo/story/StoryPlaces.h"
#include "tools/makedemo/story/StoryWalk.h"

namespace demo::story {

namespace {

constexpr const char* kName = "story_workshop";
// 1 from the chest's opening until its map has opened, then 2.
constexpr const char* kMapDueVar = "workshop_map_due";
const Color kBrass{0.62, 0.50, 0.26};
const Color kIron{0.46, 0.46, 0.48};

const Item kClutterItems[] = {Item::kGear, Item::kGear, Item::kNail, Item::kNail, Item::kCoin};
const Color kClutterTints[] = {kBrass, {0.56, 0.44, 0.22}, kIron, {0.38, 0.38, 0.40}, {0.50, 0.34, 0.20}};

WidePicture PaintWorkshop() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double plank = std::fmod(x + 1000.0, 64.0);
      const double grain = Fractal(x / 5.0, y / 50.0, 3, 1101);
      Color c = Scale(Color{0.42, 0.30, 0.18}, 0.7 + 0.5 * grain);
      if (plank < 3) c = Scale(c, 0.5);
      // The bench top across the room and the floor under it.
      if (y > 420 && y < 452) c = Scale(Color{0.50, 0.34, 0.18}, 0.8 + 0.4 * grain);
      if (y >= 452) c = Mix(Color{0.20, 0.14, 0.09}, Color{0.30, 0.22, 0.14}, Fractal(x / 40.0, y / 8.0, 3, 1103));
      canvas.At(x, y) = c;
    }
  }
  ClipToPlayArea(canvas);
  // Pegboard of tool shapes.
  Random random(1105);
  for (int i = 0; i < 14; ++i) {
    const double x = 120 + i * 60, y = random.Range(150, 260);
    canvas.FillRect(x, y - 60, 8, 120, Color{0.16, 0.12, 0.10}, 1);
    canvas.FillRect(x - 12, y - 70, 32, 18, Color{0.36, 0.36, 0.38}, 1);
  }
  const Clutter clutter{kClutterItems, 5, kClutterTints, 5};
  ScatterClutter(canvas, clutter, 150, 80, 280, 1000, 420, 30, 1107);
  ScatterClutter(canvas, clutter, 200, 80, 470, 1000, 660, 34, 1109);
  return SplitWide(canvas);
}

Picture PaintChest(int w, int h, bool open) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  const double lid = open ? h * 0.15 : h * 0.35;
  canvas.FillRect(4, lid, w - 8, h - lid - 4, Color{0.40, 0.24, 0.12}, 1);
  for (int i = 0; i < 3; ++i) canvas.FillRect(4, lid + 10 + i * (h - lid) / 3.0, w - 8, 4, Color{0.24, 0.14, 0.08}, 1);
  canvas.FillRect(4, lid, 10, h - lid - 4, kIron, 1);
  canvas.FillRect(w - 14, lid, 10, h - lid - 4, kIron, 1);
  if (open) {
    canvas.FillRect(10, lid + 6, w - 20, 30, Color{0.06, 0.04, 0.03}, 1);
    canvas.FillRect(6, 0, w - 12, lid, Color{0.34, 0.20, 0.10}, 1);
  } else {
    canvas.FillRect(2, lid - 30, w - 4, 34, Color{0.46, 0.28, 0.14}, 1);
    canvas.FillRect(w / 2.0 - 12, lid - 6, 24, 30, kBrass, 1);
    canvas.FillDisc(w / 2.0, lid + 6, 4, Color{0.05, 0.04, 0.03}, 1);
  }
  return canvas.ToImage();
}

Picture PaintDoorway(int w, int h) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  canvas.FillRect(0, 0, w, h, Color{0.30, 0.20, 0.12}, 1);
  canvas.FillRect(10, 10, w - 20, h - 10, Color{0.70, 0.72, 0.80}, 1);
  for (int y = 10; y < h; ++y)
    for (int x = 10; x < w - 10; ++x) canvas.Blend(x, y, Color{0.95, 0.90, 0.70}, 0.5 * SmoothStep(h, 10, y));
  return canvas.ToImage();
}

}  // namespace

Picture PaintKeyPart(Item item, int w, int h) { return PaintItem(item, w, h, item == Item::kKeyBow ? kBrass : kIron); }

StoryLocation WorkshopLocation(const StoryOptions& options) {
  StoryLocation l;
  l.name = kName;
  if (options.paint) {
    AddBackground(l.pictures, "IMAGE_WORKSHOP", "workshop.jpg", PaintWorkshop());
    l.pictures.push_back({"IMAGE_WORKSHOP_BOW", "bow.png", PaintKeyPart(Item::kKeyBow, place::kWorkshopBow.w, place::kWorkshopBow.h)});
    l.pictures.push_back({"IMAGE_WORKSHOP_BIT", "bit.png", PaintKeyPart(Item::kKeyBit, place::kWorkshopBit.w, place::kWorkshopBit.h)});
    l.pictures.push_back({"IMAGE_WORKSHOP_CHEST", "chest.png", PaintChest(place::kWorkshopChest.w, place::kWorkshopChest.h, false)});
    l.pictures.push_back({"IMAGE_WORKSHOP_CHEST_OPEN", "chest_open.png", PaintChest(place::kWorkshopChest.w, place::kWorkshopChest.h, true)});
    l.pictures.push_back({"IMAGE_WORKSHOP_DOORWAY", "doorway.png", PaintDoorway(place::kWorkshopToGate.w, place::kWorkshopToGate.h)});
    l.pictures.push_back({"IMAGE_WORKSHOP_GEAR", "gear.png", PaintItem(Item::kGear, 40, 40, kBrass, 0.2)});
  }
  const std::string p1Won = std::string(kName) + "_ISPY_WIN_p1";
  const std::string things =
      KeyItem("workshop_bow", "IMAGE_WORKSHOP_BOW", "p1", place::kWorkshopBow, "story_key_bow", "IMAGE_INV_KEY_BOW", "H_INV_KEY_BOW") +
      KeyItem("workshop_bit", "IMAGE_WORKSHOP_BIT", "p1", place::kWorkshopBit, "story_key_bit", "IMAGE_INV_KEY_BIT", "H_INV_KEY_BIT") +
      Sprite("gear_over_bow", "IMAGE_WORKSHOP_GEAR", {place::kWorkshopBow.x + 26, place::kWorkshopBow.y + 14, 40, 40}) +
      Sprite("gear_over_bit", "IMAGE_WORKSHOP_GEAR", {place::kWorkshopBit.x - 34, place::kWorkshopBit.y - 8, 40, 40}) +
      Sprite("chest_open", "IMAGE_WORKSHOP_CHEST_OPEN", place::kWorkshopChest, false) +
      "  <object type=\"gameObject\" id=\"chest\" texture=\"IMAGE_WORKSHOP_CHEST\">" + Still(place::kWorkshopChest) +
      "\n   <childs>\n    <object type=\"on_click\" id=\"open_chest\" _sObjName=\"story_key\" _sTask=\"story_workshop_chest\"><childs>" +
      SetVisible("hide_chest", "chest", false, "fade") + SetVisible("show_open_chest", "chest_open", true, "fade") +
      SetVisible("show_doorway", "to_story_gate", true) + SetVisible("wake_doorway", "go_story_gate", true) +
      SetVar("chest_opened", "story_chest_open", 1) + Monolog("tell_doorway", "M_WORKSHOP_OPEN") +
      // The key stays in the lock. The map the message tells of opens when
      // the timer has run, once it has been read.
      "<object type=\"execute_script\" id=\"unmark_key\" _sScriptName=\"clear_item_mark\"/>"
      "<object type=\"execute_script\" id=\"key_stays\" _sScriptName=\"delete_item\" _sItemName=\"story_key\"/>" +
      SetVar("map_due", kMapDueVar, 1) + "<object type=\"play_animation\" id=\"start_map_timer\" _sObjName=\"map_timer\"/>" +
      Page(kName, "workshop_chest", 5, place::kWorkshopChest.x, place::kWorkshopChest.y) +
      "</childs></object>\n    <object type=\"on_click\" id=\"try_chest\"><childs>" + Monolog("tell_locked", "M_WORKSHOP_LOCKED") +
      "</childs></object>\n   </childs>\n  </object>\n";
  const std::string scripts =
      "  <object type=\"script\" id=\"start\"><childs>\n"
      "   <object type=\"on_init\" id=\"on_first_enter\" _iEnterCount=\"1\"><childs>" +
      Monolog("tell_parts", "M_WORKSHOP_PARTS") + Page(kName, "workshop_title", 5, 512, 300) +
      Page(kName, "workshop_arrive", 5, 512, 300) +
      "</childs></object>\n"
      "   <object type=\"on_init\" id=\"on_enter\"><childs>" +
      CheckVar("parts_left", p1Won, "~", 0, SetMode("to_parts", "INT_KEY_ITEM", "p1", "C_WORKSHOP_PARTS")) +
      CheckVar("parts_done", p1Won, "~", 1, SetMode("to_inventory", "INT_QUEST", "")) +
      // The open chest is a sprite, whose visibility the location does not
      // keep: it is shown again from the variable its opening set.
      CheckVar("chest_stays_open", "story_chest_open", "~", 1, SetVisible("show_open_chest_again", "chest_open", true)) +
      // Left before the chest's map opened: it opens after this entry.
      CheckVar("map_still_due", kMapDueVar, "~", 1,
               "<object type=\"play_animation\" id=\"restart_map_timer\" _sObjName=\"map_timer\"/>") +
      "</childs></object>\n"
      // The key-item mode stops the exits once the last part flies: they
      // work again when the search is won.
      "   <object type=\"on_win_mini_game\" id=\"on_parts_found\" _sInterfacePhase=\"p1\" _sTask=\"story_workshop_parts\"><childs>" +
      SetMode("parts_to_inventory", "INT_QUEST", "") + SetVisible("wake_library_exit", "go_story_library", true) +
      // Both halves show in the inventory, ready to be joined.
      "<object type=\"execute_script\" id=\"show_bow\" _sScriptName=\"show_inv_item\" _sItemName=\"story_key_bow\" "
      "_bShowItem=\"1\"/>" +
      CheckVar("chest_was_opened", "story_chest_open", "~", 1, SetVisible("wake_gate_exit", "go_story_gate", true)) +
      Monolog("tell_combine", "M_WORKSHOP_COMBINE") + Page(kName, "workshop_parts", 5, 512, 300) +
      "</childs></object>\n  </childs></object>\n";
  // The map's moment: kChestMapDelay frames after the chest opened, the map
  // opens, ready to travel even when the player never opened it before (the
  // game counts its opening map as seen), with its star on the next task's
  // place. The variable keeps the moment for a later entry when the player
  // left before it came, and keeps it from coming twice.
  char wait[200];
  std::snprintf(wait, sizeof wait, "<animation id=\"wait\" ftl=\"0.1\"><key frame=\"0\"/><key frame=\"%d\"/></animation>",
                kChestMapDelay);
  const std::string mapTimer =
      "  <object type=\"dummy\" id=\"map_timer\">" + std::string(wait) +
      "\n   <childs><object type=\"on_finish_anim\" id=\"on_map_time\" _sObjName=\"map_timer\"><childs>" +
      CheckVar("map_is_due", kMapDueVar, "~", 1,
               SetVar("map_shown", kMapDueVar, 2) + SetVar("map_travels", "loc1_1_big_map_closed", 1) +
                   "<object type=\"execute_script\" id=\"show_the_way\" _sScriptName=\"show_big_map\"/>") +
      "</childs></object></childs>\n  </object>\n";
  l.scene = LocationScene(kName, "IMAGE_WORKSHOP",
                          scripts + mapTimer + Exit("story_gate", place::kWorkshopToGate, "IMAGE_WORKSHOP_DOORWAY", false) + things +
                              Exit("story_library", place::kWorkshopToLibrary));
  l.texts = {{"T_STORY_WORKSHOP_PARTS", "Find both halves of the old key"},
             {"H_STORY_WORKSHOP_PARTS", "A brass bow and an iron bit hide among the gears and nails."},
             {"T_STORY_WORKSHOP_KEY", "Put the key together"},
             {"H_STORY_WORKSHOP_KEY", "Take one half from the inventory and use it on the other."},
             {"T_STORY_WORKSHOP_CHEST", "Open the chest"},
             {"H_STORY_WORKSHOP_CHEST", "The key fits the chest on the floor."},
             {"C_WORKSHOP_PARTS", "Key parts left: %d"},
             {"H_INV_KEY_BOW", "The bow of an old key"},
             {"H_INV_KEY_BIT", "The bit of an old key"},
             {"H_INV_STORY_KEY", "The old key, whole again"},
             {"M_WORKSHOP_PARTS", "Half a key here, surely the other half nearby."},
             {"M_WORKSHOP_COMBINE", "Both halves! They should fit together."},
             {"M_WORKSHOP_LOCKED", "Locked. The keyhole is old and wide."},
             {"M_WORKSHOP_OPEN", "The chest's back opens onto daylight, and in it lies a map. Its star marks where my next task waits."}};
  l.tasks =
      "      <task id=\"story_workshop_parts\" location_name=\"\" task_name=\"T_STORY_WORKSHOP_PARTS\" help_name=\"H_STORY_WORKSHOP_PARTS\" wait_task=\"\" type=\"sequence\" location_links=\"story_workshop\"/>\n"
      "      <task id=\"story_workshop_key\" location_name=\"\" task_name=\"T_STORY_WORKSHOP_KEY\" help_name=\"H_STORY_WORKSHOP_KEY\" wait_task=\"\" type=\"sequence\" location_links=\"story_workshop\"/>\n"
      "      <task id=\"story_workshop_chest\" location_name=\"\" task_name=\"T_STORY_WORKSHOP_CHEST\" help_name=\"H_STORY_WORKSHOP_CHEST\" wait_task=\"\" type=\"sequence\" location_links=\"story_workshop\"/>\n";
  l.journal = {{"workshop_title", "The Workshop"},
               {"workshop_arrive", "Gears and nails, and half a key."},
               {"workshop_parts", "Bow and bit: an old key, in two."},
               {"workshop_chest", "The chest hid a way to the gate."}};
  l.map = {512, 262, "map_workshop", "The Tinker's Workshop", false, "Workshop"};
  return l;
}

}  // namespace demo::story
