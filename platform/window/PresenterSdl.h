#pragma once

// Frames shown in an SDL window: one streaming texture scaled to the window
// with black bars keeping the frame's aspect. A frame unchanged since the
// last present is not sent again. The presenter opens a window
// of its own, or draws into the main window (platform/window/WindowSdl.h), which
// stays the window's owner. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/Presenter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class PresenterSdl : public Presenter {
 public:
  PresenterSdl() = default;
  PresenterSdl(const PresenterSdl&) = delete;
  PresenterSdl& operator=(const PresenterSdl&) = delete;
  ~PresenterSdl() override;

  // False (with GetError) when SDL cannot open the window.
  bool Open(const std::string& title, int32_t width, int32_t height, bool fullScreenDesktop);
  // Draws into a window someone else owns; false (with GetError) when SDL
  // cannot draw there. Close leaves the window alone.
  bool Attach(SDL_Window* window);
  void Close();
  void Present(const DisplaySurface& frame) override;
  // What the window shows now, as 0xFFRRGGBB rows; false when it cannot be read.
  bool ReadWindowPixels(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height);
  const std::string& GetError() const { return mError; }
  SDL_Window* GetWindow() const { return mWindow; }

 private:
  SDL_Window* mWindow = nullptr;
  SDL_Renderer* mRenderer = nullptr;
  SDL_Texture* mTexture = nullptr;
  int32_t mTextureWidth = 0;
  int32_t mTextureHeight = 0;
  // What the window shows: the frame's content version and the window size.
  uint64_t mShownVersion = 0;
  int mShownWindowWidth = 0;
  int mShownWindowHeight = 0;
  bool mOwnsWindow = false;
  bool mOwnsVideo = false;
  std::string mError;
};

}  // namespace platform
