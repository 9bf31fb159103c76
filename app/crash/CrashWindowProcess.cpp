/*
 * Turns the key=value arguments into a CrashWindowSetup and then drives a CrashWindow until it
 * reports Closed. The setup is read before the presenter is opened, so the report on disk is
 * already annotated even when no window can be shown. After that the loop passes data both ways:
 * the window's state becomes a DialogView, the view goes to the presenter when it has changed, and
 * the presenter's next event goes back into the window. The same loop stands in for the window's
 * two timers while an upload runs.
 */
#include "app/crash/CrashWindowProcess.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/crash/CrashHandler.h"
#include "app/http/HttpTransfer.h"
#include "app/crash/MapFile.h"
#include "platform/window/CrashWindowSdl.h"
#include "platform/system/Process.h"

namespace Orvo {
namespace {

constexpr std::uintmax_t kMaxAttachment = 64u << 20;
constexpr int kProgressTimerMs = 20;
constexpr int kTickTimerMs = 1000;

// The size is checked before anything is loaded, and out is assigned only once the file has
// opened, so a missing or oversized file returns false and leaves out as it was. A file of exactly
// limit bytes is still accepted.
bool ReadFile(const std::string& path, std::uintmax_t limit, std::string& out) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > limit) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Replaces the file through a temporary beside it.
void RewriteFile(const std::string& path, const std::string& content) {
  // The temporary has the same folder as the target, so the rename stays within one file system
  // and swaps the report in a single step.
  const std::string temporary = path + ".tmp";
  {
    // The inner scope closes the stream before the rename below.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out << content;
    // Writes are buffered, so a full disk may show up only at the flush. Checking it here keeps a
    // cut-off copy from replacing the complete report.
    if (!out.flush()) return;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) std::filesystem::remove(temporary, error);
}

platform::DialogRect ToDialog(const CrashWindow::Rect& r) { return {r.x, r.y, r.width, r.height}; }

platform::DialogView ViewOf(const CrashWindow& window) {
  platform::DialogView view;
  view.title = window.title();
  view.width = window.clientWidth();
  view.height = window.clientHeight();
  view.header = window.header();
  view.headerRect = ToDialog(window.headerRect());
  view.bodyRect = ToDialog(window.bodyRect());
  view.body = window.body();
  view.bodyEditable = window.bodyEditable();
  view.bodyMonospace = window.screen() == CrashWindow::Screen::Report;
  view.bodyBordered = window.screen() != CrashWindow::Screen::Progress;
  for (const auto& b : window.buttons()) {
    platform::DialogButton button;
    // The id is the Control's numeric value; RunCrashWindowProcess casts it back when the button
    // event arrives.
    button.id = static_cast<int>(b.control);
    button.label = b.label;
    button.rect = ToDialog(b.rect);
    button.enabled = b.enabled;
    if (b.control == CrashWindow::Control::AttachDemo) {
      button.checkBox = true;
      button.checked = window.attachChecked();
      button.label = window.attachNote();
    }
    view.buttons.push_back(button);
  }
  return view;
}

}  // namespace

// Each argument is split at its first '=', so values may contain more of them: "field=Name=a=b"
// gives the key "field" and the value "Name=a=b", which is split again into fields["Name"] =
// "a=b". Arguments without '=' and unknown keys are ignored, and a repeated key other than "field"
// overrides the earlier one.
CrashWindowSetup ReadCrashWindowArguments(const std::vector<std::string>& arguments,
                                          std::string& reportPath) {
  CrashWindowSetup setup;
  reportPath = "crash.txt";
  for (const std::string& argument : arguments) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = argument.substr(0, equals);
    const std::string value = argument.substr(equals + 1);
    if (key == "report") {
      reportPath = value;
    } else if (key == "title") {
      setup.errorTitle = value;
    } else if (key == "host") {
      // A host that fails the check leaves reportHost empty, which means no upload is offered.
      if (IsValidReportHost(value)) setup.reportHost = value;
    } else if (key == "app") {
      setup.haveApplication = value == "1";
    } else if (key == "product") {
      setup.productName = value;
    } else if (key == "version") {
      setup.productVersion = value;
    } else if (key == "attach") {
      setup.attach = true;
      setup.attachPath = value;
    } else if (key == "field") {
      const std::size_t split = value.find('=');
      if (split != std::string::npos && split > 0) setup.fields[value.substr(0, split)] = value.substr(split + 1);
    }
  }
  std::string report;
  // A report that is missing or larger than 16 MiB leaves the text empty; the setup is still
  // returned and the window still runs.
  if (ReadFile(reportPath, 16u << 20, report)) {
    const std::filesystem::path parent = std::filesystem::path(reportPath).parent_path();
    // A bare name such as "crash.txt" has an empty parent path, which cannot be listed as a
    // folder, so "." takes its place.
    const std::string folder = parent.empty() ? std::string(1, '.') : parent.string();
    const std::string annotated = LookupMapFile(DemangleReportSymbols(report), folder);
    if (annotated != report) RewriteFile(reportPath, annotated);
    report = annotated;
  }
  // The file ends with one more line end than the report has.
  if (report.size() >= 2 && report.compare(report.size() - 2, 2, "\r\n") == 0) report.resize(report.size() - 2);
  setup.report = report;
  // An unreadable attachment gives an empty part.
  if (setup.attach && !ReadFile(setup.attachPath, kMaxAttachment, setup.attachment)) setup.attachment.clear();
  return setup;
}

