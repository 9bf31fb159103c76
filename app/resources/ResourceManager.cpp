/*
 * Turns XML manifests into records of images, sounds and fonts, and loads what the records
 * describe group by group. ParseManifest passes each element to the parse method of its kind,
 * which stores a record in that kind's map and in the current group's list without loading
 * anything. StartLoadResources then picks a group, LoadNextResource loads one pending record per
 * call, and LoadResources repeats that to the end. The maps own the records while the group lists
 * hold plain pointers to them. Parsing and loading share the current group members and one failure
 * state, which keeps the first error until the next start.
 */
#include "app/resources/ResourceManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "app/resources/ResourceHost.h"
#include "app/sound/SoundManager.h"
#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "core/xml/XmlParser.h"
#include "render/display/DDImage.h"
#include "render/font/FontServices.h"
#include "render/font/ImageFont.h"
#include "render/font/SysFont.h"
#include "render/image/files/ImageFileLimits.h"
#include "render/image/files/ImageLib.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

namespace {

// Presence alone counts, even with an empty value. The flag attributes rely on this, since their
// text is not read.
bool HasAttribute(const XMLElement& element, const wchar_t* name) {
  return element.attributes.count(name) != 0;
}

// A missing attribute and an empty one both give an empty string; callers that must tell them
// apart ask HasAttribute first.
std::wstring Attribute(const XMLElement& element, const wchar_t* name) {
  auto it = element.attributes.find(name);
  return it == element.attributes.end() ? std::wstring() : it->second;
}

// C wtol: leading blanks, optional sign, digits; 0 when there are none.
// Out-of-range values saturate instead of overflowing.
int WideToInt(const std::wstring& text) {
  // wcstoll stops at the limits of long long, so a digit string of any length reaches the checks
  // below with its sign intact: "3000000000" ends as 2147483647.
  long long value = std::wcstoll(text.c_str(), nullptr, 10);
  if (value > 0x7fffffffLL) return 0x7fffffff;
  if (value < -0x7fffffffLL - 1) return static_cast<int>(-0x7fffffffLL - 1);
  return static_cast<int>(value);
}

// Cel rows or columns: at least 1 (0 would divide by zero wherever cels are
// measured) and no more than a picture can have pixels along a side (an
// animation allocates per frame).
int CelCount(const std::wstring& text) {
  // Missing digits and negative numbers end at 1 as well: "abc" reads as 0 and "-4" as -4, and
  // both are raised to 1.
  return std::clamp(WideToInt(text), 1, static_cast<int>(ImageLib::kMaxImageSide));
}

// wtol of the start and of the text after every ','.
std::vector<int32_t> ReadIntList(const std::wstring& text) {
  // The list has one entry more than the text has commas, so it is never empty. "5,,7" gives 5, 0,
  // 7: the middle read starts at the second comma and finds no digits.
  std::vector<int32_t> values;
  size_t start = 0;
  for (;;) {
    values.push_back(WideToInt(text.substr(start)));
    size_t comma = text.find(L',', start);
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  return values;
}

// Font tags: separated by these, at most this long in all.
constexpr const char* kTagSeparators = ", \t\r\n";
// The error text in ParseFontResource spells this number out, so the two have to change together.
constexpr size_t kMaxTagListLength = 1023;

// Takes off a single slash of either kind: "a//" becomes "a/", and "/" becomes empty.
std::string StripOneTrailingSlash(std::string text) {
  if (!text.empty() && (text.back() == '\\' || text.back() == '/')) text.pop_back();
  return text;
}

}  // namespace

// Orders names without regard to case, so a container sorted by it takes "Game" and "GAME" for the
// same key. When one name begins the other, the shorter comes first.
bool ResourceGroupLess::operator()(const std::string& a, const std::string& b) const {
  size_t count = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < count; ++i) {
    // The cast matters: tolower is undefined for negative values, which a plain char can hold for
    // bytes above 127.
    int ca = std::tolower(static_cast<unsigned char>(a[i]));
    int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}

// Gives the sound id back through the owner's host. Resetting it to -1 makes a second call do
// nothing and lets LoadNextResource load the sound again.
void ResourceManager::SoundRes::DeleteResource() {
  if (mSoundId >= 0 && mOwner != nullptr && mOwner->GetHost() != nullptr) {
    SoundManager* sounds = mOwner->GetHost()->GetSoundManager();
    if (sounds != nullptr) sounds->ReleaseSound(static_cast<unsigned int>(mSoundId));
  }
  mSoundId = -1;
}

ResourceManager::ResourceManager(ResourceHost* host) : mHost(host) {}

// Resources are released before their records go, because a sound record still asks the host for
// the sound manager. A host passed to the constructor must therefore outlive this object.
ResourceManager::~ResourceManager() {
  for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap}) {
    for (auto& entry : *map) entry.second->DeleteResource();
    map->clear();
  }
  delete mParser;
}

