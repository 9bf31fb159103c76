/*
 * Finds, decodes and merges pictures by file name, and manages the pixel arrays they live in.
 * ReadImage with merging takes a colour and an alpha picture from TakeDecodedAhead, or has
 * ReadImageFiles look up both through ReadByBaseName. It then folds the alpha into the colour
 * picture's top byte. With no colour picture, the alpha picture itself is recoloured and returned.
 */
#include "render/image/files/ImageLib.h"

#include <cstring>
#include <new>

#include "render/image/files/DecodeAhead.h"
#include "render/image/files/ImageFileLimits.h"

namespace ImageLib {

std::atomic<uint32_t> gAlphaImageColor{0xFFFFFF};

Image::~Image() { delete[] mBits; }

namespace {

std::unique_ptr<Image> Allocate(int width, int height, bool zeroed) {
  if (!ImageSizeAllowed(width, height)) return nullptr;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  // A failed allocation must give null here, not an exception. The spare word is zeroed below even
  // when the pixels are not.
  uint32_t* bits = new (std::nothrow) uint32_t[count + 1];
  if (bits == nullptr) return nullptr;
  if (zeroed) std::memset(bits, 0, count * sizeof(uint32_t));
  bits[count] = 0;
  auto image = std::make_unique<Image>();
  image->mWidth = width;
  image->mHeight = height;
  image->mBits = bits;
  return image;
}

}  // namespace

std::unique_ptr<Image> Image::Create(int width, int height) { return Allocate(width, height, true); }

std::unique_ptr<Image> Image::CreateForOverwrite(int width, int height) { return Allocate(width, height, false); }

std::unique_ptr<uint32_t[]> Image::ReleaseBits() {
  std::unique_ptr<uint32_t[]> bits(mBits);
  // Without this the destructor would free the array the caller now owns.
  mBits = nullptr;
  mWidth = 0;
  mHeight = 0;
  return bits;
}

namespace {

bool EqualsIgnoreCase(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

size_t LastSeparator(const std::string& path) {
  const size_t back = path.rfind('\\');
  const size_t slash = path.rfind('/');
  // npos is the largest size_t, so std::max would pick it over a real position; the one-sided
  // cases are settled first.
  if (back == std::string::npos) return slash;
  if (slash == std::string::npos) return back;
  return std::max(back, slash);
}

std::unique_ptr<Image> ReadByBaseName(const std::string& path) {
  const size_t sep = LastSeparator(path);
  const size_t dot = path.rfind('.');
  // A dot before the last separator belongs to a folder: "a.b/pic" has no extension.
  const bool hasExt = dot != std::string::npos && (sep == std::string::npos || dot > sep);
  const std::string ext = hasExt ? path.substr(dot) : std::string();
  const std::string base = hasExt ? path.substr(0, dot) : path;

  struct Format {
    const char* ext;
    bool always;  // tried whatever the extension
    std::unique_ptr<Image> (*read)(const std::string&);
  };
  static const Format kFormats[] = {
      {".png", false, &ReadPngImage},      {".tga", true, &ReadTgaImage},
      {".jpg", true, &ReadJpegImage},      {".gif", false, &ReadGifImage},
      {".j2k", false, &ReadJpeg2000Image}, {".jp2", false, &ReadJpeg2000Image},
  };
  for (const Format& f : kFormats) {
    // "x.gif" tries .tga, .jpg, then .gif; "x.bmp" tries only .tga and .jpg; a bare "x" tries all
    // six. A file that fails to decode also falls through to the next format.
    if (!f.always && hasExt && !EqualsIgnoreCase(ext, f.ext)) continue;
    if (auto image = f.read(base + f.ext)) return image;
  }
  return nullptr;
}

}  // namespace

void ReadImageFiles(const std::string& path, std::unique_ptr<Image>& colour, std::unique_ptr<Image>& alpha) {
  colour = ReadByBaseName(path);
  const size_t sep = LastSeparator(path);
  const size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
  // The underscore goes before the name, not the folder: "ui/pic.jpg" gives "ui/_pic.jpg".
  alpha = ReadByBaseName(path.substr(0, nameStart) + '_' + path.substr(nameStart));
}

std::unique_ptr<Image> ReadImage(const std::string& path, bool mergeAlpha) {
  if (!mergeAlpha) return ReadByBaseName(path);
  std::unique_ptr<Image> image;
  std::unique_ptr<Image> alpha;
  if (!TakeDecodedAhead(path, image, alpha)) ReadImageFiles(path, image, alpha);
  if (!alpha) return image;

  const size_t count = static_cast<size_t>(alpha->mWidth) * static_cast<size_t>(alpha->mHeight);
  if (!image) {
    const uint32_t color = gAlphaImageColor.load(std::memory_order_relaxed) & 0xFFFFFFu;
    // With colour 0xFFFFFF, an alpha pixel 0xFF404040 becomes 0x40FFFFFF.
    for (size_t i = 0; i < count; ++i) alpha->mBits[i] = ((alpha->mBits[i] & 0xFFu) << 24) | color;
    return alpha;
  }
  // The loop indexes both arrays by one count, so the sizes must match; otherwise the colour
  // picture keeps its own alpha.
  if (image->mWidth == alpha->mWidth && image->mHeight == alpha->mHeight) {
    for (size_t i = 0; i < count; ++i) {
      image->mBits[i] = (image->mBits[i] & 0x00FFFFFFu) | ((alpha->mBits[i] & 0xFFu) << 24);
    }
  }
  return image;
}

}  // namespace ImageLib
