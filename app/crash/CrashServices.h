#pragma once

// What the crash reporter asks of the application object. The application
// object implements this and registers itself in gCrashApp while it lives;
// without one the report has no application lines and no upload is offered.
//
// Every operation except the last two runs inside the fatal-signal handler,
// on the faulting thread, while other threads may hold any lock: use only
// async-signal-safe calls and memory that is already allocated.

#include "app/crash/CrashText.h"

namespace Orvo {

class CrashServices {
 public:
  virtual ~CrashServices() = default;

  // First thing after the fault: silence the music, hide the window.
  virtual void OnCrash() {}
  // The application's lines of the report, each ended with "\r\n".
  virtual void BuildCrashInfo(CrashText& /*out*/) {}
  // When a demo is being recorded: appends the final filler event, writes
  // the demo file, puts its path into demoPath and returns true.
  virtual bool EndDemoAtCrash(CrashText& /*demoPath*/) { return false; }
  // A file to attach instead of the demo; left empty for none.
  virtual void GetExtraCrashText(CrashText& /*path*/) {}
  // Demo recording and playback end with the crash.
  virtual bool IsPlayingDemo() const { return false; }
  virtual void StopDemo() {}
  // Extra form fields of the upload, one "name=value" line each.
  virtual void AddCrashReportFields(CrashText& /*fields*/) {}

  // Product name ("Product" by default) and version text; they must stay
  // valid while the services are registered.
  virtual const char* CrashProductName() const { return "Product"; }
  virtual const char* CrashProductVersion() const { return ""; }
};

// Set by the application object's constructor, cleared by its destructor.
extern CrashServices* gCrashApp;

}  // namespace Orvo
