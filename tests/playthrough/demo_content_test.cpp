// Loads the bundled game's content from the real demo folder with the
// engine's own readers: the game resource list through the resource cache,
// every scene file through the scene loader, and the task list. Each scene
// must find its pictures and the objects the game screen and its modes bind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/demo/DemoEvents.h"
#include "app/demo/DemoFile.h"
#include "app/resources/ResourceManager.h"
#include "core/pak/PakInterface.h"
#include "core/util/ProductInfo.h"
#include "frontend/dialogs/ProfileDialogs.h"
#include "frontend/loading/GameSoundIds.h"
#include "frontend/loading/MusicTracks.h"
#include "frontend/text/TextTable.h"
#include "gameplay/inventory/SceneInventory.h"
#include "gameplay/tasks/TaskList.h"
#include "raster/Raster.h"
#include "render/font/ImageFont.h"
#include "render/graphics/Graphics.h"
#include "render/image/files/ImageLib.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/files/AnimationContainer.h"
#include "scene/model/SceneObject.h"
#include "scene/resources/ResourceCache.h"
#include "sceneobjects/SceneObjectMakers.h"
#include "sceneobjects/controls/SceneEdit.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "tests/playthrough/DemoCacheHost.h"
#include "tools/makedemo/WideScene.h"

namespace Orvo {
namespace {

constexpr const char* kDemoResourceList = "data\\resources.xml";
// The story's locations: scene file, root and resource group of one name.
constexpr const char* kLocationGroups[] = {"intro_main",    "intro_hall",     "story_opening", "story_garden",
                                           "story_library", "story_workshop", "story_gate"};

// The demo folder is the game's folder: loose files below it, main.pak in it.
class DemoContentTest : public ::testing::Test {
 protected:
  DemoContentTest() : mSavedFolder(std::filesystem::current_path()) {
    std::filesystem::current_path(std::filesystem::path(SILVA_SOURCE_DIR) / "demo");
  }
  ~DemoContentTest() override {
    gResourceCache = nullptr;
    std::filesystem::current_path(mSavedFolder);
  }

  void SetUp() override {
    ASSERT_TRUE(gPakInterface.AddArchive("main.pak"));
    RegisterSceneObjectClasses();
    RegisterInventoryObjectClass();
    gResourceCache = &cache;
  }

  // The preloaded interface entries, then the location groups.
  void LoadAllGroups() {
    cache.LoadGroup(kDemoResourceList, "", true);
    for (const char* group : kLocationGroups) cache.LoadGroup(kDemoResourceList, group, false);
    for (const char* group : {"loading", "Menu"}) cache.LoadGroup(kDemoResourceList, group, false);
  }