bool ResourceManager::Fail(const std::string& text) {
  if (mHasFailed) return false;
  mHasFailed = true;
  mError = text;
  if (mParser != nullptr) {
    int line = mParser->GetCurrentLine();
    if (line > 0) mError += " on Line " + std::to_string(line);
    std::string file = mParser->GetFileName();
    if (!file.empty()) mError += " in File '" + file + "'";
  }
  return false;
}

// Fills in what the three kinds share and checks the id against the map of its own kind, so an
// image and a sound may use the same id. The record is not stored here; on failure the caller's
// unique_ptr drops it.
bool ResourceManager::ParseCommonAttributes(const XMLElement& element, BaseRes* res, ResMap& map) {
  std::wstring path = Attribute(element, L"path");
  if (path.empty()) return Fail("No path specified.");
  res->mXMLAttributes = element.attributes.ToMap();
  res->mFromProgram = false;
  // A leading '!' marks a path that is no file name. It gets no default prefix, because LoadFont
  // and ParseFontResource look for "!ref:" and "!sys:" at the very start.
  if (path[0] == L'!') {
    res->mPath = WideToString(path);
    // LoadNextResource passes over these records, since the program itself supplies the resource.
    res->mFromProgram = (path == L"!program");
  } else {
    res->mPath = mDefaultPath + WideToString(path);
  }
  std::string id;
  // The prefix goes before given and derived ids alike: with prefix "IMG_", the id "Button" is
  // stored as "IMG_Button". Lookups need this full form.
  if (HasAttribute(element, L"id"))
    id = mDefaultIdPrefix + WideToString(Attribute(element, L"id"));
  else
    id = mDefaultIdPrefix + GetFileStem(res->mPath);
  res->mId = id;
  res->mResGroup = mCurResGroup;
  if (map.count(id) != 0) return Fail("Resource already defined.");
  return true;
}

namespace {

// Moves the record into the map and only then puts its address in the group list. Emplacing a null
// first leaves the record with the caller when the id is taken. A list pointer is good only while
// the map entry exists.
bool Insert(ResourceManager::ResMap& map, std::unique_ptr<ResourceManager::BaseRes>& res,
            std::list<ResourceManager::BaseRes*>* list) {
  auto [it, inserted] = map.emplace(res->mId, nullptr);
  if (!inserted) return false;
  it->second = std::move(res);
  if (list != nullptr) list->push_back(it->second.get());
  return true;
}

}  // namespace

bool ResourceManager::ParseSoundResource(const XMLElement& element) {
  auto res = std::make_unique<SoundRes>();
  // DeleteResource finds the sound manager through this pointer; without it the sound id would not
  // be given back.
  res->mOwner = this;
  if (!ParseCommonAttributes(element, res.get(), mSoundMap)) return false;
  // Text that swscanf cannot read leaves the record's default, just as a missing attribute does.
  if (HasAttribute(element, L"volume")) {
    double volume = -1.0;
    if (std::swscanf(Attribute(element, L"volume").c_str(), L"%lf", &volume) == 1) res->mVolume = volume;
  }
  if (HasAttribute(element, L"pan")) {
    int pan = 0;
    if (std::swscanf(Attribute(element, L"pan").c_str(), L"%d", &pan) == 1) res->mPanning = pan;
  }
  std::unique_ptr<BaseRes> base(std::move(res));
  if (!Insert(mSoundMap, base, mCurResGroupList)) return Fail("Resource already defined.");
  return true;
}

