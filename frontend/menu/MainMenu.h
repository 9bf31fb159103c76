#pragma once

// CMainMenu: the title screen shown after loading and after a game. Its
// scene ("menu", root "Menu") holds four entries the menu highlights and
// hit-tests itself ("play", "options", "credits", "exit"), the profile
// button "btnProfile", and "HelloText", which greets the current player. A
// swarm of fireflies is born around the entry under the pointer and drawn
// towards it (pushed away while it is pressed). The menu opens the menu
// dialogs, and asks for a name by itself once the screen has faded in when
// there is no player yet; before that it tells what became of a players
// file that could not be read whole.
//
// An entry is clicked by a press and a release on it: moving off while
// pressed lets the highlight go back, moving on again presses it again.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/menu/MainMenuItem.h"
#include "scene/host/Menu.h"
#include "scene/particles/ParticleSystem.h"

namespace Orvo {

class SceneText;

class CMainMenu : public cMenu {
 public:
  static constexpr int32_t kParticleCount = 300;
  static constexpr int32_t kEmitterCount = 2;
  static constexpr float kFirefliesPerSecond = 30.0f;
  static constexpr int32_t kMenuMusic = 6;

  CMainMenu(const std::string& sceneName, const std::string& rootId);
  ~CMainMenu() override;

  void Update() override;
  // Still while the screen has faded in, nothing is to be asked or told, no
  // entry is highlighted or fading, no firefly flies and the scene is still.
  int32_t UpdatesUntilChange() const override;
  void Draw(Graphics* g) override;
  void MouseMove(int32_t x, int32_t y) override;
  void MouseDrag(int32_t x, int32_t y) override;
  void MouseDown(int32_t x, int32_t y, int32_t clickCount) override;
  void MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  // The entries and "btnProfile" open their dialogs; nothing without a
  // current player.
  void OnButtonClick(const std::string& name) override;
  // The entry under the pointer lets go: its highlight fades and its
  // sparkles stop under the dialog instead of twinkling unseen.
  void DropHover() override;

  // "HelloText" shows the current player's name; nothing without a player
  // or without the text.
  void RefreshGreeting();
  // The first entry whose quad holds the point, or null.
  MainMenuItem* FindItemAt(int32_t x, int32_t y);
  void UpdateHover(int32_t x, int32_t y);

  std::vector<MainMenuItem> mItems;
  MainMenuItem* mHovered = nullptr;  // into mItems
  MainMenuItem* mPressed = nullptr;  // into mItems
  SceneText* mGreeting = nullptr;    // not owned; null without "HelloText"
  // Set while the profile list is up, and once the menu has asked for a
  // name itself, so that it asks once.
  bool mProfileDialogOpen = false;
  std::unique_ptr<cParticleSystem> mParticles;
  ParticleEmitter mFireflies;

 protected:
  // The scene and the fireflies, both drawn without side effects.
  bool DrawsSceneOnly() const override;
};

}  // namespace Orvo
