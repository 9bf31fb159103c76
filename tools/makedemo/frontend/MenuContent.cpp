/*
 * Builds the main menu as strings and pictures: the scene markup with its entries and hidden
 * dialogs, the resource rows, the text table and the PNG files that many of those rows point to.
 * Small helpers return one complete object each, larger ones join them, and MenuSceneText puts the
 * whole scene together. No state is kept between calls; the parts agree through the shared tables
 * and sizes below, and through ids and text keys that must be spelled alike in the scene, the
 * resource rows and the text rows. The options dialog is also handed out on its own, with menu ids
 * or with ids renamed for the interface group. Only WriteMenuPictures touches the disk, so the
 * functions may be called in any order.
 */
#include "tools/makedemo/frontend/MenuContent.h"
#include "tools/makedemo/SceneMarkup.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "tools/makedemo/FileWriters.h"
#include "tools/makedemo/frontend/FrontEndPictures.h"

namespace demo {

namespace {

// Used both to measure an entry's lettering in MenuEntry and to paint it in WriteMenuPictures, so
// the box on screen and the picture change together.
constexpr int kLetteringScale = 6;
// The sizes from here on serve the scene's quads and the painters alike; a number changed in only
// one of the two places would stretch the picture.
constexpr int kButtonWidth = 200;
constexpr int kButtonHeight = 48;
constexpr int kSliderWidth = 280;
constexpr int kSliderHeight = 14;
constexpr int kKnobSize = 28;
constexpr int kCheckSize = 32;
constexpr int kFieldWidth = 360;
constexpr int kFieldHeight = 44;
// The players list: twelve lines of FONT_MENU (27 pixels each) and a little
// room for the last line's shadow, inside an inset painted at its own size.
constexpr int kListWidth = 360;
constexpr int kListHeight = 330;
// The inset comes to 380 by 350. It shares its centre (512, 360) with the list in the players
// dialog, which leaves a border of 10 pixels on every side.
constexpr int kListInsetWidth = kListWidth + 20;
constexpr int kListInsetHeight = kListHeight + 20;

// One row drives the scene, the resource group and the picture files. The name is the object's id,
// the prefix of its children's ids and the file name: "play" gives "play_select", "play_text" and
// "play.png".
struct Entry {
  const char* name;
  const char* label;
  const char* image;
};
constexpr Entry kEntries[] = {{"play", "PLAY", "IMAGE_MENU_PLAY"},
                              {"options", "OPTIONS", "IMAGE_MENU_OPTIONS"},
                              {"credits", "CREDITS", "IMAGE_MENU_CREDITS"},
                              {"exit", "EXIT", "IMAGE_MENU_EXIT"}};

// A dialog's panel picture and the size it is painted at.
struct Panel {
  // The image id goes into the scene and the resource row, while the file name is used in the
  // resource row and when the picture is written. All three uses must read the same Panel to stay
  // matched.
  const char* image;
  const char* file;
  int w;
  int h;
};
constexpr Panel kSmallPanel{"IMAGE_MENU_PANEL", "panel.png", 560, 300};
constexpr Panel kOptionsPanel{"IMAGE_MENU_PANEL_OPTIONS", "panel_options.png", 620, 540};
constexpr Panel kPlayersPanel{"IMAGE_MENU_PANEL_PLAYERS", "panel_players.png", 700, 500};

// Position and size reach the markup through Still, with x and y as the centre: the backdrop of
// 1024 by 768 is placed at (512, 384) to fill the screen. Ids and image names are pasted as they
// stand, so they must hold no quotes or angle brackets.
std::string Sprite(const std::string& id, const std::string& image, int x, int y, int w, int h) {
  return Open("sprite", id, " texture=\"" + image + "\"") + Still(x, y, w, h) + "</object>\n";
}

std::string Text(const std::string& id, const std::string& key, int x, int y, int w, int h,
                 const std::string& extra = "") {
  return Open("text", id, " font=\"FONT_MENU\" text=\"" + key + "\" text_align=\"0\"" + extra) + Still(x, y, w, h) +
         "</object>\n";
}

// Every button shares one picture and gets its words from the text key. Further attributes in
// extra must begin with a space, because they are joined directly to the closing quote of delta_y.
std::string Button(const std::string& id, const std::string& key, int x, int y, const std::string& extra = "") {
  return Open("button", id,
              " texture=\"IMAGE_MENU_BUTTON\" font=\"FONT_MENU\" text=\"" + key +
                  "\" text_align=\"0\" delta_y=\"15\"" + extra) +
         Still(x, y, kButtonWidth, kButtonHeight) + "</object>\n";
}

std::string CheckBox(const std::string& id, int x, int y) {
  return Open("checkbox", id, " texture=\"IMAGE_MENU_CHECK\"") + Still(x, y, kCheckSize, kCheckSize) + "</object>\n";
}

// A volume slider: the bar whose knob the player drags.
std::string Slider(const std::string& id, int x, int y) {
  return Open("progress", id, " texture=\"IMAGE_MENU_SLIDER\" _imgSlide=\"IMAGE_MENU_KNOB\" _bMouseEnable=\"1\"") +
         Still(x, y, kSliderWidth, kSliderHeight) + "</object>\n";
}

// A dialog root at the centre of the screen, hidden in the file: its panel,
// then its children.
std::string DialogRoot(const std::string& id, const Panel& panel, const std::string& children) {
  // The root is written without a position, so the children of a dialog are placed in screen
  // coordinates, unlike the children of a menu entry. The panel's id is derived from the root's:
  // "dlgExit" gives "dlgExit_panel".
  return Open("", id, " _bShow=\"0\"") + "<childs>\n" + Sprite(id + "_panel", panel.image, 512, 384, panel.w, panel.h) +
         children + "</childs></object>\n";
}

// A message with one OK button.
std::string MessageDialog(const std::string& id, const std::string& key) {
  // The button is "btnOk" in each message and in the name dialog too, so that id is unique only
  // within its dialog root and has to be looked up from there.
  return DialogRoot(id, kSmallPanel,
                    Text(id + "_text", key, 512, 340, 480, 80) + Button("btnOk", "BTN_OK", 512, 450));
}

// The entry: its hit area, the glow behind the lettering, the lettering and
// two sparkles that twinkle while it is highlighted.
std::string MenuEntry(const Entry& entry, int y) {
  const std::string name = entry.name;
  // Width and height are measured from the label, so a new or longer label resizes the hit area,
  // the glow and the sparkle positions without further edits.
  const int w = LetteringWidth(entry.label, kLetteringScale);
  const int h = LetteringHeight(kLetteringScale);
  std::string sparkles;
  for (int side : {-1, 1}) {
    // Each sparkle's centre lies 24 pixels beyond the lettering's edge. For a width of 200 that
    // gives x = -124 and x = 124, measured from the entry's centre.
    const int x = side * (w / 2 + 24);
    char keys[600];
    // The first and last keys have the same position and scale, so the loop restarts without a
    // jump in place or size. snprintf cuts text that does not fit, which would leave the markup
    // unclosed; enlarge the buffer when adding keys.
    std::snprintf(keys, sizeof keys,
                  "<animation id=\"twinkle\" loop=\"1\">"
                  "<key frame=\"0\" position=\"%d;0\" quad=\"%s\" angle=\"0\" scale=\"0.5;0.5\"/>"
                  "<key frame=\"4\" position=\"%d;-4\" quad=\"%s\" angle=\"0.8\" scale=\"1.1;1.1\"/>"
                  "<key frame=\"8\" position=\"%d;0\" quad=\"%s\" angle=\"1.57\" scale=\"0.5;0.5\"/>"
                  "</animation>",
                  x, Quad(32, 32).c_str(), x, Quad(32, 32).c_str(), x, Quad(32, 32).c_str());
    sparkles += Open("sprite", name + (side < 0 ? "_spark_left" : "_spark_right"), " texture=\"IMAGE_MENU_SPARKLE\"") +
                keys + "</object>\n";
  }
  // The outer sprite has no texture and only gives the area, 50 pixels wider than the lettering on
  // each side. The children sit at (0, 0) relative to it, and the sparkles hang under the "_anim"
  // object so that they form one group.
  return Open("sprite", name) + Still(512, y, w + 100, h + 10) + "<childs>\n" +
         Sprite(name + "_select", "IMAGE_MENU_GLOW", 0, 0, w + 120, h + 40) +
         Sprite(name + "_text", entry.image, 0, 0, w, h) + Open("", name + "_anim") + Still(0, 0, 1, 1) +
         "<childs>\n" + sparkles + "</childs></object>\n</childs></object>\n";
}

std::string MenuRoot() {
  std::string s = Open("", "Menu") + "<childs>\n" + Sprite("back", "IMAGE_MENU_BACK", 512, 384, 1024, 768);
  int y = 320;
  // The entries follow the table's order, 90 pixels apart, with centres at y = 320, 410, 500 and
  // 590.
  for (const Entry& entry : kEntries) {
    s += MenuEntry(entry, y);
    y += 90;
  }
  s += Button("btnProfile", "BTN_PLAYERS", 890, 50);
  // Wide enough for the longest name the name field takes (19 letters of
  // at most 18 pixels) on one line under "Welcome,".
  s += Text("hello_label", "MENU_WELCOME", 200, 36, 360, 30);
  // Nineteen letters of 18 pixels make 342, which fits the 360 pixel box; centred on x = 200, the
  // box spans 20 to 380. Raising the name field's _iNumChar calls for a wider box here.
  s += Text("HelloText", "", 200, 70, 360, 30);
  // The cursor's quad starts at (0, 0) instead of being centred, so the picture extends right and
  // down from the cursor's position.
  s += Open("sprite", "cursor_regular", " texture=\"IMAGE_MENU_CURSOR\" _bCursor=\"1\" _bShow=\"0\"") +
       "<animation id=\"still\"><key frame=\"0\" position=\"0;0\" quad=\"0;0;32;0;32;32;0;32\"/></animation>"
       "</object>\n";
  return s + "</childs></object>\n";
}

// A labelled row of the options dialog: the label on the left, the control
// on the right.
std::string OptionLabel(const std::string& id, const std::string& key, int y) {
  return Text(id, key, 380, y + 4, 240, 30, " text_align=\"-1\"");
}

}  // namespace

// Each row takes the running y and then moves it on by 55: the sliders stand at 220, 275 and 330,
// the check boxes at 385, 440 and 495. The Done button has a fixed place at 590, so additional
// rows soon need a taller panel.
std::string OptionsDialogObject(const std::string& rootId) {
  std::string rows = Text(rootId + "_title", "DLG_OPTIONS_TITLE", 512, 150, 560, 40);
  int y = 220;
  // The first element spells out the pair type because the compiler cannot deduce it from the
  // inner braces alone; the other elements then convert to it.
  for (const auto& [id, key] : {std::pair<const char*, const char*>{"progressOptSound", "OPT_SOUND"},
                                {"progressOptMusic", "OPT_MUSIC"},
                                {"progressOptAmbient", "OPT_AMBIENT"}}) {
    rows += OptionLabel(std::string(id) + "_label", key, y) + Slider(id, 620, y);
    y += 55;
  }
  // Label and check box share a parent named "fullscreen", so the row can be addressed as one
  // object. The parent has no position, so both keep their screen coordinates. The tips row is
  // built the same way, while the cursor row stands directly in the dialog.
  rows += Open("", "fullscreen") + "<childs>\n" + OptionLabel("fullscreen_label", "OPT_FULLSCREEN", y) +
          CheckBox("CheckFullScreen", 620, y) + "</childs></object>\n";
  y += 55;
  rows += Open("", "show_hint") + "<childs>\n" + OptionLabel("show_hint_label", "OPT_TIPS", y) +
          CheckBox("CheckTips", 620, y) + "</childs></object>\n";
  y += 55;
  rows += OptionLabel("cursor_label", "OPT_CURSOR", y) + CheckBox("CheckCursor", 620, y);
  rows += Button("btnOptionDone", "BTN_DONE", 512, 590);
  return DialogRoot(rootId, kOptionsPanel, rows);
}

namespace {

// The menu's ids as the interface group knows them.
std::string InGameIds(std::string text) {
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"IMAGE_MENU_", "IMAGE_GAME_MENU_"},
                                 {"FONT_MENU", "FONT_GAME_MENU"}}) {
    // The search resumes behind the inserted text. With "IMAGE_MENU_KNOB" at position 0, the
    // result is "IMAGE_GAME_MENU_KNOB" and the search goes on at 16, so replaced text is not
    // scanned again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

std::string InGameOptionsDialogObject(const std::string& rootId) { return InGameIds(OptionsDialogObject(rootId)); }

// These rows must cover each image and font that OptionsDialogObject uses; a new control there
// needs its row here as well. They are written with the menu's ids and pass through the same
// renaming as the dialog, which keeps the two in step. No enclosing Resources element is added, as
// the rows go inside an existing group.
std::string InGameOptionsResourceRows() {
  return InGameIds(std::string(R"(    <Font id="FONT_MENU" path="fonts\default.txt" preload="1"/>
    <Image id="IMAGE_MENU_BUTTON" path="images\menu\button.png" cols="4" preload="1"/>
    <Image id="IMAGE_MENU_SLIDER" path="images\menu\slider.png" preload="1"/>
    <Image id="IMAGE_MENU_KNOB" path="images\menu\knob.png" preload="1"/>
    <Image id="IMAGE_MENU_CHECK" path="images\menu\check.png" cols="2" preload="1"/>
)") + "    <Image id=\"" + kOptionsPanel.image + "\" path=\"images\\menu\\" + kOptionsPanel.file + "\" preload=\"1\"/>\n");
}

// The body and the "MenuScene" object opened here stay open until the return statement, so each
// dialog added in between becomes a sibling of "Menu".
std::string MenuSceneText() {
  std::string s = "<body resource_group_id=\"Menu\" scene_size=\"1024,768\">\n" + Open("", "MenuScene") +
                  "<childs>\n" + MenuRoot();
  s += DialogRoot("dlgExit", kSmallPanel,
                  Text("dlgExit_text", "DLG_EXIT_TEXT", 512, 330, 480, 40) + Button("btnYes", "BTN_YES", 390, 450) +
                      Button("btnNo", "BTN_NO", 634, 450));
  s += DialogRoot("dlgStartGame", kSmallPanel,
                  Text("dlgStartGame_text", "DLG_START_TEXT", 512, 300, 480, 40) +
                      // The dialog writes the description of the difficulty
                      // that stands, which each button names.
                      Text("dlgStartGame_hint", "", 512, 350, 480, 60) +
                      Button("btnNormal", "BTN_NORMAL", 390, 450, " _sDescription=\"DLG_START_NORMAL_HINT\"") +
                      Button("btnHard", "BTN_HARD", 634, 450, " _sDescription=\"DLG_START_HARD_HINT\""));
  s += OptionsDialogObject("dlgOption");
  // The three buttons, 200 wide with centres 220 apart, span 192 to 832 with gaps of 20, inside a
  // panel that reaches from 162 to 862. Here "button2" deletes and "button3" closes.
  s += DialogRoot("dlgProfile", kPlayersPanel,
                  Text("dlgProfile_title", "DLG_PROFILE_TITLE", 512, 166, 560, 32) +
                      Sprite("text_list_back", "IMAGE_MENU_LIST", 512, 360, kListInsetWidth, kListInsetHeight) +
                      Open("text_list", "text_list", " font=\"FONT_MENU\"") +
                      Still(512, 360, kListWidth, kListHeight) + "</object>\n" +
                      Button("button_new_player", "BTN_NEW_PLAYER", 292, 572) +
                      Button("button2", "BTN_DELETE", 512, 572) + Button("button3", "BTN_CLOSE", 732, 572));
  // The limit of 19 characters is the one the greeting's text box in MenuRoot is sized for; change
  // the two together.
  s += DialogRoot("dlgName", kSmallPanel,
                  Text("dlgName_text", "DLG_NAME_TEXT", 512, 290, 480, 40) +
                      Open("edit", "name_edit",
                           " texture=\"IMAGE_MENU_FIELD\" font=\"FONT_MENU\" _iNumChar=\"19\" delta_x=\"12\" "
                           "delta_y=\"12\"") +
                      Still(512, 370, kFieldWidth, kFieldHeight) + "</object>\n" + Button("btnOk", "BTN_OK", 512, 460));
  // In this dialog "button5" is Yes and "button6" is No. The captions come from the text keys, so
  // swapping ids would swap the meaning without any visible sign.
  s += DialogRoot("dlgDeleteProfile", kSmallPanel,
                  Text("dlgDeleteProfile_text", "DLG_DELETE_TEXT", 512, 330, 480, 40) +
                      Button("button5", "BTN_YES", 390, 450) + Button("button6", "BTN_NO", 634, 450));
  s += MessageDialog("dlgEmpty", "DLG_EMPTY_TEXT");
  s += MessageDialog("dlgDuplicate", "DLG_DUPLICATE_TEXT");
  s += DialogRoot("dlgCredits", kPlayersPanel,
                  Text("dlgCredits_title", "DLG_CREDITS_TITLE", 512, 170, 560, 40) +
                      Text("dlgCredits_text", "DLG_CREDITS_TEXT", 512, 330, 520, 220) +
                      Button("btnClose", "BTN_CLOSE", 512, 560));
  return s + "</childs></object>\n</body>\n";
}

// The rows use backslashes, kept literal by the raw string, while WriteMenuPictures writes the
// same files with forward slashes. The font, the two backdrops and the cursor are listed here but
// not painted by that function.
std::string MenuResourceGroup() {
  std::string s = R"(  <Resources id="Menu">
    <Font id="FONT_MENU" path="fonts\default.txt"/>
    <Image id="IMAGE_MENU_BACK" path="images\menu\backdrop.jpg"/>
    <Image id="IMAGE_MENU_BACK_SIDES" path="images\menu\backdrop_sides.jpg"/>
    <Image id="IMAGE_MENU_GLOW" path="images\menu\glow.png"/>
    <Image id="IMAGE_MENU_SPARKLE" path="images\menu\sparkle.png"/>
    <Image id="IMAGE_MENU_BUTTON" path="images\menu\button.png" cols="4"/>
    <Image id="IMAGE_MENU_SLIDER" path="images\menu\slider.png"/>
    <Image id="IMAGE_MENU_KNOB" path="images\menu\knob.png"/>
    <Image id="IMAGE_MENU_CHECK" path="images\menu\check.png" cols="2"/>
    <Image id="IMAGE_MENU_FIELD" path="images\menu\field.png"/>
    <Image id="IMAGE_MENU_LIST" path="images\menu\list.png"/>
    <Image id="IMAGE_MENU_CURSOR" path="images\loading\cursor.png"/>
)";
  // Panels and entries are listed from the tables that also drive the painting, so a new entry
  // gets its row and its picture at once. A new Panel must be added to this list and to the one in
  // WriteMenuPictures.
  for (const Panel& panel : {kSmallPanel, kOptionsPanel, kPlayersPanel}) {
    s += "    <Image id=\"" + std::string(panel.image) + "\" path=\"images\\menu\\" + panel.file + "\"/>\n";
  }
  for (const Entry& entry : kEntries) {
    s += "    <Image id=\"" + std::string(entry.image) + "\" path=\"images\\menu\\" + entry.name + ".png\"/>\n";
  }
  return s + "  </Resources>\n";
}

