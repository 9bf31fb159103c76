// Writes the game's data files as text. Scene objects are placed by one
// "still" key each (position and quad), so a location reads like a plan.
#include "tools/makedemo/GameData.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "tools/makedemo/frontend/FrontEndContent.h"
#include "tools/makedemo/frontend/GameDialogsContent.h"
#include "tools/makedemo/frontend/MenuContent.h"
#include "tools/makedemo/SceneMarkup.h"
#include "tools/makedemo/pictures/LocationPictures.h"
#include "tools/makedemo/story/Story.h"
#include "tools/makedemo/story/StoryPlaces.h"
#include "tools/makedemo/WideScene.h"

namespace demo {

namespace {

// A clickable zone whose click changes to the location (scene file and root
// of the same name). Its id starts with "to", which marks an exit.
std::string Exit(const std::string& id, const std::string& clickId, const std::string& actionId,
                 const std::string& location, const std::string& still, const std::string& texture = "") {
  return "  <object type=\"gameObject\" id=\"" + id + "\"" + (texture.empty() ? "" : " texture=\"" + texture + "\"") + ">" +
         still + "\n   <childs>\n    <object type=\"on_click\" id=\"" +
         clickId + "\">\n     <childs><object type=\"change_location\" id=\"" + actionId + "\" _sLocationName=\"" +
         location + "." + location + "\"/></childs>\n    </object>\n   </childs>\n  </object>\n";
}

// An object of the list in phase "p1": a click takes it, which the list
// mode turns into a flight to its name.
std::string ListedObject(const std::string& name, const std::string& image, const std::string& text,
                         const std::string& still) {
  const std::string id = "ispy_" + name;
  return "  <object type=\"gameObject\" id=\"" + id + "\" texture=\"" + image + "\" _bISpy=\"p1\" _sTextName=\"" + text +
         "\">" + still + "\n   <childs>\n    <object type=\"on_click\" id=\"find_" + name +
         "\">\n     <childs><object type=\"put_to_inventar\" id=\"take_" + name + "\" _sInvName=\"" + id +
         // The first find ends the first lesson.
         "\"/><object type=\"set_tutorial\" id=\"lesson_done_" + name +
         "\" _sCondition=\"tut_first_click\" _sTutorial=\"\"/></childs>\n    </object>\n   </childs>\n  </object>\n";
}

using demo::Still;
std::string Still(const Placement& p) { return Still(p.x, p.y, p.w, p.h); }

// The nine pieces of the balloons' frame, named by the prefix the balloons
// give and the suffix of each piece.
std::string BalloonFrameImages() {
  std::string s;
  for (const char* suffix : kBalloonPieceSuffixes) {
    std::string upper = suffix;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    s += "    <Image id=\"IMAGE_BALOON_" + upper + "\" path=\"images\\interface\\baloon_" + suffix +
         ".png\" preload=\"1\"/>\n";
  }
  return s;
}

// A speech balloon of the interface: the balloons' font on the frame, the
// text centred. The game screen shows it where the box stands, or moves it.
std::string Balloon(const std::string& id, const Placement& box, const std::string& extra = "") {
  return "  <object type=\"scene_baloon\" id=\"" + id +
         "\" _bShow=\"0\" font=\"FONT_BALOON\" text_align=\"0\" _imgBaloonPrefix=\"IMAGE_BALOON\" _iMarginX=\"18\" "
         "_iMarginY=\"12\"" + extra + ">" + Still(box) + "</object>\n";
}

// Shows the text of the key in the location's monolog balloon.
std::string Monolog(const std::string& id, const std::string& textKey) {
  return "<object type=\"execute_script\" id=\"" + id + "\" _sScriptName=\"hint_show\" hintID=\"" + textKey + "\"/>";
}

// The cut-scenes' black bars: one slides up over the panel from below the
// screen, one down from above it, and their reverses slide them away when the
// cut-scene ends. All four start hidden; the cinema mode shows the ones it runs.
std::string CinemaBar(const std::string& id, const std::string& animation, int height, int fromY, int toY) {
  // As wide as the scene: on a wide window the side strips are covered too.
  const std::string quad = Quad(kSceneWidth, height);
  return "  <object type=\"sprite\" id=\"" + id + "\" texture=\"IMAGE_CINEMA_BAR\" _bShow=\"0\"><animation id=\"" + animation +
         "\"><key frame=\"0\" position=\"512;" + std::to_string(fromY) + "\" quad=\"" + quad +
         "\"/><key frame=\"10\" position=\"512;" + std::to_string(toY) + "\" quad=\"" + quad + "\"/></animation></object>\n";
}

std::string CinemaBars() {
  constexpr int kDown = 100;  // the panel's height: the bar covers it whole
  constexpr int kUp = 60;     // clear of the monolog balloon under it
  return CinemaBar("anim_cover_down", "in", kDown, 768 + kDown / 2, 768 - kDown / 2) +
         CinemaBar("anim_cover_down_reverse", "out", kDown, 768 - kDown / 2, 768 + kDown / 2) +
         CinemaBar("anim_cover_up", "in", kUp, -kUp / 2, kUp / 2) +
         CinemaBar("anim_cover_up_reverse", "out", kUp, kUp / 2, -kUp / 2);
}

}  // namespace

std::string ResourceListText(const std::string& roomGroups) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- The game's images and fonts by scene, made by tools/makedemo. -->
<GameResources>
  <Resources id="interface">
    <Font id="FONT_GENERAL" path="fonts\default.txt" preload="1"/>
    <Font id="FONT_ISPY_TEXT" path="fonts\default.txt" preload="1"/>
    <Font id="FONT_ISPY_TEXT_BLUE" path="fonts\default.txt" preload="1"/>
    <Image id="IMAGE_PANEL" path="images\interface\panel.jpg" preload="1"/>
    <Image id="IMAGE_PANEL_SIDES" path="images\interface\panel_sides.jpg" preload="1"/>
    <Image id="IMAGE_PANEL_HIT" path="images\interface\panel_hit.png" preload="1"/>
    <Image id="IMAGE_ARROW_LEFT" path="images\interface\arrow_left.png" preload="1"/>
    <Image id="IMAGE_ARROW_RIGHT" path="images\interface\arrow_right.png" preload="1"/>
    <Image id="IMAGE_HINT" path="images\interface\hint.png" preload="1"/>
    <Image id="IMAGE_SKIP" path="images\interface\skip.png" preload="1"/>
    <Image id="IMAGE_CHARGE" path="images\interface\charge.png" preload="1"/>
    <Image id="IMAGE_CINEMA_BAR" path="images\interface\cinema_bar.png" preload="1"/>
    <Image id="IMAGE_ROCKET_SPARK" path="images\interface\spark.png" preload="1"/>
    <Image id="IMAGE_INV_GEM" path="images\items\gem.png" preload="1"/>
    <Image id="IMAGE_INV_CELLS" path="images\interface\cells.png" preload="1"/>
    <Font id="FONT_BALOON" path="fonts\baloon.txt" preload="1"/>
    <Font id="FONT_JOURNAL" path="fonts\journal.txt" preload="1"/>
    <Font id="FONT_MAP" path="fonts\map.txt" preload="1"/>
)" + BalloonFrameImages() + GameDialogsResourceRows() + InGameOptionsResourceRows() + story::StoryInterfaceResourceRows() +
       R"(  </Resources>
  <Resources id="intro_main">
    <Image id="IMAGE_GLADE" path="images\intro_main\glade.jpg"/>
    <Image id="IMAGE_GLADE_SIDES" path="images\intro_main\glade_sides.jpg"/>
    <Image id="IMAGE_GLADE_SHELL" path="images\intro_main\shell.png"/>
    <Image id="IMAGE_GLADE_FLOWER" path="images\intro_main\flower.png"/>
    <Image id="IMAGE_GLADE_MUSHROOM" path="images\intro_main\mushroom.png"/>
    <Image id="IMAGE_GLADE_GEM" path="images\items\gem.png"/>
    <Image id="IMAGE_GLADE_COVER" path="images\intro_main\cover.jpg"/>
    <Image id="IMAGE_GLADE_TO_GARDEN" path="images\intro_main\to_garden.png"/>
  </Resources>
  <Resources id="intro_hall">
    <Image id="IMAGE_HALL" path="images\intro_hall\hall.jpg"/>
    <Image id="IMAGE_HALL_SIDES" path="images\intro_hall\hall_sides.jpg"/>
    <Image id="IMAGE_HALL_GEM" path="images\items\gem.png"/>
    <Image id="IMAGE_HALL_TO_HUB" path="images\intro_hall\to_hub.png"/>
  </Resources>
)" + FrontEndResourceGroups() + roomGroups + R"(</GameResources>
)";
}

