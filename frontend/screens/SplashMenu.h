#pragma once

// The splash screen: the localized splash pictures ("splash<n>.jpg" in the
// language folder), from the highest number found (5 at most) down to 0,
// each fading in from black over 2 s, held 0.5 s and fading out over 2 s;
// then one request for the loading screen. A missing or unreadable picture
// ends the sequence there. Pictures are laid out for a window 1280 pixels
// wide: a narrower window shrinks them, a wider one shows them unscaled.

#include <cstdint>
#include <string>

#include "render/image/Rect.h"
#include "scene/host/Menu.h"

namespace Orvo {

class MemoryImage;
class ResourceCacheHost;

enum SplashPhase : int32_t { kSplashFadeIn = 0, kSplashHold = 1, kSplashFadeOut = 2 };

// Where a picture of that size is drawn in a window of that size.
IntRect SplashPictureRect(int32_t imageWidth, int32_t imageHeight, int32_t windowWidth, int32_t windowHeight);

class cSplashMenu : public cMenu {
 public:
  static constexpr int32_t kDesignWidth = 1280;
  static constexpr int32_t kHighestSplash = 5;

  // images: how the pictures are read; null is the application's loader.
  cSplashMenu(const std::string& sceneName, const std::string& rootId, ResourceCacheHost* images = nullptr);
  ~cSplashMenu() override;

  void Update() override;
  void Draw(Graphics* g) override;

  // The picture of the next number, counting down; null when there is none
  // or it cannot be read.
  MemoryImage* LoadNextImage();
  // The current picture's alpha in its phase.
  int32_t GetPictureAlpha() const;

  MemoryImage* mCurrentImage = nullptr;  // owned
  MemoryImage* mNextImage = nullptr;     // owned
  int32_t mNextSplash = -1;
  int32_t mHoldTime = 500;
  int32_t mFadeTime = 2000;
  int32_t mTimer = 0;
  bool mDone = false;
  SplashPhase mPhase = kSplashFadeIn;

 private:
  ResourceCacheHost* mImages;
};

}  // namespace Orvo
