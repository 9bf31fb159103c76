#include "app/devaids/Screenshot.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/util/StringUtils.h"
#include "platform/system/CriticalSection.h"
#include "platform/files/Paths.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"
#include "render/image/files/ImageLib.h"

namespace fs = std::filesystem;

namespace Orvo {
namespace {

bool EndsWithPngIgnoringCase(const std::string& name) {
  if (name.size() < 4) return false;
  const std::string tail = ToLowerString(name.substr(name.size() - 4));
  return tail == ".png";
}

}  // namespace

int32_t NextScreenshotNumber(const std::string& folder) {
  int32_t largest = 0;
  std::error_code ec;
  fs::directory_iterator it(platform::ToNativePath(folder), ec);
  if (!ec) {
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
      if (ec) break;
      const std::string name = it->path().filename().string();
      if (!EndsWithPngIgnoringCase(name)) continue;
      int number = 0;
      if (std::sscanf(name.c_str(), "image%d.png", &number) == 1 && number > largest) largest = number;
    }
  }
  // The largest int has no successor: start again from the top instead of
  // wrapping to a negative number.
  return largest < INT32_MAX ? largest + 1 : largest;
}

std::string WriteScreenshot(DDInterface* driver, const std::string& dataFolder) {
  if (driver == nullptr || driver->GetDrawSurface() == nullptr) return std::string();
  std::string folder = dataFolder + "_screenshots";
  MakeDirectories(folder);
  folder += "/";
  const std::string path = folder + "image" + FormatString("%d.png", NextScreenshotNumber(folder));

  // Read the draw surface back through a temporary image. While it is read
  // the driver has no draw surface, so the image is not taken for the 3D
  // path's screen. The lock keeps the cursor thread off the surface.
  std::unique_ptr<DDImage> capture;
  {
    platform::ScopedLock lock(driver->GetLock());
    const platform::SurfacePtr screen = driver->ExchangeDrawSurface(nullptr);
    capture = std::make_unique<DDImage>(driver);
    capture->AdoptSurface(screen);
    capture->GetBits();
    capture->DeleteSurface();
    driver->ExchangeDrawSurface(screen);
  }
  uint32_t* bits = capture->PeekBits();
  if (bits == nullptr) return std::string();
  ImageLib::Image picture;  // borrows the capture's pixels
  picture.mWidth = capture->GetWidth();
  picture.mHeight = capture->GetHeight();
  picture.mBits = bits;
  ImageLib::WritePngFile(path, picture);
  picture.mBits = nullptr;
  return path;
}

}  // namespace Orvo
