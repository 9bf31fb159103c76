#pragma once

// The one application object of the program. It owns the main window, the
// widget manager (root of the widget tree), the resource manager, the display
// driver, the sound services, the framework dialogs, the registry settings,
// the demo recorder and player, and the loading and cursor threads. The
// game's application class derives from it and overrides a handful of hooks;
// the framework reaches the derived class only through the virtual
// operations below and through gApp.
//
// The operations are spread over several files, one concern each:
//   AppBase.cpp        construction, destruction, listeners, services
//   AppStartUp.cpp     StartUp, single instance, Shutdown, exit
//   AppThreads.cpp     Run, the loading and cursor threads
//   AppMainLoop.cpp    main loop, frame timing, drawing and presenting
//   AppWindow.cpp      main window, display start, screen modes
//   AppWindowProc.cpp  window messages and the deferred message queue
//   AppImages.cpp      image registry and cursors
//   AppSound.cpp       sound and volume services
//   AppSettings.cpp    registry settings
//   AppCommandLine.cpp command line, data folder, product information, URLs
//   AppPopups.cpp      message boxes, errors, UI strings, crash services
//   AppDialogs.cpp     the table of framework dialogs
//   AppDemo.cpp        demo recording and playback
//   AppDevAids.cpp     screenshots, image dump, developer keys

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/AppCursors.h"
#include "app/AppImageRegistry.h"
#include "app/crash/CrashServices.h"
#include "app/demo/DemoCodes.h"
#include "app/demo/DemoDialogSlot.h"
#include "app/demo/DemoKeyMessages.h"
#include "app/demo/DemoTransferLink.h"
#include "app/devaids/TweakClickSound.h"
#include "app/resources/ResourceHost.h"
#include "app/settings/UiStrings.h"
#include "app/sound/AppSoundServices.h"
#include "app/widgets/ButtonListener.h"
#include "app/widgets/DialogListener.h"
#include "app/widgets/WidgetHost.h"
#include "app/window/HeldBackKeys.h"
#include "app/window/MessageQueue.h"
#include "core/math/Ratio.h"
#include "core/util/BitBuffer.h"
#include "platform/system/CriticalSection.h"
#include "platform/system/Process.h"
#include "platform/system/ScreenSaver.h"
#include "platform/system/SingleInstance.h"
#include "platform/window/Messages.h"
#include "render/display/DisplayServices.h"
#include "render/font/FontServices.h"
#include "render/image/Rect.h"

namespace platform {
class Window;
}

namespace Orvo {

class DDImage;
class DDInterface;
class FrameRecord;
class Dialog;
struct DemoEvent;
class Graphics;
class MemoryImage;
class MusicInterface;
class ResourceManager;
class SysFont;
class Widget;
class WidgetManager;
class OrvoAppBase;

// Fonts and the resource manager ask for shared images with the same
// arguments but different results, so each gets a small adapter.
class AppFontServices : public FontServices {
 public:
  explicit AppFontServices(OrvoAppBase& app) : mApp(app) {}
  void ShowError(const std::string& text) override;
  SharedImageEntry* GetSharedImage(const std::string& path, const std::string& variant, bool* loaded) override;
  int32_t GetScreenPixelsPerInch() override;

 private:
  OrvoAppBase& mApp;
};

class AppResourceHost : public ResourceHost {
 public:
  explicit AppResourceHost(OrvoAppBase& app) : mApp(app) {}
  SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant, bool* isNew) override;
  bool Is3DAccelerated() override;
  SoundManager* GetSoundManager() override;
  // A display image once the display exists, a memory image before.
  Image* LoadResourceImage(const std::string& path, bool commitBits) override;

 private:
  OrvoAppBase& mApp;
};