bool ResourceManager::ParseImageResource(const XMLElement& element) {
  auto res = std::make_unique<ImageRes>();
  if (!ParseCommonAttributes(element, res.get(), mImageMap)) return false;
  // These flags go by presence, so nopal="0" also turns the palette off.
  res->mPalletize = !HasAttribute(element, L"nopal");
  res->mA4R4G4B4 = HasAttribute(element, L"a4r4g4b4");
  res->mA8R8G8B8 = HasAttribute(element, L"a8r8g8b8");
  res->mDDSurface = HasAttribute(element, L"ddsurface");
  res->mPurgeBits = HasAttribute(element, L"nobits");
  // The plain attribute applies to both render paths, the other two to one each. The choice is
  // made at parse time, so a later change of render path does not alter the record.
  if (!res->mPurgeBits) {
    bool accelerated = mHost != nullptr && mHost->Is3DAccelerated();
    if (accelerated && HasAttribute(element, L"nobits3d")) res->mPurgeBits = true;
    if (!accelerated && HasAttribute(element, L"nobits2d")) res->mPurgeBits = true;
  }
  res->mMinimizeSubdivisions = HasAttribute(element, L"minsubdivide");
  if (HasAttribute(element, L"alphaimage"))
    res->mAlphaImage = mDefaultPath + WideToString(Attribute(element, L"alphaimage"));
  if (HasAttribute(element, L"alphagrid"))
    res->mAlphaGridImage = mDefaultPath + WideToString(Attribute(element, L"alphagrid"));
  if (HasAttribute(element, L"alphacolor")) {
    // The digits are hexadecimal with or without 0x: "ff0000" gives 0xFF0000.
    unsigned int color = 0;
    if (std::swscanf(Attribute(element, L"alphacolor").c_str(), L"%x", &color) == 1) res->mAlphaColor = color;
  }
  res->mVariant = WideToString(Attribute(element, L"variant"));
  if (HasAttribute(element, L"rows")) res->mRows = CelCount(Attribute(element, L"rows"));
  if (HasAttribute(element, L"cols")) res->mCols = CelCount(Attribute(element, L"cols"));

  int animType = 0;
  if (HasAttribute(element, L"anim")) {
    std::wstring anim = Attribute(element, L"anim");
    // Lower-casing first lets a manifest write "PingPong" as well. A missing attribute keeps type
    // 0, while an unknown word rejects the whole record.
    for (wchar_t& ch : anim) ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
    if (anim == L"none") animType = 0;
    else if (anim == L"once") animType = 1;
    else if (anim == L"pingpong") animType = 2;
    else if (anim == L"loop") animType = 3;
    else return Fail("Invalid animation type.");
  }
  res->mAnimInfo.mType = animType;
  if (animType != 0) {
    // The longer side is the frame count, which fits a strip: 1 row and 8 columns give 8 frames.
    // CelCount has already bounded both numbers.
    int frameCount = std::max(res->mRows, res->mCols);
    int beginDelay = 0;
    int endDelay = 0;
    if (HasAttribute(element, L"framedelay")) res->mAnimInfo.mFrameDelay = WideToInt(Attribute(element, L"framedelay"));
    if (HasAttribute(element, L"begindelay")) beginDelay = WideToInt(Attribute(element, L"begindelay"));
    if (HasAttribute(element, L"enddelay")) endDelay = WideToInt(Attribute(element, L"enddelay"));
    if (HasAttribute(element, L"perframedelay"))
      res->mAnimInfo.mPerFrameDelays = ReadIntList(Attribute(element, L"perframedelay"));
    if (HasAttribute(element, L"framemap")) res->mAnimInfo.mFrameMap = ReadIntList(Attribute(element, L"framemap"));
    res->mAnimInfo.Prepare(frameCount, beginDelay, endDelay);
  }
  std::unique_ptr<BaseRes> base(std::move(res));
  if (!Insert(mImageMap, base, mCurResGroupList)) return Fail("Resource already defined.");
  return true;
}

