#pragma once

// The catalogue of named images, sounds and fonts. A manifest declares them
// in named groups; the manager reads it once into records and later loads a
// whole group or one resource per call, so a loading screen can show
// progress. Errors are recorded (the first one since the last reset is kept),
// never thrown, except by the three throwing getters.

#include <cstdint>
#include <exception>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "render/font/Font.h"
#include "render/image/Image.h"
#include "render/image/ImageAnimation.h"
#include "render/image/SharedImage.h"

namespace Orvo {

class MemoryImage;
class ResourceHost;
class XMLParser;
struct XMLElement;

// std::less for the group map: stricmp order.
struct ResourceGroupLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

class ResourceManagerException : public std::exception {
 public:
  explicit ResourceManagerException(std::string text) : mText(std::move(text)) {}
  const char* what() const noexcept override { return mText.c_str(); }
  std::string mText;
};

class ResourceManager {
 public:
  enum ResType { ResType_Image = 0, ResType_Sound = 1, ResType_Font = 2 };

  struct BaseRes {
    virtual ~BaseRes() = default;
    virtual void DeleteResource() {}
    ResType mType = ResType_Image;
    std::string mId;
    std::string mResGroup;
    std::string mPath;
    std::map<std::wstring, std::wstring> mXMLAttributes;
    bool mFromProgram = false;
  };

  struct ImageRes : BaseRes {
    ImageRes() { mType = ResType_Image; }
    void DeleteResource() override { mImage.Release(); }
    SharedImageHandle mImage;
    std::string mAlphaImage;
    std::string mAlphaGridImage;
    std::string mVariant;
    bool mPalletize = true;
    bool mA4R4G4B4 = false;
    bool mA8R8G8B8 = false;
    bool mDDSurface = false;
    bool mPurgeBits = false;
    bool mMinimizeSubdivisions = false;
    int mRows = 1;
    int mCols = 1;
    uint32_t mAlphaColor = 0xFFFFFF;
    ImageAnimation mAnimInfo;
  };

  struct SoundRes : BaseRes {
    SoundRes() { mType = ResType_Sound; }
    void DeleteResource() override;
    ResourceManager* mOwner = nullptr;
    int mSoundId = -1;
    double mVolume = -1.0;
    int mPanning = 0;
  };

  struct FontRes : BaseRes {
    FontRes() { mType = ResType_Font; }
    // The font goes first: an image font points at the image.
    void DeleteResource() override {
      mFont.reset();
      mImage.reset();
    }
    std::unique_ptr<Font> mFont;
    // The glyph strip of an "image" font, which the font only points at;
    // shared with the records of copies ("!ref:"), which point at it too.
    std::shared_ptr<Image> mImage;
    std::string mImagePath;
    std::string mTags;
    bool mSysFont = false;
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
    bool mShadow = false;
    int mSize = 0;
  };

  using ResMap = std::map<std::string, std::unique_ptr<BaseRes>>;
  using ResList = std::list<BaseRes*>;

  explicit ResourceManager(ResourceHost* host);
  virtual ~ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  bool ParseManifest(const std::string& fileName);
  virtual void StartLoadResources(const std::string& group);
  virtual bool LoadNextResource();
  virtual bool LoadResources(const std::string& group);
  virtual void DeleteGroup(const std::string& group);

  int CountSoundResources(const std::string& group) const;
  int GetSoundId(const std::string& id) const;
  // Null when no font has the id or it is not loaded.
  Font* GetFont(const std::string& id) const;
  virtual SharedImageHandle GetImageThrow(const std::string& id);
  virtual int GetSoundThrow(const std::string& id);
  virtual Font* GetFontThrow(const std::string& id);

  bool HadError() const { return mHasFailed; }
  std::string GetErrorText() const { return mError; }
  bool IsGroupLoaded(const std::string& group) const { return mLoadedGroups.count(group) != 0; }

  const ResMap& GetImageMap() const { return mImageMap; }
  const ResMap& GetSoundMap() const { return mSoundMap; }
  const ResMap& GetFontMap() const { return mFontMap; }
  ImageRes* FindImage(const std::string& id) const;
  SoundRes* FindSound(const std::string& id) const;
  FontRes* FindFont(const std::string& id) const;

  ResourceHost* GetHost() const { return mHost; }

 protected:
  virtual bool ParseCommonAttributes(const XMLElement& element, BaseRes* res, ResMap& map);
  virtual bool ParseSoundResource(const XMLElement& element);
  virtual bool ParseImageResource(const XMLElement& element);
  virtual bool ParseFontResource(const XMLElement& element);
  virtual bool ParseSetDefaults(const XMLElement& element);
  virtual bool ParseResourcesSection();
  virtual void DeleteGroupFromMap(ResMap& map, const std::string& group);
  virtual bool LoadImage(ImageRes* res);
  virtual bool LoadFont(FontRes* res);
  virtual bool LoadSound(SoundRes* res);
  virtual void ResourceLoaded(BaseRes*) {}

  bool Fail(const std::string& text);

 private:
  bool ApplyAlphaImage(ImageRes* res, MemoryImage* image);
  bool ApplyAlphaGrid(ImageRes* res, MemoryImage* image);

  std::set<std::string> mLoadedGroups;
  ResMap mImageMap;
  ResMap mSoundMap;
  ResMap mFontMap;
  XMLParser* mParser = nullptr;
  std::string mError;
  bool mHasFailed = false;
  ResourceHost* mHost;
  std::string mCurResGroup;
  std::string mDefaultPath;
  std::string mDefaultIdPrefix;
  std::map<std::string, ResList, ResourceGroupLess> mResGroupMap;
  ResList* mCurResGroupList = nullptr;
  ResList::iterator mCurResGroupListItr;
};

}  // namespace Orvo