class OrvoAppBase : public ButtonListener,
                    public DialogListener,
                    public AppImageRegistry,
                    public AppCursors,
                    public AppSoundServices,
                    public DisplayServices,
                    public WidgetHost,
                    public CrashServices {
 public:
  OrvoAppBase();
  OrvoAppBase(const OrvoAppBase&) = delete;
  OrvoAppBase& operator=(const OrvoAppBase&) = delete;

  // ---- Virtual operations, in the order of the class's table ----
  virtual bool StepFrame(bool allowSleep);
  virtual void UpdateFrames();
  virtual bool TryUpdateFrames();
  virtual void UpdateFraction(double fraction);
  virtual void CreateMainWindow();
  void RefreshCursor() override;
  void ReInitImages() override;
  void DeleteImagesNativeData() override;
  void DeleteImagesExtraBuffers() override;
  virtual void LoadingThreadCompleted() {}
  ~OrvoAppBase() override;
  virtual std::unique_ptr<MusicInterface> CreateMusicInterface(platform::Window* window);
  virtual void PostStartUp() {}
  virtual void PreShutdown() {}
  virtual void PostRun() {}
  virtual void LoadingThreadProc() {}
  virtual void WriteSettings();
  virtual void ReadSettings();
  // The setting "CrashReportHost" into the crash reporter.
  void ReadCrashReportHost();
  virtual Dialog* CreateDialog(int32_t id, bool modal, const std::wstring& header, const std::wstring& lines,
                               const std::wstring& footer, int32_t buttonMode);
  virtual void PreCreateWindow() {}
  virtual void BeginPopup();
  virtual void EndPopup();
  virtual int32_t MessageBoxWide(const std::wstring& text, const std::wstring& caption, uint32_t flags);
  virtual int32_t MessageBoxNarrow(const std::string& text, const std::string& caption, uint32_t flags);
  virtual void ShowErrorWide(const std::wstring& text);
  virtual void ShowError(const std::string& text);
  virtual void LogScreenSaverError(const std::string& text);
  virtual void DeferWidgetDelete(Widget* widget);
  virtual void UrlOpenFailed(const std::string& url);
  virtual void UrlOpened(const std::string& url);
  virtual bool OpenUrl(const std::string& url, bool shutdownAfter);
  virtual std::string GetProductVersion(const std::string& filePath);
  void OnCrash() override;
  void BuildCrashInfo(CrashText& out) override;
  void AddCrashReportFields(CrashText& /*fields*/) override {}
  virtual void Shutdown();
  virtual void ParseCommandLine();
  virtual void SplitCommandLine(const std::string& text);
  virtual void HandleCommandLineParam(const std::string& key, const std::string& value);
  // The invalid-parameter box naming the key, then a fatal exit.
  void RefuseCommandLineParam(const std::string& key);
  virtual void HandleNotifyMessage(uint64_t wParam, int64_t lParam);
  virtual void NotifyRunningInstance();
  virtual void Run();
  virtual void StartUp(bool fullScreen);
  virtual void PreDisplayInit() {}
  virtual void PostDisplayInit() {}
  virtual bool ChangeDirHook(const std::string& /*folder*/) { return false; }
  // Sound and volume services (PlaySoundByName .. SetSongMaxVolume) come
  // from AppSoundServices and keep their places there.
  virtual double GetLoadingProgress();
  DDImage* LoadDisplayImage(const std::string& fileName, bool commitBits) override;
  SharedImageHandle& GetSharedImage(SharedImageHandle& handle, const std::string& fileName, const std::string& variant,
                                    bool* created) override;
  virtual void SwitchScreenMode(bool windowed, bool use3D, bool force);
  virtual void SwitchScreenModeTo(bool windowed);
  virtual void ReapplyScreenMode();
  virtual void SetDrawToVideoMemory(bool on);
  virtual Dialog* ShowDialog(int32_t id, bool modal, const std::wstring& header, const std::wstring& lines,
                             const std::wstring& footer, int32_t buttonMode);
  virtual Dialog* GetDialog(int32_t id);
  virtual void AddDialog(Dialog* dialog);
  virtual void AddDialogWithId(int32_t id, Dialog* dialog);
  virtual bool KillDialog(Dialog* dialog);
  virtual bool KillDialogById(int32_t id);
  virtual bool KillDialogEx(int32_t id, bool removeWidget, bool deleteDialog);
  virtual int32_t GetDialogCount();
  virtual void DialogAdded(Dialog* /*dialog*/) {}
  virtual void DialogRemoved(Dialog* /*dialog*/) {}
  virtual void GotFocus() {}
  virtual void LostFocus() {}
  virtual bool IsAltKeyHandled(int32_t character);
  virtual bool HandleDebugKey(int32_t key);
  virtual bool PreviewKey(int32_t /*key*/, bool /*ctrlDown*/, bool /*altDown*/) { return false; }
  virtual void CloseRequested() {}
  virtual void HardwareTestCompleted() {}
  void GetExtraCrashText(CrashText& path) override;
  virtual bool DrawFrame();
  virtual void PresentScreen(const IntRect* rect);
  virtual void PreStartUp() {}
  virtual void MainLoop();
  virtual bool PumpAndStep(bool* updated);
  virtual bool StepUntilUpdated();
  virtual bool AllowRestore();

  // ---- Listeners ----
  void DialogButtonPress(int32_t dialogId, int32_t buttonId) override;
  void DialogButtonDepress(int32_t dialogId, int32_t buttonId) override;

  // ---- DisplayServices ----
  int32_t GetAppWidth() const override { return mWidth; }
  int32_t GetAppHeight() const override { return mHeight; }
  int32_t GetColorDepth() const override { return mColorDepth; }
  Ratio GetAspectRatio() const override { return mAspectRatio; }
  bool IsWindows8OrLater() const override { return mIsWindows8OrLater; }
  bool IsFlipAllowed() const override { return mFlipAllowed; }
  bool IsInPopup() const override { return mInPopup; }
  bool IsTest3D() const override { return mTest3D; }
  bool IsAutoEnable3D() const override { return mAutoEnable3D; }
  void SetVSyncBroken(bool broken) override { mVsyncBroken = broken; }
  void SetScreenRect(const IntRect& rect) override { mScreenRect = rect; }
  // The main window's own answer, full screen only.
  bool GetFullScreenSize(int32_t* width, int32_t* height) const override;
  void OnNewHardwareTestResult() override { HardwareTestCompleted(); }
  bool IsMinimized() const override { return mMinimizedNow; }
  uint32_t GetMinVideoMemory() const override { return static_cast<uint32_t>(mMinVideoMemory); }
  uint32_t GetRecommendedVideoMemory() const override { return static_cast<uint32_t>(mRecommendedVideoMemory); }
  // The command line's choice before the setting "Device3D".
  Device3DChoice GetDevice3DChoice() const override {
    return mDevice3DForced ? mDevice3DCommandLine : mDevice3DSetting;
  }
  bool WantsVSync() const override { return mWaitForVSync; }
  // Null while the registry key is empty.
  std::unique_ptr<HardwareTestRecord> OpenHardwareTestRecord() override;

  // ---- WidgetHost ----
  void SetCursorKind(int32_t kind) override;
  bool Is3DAccelerated() const override;

  // ---- CrashServices ----
  bool EndDemoAtCrash(CrashText& demoPath) override;
  bool IsPlayingDemo() const override { return mPlayingDemo; }
  // A close asked for and not yet handled: shut-down begun or requested, or
  // a quit (SIGTERM included) or window close waiting in the platform's
  // queue. Long work on the main thread asks it to stop early; on any other
  // thread only the shut-down flags count.
  bool IsQuitPending();
  void StopDemo() override;
  const char* CrashProductName() const override { return mProductName.c_str(); }
  const char* CrashProductVersion() const override { return mProductVersion.c_str(); }

  // ---- Start-up, run and threads (owner: spine) ----
  void StartLoadingThread();
  void WaitForLoadingThread();
  void StartCursorThread();
  void RestoreDesktopResolution();
  // Restores the desktop and ends the process with the code (see SetExitHook).
  void ExitApplication(int32_t exitCode);
  // The code of every exit after a fatal error; leaving because another
  // instance runs is no error and exits with 0.
  static constexpr int32_t kFatalExitCode = 1;
  // What the process returns after Run: 0, or kFatalExitCode when a demo it
  // was started to play ended early.
  int32_t GetExitCode() const { return mExitCode; }
  // Registers the game's archive; one that cannot be opened is remembered,
  // and named when the resources then fail to load.
  bool AddGameArchive(const std::string& path);
  // The "Fatal Error" box with an OK button over the main window.
  void ShowFatalErrorBox(const std::string& utf8Text);
  // "Failed to initialize DirectDraw: " and the reason, then exit code 1.
  void ExitForDisplayFailure(const std::string& reason);
  // The body of the loading thread and of the cursor thread.
  void LoadingThreadMain();
  void CursorThreadMain();
  // Ends the cursor thread and waits for it.
  void StopCursorThread();
  // Wakes the cursor thread at once, rather than at its next idle check.
  void WakeCursorThread();
  // Ends a rest of the main loop at once: another thread has something for it.
  void WakeMainLoop();
  // The position the cursor thread reads, as it reads it.
  void CursorSourcePosition(int32_t* x, int32_t* y) const;
  // The loading thread has finished: normal priority again, then the hook.
  void CompleteLoading();
  // "%4d%02d%02d%02d%02d%02d.dmo" of the current UTC time.
  static std::string UtcDemoFileName();
  // The client area of a window that fills the desktop without its panels:
  // the work area less the window manager's frame; the desktop itself before
  // a window object exists.
  void GetWorkAreaSize(int32_t* width, int32_t* height) const;
  // The window, with its frame, would not fit in the work area.
  bool WorkAreaRefusesWindow() const;
  // The destructor's questions after the 3D setting changed.
  void AskAboutAcceleration();
  // The message number a second start of the program notifies us with.
  static constexpr uint32_t kNotifyMessage = 0xC000;

  // ---- Main loop and frame timing (owner: spine) ----
  void AccumulateElapsedTime();
  void ResetElapsedTime();
  void DeleteQueuedWidgets();
  void UpdateIdleState(uint32_t now);
  // The window's pending messages, then a waiting second-start notification.
  void PumpWindowMessages();
  // The updates owed after one that ran, and the fractional update.
  void RunExtraUpdates(float updatesPerStep);
  // A loop with nothing to draw for a while rests in longer waits that any
  // input, posted message or WakeMainLoop ends; the updates owed then run as
  // after any stall, so the game's time and the update count stay as they were.
  bool CanRest() const;
  // How many more updates leave the picture as it is without input, as the
  // widgets tell it (WidgetContainer::UpdatesUntilChange); not known while
  // the music fades, whose volume steps with every update.
  int32_t UpdatesUntilChange();
  // A change was drawn: the loop waits for quiet updates again before it
  // rests, unless the widgets tell when their next change is due.
  void NoteDrawnChange();
  // After the update just run, the further updates a rest owes, in one pass;
  // it stops early at a change to draw or at the catch-up cap.
  void RunQuietUpdates(double stepLength, float updatesPerStep);
  // How long a frame waits for the display's refresh period since the last
  // present; 0 when it draws now.
  uint32_t DrawDelayMs(uint32_t now) const;
  // The frame drawn into the screen only over the rows where it differs
  // from the last (the 2D path); false when this frame draws whole.
  bool DrawsChangedRows();
  bool DrawFrameChangedRows(uint32_t now, int32_t overlayX, int32_t overlayY, bool overlayPointerOver,
                            bool timedPresent, bool changed);
  // The pointer at (x, y) of the picture counts as over it: in the window
  // (or, in a replay, not left it) and within the picture's bounds. Off it,
  // over the bars of a full screen or outside the window, no drawn cursor.
  bool PointerOverPicture(int32_t x, int32_t y) const;
  // The frame just drawn (either way) was presented: the book-keeping of
  // DrawFrame after the present.
  void FinishPresent(uint32_t now);
  // Waits at most the time for the window's next message; a clock other than
  // the system's (a test's) is slept on instead.
  virtual void RestUntilWoken(uint32_t ms);
  // Updates coming faster than the refresh rate allows mark vsync broken.
  void CheckUpdatesTooFast(uint32_t now);
  bool IsMainWindowMinimized() const;
  // The developer key that switches the statistics on starts the figure anew.
  void ResetFpsOverlay();
  void DrawFpsOverlay();
  void DrawMousePosOverlay(int32_t x, int32_t y);
  void DrawDemoTimeOverlay();
  // Playback: the pending demo event belongs to this update (its events are
  // not fed yet). Recording: the loading-done marker.
  bool DemoEventDueAt(int32_t update) const;
  // Playback whose stream has the loading thread done while this run's is
  // still at work: updates wait for it.
  bool DemoWaitsForLoading() const;
  void RecordDemoLoadingDone();
  // The run statistics lines that Run prints.
  std::string FormatRunStatistics(uint32_t runMs) const;

  // ---- Main window and screen modes (owner: window) ----
  // The main window object (made by MakeMainWindowObject when there is
  // none yet) and the window parts of mWindowParts.
  platform::Window* EnsureMainWindow();
  class AppWindowParts& GetWindowParts();
  // The desktop size, asked of the window system when none is known.
  void UpdateDesktopSize();
  // The size whose shape chooses the draw size: the desktop's, or in a
  // replay the size the recording was drawn at.
  void GetDrawShape(int32_t* width, int32_t* height) const;
  void HandleDeferredMessage(const platform::Message& message);
  void HandleTimerMessage();
  void UpdateMouseInWindow(bool inside);
  bool ProcessDeferredMessage();
  // What the platform window gives for each message; queued or handled.
  int64_t HandleWindowMessage(const platform::Message& message);
  void OnActivate();
  void ClearKeyStates();
  int32_t InitDisplay();
  // Lays full screen out again when the window's size is no longer the one
  // the display started for (the window manager resized it late).
  void FitFullScreenToWindow();
  void Set3DAcceleration(bool on, bool restart);
  bool IsDesktopWiderThan4By3() const;
  void RecordDisplayState();
  bool Is3DSupported() const;
  bool Is3DRecommended() const;
  bool IsScreenSaverMode() const { return mScreenSaverMode; }
  void KillAllDialogs();
  void CopyToClipboard(const std::string& text);

  // ---- Registry settings (owner: settings) ----
  bool WriteRegistryValue(const std::string& name, uint32_t type, const uint8_t* data, uint32_t length);
  bool WriteRegistryString(const std::string& name, const std::string& value);
  bool WriteRegistryInt(const std::string& name, int32_t value);
  bool WriteRegistryBool(const std::string& name, bool value);
  bool ReadRegistryValue(const std::string& name, uint32_t* type, uint8_t* data, uint32_t* length);
  bool ReadRegistryString(const std::string& name, std::string* value);
  bool ReadRegistryInt(const std::string& name, int32_t* value);
  bool ReadRegistryBool(const std::string& name, bool* value);
  void DeleteRegistryValue(const std::wstring& name);

  // ---- Command line, data folder, product information (owner: settings) ----
  void SetupAppDataFolder();
  static int32_t PruneDemoRing(const std::string& baseName, int32_t ringSize, bool deleteOldest);

  // ---- Message boxes, errors, UI strings (owner: settings) ----
  std::wstring GetUiString(const std::string& id, const std::wstring& defaultText);
  void SetUiString(const std::string& id, const std::wstring& text);
  void LoadResourceManifest(const std::string& fileName);
  void ShowResourceError(bool exitProgram);
  bool HandleScreenSaverMessage(const platform::Message& message, int64_t* result);

  // ---- Demo recording and playback (owner: demo) ----
  void WriteDemoEventTime();
  bool ReadDemoEventHeader();
  void ProcessDemoEvents();
  // The events due in this update, in stream order.
  void PerformDueDemoEvents();
  bool ReadDemoHeader(std::string* errorText);
  void WriteDemoFile();
  void SyncDemoBuffer(Buffer& buffer);
  void SyncDemoString(std::string& value);
  void SyncDemoBool(bool& value);
  void ShowMarkerListDialog();
  void ShowJumpToTimeDialog();
  void ToggleDemoSound();
  bool ReadCrashDemoFile(Buffer& buffer);
  // Recording of the window messages taken off the deferred queue.
  void RecordDemoMessage(const platform::Message& message);
  void RecordMouseEnteredOrLeft(bool entered);
  // The demo player's keys (WM_CHAR while playing back).
  void HandleDemoPlayerKey(int32_t character);
  // Appends one event at the current update; only while recording.
  void RecordDemoEvent(const DemoEvent& event);
  // Registry values through the stream, for the registry operations: the
  // Record* calls while recording, the Replay* calls while playing back
  // (they leave the stream alone once the window was closed).
  void RecordRegistryRead(bool result, uint32_t type, const uint8_t* data, uint32_t length);
  void RecordRegistryWrite(bool result);
  // The recorded result; on success the type, and the bytes copied as far as
  // *length (the caller's buffer size) reaches, *length set to the bytes copied.
  bool ReplayRegistryRead(uint32_t* type, uint8_t* data, uint32_t* length);
  bool ReplayRegistryWrite();
  // Playback start-up: the first event of the stream is the display state.
  void ReadDemoDisplayState();
  // A recorded key press or release, given to the widgets as the live run's
  // window gave it; a recorded Alt+Enter switches the mode as it did live.
  void ReplayDemoKey(const DemoEvent& event);
  // Whether the stream's next event is a display start due at this update:
  // what was just done started the live run's display, windowed or not.
  // The event stays in the stream.
  bool PeekDueDisplayState(bool* windowed);
  // A stream that cannot be read further: no more events, no more updates.
  void EndDemoStream();
  // Playback whose events ran out before its close (a damaged or cut file)
  // could never update again: it ends with a message and a failure status.
  void EndStalledDemo();
  // The player's dialogs, drawn over the frame and fed with real input while
  // one is open (demo input never reaches them). True when a dialog took it.
  bool IsDemoDialogOpen() const;
  void RedrawUnderDemoDialog();
  void DrawDemoDialog(Graphics* g);
  bool HandleDemoDialogPointer(const platform::Message& message);

  // ---- Developer aids (owner: devaids) ----
  void TakeScreenshot();
  // A screenshot key pressed in a played demo: the screen drawn whole as it
  // stands at this update, then written, so a replay at fast forward (which
  // draws once a second) writes the same picture as the recording showed.
  void TakeDemoScreenshot();
  void DumpImages();
  void ShowVideoStats();
  // The modifier keys as the widget manager's key table holds them.
  bool IsShiftKeyDown() const;
  bool IsCtrlKeyDown() const;
  bool IsAltKeyDown() const;

  // ---- Fields: identity and texts ----
  std::string mCaptionPrefix;
  std::string mCompanyName;
  std::string mProductName = "Product";
  std::wstring mWindowTitle = L"OrvoApp";
  std::string mRegistryKey;
  std::string mChangeDirTarget;
  // Why the game's archive could not be opened; empty when it was.
  std::string mArchiveProblem;
  std::string mProductVersion;
  std::string mDemoBaseName = "orvoapp";
  std::string mDemoFileName = "orvoapp.dmo";
  std::string mPendingUrl;
  bool mUrlOpenPending = false;
  uint32_t mUrlOpenTick = 0;
  bool mShutdownAfterUrl = false;

  // ---- Fields: owned objects ----
  std::unique_ptr<WidgetManager> mWidgetManager;
  std::unique_ptr<ResourceManager> mResourceManager;
  std::unique_ptr<DDInterface> mDisplay;
  // Deleted before the display, from the destructor.
  platform::Window* mMainWindow = nullptr;
  std::map<int32_t, Dialog*> mDialogMap;
  std::list<Dialog*> mDialogList;
  DeferredMessageQueue mDeferredMessages;
  std::list<std::pair<int32_t, Widget*>> mDeferredDeletes;
  Buffer mDemoBuffer;
  std::vector<std::pair<std::string, int32_t>> mDemoMarkers;
  platform::CriticalSection mAppLock;
  AppFontServices mFontServices{*this};
  AppResourceHost mResourceHost{*this};

  // ---- Fields: screen and window state ----
  int32_t mWidth = 640;
  int32_t mHeight = 480;
  int32_t mColorDepth = 32;
  int32_t mPreferredX = -1;
  int32_t mPreferredY = -1;
  bool mWindowed = true;
  bool mPhysWindowed = true;
  bool mDesktopModeChange = false;
  bool mWindowedRefused = false;
  bool mFullScreenRefused = false;
  int32_t mDesktopWidth = 0;
  int32_t mDesktopHeight = 0;
  IntRect mScreenRect;
  Ratio mAspectRatio = Ratio::FromPair(4, 3);
  bool mHasMaximizeBox = false;
  bool mFlipAllowed = true;
  bool mIsTabletPC = false;
  bool mIsWindows8OrLater = false;
  bool mDrawToVideoMemory = false;
  bool mActive = true;
  bool mMinimized = false;
  bool mMinimizedNow = false;
  bool mDisabled = false;
  bool mHasFocus = true;
  bool mMuteOnFocusLoss = true;
  bool mInPopup = false;
  bool mCrashed = false;
  bool mUnicodeWindows = true;
  bool mCtrlDown = false;
  bool mAltDown = false;
  // The keys of an Alt+Enter are down: their releases are kept from the widgets.
  HeldBackKeys mKeysHeldBack;
  bool mMouseInWindow = false;
  bool mScreenSaverMode = false;
  bool mAllowMonitorPowerOff = true;
  bool mSingleInstance = true;
  bool mCommandLineParsed = false;
  bool mSoundDisabled = false;
  bool mUseFMod = false;

  // ---- Fields: timing and statistics ----
  int32_t mFrameTime = 10;
  double mSpeed = 1.0;
  bool mPaused = false;
  int32_t mRefreshRate = 100;
  bool mVsyncUpdates = false;
  bool mVsyncBroken = false;
  int32_t mVsyncBrokenCount = 0;
  int32_t mVsyncTestTick = 0;
  int32_t mVsyncTestUpdates = 0;
  bool mWaitForVSync = false;
  bool mSoftVSyncWait = true;
  double mUpdateFractionAcc = 0;
  double mElapsedAcc = 0;
  uint32_t mLastElapsedTime = 0;
  int32_t mCatchUpCount = 0;
  int32_t mStepState = 0;
  int32_t mStepDepth = 0;
  int32_t mStepMode = 0;
  int32_t mUpdateCount = 0;
  std::atomic<int32_t> mDrawCount{0};
  int32_t mSleepCount = 0;
  // Updates since the last drawn change or handled message; a rest starts
  // at kQuietUpdatesBeforeRest.
  int32_t mQuietUpdates = 0;
  int32_t mRestCount = 0;
  static constexpr int32_t kQuietUpdatesBeforeRest = 50;
  static constexpr uint32_t kRestMs = 100;
  // A rest until a change the widgets announced lasts at most this long.
  static constexpr uint32_t kLongestRestMs = 1000;
  // Set by such a rest: the updates up to this one run in one pass when it
  // ends, and the time it took is owed in full (beyond kMaxElapsedOwedMs).
  int32_t mQuietUntilUpdate = 0;
  double mRestOwedMs = 0;
  int32_t mDrawTime = 0;
  int32_t mLastPresentTime = 0;
  uint32_t mLastPresentTick = 0;
  std::atomic<uint32_t> mNextDrawTick{0};
  uint32_t mLastInputTick = 0;
  uint32_t mLastTimerTick = 0;
  uint32_t mTimerRunStart = 0;
  bool mNeedDraw = true;
  bool mLastDrawEmpty = false;
  bool mDrawing = false;
  bool mForceDraw = false;
  // The scene overlay drawn over the last picture, where, and whether the
  // pointer was over the picture then.
  bool mOverlayDrawn = false;
  int32_t mOverlayX = 0;
  int32_t mOverlayY = 0;
  bool mOverlayPointerOver = false;
  bool mShowStatistics = false;
  int32_t mStatisticsMode = 0;
  uint32_t mTimeLoaded = 0;

  // ---- Fields: start-up, shut-down and threads ----
  std::thread::id mMainThreadId;
  std::atomic<bool> mShutdown{false};
  bool mLeaveStepLoop = false;
  std::atomic<bool> mShutdownRequested{false};
  bool mStartUpDone = false;
  bool mSettingsRead = false;
  bool mStartLoadingOnRun = false;
  std::atomic<bool> mLoadingStarted{false};
  std::atomic<bool> mLoadingDone{false};
  std::atomic<bool> mLoadingCompleted{false};
  bool mYieldToLoading = false;
  std::atomic<bool> mCursorThreadRunning{false};
  bool mInMainLoop = false;
  uint32_t mRandomSeed = 0;
  std::atomic<int32_t> mLoadingTaskCount{0};
  std::atomic<int32_t> mLoadingTasksDone{0};
  bool mDemoClosed = false;
  // The run was asked to end by a quit signal (SIGTERM, SIGINT; the quit
  // event SDL makes of them, which closing the window does not send): a
  // logout or shut-down, with nobody to answer a box.
  bool mQuitSignalled = false;
  std::thread mLoadingThread;
  std::thread mCursorThread;

  // ---- Fields: sound and demo (the volumes live in AppSoundServices) ----
  double mSavedMusicVolume = 0;
  double mSavedSfxVolume = 0;
  bool mDemoMutedForJump = false;
  bool mRecordingDemo = false;
  bool mPlayingDemo = false;
  std::atomic<int32_t> mDemoMouseX{0};
  std::atomic<int32_t> mDemoMouseY{0};
  int32_t mDemoJumpTarget = 0;
  int32_t mDemoLength = 0;
  // Played back: the size the recording was drawn at, which the replay
  // draws at whatever the desktop.
  int32_t mDemoDrawWidth = kDemoDefaultDrawWidth;
  int32_t mDemoDrawHeight = kDemoDefaultDrawHeight;
  int32_t mExitCode = 0;
  bool mDemoFastForward = false;
  bool mDemoStepDraw = false;
  bool mDemoLoadingDone = false;

  // ---- Fields: hardware acceleration ----
  bool mAccelChanged = false;
  bool mAutoEnable3D = false;
  bool mTest3D = false;
  // Which 3D system the display asks for: the setting, and the developer's
  // command-line switch -device3d that overrides it.
  Device3DChoice mDevice3DSetting = Device3DChoice::kAuto;
  Device3DChoice mDevice3DCommandLine = Device3DChoice::kAuto;
  bool mDevice3DForced = false;
  int32_t mMinVideoMemory = 6;
  int32_t mRecommendedVideoMemory = 14;

  // Entry i holds min(i, 255): the sum of two 8-bit channels, clamped.
  uint8_t mSaturateTable[512];

  // ---- Fields of the spine (owner: spine) ----
  // The single-instance lock; held from StartUp to the destructor.
  platform::SingleInstance mInstanceLock;
  uint32_t mNotifyMessageId = 0;
  std::atomic<bool> mCursorThreadStop{false};
  // The cursor thread sleeps until the pointer moves (seen by the main
  // thread's pump) instead of waking a hundred times a second for nothing.
  std::mutex mCursorWakeMutex;
  std::condition_variable mCursorWake;
  bool mCursorWakePending = false;
  int32_t mCursorWakeX = 0;
  int32_t mCursorWakeY = 0;
  // The system cursors of the real window; none for a headless one.
  std::unique_ptr<platform::CursorDevice> mCursorDevice;
  // Idle detection.
  bool mIdle = false;
  bool mScreenSaverActive = false;
  bool mScreenSaverReadOnce = false;
  uint32_t mScreenSaverReadTick = 0;
  uint32_t mIdleLimitMs = 1000;
  uint32_t mTryUpdateIdleTick = 0;
  uint32_t mDrawIdleTick = 0;
  // The desktop's screen-saver settings and last input; tests replace them.
  bool (*mScreenSaverQuery)(platform::ScreenSaverState*) = &platform::QueryScreenSaver;
  bool (*mLastInputQuery)(uint32_t*) = &platform::QueryLastInputTick;
  // A failed present until the next one succeeds, and its retry clock.
  bool mDisplayLost = false;
  uint32_t mLostRetryTick = 0;
  // Demo jumps draw once a second.
  uint32_t mJumpDrawTick = 0;
  bool mJumpDrawTickSet = false;
  // ---- Fields: drawing only the rows that changed ----
  // On, the 2D path records each frame and draws it into the screen only
  // over the rows where it differs from the last; off, every frame is drawn
  // whole (the reference a replay of the play-through compares it with).
  bool mDrawChangedRows = true;
  std::unique_ptr<FrameRecord> mFrameNow;
  std::unique_ptr<FrameRecord> mFrameLast;
  bool mFrameLastValid = false;
  // The screen the last recorded frame went into, and its stamp after it.
  DDImage* mFrameScreen = nullptr;
  uint64_t mFrameScreenBits = 0;
  uint64_t mFrameScreenSurface = 0;
  // Frames drawn over their changed rows, and the rows drawn in all.
  int64_t mChangedRowFrames = 0;
  int64_t mChangedRowsDrawn = 0;

  // Developer overlays: images and fonts made on first use.
  std::unique_ptr<DDImage> mStatsImage;
  std::unique_ptr<DDImage> mDemoTimeImage;
  std::unique_ptr<SysFont> mStatsFont;
  std::unique_ptr<SysFont> mDemoTimeFont;
  int32_t mFpsFrames = 0;
  int32_t mFpsShown = 0;
  bool mFpsRedrawNow = false;
  bool mFpsStopwatchRunning = false;
  uint32_t mDemoTimeTick = 0;

  // ---- Fields of the window (owner: window) ----
  // Display device and window procedure (app/AppWindowParts.h); shared so
  // that this header needs no more than the class's name.
  std::shared_ptr<class AppWindowParts> mWindowParts;

  // ---- Fields of the settings, command line and popups (owner: settings) ----
  UiStringTable mUiStrings;
  // False when the previous run left "InProgress" set (it did not end cleanly).
  bool mLastRunEndedCleanly = true;
  // The kernel's id of the thread that built the application object (the
  // main thread), for crash reports.
  uint64_t mMainThreadNumber = platform::CurrentThreadId();

  // ---- Fields of the demo (owner: demo) ----
  uint32_t mDemoGameSeed = 0;
  int32_t mLastDemoEventUpdate = 0;
  int32_t mDemoEventCount = 0;
  bool mDemoNeedHeader = true;
  bool mDemoEventIsMessage = false;
  int32_t mDemoEventCode = 0;
  int32_t mDemoHeaderPos = 0;
  // The demo file's path on disk, ready before any crash (the crash handler
  // may not allocate).
  char mDemoCrashPath[1024] = {};
  DemoTransferLink mDemoTransferLink{*this};
  DemoDialogSlot mDemoDialog;
  // What the replayed keys stood for in the live run's window.
  DemoKeyMessages mDemoKeys;

  // ---- Fields of the developer aids (owner: devaids) ----
  // Confirms a reload of the tweakable constants.
  TweakClickSound mTweakClick;
};

// The one application object, or null before it is made and after it is gone.
extern OrvoAppBase* gApp;

// Replaces the end of the process in ExitApplication, for tests; returns the
// previous hook. When the hook returns, the application is left shut down.
using ExitHook = void (*)(int32_t exitCode);
ExitHook SetExitHook(ExitHook hook);

// Makes the (not yet opened) main window object; the real window by default,
// a headless one in tests. Returns the previous factory.
using MainWindowFactory = platform::Window* (*)();
MainWindowFactory SetMainWindowFactory(MainWindowFactory factory);
platform::Window* MakeMainWindowObject();

class ScopedMainWindowFactory {
 public:
  explicit ScopedMainWindowFactory(MainWindowFactory factory) : mPrevious(SetMainWindowFactory(factory)) {}
  ~ScopedMainWindowFactory() { SetMainWindowFactory(mPrevious); }
  ScopedMainWindowFactory(const ScopedMainWindowFactory&) = delete;
  ScopedMainWindowFactory& operator=(const ScopedMainWindowFactory&) = delete;

 private:
  MainWindowFactory mPrevious;
};

}  // namespace Orvo
