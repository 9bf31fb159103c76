#pragma once

// What the application object keeps for its main window beside the window
// itself: the display device the display driver draws on, and the window
// procedure that hands the window's messages to the application.

#include <cstdint>
#include <memory>

#include "platform/window/DisplayDevice.h"
#include "platform/window/Window.h"

namespace Orvo {

class OrvoAppBase;

class AppWindowProcedure : public platform::WindowProcedure {
 public:
  explicit AppWindowProcedure(OrvoAppBase& app) : mApp(app) {}
  int64_t HandleWindowMessage(const platform::Message& message) override;

 private:
  OrvoAppBase& mApp;
};

class AppWindowParts {
 public:
  explicit AppWindowParts(OrvoAppBase& app) : mProcedure(app) {}

  // Made with the display unless installed before (tests inject faults).
  std::unique_ptr<platform::DisplayDevice> mDevice;
  AppWindowProcedure mProcedure;
  bool mScreenSaverAllowed = false;
  bool mScreenSaverKnown = false;
};

}  // namespace Orvo
