/*
 * Supplies the base reader, whose operations all refuse with -1, do nothing or answer false, and
 * the factory that chooses a real reader from the path alone. The factory opens nothing, so the
 * caller still has to call Open or SetData.
 */
#include "render/image/files/ImageFile.h"

#include <algorithm>
#include <cctype>

#include "render/image/files/TgaImage.h"

namespace Orvo {

int cFileImage::Open(const std::string& /*path*/) { return -1; }
int cFileImage::SetData(std::vector<uint8_t> /*data*/) { return -1; }
int cFileImage::FreeData() { return -1; }
int cFileImage::CopyIndices(const IntRect& /*source*/, const FileImageTarget& /*target*/) { return -1; }
int cFileImage::CopyAlpha(const IntRect& /*source*/, const FileImageTarget& /*target*/, FileImageChannel /*alpha*/) {
  return -1;
}
int cFileImage::CopyColor(const IntRect& /*source*/, const FileImageTarget& /*target*/, FileImageChannel /*red*/,
                          FileImageChannel /*green*/, FileImageChannel /*blue*/) {
  return -1;
}
void cFileImage::Dither(int /*redBits*/, int /*greenBits*/, int /*blueBits*/) {}
bool cFileImage::HasBlackIndex() const { return false; }

std::unique_ptr<cFileImage> CreateFileImage(const std::string& path) {
  constexpr size_t kMaxPath = 259;
  if (path.size() > kMaxPath) return nullptr;
  std::string lower = path;
  // Going through unsigned char matters: std::tolower is undefined for negative values, which
  // bytes above 127 can be as plain char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Matches anywhere in the path, so "A.TGA" and "a.tga.bak" both get a reader.
  if (lower.find(".tga") == std::string::npos) return nullptr;
  return std::make_unique<cTGAImage>();
}

}  // namespace Orvo