// Only the first task of the sequence names a location: entering a location
// activates every task that names it, while the sequence activates each
// later task when the one before it completes.
std::string TaskListText(const std::string& storyTasks) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- The story, made by tools/makedemo. -->
<tasks>
  <task id="game" location_name="" task_name="T_GAME" help_name="" wait_task="" type="sequence">
   <childs>
  <task id="intro" location_name="" task_name="T_INTRO" help_name="" wait_task="" type="sequence">
    <childs>
      <task id="intro_find" location_name="intro_main" task_name="T_INTRO_FIND" help_name="H_INTRO_FIND" wait_task="" type="sequence" location_links="intro_main"/>
      <task id="intro_take_gem" location_name="" task_name="T_INTRO_GEM" help_name="H_INTRO_GEM" wait_task="" type="sequence" location_links="intro_main"/>
      <task id="intro_pedestal" location_name="" task_name="T_INTRO_PEDESTAL" help_name="H_INTRO_PEDESTAL" wait_task="" type="sequence" location_links="intro_hall"/>
    </childs>
  </task>
  <task id="story" location_name="" task_name="T_STORY" help_name="" wait_task="" type="sequence">
    <childs>
)" + storyTasks + R"(    </childs>
  </task>
   </childs>
  </task>
</tasks>
)";
}

