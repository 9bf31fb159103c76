/*
 * Keeps the state of the crash window and its upload, apart from any drawing. screen_ decides the
 * title, texts and buttons, and Press moves it from Report through Details to Progress. There the
 * upload runs in the channel, and Timer20ms polls its result to reach Closed or ConnectionFailed,
 * from which Retry leads back to Progress. The owner therefore has to keep calling both timers
 * while the window is open.
 */
#include "app/crash/CrashWindow.h"

#include <random>

#include "app/http/HttpTransfer.h"

namespace Orvo {

void HttpUploadChannel::Send(const std::string& url, const std::string& request) {
  transfer_.SendRequest(url, request);
}
std::int32_t HttpUploadChannel::GetResultCode() { return transfer_.GetResultCode(); }
void HttpUploadChannel::Abort() { transfer_.Abort(); }
void HttpUploadChannel::Reset() { transfer_.Reset(); }

CrashWindow::CrashWindow(CrashWindowSetup setup, CrashUploadChannel& channel)
    : setup_(std::move(setup)), channel_(channel) {}

std::string CrashWindow::title() const {
  switch (screen_) {
    case Screen::Report: return "Fatal Error!";
    case Screen::Details: return "Error Details";
    case Screen::Progress: return "Submitting Report";
    case Screen::ConnectionFailed: return "Connection Failed";
    case Screen::Closed: break;
  }
  return "";
}

int CrashWindow::clientWidth() const { return screen_ == Screen::Progress ? 240 : 400; }
int CrashWindow::clientHeight() const { return screen_ == Screen::Progress ? 64 : 300; }

std::string CrashWindow::header() const {
  switch (screen_) {
    case Screen::Report: return "An unexpected error has occured!";
    case Screen::Details:
      return "Please help out by providing as much information as you can about this crash.";
    case Screen::ConnectionFailed: return "Failed to connect to server.";
    default: return "";
  }
}

std::string CrashWindow::body() const {
  switch (screen_) {
    case Screen::Report: return setup_.report;
    case Screen::Details: return userText_;
    case Screen::Progress: {
      std::string line = "Please Wait";
      // Shows 0 to 9 dots and starts over: at tick 12 there are two.
      for (int i = 0; i < ticks_ % 10; ++i) line += " .";
      return line;
    }
    default: return "";
  }
}

// Rectangles are x, y, width and height. With the choice shown the box ends at 92 + 116 = 208,
// above the check box at 214; otherwise it ends at 260, above the buttons at 268.
CrashWindow::Rect CrashWindow::bodyRect() const {
  if (screen_ == Screen::Progress) return {24, 10, 224, 24};
  // Room for the demo note and its check box below the details box.
  if (showsAttachChoice()) return {8, 92, 384, 116};
  return {8, 92, 384, 168};
}

std::string CrashWindow::attachNote() const {
  return "The recording of this session (" + setup_.attachPath +
         ") is attached to the report. Untick to leave it out.";
}

std::vector<CrashWindow::Button> CrashWindow::buttons() const {
  switch (screen_) {
    case Screen::Report:
      // With no server to send to, closing is the only choice and its button takes the full width.
      if (setup_.reportHost.empty()) return {{Control::CloseNow, "Close Now", {8, 268, 384, 24}, true}};
      return {{Control::SendReport, "Send Report", {8, 268, 188, 24}, setup_.haveApplication},
              {Control::CloseNow, "Close Now", {204, 268, 188, 24}, true}};
    case Screen::Details: {
      std::vector<Button> list;
      if (setup_.attach) list.push_back({Control::AttachDemo, "Attach demo", {8, 214, 384, 48}, true});
      list.push_back({Control::Continue, "Continue", {8, 268, 188, 24}, setup_.haveApplication});
      list.push_back({Control::Abort, "Abort", {204, 268, 188, 24}, true});
      return list;
    }
    case Screen::Progress:
      return {{Control::Abort, "Abort", {72, 36, 96, 22}, true}};
    case Screen::ConnectionFailed:
      return {{Control::Retry, "Retry", {}, true}, {Control::Cancel, "Cancel", {}, true}};
    case Screen::Closed:
      break;
  }
  return {};
}

// Looks the control up in buttons(), so one that the current screen does not offer, or offers
// disabled, has no effect. Each handled case returns, because the list belongs to the screen
// before the change.
void CrashWindow::Press(Control control) {
  for (const Button& b : buttons()) {
    if (b.control != control) continue;
    if (!b.enabled) return;
    switch (screen_) {
      case Screen::Report:
        if (control == Control::CloseNow) screen_ = Screen::Closed;
        if (control == Control::SendReport) screen_ = Screen::Details;
        return;
      case Screen::Details:
        if (control == Control::Abort) screen_ = Screen::Closed;
        if (control == Control::AttachDemo) attachChecked_ = !attachChecked_;
        if (control == Control::Continue) {
          screen_ = Screen::Progress;
          ticks_ = 0;
          StartUpload();
        }
        return;
      case Screen::Progress:
        channel_.Abort();  // the timer sees the abort and closes
        return;
      case Screen::ConnectionFailed:
        if (control == Control::Retry) {
          screen_ = Screen::Progress;
          // Builds the request again with the same user text and attachment choice, but with a
          // newly chosen boundary.
          StartUpload();
        } else {
          screen_ = Screen::Closed;
        }
        return;
      case Screen::Closed:
        return;
    }
  }
}

// During an upload this only asks for the abort; the screen stays on Progress until Timer20ms sees
// the result.
void CrashWindow::CloseWindow() {
  switch (screen_) {
    case Screen::Progress: channel_.Abort(); break;
    case Screen::ConnectionFailed: screen_ = Screen::Closed; break;  // as Cancel
    default: screen_ = Screen::Closed; break;
  }
}

void CrashWindow::SetUserText(const std::string& text) {
  if (screen_ != Screen::Details) return;
  // Longer text is cut to its first kMaxUserText bytes.
  userText_ = text.substr(0, kMaxUserText);
}

void CrashWindow::Timer20ms() {
  if (screen_ != Screen::Progress) return;
  const std::int32_t result = channel_.GetResultCode();
  // An idle channel counts as still waiting, so the window stays open.
  if (result == kHttpIdle || result == kHttpInProgress) return;
  if (result == kHttpDone || result == kHttpAborted) {
    screen_ = Screen::Closed;
    return;
  }
  // The channel is reset before Retry is offered, because Retry sends through the same one.
  channel_.Reset();
  screen_ = Screen::ConnectionFailed;
}

void CrashWindow::Timer1s() {
  if (screen_ == Screen::Progress) ++ticks_;
}

void CrashWindow::StartUpload() {
  CrashUploadInfo info;
  info.host = setup_.reportHost;
  info.productName = setup_.productName;
  info.productVersion = setup_.productVersion;
  info.userText = userText_;
  info.errorTitle = setup_.errorTitle;
  info.errorText = setup_.report;
  info.fields = setup_.fields;
  // The demo goes along only if there is one and its box is still ticked.
  info.attach = setup_.attach && attachChecked_;
  if (info.attach) info.attachment = setup_.attachment;
  std::random_device device;
  // Two 32-bit values form the 64-bit seed; without the cast the first would be shifted by its
  // full width, which is undefined.
  std::mt19937_64 generator((static_cast<std::uint64_t>(device()) << 32) ^ device());
  const std::string boundary = ChooseCrashBoundary(info, [&] { return generator(); });
  ++uploadCount_;
  lastUpload_ = info;
  // The channel gets the bare host, as the path is already part of the request text.
  channel_.Send(setup_.reportHost, BuildCrashUploadRequest(info, boundary));
}

}  // namespace Orvo
