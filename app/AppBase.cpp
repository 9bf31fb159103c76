// Construction and destruction of the application object, its listeners and
// the small hosts through which lower libraries reach it.

#include "app/AppBase.h"

#include "app/ResourceManager.h"
#include "app/WidgetManager.h"
#include "app/sound/MusicInterface.h"
#include "render/DDInterface.h"
#include "render/ImageHost.h"

namespace Orvo {

OrvoAppBase* gApp = nullptr;

OrvoAppBase::OrvoAppBase() {
  for (int i = 0; i < 512; ++i) mSaturateTable[i] = static_cast<uint8_t>(i < 256 ? i : 255);
  gApp = this;
  mWidgetManager = std::make_unique<WidgetManager>(this);
  mResourceManager = std::make_unique<ResourceManager>(&mResourceHost);
  gCrashApp = this;
}

OrvoAppBase::~OrvoAppBase() {
  Shutdown();
  mWidgetManager.reset();
  mResourceManager.reset();
  mDisplay.reset();
  WaitForLoadingThread();
  if (gApp == this) gApp = nullptr;
  if (gCrashApp == this) gCrashApp = nullptr;
}

void OrvoAppBase::DialogButtonPress(int32_t dialogId, int32_t buttonId) {
  if (buttonId == 1000) ButtonPress(2000 + dialogId);
  else if (buttonId == 1001) ButtonPress(3000 + dialogId);
}

void OrvoAppBase::DialogButtonDepress(int32_t dialogId, int32_t buttonId) {
  if (buttonId == 1000) ButtonDepress(2000 + dialogId);
  else if (buttonId == 1001) ButtonDepress(3000 + dialogId);
}

void OrvoAppBase::SetCursorKind(int32_t kind) { AppCursors::SetCursorKind(kind); }

bool OrvoAppBase::Is3DAccelerated() const { return AppImageRegistry::Is3DAccelerated(); }

// ---- Hosts ----

void AppFontHost::ShowError(const std::string& text) { mApp.ShowError(text); }

SharedImageEntry* AppFontHost::GetSharedImage(const std::string& path, const std::string& variant, bool* loaded) {
  (void)path;
  (void)variant;
  if (loaded) *loaded = false;
  return nullptr;
}

int32_t AppFontHost::GetScreenPixelsPerInch() { return 96; }

SharedImageHandle AppResourceHost::GetSharedImage(const std::string& path, const std::string& variant,
                                                  bool* isNew) {
  SharedImageHandle handle;
  mApp.GetSharedImage(handle, path, variant, isNew);
  return handle;
}

bool AppResourceHost::Is3DAccelerated() { return mApp.Is3DAccelerated(); }

SoundManager* AppResourceHost::GetSoundManager() { return mApp.GetSoundManager(); }

}  // namespace Orvo