std::string TextTableText() {
  return R"(T_GAME;Silvaquen
T_STORY;Beyond the Hedge
M_GLADE_WAKE;Where am I? The light led me to this glade.
T_INTRO;The Glade and the Hall
T_INTRO_FIND;Find the shell, the flower and the mushroom
H_INTRO_FIND;Look along the path and under the trees of the glade.
T_INTRO_GEM;Take the gem
H_INTRO_GEM;Something glitters in the moss by the path.
T_INTRO_PEDESTAL;Set the gem on the pedestal
H_INTRO_PEDESTAL;The empty pedestal in the hall waits for a gem.
right_text;%d left
ISPY_SHELL;Shell
ISPY_FLOWER;Flower
ISPY_MUSHROOM;Mushroom
H_INV_GEM;A red gem from the glade's moss
WrongItem0;That does not fit here.
WrongItem1;Not with that.
WrongItem2;Something else belongs there.
MSG_INTRO_END_0;The gem settles into the pedestal and sparks of light burst from it.
MSG_INTRO_END_1;A gap has opened in the glade's hedge: the story goes on there. The door on the right leads to the puzzle gallery.
)";
}

// The empty cells are a picture inside the inventory's area, shown and
// hidden with it. The hint button is a button: its click is what asks for a
// hint.
// Areas are sprites without a picture: a quad that draws nothing, so the
// texts and icons the modes put in them show alone. The panel's hit area
// "inv_fake", where a press goes to the play mode's cells instead of the
// location, needs pixels to be hit: a picture that shows nothing. The game
// screen binds "Root"; the dialogs it opens are its hidden siblings.
std::string InterfaceSceneText() {
  std::string s = R"(  <object type="sprite" id="inv_mask">)" + Still(512, 718, 1024, 100) + R"(</object>
  <object id="inventory_root" _inventoryMoveDist="110">
   <childs>
    <object type="sprite" id="inv_fake" texture="IMAGE_PANEL_HIT">)" + Still(512, 718, 1024, 100) + R"(</object>
    <object type="sprite" id="panel" texture="IMAGE_PANEL">)" + Still(512, 718, 1024, 100) + R"(</object>
)" + SideStrips("panel_side", "IMAGE_PANEL", 718, 100) + R"(    <object type="inventory" id="InventoryArea" _iInventoryCellNum=")" + std::to_string(place::kInventoryCells) + R"(" _iInventoryGap=")" + std::to_string(place::kInventoryGap) + R"(">)" + Still(place::kInventoryArea) + R"(
     <childs><object type="sprite" id="inventory_cells" texture="IMAGE_INV_CELLS">)" + Still(0, 0, place::kInventoryCellsPicture.w, place::kInventoryCellsPicture.h) + R"(</object></childs>
    </object>
    <object type="sprite" id="arrowLeft" texture="IMAGE_ARROW_LEFT">)" + Still(130, 722, 40, 40) + R"(</object>
    <object type="sprite" id="arrowRight" texture="IMAGE_ARROW_RIGHT">)" + Still(894, 722, 40, 40) + R"(</object>
    <object type="sprite" id="SpyArea">)" + Still(place::kInventoryArea) + R"(</object>
    <object type="sprite" id="MaskArea">)" + Still(place::kInventoryArea) + R"(</object>
    <object type="checkbox" id="chkInvLock">)" + Still(40, 690, 24, 24) + R"(</object>
   </childs>
  </object>
  <object type="text" id="right_text" font="FONT_GENERAL" text_align="1">)" + Still(966, 722, 108, 30) + R"(</object>
  <object type="text" id="center_text" font="FONT_GENERAL">)" + Still(512, 718, 400, 30) + R"(</object>
  <object id="item_mark"/>
  <object type="sprite" id="item_preview">)" + Still(512, 340, 160, 160) + R"(</object>
)";
  s += CinemaBars();
  s += story::StoryInterfaceScripts();
  s += R"(  <object id="hint">
   <childs>
    <object type="button" id="btnHint" texture="IMAGE_HINT">)" + Still(place::kHintButton) + R"(</object>
    <object type="progress" id="barHint" texture="IMAGE_CHARGE">)" + BarFill(928, 640, 64, 8) + R"(</object>
    <object id="emtHintLight0"/>
    <object id="emtHintLight1"/>
    <object type="sprite" id="hint_ready" texture="IMAGE_ROCKET_SPARK" _bShow="0">)" + Still(960, 600, 80, 80) + R"(</object>
   </childs>
  </object>
  <object id="skip" _bShow="0">
   <childs>
    <object type="sprite" id="spr_skip_select" texture="IMAGE_ROCKET_SPARK">)" + Still(place::kSkipButton.x, place::kSkipButton.y, 80, 80) + R"(</object>
    <object type="button" id="btn_skip" texture="IMAGE_SKIP">)" + Still(place::kSkipButton) + R"(</object>
    <object type="progress" id="bar_skip" texture="IMAGE_CHARGE">)" + BarFill(place::kSkipButton.x - 32, place::kSkipButton.y + 40, 64, 8) + R"(</object>
   </childs>
  </object>
)";
  const std::string above = R"(  <object id="voodoo_doll" _bShow="0"/>
 <object id="anim_res_menu"><childs>
)" + GameScreenButtons() + R"( </childs></object>
)";
  // The balloons stand in the root's own space, not in its play area: the
  // game clones them into the location's root, whose space is the scene's.
  const auto inScene = [](Placement p) {
    p.x += kSideWidth;
    return p;
  };
  return "<body resource_group_id=\"interface\" scene_size=\"" + std::to_string(kSceneWidth) +
         ",768\">\n<object id=\"InterfaceScene\">\n<childs>\n<object id=\"Root\">\n <childs>\n" + PlayArea(s) +
         Balloon("monolog_baloon", inScene(place::kMonolog)) + Balloon("message_baloon", inScene(place::kMessage)) +
         Balloon("help_baloon", inScene(place::kHelp), " iVerticalAlign=\"0\"") + PlayArea(above, "play_area_above") +
         " </childs>\n</object>\n" +
         RootsIntoPlayArea(InGameOptionsDialogObject("dlgOptions") + GameDialogRoots()) + "</childs>\n</object>\n</body>\n";
}

