#pragma once

#include <cstdint>
#include <string>

namespace Orvo {

struct SharedImageEntry;

// What fonts need of the application object, which lives in a library above
// this one: showing a descriptor error, loading a layer image into the shared
// image table, and the screen's pixels per inch for system fonts. The
// application object implements it; fonts made without services (tests, tools)
// report nothing, load no layer images and use 96 pixels per inch.
class FontServices {
 public:
  virtual ~FontServices() = default;

  // Shows a descriptor error in an error box; the text names file and line.
  virtual void ShowError(const std::string& text) = 0;
  // The shared image of a file and variant, loaded on first use, or null.
  // *loaded tells whether this call read the file.
  virtual SharedImageEntry* GetSharedImage(const std::string& path, const std::string& variant, bool* loaded) = 0;
  virtual int32_t GetScreenPixelsPerInch() = 0;
};

// The global application object's services, or null.
FontServices* GetFontServices();
void SetFontServices(FontServices* services);

}  // namespace Orvo
