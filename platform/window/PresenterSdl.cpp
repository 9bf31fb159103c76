#include "platform/window/PresenterSdl.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/window/XrgbRows.h"

namespace platform {

PresenterSdl::~PresenterSdl() { Close(); }

bool PresenterSdl::Open(const std::string& title, int32_t width, int32_t height, bool fullScreenDesktop) {
  Close();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      mError = SDL_GetError();
      return false;
    }
    mOwnsVideo = true;
  }
  const Uint32 flags = fullScreenDesktop ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
  mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  mOwnsWindow = true;
  if (mWindow != nullptr) mRenderer = SDL_CreateRenderer(mWindow, -1, 0);
  if (mRenderer == nullptr) {
    mError = SDL_GetError();
    Close();
    return false;
  }
  return true;
}

bool PresenterSdl::Attach(SDL_Window* window) {
  Close();
  if (window == nullptr) {
    mError = "no window";
    return false;
  }
  mWindow = window;
  mRenderer = SDL_CreateRenderer(mWindow, -1, 0);
  if (mRenderer == nullptr) {
    mError = SDL_GetError();
    mWindow = nullptr;
    return false;
  }
  return true;
}

void PresenterSdl::Close() {
  if (mTexture != nullptr) SDL_DestroyTexture(mTexture);
  if (mRenderer != nullptr) SDL_DestroyRenderer(mRenderer);
  if (mWindow != nullptr && mOwnsWindow) SDL_DestroyWindow(mWindow);
  mOwnsWindow = false;
  mTexture = nullptr;
  mRenderer = nullptr;
  mWindow = nullptr;
  mTextureWidth = mTextureHeight = 0;
  mShownVersion = 0;
  if (mOwnsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  mOwnsVideo = false;
}

void PresenterSdl::Present(const DisplaySurface& frame) {
  if (mRenderer == nullptr || frame.GetWidth() <= 0 || frame.GetHeight() <= 0) return;
  int windowWidth = 0, windowHeight = 0;
  SDL_GetRendererOutputSize(mRenderer, &windowWidth, &windowHeight);
  // Nothing drawn since the last present, into a window of the same size:
  // the window already shows it.
  if (mTexture != nullptr && frame.GetSync() == nullptr && frame.GetContentVersion() == mShownVersion &&
      windowWidth == mShownWindowWidth && windowHeight == mShownWindowHeight) {
    SDL_PumpEvents();
    return;
  }
  if (mTexture == nullptr || mTextureWidth != frame.GetWidth() || mTextureHeight != frame.GetHeight()) {
    if (mTexture != nullptr) SDL_DestroyTexture(mTexture);
    // X8R8G8B8, the display's own format: its rows go up as they are.
    mTexture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame.GetWidth(),
                                 frame.GetHeight());
    mShownVersion = 0;
    if (mTexture == nullptr) return;
    mTextureWidth = frame.GetWidth();
    mTextureHeight = frame.GetHeight();
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(mTexture, nullptr, &pixels, &pitch) != 0) return;
  const XrgbRows rows(frame.GetFormat());
  for (int32_t y = 0; y < mTextureHeight; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch);
    if (rows.IsXrgb8888()) std::memcpy(out, frame.Row(y), static_cast<size_t>(mTextureWidth) * 4);
    else rows.Convert(frame.Row(y), out, mTextureWidth);
  }
  SDL_UnlockTexture(mTexture);
  const PresentRect r = LetterboxRect(mTextureWidth, mTextureHeight, windowWidth, windowHeight);
  const SDL_Rect dest{r.mX, r.mY, r.mWidth, r.mHeight};
  // Black bars only where the frame leaves some of the window uncovered.
  if (r.mX != 0 || r.mY != 0 || r.mWidth != windowWidth || r.mHeight != windowHeight) {
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
    SDL_RenderClear(mRenderer);
  }
  SDL_RenderCopy(mRenderer, mTexture, nullptr, &dest);
  SDL_RenderPresent(mRenderer);
  mShownVersion = frame.GetContentVersion();
  mShownWindowWidth = windowWidth;
  mShownWindowHeight = windowHeight;
  SDL_PumpEvents();
}

bool PresenterSdl::ReadWindowPixels(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height) {
  width = height = 0;
  pixels.clear();
  if (mRenderer == nullptr) return false;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(mRenderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  if (SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) {
    pixels.clear();
    return false;
  }
  for (uint32_t& p : pixels) p |= 0xFF000000u;
  width = w;
  height = h;
  return true;
}

}  // namespace platform