// A new game begins with the opening cut-scene: the glade, where the game
// screen starts every new game, is covered at once and, one update later,
// hands over to the cut-scene, which comes back here. Once the opening has
// played (the developers' start marks it played, after the entry has put the
// cover up), the same update takes the cover off and greets the player
// instead, once: the hint button, the list's monologue and the journal's
// first lines.
namespace {

std::string GladeOpening() {
  const std::string greeting =
      R"(<object type="execute_script" id="show_hint_button" _sScriptName="show_hint" _bEnable="1"/>)"
      R"(<object type="execute_script" id="charge_hints" _sScriptName="hint_charge_enable"/>)" +
      Monolog("tell_find", "T_INTRO_FIND") + PageAction("page_glade_title", "page_glade", "glade_title", 1, 512, 384) +
      PageAction("page_glade_arrive", "page_glade", "glade_arrive", 1, 512, 384) +
      story::SetVar("greeted", "intro_main_greeted", 1);
  return "  <object type=\"dummy\" id=\"opening_timer\"><animation id=\"wait\" ftl=\"0.01\"><key frame=\"0\"/>"
         "<key frame=\"1\"/></animation>\n   <childs><object type=\"on_finish_anim\" id=\"on_timer\" _sObjName=\"opening_timer\"><childs>" +
         story::CheckVar("to_opening", story::kOpeningSeenVar, "~", 0,
                         R"(<object type="change_location" id="into_opening" _sLocationName="story_opening.story_opening"/>)") +
         story::CheckVar("opening_seen", story::kOpeningSeenVar, "~", 1,
                         story::SetVisible("uncover_seen", "opening_cover", false) +
                             // Entered in the cut-scene's mode but the opening
                             // counts as seen (the developers' start): the list.
                             story::CheckVar("list_after_cover", "intro_main_covered", "~", 1,
                                             R"(<object type="set_interface" id="to_list_after_cover" _sInterfaceType="INT_I_SPY" _sInterfacePhase="p1"/>)" +
                                                 story::SetVar("uncovered", "intro_main_covered", 0)) +
                             story::CheckVar("greet_once", "intro_main_greeted", "~", 0, greeting)) +
         "</childs></object></childs>\n  </object>\n";
}

// Over everything else of the glade while the opening is due.
std::string GladeCover() {
  return "  <object type=\"sprite\" id=\"opening_cover\" texture=\"IMAGE_GLADE_COVER\" _bShow=\"0\">" +
         Still(512, 384, kSceneWidth, 768) + "</object>\n";
}

}  // namespace

