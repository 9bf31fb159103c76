// The main window, the display start and the screen modes.

#include <algorithm>

#include "app/AppBase.h"
#include "app/AppWindowParts.h"
#include "app/SceneServices.h"
#include "app/demo/DemoEvents.h"
#include "app/sound/SoundManager.h"
#include "app/widgets/WidgetManager.h"
#include "app/window/MainWindowLogic.h"
#include "core/util/StringUtils.h"
#include "core/util/UnicodeText.h"
#include "render/d3d/D3DTester.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"

namespace Orvo {

namespace {

// The screen the display draws on is the widget manager's screen image.
void GiveScreenImageToWidgets(WidgetManager* manager, DDInterface* display) {
  if (manager == nullptr) return;
  manager->mImage = display != nullptr ? display->GetScreenImage() : nullptr;
  manager->MarkAllDirty();
}

}  // namespace

AppWindowParts& OrvoAppBase::GetWindowParts() {
  if (mWindowParts == nullptr) mWindowParts = std::make_shared<AppWindowParts>(*this);
  return *mWindowParts;
}

platform::Window* OrvoAppBase::EnsureMainWindow() {
  if (mMainWindow == nullptr) mMainWindow = MakeMainWindowObject();
  return mMainWindow;
}

void OrvoAppBase::UpdateDesktopSize() {
  if (mDesktopWidth > 0 && mDesktopHeight > 0) return;
  int32_t w = 0, h = 0;
  EnsureMainWindow()->GetDesktopSize(&w, &h);
  if (w > 0 && h > 0) {
    mDesktopWidth = w;
    mDesktopHeight = h;
  }
}

void OrvoAppBase::GetDrawShape(int32_t* width, int32_t* height) const {
  // A replay draws at the recording's size, where its pointer positions lie.
  if (mPlayingDemo) {
    *width = mDemoDrawWidth;
    *height = mDemoDrawHeight;
    return;
  }
  if (mDesktopWidth <= 0 || mDesktopHeight <= 0) const_cast<OrvoAppBase*>(this)->UpdateDesktopSize();
  *width = mDesktopWidth;
  *height = mDesktopHeight;
}

void OrvoAppBase::CreateMainWindow() {
  platform::Window* window = EnsureMainWindow();
  AppWindowParts& parts = GetWindowParts();
  UpdateDesktopSize();

  // The window keeps its messages away from the application while it is
  // rebuilt; the screen image goes with the old display.
  window->SetProcedure(nullptr);
  if (mWidgetManager != nullptr) mWidgetManager->mImage = nullptr;

  platform::WindowStyle style;
  style.mTitle = WideToUtf8(mWindowTitle);
  const platform::FrameExtents frame = window->GetFrameExtents();
  const int32_t outerWidth = mWidth + frame.mLeft + frame.mRight;
  const int32_t outerHeight = mHeight + frame.mTop + frame.mBottom;
  const platform::ScreenRect work = window->GetWorkArea();
  // A replay shows the recording's picture in a window of its size; where
  // the desktop is too small for that window, full screen scales and centres
  // the picture instead (a desktop of unknown size keeps the window).
  const bool replayWindowFits =
      work.mWidth <= 0 || work.mHeight <= 0 || (outerWidth <= work.mWidth && outerHeight <= work.mHeight);
  if (mPlayingDemo ? replayWindowFits : mWindowed && !mDesktopModeChange) {
    const IntPoint outer = PlaceMainWindow(
        outerWidth, outerHeight, IntRect(work.mX, work.mY, work.mWidth, work.mHeight), mPreferredX, mPreferredY);
    style.mFullScreen = false;
    style.mMaximizeBox = mHasMaximizeBox;
    style.mClientX = outer.mX + frame.mLeft;
    style.mClientY = outer.mY + frame.mTop;
    // The same rule for the frame the window turns out to have.
    style.mPlaceFrame = [width = mWidth, height = mHeight, work, x = mPreferredX, y = mPreferredY](
                            const platform::FrameExtents& real, int32_t* frameX, int32_t* frameY) {
      const IntPoint p = PlaceMainWindow(width + real.mLeft + real.mRight, height + real.mTop + real.mBottom,
                                         IntRect(work.mX, work.mY, work.mWidth, work.mHeight), x, y);
      *frameX = p.mX;
      *frameY = p.mY;
    };
    style.mClientWidth = mWidth;
    style.mClientHeight = mHeight;
    style.mVisible = false;
    mPhysWindowed = true;
  } else {
    style.mFullScreen = true;
    style.mClientX = 0;
    style.mClientY = 0;
    style.mClientWidth = mWidth;
    style.mClientHeight = mHeight;
    style.mVisible = true;
    mPhysWindowed = false;
  }
  if (!window->Open(style)) {
    ExitForDisplayFailure(window->GetError());
    return;
  }
  window->SetProcedure(&parts.mProcedure);

  if (mDisplay == nullptr) {
    if (parts.mDevice == nullptr) {
      platform::DisplayDeviceSettings settings;
      if (mDesktopWidth > 0 && mDesktopHeight > 0) {
        settings.mDesktopWidth = mDesktopWidth;
        settings.mDesktopHeight = mDesktopHeight;
      }
      parts.mDevice = std::make_unique<platform::DisplayDevice>(settings);
    }
    mDisplay = std::make_unique<DDInterface>(this, parts.mDevice.get());
    SetDisplay(mDisplay.get());
    SetCursorDisplay(mDisplay.get());
    bool is3D = false;
    if (ReadRegistryBool("Is3D", &is3D)) {
      if (mAutoEnable3D) {
        mAutoEnable3D = false;
        mTest3D = true;
      }
      if (is3D) mTest3D = true;
      mDisplay->Set3DPath(is3D);
    }
  }
  if (window->GetPresenter() != nullptr) parts.mDevice->SetPresenter(window->GetPresenter());

  const int32_t result = InitDisplay();
  const D3DTester* test = mDisplay->GetHardwareTester();
  if (test != nullptr && test->IsNewResult()) DeleteRegistryValue(L"Is3D");

  ScreenModeRefusals refusals{mWindowedRefused, mFullScreenRefused};
  const DisplayReaction reaction = ReactToDisplayResult(result, mPhysWindowed, mDisplay->Is3DPath(), &refusals);
  mWindowedRefused = refusals.mWindowedRefused;
  mFullScreenRefused = refusals.mFullScreenRefused;
  switch (reaction) {
    case DisplayReaction::ExitColorDepth:
      ShowErrorWide(GetUiString("PLEASE_SET_COLOR_DEPTH", L"Please set your desktop color depth to 16 bit."));
      ExitApplication(1);
      return;
    case DisplayReaction::SwitchToFullScreen: SwitchScreenModeTo(false); return;
    case DisplayReaction::SwitchToWindowedThenSuccess: SwitchScreenModeTo(true); break;
    case DisplayReaction::Leave3D: Set3DAcceleration(false, true); return;
    case DisplayReaction::ExitDisplayFailed:
      ExitForDisplayFailure(DDInterface::GetResultName(result) + " " + mDisplay->GetLastError());
      return;
    case DisplayReaction::Success: break;
  }

  const bool wasActive = mActive;
  // Played back, the activation is the recording's alone; recorded, a change
  // found here goes into the demo as the window's own activation would.
  if (!mPlayingDemo) {
    mActive = window->IsActive();
    if (mRecordingDemo && !mShutdown && mActive != wasActive) {
      DemoEvent activate = DemoEvent::Command(DemoCommand::Activate);
      activate.mFlag = mActive;
      RecordDemoEvent(activate);
    }
  }
  mMinimizedNow = false;
  if (mMinimized) {
    if (mMuteOnFocusLoss) Unmute(true);
    mMinimized = false;
    OnActivate();
  }
  if (mActive != wasActive) OnActivate();
  ReInitImages();
  GiveScreenImageToWidgets(mWidgetManager.get(), mDisplay.get());
  window->SetTimer(100, static_cast<uint32_t>(std::max(mFrameTime, 1)));
}

int32_t OrvoAppBase::InitDisplay() {
  PreDisplayInit();
  DeleteImagesNativeData();
  const int32_t result = mDisplay->StartDisplay(mMainWindow, mPhysWindowed);
  RecordDisplayState();
  if (result != RESULT_OK) return result;
  // The widgets draw into the draw buffer, whatever the display scales it
  // to: full screen's bars lie outside the buffer, not in it (centring the
  // picture of a desktop-sized display in it moved every screen off it).
  mScreenRect = CenteredScreenRect(mWidth, mHeight, mDisplay->GetDrawWidth(), mDisplay->GetDrawHeight());
  if (mWidgetManager != nullptr) mWidgetManager->Resize(mDisplay->GetPresentationRect(), mScreenRect);
  PostDisplayInit();
  return RESULT_OK;
}

void OrvoAppBase::FitFullScreenToWindow() {
  if (mDisplay == nullptr || !mDisplay->IsReady() || mShutdown) return;
  int32_t width = 0, height = 0;
  if (!GetFullScreenSize(&width, &height)) return;
  if (width == mDisplay->GetDesktopWidth() && height == mDisplay->GetDesktopHeight()) return;
  // A display laid out for another shape puts the picture where the
  // pointer's mapping does not look for it, with a second pair of bars.
  const int32_t result = InitDisplay();
  if (result == RESULT_3D_FAIL) {
    Set3DAcceleration(false, true);
    return;
  }
  if (result != RESULT_OK) {
    ExitForDisplayFailure(DDInterface::GetResultName(result) + " " + mDisplay->GetLastError());
    return;
  }
  ReInitImages();
  GiveScreenImageToWidgets(mWidgetManager.get(), mDisplay.get());
}

void OrvoAppBase::RecordDisplayState() {
  if (mDisplay != nullptr) mRefreshRate = static_cast<int32_t>(mDisplay->GetRefreshRate());
  if (!mRecordingDemo) return;
  DemoEvent event = DemoEvent::Command(DemoCommand::DisplayState);
  event.mFlag = mWindowed;
  event.mValue = mRefreshRate & 0xFF;
  RecordDemoEvent(event);
}

void OrvoAppBase::Set3DAcceleration(bool on, bool restart) {
  if (mDisplay == nullptr || on == mDisplay->Is3DPath()) return;
  mAccelChanged = true;
  mDisplay->Set3DPath(on);
  if (!restart) return;
  const int32_t result = InitDisplay();
  switch (ReactTo3DSwitchResult(on, result)) {
    case Accel3DReaction::ShowErrorAndSwitchOff:
      ShowError("aResult != DDInterface::RESULT_OK");
      Set3DAcceleration(false, restart);
      return;
    case Accel3DReaction::ExitDisplayFailed:
      ExitForDisplayFailure(DDInterface::GetResultName(result) + " " + mDisplay->GetLastError());
      return;
    case Accel3DReaction::Done: break;
  }
  ReInitImages();
  GiveScreenImageToWidgets(mWidgetManager.get(), mDisplay.get());
}

void OrvoAppBase::SwitchScreenMode(bool windowed, bool use3D, bool force) {
  UpdateDesktopSize();
  // A window that the work area cannot hold with its frame is refused here
  // as at the start: its edge would lie under a panel or off the screen.
  if (windowed && !mWindowed && !mWindowedRefused && !mPlayingDemo && !mDesktopModeChange && WorkAreaRefusesWindow())
    mWindowedRefused = true;
  int32_t shapeWidth = 0, shapeHeight = 0;
  GetDrawShape(&shapeWidth, &shapeHeight);
  ScreenModeChoice choice = ChooseScreenMode(windowed, ScreenModeRefusals{mWindowedRefused, mFullScreenRefused},
                                             shapeWidth, shapeHeight);
  // A replay goes to the mode the live run went to, as its display start
  // recorded next shows: the replay's own desktop may refuse a window the
  // live run's held (and the mode is what the players' files keep).
  bool recordedWindowed = choice.mWindowed;
  if (mPlayingDemo && PeekDueDisplayState(&recordedWindowed)) choice.mWindowed = recordedWindowed;
  mWidth = choice.mWidth;
  mHeight = choice.mHeight;
  if (choice.mWindowed == mWindowed && !force) {
    Set3DAcceleration(use3D, true);
    return;
  }
  // Across the switch the pointer stays over the picture's pixel it was on
  // (over a bar: the nearest); the window's change would otherwise leave it
  // at its old place relative to the window.
  int32_t pointerX = 0, pointerY = 0;
  const bool keepPointer = choice.mWindowed != mPhysWindowed && !mPlayingDemo && mMainWindow != nullptr &&
                           mMainWindow->IsOpen() && mMainWindow->GetPointer(&pointerX, &pointerY);
  Set3DAcceleration(use3D, false);
  mWindowed = choice.mWindowed;
  CreateMainWindow();
  if (mMainWindow == nullptr) return;
  if (mUrlOpenPending) {
    mMainWindow->Show(platform::SW_SHOWNOACTIVATE);
  } else {
    mMainWindow->Show(platform::SW_SHOWNORMAL);
    mMainWindow->Raise();
  }
  if (keepPointer)
    mMainWindow->SetPointer(std::clamp(pointerX, 0, mWidth - 1), std::clamp(pointerY, 0, mHeight - 1));
  if (GetSoundManager() != nullptr) GetSoundManager()->SetCooperativeWindow(mMainWindow, mWindowed);
  RefitLoadedScenes();
}

void OrvoAppBase::SwitchScreenModeTo(bool windowed) {
  SwitchScreenMode(windowed, mDisplay != nullptr && mDisplay->Is3DPath(), false);
}

void OrvoAppBase::ReapplyScreenMode() {
  SwitchScreenMode(mWindowed, mDisplay != nullptr && mDisplay->Is3DPath(), true);
}

void OrvoAppBase::SetDrawToVideoMemory(bool on) {
  if (on == mDrawToVideoMemory) return;
  mDrawToVideoMemory = on;
  if (mDisplay == nullptr) return;
  mDisplay->SetDrawToVideoMemory(on);
  GiveScreenImageToWidgets(mWidgetManager.get(), mDisplay.get());
}

bool OrvoAppBase::GetFullScreenSize(int32_t* width, int32_t* height) const {
  if (mMainWindow == nullptr || mPhysWindowed) return false;
  mMainWindow->GetClientSize(width, height);
  return *width > 0 && *height > 0;
}

bool OrvoAppBase::IsDesktopWiderThan4By3() const {
  int32_t width = 0, height = 0;
  GetDrawShape(&width, &height);
  return Orvo::IsDesktopWiderThan4By3(width, height);
}

bool OrvoAppBase::Is3DSupported() const {
  const D3DTester* test = mDisplay != nullptr ? mDisplay->GetHardwareTester() : nullptr;
  return test != nullptr && test->GetFailureReason().empty();
}

bool OrvoAppBase::Is3DRecommended() const {
  const D3DTester* test = mDisplay != nullptr ? mDisplay->GetHardwareTester() : nullptr;
  return test != nullptr && test->GetFailureReason().empty() && test->GetWarning().empty();
}

void OrvoAppBase::KillAllDialogs() {
  while (!mDialogList.empty()) {
    Dialog* first = mDialogList.front();
    int32_t id = 0;
    bool found = false;
    for (const auto& [dialogId, dialog] : mDialogMap) {
      if (dialog == first) {
        id = dialogId;
        found = true;
        break;
      }
    }
    const size_t before = mDialogList.size();
    if (found) KillDialogEx(id, true, true);
    // A dialog the table cannot remove would keep this loop going forever.
    if (mDialogList.size() >= before) mDialogList.remove(first);
  }
}

void OrvoAppBase::CopyToClipboard(const std::string& text) {
  if (mPlayingDemo || mMainWindow == nullptr) return;
  // The text ends at its first zero, like the block the clipboard takes.
  const std::string terminated = text.substr(0, text.find('\0'));
  mMainWindow->SetClipboardText(WideToUtf8(StringToWide(terminated)));
}

void OrvoAppBase::HandleNotifyMessage(uint64_t wParam, int64_t /*lParam*/) {
  if (wParam != 0 || mMainWindow == nullptr) return;
  if (mMainWindow->GetPlacement().mShowCmd == platform::SW_SHOWMINIMIZED) mMainWindow->Show(platform::SW_RESTORE);
  mMainWindow->Raise();
}

bool OrvoAppBase::AllowRestore() { return !mDisabled; }

void OrvoAppBase::ExitForDisplayFailure(const std::string& reason) {
  ShowErrorWide(GetUiString("FAILED_INIT_DIRECTDRAW", L"Failed to initialize DirectDraw: ") + StringToWide(reason));
  ExitApplication(1);
}

}  // namespace Orvo
