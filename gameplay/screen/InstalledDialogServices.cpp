// The one slot of installed game-screen dialog services, and the settings
// read with them.

#include "gameplay/screen/InstalledDialogServices.h"

#include "gameplay/screen/GameKeyboard.h"

namespace Orvo {
namespace {

ScreenDialogServices* gInstalledDialogServices = nullptr;

}  // namespace

void InstallScreenDialogServices(ScreenDialogServices* services) {
  gInstalledDialogServices = services;
  if (services != nullptr) SetDebugKeyword(ReadDebugKeywordSetting());
}

ScreenDialogServices* GetInstalledScreenDialogServices() { return gInstalledDialogServices; }

}  // namespace Orvo