// The list is set at every entry: a location keeps no play mode of its own
// while another is shown, and a won list phase turns into the mode set last
// here (the inventory), so coming back never finds the hall's mode or a
// stale list. The hint button shows and charges from the first entry on.
std::string IntroMainSceneText() {
  return R"(<body resource_group_id="intro_main" scene_size="1024,768">
<object id="intro_main">
 <childs>
  <object type="sprite" id="background" texture="IMAGE_GLADE">)" + Still(512, 384, 1024, 768) + R"(</object>
  <object type="script" id="start">
   <childs>
    <object type="on_init" id="on_enter">
     <childs>)" +
         // While the opening is due nothing of the game screen shows: the
         // cut-scene's mode, panel-free, until the glade is entered after it.
         story::CheckVar("before_opening", story::kOpeningSeenVar, "~", 0,
                         R"(<object type="set_interface" id="to_opening_mode" _sInterfaceType="INT_ANIM" _sInterfacePhase=""/>)" +
                             story::SetVisible("cover_glade", "opening_cover", true) +
                             story::SetVar("entered_covered", "intro_main_covered", 1)) +
         story::CheckVar("after_opening", story::kOpeningSeenVar, "~", 1,
                         R"(<object type="set_interface" id="to_list_mode" _sInterfaceType="INT_I_SPY" _sInterfacePhase="p1"/>)" +
                             story::SetVisible("uncover_glade", "opening_cover", false) +
                             story::SetVar("entered_seen", "intro_main_covered", 0)) +
         // Back here with the gem on the pedestal and the garden not yet
         // reached: the hero names the task again, the hedge's gap.
         story::CheckVar("gap_open", "intro_gem_placed", "~", 1,
                         story::CheckVar("garden_ahead", "story_garden_ENTER_CNT", "~", 0,
                                         Monolog("tell_gap", "T_STORY_TO_GARDEN"))) +
         R"(<object type="play_animation" id="start_opening_timer" _sObjName="opening_timer"/></childs>
    </object>
    <object type="on_win_mini_game" id="on_found_all" _sInterfacePhase="p1" _sTask="intro_find">
     <childs>
      <object type="set_interface" id="to_quest_mode" _sInterfaceType="INT_QUEST" _sInterfacePhase=""/>
      <object type="set_visible" id="show_gem" _sObjName="gem" _bVisible="1"/>
      )" + Monolog("tell_gem", "T_INTRO_GEM") + PageAction("page_glade_found", "page_glade", "glade_found", 1, 512, 384) + R"(
     </childs>
    </object>
   </childs>
  </object>
)" + GladeOpening() + ListedObject("shell", "IMAGE_GLADE_SHELL", "ISPY_SHELL", Still(place::kShell)) + R"()" + ListedObject("flower", "IMAGE_GLADE_FLOWER", "ISPY_FLOWER", Still(place::kFlower)) + R"()" + ListedObject("mushroom", "IMAGE_GLADE_MUSHROOM", "ISPY_MUSHROOM", Still(place::kMushroom)) + R"(  <object type="gameObject" id="gem" texture="IMAGE_GLADE_GEM" _bShow="0">)" + Still(place::kGem) + R"(
   <childs>
    <object type="on_click" id="take_gem" _sTask="intro_take_gem">
     <childs>
      <object type="put_to_inventar" id="gem_to_inventory" _sInvName="intro_gem" _imgInv="IMAGE_INV_GEM" _sContexHelpID="H_INV_GEM" _iCountUse="1"/>
      )" + Monolog("tell_pedestal", "T_INTRO_PEDESTAL") + R"(
     </childs>
    </object>
   </childs>
  </object>
)" + Exit("to_hall", "go_hall", "into_hall", "intro_hall", Still(place::kArchToHall)) +
         story::Exit("story_garden", story::place::kGladeToGarden, "IMAGE_GLADE_TO_GARDEN", false) + GladeCover() + R"( </childs>