std::string CrashReportNotice(const std::string& reportPath) {
  if (reportPath.empty()) return "The program crashed; no report could be written.\n";
  return "The program crashed; the report is in " + reportPath + "\n";
}

int RunCrashWindowProcess(int argc, char** argv) {
  platform::CrashWindowPresenter presenter;
  return RunCrashWindowProcess(argc, argv, presenter);
}

int RunCrashWindowProcess(int argc, char** argv, platform::CrashWindowPresenter& presenter) {
  std::vector<std::string> arguments;
  // Skips the program name and the "-crashwindow" switch.
  for (int i = 2; i < argc; ++i) arguments.emplace_back(argv[i]);
  std::string reportPath;
  bool playback = false;
  for (const auto& a : arguments) playback = playback || a == "playback=1";
  CrashWindowSetup setup = ReadCrashWindowArguments(arguments, reportPath);

  if (!presenter.Open()) {
    std::fputs(CrashReportNotice(reportPath).c_str(), stderr);
    return 0;
  }
  // Has to come before setup is moved into the window below, which would leave the report text
  // unspecified. Playback leaves the user's clipboard alone.
  if (!playback) presenter.SetClipboardText(setup.report);

  // The window keeps a reference to the channel, so the channel is declared first and outlives it.
  HttpUploadChannel channel(gHTTPTransfer);
  CrashWindow window(std::move(setup), channel);
  platform::DialogView shown;
  bool first = true;
  std::int64_t lastTick = platform::SteadyMilliseconds();
  while (window.screen() != CrashWindow::Screen::Closed) {
    if (window.screen() == CrashWindow::Screen::ConnectionFailed) {
      const bool retry = presenter.AskRetry(window.title(), window.header());
      window.Press(retry ? CrashWindow::Control::Retry : CrashWindow::Control::Cancel);
      continue;
    }
    const platform::DialogView view = ViewOf(window);
    // The check box is compared as the first button, so CrashWindow::buttons() must list
    // AttachDemo first whenever showsAttachChoice() is true. The size comparison earlier in the
    // chain ensures that shown has a front button too.
    if (first || view.title != shown.title || view.body != shown.body || view.buttons.size() != shown.buttons.size() ||
        (window.showsAttachChoice() && view.buttons.front().checked != shown.buttons.front().checked) ||
        view.bodyEditable != shown.bodyEditable) {
      presenter.Show(view);
      shown = view;
      first = false;
    }
    const bool progress = window.screen() == CrashWindow::Screen::Progress;
    const platform::DialogEvent event = presenter.NextEvent(progress ? kProgressTimerMs : 250);
    switch (event.kind) {
      case platform::DialogEvent::Kind::Button:
        window.Press(static_cast<CrashWindow::Control>(event.button));
        break;
      case platform::DialogEvent::Kind::Close:
        window.CloseWindow();
        break;
      case platform::DialogEvent::Kind::TextChanged:
        window.SetUserText(event.text);
        break;
      case platform::DialogEvent::Kind::None:
        break;
    }
    // The screen is asked again instead of reusing progress, because the event just handled may
    // have started or ended the upload.
    if (window.screen() == CrashWindow::Screen::Progress) {
      window.Timer20ms();
      const std::int64_t now = platform::SteadyMilliseconds();
      if (now - lastTick >= kTickTimerMs) {
        // Restarting from now, not from lastTick + 1000, means a stall of 2500 ms yields one
        // Timer1s call and no burst to catch up.
        lastTick = now;
        window.Timer1s();
      }
    } else {
      // Moves the base along on the other screens, so that minutes spent typing do not make
      // Timer1s fire as soon as the upload begins.
      lastTick = platform::SteadyMilliseconds();
    }
  }
  return 0;
}

}  // namespace Orvo