  std::filesystem::path mSavedFolder;
  DemoCacheHost host;
  ResourceCache cache{&host};
};

void ForEachObject(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
  visit(object);
  for (SceneObject* child = object.FirstChild(); child != nullptr; child = child->NextSibling())
    ForEachObject(*child, visit);
}

TEST_F(DemoContentTest, ResourceListLoadsEveryGroup) {
  // The journal's and the map's fonts, the journal's NEW tag, the
  // locations' living things, the cut-scenes' bar, the two cursors beside
  // the regular one, a picture for each of the map's six places and the
  // side strips of the interface's panel and of each location among them.
  EXPECT_EQ(cache.CountResources(kDemoResourceList, "", true), 78);
  EXPECT_EQ(cache.CountResources(kDemoResourceList, "intro_main", false), 8);
  EXPECT_EQ(cache.CountResources(kDemoResourceList, "intro_hall", false), 4);
  LoadAllGroups();
  EXPECT_TRUE(host.failed.empty()) << host.failed.front();
  for (const char* id : {"IMAGE_PANEL", "IMAGE_PANEL_HIT", "IMAGE_ARROW_LEFT", "IMAGE_ARROW_RIGHT", "IMAGE_HINT", "IMAGE_ROCKET_SPARK",
                         "IMAGE_INV_GEM", "IMAGE_INV_CELLS", "IMAGE_GLADE", "IMAGE_GLADE_SHELL", "IMAGE_GLADE_FLOWER",
                         "IMAGE_GLADE_MUSHROOM", "IMAGE_GLADE_GEM", "IMAGE_HALL", "IMAGE_HALL_GEM", "IMAGE_HALL_TO_HUB", "IMAGE_KROSHKI",
                         "IMAGE_ATTACK_4", "IMAGE_ATTACK_2", "IMAGE_DROP_BIG", "IMAGE_DROP_SM", "IMAGE_LOADING_BACK",
                         "IMAGE_LOADING_FILL", "IMAGE_LOADING_BUTTON", "IMAGE_MENU_BACK", "IMAGE_BALOON_LU",
                         "IMAGE_BALOON_RU", "IMAGE_BALOON_RD", "IMAGE_BALOON_LD", "IMAGE_BALOON_LF", "IMAGE_BALOON_UP",
                         "IMAGE_BALOON_RT", "IMAGE_BALOON_DN", "IMAGE_BALOON_FILL", "IMAGE_MENU_BUTTON",
                         "IMAGE_MENU_PANEL", "IMAGE_MENU_KNOB", "IMAGE_MENU_CHECK", "IMAGE_BOOK", "IMAGE_MAP",
                         "IMAGE_MAP_LOCK", "IMAGE_BTN_JOURNAL", "IMAGE_BTN_CONTINUE", "IMAGE_PAUSE_PANEL",
                         "IMAGE_INV_KEY_BOW", "IMAGE_INV_KEY_BIT", "IMAGE_INV_STORY_KEY", "IMAGE_GLADE_COVER",
                         "IMAGE_OPENING", "IMAGE_GARDEN", "IMAGE_LIBRARY", "IMAGE_WORKSHOP", "IMAGE_GATE"})
    EXPECT_NE(cache.GetImage(id), nullptr) << id;
  for (const char* id : {"FONT_GENERAL", "FONT_ISPY_TEXT", "FONT_ISPY_TEXT_BLUE", "FONT_BALOON", "FONT_MENU"})
    EXPECT_NE(cache.GetFont(id), nullptr) << id;
  // The glows a flying item draws around itself, which it reads by path.
  for (const char* path : {"data\\fx\\play1_glow", "data\\fx\\play1_glow1"})
    EXPECT_NE(cache.GetImageByPath(path, true), nullptr) << path;
  // One gem picture serves the inventory and both locations.
  EXPECT_EQ(cache.GetImage("IMAGE_INV_GEM"), cache.GetImage("IMAGE_HALL_GEM"));
  ASSERT_NE(cache.GetImage("IMAGE_GLADE"), nullptr);
  EXPECT_EQ(cache.GetImage("IMAGE_GLADE")->GetWidth(), 1024);
  EXPECT_EQ(cache.GetImage("IMAGE_GLADE")->GetHeight(), 768);
}

struct DemoSceneCase {
  const char* scene;
  const char* root;
  const char* group;
};

TEST_F(DemoContentTest, EverySceneLoadsWithItsPictures) {
  LoadAllGroups();
  std::vector<DemoSceneCase> cases = {
      {"interface", "InterfaceScene", "interface"}, {"loading", "Loading", "loading"}, {"menu", "MenuScene", "Menu"}};
  for (const char* location : kLocationGroups) cases.push_back({location, location, location});
  for (const DemoSceneCase& c : cases) {
    SCOPED_TRACE(c.scene);
    AnimationContainer container;
    ASSERT_TRUE(container.Load(c.scene, nullptr)) << container.GetLoadError();
    EXPECT_TRUE(container.GetLoadError().empty()) << container.GetLoadError();
    // The root the game binds by its id; the wide layout's root holds it.
    EXPECT_NE(container.FindObject(c.root), nullptr);
    EXPECT_EQ(container.GetResourceGroupId(), c.group);
    EXPECT_FLOAT_EQ(container.GetSceneWidth(), static_cast<float>(demo::kSceneWidth));
    EXPECT_FLOAT_EQ(container.GetSceneHeight(), 768.0f);
    int sprites = 0;
    ForEachObject(container.GetRoot(), [&](SceneObject& object) {
      if (auto* sprite = dynamic_cast<SceneSprite*>(&object); sprite != nullptr && !sprite->mTextureName.empty()) {
        ++sprites;
        EXPECT_NE(sprite->mImage, nullptr) << object.mId << " " << sprite->mTextureName;
      }
    });
    EXPECT_GT(sprites, 0);
  }
}

// The game screen has only the preloaded pictures (the interface group's)
// besides its location's: every picture of the interface scene, its dialogs
// included, is among them.
TEST_F(DemoContentTest, TheInterfaceSceneDrawsWithThePreloadedPicturesAlone) {
  cache.LoadGroup(kDemoResourceList, "", true);
  AnimationContainer container;
  ASSERT_TRUE(container.Load("interface", nullptr)) << container.GetLoadError();
  int sprites = 0;
  ForEachObject(container.GetRoot(), [&](SceneObject& object) {
    if (auto* sprite = dynamic_cast<SceneSprite*>(&object); sprite != nullptr && !sprite->mTextureName.empty()) {
      ++sprites;
      EXPECT_NE(sprite->mImage, nullptr) << object.mId << " " << sprite->mTextureName;
    }
  });
  EXPECT_GT(sprites, 0);
}

TEST_F(DemoContentTest, InterfaceHoldsWhatTheGameScreenBinds) {
  AnimationContainer container;
  ASSERT_TRUE(container.Load("interface", nullptr)) << container.GetLoadError();
  for (const char* id : {"inv_fake", "monolog_baloon", "message_baloon", "inventory_root", "chkInvLock", "inv_mask",
                         "help_baloon", "voodoo_doll", "skip", "bar_skip", "btn_skip", "spr_skip_select", "hint",
                         "InventoryArea", "arrowLeft", "arrowRight", "right_text", "center_text", "item_mark",
                         "item_preview", "SpyArea", "MaskArea", "anim_res_menu", "anim_cover_up", "anim_cover_down",
                         "anim_cover_up_reverse", "anim_cover_down_reverse", "btnHint", "barHint", "emtHintLight0",
                         "emtHintLight1", "hint_ready"})
    EXPECT_NE(container.FindObject(id), nullptr) << id;
  EXPECT_NE(dynamic_cast<SceneInventory*>(container.FindObject("InventoryArea")), nullptr);
  EXPECT_EQ(GetProperty(*container.FindObject("inventory_root"), "_inventoryMoveDist"), "110");
}

TEST_F(DemoContentTest, MenuHoldsWhatTheMainMenuAndItsDialogsBind) {
  AnimationContainer menu;
  ASSERT_TRUE(menu.Load("menu", nullptr)) << menu.GetLoadError();
  for (const char* entry : {"play", "options", "credits", "exit"}) {
    SceneObject* item = menu.FindObject(entry);
    ASSERT_NE(item, nullptr) << entry;
    EXPECT_NE(item->FindObject(std::string(entry) + "_select"), nullptr) << entry;
    EXPECT_NE(item->FindObject(std::string(entry) + "_anim"), nullptr) << entry;
  }
  for (const char* id : {"btnProfile", "HelloText", "cursor_regular"}) EXPECT_NE(menu.FindObject(id), nullptr) << id;
  // The dialogs' roots are hidden siblings of the menu's.
  const std::vector<std::pair<const char*, std::vector<const char*>>> dialogs = {
      {"dlgExit", {"btnYes", "btnNo"}},
      {"dlgStartGame", {"btnNormal", "btnHard"}},
      {"dlgOption", {"progressOptSound", "progressOptMusic", "progressOptAmbient", "fullscreen", "CheckFullScreen",
                     "show_hint", "CheckTips", "CheckCursor", "btnOptionDone"}},
      {"dlgProfile", {"text_list", "button_new_player", "button2", "button3"}},
      {"dlgName", {"name_edit", "btnOk"}},
      {"dlgDeleteProfile", {"button5", "button6"}},
      {"dlgEmpty", {"btnOk"}},
      {"dlgDuplicate", {"btnOk"}},
      {"dlgCredits", {"btnClose"}}};
  for (const auto& [root, controls] : dialogs) {
    SceneObject* dialog = menu.FindObject(root);
    ASSERT_NE(dialog, nullptr) << root;
    EXPECT_EQ(dialog->mParent, menu.FindObject("Menu")->mParent) << root;
    EXPECT_FALSE(dialog->mBaseTransform.mVisible) << root;
    for (const char* control : controls) EXPECT_NE(dialog->FindObject(control), nullptr) << root << " " << control;
  }
  EXPECT_EQ(GetProperty(*menu.FindObject("name_edit"), "_iNumChar"), "19");

  AnimationContainer interface;
  ASSERT_TRUE(interface.Load("interface", nullptr)) << interface.GetLoadError();
  SceneObject* options = interface.FindObject("dlgOptions");
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->mParent, interface.FindObject("Root")->mParent);
  EXPECT_FALSE(options->mBaseTransform.mVisible);
  EXPECT_NE(options->FindObject("btnOptionDone"), nullptr);
}

// The main menu's scene laid out as the game lays it out, with the menu font.
class MenuLayoutTest : public DemoContentTest {
 protected:
  void SetUp() override {
    DemoContentTest::SetUp();
    cache.LoadGroup(kDemoResourceList, "Menu", false);
    ASSERT_TRUE(host.failed.empty()) << host.failed.front();
    font = cache.GetFont("FONT_MENU");
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(menu.Load("menu", nullptr)) << menu.GetLoadError();
    menu.Reload();
    // As a 4:3 desktop's window shows it: the play area's pixels are the window's.
    menu.FitToWindow(1024, 768, false);
    menu.GetRoot().UpdateTransformTree();
    menu.GetRoot().PostLoadTree();
    menu.GetRoot().UpdateTree(0.01f);
  }
  // An object's rectangle on the screen.
  IntRect Box(const char* id) {
    SceneObject* object = menu.FindObject(id);
    EXPECT_NE(object, nullptr) << id;
    if (object == nullptr) return IntRect();
    const SceneQuad q = object->GetWorldQuad();
    return IntRect(static_cast<int32_t>(q.mCorners[0].mX), static_cast<int32_t>(q.mCorners[0].mY),
                   static_cast<int32_t>(q.mCorners[1].mX - q.mCorners[0].mX),
                   static_cast<int32_t>(q.mCorners[3].mY - q.mCorners[0].mY));
  }
  static bool Inside(const IntRect& outer, const IntRect& inner) {
    return inner.mX >= outer.mX && inner.mY >= outer.mY && inner.mX + inner.mWidth <= outer.mX + outer.mWidth &&
           inner.mY + inner.mHeight <= outer.mY + outer.mHeight;
  }

