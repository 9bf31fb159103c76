// The splash screen's picture sequence and drawing.

#include "frontend/screens/SplashMenu.h"

#include <cstdio>

#include "core/pak/PakWholeFile.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/resources/ResourceCache.h"
#include "scene/services/FrontEndServices.h"
#include "scene/services/LanguageFolder.h"

namespace Orvo {

namespace {

// Shows the splash pictures in turn, from the highest number found downwards, then fades to the
// loading screen. The constructor loads the first; Update takes each through fade in, hold and
// fade out on a timer that grows by 10 per update, and Draw derives the alpha from phase and
// timer. The screen owns the current and the next image, and a null current image means that the
// sequence is over.
std::string SplashFileInLanguageFolder(int32_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "splash%d.jpg", static_cast<int>(number));
  return gLanguageFolder + name;
}

}  // namespace

// A picture narrower than the window is scaled by window width over design width, so one of the
// design width fills the window across. Others keep their size and are centred, with negative
// offsets when larger: 1000 wide in a window of 800 starts at x -100.
IntRect SplashPictureRect(int32_t imageWidth, int32_t imageHeight, int32_t windowWidth, int32_t windowHeight) {
  if (imageWidth < windowWidth) {
    const int32_t width = static_cast<int32_t>(static_cast<int64_t>(windowWidth) * imageWidth / cSplashMenu::kDesignWidth);
    const int32_t height =
        static_cast<int32_t>(static_cast<int64_t>(windowWidth) * imageHeight / cSplashMenu::kDesignWidth);
    return IntRect((windowWidth - width) / 2, (windowHeight - height) / 2, width, height);
  }
  return IntRect((windowWidth - imageWidth) / 2, (windowHeight - imageHeight) / 2, imageWidth, imageHeight);
}

cSplashMenu::cSplashMenu(const std::string& sceneName, const std::string& rootId, ResourceCacheHost* images)
    : cMenu(sceneName, rootId), mImages(images) {
  for (int32_t n = kHighestSplash; n >= 0; --n) {
    if (FileExists(SplashFileInLanguageFolder(n).c_str())) {
      mNextSplash = n;
      break;
    }
  }
  mCurrentImage = LoadNextImage();
}

cSplashMenu::~cSplashMenu() {
  DeleteImage(mCurrentImage);
  DeleteImage(mNextImage);
}

// Each call uses up a number, found or not. A gap ends the sequence: with files 3 and 1 but no 2,
// the picture after 3 is null and 1 is not shown.
MemoryImage* cSplashMenu::LoadNextImage() {
  if (mNextSplash < 0) return nullptr;
  const int32_t number = mNextSplash--;
  if (!FileExists(SplashFileInLanguageFolder(number).c_str())) return nullptr;
  char path[32];
  std::snprintf(path, sizeof path, "loc\\splash%d.jpg", static_cast<int>(number));
  return LoadCacheImage(path, mImages);
}

void cSplashMenu::Update() {
  cMenu::Update();
  if (mCurrentImage == nullptr) {
    if (!mDone) {
      mDone = true;
      GetFrontEndServices().StartScreenFade(2, 0);
    }
    return;
  }
  switch (mPhase) {
    case kSplashFadeIn:
      if (mTimer > mFadeTime) {
        mPhase = kSplashHold;
        mTimer = 0;
        // Loaded while the current picture is fully visible, so the fade out can end in a plain
        // swap.
        mNextImage = LoadNextImage();
      }
      mTimer += 10;
      break;
    case kSplashHold:
      if (mTimer > mHoldTime) {
        mTimer = 10;
        mPhase = kSplashFadeOut;
      } else {
        mTimer += 10;
      }
      break;
    case kSplashFadeOut:
      if (mTimer > mFadeTime) {
        mPhase = kSplashFadeIn;
        mTimer = 10;
        DeleteImage(mCurrentImage);
        mCurrentImage = mNextImage;
        // The image now belongs to mCurrentImage; clearing this keeps the destructor from deleting
        // it twice.
        mNextImage = nullptr;
      } else {
        mTimer += 10;
      }
      break;
  }
}

int32_t cSplashMenu::GetPictureAlpha() const {
  switch (mPhase) {
    case kSplashFadeIn:
      // With a fade time of 200, timer 50 gives 63 here and 191 in the fade out. The comparison
      // also keeps a fade time of 0 from being divided by.
      return mTimer < mFadeTime ? mTimer * 255 / mFadeTime : 255;
    case kSplashHold:
      return 255;
    case kSplashFadeOut:
      return mTimer < mFadeTime ? (mFadeTime - mTimer) * 255 / mFadeTime : 0;
  }
  return 255;
}

void cSplashMenu::Draw(Graphics* g) {
  cMenu::Draw(g);
  g->SetDrawMode(0);
  g->SetColorizeImages(true);
  g->SetColor(RgbaColor(0, 0, 0, 255));
  g->FillRect(0, 0, mWidth, mHeight);
  if (mCurrentImage == nullptr) return;
  // Blended over the black fill, the picture darkens as the alpha falls.
  g->SetColor(RgbaColor(255, 255, 255, GetPictureAlpha()));
  const IntRect rect = SplashPictureRect(mCurrentImage->GetWidth(), mCurrentImage->GetHeight(), mWidth, mHeight);
  if (rect.mWidth != mCurrentImage->GetWidth() || rect.mHeight != mCurrentImage->GetHeight()) {
    g->DrawImageStretched(mCurrentImage, rect.mX, rect.mY, rect.mWidth, rect.mHeight);
  } else {
    g->DrawImage(mCurrentImage, rect.mX, rect.mY);
  }
  g->SetColorizeImages(false);
}

}  // namespace Orvo
