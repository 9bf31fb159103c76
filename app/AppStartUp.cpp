// Start-up with its failure exits, the single-instance rule, shut-down and
// the end of the process.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/AppBase.h"
#include "app/settings/DataFolderSweep.h"
#include "app/settings/CommandLine.h"
#include "app/settings/Registry.h"
#include "app/widgets/WidgetManager.h"
#include "app/window/MainWindowLogic.h"
#include "core/util/StringUtils.h"
#include "core/math/MersenneTwister.h"
#include "platform/system/Clock.h"
#include "platform/files/Paths.h"
#include "platform/window/Cursor.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSdl.h"
#include "render/display/DDInterface.h"
#include "render/image/files/ImageLib.h"

namespace Orvo {
namespace {

ExitHook gExitHook = nullptr;

}  // namespace

ExitHook SetExitHook(ExitHook hook) {
  ExitHook previous = gExitHook;
  gExitHook = hook;
  return previous;
}

void OrvoAppBase::StartUp(bool /*fullScreen*/) {
  mMainThreadId = std::this_thread::get_id();
  if (mShutdown.load()) return;

  // Full screen shows the same picture scaled to the desktop (see
  // ChooseScreenMode), so both modes draw at the same size: the mode asked
  // for changes nothing here.
  mHeight = 768;
  mWidth = IsDesktopWiderThan4By3() ? 1280 : 1024;
  // Drawing and sound are part of the program, not libraries found at run
  // time, so start-up has no check for them that could fail.

  PreStartUp();
  ReadSettings();
  mRecordingDemo = false;

  // A recording is per-user data: it goes to the data folder once there is one.
  mDemoFileName = PlaceInDataFolder(UtcDemoFileName());
  if (!mCommandLineParsed) ParseCommandLine();
  if (mScreenSaverMode) mSingleInstance = false;

  mNotifyMessageId = kNotifyMessage;
  if (mInstanceLock.Acquire(platform::XdgRuntimeDir(), mProductName) ==
      platform::SingleInstance::Outcome::kOtherRunning) {
    NotifyRunningInstance();
  }
  // Only the copy that runs: another's save may be under way meanwhile.
  if (!mShutdown.load()) RemoveStaleDataFiles(GetAppDataFolder(), mDemoBaseName);

  mRandomSeed = platform::TickMs();
  SeedRandom(mRandomSeed);

  if (mPlayingDemo) {
    std::string error;
    if (!ReadDemoHeader(&error)) {
      mPlayingDemo = false;
      ShowError(error);
      ExitApplication(kFatalExitCode);
      return;
    }
    mWidth = mDemoDrawWidth;
    mHeight = mDemoDrawHeight;
  }
  // The C library's generator is not seeded: nothing draws from it. The
  // games that shuffle use a generator of their own, seeded from
  // mRandomSeed, which a played demo has just restored.

  // The program's cursors come with the real window.
  if (dynamic_cast<platform::WindowSdl*>(mMainWindow) != nullptr && !mCursorDevice) {
    mCursorDevice = std::make_unique<platform::CursorDeviceSdl>();
    SetCursorDevice(mCursorDevice.get());
  }

  PreCreateWindow();
  if (mWidgetManager) {
    const IntRect screen(0, 0, mWidth, mHeight);
    mWidgetManager->Resize(screen, screen);
  }

  if (mWindowed && !mDesktopModeChange && WorkAreaRefusesWindow()) {
    mWindowed = false;
    mWindowedRefused = true;
  }
  if (mDesktopModeChange) {
    // The desktop's resolution cannot be changed here: take the refused
    // path, full screen through the display driver.
    mDesktopModeChange = false;
    mWindowed = false;
  }

  CreateMainWindow();
  if (mShutdown.load()) return;  // an exit that a test's hook turned into a return
  if (mPlayingDemo) ReadDemoDisplayState();


  if (!GetSoundManager()) StartSound(mSoundDisabled, mUseFMod);
  SetSfxVolume(sfxVolume);
  SetAmbientVolume(ambientVolume);
  if (std::unique_ptr<MusicInterface> music = CreateMusicInterface(nullptr)) musicInterface = std::move(music);
  SetMusicVolume(musicVolume);

  if (mScreenSaverMode) SetCursorKind(12);

  PostStartUp();
  mStartUpDone = true;
}

// "%4d%02d%02d%02d%02d%02d.dmo" of the current UTC time.
std::string OrvoAppBase::UtcDemoFileName() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (const std::tm* t = std::gmtime(&now)) utc = *t;
  char name[255];
  std::snprintf(name, sizeof name, "%4d%02d%02d%02d%02d%02d.dmo", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return name;
}

void OrvoAppBase::NotifyRunningInstance() {
  if (!mSingleInstance) return;
  const bool told = mNotifyMessageId != 0 && mInstanceLock.NotifyOther();
  // One line, so whoever started this copy knows why no window opens.
  const std::string line = mProductName + (told ? " is already running: its window is brought to the front and this copy ends.\n"
                                                : " is already running but did not answer; this copy ends.\n");
  std::fputs(line.c_str(), stderr);
  ExitApplication(0);
}

bool OrvoAppBase::IsQuitPending() {
  if (mShutdown.load() || mShutdownRequested.load()) return true;
  if (std::this_thread::get_id() != mMainThreadId || mMainWindow == nullptr) return false;
  return mMainWindow->IsQuitPending();
}

void OrvoAppBase::Shutdown() {
  if (mMainThreadId != std::thread::id() && std::this_thread::get_id() != mMainThreadId) {
    mShutdownRequested = true;
    WakeMainLoop();
    return;
  }
  if (mShutdown.load()) return;
  mShutdown = true;
  mLeaveStepLoop = true;

  PreShutdown();
  if (mPlayingDemo) {
    SetMusicVolume(mSavedMusicVolume);
    SetSfxVolume(mSavedSfxVolume);
  }
  StopCursorThread();
  if (GetMusicInterface() != nullptr) GetMusicInterface()->StopAllMusic();
  // Leaving full screen gives the desktop back its mode; hiding the window
  // does the same here.
  if (mMainWindow != nullptr) mMainWindow->Show(platform::SW_HIDE);
  RestoreDesktopResolution();
  if (mSettingsRead) WriteSettings();
  // The store saves in batches: the last one is due now.
  FlushRegistryStore();
  ImageLib::FreeJpeg2000Codec();
}

void OrvoAppBase::RestoreDesktopResolution() {
  // The desktop's mode is never changed (see StartUp); nothing to undo.
  mDesktopModeChange = false;
}

void OrvoAppBase::ExitApplication(int32_t exitCode) {
  RestoreDesktopResolution();
  // Nothing may still run on this object while the process ends.
  StopCursorThread();
  WaitForLoadingThread();
  if (gExitHook != nullptr) {
    gExitHook(exitCode);
    // The hook returned: the test goes on with a shut-down object.
    mShutdown = true;
    mLeaveStepLoop = true;
    return;
  }
  std::exit(exitCode);
}

void OrvoAppBase::GetWorkAreaSize(int32_t* width, int32_t* height) const {
  if (mMainWindow != nullptr) {
    const platform::ScreenRect area = mMainWindow->GetWorkArea();
    const platform::FrameExtents frame = mMainWindow->GetFrameExtents();
    *width = area.mWidth - frame.mLeft - frame.mRight;
    *height = area.mHeight - frame.mTop - frame.mBottom;
    return;
  }
  *width = mDesktopWidth;
  *height = mDesktopHeight;
}

bool OrvoAppBase::WorkAreaRefusesWindow() const {
  int32_t workWidth = 0, workHeight = 0;
  GetWorkAreaSize(&workWidth, &workHeight);
  // The window's size follows the draw shape: a replay's is its recording's.
  int32_t shapeWidth = 0, shapeHeight = 0;
  GetDrawShape(&shapeWidth, &shapeHeight);
  const ScreenModeChoice window = ChooseScreenMode(true, {}, shapeWidth, shapeHeight);
  return Orvo::WorkAreaRefusesWindow(workWidth, workHeight, window.mWidth, window.mHeight);
}

}  // namespace Orvo
