/*
 * Loads a font descriptor into data that fonts share by reference count, and answers character and
 * layer lookups on it. Load sets the services and the error prefix before parsing, because
 * ReportError, reached through Error and FindLayer, builds and shows its text with them. Failures
 * come back as false with a report kept.
 */
#include "render/font/FontData.h"

#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "render/font/FontServices.h"

namespace Orvo {

namespace {

// Enough to read any real failure; a hostile file cannot grow it for ever.
constexpr size_t kMaxKeptReports = 64;

}  // namespace

FontLayerSpec::FontLayerSpec(const FontLayerSpec& other)
    : mOwner(other.mOwner),
      mName(other.mName),
      mRequiredTags(other.mRequiredTags),
      mExcludedTags(other.mExcludedTags),
      mGlyphs(other.mGlyphs),
      mColorMult(other.mColorMult),
      mColorAdd(other.mColorAdd),
      mImage(other.mImage),
      mDrawMode(other.mDrawMode),
      mOffsetX(other.mOffsetX),
      mOffsetY(other.mOffsetY),
      mSpacing(other.mSpacing),
      mMinPointSize(other.mMinPointSize),
      mMaxPointSize(other.mMaxPointSize),
      mPointSize(other.mPointSize),
      mAscent(other.mAscent),
      mAscentPadding(other.mAscentPadding),
      mHeight(other.mHeight),
      mDefaultHeight(other.mDefaultHeight),
      mLineSpacingOffset(other.mLineSpacingOffset),
      mBaseOrder(other.mBaseOrder) {}

FontData::FontData() = default;

FontData::~FontData() = default;

void FontData::Release() {
  // The count starts at 0, so a Release with no Retain before it also deletes; touch no member
  // after this line.
  if (--mRefCount <= 0) delete this;
}

bool FontData::Load(const std::string& path, FontServices* services) {
  if (mLoaded) return false;
  mServices = services;
  errorText_.clear();
  mErrorPrefix = "Font Descriptor Error in " + path + "\r\n";
  mPath = path;
  // A failed parse leaves mLoaded false, so Load may be called again; mReports is not cleared here
  // and keeps earlier reports.
  mLoaded = LoadDescriptor(path);
  ClearDefines();
  return true;
}

wchar_t FontData::MapChar(wchar_t ch) const {
  auto found = mCharMap.find(ch);
  return found == mCharMap.end() ? 0 : found->second;
}

bool FontData::FindLayer(const DataElement* value, FontLayerSpec** layer) {
  *layer = nullptr;
  // A null value or a list fails without a report; only an unknown name produces one.
  if (value == nullptr || value->isList) return false;
  auto found = mLayerIndex.find(ToUpperWide(static_cast<const SingleDataElement*>(value)->value));
  if (found == mLayerIndex.end()) {
    ReportError("Undefined Layer");
    return false;
  }
  *layer = found->second;
  return true;
}

bool FontData::ReportError(const std::string& text) {
  std::string report = mErrorPrefix + text;
  if (!currentStatement_.empty()) {
    report += " on Line " + FormatString("%d:\r\n\r\n", currentLine_) + WideToString(currentStatement_);
  }
  errorText_ = report;
  // Once 64 reports are kept the list stops growing, but errorText_ and the services still get
  // each new one.
  if (mReports.size() < kMaxKeptReports) mReports.push_back(report);
  if (mServices != nullptr) mServices->ShowError(report);
  return false;
}

}  // namespace Orvo