</object>
</body>
)";
}

// The hall shows the inventory at every entry: the glade's list is not its.
std::string IntroHallSceneText() {
  return R"(<body resource_group_id="intro_hall" scene_size="1024,768">
<object id="intro_hall">
 <childs>
  <object type="sprite" id="background" texture="IMAGE_HALL">)" + Still(512, 384, 1024, 768) + R"(</object>
  <object type="script" id="start">
   <childs>
    <object type="on_init" id="on_first_enter" _iEnterCount="1">
     <childs>)" + PageAction("page_hall_title", "page_hall", "hall_title", 2, 512, 384) +
         PageAction("page_hall_arrive", "page_hall", "hall_arrive", 2, 512, 384) + R"(</childs>
    </object>
    <object type="on_init" id="on_enter">
     <childs><object type="set_interface" id="to_inventory" _sInterfaceType="INT_QUEST" _sInterfacePhase=""/>)" +
         // A sprite's visibility is not among the states a location keeps:
         // the gem set on the pedestal is shown again from its variable.
         story::CheckVar("gem_was_placed", "intro_gem_placed", "~", 1,
                         story::SetVisible("show_gem_again", "gem_placed", true)) + R"(</childs>
    </object>
    <object type="on_finish_message" id="on_end_told" _sDlgPref="MSG_INTRO_END">
     <childs>)" +
         // Once the end's message is read, the next task: back to the glade.
         Monolog("tell_to_garden", "T_STORY_TO_GARDEN") + R"(</childs>
    </object>
   </childs>
  </object>
  <object type="sprite" id="gem_placed" texture="IMAGE_HALL_GEM" _bShow="0">)" + Still(place::kGemPlaced) + R"(</object>
  <object type="gameObject" id="pedestal">)" + Still(place::kPedestal) + R"(
   <childs>
    <object type="on_click" id="use_gem" _sObjName="intro_gem" _sTask="intro_pedestal">
     <childs>
      <object type="set_visible" id="show_placed_gem" _sObjName="gem_placed" _bVisible="1"/>
      <object type="set_var" id="gem_placed_var" _sVarName="intro_gem_placed" _sOperation="~" _iValue="1"/>
      )" + story::SetVisible("open_hedge_gap", "intro_main.to_story_garden", true) + R"(
      <object type="execute_script" id="gem_burst" _sScriptName="skill_arrival">)" +
         Still(place::kGemPlaced.x - place::kPedestal.x, place::kGemPlaced.y - place::kPedestal.y, 0, 0) + R"(</object>
      <object type="execute_script" id="tell_end" _sScriptName="show_dlg" _sDlgPref="MSG_INTRO_END"/>
      )" + PageAction("page_hall_gem", "page_hall", "hall_gem", 2, place::kGemPlaced.x, place::kGemPlaced.y) + R"(
     </childs>
    </object>
   </childs>
  </object>
  <object type="polygon" id="pedestal_quad" _bShow="0">)" + Still(place::kEndMessage) + R"(</object>
)" + Exit("to_glade", "go_glade", "back_to_glade", "intro_main", Still(place::kDoorToGlade)) +
         Exit("to_mg_hub", "go_mg_hub", "into_mg_hub", "mg_hub", Still(place::kDoorToHub), "IMAGE_HALL_TO_HUB") + R"( </childs>
</object>
</body>
)";
}

}  // namespace demo
