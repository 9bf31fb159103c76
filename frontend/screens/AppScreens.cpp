// The application object's side of the screen switch.

#include "frontend/screens/AppScreens.h"

#include "app/AppBase.h"
#include "app/widgets/WidgetManager.h"
#include "frontend/menu/MainMenu.h"
#include "frontend/screens/LoadingMenu.h"
#include "frontend/screens/SplashMenu.h"
#include "gameplay/screen/Game.h"

namespace Orvo {

// Connects the screen switch to the application object by forwarding its requests and making the
// screen widgets; the switcher receives this object half built, which works because its
// constructor just keeps the reference.
AppScreens::AppScreens(OrvoAppBase& app) : mApp(app), mSwitcher(*this) {}

// The switcher's destructor still asks this object for the widget manager, so the application
// object must be alive until then.
AppScreens::~AppScreens() = default;

WidgetManager* AppScreens::GetScreenManager() { return mApp.mWidgetManager.get(); }

int32_t AppScreens::GetScreenWidth() { return mApp.GetAppWidth(); }

int32_t AppScreens::GetScreenHeight() { return mApp.GetAppHeight(); }

void AppScreens::KillAllScreenDialogs() { mApp.KillAllDialogs(); }

void AppScreens::ShutdownForQuit() { mApp.Shutdown(); }

void AppScreens::StartLoading() { mApp.StartLoadingThread(); }

// Indexes 1, 3 and 6 give null, which the switcher takes as an empty slot.
std::unique_ptr<Widget> AppScreens::CreateScreen(int32_t index) {
  switch (index) {
    case kScreenSplash:
      return std::make_unique<cSplashMenu>("splash", "splash");
    case kScreenLoading:
      return std::make_unique<CLoadingMenuGame>("loading", "Loading");
    case kScreenMainMenu:
      return std::make_unique<CMainMenu>("menu", "Menu");
    case kScreenGame:
      return std::make_unique<cGame>("interface", "Root");
    default:
      return nullptr;
  }
}

}  // namespace Orvo
