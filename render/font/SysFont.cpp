/*
 * Measures and draws text through a platform font face that is opened once, at a pixel height
 * fixed in the constructor. DrawString has RenderText build a new image for each call and passes
 * it to Graphics, with the top raised from the baseline by the ascent. RenderText stacks its
 * shadow and text passes in two buffers and then turns each pair of pixels into one ARGB value. If
 * no face could be opened, mFace stays null, widths are 0 and nothing is drawn.
 */
#include "render/font/SysFont.h"

#include <algorithm>
#include <vector>

#include "platform/text/SystemFont.h"
#include "render/font/FontServices.h"
#include "render/graphics/Graphics.h"
#include "render/graphics/Graphics3DPath.h"
#include "render/graphics/GraphicsArithmetic.h"
#include "render/image/EmptyImage.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

namespace {

constexpr int32_t kDefaultPixelsPerInch = 96;
// Off-screen text larger than this is not rendered (bad data, not text).
constexpr int64_t kMaxTextPixels = int64_t{1} << 24;

// One channel of the text colour laid over a background with GDI's
// antialiasing weight.
uint8_t Over(int32_t color, int32_t background, int32_t coverage) {
  // The colour is limited first, so the result always fits a byte. Adding 127 rounds to nearest:
  // 200 at coverage 128 gives 227 over white and 100 over black.
  const int32_t c = std::clamp(color, 0, 255);
  return static_cast<uint8_t>((c * coverage + background * (255 - coverage) + 127) / 255);
}

}  // namespace

int32_t SysFont::PointsToPixels(int32_t points, int32_t pixelsPerInch) {
  const int64_t product = int64_t{points} * pixelsPerInch;
  // Half the divisor is added away from zero because integer division truncates. 9 points at 100
  // pixels per inch is 12.5 and becomes 13; -9 points becomes -13.
  const int64_t rounded = product >= 0 ? (product + 36) / 72 : (product - 36) / 72;
  return ClampToInt(rounded);
}

SysFont::SysFont(const std::string& faceName, int32_t pointSize, bool bold, bool italic, bool underline)
    : mServices(GetFontServices()), mPixelHeight(PointsToPixels(pointSize, kDefaultPixelsPerInch)) {
  // Open reads mPixelHeight, so the height has to be set before this call.
  Open(faceName, bold, italic, underline);
}

SysFont::SysFont(FontServices* services, const std::string& faceName, int32_t pointSize, int32_t /*charSet*/)
    : mServices(services) {
  const int32_t pixelsPerInch = services != nullptr ? services->GetScreenPixelsPerInch() : kDefaultPixelsPerInch;
  // A resolution of zero or less would give a zero or reversed height, so it falls back to the
  // default.
  mPixelHeight = PointsToPixels(pointSize, pixelsPerInch > 0 ? pixelsPerInch : kDefaultPixelsPerInch);
  Open(faceName, false, false, false);
}

SysFont::SysFont(const SysFont& other) : Font(other), mServices(other.mServices), mPixelHeight(other.mPixelHeight) {
  // The face has a single owner, so the copy opens its own from the same request. Unlike Open,
  // this does not set mAscent and mHeight; they are left to the Font copy.
  if (other.mFace != nullptr) mFace = platform::SystemFontFace::Open(other.mFace->GetRequest());
}

SysFont::~SysFont() = default;

Font* SysFont::Duplicate() { return new SysFont(*this); }

void SysFont::Open(const std::string& faceName, bool bold, bool italic, bool underline) {
  platform::SystemFontRequest request;
  request.family = faceName;
  request.pixelHeight = mPixelHeight;
  request.bold = bold;
  request.italic = italic;
  request.underline = underline;
  mFace = platform::SystemFontFace::Open(request);
  // Without a face, the ascent and height stay as the Font constructor left them.
  if (mFace != nullptr) {
    mAscent = mFace->GetAscent();
    mHeight = mFace->GetHeight();
  }
}

std::string SysFont::GetFontFile() const { return mFace != nullptr ? mFace->GetFilePath() : std::string(); }

int32_t SysFont::StringWidth(const std::wstring& text) {
  if (mFace == nullptr || text.empty()) return 0;
  return mFace->MeasureText(text);
}

