/*
 * Keeps a TGA file whole in memory and copies rectangles of it, scaled where the sizes differ,
 * into buffers of one to four bytes per pixel. SetData checks the header and the length before it
 * keeps the bytes, and the copy calls fail until it has succeeded. They share one loop, CopyRect.
 * CopyColor and CopyAlpha change just their own channel bits, so both can fill the same target in
 * turn. The ImageLib functions at the end use this to build 32-bit pictures.
 */
#include "render/image/files/TgaImage.h"

#include <algorithm>
#include <cstdlib>

#include "render/image/files/ImageFileLimits.h"
#include "render/image/files/ImageFileSource.h"

namespace Orvo {

namespace {

constexpr size_t kHeaderSize = 18;
constexpr size_t kColorMapSize = 768;

// The limit keeps the mask built in Place inside the pixel: 5 bits at shift 11 just fit two bytes,
// at shift 12 they do not.
bool ChannelFits(FileImageChannel c, int bytesPerPixel) {
  return c.bits >= 1 && c.bits <= 8 && c.shift >= 0 && c.shift + c.bits <= bytesPerPixel * 8;
}

// The sums are done in 64 bits, since a large start plus a width could overflow an int.
bool SourceFits(const IntRect& r, int width, int height) {
  return r.mX >= 0 && r.mY >= 0 && r.mWidth > 0 && r.mHeight > 0 && int64_t{r.mX} + r.mWidth <= width &&
         int64_t{r.mY} + r.mHeight <= height;
}

bool TargetFits(const FileImageTarget& t) {
  const IntRect& r = t.rect;
  if (t.bits == nullptr || t.bytesPerPixel < 1 || t.bytesPerPixel > 4 || t.pitch <= 0) return false;
  if (r.mX < 0 || r.mY < 0 || r.mWidth <= 0 || r.mHeight <= 0) return false;
  const int64_t rowEnd = (int64_t{r.mX} + r.mWidth) * t.bytesPerPixel;
  if (rowEnd > t.pitch) return false;
  // The last row needs its own pixels but not a full pitch: a 4 by 3 rectangle at the origin, with
  // 4-byte pixels and pitch 32, needs 2 * 32 + 16 = 80 bytes.
  const int64_t last = (int64_t{r.mY} + r.mHeight - 1) * t.pitch + rowEnd;
  return static_cast<uint64_t>(last) <= t.size;
}

// Lowest byte first whatever the host's byte order, which also covers three-byte pixels;
// StorePixel is the reverse.
uint32_t LoadPixel(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint32_t{p[i]} << (8 * i);
  return v;
}

void StorePixel(uint8_t* p, int bytes, uint32_t v) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Keeps the top bits of the 8-bit value and leaves the pixel's other bits as they were. Value 200
// in 5 bits at shift 11 becomes 200 >> 3 = 25, stored as 25 << 11.
uint32_t Place(uint32_t pixel, uint32_t value8, FileImageChannel c) {
  const uint32_t mask = ((1u << c.bits) - 1u) << c.shift;
  return (pixel & ~mask) | (((value8 >> (8 - c.bits)) << c.shift) & mask);
}

}  // namespace

// Depends on mColorMapType, so SetData must read that byte before calling this: 18 without a map,
// 786 with one.
size_t cTGAImage::PixelOffset() const { return kHeaderSize + (mColorMapType != 0 ? kColorMapSize : 0); }

// A file that cannot be read, or is empty, leaves the earlier picture loaded; once bytes reach
// SetData that picture is gone, even if they are refused.
int cTGAImage::Open(const std::string& path) {
  std::unique_ptr<ImageLib::ImageFileSource> source = ImageLib::ImageFileSource::Open(path);
  if (!source) return 1;
  std::vector<uint8_t> data;
  if (!ImageLib::ReadAllBytes(*source, data) || data.empty()) return 1;
  return SetData(std::move(data)) == 0 ? 0 : 1;
}

// The old picture is dropped first and mData is filled last, so a refusal at any check leaves
// Valid() false.
int cTGAImage::SetData(std::vector<uint8_t> data) {
  FreeData();
  if (data.size() < kHeaderSize) return 1;
  const uint8_t* h = data.data();
  mColorMapType = h[1];
  mImageType = h[2];
  // Sizes are stored low byte first: 0x40, 0x01 gives 64 + 256 = 320.
  const int width = h[12] | (h[13] << 8);
  const int height = h[14] | (h[15] << 8);
  mPixelDepth = h[16];
  mDescriptor = h[17];
  if (mPixelDepth != 8 && mPixelDepth != 16 && mPixelDepth != 24 && mPixelDepth != 32) return 1;
  if (!ImageLib::ImageSizeAllowed(width, height)) return 1;
  // Run-length files are shorter than their raw size and end up refused here.
  const uint64_t needed = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * (mPixelDepth / 8u);
  // The first test keeps the unsigned subtraction from wrapping when the data ends inside the
  // colour map.
  if (data.size() < PixelOffset() || data.size() - PixelOffset() < needed) return 1;
  mWidth = width;
  mHeight = height;
  mData = std::move(data);
  return 0;
}

int cTGAImage::FreeData() {
  mData.clear();
  mData.shrink_to_fit();
  mWidth = 0;
  mHeight = 0;
  return 0;
}

// Rows are flipped for bottom-up files: with height 4, picture row 0 is file row 3. There is no
// range check here; CopyRect relies on SourceFits for that.
const uint8_t* cTGAImage::FilePixel(int x, int y) const {
  const int fileRow = IsTopDown() ? y : mHeight - 1 - y;
  const size_t bytes = mPixelDepth / 8u;
  return mData.data() + PixelOffset() +
         (static_cast<size_t>(fileRow) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * bytes;
}

cTGAImage::Bgra cTGAImage::ReadPixel(int x, int y) const {
  const uint8_t* p = FilePixel(x, y);
  switch (mPixelDepth) {
    case 8: {
      if (mColorMapType == 0) return {p[0], p[0], p[0], 255};
      // The map has 256 entries of three bytes, so no index can reach past it.
      const uint8_t* e = mData.data() + kHeaderSize + 3u * p[0];
      return {e[0], e[1], e[2], 255};
    }
    case 16: {
      // Five bits per channel, blue lowest; 31 becomes 248, and the top bit is ignored.
      const uint32_t w = p[0] | (p[1] << 8);
      return {(w & 31u) << 3, ((w >> 5) & 31u) << 3, ((w >> 10) & 31u) << 3, 255};
    }
    case 24:
      return {p[0], p[1], p[2], 255};
    default:
      return {p[0], p[1], p[2], p[3]};
  }
}

// Each destination pixel takes a box of source pixels, from x0, y0 up to but not including x1, y1.
// emit gets the old target word, the colour and the box's first corner, and returns the word to
// store. The checks come before any write, so -1 means an unchanged target.
template <typename Emit>
int cTGAImage::CopyRect(const IntRect& source, const FileImageTarget& target, Emit emit, bool average) const {
  if (!Valid() || !SourceFits(source, mWidth, mHeight) || !TargetFits(target)) return -1;
  const IntRect& dst = target.rect;
  // 16.16 steps through the source per destination pixel.
  const uint64_t stepX = (static_cast<uint64_t>(source.mWidth) << 16) / static_cast<uint64_t>(dst.mWidth);
  // Shrinking 10 pixels to 4 gives a step of 2.5, so the boxes start at 0, 2, 5 and 7. Rounding
  // the step down keeps the last box inside the source.
  const uint64_t stepY = (static_cast<uint64_t>(source.mHeight) << 16) / static_cast<uint64_t>(dst.mHeight);
  for (int dy = 0; dy < dst.mHeight; ++dy) {
    const int y0 = source.mY + static_cast<int>((dy * stepY) >> 16);
    // When enlarging, a box can come out empty; the max gives it one pixel, so the divisor n below
    // cannot be zero.
    const int y1 = std::max(y0 + 1, source.mY + static_cast<int>(((dy + 1) * stepY) >> 16));
    uint8_t* row = target.bits + static_cast<size_t>(dst.mY + dy) * static_cast<size_t>(target.pitch);
    for (int dx = 0; dx < dst.mWidth; ++dx) {
      const int x0 = source.mX + static_cast<int>((dx * stepX) >> 16);
      const int x1 = std::max(x0 + 1, source.mX + static_cast<int>(((dx + 1) * stepX) >> 16));
      Bgra px = ReadPixel(x0, y0);
      if (average && (x1 - x0 > 1 || y1 - y0 > 1)) {
        Bgra sum{0, 0, 0, 0};
        for (int y = y0; y < y1; ++y) {
          for (int x = x0; x < x1; ++x) {
            const Bgra s = ReadPixel(x, y);
            sum.b += s.b;
            sum.g += s.g;
            sum.r += s.r;
            sum.a += s.a;
          }
        }
        const uint32_t n = static_cast<uint32_t>((x1 - x0) * (y1 - y0));
        px = {sum.b / n, sum.g / n, sum.r / n, sum.a / n};
      }
      uint8_t* out = row + static_cast<size_t>(dst.mX + dx) * static_cast<size_t>(target.bytesPerPixel);
      StorePixel(out, target.bytesPerPixel, emit(LoadPixel(out, target.bytesPerPixel), px, x0, y0));
    }
  }
  return 0;
}

// An average of two indices would name an unrelated colour, so the box's first pixel is taken as
// it is.
int cTGAImage::CopyIndices(const IntRect& source, const FileImageTarget& target) {
  if (mPixelDepth != 8 || target.bytesPerPixel != 1) return -1;
  return CopyRect(
      source, target, [this](uint32_t, const Bgra&, int x, int y) { return uint32_t{*FilePixel(x, y)}; }, false);
}

int cTGAImage::CopyAlpha(const IntRect& source, const FileImageTarget& target, FileImageChannel alpha) {
  if (mPixelDepth != 32 || !ChannelFits(alpha, target.bytesPerPixel)) return -1;
  return CopyRect(
      source, target, [alpha](uint32_t pixel, const Bgra& px, int, int) { return Place(pixel, px.a, alpha); },
      true);
}

int cTGAImage::CopyColor(const IntRect& source, const FileImageTarget& target, FileImageChannel red,
                         FileImageChannel green, FileImageChannel blue) {
  if (!ChannelFits(red, target.bytesPerPixel) || !ChannelFits(green, target.bytesPerPixel) ||
      !ChannelFits(blue, target.bytesPerPixel)) {
    return -1;
  }
  return CopyRect(
      source, target,
      [=](uint32_t pixel, const Bgra& px, int, int) {
        return Place(Place(Place(pixel, px.r, red), px.g, green), px.b, blue);
      },
      true);
}

// Floyd-Steinberg error spreading, done in place on the file's own bytes, so later copies see the
// reduced colours. Rows run in alternate directions, and alpha is left alone.
void cTGAImage::Dither(int redBits, int greenBits, int blueBits) {
  if (!Valid() || (mPixelDepth != 24 && mPixelDepth != 32)) return;
  // Blue comes first to match the byte order of the pixels.
  const int bits[3] = {std::clamp(blueBits, 1, 8), std::clamp(greenBits, 1, 8), std::clamp(redBits, 1, 8)};
  const size_t bytes = mPixelDepth / 8u;
  const size_t w = static_cast<size_t>(mWidth);
  // Errors of the current and the next row, per channel, with a guard column each side.
  std::vector<int> cur((w + 2) * 3, 0);
  std::vector<int> next((w + 2) * 3, 0);
  uint8_t* base = mData.data() + PixelOffset();
  for (size_t y = 0; y < static_cast<size_t>(mHeight); ++y) {
    const bool leftToRight = (y % 2) == 0;
    std::fill(next.begin(), next.end(), 0);
    for (size_t i = 0; i < w; ++i) {
      const size_t x = leftToRight ? i : w - 1 - i;
      const ptrdiff_t dir = leftToRight ? 1 : -1;
      uint8_t* p = base + (y * w + x) * bytes;
      for (size_t c = 0; c < 3; ++c) {
        const size_t at = (x + 1) * 3 + c;
        const int want = std::clamp(p[c] + cur[at] / 16, 0, 255);
        const int drop = 8 - bits[c];
        const int got = (want >> drop) << drop;
        // With 5 bits, 100 becomes 96 and the error 4 spreads as 28, 12, 20 and 4. These are
        // sixteenths, adding up to 4 * 16, and are divided by 16 when their pixel is reached.
        const int err = want - got;
        p[c] = static_cast<uint8_t>(got);
        cur[static_cast<size_t>(static_cast<ptrdiff_t>(at) + 3 * dir)] += err * 7;
        next[static_cast<size_t>(static_cast<ptrdiff_t>(at) - 3 * dir)] += err * 3;
        next[at] += err * 5;
        next[static_cast<size_t>(static_cast<ptrdiff_t>(at) + 3 * dir)] += err * 1;
      }
    }
    std::swap(cur, next);
  }
}

// A black map entry counts only if some pixel uses it.
bool cTGAImage::HasBlackIndex() const {
  if (!Valid() || mPixelDepth != 8) return false;
  const size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
  const uint8_t* pixels = mData.data() + PixelOffset();
  for (size_t i = 0; i < count; ++i) {
    if (mColorMapType == 0) {
      if (pixels[i] == 0) return true;
      continue;
    }
    const uint8_t* e = mData.data() + kHeaderSize + 3u * pixels[i];
    if (e[0] == 0 && e[1] == 0 && e[2] == 0) return true;
  }
  return false;
}

}  // namespace Orvo

namespace ImageLib {

namespace {

std::unique_ptr<Image> ImageFromFileImage(Orvo::cFileImage& file, bool hasAlpha) {
  std::unique_ptr<Image> image = Image::Create(std::abs(file.GetWidth()), std::abs(file.GetHeight()));
  if (!image) return nullptr;
  Orvo::FileImageTarget target;
  target.bits = reinterpret_cast<uint8_t*>(image->mBits);
  target.size = static_cast<size_t>(image->mWidth) * static_cast<size_t>(image->mHeight) * 4;
  target.rect = Orvo::IntRect(0, 0, image->mWidth, image->mHeight);
  target.bytesPerPixel = 4;
  target.pitch = image->mWidth * 4;
  const Orvo::IntRect whole(0, 0, image->mWidth, image->mHeight);
  if (file.CopyColor(whole, target, {8, 16}, {8, 8}, {8, 0}) != 0) return nullptr;
  if (hasAlpha) {
    if (file.CopyAlpha(whole, target, {8, 24}) != 0) return nullptr;
  } else {
    const size_t count = static_cast<size_t>(image->mWidth) * static_cast<size_t>(image->mHeight);
    // CopyColor leaves the top byte alone, so opaque alpha has to be set here.
    for (size_t i = 0; i < count; ++i) image->mBits[i] |= 0xFF000000u;
  }
  return image;
}

}  // namespace

std::unique_ptr<Image> DecodeTga(std::vector<uint8_t> data) {
  Orvo::cTGAImage tga;
  if (tga.SetData(std::move(data)) != 0) return nullptr;
  return ImageFromFileImage(tga, tga.GetPixelDepth() == 32);
}

std::unique_ptr<Image> ReadTgaImage(const std::string& path) {
  std::unique_ptr<Orvo::cFileImage> file = Orvo::CreateFileImage(path);
  if (!file || file->Open(path) != 0) return nullptr;
  // The depth is known only for a cTGAImage; another file type is treated as opaque.
  const auto* tga = dynamic_cast<const Orvo::cTGAImage*>(file.get());
  return ImageFromFileImage(*file, tga != nullptr && tga->GetPixelDepth() == 32);
}

}  // namespace ImageLib