bool ResourceManager::ParseFontResource(const XMLElement& element) {
  auto res = std::make_unique<FontRes>();
  if (!ParseCommonAttributes(element, res.get(), mFontMap)) return false;
  res->mImagePath = WideToString(Attribute(element, L"image"));
  res->mTags = WideToString(Attribute(element, L"tags"));
  // Exactly 1023 characters still pass. The length is that of the raw text, separators included.
  if (res->mTags.size() > kMaxTagListLength) return Fail("Font tag list longer than 1023 characters.");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  if (res->mPath.rfind("!sys:", 0) == 0) {
    res->mSysFont = true;
    int size = 0;
    if (HasAttribute(element, L"size")) size = WideToInt(Attribute(element, L"size"));
    // A missing or unreadable size is 0 here and fails too, so a system font record always has a
    // size of at least 1.
    if (size < 1) return Fail("SysFont needs point size");
    res->mSize = size;
    res->mBold = HasAttribute(element, L"bold");
    res->mItalic = HasAttribute(element, L"italic");
    res->mShadow = HasAttribute(element, L"shadow");
    res->mUnderline = HasAttribute(element, L"underline");
  }
  std::unique_ptr<BaseRes> base(std::move(res));
  if (!Insert(mFontMap, base, mCurResGroupList)) return Fail("Resource already defined.");
  return true;
}

// Changes the prefixes for the elements that follow, also in later sections, since a new section
// does not reset them. Records already parsed keep their paths and ids.
bool ResourceManager::ParseSetDefaults(const XMLElement& element) {
  // An empty path means "no prefix": prefixing "/" would move every
  // relative path below the file system root.
  if (HasAttribute(element, L"path")) {
    // Both "images" and "images\" end up as "images/", so a path can be appended directly; "/"
    // ends up as no prefix at all.
    std::string path = StripOneTrailingSlash(WideToString(Attribute(element, L"path")));
    mDefaultPath = path.empty() ? std::string() : path + "/";
  }
  if (HasAttribute(element, L"idprefix"))
    mDefaultIdPrefix = StripOneTrailingSlash(WideToString(Attribute(element, L"idprefix")));
  return true;
}

// Reads one section up to its end tag and stops at the first bad element. Records stored before
// that stay in the map and the group list.
bool ResourceManager::ParseResourcesSection() {
  XMLElement element;
  while (mParser->NextElement(&element)) {
    if (element.type == TYPE_START) {
      bool ok;
      if (element.value == L"Image") ok = ParseImageResource(element);
      else if (element.value == L"Sound") ok = ParseSoundResource(element);
      else if (element.value == L"Font") ok = ParseFontResource(element);
      else if (element.value == L"SetDefaults") ok = ParseSetDefaults(element);
      else return Fail("Invalid Section '" + WideToString(element.value) + "'");
      if (!ok) return false;
      XMLElement end;
      // The end must follow the start directly, so these elements can hold neither text nor
      // children. Taking it here also keeps the loop from mistaking it for the end of the section.
      if (!mParser->NextElement(&end) || end.type != TYPE_END) return Fail("Unexpected element found.");
    } else if (element.type == TYPE_TEXT) {
      return Fail("Element Not Expected '" + WideToString(element.value) + "'");
    } else if (element.type == TYPE_END) {
      return true;
    }
  }
  // The input ran out before the section ended. No text is set here; if the parser has failed,
  // ParseManifest takes over its message.
  return false;
}

