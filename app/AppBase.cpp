// Construction and destruction of the application object, its listeners and
// the small adapters through which lower libraries reach it.

#include "app/AppBase.h"

#include <vector>

#include "app/resources/ResourceManager.h"
#include "app/settings/Registry.h"
#include "app/sound/music/MusicInterface.h"
#include "app/widgets/WidgetManager.h"
#include "core/util/StringUtils.h"
#include "platform/files/Paths.h"
#include "platform/system/Clock.h"
#include "platform/window/Cursor.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSdl.h"
#include "raster/Raster.h"
#include "render/d3d/D3DInterface.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"
#include "render/font/SysFont.h"
#include "render/image/FrameRecord.h"
#include "render/image/ImageServices.h"
#include "render/image/files/ImageLib.h"

namespace Orvo {

OrvoAppBase* gApp = nullptr;

namespace {

platform::Window* MakeSdlWindow() { return new platform::WindowSdl(); }

// Never null: SetMainWindowFactory puts MakeSdlWindow in place of a null argument, so
// MakeMainWindowObject calls it unchecked.
MainWindowFactory gMainWindowFactory = &MakeSdlWindow;

}  // namespace

// Passing null selects the SDL window again. The returned factory is what ScopedMainWindowFactory
// hands back here when its scope ends.
MainWindowFactory SetMainWindowFactory(MainWindowFactory factory) {
  MainWindowFactory previous = gMainWindowFactory;
  gMainWindowFactory = factory != nullptr ? factory : &MakeSdlWindow;
  return previous;
}

// The caller owns the window; the application object deletes its own in the destructor.
platform::Window* MakeMainWindowObject() { return gMainWindowFactory(); }

OrvoAppBase::OrvoAppBase() {
  // Channels 200 and 100 sum to 300, and entry 300 holds 255. The largest sum, 255 + 255 = 510,
  // still falls inside the 512 entries.
  for (int i = 0; i < 512; ++i) mSaturateTable[i] = static_cast<uint8_t>(i < 256 ? i : 255);
  // From here on gApp points at an object still being built: the widget manager, resource manager
  // and window are null until further down.
  gApp = this;
  SetImageServices(this);
  SetFontServices(&mFontServices);
  // The software triangle fillers are ready before any image draws.
  InitTriangleFillers();
  // JPEG 2000 pictures read only while the codec is loaded; Shutdown frees it.
  ImageLib::LoadJpeg2000Codec();

  mInstanceLock.Release();
  mNotifyMessageId = 0;
  mSingleInstance = true;

  mChangeDirTarget = platform::ExecutableFolder();
  // Although GetProductVersion is virtual, a call from this constructor runs the version of
  // OrvoAppBase, not an override in the game's class.
  mProductVersion = GetProductVersion(platform::ExecutablePath());

  mTimeLoaded = platform::TickMs();
  mNextDrawTick = mTimeLoaded;
  mLastPresentTick = mTimeLoaded;

  SetUiString("DIALOG_BUTTON_OK", L"OK");
  SetUiString("DIALOG_BUTTON_CANCEL", L"CANCEL");
  SetUiString("UPDATE_CHECK_TITLE", L"Update Check");
  SetUiString("UPDATE_CHECK_BODY", L"Checking if there are any updates available for this product ...");
  SetUiString("UP_TO_DATE_TITLE", L"Up to Date");
  SetUiString("UP_TO_DATE_BODY", L"There are no updates available for this product at this time.");
  SetUiString("NEW_VERSION_TITLE", L"New Version");
  SetUiString("NEW_VERSION_BODY",
              L"There is an update available for this product.  Would you like to visit the web site to download "
              L"it?");

  mDemoBaseName = "orvoapp";
  mDemoFileName = mDemoBaseName + ".dmo";

  mWidgetManager = std::make_unique<WidgetManager>(this);
  // The manager keeps to a host that is a member of this object, so the host exists before this
  // body runs and outlasts the manager, which the destructor resets explicitly.
  mResourceManager = std::make_unique<ResourceManager>(&mResourceHost);
  // Sounds played by name are looked up among the loaded sound resources.
  SetSoundIdLookup([this](const std::string& id) { return mResourceManager ? mResourceManager->GetSoundId(id) : -1; });

  // A default-constructed id stands for no thread, so no running thread compares equal to it until
  // a real id is stored.
  mMainThreadId = std::thread::id();
  mIsTabletPC = false;
  mFlipAllowed = !mIsTabletPC;

  gCrashApp = this;

  // The window object exists from here on (not yet shown); it knows the
  // desktop.
  mMainWindow = MakeMainWindowObject();
  // Full screen never changes the display's mode (it scales the window's
  // picture to the desktop), so a desktop of any size may have it.
  if (mMainWindow != nullptr) mMainWindow->GetDesktopSize(&mDesktopWidth, &mDesktopHeight);

  mIsWindows8OrLater = IsWindows8OrLater();
}

// The order matters: threads end first, then dialogs, managers and images go, then the display,
// then the window. The virtual calls made here, Shutdown and KillDialogEx among them, run the
// versions of OrvoAppBase, because the derived part is already destroyed.
OrvoAppBase::~OrvoAppBase() {
  Shutdown();
  // Nothing below may go while the loading thread still works on it.
  WaitForLoadingThread();
  StopCursorThread();

  // Must come before mDisplay is reset, since without a display it returns at once and stores
  // nothing.
  AskAboutAcceleration();
  // Its answers are the last settings this object writes: saved before it goes.
  FlushRegistryStore();

  // The ids are copied first because erasing an entry of mDialogMap while a loop stands on it
  // would invalidate the loop's iterator.
  std::vector<int32_t> dialogIds;
  for (const auto& [id, dialog] : mDialogMap) dialogIds.push_back(id);
  for (int32_t id : dialogIds) KillDialogEx(id, true, true);
  mDialogMap.clear();
  mDialogList.clear();

  mWidgetManager.reset();
  // After this the lookup given to SetSoundIdLookup finds no manager and answers -1.
  mResourceManager.reset();

  mStatsImage.reset();
  mDemoTimeImage.reset();
  mStatsFont.reset();
  mDemoTimeFont.reset();

  DeleteAllSharedImages();

  // The borrowed pointers to the display are cleared before the display itself is freed, so none
  // is left dangling.
  SetCursorDisplay(nullptr);
  SetDisplay(nullptr);
  mDisplay.reset();
  StopSound();

  SetCursorDevice(nullptr);
  mCursorDevice.reset();
  if (mMainWindow != nullptr) {
    // Detached before closing, so that messages raised by the close do not reach an object that is
    // half torn down.
    mMainWindow->SetProcedure(nullptr);
    mMainWindow->Close();
    delete mMainWindow;
    mMainWindow = nullptr;
  }

  // Each global is cleared only if it still points here; an application object or service
  // registered since then keeps its place.
  if (gApp == this) gApp = nullptr;
  if (gCrashApp == this) gCrashApp = nullptr;
  if (GetImageServices() == this) SetImageServices(nullptr);
  if (GetFontServices() == &mFontServices) SetFontServices(nullptr);

  if (mRecordingDemo) WriteDemoFile();
  // Released last, so the lock still covers the writing of the settings and the demo file above.
  mInstanceLock.Release();
}

// The destructor's questions after the 3D setting changed during the run.
void OrvoAppBase::AskAboutAcceleration() {
  if (mDisplay == nullptr) return;
  const std::wstring caption =
      StringToWide(mCaptionPrefix) + L" " + GetUiString("HARDWARE_ACCEL_CONFIRMATION", L"Hardware Acceleration Confirmation");
  const uint32_t flags = platform::MB_ICONQUESTION | platform::MB_YESNO;
  // Cleared once the first question has been put, so the user answers at most one box.
  bool askSecond = true;
  if (mAccelChanged) {
    bool stored = false;
    // Only the success of the read counts, not the value read. With a setting already present, or
    // 3D recommended, the current path is stored without asking; the second question may still
    // follow.
    if (ReadRegistryBool("Is3D", &stored) || Is3DRecommended()) {
      WriteRegistryBool("Is3D", mDisplay->Is3DPath());
    } else if (mDisplay->Is3DPath()) {
      const bool keep =
          MessageBoxWide(GetUiString("HARDWARE_ACCEL_SWITCHED_ON",
                                     L"Hardware Acceleration was switched on during this session.\r\nIf this "
                                     L"resulted in slower performance, it should be switched off.\r\nWould you "
                                     L"like to keep Hardware Acceleration switched on?"),
                         caption, flags) == platform::IDYES;
      mDisplay->Set3DPath(keep);
      // On any answer but Yes the display leaves the 3D path and "Is3D" is not written.
      if (keep) WriteRegistryBool("Is3D", true);
      askSecond = false;
    }
  }
  if (askSecond && gD3DRenderTargetFailed && !mScreenSaverMode) {
    const int32_t answer =
        MessageBoxWide(GetUiString("HARDWARE_ACCEL_NOT_WORKING",
                                   L"Hardware Acceleration may not have been working correctly during this "
                                   L"session.\r\nIf you noticed graphics problems, you may want to turn off Hardware "
                                   L"Acceleration.\r\nWould you like to keep Hardware Acceleration switched on?"),
                       caption, flags);
    // Here only an explicit No changes the setting; any other answer leaves it alone.
    if (answer == platform::IDNO) WriteRegistryBool("Is3D", false);
  }
}

// Folds a dialog's two buttons into plain button ids: for dialog 5, button 1000 becomes 2005 and
// button 1001 becomes 3005. Other buttons are ignored. Dialog ids must stay within 0 to 999, or
// the ranges overlap: dialog 1000 with button 1000 would give 3000, the same as dialog 0 with
// button 1001.
void OrvoAppBase::DialogButtonPress(int32_t dialogId, int32_t buttonId) {
  if (buttonId == 1000) {
    ButtonPress(2000 + dialogId);
  } else if (buttonId == 1001) {
    ButtonPress(3000 + dialogId);
  }
}

// Must use the same mapping as DialogButtonPress, so that a press and its release carry the same
// id.
void OrvoAppBase::DialogButtonDepress(int32_t dialogId, int32_t buttonId) {
  if (buttonId == 1000) {
    ButtonDepress(2000 + dialogId);
  } else if (buttonId == 1001) {
    ButtonDepress(3000 + dialogId);
  }
}

// The qualified name picks the inherited implementation; an unqualified call would recurse into
// this override.
void OrvoAppBase::SetCursorKind(int32_t kind) { AppCursors::SetCursorKind(kind); }

bool OrvoAppBase::Is3DAccelerated() const { return AppImageRegistry::Is3DAccelerated(); }

// ---- Hosts ----

void AppFontServices::ShowError(const std::string& text) { mApp.ShowError(text); }

SharedImageEntry* AppFontServices::GetSharedImage(const std::string& path, const std::string& variant, bool* loaded) {
  // The entry stays in the table (the font keeps no handle); its image goes
  // with the application.
  SharedImageHandle handle;
  mApp.GetSharedImage(handle, path, variant, loaded);
  SharedImageEntry* entry = handle.GetEntry();
  // The local handle ends with this function, so the added reference is what keeps the entry
  // counted for the font. A null entry is returned as it is.
  if (entry != nullptr) ++entry->mRefCount;
  return entry;
}

// Fixed whatever the monitor, so sizes derived from it do not vary between screens: 12 points at
// 96 pixels per inch make 16 pixels.
int32_t AppFontServices::GetScreenPixelsPerInch() { return 96; }

SharedImageHandle AppResourceHost::GetSharedImage(const std::string& path, const std::string& variant,
                                                  bool* isNew) {
  SharedImageHandle handle;
  mApp.GetSharedImage(handle, path, variant, isNew);
  return handle;
}

bool AppResourceHost::Is3DAccelerated() { return mApp.Is3DAccelerated(); }

Image* AppResourceHost::LoadResourceImage(const std::string& path, bool commitBits) {
  // The display is looked up on each call, so the same path can give a different kind of image
  // before and after the display starts.
  if (mApp.GetDisplay() == nullptr) return ResourceHost::LoadResourceImage(path, commitBits);
  return mApp.LoadDisplayImage(path, commitBits);
}

SoundManager* AppResourceHost::GetSoundManager() { return mApp.GetSoundManager(); }

}  // namespace Orvo
