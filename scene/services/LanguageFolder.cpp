// The language folder and the redirection of "loc\" paths into it.
#include "scene/services/LanguageFolder.h"

#include "render/font/ImageFont.h"

namespace Orvo {

std::string gLanguageFolder = "loc\\";

void SetLanguageFolder(const std::string& folder) {
  gLanguageFolder = folder;
  SetFontLanguageFolder(folder);
}

std::string RedirectLanguagePath(const std::string& path) {
  if (path.compare(0, 4, "loc\\") == 0 || path.compare(0, 4, "loc/") == 0) return gLanguageFolder + path.substr(4);
  return path;
}

}  // namespace Orvo