// The key is what stands before the first semicolon; some texts, such as DLG_START_NORMAL_HINT's
// neighbour MSG_SHARED_SAVE_TEXT, contain one of their own. The %s marks in the two MSG_ rows,
// four and two of them, stand for player names, so an edit should keep their number and order.
std::string MenuTextRows() {
  return R"(product_name;Silvaquen
product_version;1.0
MENU_WELCOME;Welcome,
BTN_PLAYERS;Players
BTN_OK;OK
BTN_YES;Yes
BTN_NO;No
BTN_DONE;Done
BTN_CLOSE;Close
BTN_NORMAL;Normal
BTN_HARD;Hard
BTN_NEW_PLAYER;New player
BTN_DELETE;Delete
DLG_EXIT_TEXT;Leave Silvaquen?
DLG_START_TEXT;Choose how to play
DLG_START_NORMAL_HINT;Normal: hints charge quickly; tutorial tips as set in the options.
DLG_START_HARD_HINT;Hard: hints charge slowly and there are no tutorial tips.
DLG_OPTIONS_TITLE;Options
OPT_SOUND;Sounds
OPT_MUSIC;Music
OPT_AMBIENT;Ambience
OPT_FULLSCREEN;Full screen
OPT_TIPS;Tutorial tips
OPT_CURSOR;Game cursor
DLG_PROFILE_TITLE;Players
DLG_NAME_TEXT;What is your name?
DLG_DELETE_TEXT;Delete this player?
DLG_EMPTY_TEXT;Please type a name first.
DLG_DUPLICATE_TEXT;A player of that name already exists.
DLG_SAME_NAME_TEXT;A player of that name already exists, written with other capital or small letters.
DLG_GAME_FILE_NAME_TEXT;That name is kept for one of the game's own files. Please choose another.
MSG_SHARED_SAVE_TEXT;The players %s and %s had one saved game on this disk, which does not tell capital letters from small ones. It stays %s's game; %s plays a game of their own from now on.
MSG_LISTED_TWICE_TEXT;The players file listed %s more than once. %s is one player now.
DLG_CREDITS_TITLE;Credits
DLG_CREDITS_TEXT;Silvaquen. Every picture, sound and tune of this demo is made by its own code.
)";
}

