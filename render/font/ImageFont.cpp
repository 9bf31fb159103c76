/*
 * Measures text with fonts whose glyphs are rectangles of layer images, and passes drawing on to
 * DrawStringLayered. A constructor loads a FontData, and BuildActiveLayers picks the layers that
 * fit the current point size and tags, scaling their images if needed. Changes of size, scale or
 * tags just clear mLayersUpToDate; Prepare rebuilds when a width or the metrics version is next
 * asked for. Active layers point into the reference-counted FontData, which copies of a font
 * share, so they must go before the reference does.
 */
#include "render/font/ImageFont.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "core/util/StringUtils.h"
#include "render/font/FontServices.h"
#include "render/graphics/Graphics.h"
#include "render/graphics/GraphicsArithmetic.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

namespace {

// Guards gLanguageFolder. The getter returns a copy made under the lock, so callers never hold a
// reference to the shared string.
std::mutex gLanguageFolderMutex;
std::string gLanguageFolder;

// Scaled layer images larger than this are not built: a descriptor asking
// for them is broken, and the allocation could fail.
constexpr int64_t kMaxScaledSide = 16384;
// 16,777,216 pixels, so a strip of the full 16384 width may be at most 1024 high.
constexpr int64_t kMaxScaledPixels = int64_t{1} << 24;

}  // namespace

void SetFontLanguageFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(gLanguageFolderMutex);
  gLanguageFolder = folder;
}

std::string GetFontLanguageFolder() {
  std::lock_guard<std::mutex> lock(gLanguageFolderMutex);
  return gLanguageFolder;
}

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mSpec(other.mSpec), mImage(other.mImage), mOwnsImage(other.mOwnsImage), mScaledRects(other.mScaledRects) {
  // The initializer copied the other layer's pointer; an owned image is replaced by a copy here,
  // or both destructors would delete the same one. The cast holds because BuildActiveLayers sets
  // mOwnsImage just for a MemoryImage.
  if (mOwnsImage && other.mImage != nullptr) mImage = new MemoryImage(*static_cast<MemoryImage*>(other.mImage));
}

ActiveFontLayer::~ActiveFontLayer() {
  if (mOwnsImage) delete mImage;
}

ImageFont::ImageFont(FontServices* services, const std::string& descriptorPath) : mFontData(new FontData()) {
  mFontData->Retain();
  std::string path = descriptorPath;
  // A leading "loc" folder stands for the language folder. No separator is added, so the folder
  // must end with one: with "fonts/de/", "loc/a.txt" becomes "fonts/de/a.txt".
  if (path.compare(0, 4, "loc\\") == 0 || path.compare(0, 4, "loc/") == 0) {
    path = GetFontLanguageFolder() + path.substr(4);
  }
  mFontData->Load(path, services != nullptr ? services : GetFontServices());
  // Must precede BuildActiveLayers, which selects and scales layers by this size.
  mPointSize = mFontData->GetDefaultPointSize();
  BuildActiveLayers();
  mLayersUpToDate = true;
}

ImageFont::ImageFont(Image* stripImage, const std::string& widthFilePath) : mFontData(new FontData()) {
  mFontData->Retain();
  mFontData->LoadPlainText(stripImage, widthFilePath);
  mPointSize = mFontData->GetDefaultPointSize();
  BuildActiveLayers();
  mLayersUpToDate = true;
}

ImageFont::ImageFont(const ImageFont& other)
    : Font(other),
      mFontData(other.mFontData),
      mPointSize(other.mPointSize),
      mTags(other.mTags),
      mLayersUpToDate(other.mLayersUpToDate),
      mMetricsVersion(other.mMetricsVersion),
      mScale(other.mScale) {
  mFontData->Retain();
  // Stale layers are not worth copying; the new font builds its own on its first Prepare.
  if (mLayersUpToDate) {
    for (const auto& layer : other.mActiveLayers) mActiveLayers.push_back(std::make_unique<ActiveFontLayer>(*layer));
  }
}

ImageFont::~ImageFont() {
  // Active layers refer to specs and unscaled images held by the font data, so they are destroyed
  // before it is released.
  mActiveLayers.clear();
  mFontData->Release();
}

Font* ImageFont::Duplicate() { return new ImageFont(*this); }