// Adds the file's records to those already held, so several manifests can be read in turn as long
// as ids stay unique within a kind.
bool ResourceManager::ParseManifest(const std::string& fileName) {
  delete mParser;
  mParser = new XMLParser();
  if (!mParser->OpenFile(fileName)) {
    // The parser has no line or file yet, so nothing is appended.
    XMLParser* parser = mParser;
    mParser = nullptr;
    Fail("Resource file not found: " + fileName);
    delete parser;
    return false;
  }
  XMLElement element;
  bool haveRoot = false;
  // Skips whatever stands before the first start tag, which has to be the root.
  while (mParser->NextElement(&element)) {
    if (element.type == TYPE_START) {
      haveRoot = true;
      break;
    }
  }
  if (!haveRoot) {
    if (mParser->HasFailed()) Fail(WideToString(mParser->GetErrorText()));
    else Fail("Expecting ResourceManifest tag");
  } else {
    if (element.value != L"ResourceManifest") Fail("Expecting ResourceManifest tag");
    while (mParser->NextElement(&element)) {
      if (element.type == TYPE_START) {
        if (element.value != L"Resources") {
          Fail("Invalid Section '" + WideToString(element.value) + "'");
          break;
        }
        mCurResGroup = WideToString(Attribute(element, L"id"));
        // Finds or creates the group, so a second section with the same id adds to the existing
        // list.
        mCurResGroupList = &mResGroupMap[mCurResGroup];
        if (mCurResGroup.empty()) {
          Fail("No id specified.");
          break;
        }
        if (!ParseResourcesSection()) break;
      } else if (element.type == TYPE_TEXT) {
        Fail("Element Not Expected '" + WideToString(element.value) + "'");
        break;
      }
    }
  }
  // Catches a parser error that quietly ended one of the loops above; an earlier message wins.
  // This must come before the parser is deleted, because Fail reads the line and file from it.
  if (mParser->HasFailed()) Fail(WideToString(mParser->GetErrorText()));
  delete mParser;
  mParser = nullptr;
  // With no current list, LoadNextResource returns false until StartLoadResources picks a group.
  mCurResGroupList = nullptr;
  return !mHasFailed;
}

// Clears the last failure and goes to the start of the group's list. An unknown name creates an
// empty group, for which loading ends at once without an error.
void ResourceManager::StartLoadResources(const std::string& group) {
  mError.clear();
  mHasFailed = false;
  mCurResGroup = group;
  mCurResGroupList = &mResGroupMap[group];
  mCurResGroupListItr = mCurResGroupList->begin();
}

// Loads at most one resource, so a caller can draw progress between calls. False means either that
// the group is through or that a load failed; the failure flag tells which.
bool ResourceManager::LoadNextResource() {
  if (mHasFailed || mCurResGroupList == nullptr) return false;
  while (mCurResGroupListItr != mCurResGroupList->end()) {
    // The iterator moves on before anything can return or continue, so the next call resumes at
    // the following record.
    BaseRes* res = *mCurResGroupListItr++;
    if (res->mFromProgram) continue;
    switch (res->mType) {
      case ResType_Image: {
        auto* image = static_cast<ImageRes*>(res);
        // This continue belongs to the while loop, not the switch: loaded records are passed over
        // within the same call. Loading a group again thus fills in only what is absent.
        if (image->mImage.GetImage() != nullptr) continue;
        return LoadImage(image);
      }
      case ResType_Sound: {
        auto* sound = static_cast<SoundRes*>(res);
        if (sound->mSoundId != -1) continue;
        return LoadSound(sound);
      }
      case ResType_Font: {
        auto* font = static_cast<FontRes*>(res);
        if (font->mFont != nullptr) continue;
        return LoadFont(font);
      }
    }
  }
  return false;
}

// On failure, what was loaded so far stays loaded and the group is not noted as loaded. Another
// call then picks up the remaining records.
bool ResourceManager::LoadResources(const std::string& group) {
  mError.clear();
  mHasFailed = false;
  StartLoadResources(group);
  while (LoadNextResource()) {
  }
  if (mHasFailed) return false;
  mLoadedGroups.insert(group);
  return true;
}

// An empty group name matches every record. Only the resources go; the records stay, so the group
// can be loaded again.
void ResourceManager::DeleteGroupFromMap(ResMap& map, const std::string& group) {
  for (auto& entry : map)
    if (group.empty() || entry.second->mResGroup == group) entry.second->DeleteResource();
}

void ResourceManager::DeleteGroup(const std::string& group) {
  DeleteGroupFromMap(mImageMap, group);
  DeleteGroupFromMap(mSoundMap, group);
  DeleteGroupFromMap(mFontMap, group);
  mLoadedGroups.erase(group);
}