std::unique_ptr<MemoryImage> SysFont::RenderText(const std::wstring& text, const RgbaColor& color) {
  const int32_t width = StringWidth(text);
  const int32_t height = mHeight;
  // The area is computed in 64 bits so that a huge width cannot wrap past the limit. 4096 x 4096
  // pixels is just allowed.
  if (mFace == nullptr || width <= 0 || height <= 0 || int64_t{width} * height > kMaxTextPixels) return nullptr;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);

  // The same drawing over white (F) and over black (G), three bytes a pixel.
  std::vector<uint8_t> overWhite(count * 3, 255);
  std::vector<uint8_t> overBlack(count * 3, 0);
  std::vector<uint8_t> coverage(count);
  auto pass = [&](int32_t dx, int32_t dy, const RgbaColor& passColor) {
    // All passes share this buffer, so it is cleared to keep marks of the previous pass from being
    // laid down again.
    std::fill(coverage.begin(), coverage.end(), 0);
    mFace->RenderCoverage(text, dx, dy, coverage.data(), width, height, width);
    const int32_t channels[3] = {passColor.mRed, passColor.mGreen, passColor.mBlue};
    for (size_t p = 0; p < count; ++p) {
      if (coverage[p] == 0) continue;
      for (size_t c = 0; c < 3; ++c) {
        overWhite[p * 3 + c] = Over(channels[c], overWhite[p * 3 + c], coverage[p]);
        overBlack[p * 3 + c] = Over(channels[c], overBlack[p * 3 + c], coverage[p]);
      }
    }
  };
  // Later passes cover earlier ones, so the shadow has to be laid down before the text.
  if (mShadow) {
    pass(1, 1, gColorBlack);
    if (mDoubleStrike) pass(2, 1, gColorBlack);
  }
  pass(0, 0, color);
  // The same text one pixel to the right thickens the strokes.
  if (mDoubleStrike) pass(1, 0, color);

  auto image = std::make_unique<MemoryImage>();
  image->Create(width, height);
  uint32_t* bits = image->GetBits();
  for (size_t p = 0; p < count; ++p) {
    const uint8_t* f = &overWhite[p * 3];
    const uint8_t* g = &overBlack[p * 3];
    // Stays 0, fully transparent, where no pass has touched either background.
    uint32_t pixel = 0;
    if (f[0] == g[0] && f[1] == g[1] && f[2] == g[2]) {
      // Equal results mean that no background shows through, so the pixel is opaque and its colour
      // needs no recovery.
      pixel = 0xFF000000u | uint32_t{g[0]} << 16 | uint32_t{g[1]} << 8 | g[2];
    } else if (!(f[0] == 255 && f[1] == 255 && f[2] == 255 && g[0] == 0 && g[1] == 0 && g[2] == 0)) {
      // Per channel, G - F + 255 is the coverage and G x 255 / coverage the
      // colour that was laid down; the weakest channel gives the alpha.
      uint32_t alpha = 255;
      uint32_t value[3];
      for (int c = 0; c < 3; ++c) {
        // Colour 200 at coverage 128 left 227 over white and 100 over black: a is 100 - 227 + 255
        // = 128 and the colour 100 * 255 / 128 = 199, one off through rounding. If a is not
        // positive, the value is 0 and the division is skipped.
        const int32_t a = int32_t{g[c]} - int32_t{f[c]} + 255;
        value[c] = a > 0 ? static_cast<uint32_t>(std::min(255, g[c] * 255 / a)) : 0u;
        alpha = std::min(alpha, static_cast<uint32_t>(std::max(a, 0)));
      }
      pixel = alpha << 24 | value[0] << 16 | value[1] << 8 | value[2];
    }
    bits[p] = pixel;
  }
  image->BitsChanged();
  return image;
}

void SysFont::DrawString(Graphics* g, int32_t x, int32_t y, const std::wstring& text, const RgbaColor& color,
                         const IntRect&) {
  Image* dest = g->GetDestImage();
  // Leaves before RenderText, which would otherwise build an image that the empty destination
  // ignores.
  if (dest == &gEmptyImage) return;
  // Drawing on the screen while the 3D path has a scene open would be lost.
  if (Graphics3DPath* path = GetGraphics3DPath(); path != nullptr && path->IsScreenImageOn3D(dest)) path->EndScene();
  std::unique_ptr<MemoryImage> image = RenderText(text, color);
  // y is the baseline: with y 100 and an ascent of 12 the image starts at 88. The image is freed
  // when this function returns.
  if (image != nullptr) g->DrawImage(image.get(), x, WrapSub(y, mAscent));
}

}  // namespace Orvo
