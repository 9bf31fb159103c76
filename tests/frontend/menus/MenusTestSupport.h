#pragma once

// Helpers of the menu and dialog tests: a dialog host over a real widget
// manager that writes down what the dialogs ask of the application, a
// per-user folder for the players' file, and a small "Menu" scene with the
// main menu's entries and every menu dialog's root (hidden in the file, as
// the game's content has them).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/Dialog.h"
#include "app/widgets/WidgetManager.h"
#include "core/util/StringUtils.h"
#include "frontend/dialogs/DialogHost.h"
#include "frontend/dialogs/SceneDialog.h"
#include "frontend/profiles/GameSettings.h"
#include "frontend/profiles/ProfileStore.h"
#include "frontend/screens/ScreenIndex.h"
#include "render/graphics/Graphics.h"
#include "render/image/Image.h"
#include "scene/particles/ParticlePreset.h"
#include "tests/frontend/screens/ScreensTestSupport.h"

namespace Orvo::menus_test {

using screens_test::FixedSizeImages;
using screens_test::SceneEngine;
using screens_test::ScratchCurrentFolder;

// The application as the dialogs see it: dialogs live in a real widget
// manager and its modal stack; a killed dialog is deleted at the end of the
// test's update (EndUpdate) or with the host.
class TestDialogHost : public DialogHost {
 public:
  TestDialogHost() : manager(nullptr) {
    manager.Resize(IntRect(0, 0, 1024, 768), IntRect(0, 0, 1024, 768));
    SetDialogHost(this);
  }
  ~TestDialogHost() override {
    SetDialogHost(nullptr);
    for (auto& [id, dialog] : dialogs) {
      manager.RemoveChild(dialog);
      delete dialog;
    }
    EndUpdate();
  }

  void AddDialogWithId(int32_t id, Dialog* dialog) override {
    KillDialogById(id);
    dialogs[id] = dialog;
    manager.AddChild(dialog);
    manager.AddBaseModal(dialog);
  }
  bool KillDialogById(int32_t id) override {
    auto it = dialogs.find(id);
    if (it == dialogs.end()) return false;
    Dialog* dialog = it->second;
    dialogs.erase(it);
    manager.RemoveChild(dialog);
    manager.RemoveBaseModal(dialog);
    killed.push_back(dialog);
    return true;
  }
  Dialog* GetDialog(int32_t id) override {
    auto it = dialogs.find(id);
    return it == dialogs.end() ? nullptr : it->second;
  }
  int32_t GetAppWidth() override { return 1024; }
  int32_t GetAppHeight() override { return 768; }
  bool IsWindowModeForced() override { return forced; }
  void SwitchScreenMode(bool windowed) override { modeSwitches.push_back(windowed); }
  void SetCustomCursor(bool on) override { cursors.push_back(on); }
  void PlayClickSound() override { ++clicks; }
  void SetSfxVolume(double volume) override { volumes.push_back("sfx " + FormatString("%.2f", volume)); }
  void SetMusicVolume(double volume) override { volumes.push_back("music " + FormatString("%.2f", volume)); }
  void SetAmbientVolume(double volume) override { volumes.push_back("ambient " + FormatString("%.2f", volume)); }
  void SwitchMusic(int32_t track) override { music.push_back(track); }
  void StartScreenFade(int32_t screen, int32_t /*parameter*/) override { fades.push_back(screen); }
  bool IsScreenFadeDone() override { return fadeDone; }
  void ApplyTipsSetting() override { ++tipsApplied; }

  // Deletes the dialogs killed so far, as the application does after an
  // update.
  void EndUpdate() {
    for (Dialog* dialog : killed) delete dialog;
    killed.clear();
  }
  // One application update and frame: every dialog's update, the deferred
  // deletions, then every dialog drawn (a scene's colours follow its fade
  // when it draws).
  void UpdateDialogs(int count = 1) {
    for (int i = 0; i < count; ++i) {
      std::vector<Dialog*> open;
      for (auto& [id, dialog] : dialogs) open.push_back(dialog);
      for (Dialog* dialog : open) {
        if (GetDialogIdOf(dialog) >= 0) dialog->Update();
      }
      EndUpdate();
      Image screen;
      Graphics g(&screen);
      for (auto& [id, dialog] : dialogs) dialog->Draw(&g);
    }
  }
  template <class T = cDialog>
  T* Open(int32_t id) {
    return dynamic_cast<T*>(GetDialog(id));
  }
  // The open dialogs' ids, lowest first.
  std::vector<int32_t> OpenIds() const {
    std::vector<int32_t> ids;
    for (const auto& [id, dialog] : dialogs) ids.push_back(id);
    return ids;
  }