// Replaces the picture's alpha with a second picture of the same size. Both sizes are compared
// first, because the loop runs over the two pixel arrays with one index.
bool ResourceManager::ApplyAlphaImage(ImageRes* res, MemoryImage* image) {
  auto alpha = ImageLib::ReadImage(res->mAlphaImage, true);
  if (!alpha) return Fail(FormatString("Failed to load image: %s", res->mAlphaImage));
  if (image == nullptr || alpha->GetWidth() != image->GetWidth() || alpha->GetHeight() != image->GetHeight())
    return Fail(
        FormatString("AlphaImage size mismatch between %s and %s", res->mPath.c_str(), res->mAlphaImage));
  uint32_t* bits = image->GetBits();
  const uint32_t* source = alpha->GetBits();
  size_t count = image->GetPixelCount();
  if (bits == nullptr) return Fail(FormatString("Failed to load image: %s", res->mPath));
  // The low byte of the mask becomes the alpha and the colour stays: 0x00336699 with mask pixel
  // 0xFF808080 gives 0x80336699.
  for (size_t i = 0; i < count; ++i) bits[i] = (bits[i] & 0x00FFFFFFu) | ((source[i] & 0xFFu) << 24);
  image->BitsChanged();
  return true;
}

// Lays a mask the size of one cel over every cel of the picture, so all frames share the same
// outline.
bool ResourceManager::ApplyAlphaGrid(ImageRes* res, MemoryImage* image) {
  auto alpha = ImageLib::ReadImage(res->mAlphaGridImage, true);
  if (!alpha) return Fail(FormatString("Failed to load image: %s", res->mAlphaGridImage));
  // Without an image both sizes are -1, which no mask can match, so the lines after the check can
  // rely on having one. The division rounds down: 403 pixels in 4 columns give cels of 100, and
  // the last 3 pixels keep their alpha.
  int celWidth = image != nullptr ? image->GetWidth() / res->mCols : -1;
  int celHeight = image != nullptr ? image->GetHeight() / res->mRows : -1;
  if (alpha->GetWidth() != celWidth || alpha->GetHeight() != celHeight)
    return Fail(FormatString("GridAlphaImage size mismatch between %s and %s", res->mPath.c_str(),
                       res->mAlphaGridImage.c_str()));
  uint32_t* bits = image->GetBits();
  if (bits == nullptr) return Fail(FormatString("Failed to load image: %s", res->mPath));
  const uint32_t* source = alpha->GetBits();
  int width = image->GetWidth();
  for (int row = 0; row < res->mRows; ++row)
    for (int col = 0; col < res->mCols; ++col)
      for (int y = 0; y < celHeight; ++y)
        for (int x = 0; x < celWidth; ++x) {
          // Goes from cel and offset to the index in the whole picture. With 10 by 10 cels and
          // width 40, row 1, column 2, x 3, y 4 gives 14 * 40 + 20 + 3 = 583. The cast makes the
          // multiplication run in size_t.
          uint32_t& pixel = bits[static_cast<size_t>(row * celHeight + y) * width + col * celWidth + x];
          pixel = (pixel & 0x00FFFFFFu) | ((source[static_cast<size_t>(y) * celWidth + x] & 0xFFu) << 24);
        }
  image->BitsChanged();
  return true;
}

