#pragma once

// Font services for the demo's descriptor fonts outside the game: reads layer
// images with the image-file layer, from the archive or loose files, as the
// game's services do, and keeps every error a font shows.

#include <map>
#include <memory>
#include <string>

#include "render/font/FontServices.h"
#include "render/image/SharedImage.h"
#include "render/image/files/ImageLib.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

class DemoFontServices : public FontServices {
 public:
  ~DemoFontServices() override {
    for (auto& [path, entry] : mEntries) delete entry->mImage;
  }
  void ShowError(const std::string& text) override { mErrors += text + "\n"; }
  SharedImageEntry* GetSharedImage(const std::string& path, const std::string&, bool* loaded) override {
    *loaded = false;
    if (auto found = mEntries.find(path); found != mEntries.end()) return found->second.get();
    std::unique_ptr<ImageLib::Image> read = ImageLib::ReadImage(path, false);
    if (!read) return nullptr;
    auto entry = std::make_unique<SharedImageEntry>();
    entry->mImage = new MemoryImage(nullptr);
    entry->mImage->SetBits(read->GetBits(), read->GetWidth(), read->GetHeight(), true);
    *loaded = true;
    return (mEntries[path] = std::move(entry)).get();
  }
  int32_t GetScreenPixelsPerInch() override { return 96; }

  std::string mErrors;

 private:
  std::map<std::string, std::unique_ptr<SharedImageEntry>> mEntries;
};

}  // namespace Orvo