  ImageFont* font = nullptr;
  AnimationContainer menu;
};

// The players list shows the most players the dialog lets exist, a row of
// the menu font each (it does not scroll), inside its inset picture, which
// is painted at its size, and between the dialog's title (clear of the
// frame) and buttons.
TEST_F(MenuLayoutTest, PlayersListShowsTheMostPlayers) {
  const IntRect list = Box("text_list");
  const IntRect back = Box("text_list_back");
  const IntRect panel = Box("dlgProfile_panel");
  const IntRect title = Box("dlgProfile_title");
  EXPECT_GE(list.mHeight, static_cast<int32_t>(cDlgProfile::kMaxPlayers) * font->GetHeight());
  EXPECT_TRUE(Inside(back, list));
  EXPECT_TRUE(Inside(panel, back));
  EXPECT_GE(back.mY, title.mY + title.mHeight);
  // The title keeps clear of the panel's painted frame.
  EXPECT_GE(title.mY, panel.mY + 12);
  for (const char* button : {"button_new_player", "button2", "button3"}) {
    const IntRect b = Box(button);
    EXPECT_TRUE(Inside(panel, b)) << button;
    EXPECT_LE(back.mY + back.mHeight, b.mY) << button;
  }
  auto* backSprite = dynamic_cast<SceneSprite*>(menu.FindObject("text_list_back"));
  ASSERT_NE(backSprite, nullptr);
  ASSERT_NE(backSprite->mImage, nullptr);
  EXPECT_EQ(backSprite->mImage->GetWidth(), back.mWidth) << "the inset's border is not stretched";
  EXPECT_EQ(backSprite->mImage->GetHeight(), back.mHeight) << "the inset's border is not stretched";
}

// The greeting writes the longest name the name field takes, in its widest
// letters, on one line under "Welcome,", within the screen, rather than
// wrapping down towards the title.
TEST_F(MenuLayoutTest, GreetingHoldsTheLongestNameOnOneLine) {
  wchar_t widest = L' ';
  for (wchar_t c = 0x20; c <= 0x44F; ++c)
    if (SceneEdit::IsAcceptedCharacter(c) && font->CharWidth(c) > font->CharWidth(widest)) widest = c;
  const int32_t longest = std::stoi(GetProperty(*menu.FindObject("name_edit"), "_iNumChar"));
  const std::wstring name(static_cast<size_t>(longest), widest);
  const IntRect greeting = Box("HelloText");
  EXPECT_EQ(Graphics::GetWrappedStringHeight(font, greeting.mWidth, name),
            Graphics::GetWrappedStringHeight(font, greeting.mWidth, std::wstring(1, widest)))
      << "a name of " << longest << " letters, " << font->StringWidth(name) << " pixels, in a box "
      << greeting.mWidth << " wide";
  EXPECT_TRUE(Inside(IntRect(0, 0, 1024, 768), greeting));
  const IntRect label = Box("hello_label");
  EXPECT_EQ(label.mX + label.mWidth / 2, greeting.mX + greeting.mWidth / 2) << "one centre for both lines";
  EXPECT_LE(label.mY + label.mHeight, greeting.mY);
}

TEST_F(DemoContentTest, InterfaceHoldsTheGameScreensDialogs) {
  AnimationContainer interface;
  ASSERT_TRUE(interface.Load("interface", nullptr)) << interface.GetLoadError();
  // The buttons stand in the menu block, which the cut-scene and empty
  // modes hide: the gate and the credits show no buttons that do nothing.
  SceneObject* menuBlock = interface.FindObject("anim_res_menu");
  ASSERT_NE(menuBlock, nullptr);
  // In the game screen's root, inside its play area.
  ASSERT_NE(menuBlock->mParent, nullptr);
  EXPECT_EQ(menuBlock->mParent->mParent, interface.FindObject("Root"));
  for (const char* button : {"btnMap", "btnBook", "btnBookNewPage", "btnMenu"}) {
    ASSERT_NE(interface.FindObject(button), nullptr) << button;
    EXPECT_EQ(interface.FindObject(button)->mParent, menuBlock) << button;
  }
  const std::vector<std::pair<const char*, std::vector<const char*>>> dialogs = {
      {"menu_game", {"btnContinue", "btnOptions", "btnExit"}},
      {"book", {"btnLeft", "btnRight", "btnClose", "Story", "pageNumber", "pen", "back_book", "book_dust_l",
                "book_dust_r", "page_glade", "page_hall", "glade_arrive", "hall_gem"}},
      {"map", {"mapBack", "btnCloseMap", "locations", "location0", "location1", "zone0", "zone1", "pict0", "logo1",
               "lock", "haveTasksIndicator", "player", "changeLocBtn", "locFullname"}}};
  for (const auto& [root, controls] : dialogs) {
    SceneObject* dialog = interface.FindObject(root);
    ASSERT_NE(dialog, nullptr) << root;
    EXPECT_EQ(dialog->mParent, interface.FindObject("Root")->mParent) << root;
    EXPECT_FALSE(dialog->mBaseTransform.mVisible) << root;
    for (const char* control : controls) EXPECT_NE(dialog->FindObject(control), nullptr) << root << " " << control;
  }
  // Every location the map shows, in index order (the opening is not one),
  // then the gallery's record, which draws nothing and stands on the hall.
  const char* mapped[] = {"intro_main", "intro_hall", "story_garden", "story_library", "story_workshop", "story_gate"};
  EXPECT_EQ(GetProperty(*interface.FindObject("locations"), "_iNLocations"), std::to_string(std::size(mapped) + 1));
  const std::string gallery = std::to_string(std::size(mapped));
  ASSERT_NE(interface.FindObject("location" + gallery), nullptr);
  EXPECT_EQ(GetProperty(*interface.FindObject("location" + gallery), "_sLocationName"), "mg_");
  EXPECT_EQ(interface.FindObject("pict" + gallery), nullptr);
  EXPECT_EQ(interface.FindObject("logo" + gallery), nullptr);
  for (size_t i = 0; i < std::size(mapped); ++i) {
    SCOPED_TRACE(mapped[i]);
    const std::string n = std::to_string(i);
    ASSERT_NE(interface.FindObject("location" + n), nullptr);
    EXPECT_EQ(GetProperty(*interface.FindObject("location" + n), "_sLocationName"), mapped[i]);
    for (const char* part : {"zone", "pict", "logo"}) EXPECT_NE(interface.FindObject(part + n), nullptr) << part;
    // Each location that writes in the journal has its page.
    if (i > 1) {
      EXPECT_NE(interface.FindObject(std::string("page_") + mapped[i]), nullptr);
    }
  }
}

TEST_F(DemoContentTest, LocationsHoldTheirStory) {
  AnimationContainer glade;
  ASSERT_TRUE(glade.Load("intro_main", nullptr)) << glade.GetLoadError();
  std::vector<std::string> listed;
  ForEachObject(glade.GetRoot(), [&](SceneObject& object) {
    if (GetProperty(object, "_bISpy") == "p1") listed.push_back(object.mId);
  });
  EXPECT_EQ(listed, (std::vector<std::string>{"ispy_shell", "ispy_flower", "ispy_mushroom"}));
  for (const char* id : {"gem", "take_gem", "gem_to_inventory", "to_hall", "into_hall", "on_found_all"})
    EXPECT_NE(glade.FindObject(id), nullptr) << id;
  EXPECT_EQ(GetProperty(*glade.FindObject("gem_to_inventory"), "_sInvName"), "intro_gem");
  EXPECT_EQ(GetProperty(*glade.FindObject("into_hall"), "_sLocationName"), "intro_hall.intro_hall");

  AnimationContainer hall;
  ASSERT_TRUE(hall.Load("intro_hall", nullptr)) << hall.GetLoadError();
  ASSERT_NE(hall.FindObject("use_gem"), nullptr);
  EXPECT_EQ(GetProperty(*hall.FindObject("use_gem"), "_sObjName"), "intro_gem");
  EXPECT_NE(hall.FindObject("gem_placed"), nullptr);
  EXPECT_NE(hall.FindObject("to_glade"), nullptr);
}

// The location under the interface, drawn as the game screen draws them,
// after the scenes are set up the way a host sets them up.
TEST_F(DemoContentTest, FirstLocationDrawsUnderThePanel) {
  LoadAllGroups();
  AnimationContainer glade;
  AnimationContainer screen;
  ASSERT_TRUE(glade.Load("intro_main", nullptr));
  ASSERT_TRUE(screen.Load("interface", nullptr));
  InitTriangleFillers();  // sprites draw through the software rasteriser
  MemoryImage canvas;
  canvas.Create(1024, 768);
  Graphics g(&canvas);
  g.SetColor(RgbaColor(0, 0, 0));
  g.FillRect(0, 0, 1024, 768);
  for (AnimationContainer* scene : {&glade, &screen}) {
    scene->Reload();
    scene->FitToWindow(1024, 768, false);  // a 4:3 desktop's window
    SceneObject& root = scene->GetRoot();
    root.UpdateColorTree();
    root.UpdateTransformTree();
    root.PostLoadTree();
    root.UpdateTree(0.01f);
    root.DrawTree(g);
  }
  const std::filesystem::path shots = std::filesystem::path(SILVA_BINARY_DIR) / "test_scratch";
  std::filesystem::create_directories(shots);
  auto shot = ImageLib::Image::Create(1024, 768);
  ASSERT_NE(shot, nullptr);
  std::copy_n(canvas.GetBits(), canvas.GetPixelCount(), shot->GetBits());
  EXPECT_TRUE(ImageLib::WritePngFile((shots / "playthrough_first_location.png").string(), *shot));

  auto at = [&](int x, int y) { return canvas.GetBits()[y * 1024 + x]; };
  auto channel = [](uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
  // Daylight in the arch: bright and warm.
  EXPECT_GT(channel(at(860, 420), 16), 200);
  EXPECT_GT(channel(at(860, 420), 8), 180);
  // The panel along the bottom: dark brown wood, red above blue.
  const uint32_t wood = at(300, 740);
  EXPECT_LT(channel(wood, 16), 140);
  EXPECT_GT(channel(wood, 16), channel(wood, 0));
}

// Every task a condition reports, in any scene of the game (the rooms of the
// gallery included), is in the task list.
TEST_F(DemoContentTest, TaskListNamesEveryReportedTask) {
  TaskList tasks;
  ASSERT_TRUE(tasks.Load("data\\task.xml")) << tasks.GetLoadError();
  for (const char* id : {"game", "intro", "intro_find", "intro_take_gem", "intro_pedestal", "story", "story_hub"})
    EXPECT_NE(tasks.GetTask(id), nullptr) << id;
  int reported = 0;
  for (const auto& entry : std::filesystem::directory_iterator("data")) {
    if (entry.path().extension() != ".xml") continue;
    const std::string scene = entry.path().stem().string();
    if (scene == "resources" || scene == "task" || scene == "data") continue;
    AnimationContainer container;
    ASSERT_TRUE(container.Load(scene, nullptr)) << scene << ": " << container.GetLoadError();
    ForEachObject(container.GetRoot(), [&](SceneObject& object) {
      const std::string task = GetProperty(object, "_sTask");
      if (task.empty()) return;
      ++reported;
      EXPECT_NE(tasks.GetTask(task), nullptr) << scene << " " << object.mId << " " << task;
    });
  }
  EXPECT_GE(reported, 12);
}

// Every text the content names (task titles and help, the names the list
// mode shows) is in the text table, and none is empty.
TEST_F(DemoContentTest, TextTableHoldsEveryNamedText) {
  TextTable texts;
  ASSERT_TRUE(texts.Load("data\\data.txt"));
  std::vector<std::string> keys;
  TaskList tasks;
  ASSERT_TRUE(tasks.Load("data\\task.xml")) << tasks.GetLoadError();
  for (const auto& [id, task] : tasks.GetTasks()) {
    keys.push_back(task->taskName);
    if (!task->helpName.empty()) keys.push_back(task->helpName);
  }
  for (const char* scene : {"intro_main", "intro_hall", "story_opening", "story_garden", "story_library",
                            "story_workshop", "story_gate", "interface"}) {
    AnimationContainer location;
    ASSERT_TRUE(location.Load(scene, nullptr)) << location.GetLoadError();
    ForEachObject(location.GetRoot(), [&](SceneObject& object) {
      if (const std::string name = GetProperty(object, "_sTextName"); !name.empty()) keys.push_back(name);
      // Monologues, play-mode counters, item help and message balloons.
      for (const char* property : {"hintID", "_sParam1", "_sContexHelpID"})
        if (const std::string key = GetProperty(object, property); !key.empty()) keys.push_back(key);
      if (const std::string prefix = GetProperty(object, "_sDlgPref"); !prefix.empty()) keys.push_back(prefix + "_0");
      // Each journal phase a script unlocks is a line of the journal.
      if (const std::string phase = GetProperty(object, "_sPhaseName"); !phase.empty()) keys.push_back("J_" + phase);
    });
  }
  // The map's full names are looked up lower-cased.
  for (const char* key : {"map_glade", "map_hall", "map_garden", "map_library", "map_workshop", "map_gate",
                          "PAUSE_TITLE"})
    keys.push_back(key);
  EXPECT_GE(keys.size(), 10u);
  for (const std::string& key : keys) EXPECT_FALSE(texts.GetText(key).empty()) << key;
  // The window's title is made of these two.
  EXPECT_EQ(texts.GetText("product_name"), L"Silvaquen");
  EXPECT_EQ(texts.GetText("product_version"), L"1.0");
}

// The front end's content: the language choice, two splash pictures laid out
// for 1280 pixels, every sound id the game binds in the manifest's group
// "Game", the start-up fonts in "Loading", and one Ogg Vorbis file for each
// music path the game registers.
TEST_F(DemoContentTest, FrontEndContentIsComplete) {
  std::ifstream ini("loc/loc.ini", std::ios::binary);
  const std::string iniText((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  EXPECT_NE(iniText.find("[main]"), std::string::npos);
  EXPECT_NE(iniText.find("loc=en"), std::string::npos);
  for (const char* splash : {"loc/en/splash0.jpg", "loc/en/splash1.jpg"}) {
    const auto picture = ImageLib::ReadImage(splash, false);
    ASSERT_TRUE(picture) << splash;
    EXPECT_EQ(picture->GetWidth(), 1280) << splash;
  }
  EXPECT_FALSE(std::filesystem::exists("loc/en/splash2.jpg"));

  ResourceManager manifest(nullptr);
  ASSERT_TRUE(manifest.ParseManifest("data\\data.xml")) << manifest.GetErrorText();
  for (const char* id : kGameSoundIds) {
    const ResourceManager::SoundRes* sound = manifest.FindSound(id);
    ASSERT_NE(sound, nullptr) << id;
    EXPECT_EQ(sound->mResGroup, "Game") << id;
  }
  for (const char* id : {"FONT_GENERAL", "FONT_TEXT"}) {
    const ResourceManager::FontRes* font = manifest.FindFont(id);
    ASSERT_NE(font, nullptr) << id;
    EXPECT_EQ(font->mResGroup, "Loading") << id;
  }

  for (const MusicRegistration& track : kMusicRegistrations) {
    std::string path = track.path;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::ifstream file(path, std::ios::binary);
    char magic[4] = {};
    file.read(magic, sizeof magic);
    // The menu's module carries its mark further in ("M.K." at 1080).
    if (path.ends_with(".mod")) {
      file.seekg(1080);
      file.read(magic, sizeof magic);
      EXPECT_EQ(std::string(magic, sizeof magic), "M.K.") << path;
      continue;
    }
    EXPECT_EQ(std::string(magic, sizeof magic), "OggS") << path;
  }
}

// The recorded demos open in this program (their version text), their
// events decode to the end, every click lands inside the 1024 x 768 window
// and the last event closes the window at the length the header gives: the
// developers' walk through the first two locations and the play-through of
// the whole game.
int CountPresses(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(bytes.empty()) << path;
  DemoFileHeader header;
  Buffer stream;
  std::string error;
  EXPECT_TRUE(ParseDemoFile(bytes.data(), bytes.size(), kProductVersion, header, stream, error)) << error;

  int32_t update = 0;
  int presses = 0;
  DemoEvent event;
  while (DemoHeaderFits(stream)) {
    event = DemoEvent();
    ReadDemoEventStart(stream, update, event);
    if (!ReadDemoEventPayload(stream, event)) {
      ADD_FAILURE() << path << ": broken at update " << update;
      return presses;
    }
    if (event.Is(DemoCommand::MousePosition)) {
      EXPECT_GE(event.mX, 0) << path;
      EXPECT_LT(event.mX, 1024) << path;
      EXPECT_GE(event.mY, 0) << path;
      EXPECT_LT(event.mY, 768) << path;
    }
    if (event.Is(DemoMessage::MouseButton) && event.mFlag) ++presses;
  }
  EXPECT_TRUE(event.Is(DemoCommand::Close)) << path;
  EXPECT_EQ(update, header.mDemoLength) << path;
  return presses;
}

TEST(PlaythroughDemoFile, IsForThisProgramAndEndsByClosing) {
  const std::filesystem::path demo = std::filesystem::path(SILVA_SOURCE_DIR) / "demo";
  // Shell, flower, mushroom, gem, arch, inventory cell, pedestal.
  EXPECT_EQ(CountPresses(demo / "intro_walk.dmo"), 7);
  EXPECT_GT(CountPresses(demo / "playthrough.dmo"), 100);
}

}  // namespace
}  // namespace Orvo
