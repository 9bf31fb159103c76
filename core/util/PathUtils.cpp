/*
 * Splits and joins path text without touching the disk. The splitting helpers share one search for
 * the last separator. ResolveRelativePath walks the leading components of the relative path,
 * editing the folder text as it goes, then joins drive, folder and remainder.
 */
#include "core/util/StringUtils.h"

namespace Orvo {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

}  // namespace

std::string GetFileName(const std::string& path) {
  const size_t sep = LastSeparator(path);
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string GetFileStem(const std::string& path) {
  const std::string name = GetFileName(path);
  // Searching the name rather than the whole path keeps a dot in a folder from counting. Only the
  // last extension goes: "a.tar.gz" gives "a.tar".
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ExtractFolder(const std::string& path, bool withSeparator) {
  const size_t sep = LastSeparator(path);
  if (sep == std::string::npos) return std::string();
  return path.substr(0, withSeparator ? sep + 1 : sep);
}

std::string RemoveTrailingSlash(const std::string& path) {
  if (!path.empty() && IsSeparator(path.back())) return path.substr(0, path.size() - 1);
  return path;
}

std::string AddTrailingSlash(const std::string& path) {
  // An empty path stays empty, since a lone separator would turn it into the root.
  if (path.empty() || IsSeparator(path.back())) return path;
  return path + '\\';
}

std::string ResolveRelativePath(const std::string& relativePath, const std::string& baseFolder) {
  if (relativePath.size() >= 2 && relativePath[1] == ':') return relativePath;
  if (!relativePath.empty() && relativePath[0] == '/') return relativePath;

  char sep = '/';
  if (relativePath.find('\\') != std::string::npos || baseFolder.find('\\') != std::string::npos) sep = '\\';

  std::string drive;
  std::string path = baseFolder;
  // The drive is set aside so that ".." cannot remove it.
  if (path.size() >= 2 && path[1] == ':') {
    drive = path.substr(0, 2);
    path.erase(0, 2);
  }
  if (!path.empty() && !IsSeparator(path.back())) path += sep;

  // Only the leading "." and ".." components are resolved; the first plain
  // component ends the walk.
  std::string rest = relativePath;
  while (!path.empty()) {
    const size_t split = rest.find_first_of("\\/");
    if (split == std::string::npos) break;
    const std::string component = rest.substr(0, split);
    rest.erase(0, split + 1);
    if (component == "..") {
      const size_t last = LastSeparator(path);  // the path ends in a separator here
      // With last at 0, last - 1 would wrap to npos and find the same separator again. For "\a\b\"
      // last is 4 and start becomes 3, so "b\" is cut.
      const size_t previous = last == 0 ? std::string::npos : path.find_last_of("\\/", last - 1);
      const size_t start = previous == std::string::npos ? 0 : previous + 1;
      // A folder that already ends in ".." has no name to drop, so "..\" grows to "..\..\".
      if (path.compare(start, last - start, "..") == 0) {
        path += "..";
        path += sep;
      } else {
        path.erase(start);
      }
    } else if (component == ".") {
      continue;
    } else if (component.empty()) {
      // An empty component comes from a leading or doubled separator; the path restarts at the
      // root, on the same drive.
      path.assign(1, sep);
      break;
    } else {
      path += component;
      path += sep;
      break;
    }
  }

  std::string result = drive + path + rest;
  for (char& c : result) {
    if (IsSeparator(c)) c = sep;
  }
  return result;
}

}  // namespace Orvo
