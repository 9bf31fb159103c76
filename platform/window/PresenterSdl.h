#pragma once

// Frames shown in an SDL window: one streaming texture scaled to the window
// with black bars keeping the frame's aspect. With SDL's software renderer a
// frame the size of the window goes straight into the window's surface (the
// renderer would copy the texture there anyway). A frame unchanged since the
// last present is not sent again, nor are the rows of a drawn frame that
// are the same as the window shows. The presenter opens a window
// of its own, or draws into the main window (platform/window/WindowSdl.h), which
// stays the window's owner. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/Presenter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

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
  // Off, every frame goes through the texture: the plain path the direct
  // writes into the window's surface are compared with. On by default.
  void SetWindowSurfaceWrites(bool on) { mWindowSurfaceWrites = on; }
  // Whether the last frame sent went into the window's surface directly.
  bool LastPresentWroteWindowSurface() const { return mWroteWindowSurface; }
  // How many times a picture went to the window: a frame whose pixels are
  // the ones shown already sends nothing.
  uint64_t GetWindowUpdates() const { return mWindowUpdates; }
  // Held, frames go nowhere: the window is on its way to another size, and
  // a frame laid out for the size it has meanwhile would show the picture
  // unscaled in a corner or zoomed and cut off. The window shows black
  // instead; the first frame after the hold is sent whole.
  void SetHeld(bool held);
  bool IsHeld() const { return mHeld; }

 private:
  SDL_Window* mWindow = nullptr;
  SDL_Renderer* mRenderer = nullptr;
  SDL_Texture* mTexture = nullptr;
  int32_t mTextureWidth = 0;
  int32_t mTextureHeight = 0;
  // The renderer draws into the window's surface (SDL's software renderer).
  bool mSoftwareRenderer = false;
  bool mWindowSurfaceWrites = true;
  bool mWroteWindowSurface = false;
  // What the window shows: the frame's content version and the window size.
  bool mShown = false;
  uint64_t mShownVersion = 0;
  int mShownWindowWidth = 0;
  int mShownWindowHeight = 0;
  int32_t mShownFrameWidth = 0;
  int32_t mShownFrameHeight = 0;
  uint64_t mWindowUpdates = 0;
  bool mOwnsWindow = false;
  bool mHeld = false;
  bool mOwnsVideo = false;
  std::string mError;

  bool CreateRenderer();
  static int WatchEvent(void* presenter, SDL_Event* event);
  // onShown: the window's surface holds the last frame shown, at this size.
  bool PresentToWindowSurface(const DisplaySurface& frame, bool onShown);
  bool PresentThroughTexture(const DisplaySurface& frame, int windowWidth, int windowHeight);
};

}  // namespace platform
