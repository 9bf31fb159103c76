#pragma once

// Helpers of the game dialog tests: a game screen built as the front end
// builds it, with the front end's dialogs installed as its dialog services, over a
// small interface scene whose pause menu, options, journal and map roots are
// hidden in the file as the game's content has them; two locations, a task
// list, and a per-user folder for the progress file. Dialogs live in the
// menu tests' dialog host.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/gamedialogs/GameScreenDialogs.h"
#include "gameplay/screen/Game.h"
#include "gameplay/screen/InstalledDialogServices.h"
#include "scene/model/SceneObject.h"
#include "scene/services/FrontEndServices.h"
#include "scene/state/SceneStateManager.h"
#include "scene/util/DebugConsole.h"
#include "tests/frontend/menus/MenusTestSupport.h"

namespace Orvo::gamedialogs_test {

using menus_test::Button;
using menus_test::DialogRoot;
using menus_test::Object;
using menus_test::TestDialogHost;
using screens_test::FixedSizeImages;
using screens_test::SceneEngine;
using screens_test::ScratchCurrentFolder;

// The player "tester" with a game the test says is in progress, and the
// texts of the map's full names.
class GameFrontEnd : public FrontEndServices {
 public:
  GameFrontEnd() { SetFrontEndServices(this); }
  ~GameFrontEnd() override { SetFrontEndServices(nullptr); }
  std::wstring GetText(const std::string& key) override {
    auto found = texts.find(key);
    return found != texts.end() ? found->second : std::wstring();
  }
  bool HasPlayer() override { return true; }
  std::string GetPlayerName() override { return "tester"; }
  bool GetShowTutorials() override { return true; }
  bool IsGameInProgress() override { return inProgress; }

  bool inProgress = false;
  std::map<std::string, std::wstring> texts;
};

// An object with a first animation of two keys (a phase written by a pen).
inline std::string WrittenPhase(const std::string& id) {
  return "<object type=\"sprite\" id=\"" + id +
         "\"><animation id=\"write\"><key frame=\"0\" position=\"0;0\"/><key frame=\"10\" position=\"0;5\"/>"
         "</animation></object>\n";
}

// The book at (512, 384), 600 x 500: its back spans x 212..812, y 134..634.
// Pages "page_a" (phases "ph1" written, "ph10" of one key) and "page_b"
// (phase "pb" written), hidden in the file.
inline std::string BookRoot() {
  const std::string story = Object("", "page_a", 0, 0, 0, 0, " _bShow=\"0\"",
                                   WrittenPhase("ph1") + Object("sprite", "ph10", 0, 0, 10, 10)) +
                            Object("", "page_b", 0, 0, 0, 0, " _bShow=\"0\"", WrittenPhase("pb"));
  return DialogRoot("book", Object("sprite", "back_book", 512, 384, 600, 500) + Button("btnLeft", 300, 600) +
                                Button("btnRight", 700, 600) + Button("btnClose", 780, 160) +
                                Object("", "Story", 0, 0, 0, 0, "", story) +
                                Object("text", "pageNumber", 512, 620, 100, 30) +
                                Object("sprite", "pen", 600, 400, 20, 20) +
                                Object("sprite", "book_dust_l", 300, 384, 50, 50) +
                                Object("sprite", "book_dust_r", 700, 384, 50, 50));
}

// The plain set: three locations ("Loc_A", "loc_b", "loc_c") with zones of
// 100 x 100 at (300, 400), (500, 400), (700, 400); the background spans x
// 112..912, y 84..684, the close button stands at (850, 120). The second
// set has two locations with zones at (300, 300) and (600, 300).
inline std::string MapRoot() {
  std::string plain;
  const char* names[] = {"Loc_A", "loc_b", "loc_c"};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    plain += Object("", "location" + n, 0, 0, 0, 0,
                    " _sLocationName=\"" + std::string(names[i]) + "\" _sFullname=\"FULL_" + n + "\"");
    plain += Object("gameObject", "zone" + n, 300 + 200 * i, 400, 100, 100);
    plain += Object("sprite", "logo" + n, 300 + 200 * i, 400, 120, 60);
    plain += Object("sprite", "pict" + n, 300 + 200 * i, 400, 90, 90);
  }
  std::string second;
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i);
    second += Object("", "location2_" + n, 0, 0, 0, 0,
                     " _sLocationName=\"loc3_1_" + n + "\" _sFullname=\"FULL2_" + n + "\"");
    second += Object("gameObject", "zone2_" + n, 300 + 300 * i, 300, 100, 100);
  }
  return DialogRoot("map", Object("sprite", "mapBack", 512, 384, 800, 600) + Button("btnCloseMap", 850, 120) +
                               Object("", "locations", 0, 0, 0, 0, " _iNLocations=\"3\"", plain) +
                               Object("sprite", "mapBack2", 512, 384, 800, 600) +
                               Object("", "locations2", 0, 0, 0, 0, " _iNLocations=\"2\"", second) +
                               Object("sprite", "lock", 0, 0, 30, 30) +
                               Object("sprite", "haveTasksIndicator", 0, 0, 20, 20) +
                               Object("sprite", "player", 50, 50, 20, 20) + Button("changeLocBtn", 0, 0) +
                               Object("text", "locFullname", 0, 0, 200, 30) + Object("sprite", "logo", 0, 0, 5, 5));
}

