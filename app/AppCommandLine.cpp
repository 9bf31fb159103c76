// The command line, the data folder, product information and web addresses.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/AppBase.h"
#include "app/settings/CommandLine.h"
#include "app/crash/CrashHandler.h"
#include "core/util/ProductInfo.h"
#include "core/util/StringUtils.h"
#include "platform/system/Clock.h"
#include "platform/system/OpenUrl.h"
#include "platform/files/Paths.h"
#include "platform/system/ProcessArguments.h"

namespace Orvo {

namespace {

// atoi without its undefined overflow: a leading number, clamped; 0 when
// the text does not start with one.
int64_t LeadingNumber(const std::string& text) {
  char* end = nullptr;
  const long long n = std::strtoll(text.c_str(), &end, 10);
  return end == text.c_str() ? 0 : static_cast<int64_t>(n);
}

int32_t ToInt32(int64_t n) {
  return static_cast<int32_t>(n < INT32_MIN ? INT32_MIN : n > INT32_MAX ? INT32_MAX : n);
}

}  // namespace

void OrvoAppBase::ParseCommandLine() {
  SplitCommandLine(CommandLineParameterText(JoinCommandLine(platform::ProcessArguments())));
  mCommandLineParsed = true;
}

void OrvoAppBase::SplitCommandLine(const std::string& text) {
  SplitCommandLineText(text, [this](const std::string& key, const std::string& value) {
    HandleCommandLineParam(key, value);
  });
}

void OrvoAppBase::HandleCommandLineParam(const std::string& key, const std::string& value) {
  if (key == "-play") {
    if (value.empty()) {
      ShowError("Empty demo filename");
      ExitApplication(0);
      return;
    }
    mDemoFileName = value;
    mPlayingDemo = true;
    mRecordingDemo = false;
  } else if (key == "-recnum") {
    int32_t ringSize = ToInt32(LeadingNumber(value));
    if (ringSize < 1) ringSize = 5;
    const int64_t last = PruneDemoRing(mDemoBaseName, ringSize, true);
    mDemoFileName = PlaceInDataFolder(mDemoBaseName + std::to_string(last + 1) + ".dmo");
    mRecordingDemo = true;
    mPlayingDemo = false;
  } else if (key == "-playnum") {
    int64_t back = LeadingNumber(value) - 1;
    if (back < 0) back = 0;
    const int64_t last = PruneDemoRing(mDemoBaseName, ToInt32(back), false);
    mDemoFileName = mDemoBaseName + std::to_string(last - back) + ".dmo";
    mPlayingDemo = true;
    mRecordingDemo = false;
  } else if (key == "-record") {
    mRecordingDemo = true;
    mPlayingDemo = false;
  } else if (key == "-demofile") {
    mDemoFileName = PlaceInDataFolder(value);
  } else if (key == "-crash") {
    // A fault on request shows the crash reporter at work.
    ForceCrash();
  } else if (key == "-screensaver") {
    mScreenSaverMode = true;
  } else if (key == "-changedir") {
    mChangeDirTarget = value;
  } else if (key == "-device3d" && ParseDevice3DChoice(value, mDevice3DCommandLine)) {
    mDevice3DForced = true;
  } else {
    ShowErrorWide(GetUiString(kUiInvalidCommandLineParam.id, kUiInvalidCommandLineParam.text) + StringToWide(key));
    ExitApplication(0);
  }
}

std::string OrvoAppBase::GetProductVersion(const std::string& filePath) {
  // The program's version is compiled in; other files carry none.
  const std::string self = platform::ExecutablePath();
  std::error_code ec;
  if (!self.empty() && !filePath.empty() && std::filesystem::equivalent(filePath, self, ec)) return kProductVersion;
  return std::string();
}

bool OrvoAppBase::OpenUrl(const std::string& url, bool shutdownAfter) {
  if (mUrlOpenPending && mPendingUrl == url) return true;
  mShutdownAfterUrl = shutdownAfter;
  mUrlOpenPending = true;
  mPendingUrl = url;
  mUrlOpenTick = platform::TickMs();
  if (platform::OpenUrlInBrowser(url)) return true;
  UrlOpenFailed(url);
  return false;
}

void OrvoAppBase::UrlOpened(const std::string& /*url*/) {
  mUrlOpenPending = false;
  if (mShutdownAfterUrl) Shutdown();
}

void OrvoAppBase::UrlOpenFailed(const std::string& /*url*/) { mUrlOpenPending = false; }

void OrvoAppBase::SetupAppDataFolder() {
  const std::string folder = platform::AppDataFolder(mCompanyName, mProductName);
  MakeDirectories(folder);
  SetAppDataFolder(folder);
  mDemoFileName = PlaceInDataFolder(mDemoFileName);
}

int32_t OrvoAppBase::PruneDemoRing(const std::string& baseName, int32_t ringSize, bool deleteOldest) {
  return PruneDemoRingFiles(baseName, ringSize, deleteOldest);
}

}  // namespace Orvo
