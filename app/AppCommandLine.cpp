// The command line, the data folder, product information and web addresses.

#include <cerrno>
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

// The value of a numeric switch as atoi reads it (a leading number; 0 when
// the text does not start with one), but false for a number that does not
// fit 32 bits instead of undefined results.
bool SwitchNumber(const std::string& text, int32_t* number) {
  // strtoll sets errno on overflow but never clears it, so a stale ERANGE would make a good number
  // look too large.
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(text.c_str(), &end, 10);
  // No digits were found, as with an empty value: this counts as 0, not as an error.
  if (end == text.c_str()) {
    *number = 0;
    return true;
  }
  // ERANGE catches what overflows long long, the two bounds what overflows only 32 bits:
  // 3000000000 parses but is refused. Text after the digits is ignored, so 12x gives 12.
  if (errno == ERANGE || n < INT32_MIN || n > INT32_MAX) return false;
  *number = static_cast<int32_t>(n);
  return true;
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

// Acts on one switch. Those that choose recording or playback set both mode flags, so one mode
// always turns the other off and the later switch wins.
void OrvoAppBase::HandleCommandLineParam(const std::string& key, const std::string& value) {
  int32_t number = 0;
  if (key == "-play") {
    if (value.empty()) {
      ShowError("Empty demo filename");
      ExitApplication(kFatalExitCode);
      return;
    }
    mDemoFileName = LocatePlayedDemo(value);
    mPlayingDemo = true;
    mRecordingDemo = false;
  } else if ((key == "-recnum" || key == "-playnum") && !SwitchNumber(value, &number)) {
    // Only an out-of-range number lands here; the test has also filled number for the two branches
    // below.
    RefuseCommandLineParam(key);
  } else if (key == "-recnum") {
    int32_t ringSize = number;
    // Zero, a negative count and a value without a number all become 5.
    if (ringSize < 1) ringSize = 5;
    const int64_t last = PruneDemoRing(mDemoBaseName, ringSize, true);
    // If the last number is 7, the new recording gets number 8.
    mDemoFileName = PlaceInDataFolder(mDemoBaseName + std::to_string(last + 1) + ".dmo");
    mRecordingDemo = true;
    mPlayingDemo = false;
  } else if (key == "-playnum") {
    // Counts back from the newest: 0 or 1 plays the last demo itself, while 3 gives back = 2, so
    // with last = 7 demo 5 is played.
    const int32_t back = number > 1 ? number - 1 : 0;
    const int64_t last = PruneDemoRing(mDemoBaseName, back, false);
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
    // Reached only when the value parsed; a bad one falls through to the refusal below.
    mDevice3DForced = true;
  } else {
    RefuseCommandLineParam(key);
  }
}

void OrvoAppBase::RefuseCommandLineParam(const std::string& key) {
  ShowErrorWide(GetUiString(kUiInvalidCommandLineParam.id, kUiInvalidCommandLineParam.text) + StringToWide(key));
  ExitApplication(kFatalExitCode);
}

std::string OrvoAppBase::GetProductVersion(const std::string& filePath) {
  // The program's version is compiled in; other files carry none.
  const std::string self = platform::ExecutablePath();
  std::error_code ec;
  // Compares the files themselves, so another spelling of the path still matches; with ec, a
  // failed lookup does not throw.
  if (!self.empty() && !filePath.empty() && std::filesystem::equivalent(filePath, self, ec)) return kProductVersion;
  return std::string();
}

bool OrvoAppBase::OpenUrl(const std::string& url, bool shutdownAfter) {
  // A repeated request for the pending address succeeds without opening it again, and its
  // shutdownAfter is ignored.
  if (mUrlOpenPending && mPendingUrl == url) return true;
  mShutdownAfterUrl = shutdownAfter;
  mUrlOpenPending = true;
  mPendingUrl = url;
  mUrlOpenTick = platform::TickMs();
  if (platform::OpenUrlInBrowser(url)) return true;
  UrlOpenFailed(url);
  return false;
}

// During demo playback a recorded deactivation calls this while an address is pending, as the
// browser taking the focus.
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
