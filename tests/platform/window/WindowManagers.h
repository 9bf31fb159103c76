#pragma once

// The window managers players run, started for a test's own X server as a
// player's session starts them: openbox (the tests' usual one), icewm with
// its task bar, fluxbox with its tool bar, and i3, which tiles. Each gets a
// home folder of its own, so the configuration it writes at its first
// start goes there and never into the user's.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/platform/window/VirtualXServer.h"

namespace platform::xtest {

enum class Manager { NoManager, Openbox, Icewm, Fluxbox, I3 };

inline const char* ManagerName(Manager manager) {
  switch (manager) {
    case Manager::NoManager: return "no manager";
    case Manager::Openbox: return "openbox";
    case Manager::Icewm: return "icewm";
    case Manager::Fluxbox: return "fluxbox";
    case Manager::I3: return "i3";
  }
  return "?";
}

// For a test name: letters only.
inline std::string ManagerLabel(Manager manager) {
  switch (manager) {
    case Manager::NoManager: return "NoManager";
    case Manager::Openbox: return "Openbox";
    case Manager::Icewm: return "Icewm";
    case Manager::Fluxbox: return "Fluxbox";
    case Manager::I3: return "I3";
  }
  return "Unknown";
}

// The Debian package that brings it.
inline const char* ManagerPackage(Manager manager) {
  switch (manager) {
    case Manager::NoManager: return "";
    case Manager::Openbox: return "openbox";
    case Manager::Icewm: return "icewm";
    case Manager::Fluxbox: return "fluxbox";
    case Manager::I3: return "i3-wm";
  }
  return "";
}

// A running manager and the home folder it was given; ended (and the
// folder removed) when it goes.
class ManagerProcess {
 public:
  ManagerProcess() = default;
  ManagerProcess(const ManagerProcess&) = delete;
  ManagerProcess& operator=(const ManagerProcess&) = delete;
  ~ManagerProcess() { End(); }

  // Starts it on the display named by `displayVariable` (DISPLAY=:n).
  // Empty when it was started, else what is missing. The caller waits for
  // it to manage windows (WaitForManager in XDesktop.h).
  std::string Start(Manager manager, const std::string& displayVariable) {
    mManager = manager;
    if (manager == Manager::NoManager) return {};
    std::string pattern = (std::filesystem::temp_directory_path() / "silva-wm-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return "cannot make a home folder for the window manager";
    mHome = pattern;
    std::vector<std::string> args;
    switch (manager) {
      case Manager::NoManager: break;
      case Manager::Openbox: args = {"openbox", "--sm-disable"}; break;
      // icewm itself draws the task bar along the bottom, which takes its
      // strip off the work area.
      case Manager::Icewm: args = {"icewm"}; break;
      // fluxbox names every setting its first start finds missing, on
      // stderr: a page of lines in the test's log that say nothing.
      case Manager::Fluxbox: args = {"sh", "-c", "exec fluxbox 2>/dev/null"}; break;
      case Manager::I3: {
        // The packaged configuration starts a bar and a first-run wizard;
        // a player's own is as plain as this.
        const std::filesystem::path config = mHome / "i3.conf";
        std::ofstream(config) << "# i3 config file (v4)\nfont pango:monospace 8\n";
        args = {"i3", "-c", config.string()};
        break;
      }
    }
    mPid = Spawn(args, {displayVariable, "HOME=" + mHome.string(), "XDG_CONFIG_HOME=" + (mHome / "config").string()});
    if (mPid <= 0)
      return std::string("needs a window manager: ") + ManagerName(manager) + " (package " + ManagerPackage(manager) +
             ")";
    return {};
  }

  void End() {
    if (mPid > 0) Stop(mPid);
    mPid = -1;
    if (!mHome.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(mHome, ignored);
      mHome.clear();
    }
  }

  // Whether it puts a bar of its own along an edge, taking it off the work
  // area once it has drawn it.
  bool HasBar() const { return mManager == Manager::Icewm || mManager == Manager::Fluxbox; }

 private:
  Manager mManager = Manager::NoManager;
  pid_t mPid = -1;
  std::filesystem::path mHome;
};

}  // namespace platform::xtest
