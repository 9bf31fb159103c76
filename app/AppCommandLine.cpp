// The command line, the data folder, product information and web addresses.

#include "app/AppBase.h"

namespace Orvo {

void OrvoAppBase::ParseCommandLine() { mCommandLineParsed = true; }

void OrvoAppBase::SplitCommandLine(const std::string& text) { (void)text; }

void OrvoAppBase::HandleCommandLineParam(const std::string& key, const std::string& value) {
  (void)key;
  (void)value;
}

std::string OrvoAppBase::GetProductVersion(const std::string& filePath) {
  (void)filePath;
  return std::string();
}

bool OrvoAppBase::OpenUrl(const std::string& url, bool shutdownAfter) {
  (void)url;
  (void)shutdownAfter;
  return false;
}

void OrvoAppBase::UrlOpened(const std::string& url) { (void)url; }

void OrvoAppBase::UrlOpenFailed(const std::string& url) { (void)url; }

void OrvoAppBase::SetupAppDataFolder() {}

int32_t OrvoAppBase::PruneDemoRing(const std::string& baseName, int32_t ringSize, bool deleteOldest) {
  (void)baseName;
  (void)ringSize;
  (void)deleteOldest;
  return 0;
}

}  // namespace Orvo
