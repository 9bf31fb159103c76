// Fuzzes font descriptors: loads one as a bitmap font (every layer image is a
// small blank picture), then measures and draws with it at a few sizes,
// scales and tags.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "fuzz/FuzzScratchFile.h"
#include "render/font/FontServices.h"
#include "render/font/ImageFont.h"
#include "render/graphics/Graphics.h"
#include "render/image/SharedImage.h"
#include "render/image/memory/MemoryImage.h"

namespace {

class BlankFontServices : public Orvo::FontServices {
 public:
  BlankFontServices() {
    image_.Create(64, 32);
    uint32_t* bits = image_.GetBits();
    // Every third pixel is opaque white and the rest are half transparent, so drawing meets both
    // kinds of alpha. The pixels are written directly, hence the BitsChanged call after the loop.
    for (size_t p = 0; p < image_.GetPixelCount(); ++p) bits[p] = (p % 3 == 0) ? 0xFFFFFFFFu : 0x80FFFFFFu;
    image_.BitsChanged();
    // Points into this same object, so the object must stay where it is and not be copied.
    entry_.mImage = &image_;
  }
  void ShowError(const std::string&) override {}
  Orvo::SharedImageEntry* GetSharedImage(const std::string& path, const std::string&, bool* loaded) override {
    *loaded = false;
    // A descriptor can reach the failed-image path by naming a file with "missing" in it.
    return path.find("missing") == std::string::npos ? &entry_ : nullptr;
  }
  int32_t GetScreenPixelsPerInch() override { return 96; }

 private:
  Orvo::MemoryImage image_;
  Orvo::SharedImageEntry entry_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::ScratchFile("font", ".txt");
  fuzz::WriteScratchFile(path, data, size);
  // Static, so it outlives each font that holds its address.
  static BlankFontServices services;
  {
    Orvo::ImageFont font(&services, path);
    Orvo::MemoryImage target;
    target.Create(48, 24);
    Orvo::Graphics g(&target);
    g.SetFont(&font);
    const std::wstring text = L"Ab ^FF0000^c\nd^^e fg";
    for (int round = 0; round < 4; ++round) {
      font.StringWidth(text);
      g.DrawString(text, 2, 12);
      g.DrawWrappedString(Orvo::IntRect(0, 0, 30, 0), text);
      g.DrawWrappedStringTransformed(text, Orvo::Matrix3x3(), 1.5f, 2.0f, 30, 0);
      // The changes come after the drawing and add up: round 0 uses the font as loaded, round 3
      // has the scale, the tag and the larger size together.
      if (round == 0) font.SetScale(0.5);
      if (round == 1) font.AddTag(L"bold");
      if (round == 2) font.SetPointSize(font.GetPointSize() + 7);
    }
    // Copied after all the changes, so Duplicate works on an altered font.
    std::unique_ptr<Orvo::Font> copy(font.Duplicate());
    copy->StringWidth(text);
  }
  std::filesystem::remove(path);
  return 0;
}