  WidgetManager manager;
  std::map<int32_t, Dialog*> dialogs;
  std::vector<Dialog*> killed;
  bool forced = false;
  bool fadeDone = true;
  std::vector<bool> modeSwitches;
  std::vector<bool> cursors;
  int clicks = 0;
  std::vector<std::string> volumes;
  std::vector<int32_t> music;
  std::vector<int32_t> fades;
  int tipsApplied = 0;

 private:
  // Still open (an earlier dialog of this update may have closed it).
  int32_t GetDialogIdOf(Dialog* dialog) const {
    for (const auto& [id, open] : dialogs) {
      if (open == dialog) return id;
    }
    return -1;
  }
};

// A still key at the point with a w x h quad around it.
inline std::string Still(int x, int y, int w, int h) {
  return FormatString("<animation id=\"still\"><key frame=\"0\" position=\"%d;%d\" quad=\"%d;%d;%d;%d;%d;%d;%d;%d\"/>"
                      "</animation>",
                      x, y, -w / 2, -h / 2, w / 2, -h / 2, w / 2, h / 2, -w / 2, h / 2);
}

inline std::string Object(const std::string& type, const std::string& id, int x, int y, int w, int h,
                          const std::string& extra = "", const std::string& children = "") {
  std::string text = "<object" + (type.empty() ? std::string() : " type=\"" + type + "\"") + " id=\"" + id + "\"" +
                     extra + ">" + Still(x, y, w, h);
  if (!children.empty()) text += "<childs>" + children + "</childs>";
  return text + "</object>\n";
}

inline std::string Button(const std::string& id, int x, int y) { return Object("button", id, x, y, 160, 40); }

// A hidden dialog root at the origin with its children.
inline std::string DialogRoot(const std::string& id, const std::string& children) {
  return "<object id=\"" + id + "\" _bShow=\"0\"><childs>\n" + children + "</childs></object>\n";
}

// A menu entry at (x, y), 200 x 60, with its highlight and an idle
// animation that moves.
inline std::string MenuEntry(const std::string& name, int x, int y) {
  const std::string anim = "<object id=\"" + name +
                           "_anim\"><animation id=\"idle\"><key frame=\"0\" position=\"0;0\"/>"
                           "<key frame=\"10\" position=\"0;10\"/></animation></object>";
  return Object("sprite", name, x, y, 200, 60, "", Object("sprite", name + "_select", 0, 0, 200, 60) + anim);
}

// The entries: play (200, 200), options (200, 300), credits (200, 400),
// exit (200, 500).
inline std::string MenuSceneFile(bool withGreeting = true) {
  std::string menu = MenuEntry("play", 200, 200) + MenuEntry("options", 200, 300) + MenuEntry("credits", 200, 400) +
                     MenuEntry("exit", 200, 500) + Button("btnProfile", 800, 100);
  if (withGreeting) menu += Object("text", "HelloText", 800, 50, 300, 30);
  const std::string slider = "<animation id=\"fill\"><key frame=\"0\" position=\"500;%d\"/>"
                             "<key frame=\"10\" position=\"600;%d\"/></animation>";
  auto sliderObject = [&slider](const std::string& id, int y) {
    return "<object type=\"progress\" id=\"" + id + "\">" + FormatString(slider.c_str(), y, y) + "</object>\n";
  };
  std::string text = "<body scene_size=\"1024,768\">\n<object id=\"MenuScene\"><childs>\n<object id=\"Menu\"><childs>\n" +
                     menu + "</childs></object>\n";
  text += DialogRoot("dlgExit", Button("btnYes", 400, 400) + Button("btnNo", 600, 400));
  // The description as the scene file leaves it is Hard's: only the dialog
  // makes it the choice's that stands.
  text += DialogRoot("dlgStartGame", Object("text", "dlgStartGame_hint", 500, 300, 400, 60, " text=\"HARD_HINT\"") +
                                         Object("button", "btnNormal", 400, 400, 160, 40, " _sDescription=\"NORMAL_HINT\"") +
                                         Object("button", "btnHard", 600, 400, 160, 40, " _sDescription=\"HARD_HINT\"") +
                                         Button("btnBack", 500, 500));
  text += DialogRoot("dlgOption", sliderObject("progressOptSound", 200) + sliderObject("progressOptMusic", 250) +
                                      sliderObject("progressOptAmbient", 300) +
                                      Object("", "fullscreen", 0, 0, 10, 10, "",
                                             Object("checkbox", "CheckFullScreen", 500, 350, 30, 30)) +
                                      Object("", "show_hint", 0, 0, 10, 10, "",
                                             Object("checkbox", "CheckTips", 500, 400, 30, 30)) +
                                      Object("checkbox", "CheckCursor", 500, 450, 30, 30) +
                                      Button("btnOptionDone", 500, 550) + Button("btnOther", 700, 550));
  text += DialogRoot("dlgProfile", Object("text_list", "text_list", 500, 300, 300, 200) +
                                       Button("button_new_player", 400, 500) + Button("button2", 550, 500) +
                                       Button("button3", 700, 500));
  text += DialogRoot("dlgName", Object("edit", "name_edit", 500, 350, 300, 40, " _iNumChar=\"19\"") +
                                    Button("btnOk", 450, 450) + Button("btnCancel", 650, 450));
  text += DialogRoot("dlgDeleteProfile", Button("button5", 400, 400) + Button("button6", 600, 400));
  text += DialogRoot("dlgEmpty", Button("btnOk", 500, 400));
  text += DialogRoot("dlgDuplicate",
                     Object("text", "dlgDuplicate_text", 500, 300, 400, 60, " text=\"DLG_DUPLICATE_TEXT\"") +
                         Button("btnOk", 500, 400));
  text += DialogRoot("dlgCredits", Button("btnClose", 500, 600));
  return text + "</childs></object>\n</body>\n";
}

// The scene engine, the "Menu" scene in a scratch folder, a fresh store of
// players opened on an empty per-user folder, the first-run settings and
// the fireflies' preset.
class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteMenuScene(true);
    previousAppData = GetAppDataFolder();
    gGameSettings = GameSettings();
    UseUserFolder(folder.Path() / "user");
    if (FindParticlePreset("menu_firefly") == nullptr) {
      ParticlePreset* preset = CreateParticlePreset("menu_firefly");
      preset->Init(nullptr, kParticleAttracted, 1.0f, 0.5f, FloatPoint{0.0f, 0.0f}, 1);
    }
  }
  void TearDown() override {
    gProfileStore = ProfileStore();
    gGameSettings = GameSettings();
    SetAppDataFolder(previousAppData);
  }
  void WriteMenuScene(bool withGreeting) { folder.Write("data/menu.xml", MenuSceneFile(withGreeting)); }
  // The per-user folder, and a fresh store of players opened on it.
  void UseUserFolder(const std::filesystem::path& path) {
    userFolder = path;
    SetAppDataFolder(userFolder.string() + "/");
    gProfileStore = ProfileStore();
    gProfileStore.Load(ProfileStore::kFileName);
  }
  std::filesystem::path ProfileFile() const { return userFolder / ProfileStore::kFileName; }
  // The players in the store's order.
  static std::vector<std::u16string> Players() {
    std::vector<std::u16string> names;
    for (size_t i = 0; i < gProfileStore.GetCount(); ++i) names.push_back(gProfileStore.GetProfile(i)->GetName());
    return names;
  }

  ScratchCurrentFolder folder{"menus"};
  FixedSizeImages images{32, 32};
  SceneEngine engine{&images};
  TestDialogHost host;
  std::string previousAppData;
  std::filesystem::path userFolder;
};

}  // namespace Orvo::menus_test