double ImageFont::LayerRatio(const FontLayerSpec& layer) const {
  // Point size 24 at scale 1.5 with a layer made for 12 gives 3.0. A layer with point size 0 has
  // no size of its own and follows mScale alone.
  if (layer.mPointSize != 0) return static_cast<double>(mPointSize) * mScale / static_cast<double>(layer.mPointSize);
  return mScale;
}

namespace {
// Shared by all fonts, so two separate builds do not get the same number; a copied font keeps its
// source's version until it is rebuilt.
std::atomic<uint64_t> gFontMetricsVersions{0};
}  // namespace

bool ImageFont::GetMetricsVersion(uint64_t& out) {
  Prepare();
  out = mMetricsVersion;
  return true;
}

void ImageFont::BuildActiveLayers() {
  mMetricsVersion = ++gFontMetricsVersions;
  if (!mFontData->IsLoaded()) return;
  mActiveLayers.clear();
  mAscent = 0;
  mAscentPadding = 0;
  mHeight = 0;
  mLineSpacingOffset = 0;

  bool first = true;
  for (const FontLayerSpec& layer : mFontData->GetLayers()) {
    // Both bounds are inclusive: a range of 10 to 12 takes sizes 10, 11 and 12.
    if (layer.mMinPointSize > mPointSize) continue;
    if (layer.mMaxPointSize != -1 && layer.mMaxPointSize < mPointSize) continue;
    auto inTags = [this](const std::wstring& tag) { return std::find(mTags.begin(), mTags.end(), tag) != mTags.end(); };
    if (!std::all_of(layer.mRequiredTags.begin(), layer.mRequiredTags.end(), inTags)) continue;
    if (std::any_of(layer.mExcludedTags.begin(), layer.mExcludedTags.end(), inTags)) continue;

    auto active = std::make_unique<ActiveFontLayer>();
    active->mSpec = &layer;
    const double ratio = LayerRatio(layer);
    Image* layerImage = layer.mImage.GetImage();
    // At natural size the layer's own image and rectangles are used directly, without ownership.
    // Otherwise the glyphs are redrawn into a new strip.
    if (mScale != 1.0 || (layer.mPointSize != 0 && layer.mPointSize != mPointSize)) {
      int64_t totalWidth = 0;
      int64_t maxHeight = 0;
      for (const auto& [ch, glyph] : layer.mGlyphs) {
        // Glyphs are packed from left to right in map order. At ratio 1.5, widths 10 and 7 become
        // 15 at x 0 and 10 at x 15, for a total of 25.
        const IntRect scaled(ClampToInt(totalWidth), 0, TruncToInt(glyph.mImageRect.mWidth * ratio),
                             TruncToInt(glyph.mImageRect.mHeight * ratio));
        active->mScaledRects[ch] = scaled;
        totalWidth += std::max(scaled.mWidth, 0);
        maxHeight = std::max<int64_t>(maxHeight, scaled.mHeight);
      }
      // The side limits are tested before the product, which keeps it small. A layer that fails
      // still counts for the metrics but has no image.
      if (layerImage != nullptr && totalWidth > 0 && maxHeight > 0 && totalWidth <= kMaxScaledSide &&
          maxHeight <= kMaxScaledSide && totalWidth * maxHeight <= kMaxScaledPixels) {
        auto scaledImage = std::make_unique<MemoryImage>();
        scaledImage->Create(static_cast<int32_t>(totalWidth), static_cast<int32_t>(maxHeight));
        scaledImage->GetBits();
        Graphics g(scaledImage.get());
        for (const auto& [ch, glyph] : layer.mGlyphs) {
          const IntRect& scaled = active->mScaledRects[ch];
          if (scaled.mWidth <= 0 || scaled.mHeight <= 0) continue;
          g.DrawImageStretchedPart(layerImage, scaled, glyph.mImageRect);
        }
        scaledImage->ConvertToPalette();
        active->mImage = scaledImage.release();
        active->mOwnsImage = true;
      }
    } else {
      active->mImage = layerImage;
      for (const auto& [ch, glyph] : layer.mGlyphs) active->mScaledRects[ch] = glyph.mImageRect;
    }

    const int32_t ascent = TruncToInt(layer.mAscent * ratio);
    const int32_t height = TruncToInt((layer.mHeight != 0 ? layer.mHeight : layer.mDefaultHeight) * ratio);
    const int32_t padding = TruncToInt(layer.mAscentPadding * ratio);
    const int32_t lineOffset = TruncToInt(layer.mLineSpacingOffset * ratio);
    mAscent = std::max(mAscent, ascent);
    mHeight = std::max(mHeight, height);
    // The first layer sets the value outright, since the starting 0 would win the minimum over
    // paddings 3 and 5, or the maximum over line offsets -4 and -2.
    mAscentPadding = first ? padding : std::min(mAscentPadding, padding);
    mLineSpacingOffset = first ? lineOffset : std::max(mLineSpacingOffset, lineOffset);
    first = false;
    mActiveLayers.push_back(std::move(active));
  }
}