bool ResourceManager::LoadImage(ImageRes* res) {
  bool isNew = false;
  SharedImageHandle handle;
  if (mHost != nullptr) {
    // This is a global, so it is set around this one call and put back; otherwise the colour would
    // carry over to the next picture read.
    ImageLib::gAlphaImageColor = res->mAlphaColor;
    handle.AssignHandle(mHost->GetSharedImage(res->mPath, res->mVariant, &isNew));
    ImageLib::gAlphaImageColor = 0xFFFFFF;
  }
  MemoryImage* image = handle.AsMemoryImage();
  if (image == nullptr) return Fail(FormatString("Failed to load image: %s", res->mPath));
  // The record keeps the image only once its alpha is in place, so a
  // failed load leaves it unloaded.
  if (isNew) {
    // The masks are merged only into a picture that this call loaded. One that was already shared
    // is taken as it is, with the alpha from its first load.
    if (!res->mAlphaImage.empty() && !ApplyAlphaImage(res, image)) return false;
    if (!res->mAlphaGridImage.empty() && !ApplyAlphaGrid(res, image)) return false;
  }
  image->CommitBits();
  res->mImage.AssignHandle(handle);
  image->SetPurgeBitsOption(res->mPurgeBits);
  auto* displayImage = dynamic_cast<DDImage*>(image);
  if (res->mDDSurface) {
    image->CommitBits();
    // Opaque or one-bit alpha pictures can live in a surface alone.
    if (!image->HasAlpha()) {
      if (displayImage != nullptr) displayImage->SetWantsSurface(true);
      image->SetPurgeBitsOption(true);
    }
  }
  // Only 2D drawing goes through a palette; the 3D path would turn the
  // indices back into pixels for its textures.
  if (res->mPalletize && !(mHost != nullptr && mHost->Is3DAccelerated())) {
    // With a surface in place only the option is set; otherwise the pixels are converted right
    // here.
    if (displayImage != nullptr && displayImage->PeekSurface() != nullptr)
      image->SetPalettiseOption(true);
    else
      image->ConvertToPalette();
  }
  // The flags are added to those the image has, so settings from another record of the same shared
  // picture survive. From 0, minsubdivide and a8r8g8b8 give 1 | 8 = 9.
  uint32_t textureOptions = image->GetTextureOptions();
  if (res->mMinimizeSubdivisions) textureOptions |= 1;
  if (res->mA4R4G4B4) textureOptions |= 4;
  if (res->mA8R8G8B8) textureOptions |= 8;
  image->SetTextureOptions(textureOptions);
  // The image gets its own copy, so the record can set up the animation again after a release.
  if (res->mAnimInfo.mType != 0) image->SetAnimation(std::make_unique<ImageAnimation>(res->mAnimInfo));
  image->SetCelRows(res->mRows);
  image->SetCelColumns(res->mCols);
  // Kept for the end, since the alpha merge and the palette conversion work on these pixels.
  if (image->GetPurgeBitsOption()) image->PurgeBits();
  ResourceLoaded(res);
  return true;
}

// No host or no sound manager ends in the same error as having no free id. A negative volume or a
// pan of 0 leaves the sound's settings untouched.
bool ResourceManager::LoadSound(SoundRes* res) {
  SoundManager* sounds = mHost != nullptr ? mHost->GetSoundManager() : nullptr;
  int id = sounds != nullptr ? sounds->GetFreeSoundId() : -1;
  if (id < 0) return Fail("Out of free sound ids");
  if (!sounds->LoadSound(static_cast<unsigned int>(id), res->mPath))
    return Fail(FormatString("Failed to load sound: %s", res->mPath));
  if (res->mVolume >= 0) sounds->SetBaseVolume(static_cast<unsigned int>(id), res->mVolume);
  if (res->mPanning != 0) sounds->SetBasePan(static_cast<unsigned int>(id), res->mPanning);
  // Stored only after the load has worked, so a failed sound keeps -1 and counts as not loaded.
  res->mSoundId = id;
  ResourceLoaded(res);
  return true;
}