inline std::string InterfaceScene() {
  return "<body scene_size=\"1024,768\">\n<object id=\"interface\"><childs>\n"
         "<object id=\"Root\"><childs><object id=\"btnBook\"/><object id=\"btnBookNewPage\" _bShow=\"0\"/>"
         "</childs></object>\n" +
         DialogRoot("menu_game", Button("btnContinue", 512, 300) + Button("btnOptions", 512, 400) +
                                     Button("btnExit", 512, 500)) +
         DialogRoot("dlgOptions", Button("btnOptionDone", 512, 600)) + BookRoot() + MapRoot() +
         "</childs></object>\n</body>\n";
}

// A location with one object in it.
inline std::string LocationScene(const std::string& id) {
  return screens_test::SceneFile(id, Object("sprite", id + "_thing", 100, 100, 20, 20));
}

// The task "visit" (current once "loc_a" is activated) links the locations
// "loc_c" and "loc_b", in that order.
inline constexpr const char* kTaskFile =
    "<tasks><task id=\"story\" location_name=\"\" task_name=\"T\" help_name=\"\" wait_task=\"\" type=\"sequence\">"
    "<childs><task id=\"visit\" location_name=\"loc_a\" task_name=\"T_VISIT\" help_name=\"H_VISIT\" wait_task=\"\""
    " type=\"sequence\" location_links=\"loc_c, loc_b\"/></childs></task></tasks>\n";

class GameDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("data/interface.xml", InterfaceScene());
    for (const char* location : {"intro_main", "loc_a", "loc_b", "loc_c"}) {
      folder.Write(std::string("data/") + location + ".xml", LocationScene(location));
    }
    folder.Write("data/task.xml", kTaskFile);
    previousAppData = GetAppDataFolder();
    SetAppDataFolder((folder.Path() / "user").string() + "/");
    std::filesystem::create_directories(folder.Path() / "user");
    gDebugConsole = &console;
    InstallScreenDialogServices(&dialogs);
    game = std::make_unique<cGame>("interface", "Root");
    FinishFade();
  }
  void TearDown() override {
    host.reset();
    game.reset();
    InstallScreenDialogServices(nullptr);
    gPauseMenuOpen = false;
    gDebugMode = false;
    gDebugConsole = nullptr;
    SetAppDataFolder(previousAppData);
  }

  void FinishFade() {
    for (int i = 0; i < 300 && game->mFadeState != 0; ++i) game->Update();
  }
  void GoTo(const std::string& location) {
    game->ChangeLocation(location, location, false, 0.0f, 0.0f);
    FinishFade();
  }
  // The dialog of the id once it has faded in, or null.
  template <class T>
  T* FadedIn(int32_t id) {
    host->UpdateDialogs(31);
    return host->Open<T>(id);
  }
  // An object anywhere in the interface scene (the dialogs' roots are
  // beside the game screen's).
  SceneObject* SceneObjectOf(const std::string& id) {
    SceneObject* top = game->GetRoot();
    while (top->mParent != nullptr) top = top->mParent;
    return top->FindObject(id);
  }
  static bool Shown(const SceneObject* object) { return object != nullptr && object->mBaseTransform.mVisible; }
  int32_t Var(const std::string& name) const {
    int32_t value = 0;
    gSceneStateManager->GetIntVar(name, &value);
    return value;
  }
  std::vector<std::wstring> ConsoleLines() const {
    std::vector<std::wstring> lines;
    for (const auto& line : console.GetLines()) lines.push_back(line.text);
    return lines;
  }

  ScratchCurrentFolder folder{"gamedialogs"};
  FixedSizeImages images{32, 32};
  SceneEngine engine{&images};
  GameFrontEnd frontEnd;
  DebugConsole console;
  GameScreenDialogs dialogs;
  std::string previousAppData;
  std::unique_ptr<cGame> game;
  // Goes before the game: a dialog's end reaches the game screen.
  std::unique_ptr<TestDialogHost> host = std::make_unique<TestDialogHost>();
};

}  // namespace Orvo::gamedialogs_test
