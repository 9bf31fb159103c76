#include "platform/files/Paths.h"

#include <dirent.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// ASCII only: the folding must not depend on the user's locale.
bool EqualNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (y == 0) return false;
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return b[i] == 0;
}

// The entry of `folder` whose name equals `name` ignoring case. When several
// do, the smallest name wins so that the choice does not depend on the order
// the file system lists them in. Empty when none does.
std::string FindNoCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return std::string();
  std::string best;
  while (dirent* e = readdir(dir)) {
    if (EqualNoCase(name, e->d_name) && (best.empty() || best > e->d_name)) best = e->d_name;
  }
  closedir(dir);
  return best;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  std::vector<char> buf(16384);
  passwd pw;
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return "/tmp";
}

std::string StripTrailingSlashes(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// An XDG variable counts only when it holds an absolute path.
std::string XdgOr(const char* variable, const char* underHome) {
  const char* v = std::getenv(variable);
  if (v != nullptr && v[0] == '/') return StripTrailingSlashes(v);
  return StripTrailingSlashes(HomeFolder()) + underHome;
}

// A folder we made ourselves, that no one else owns or can write into.
bool IsPrivateFolder(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
         (st.st_mode & 077) == 0;
}

}  // namespace

std::string ToNativePath(const std::string& gamePath) {
  std::string path = gamePath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (path.empty() || Exists(path)) return path;

  // Walk the components, fixing the case of each one that does not exist as
  // written. Once a component matches nothing the rest cannot exist either.
  std::string out;
  size_t pos = 0;
  if (path[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool parentExists = true;
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(pos, end - pos);
    if (!part.empty()) {
      if (part != "." && part != ".." && parentExists && !Exists(out + part)) {
        std::string match = FindNoCase(out, part);
        if (match.empty()) {
          parentExists = false;
        } else {
          part = match;
        }
      }
      out += part;
    }
    if (end < path.size()) out += '/';
    pos = end + 1;
  }
  return out;
}

std::string XdgDataHome() { return XdgOr("XDG_DATA_HOME", "/.local/share"); }

std::string XdgConfigHome() { return XdgOr("XDG_CONFIG_HOME", "/.config"); }

std::string XdgRuntimeDir() {
  const char* v = std::getenv("XDG_RUNTIME_DIR");
  if (v != nullptr && v[0] == '/') return StripTrailingSlashes(v);

  // Made once per process: /tmp/silvaquen-<uid>, or a fresh private folder
  // when that name is taken by something we do not trust.
  static std::mutex lock;
  static std::string made;
  std::lock_guard<std::mutex> guard(lock);
  if (!made.empty() && IsPrivateFolder(made)) return made;
  std::string path = "/tmp/silvaquen-" + std::to_string(getuid());
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) path.clear();
  if (path.empty() || !IsPrivateFolder(path)) {
    std::string pattern = "/tmp/silvaquen-" + std::to_string(getuid()) + "-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    path = mkdtemp(buf.data()) != nullptr ? std::string(buf.data()) : std::string("/tmp");
  }
  made = path;
  return made;
}

std::string ExecutablePath() {
  std::vector<char> buf(PATH_MAX + 1);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return std::string();
  return std::string(buf.data(), static_cast<size_t>(n));
}

std::string ExecutableFolder() {
  const std::string exe = ExecutablePath();
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return "./";
  return exe.substr(0, slash + 1);
}

std::string AppDataFolder(const std::string& company, const std::string& product) {
  return XdgDataHome() + "/" + company + "/" + product + "/";
}

}  // namespace platform