void ImageFont::Prepare() {
  if (!mLayersUpToDate) BuildActiveLayers();
  mLayersUpToDate = true;
}

void ImageFont::SetPointSize(int32_t pointSize) {
  mPointSize = pointSize;
  mLayersUpToDate = false;
}

int32_t ImageFont::GetPointSize() { return mPointSize; }

void ImageFont::SetScale(double scale) {
  mScale = scale;
  mLayersUpToDate = false;
}

int32_t ImageFont::GetDefaultPointSize() { return mFontData->GetDefaultPointSize(); }

bool ImageFont::AddTag(const std::wstring& tag) {
  // A tag is held once whatever its case, so RemoveTag needs to erase a single entry.
  if (HasTag(tag)) return false;
  mTags.push_back(ToUpperWide(tag));
  mLayersUpToDate = false;
  return true;
}

bool ImageFont::RemoveTag(const std::wstring& tag) {
  auto found = std::find(mTags.begin(), mTags.end(), ToUpperWide(tag));
  if (found == mTags.end()) return false;
  mTags.erase(found);
  mLayersUpToDate = false;
  return true;
}

bool ImageFont::HasTag(const std::wstring& tag) {
  return std::find(mTags.begin(), mTags.end(), ToUpperWide(tag)) != mTags.end();
}

std::wstring ImageFont::GetDefine(const std::wstring& name) {
  DataElement* define = mFontData->FindDefine(name);
  return define != nullptr ? DescParser::DataToText(define) : std::wstring();
}

int32_t ImageFont::StringWidth(const std::wstring& text) {
  int64_t width = 0;
  // 0 means that no character comes before, so the first one gets no kerning or spacing.
  wchar_t previous = 0;
  for (wchar_t ch : text) {
    width += CharWidthKern(ch, previous);
    previous = ch;
  }
  return ClampToInt(width);
}

int32_t ImageFont::CharWidth(wchar_t ch) { return CharWidthKern(ch, 0); }

// Takes the widest result among the active layers. With width 8, kerning -2, spacing 1 and ratio
// 2, a layer gives 16 - 2 = 14.
int32_t ImageFont::CharWidthKern(wchar_t ch, wchar_t previous) {
  Prepare();
  const wchar_t mapped = mFontData->MapChar(ch);
  const wchar_t mappedPrevious = mFontData->MapChar(previous);
  // A character the descriptor never named is neither measured nor drawn.
  if (mapped == 0 || mActiveLayers.empty()) return 0;
  int32_t best = 0;
  bool first = true;
  for (const auto& active : mActiveLayers) {
    const FontLayerSpec& layer = *active->mSpec;
    const double ratio = LayerRatio(layer);
    const GlyphRecord* glyph = layer.FindGlyph(mapped);
    const int32_t width = TruncToInt((glyph != nullptr ? glyph->mWidth : 0) * ratio);
    int32_t kerning = 0;
    if (mappedPrevious != 0) {
      const GlyphRecord* before = layer.FindGlyph(mappedPrevious);
      // Layer spacing is added together with the pair's kerning, so it applies between characters
      // and not before the first.
      const int64_t offset = int64_t{before != nullptr ? before->GetKerningOffset(mapped) : 0} + layer.mSpacing;
      kerning = TruncToInt(static_cast<double>(offset) * ratio);
    }
    const int32_t total = ClampToInt(int64_t{width} + kerning);
    // The first layer is taken as it is, so a negative total is not raised to 0.
    best = first ? total : std::max(best, total);
    first = false;
  }
  return best;
}

void ImageFont::DrawString(Graphics* g, int32_t x, int32_t y, const std::wstring& text, const RgbaColor& color,
                           const IntRect& clip) {
  DrawStringLayered(g, x, y, text, color, clip, nullptr, nullptr);
}

}  // namespace Orvo
