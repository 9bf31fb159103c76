#pragma once

// The crash window's logic: the report with "Close Now" and, when a report
// server is configured, "Send Report"; the details window in which the user
// describes what happened; the progress window while the report uploads;
// and the "Connection Failed" box. It holds no window of its own: a
// presentation shows what it describes and feeds it clicks, typing, window
// closes and the two timers, so tests can drive it without a display.

#include <cstdint>
#include <string>
#include <vector>

#include "app/crash/CrashUpload.h"

namespace Orvo {

// The transfer as the window uses it (HTTPTransfer in the program).
class CrashUploadChannel {
 public:
  virtual ~CrashUploadChannel() = default;
  virtual void Send(const std::string& url, const std::string& request) = 0;
  virtual std::int32_t GetResultCode() = 0;
  virtual void Abort() = 0;
  virtual void Reset() = 0;
};

class HTTPTransfer;
// Adapts an HTTPTransfer.
class HttpUploadChannel : public CrashUploadChannel {
 public:
  explicit HttpUploadChannel(HTTPTransfer& transfer) : transfer_(transfer) {}
  void Send(const std::string& url, const std::string& request) override;
  std::int32_t GetResultCode() override;
  void Abort() override;
  void Reset() override;

 private:
  HTTPTransfer& transfer_;
};

struct CrashWindowSetup {
  std::string report;       // the full report
  std::string errorTitle;   // "Exception at 0001:00001234"
  std::string reportHost;   // empty: no upload offered
  bool haveApplication = false;  // without one "Send Report" and "Continue" are disabled
  std::string productName = "Product";
  std::string productVersion;
  std::map<std::string, std::string> fields;
  bool attach = false;      // a demo (or the application's file) goes with the report
  std::string attachPath;
  std::string attachment;   // its bytes
};

class CrashWindow {
 public:
  enum class Screen { Report, Details, Progress, ConnectionFailed, Closed };
  enum class Control { SendReport, CloseNow, Continue, Abort, Retry, Cancel, AttachDemo };

  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  struct Button {
    Control control;
    std::string label;
    Rect rect;
    bool enabled = true;
  };

  CrashWindow(CrashWindowSetup setup, CrashUploadChannel& channel);

  Screen screen() const { return screen_; }
  // What the current screen shows.
  std::string title() const;
  int clientWidth() const;
  int clientHeight() const;
  std::string header() const;
  Rect headerRect() const { return {8, 8, 384, 84}; }
  // The report (read-only), the user's text (editable) or the progress line.
  std::string body() const;
  Rect bodyRect() const;
  bool bodyEditable() const { return screen_ == Screen::Details; }
  // The note and check box about the attached demo, on the details screen.
  bool showsAttachChoice() const { return screen_ == Screen::Details && setup_.attach; }
  std::string attachNote() const;
  bool attachChecked() const { return attachChecked_; }
  std::vector<Button> buttons() const;

  // Input.
  void Press(Control control);
  void CloseWindow();
  void SetUserText(const std::string& text);
  const std::string& userText() const { return userText_; }
  void Timer20ms();
  void Timer1s();

  // The upload that Continue (and Retry) sent last, for tests.
  const CrashUploadInfo& lastUpload() const { return lastUpload_; }
  int uploadCount() const { return uploadCount_; }

  static constexpr std::size_t kMaxUserText = 8191;

 private:
  void StartUpload();

  CrashWindowSetup setup_;
  CrashUploadChannel& channel_;
  Screen screen_ = Screen::Report;
  std::string userText_;
  bool attachChecked_ = true;
  int ticks_ = 0;
  CrashUploadInfo lastUpload_;
  int uploadCount_ = 0;
};

}  // namespace Orvo
