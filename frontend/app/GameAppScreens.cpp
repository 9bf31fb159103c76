// The game's start-up and its screens: InitGame, the screen switch, the fade
// and the music choice of the game's application object (see GameApp.h),
// handed to frontend/init and frontend/screens.

#include "frontend/app/GameApp.h"

#include "frontend/init/GameInit.h"
#include "frontend/profiles/GameSettings.h"
#include "frontend/profiles/HighscoreTable.h"
#include "frontend/screens/MusicSwitch.h"

namespace Orvo {

void GameApp::InitGame() {
  gGameApp = this;
  GameInitSteps steps;
  steps.fullScreen = gGameSettings.fullScreen;
  steps.loadHighScores = [] { gHighscoreTable.Load(HighscoreTable::kFileName); };
  InitGameFrontEnd(*this, *mScreenSwitch, steps);
}

void GameApp::SwitchScreen(int32_t screen, int32_t parameter) { GetScreenSwitcher().SwitchScreen(screen, parameter); }

void GameApp::StartScreenFade(int32_t screen, int32_t parameter) {
  GetScreenSwitcher().StartScreenFade(screen, parameter);
}

void GameApp::SwitchMusic(int32_t track) { SwitchMusicTrack(GetMusicInterface(), track); }

Widget* GameApp::GetScreen(int32_t screen) const {
  return mScreenSwitch ? mScreenSwitch->GetSwitcher().GetScreen(screen) : nullptr;
}

CFade* GameApp::GetFade() const { return mScreenSwitch ? mScreenSwitch->GetSwitcher().GetFade() : nullptr; }

}  // namespace Orvo
