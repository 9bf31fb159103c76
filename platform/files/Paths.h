#pragma once

// The one boundary where a game path becomes a path on this machine, and the
// per-user folders of the XDG base directories.
//
// Game paths use backslashes and any letter case, as the data files were
// written on a case-insensitive system. ToNativePath turns backslashes into
// slashes and, where the exact name does not exist, matches each component
// case-insensitively against what is on disk.

#include <string>

namespace platform {

// "data\\Images\\Title.PNG" -> "data/images/title.png" when that is what the
// disk holds. Components that match nothing are kept as written (so a file
// about to be created keeps its name).
std::string ToNativePath(const std::string& gamePath);

// $XDG_DATA_HOME, else $HOME/.local/share (no trailing separator).
std::string XdgDataHome();
// $XDG_CONFIG_HOME, else $HOME/.config.
std::string XdgConfigHome();
// $XDG_RUNTIME_DIR, else a private folder below /tmp made for this user.
std::string XdgRuntimeDir();

// The folder of the running executable, with a trailing '/'.
std::string ExecutableFolder();
// The running executable's own path; empty when the system does not say.
std::string ExecutablePath();

// The per-user application data folder, $XDG_DATA_HOME/<company>/<product>/,
// with its trailing '/'. Only names the folder; it is not created here.
std::string AppDataFolder(const std::string& company, const std::string& product);

}  // namespace platform
