/*
 * Makes folders, deletes folder trees and reads file times, on native paths that ToNativePath
 * makes from the caller's. Failures come back as false or 0, except from MakeDirectories, which
 * reports none. The wildcard helpers serve GetFileWriteTime, which accepts a pattern in the last
 * part of its path.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/util/StringUtils.h"
#include "platform/files/Paths.h"

namespace fs = std::filesystem;

namespace Orvo {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// '*' and '?' as the system's file search knows them, ignoring case; a
// trailing ".*" also matches names without an extension.
bool WildcardMatch(const char* pattern, const char* name) {
  if (*pattern == '\0') return *name == '\0';
  if (*pattern == '*') {
    // Tries the rest of the pattern at each remaining position, the end of the name included, so
    // '*' can also stand for nothing.
    for (const char* n = name;; ++n) {
      if (WildcardMatch(pattern + 1, n)) return true;
      if (*n == '\0') return false;
    }
  }
  // With "*.*" and "readme" the star takes the whole name, and the ".*" left over meets its end
  // here.
  if (pattern[0] == '.' && pattern[1] == '*' && pattern[2] == '\0' && *name == '\0') return true;
  if (*name == '\0') return false;
  if (*pattern != '?' && AsciiLower(*pattern) != AsciiLower(*name)) return false;
  return WildcardMatch(pattern + 1, name + 1);
}

bool DeleteTree(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return false;
  bool ok = true;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) {
      ok = false;
      break;
    }
    std::error_code statusError;
    // Does not follow links, so a link to a folder is removed as an entry and the folder it points
    // to is not entered.
    const fs::file_status status = it->symlink_status(statusError);
    if (!statusError && fs::is_directory(status)) {
      if (!DeleteTree(it->path())) ok = false;
    } else if (!fs::remove(it->path(), statusError)) {
      ok = false;
    }
  }
  // A failed increment turns the iterator into the end iterator, which leaves the loop before the
  // check inside it; the error is caught here.
  if (ec) ok = false;
  std::error_code removeError;
  // Removes only an empty folder, so one entry that could not be deleted keeps its parent folders
  // too.
  if (!fs::remove(folder, removeError)) ok = false;
  return ok;
}

int64_t SecondsSince1970(fs::file_time_type time) {
  // The epoch of file_clock depends on the library; system_clock counts from 1970.
  const auto system = std::chrono::file_clock::to_sys(time);
  return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

}  // namespace

void MakeDirectories(const std::string& path) {
  const std::string native = platform::ToNativePath(path);
  std::error_code ec;
  // Creates each parent before its child: "a/b/c" makes "a", then "a/b", and the whole path after
  // the loop. A leading '/' is skipped.
  for (size_t sep = native.find('/'); sep != std::string::npos; sep = native.find('/', sep + 1)) {
    if (sep > 0) fs::create_directory(native.substr(0, sep), ec);
  }
  if (!native.empty()) fs::create_directory(native, ec);
}

bool DeleteDirectoryTree(const std::string& folder) {
  if (folder.size() < 2) return false;
  std::string native = platform::ToNativePath(folder);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  // Never the file system root, whatever a caller composed.
  if (native.empty() || native.find_first_not_of('/') == std::string::npos) return false;
  // A link named as the folder goes itself; what it points to stays.
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(native, ec))) return fs::remove(native, ec);
  return DeleteTree(native);
}

// Gives 0 when nothing matches or the time cannot be read. With several matches the first by name
// counts, not the newest.
int64_t GetFileWriteTime(const std::string& path) {
  const std::string native = platform::ToNativePath(path);
  const size_t sep = native.rfind('/');
  const std::string name = sep == std::string::npos ? native : native.substr(sep + 1);
  std::error_code ec;
  if (name.find_first_of("*?") == std::string::npos) {
    const fs::file_time_type time = fs::last_write_time(native, ec);
    return ec ? 0 : SecondsSince1970(time);
  }
  const std::string folder = sep == std::string::npos ? "." : (sep == 0 ? "/" : native.substr(0, sep));
  std::vector<std::string> matches;
  fs::directory_iterator it(folder, ec);
  if (ec) return 0;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string entry = it->path().filename().string();
    if (WildcardMatch(name.c_str(), entry.c_str())) matches.push_back(entry);
  }
  if (matches.empty()) return 0;
  // The system lists names in order; take the first of them.
  const std::string first = *std::min_element(matches.begin(), matches.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return AsciiLower(x) < AsciiLower(y); });
  });
  const fs::file_time_type time = fs::last_write_time(fs::path(folder) / first, ec);
  return ec ? 0 : SecondsSince1970(time);
}

}  // namespace Orvo
