#pragma once
// An application object on a headless main window, with the calls that go
// to other parts of the program (errors, presenting, focus hooks) recorded.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "app/AppBase.h"
#include "app/AppWindowParts.h"
#include "app/widgets/WidgetManager.h"
#include "platform/window/WindowHeadless.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"
#include "tests/app/widgets/WidgetFakes.h"

namespace Orvo::test {

class WindowTestApp : public OrvoAppBase {
 public:
  // Also on stderr, where a test of an exit can find it.
  void ShowErrorWide(const std::wstring& text) override {
    mErrors.push_back(text);
    std::fprintf(stderr, "error: %ls\n", text.c_str());
  }
  void ShowError(const std::string& text) override { mErrors.push_back(std::wstring(text.begin(), text.end())); }
  void PresentScreen(const IntRect*) override { ++mPresents; }
  void CloseRequested() override { ++mCloseRequests; }
  void GotFocus() override { mHooks.push_back("gotfocus"); }
  void LostFocus() override { mHooks.push_back("lostfocus"); }
  // The dialog table's removal, as far as the window needs it.
  bool KillDialogEx(int32_t id, bool removeWidget, bool deleteDialog) override {
    mKilled.push_back({id, removeWidget && deleteDialog});
    auto it = mDialogMap.find(id);
    if (it == mDialogMap.end()) return false;
    mDialogList.remove(it->second);
    mDialogMap.erase(it);
    return true;
  }
  bool PreviewKey(int32_t key, bool /*ctrl*/, bool /*alt*/) override {
    mPreviewed.push_back(key);
    return key == mSwallowKey;
  }

  std::vector<std::wstring> mErrors;
  std::vector<std::string> mHooks;
  std::vector<int32_t> mPreviewed;
  std::vector<std::pair<int32_t, bool>> mKilled;
  int32_t mSwallowKey = -1;
  int32_t mPresents = 0;
  int32_t mCloseRequests = 0;
};

inline platform::Message Msg(uint32_t id, uint64_t wParam = 0, int64_t lParam = 0,
                             platform::WindowId window = platform::kMainWindowId) {
  platform::Message m;
  m.mWindow = window;
  m.mMessage = id;
  m.mWParam = wParam;
  m.mLParam = lParam;
  return m;
}

inline platform::Window* MakeHeadlessWindow() { return new platform::WindowHeadless(); }

struct AppWindowFixture : ::testing::Test {
  std::vector<std::string> log;
  ScopedMainWindowFactory headless{&MakeHeadlessWindow};
  WindowTestApp app;
  // Owned by the application.
  platform::WindowHeadless& window = *static_cast<platform::WindowHeadless*>(app.EnsureMainWindow());
  RecordingWidget screen{"screen", &log};

  AppWindowFixture() {
    window.mExtents = platform::FrameExtents{4, 24, 4, 4};
    window.mActive = true;
    app.mDesktopWidth = 1920;
    app.mDesktopHeight = 1080;
  }
  ~AppWindowFixture() override { app.mWidgetManager->RemoveAllChildren(); }

  // Opens the window and the display in the app's current mode with a
  // screen widget over all of it that has the focus.
  void OpenWindowed() {
    app.SwitchScreenMode(true, false, true);
    screen.Resize(0, 0, app.mWidth, app.mHeight);
    app.mWidgetManager->AddChild(&screen);
    app.mWidgetManager->SetFocus(&screen);
    log.clear();
  }
  platform::DisplayDevice& Device() { return *app.GetWindowParts().mDevice; }

  // What the platform would do: the window's procedure gets the message.
  int64_t Send(const platform::Message& m) { return window.SendMessage(m); }
  // Everything queued, handled by the main loop's message passes.
  void Drain() {
    while (app.ProcessDeferredMessage()) {
    }
  }
  std::vector<uint32_t> QueuedIds() {
    std::vector<uint32_t> ids;
    platform::Message m;
    while (app.mDeferredMessages.Take(&m)) ids.push_back(m.mMessage);
    return ids;
  }
};

}  // namespace Orvo::test
