// Message boxes, fatal errors, UI strings, the screensaver and crash services.

#include <cstdio>

#include "app/AppBase.h"
#include "app/resources/ResourceManager.h"
#include "app/settings/ScreenSaver.h"
#include "app/widgets/WidgetManager.h"
#include "core/util/StringUtils.h"
#include "core/util/UnicodeText.h"
#include "platform/system/Clock.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSdl.h"

namespace Orvo {

namespace {

// The screensaver's state lives as long as the process, like its window.
ScreenSaverInput& ScreenSaverState() {
  static ScreenSaverInput state;
  return state;
}

ScreenSaverErrorLog& ScreenSaverLog() {
  static ScreenSaverErrorLog log;
  return log;
}

// Tick of the last monitor-power command, and whether there was one.
uint32_t gMonitorPowerTick = 0;
bool gMonitorPowerSeen = false;

// Narrow texts are Windows-1252; boxes take UTF-8.
std::string NarrowToUtf8(const std::string& text) { return WideToUtf8(StringToWide(text)); }

SDL_Window* BoxParent(platform::Window* window) {
  auto* sdl = dynamic_cast<platform::WindowSdl*>(window);
  return sdl != nullptr ? sdl->GetSdlWindow() : nullptr;
}

// A run ending for a quit signal (a logout, a shut-down) waits for nobody:
// the box is written to stderr and taken as dismissed, as a box the signal
// closes is.
int32_t LogUnaskedBox(const platform::MessageBoxRequest& request) {
  std::fputs(platform::UnaskedMessageBoxLine(request).c_str(), stderr);
  return platform::DismissedMessageBoxAnswer(request.flags);
}

}  // namespace

void OrvoAppBase::BeginPopup() {
  // A box over a full-screen picture: the window procedure ignores input
  // meanwhile. The window system shows the box above the picture itself.
  if (!mPhysWindowed && mDisplay) mInPopup = true;
}

void OrvoAppBase::EndPopup() {
  if (!mPhysWindowed) mInPopup = false;
  ResetElapsedTime();
  ClearKeyStates();
  if (mWidgetManager && mWidgetManager->mDownButtons != 0) mWidgetManager->DropMouseCapture();
  if (mMainWindow != nullptr) mMainWindow->SetCapture(false);
}

int32_t OrvoAppBase::MessageBoxWide(const std::wstring& text, const std::wstring& caption, uint32_t flags) {
  if (mScreenSaverMode) {
    LogScreenSaverError(WideToUtf8(text));
    return platform::IDOK;
  }
  if (mQuitSignalled) return LogUnaskedBox({WideToUtf8(text), WideToUtf8(caption), flags});
  BeginPopup();
  const int32_t answer =
      platform::ShowMessageBox({WideToUtf8(text), WideToUtf8(caption), flags}, BoxParent(mMainWindow));
  EndPopup();
  return answer;
}

int32_t OrvoAppBase::MessageBoxNarrow(const std::string& text, const std::string& caption, uint32_t flags) {
  if (mScreenSaverMode) {
    LogScreenSaverError(text);
    return platform::IDOK;
  }
  if (mQuitSignalled) return LogUnaskedBox({NarrowToUtf8(text), NarrowToUtf8(caption), flags});
  BeginPopup();
  const int32_t answer =
      platform::ShowMessageBox({NarrowToUtf8(text), NarrowToUtf8(caption), flags}, BoxParent(mMainWindow));
  EndPopup();
  return answer;
}

void OrvoAppBase::ShowErrorWide(const std::wstring& text) {
  if (mScreenSaverMode) {
    LogScreenSaverError(WideToUtf8(text));
    return;
  }
  ShowFatalErrorBox(WideToUtf8(text));
}

void OrvoAppBase::ShowError(const std::string& text) {
  if (mScreenSaverMode) {
    LogScreenSaverError(text);
    return;
  }
  ShowFatalErrorBox(NarrowToUtf8(text));
}

void OrvoAppBase::ShowFatalErrorBox(const std::string& utf8Text) {
  BeginPopup();
  if (!mShutdown) {
    platform::ShowMessageBox({utf8Text, WideToUtf8(GetUiString(kUiFatalError.id, kUiFatalError.text)),
                              platform::MB_OK | platform::MB_ICONERROR},
                             BoxParent(mMainWindow));
  }
  EndPopup();
}

void OrvoAppBase::LogScreenSaverError(const std::string& text) { ScreenSaverLog().Append(text, platform::TickMs()); }

std::wstring OrvoAppBase::GetUiString(const std::string& id, const std::wstring& defaultText) {
  return mUiStrings.Get(id, defaultText);
}

void OrvoAppBase::SetUiString(const std::string& id, const std::wstring& text) { mUiStrings.Set(id, text); }

void OrvoAppBase::LoadResourceManifest(const std::string& fileName) {
  if (!mResourceManager->ParseManifest(fileName)) ShowResourceError(true);
}

void OrvoAppBase::ShowResourceError(bool exitProgram) {
  std::string text = mResourceManager->GetErrorText();
  // The first picture that failed is seldom the cause when the archive is.
  if (!mArchiveProblem.empty()) text += "\n\n" + mArchiveProblem;
  ShowError(text);
  if (exitProgram) ExitApplication(kFatalExitCode);
}

bool OrvoAppBase::HandleScreenSaverMessage(const platform::Message& message, int64_t* result) {
  ScreenSaverInput& input = ScreenSaverState();
  const uint32_t now = platform::TickMs();
  if (message.mMessage == platform::WM_SYSCOMMAND && (message.mWParam & 0xFFF0u) == platform::SC_MONITORPOWER) {
    gMonitorPowerTick = now;
    gMonitorPowerSeen = true;
  }
  if (!input.HasSeenCreate()) {
    // Moves count from where the pointer was when the screensaver started.
    int32_t x = 0;
    int32_t y = 0;
    if (mMainWindow != nullptr) mMainWindow->GetPointer(&x, &y);
    platform::Message create;
    create.mWindow = platform::kMainWindowId;
    create.mMessage = ScreenSaverInput::kCreateMessage;
    input.OnMessage(create, true, -1, x, y);
  }
  const int64_t sinceMonitorPower = gMonitorPowerSeen ? static_cast<int64_t>(now - gMonitorPowerTick) : -1;
  const ScreenSaverVerdict verdict =
      input.OnMessage(message, message.mWindow == platform::kMainWindowId, sinceMonitorPower, 0, 0);
  if (verdict.close) {
    platform::Message close;
    close.mWindow = platform::kMainWindowId;
    close.mMessage = platform::WM_CLOSE;
    if (mMainWindow != nullptr) mMainWindow->PostMessage(close);
  }
  if (!verdict.handled) return false;
  if (result != nullptr) *result = verdict.result;
  return true;
}

void OrvoAppBase::OnCrash() {
  // This runs in the fatal-signal handler: only flags are safe to touch.
  mCrashed = true;
  SetCrashed(true);
}

void OrvoAppBase::BuildCrashInfo(CrashText& out) {
  const uint32_t seconds = (platform::TickMs() - mTimeLoaded) / 1000u;
  out.Append("Product: ").Append(mProductName.c_str()).Append("\r\n");
  out.Append("Version: ").Append(mProductVersion.c_str()).Append("\r\n");
  out.Append("Time Loaded: ")
      .AppendTwoDigits(seconds / 3600)
      .Append(":")
      .AppendTwoDigits(seconds / 60 % 60)
      .Append(":")
      .AppendTwoDigits(seconds % 60)
      .Append("\r\n");
  out.Append("Fullscreen: ").Append(mWindowed ? "No" : "Yes").Append("\r\n");
  out.Append("Primary ThreadId: ").AppendHex(mMainThreadNumber, 1).Append("\r\n");
}

void OrvoAppBase::GetExtraCrashText(CrashText& /*path*/) {}

}  // namespace Orvo
