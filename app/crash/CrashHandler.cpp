/*
 * Turns a fatal signal into a written report and a second process that shows it.
 * InstallCrashHandler gathers the version texts and the fallback path into static buffers
 * beforehand, because the handler must not allocate. On a fault OnFatalSignal builds and writes
 * the report, lets the application in gCrashApp finish its demo and add fields, and passes the
 * results to the new process as arguments. The setters fill the same buffers, so they have to run
 * before the fault.
 */
#include "app/crash/CrashHandler.h"

#include <cstdlib>
#include <cstring>

#include "app/crash/CrashReport.h"
#include "app/crash/CrashServices.h"
#include "app/crash/CrashUpload.h"
#include "core/util/ProductInfo.h"
#include "platform/files/Paths.h"
#include "platform/system/Process.h"
#include "platform/system/Signals.h"

namespace Orvo {

CrashServices* gCrashApp = nullptr;

namespace {

// Everything the handler uses lives here, allocated before any crash.
char gSystemVersion[512];
char gMediaVersion[64];
// IsValidReportHost accepts at most 253 characters of name, a colon and 5 digits, 259 in all, so
// an accepted host fits with its terminator.
char gReportHost[260];
char gReportPath[1024] = "crash.txt";
// Where the report goes when the working folder takes no file: the per-user
// data folder.
char gFallbackReportPath[1024];
// The report as written, or empty: the crash window names it.
char gWrittenReportPath[1024];
bool gShowWindow = true;
CrashTextBuffer<256 * 1024> gReport;
CrashTextBuffer<128> gTitle;
CrashTextBuffer<1024> gAttachPath;
CrashTextBuffer<1024> gExtraPath;
CrashTextBuffer<8192> gFields;
CrashTextBuffer<16384> gArguments;
constexpr std::size_t kMaxArguments = 64;
// The extra slot holds the null pointer that ends the list.
char* gArgv[kMaxArguments + 1];

// Cuts text to size - 1 characters and terminates it; size must be at least 1 and text not null.
void CopyText(char* dest, std::size_t size, const char* text) {
  std::size_t i = 0;
  for (; text[i] != '\0' && i + 1 < size; ++i) dest[i] = text[i];
  dest[i] = '\0';
}

// Adds "key" + "value" as one argument; values are cut at a line end.
void AddArgument(std::size_t& count, const char* key, std::string_view value) {
  if (count >= kMaxArguments) return;
  const std::size_t start = gArguments.size();
  gArguments.Append(key);
  for (char c : value) {
    if (c == '\n' || c == '\r' || c == '\0') break;
    gArguments.Append(std::string_view(&c, 1));
  }
  gArguments.Append(std::string_view("\x01", 1));  // separator, made a terminator below
  // An argument cut off by the full buffer is not listed, and as truncation lasts until Clear,
  // none after it is either.
  if (gArguments.truncated()) return;
  gArgv[count++] = gArguments.data() + start;
}

void StartCrashWindow(bool attach, bool playingDemo) {
  gArguments.Clear();
  std::size_t count = 0;
  AddArgument(count, "silvaquen", "");
  AddArgument(count, kCrashWindowSwitch, "");
  AddArgument(count, "report=", gWrittenReportPath);
  AddArgument(count, "title=", gTitle.view());
  if (gReportHost[0] != '\0') AddArgument(count, "host=", gReportHost);
  if (gCrashApp != nullptr) {
    AddArgument(count, "app=", "1");
    AddArgument(count, "product=", gCrashApp->CrashProductName());
    AddArgument(count, "version=", gCrashApp->CrashProductVersion());
  }
  if (attach) AddArgument(count, "attach=", gAttachPath.view());
  if (playingDemo) AddArgument(count, "playback=", "1");
  const std::string_view fields = gFields.view();
  std::size_t start = 0;
  // Each nonempty line becomes one argument: the lines "a=1" and "b=2" give "field=a=1" and
  // "field=b=2".
  while (start < fields.size()) {
    std::size_t end = fields.find('\n', start);
    if (end == std::string_view::npos) end = fields.size();
    if (end > start) AddArgument(count, "field=", fields.substr(start, end - start));
    start = end + 1;
  }
  char* text = gArguments.data();
  // The separators are replaced in place, so the pointers already stored in gArgv stay valid.
  for (std::size_t i = 0; i < gArguments.size(); ++i) {
    if (text[i] == '\x01') text[i] = '\0';
  }
  gArgv[count] = nullptr;
  platform::RunSelfAndWait(gArgv);
}

void OnFatalSignal(const platform::FatalSignalInfo& info) {
  CrashServices* app = gCrashApp;
  if (app != nullptr) app->OnCrash();

  CrashReportEnvironment env;
  env.systemVersion = gSystemVersion;
  env.mediaVersion = gMediaVersion;
  env.app = app;
  BuildCrashReport(info, env, true, gReport, gTitle);
  gReport.Append("\r\n");
  gWrittenReportPath[0] = '\0';
  // Writing comes before the demo calls below, so that a second fault in one of them finds the
  // report already stored.
  if (platform::WriteWholeFile(gReportPath, gReport.c_str(), gReport.size())) {
    CopyText(gWrittenReportPath, sizeof gWrittenReportPath, gReportPath);
  } else if (gFallbackReportPath[0] != '\0' && platform::MakeParentFolders(gFallbackReportPath) &&
             platform::WriteWholeFile(gFallbackReportPath, gReport.c_str(), gReport.size())) {
    CopyText(gWrittenReportPath, sizeof gWrittenReportPath, gFallbackReportPath);
  }

  bool attach = false;
  bool playingDemo = false;
  gAttachPath.Clear();
  gFields.Clear();
  if (app != nullptr) {
    attach = app->EndDemoAtCrash(gAttachPath);
    gExtraPath.Clear();
    app->GetExtraCrashText(gExtraPath);
    // An extra file replaces the demo's path and turns the attachment on even when no demo was
    // being recorded.
    if (!gExtraPath.empty()) {
      gAttachPath.Clear();
      gAttachPath.Append(gExtraPath.view());
      attach = true;
    }
    // Has to be asked before StopDemo ends the playback.
    playingDemo = app->IsPlayingDemo();
    app->StopDemo();
    app->AddCrashReportFields(gFields);
  }
  if (gShowWindow) StartCrashWindow(attach, playingDemo);
}

}  // namespace

void InstallCrashHandler(bool showWindow) {
  static bool restoreAtExit = false;
  if (!restoreAtExit) {
    std::atexit(RestoreCrashHandler);
    restoreAtExit = true;
  }
  gShowWindow = showWindow;
  // A path set before installation is kept. The default is worked out here because it needs a
  // std::string, which the handler must not build.
  if (gFallbackReportPath[0] == '\0') {
    const std::string fallback = platform::AppDataFolder(kCompanyName, kProductName) + "/crash.txt";
    CopyText(gFallbackReportPath, sizeof gFallbackReportPath, fallback.c_str());
  }
  platform::SystemVersionText(gSystemVersion, sizeof gSystemVersion);
  CopyText(gMediaVersion, sizeof gMediaVersion, platform::MediaLibraryVersionText().c_str());
  platform::InstallFatalSignalHandlers(OnFatalSignal);
}

void RestoreCrashHandler() { platform::RestoreFatalSignalHandlers(); }

bool SetCrashReportHost(const std::string& host) {
  // A bad host also clears one set earlier, so the window process then gets no host argument.
  if (!host.empty() && !IsValidReportHost(host)) {
    gReportHost[0] = '\0';
    return false;
  }
  CopyText(gReportHost, sizeof gReportHost, host.c_str());
  return true;
}

std::string GetCrashReportHost() { return gReportHost; }

void SetCrashReportPath(const std::string& path) { CopyText(gReportPath, sizeof gReportPath, path.c_str()); }

void SetCrashReportFallbackPath(const std::string& path) {
  CopyText(gFallbackReportPath, sizeof gFallbackReportPath, path.c_str());
}

// Kept from the sanitizers, which would report the store themselves.
__attribute__((no_sanitize("address", "undefined"))) void ForceCrash() {
  // Both the pointer and its target are volatile, so the compiler has to load the null and perform
  // the store.
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
  __builtin_unreachable();
}

}  // namespace Orvo
