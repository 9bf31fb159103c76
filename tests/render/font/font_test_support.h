/*
 * Gives the font tests their files, pictures and host services. ScratchFolder supplies a place on
 * disk, WriteDescriptor puts descriptor text there, and FakeFontServices answers a font's requests
 * for layer images, either with blank pictures registered by file name or with PAM files read by
 * ReadPam. ReadPam and WritePam are a matching pair, so a picture written by one can be read back
 * by the other. The images belong to FakeFontServices, so it has to outlive the fonts that use
 * them.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/font/FontServices.h"
#include "render/image/SharedImage.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo::test {

// A folder of its own below the build tree, removed afterwards.
class ScratchFolder {
 public:
  // Has to be created while a test is running, since the folder is named after the current test as
  // "Suite.Name".
  ScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::path(SILVA_BINARY_DIR) / "test_scratch" / "font" /
            (std::string(info->test_suite_name()) + "." + info->name());
    // Clears what an earlier run may have left if it stopped before the destructor.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  // Builds the path and creates nothing, so it also serves for files that are meant to be missing.
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Descriptors are UTF-16LE.
inline std::string WriteDescriptor(const ScratchFolder& folder, const std::string& name, const std::wstring& text) {
  const std::string path = folder.File(name);
  std::ofstream out(path, std::ios::binary);
  // Writes the low byte first and no byte-order mark: L'A' becomes 41 00. A character is cut to 16
  // bits, so the text has to stay within that range.
  for (wchar_t ch : text) {
    const char bytes[2] = {static_cast<char>(ch & 0xFF), static_cast<char>((ch >> 8) & 0xFF)};
    out.write(bytes, 2);
  }
  return path;
}

// RGBA netpbm (PAM) pictures: the fixture atlas and the golden pictures.
inline std::unique_ptr<MemoryImage> ReadPam(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::string line;
  int width = 0;
  int height = 0;
  // Picks out width and height and skips other header lines, so four bytes per pixel are assumed
  // and not checked. The pixels begin right after the ENDHDR line.
  while (std::getline(in, line) && line != "ENDHDR") {
    if (line.rfind("WIDTH ", 0) == 0) width = std::stoi(line.substr(6));
    if (line.rfind("HEIGHT ", 0) == 0) height = std::stoi(line.substr(7));
  }
  if (width <= 0 || height <= 0) return nullptr;
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
  in.read(reinterpret_cast<char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
  // A file shorter than its header promises ends in null, like a missing file or a size of zero.
  if (!in) return nullptr;
  auto image = std::make_unique<MemoryImage>();
  image->Create(width, height);
  uint32_t* bits = image->GetBits();
  for (size_t p = 0; p < static_cast<size_t>(width) * height; ++p) {
    // The file holds R, G, B, A and the image wants alpha in the top byte: 20 30 50 FF becomes
    // 0xFF203050.
    bits[p] = uint32_t{rgba[p * 4 + 3]} << 24 | uint32_t{rgba[p * 4]} << 16 | uint32_t{rgba[p * 4 + 1]} << 8 |
              rgba[p * 4 + 2];
  }
  image->BitsChanged();
  return image;
}

inline void WritePam(const std::string& path, MemoryImage& image) {
  std::ofstream out(path, std::ios::binary);
  out << "P7\nWIDTH " << image.GetWidth() << "\nHEIGHT " << image.GetHeight()
      << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  const uint32_t* bits = image.GetBits();
  for (size_t p = 0; p < image.GetPixelCount(); ++p) {
    // The reverse of the packing in ReadPam; the casts keep the low byte of each shifted value.
    const char rgba[4] = {static_cast<char>(bits[p] >> 16), static_cast<char>(bits[p] >> 8),
                          static_cast<char>(bits[p]), static_cast<char>(bits[p] >> 24)};
    out.write(rgba, 4);
  }
}

// Loads layer images: PAM files from disk, or blank images of a size given
// per file name; records every error shown.
class FakeFontServices : public FontServices {
 public:
  // The entries hold plain pointers taken from unique_ptr, so the pictures are freed here.
  ~FakeFontServices() override {
    for (auto& [path, entry] : entries) delete entry->mImage;
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  SharedImageEntry* GetSharedImage(const std::string& path, const std::string&, bool* loaded) override {
    *loaded = false;
    // Entries are found by full path, blank sizes by bare file name. A repeated path returns the
    // same entry with *loaded still false, so true marks a picture created by this very call.
    auto found = entries.find(path);
    if (found != entries.end()) return found->second.get();
    std::unique_ptr<MemoryImage> image;
    const std::string name = std::filesystem::path(path).filename().string();
    if (auto sized = blankSizes.find(name); sized != blankSizes.end()) {
      image = std::make_unique<MemoryImage>();
      image->Create(sized->second.first, sized->second.second);
      image->GetBits();
    } else {
      image = ReadPam(path);
    }
    // A failure is not remembered: asking again tries the file again.
    if (image == nullptr) return nullptr;
    *loaded = true;
    auto entry = std::make_unique<SharedImageEntry>();
    entry->mImage = image.release();
    // Taken before the move empties the local pointer. The map owns the entry through a
    // unique_ptr, so the address stays valid when more entries are added.
    SharedImageEntry* raw = entry.get();
    entries[path] = std::move(entry);
    return raw;
  }
  int32_t GetScreenPixelsPerInch() override { return pixelsPerInch; }

  std::vector<std::string> errors;
  // Width and height by file name without folder; a test fills this before the font loads.
  std::map<std::string, std::pair<int32_t, int32_t>> blankSizes;
  std::map<std::string, std::unique_ptr<SharedImageEntry>> entries;
  int32_t pixelsPerInch = 96;
};

}  // namespace Orvo::test
