/*
 * Keeps one shared folder path that, unless empty, ends in a separator, so a file name can be
 * appended directly.
 */
#include "core/util/StringUtils.h"

namespace Orvo {

std::string gAppDataFolder;

void SetAppDataFolder(const std::string& path) {
  gAppDataFolder = path;
  if (!gAppDataFolder.empty() && gAppDataFolder.back() != '\\' && gAppDataFolder.back() != '/') {
    gAppDataFolder += '\\';
  }
}

std::string GetAppDataFolder() { return gAppDataFolder; }

}  // namespace Orvo
