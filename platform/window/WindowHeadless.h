#pragma once

// A main window without a screen: it keeps the style it was given, records
// every show command, and gets its input from PostMessage alone. Tests drive
// the window procedure with it; the work area and desktop are settable, and
// it can refuse to grow to the desktop in full screen as a desktop without
// a window manager does.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/Window.h"

namespace platform {

class WindowHeadless : public Window {
 public:
  bool Open(const WindowStyle& style) override;
  void Close() override { mOpen = false; }
  bool IsOpen() const override { return mOpen; }
  void SetTitle(const std::string& utf8Title) override { mStyle.mTitle = utf8Title; }
  void Show(ShowCommand command) override;
  void Raise() override {
    ++mRaiseCount;
    mActive = true;
  }
  WindowPlacement GetPlacement() const override;
  FrameExtents GetFrameExtents() const override { return mExtents; }
  ScreenRect GetWorkArea() const override { return mWorkArea; }
  void GetDesktopSize(int32_t* width, int32_t* height) const override {
    *width = mDesktopWidth;
    *height = mDesktopHeight;
  }
  // Windowed the size asked for; full screen the desktop's, or with
  // mRefusesFullScreenSize (no window manager to grant it) the size the
  // window had.
  void GetClientSize(int32_t* width, int32_t* height) const override;
  bool IsActive() const override { return mActive; }
  bool GetPointer(int32_t* x, int32_t* y) const override {
    *x = mPointerX;
    *y = mPointerY;
    return mPointerInside;
  }
  void SetPointer(int32_t x, int32_t y) override {
    mPointerX = x;
    mPointerY = y;
    ++mPointerSets;
  }
  void SetCapture(bool on) override { mCaptured = on; }
  bool HasCapture() const override { return mCaptured; }
  void SetClipboardText(const std::string& utf8Text) override { mClipboard = utf8Text; }
  std::string GetClipboardText() const override { return mClipboard; }
  Presenter* GetPresenter() override { return nullptr; }
  void SetScreenSaverAllowed(bool allowed) override { mScreenSaverAllowed = allowed; }

  const WindowStyle& GetStyle() const { return mStyle; }
  int32_t GetOpenCount() const { return mOpenCount; }

  // What a test sets up and reads back.
  std::vector<ShowCommand> mShowCommands;
  int32_t mRaiseCount = 0;
  bool mActive = false;
  bool mMinimized = false;
  bool mVisible = false;
  bool mCaptured = false;
  bool mRefusesFullScreenSize = false;
  bool mPointerInside = false;
  int32_t mPointerX = 0;
  int32_t mPointerY = 0;
  int32_t mPointerSets = 0;
  FrameExtents mExtents;
  ScreenRect mWorkArea{0, 0, 1920, 1040};
  int32_t mDesktopWidth = 1920;
  int32_t mDesktopHeight = 1080;
  std::string mClipboard;
  bool mScreenSaverAllowed = false;

 protected:
  void CollectEvents(std::vector<Message>* /*out*/) override {}

 private:
  WindowStyle mStyle;
  bool mOpen = false;
  int32_t mOpenCount = 0;
};

}  // namespace platform