// The folder name is joined without a separator, so loose must end in "/".
bool WriteMenuPictures(const std::string& loose) {
  bool ok = true;
  // A picture that is null or cannot be written is reported and clears ok, but the work goes on,
  // so one run names every picture that failed. The null test comes first because the picture is
  // dereferenced right after it.
  const auto png = [&ok](const std::string& path, const Picture& picture) {
    if (picture && ImageLib::WritePngFile(path, *picture)) return;
    std::fprintf(stderr, "makedemo: cannot write %s\n", path.c_str());
    ok = false;
  };
  // An error in creating the folder is not examined here; if the folder is not there, the writes
  // below fail and are reported one by one.
  std::error_code ignored;
  std::filesystem::create_directories(loose + "images/menu", ignored);
  const std::string menu = loose + "images/menu/";
  for (const Entry& entry : kEntries) {
    png(menu + entry.name + ".png", PaintLettering(entry.label, kLetteringScale, 1.0, 0.93, 0.72));
  }
  // A single glow is painted at a fixed size, and MenuEntry stretches it to each entry's width.
  // The sparkle's 32 pixels, in contrast, match the quad in the twinkle animation.
  png(menu + "glow.png", PaintMenuGlow(256, 96));
  png(menu + "sparkle.png", PaintSparkle(32));
  // The resource rows declare four columns for this strip and two for the check box strip; a
  // painter that drew another number of columns would need those cols values changed, in the
  // menu's rows and in the in-game ones.
  png(menu + "button.png", PaintButtonStrip("", kButtonWidth, kButtonHeight));
  png(menu + "slider.png", PaintSliderBar(kSliderWidth, kSliderHeight));
  png(menu + "knob.png", PaintSliderKnob(kKnobSize));
  png(menu + "check.png", PaintCheckBoxStrip(kCheckSize));
  png(menu + "field.png", PaintInsetField(kFieldWidth, kFieldHeight));
  png(menu + "list.png", PaintInsetField(kListInsetWidth, kListInsetHeight));
  for (const Panel& panel : {kSmallPanel, kOptionsPanel, kPlayersPanel}) {
    png(menu + panel.file, PaintDialogPanel(panel.w, panel.h));
  }
  return ok;
}

}  // namespace demo