namespace {

// Runs of separators give no empty tags: "a,, b" yields "a" and "b". Empty text yields an empty
// list.
std::vector<std::string> SplitTags(const std::string& tags) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < tags.size()) {
    size_t end = tags.find_first_of(kTagSeparators, start);
    if (end == std::string::npos) end = tags.size();
    if (end > start) out.push_back(tags.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

// Chooses the kind of font in a fixed order: system font, then a given image, then "!ref:", then a
// font file that finds its own pictures. The record takes the font only at the end, so it stays
// unloaded when any step fails.
bool ResourceManager::LoadFont(FontRes* res) {
  Font* font = nullptr;
  if (res->mSysFont) {
    // The Windows 9x family drew bold by striking twice; elsewhere the face
    // is bold itself.
    const bool doubleStrike = res->mBold && IsWindows9x();
    // Drops the five characters of "!sys:", leaving the face name.
    auto* sysFont = new SysFont(res->mPath.substr(5), res->mSize, res->mBold && !doubleStrike, res->mItalic,
                                res->mUnderline);
    sysFont->SetDoubleStrike(doubleStrike);
    sysFont->SetShadow(res->mShadow);
    font = sysFont;
  } else if (!res->mImagePath.empty()) {
    Image* image = mHost != nullptr ? mHost->LoadResourceImage(res->mImagePath, true) : nullptr;
    if (image == nullptr) return Fail(FormatString("Failed to load image: %s", res->mImagePath));
    res->mImage.reset(image);
    font = new ImageFont(image, res->mPath);
  } else if (res->mPath.rfind("!ref:", 0) == 0) {
    const std::string id = res->mPath.substr(5);
    // The other font must already be loaded, either earlier in this group's list or by another
    // group. Its id is needed in full, as no default prefix is added here.
    Font* other = GetFont(id);
    if (other == nullptr) return Fail("Ref font not found: " + id);
    font = other->Duplicate();
    // The copy holds on to the picture too, so releasing the original record does not take it away
    // from the duplicate.
    res->mImage = FindFont(id)->mImage;
  } else {
    font = new ImageFont(static_cast<FontServices*>(nullptr), res->mPath);
  }
  if (auto* imageFont = dynamic_cast<ImageFont*>(font)) {
    if (!imageFont->IsLoaded()) {
      // No record owns the font yet, so it has to be deleted by hand before leaving.
      delete font;
      return Fail(FormatString("Failed to load font: %s", res->mPath));
    }
    if (!res->mTags.empty()) {
      for (const std::string& tag : SplitTags(res->mTags)) imageFont->AddTag(StringToWide(tag));
      imageFont->Prepare();
    }
  }
  res->mFont.reset(font);
  ResourceLoaded(res);
  return true;
}

// Gives the record whether or not its image is loaded, or null for an unknown id. The downcast
// holds because only ParseImageResource fills this map.
ResourceManager::ImageRes* ResourceManager::FindImage(const std::string& id) const {
  auto it = mImageMap.find(id);
  return it == mImageMap.end() ? nullptr : static_cast<ImageRes*>(it->second.get());
}

ResourceManager::SoundRes* ResourceManager::FindSound(const std::string& id) const {
  auto it = mSoundMap.find(id);
  return it == mSoundMap.end() ? nullptr : static_cast<SoundRes*>(it->second.get());
}

ResourceManager::FontRes* ResourceManager::FindFont(const std::string& id) const {
  auto it = mFontMap.find(id);
  return it == mFontMap.end() ? nullptr : static_cast<FontRes*>(it->second.get());
}

// An empty name counts the whole map, program-supplied sounds included; a named group leaves those
// out.
int ResourceManager::CountSoundResources(const std::string& group) const {
  if (group.empty()) return static_cast<int>(mSoundMap.size());
  int count = 0;
  for (const auto& entry : mSoundMap)
    if (entry.second->mResGroup == group && !entry.second->mFromProgram) ++count;
  return count;
}

// An unknown id and a sound that is not loaded both give -1.
int ResourceManager::GetSoundId(const std::string& id) const {
  SoundRes* res = FindSound(id);
  return res != nullptr ? res->mSoundId : -1;
}

// The record keeps ownership, so the pointer is good only until the font's group is deleted.
Font* ResourceManager::GetFont(const std::string& id) const {
  FontRes* res = FindFont(id);
  return res != nullptr ? res->mFont.get() : nullptr;
}

// For callers that cannot go on without the font. A miss also sets the failure flag, so
// LoadNextResource does nothing more until a new start clears it.
Font* ResourceManager::GetFontThrow(const std::string& id) {
  Font* font = GetFont(id);
  if (font == nullptr) {
    Fail(FormatString("Font resource not found: %s", id));
    throw ResourceManagerException(mError);
  }
  return font;
}

SharedImageHandle ResourceManager::GetImageThrow(const std::string& id) {
  ImageRes* res = FindImage(id);
  // A known record whose image is not loaded counts as missing too, so the returned handle always
  // refers to a picture.
  if (res == nullptr || res->mImage.GetImage() == nullptr) {
    Fail(FormatString("Image resource not found: %s", id));
    throw ResourceManagerException(mError);
  }
  return SharedImageHandle(res->mImage);
}

int ResourceManager::GetSoundThrow(const std::string& id) {
  SoundRes* res = FindSound(id);
  if (res == nullptr || res->mSoundId < 0) {
    Fail(FormatString("Sound resource not found: %s", id));
    throw ResourceManagerException(mError);
  }
  return res->mSoundId;
}

}  // namespace Orvo
