#include "platform/window/PresenterSdl.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/gl/ProcessorRenderer.h"
#include "platform/system/ProcessMemory.h"
#include "platform/window/XrgbRows.h"
#include "platform/window/x11/X11WindowSize.h"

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
  if (mWindow == nullptr || !CreateRenderer()) {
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
  if (!CreateRenderer()) {
    mError = SDL_GetError();
    mWindow = nullptr;
    return false;
  }
  return true;
}

namespace {

// An OpenGL renderer drawing on the CPU (Mesa's llvmpipe and softpipe, as on
// a virtual machine or an X server in memory): each present costs some
// twenty copies of the frame there, where the software renderer takes one.
bool IsEmulatedGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
      SDL_strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const char* name = getString != nullptr ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (name == nullptr) return false;
  return IsProcessorRenderer(name);
}

bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

bool PresenterSdl::CreateRenderer() {
  // Asked for software rendering, the window's surface goes to the display
  // as it is, not through the texture of a second, accelerated renderer.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool chosen = driver != nullptr && *driver != 0;
  const auto directFramebuffer = [] {
    if (SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) == nullptr)
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  };
  if (chosen && SDL_strcasecmp(driver, "software") == 0) directFramebuffer();
  mRenderer = SDL_CreateRenderer(mWindow, -1, 0);
  if (mRenderer == nullptr) return false;
  // The renderer has loaded the video driver's libraries (OpenGL's too, even
  // when it gives way below): they stay for the leak check at exit.
  PinLoadedLibraries();
  // OpenGL on the CPU gives way to the software renderer, unless a renderer
  // was asked for by name.
  if (!chosen && IsEmulatedGl(mRenderer)) {
    SDL_DestroyRenderer(mRenderer);
    directFramebuffer();
    mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
    if (mRenderer == nullptr) mRenderer = SDL_CreateRenderer(mWindow, -1, 0);
    if (mRenderer == nullptr) return false;
  }
  mSoftwareRenderer = IsSoftware(mRenderer);
  SDL_AddEventWatch(&PresenterSdl::WatchEvent, this);
  return true;
}

// A window the display uncovered has lost what it showed: the next present
// sends the whole frame.
int PresenterSdl::WatchEvent(void* presenter, SDL_Event* event) {
  auto* self = static_cast<PresenterSdl*>(presenter);
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED && self->mWindow != nullptr &&
      event->window.windowID == SDL_GetWindowID(self->mWindow))
    self->mShown = false;
  return 0;
}

void PresenterSdl::Close() {
  if (mRenderer != nullptr) SDL_DelEventWatch(&PresenterSdl::WatchEvent, this);
  if (mTexture != nullptr) SDL_DestroyTexture(mTexture);
  if (mRenderer != nullptr) SDL_DestroyRenderer(mRenderer);
  if (mWindow != nullptr && mOwnsWindow) SDL_DestroyWindow(mWindow);
  mOwnsWindow = false;
  mTexture = nullptr;
  mRenderer = nullptr;
  mWindow = nullptr;
  mTextureWidth = mTextureHeight = 0;
  mSoftwareRenderer = false;
  mWroteWindowSurface = false;
  mShown = false;
  mShownVersion = 0;
  if (mOwnsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  mOwnsVideo = false;
}

void PresenterSdl::SetHeld(bool held) {
  mHeld = held;
  mShown = false;
}

void PresenterSdl::Present(const DisplaySurface& frame) {
  if (mRenderer == nullptr || mHeld || frame.GetWidth() <= 0 || frame.GetHeight() <= 0) return;
  // Laid out for the size the window has now, whatever SDL last heard.
  AdoptX11WindowSize(mWindow);
  int windowWidth = 0, windowHeight = 0;
  SDL_GetRendererOutputSize(mRenderer, &windowWidth, &windowHeight);
  // Nothing drawn since the last present, into a window of the same size:
  // the window already shows it.
  if (mShown && frame.GetSync() == nullptr && frame.GetContentVersion() == mShownVersion &&
      windowWidth == mShownWindowWidth && windowHeight == mShownWindowHeight) {
    SDL_PumpEvents();
    return;
  }
  // The window's surface holds the last frame, at this size: only rows that
  // differ from it are written and sent.
  const bool onShown = mShown && mWroteWindowSurface && windowWidth == mShownWindowWidth &&
                       windowHeight == mShownWindowHeight && frame.GetWidth() == mShownFrameWidth &&
                       frame.GetHeight() == mShownFrameHeight;
  mShown = false;
  // The software renderer would copy the texture into the window's surface:
  // the frame goes there itself, one copy instead of two.
  mWroteWindowSurface = mWindowSurfaceWrites && mSoftwareRenderer && PresentToWindowSurface(frame, onShown);
  if (mWroteWindowSurface || PresentThroughTexture(frame, windowWidth, windowHeight)) {
    mShown = true;
    mShownVersion = frame.GetContentVersion();
    frame.MarkRead();
    mShownWindowWidth = windowWidth;
    mShownWindowHeight = windowHeight;
    mShownFrameWidth = frame.GetWidth();
    mShownFrameHeight = frame.GetHeight();
  }
  SDL_PumpEvents();
}

namespace {

// The rectangles of the window that changed: runs of changed rows, each as
// wide as its changed pixels. Few and small, so an animation in a corner
// sends its own pixels only, not the width and rows between.
class ChangedRows {
 public:
  // Row y changed in pixels [left, right).
  void Add(int32_t y, int32_t left, int32_t right) {
    // Rows this close join the run: a rectangle more costs more than them.
    constexpr int32_t kJoinGap = 4;
    if (!mRects.empty() && y - (mRects.back().y + mRects.back().h) <= kJoinGap) {
      SDL_Rect& r = mRects.back();
      const int32_t l = std::min(r.x, left), rr = std::max(r.x + r.w, right);
      r.x = l;
      r.w = rr - l;
      r.h = y + 1 - r.y;
      return;
    }
    mRects.push_back(SDL_Rect{left, y, right - left, 1});
  }
  bool Empty() const { return mRects.empty(); }
  // Past this many the bounding rectangle goes as one.
  const std::vector<SDL_Rect>& Rects() {
    constexpr size_t kMostRects = 16;
    if (mRects.size() > kMostRects) {
      SDL_Rect all = mRects.front();
      for (const SDL_Rect& r : mRects) {
        const int32_t left = std::min(all.x, r.x), right = std::max(all.x + all.w, r.x + r.w);
        all.x = left;
        all.w = right - left;
      }
      all.h = mRects.back().y + mRects.back().h - all.y;
      mRects.assign(1, all);
    }
    return mRects;
  }

 private:
  std::vector<SDL_Rect> mRects;
};

// Writes a row of `pixels` 32-bit pixels where it differs from what `out`
// holds; the pixels [left, right) that differed (left >= right: none). Over
// the window's last frame only changed pixels are written.
void WriteRow(void* outRow, const void* inRow, int32_t pixels, bool compare, int32_t& left, int32_t& right) {
  auto* out = static_cast<uint8_t*>(outRow);
  const auto* row = static_cast<const uint8_t*>(inRow);
  left = 0;
  right = pixels;
  if (compare) {
    if (std::memcmp(out, row, static_cast<size_t>(pixels) * 4) == 0) {
      right = 0;
      return;
    }
    // Sixteen pixels at a time from either end, then pixel by pixel.
    constexpr int32_t kBlock = 16;
    const auto same = [&](int32_t x, int32_t n) {
      return std::memcmp(out + size_t{4} * x, row + size_t{4} * x, size_t{4} * n) == 0;
    };
    while (left + kBlock <= pixels && same(left, kBlock)) left += kBlock;
    while (same(left, 1)) ++left;
    while (right - kBlock >= left && same(right - kBlock, kBlock)) right -= kBlock;
    while (same(right - 1, 1)) --right;
  }
  std::memcpy(out + size_t{4} * left, row + size_t{4} * left, static_cast<size_t>(right - left) * 4);
}

// Rows [top, bottom) of the frame into 32-bit X8R8G8B8 memory of the same
// size.
// writtenOnly: rows the frame says were not written since the window's
// last look are passed over, and of the others only the columns written.
void CopyXrgbRows(const DisplaySurface& frame, uint8_t* pixels, int pitch, bool compare, ChangedRows& changed,
                  int32_t top, int32_t bottom, bool writtenOnly) {
  const XrgbRows rows(frame.GetFormat());
  const int32_t width = frame.GetWidth();
  std::vector<uint32_t> converted(rows.IsXrgb8888() ? 0 : static_cast<size_t>(width));
  for (int32_t y = std::max(top, 0); y < std::min(bottom, frame.GetHeight()); ++y) {
    int32_t first = 0, end = width;
    if (writtenOnly) {
      frame.RowWrittenColumns(y, first, end);
      first = std::max(first, 0);
      end = std::min(end, width);
      if (first >= end) continue;
    }
    uint8_t* out = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    const uint8_t* row = reinterpret_cast<const uint8_t*>(converted.data());
    if (rows.IsXrgb8888()) {
      row = frame.Row(y);
    } else {
      rows.Convert(frame.Row(y), converted.data(), width);
    }
    int32_t left = 0, right = 0;
    WriteRow(out + size_t{4} * first, row + size_t{4} * first, end - first, compare, left, right);
    if (left < right) changed.Add(y, first + left, first + right);
  }
}

void CopyXrgbRows(const DisplaySurface& frame, uint8_t* pixels, int pitch) {
  ChangedRows all;
  CopyXrgbRows(frame, pixels, pitch, false, all, 0, frame.GetHeight(), false);
}

// Nearest sampling in 16.16 steps starting half a step in, as SDL's own
// scaled copy samples, so the window shows the same pixels either way. A
// destination row that samples the source row of the one above repeats it.
// writtenOnly: rows sampling a source row the frame says was not written
// since the window's last look are passed over.
void ScaleXrgbRows(const DisplaySurface& frame, const PresentRect& r, uint8_t* pixels, int pitch, bool compare,
                   ChangedRows& changed, bool writtenOnly) {
  const XrgbRows rows(frame.GetFormat());
  const uint32_t stepX = (static_cast<uint32_t>(frame.GetWidth()) << 16) / static_cast<uint32_t>(r.mWidth);
  const uint32_t stepY = (static_cast<uint32_t>(frame.GetHeight()) << 16) / static_cast<uint32_t>(r.mHeight);
  std::vector<uint32_t> columns(static_cast<size_t>(r.mWidth));
  for (uint32_t i = 0, x = stepX / 2; i < columns.size(); ++i, x += stepX) columns[i] = x >> 16;
  std::vector<uint32_t> converted(static_cast<size_t>(frame.GetWidth()));
  std::vector<uint32_t> scaled(columns.size());
  int32_t lastSource = -1;
  uint32_t y = stepY / 2;
  for (int32_t row = 0; row < r.mHeight; ++row, y += stepY) {
    auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(r.mY + row) * static_cast<size_t>(pitch)) +
                r.mX;
    const auto source = static_cast<int32_t>(y >> 16);
    if (writtenOnly && !frame.RowWrittenSinceRead(source)) continue;
    if (source != lastSource) {
      rows.Convert(frame.Row(source), converted.data(), frame.GetWidth());
      for (size_t i = 0; i < columns.size(); ++i) scaled[i] = converted[columns[i]];
      lastSource = source;
    }
    int32_t left = 0, right = 0;
    WriteRow(out, scaled.data(), r.mWidth, compare, left, right);
    if (left < right) changed.Add(r.mY + row, r.mX + left, r.mX + right);
  }
}

// Black where the frame leaves the window uncovered.
void ClearBars(const PresentRect& r, uint8_t* pixels, int pitch, int width, int height) {
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    if (y < r.mY || y >= r.mY + r.mHeight) {
      std::memset(row, 0, rowBytes);
      continue;
    }
    std::memset(row, 0, static_cast<size_t>(r.mX) * 4);
    std::memset(row + static_cast<size_t>(r.mX + r.mWidth) * 4, 0, static_cast<size_t>(width - r.mX - r.mWidth) * 4);
  }
}

// SDL's software renderer scales textures by nearest sampling unless asked
// for smoothing.
bool NearestScaling() {
  const char* quality = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
  return quality == nullptr || *quality == 0 || SDL_strcmp(quality, "0") == 0 ||
         SDL_strcasecmp(quality, "nearest") == 0;
}

}  // namespace

bool PresenterSdl::PresentToWindowSurface(const DisplaySurface& frame, bool onShown) {
  SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
  if (surface == nullptr) return false;
  const SDL_PixelFormat* f = surface->format;
  if (f->BytesPerPixel != 4 || f->Rmask != 0x00FF0000u || f->Gmask != 0x0000FF00u || f->Bmask != 0x000000FFu)
    return false;
  const PresentRect r = LetterboxRect(frame.GetWidth(), frame.GetHeight(), surface->w, surface->h);
  const bool whole = r.mWidth == frame.GetWidth() && r.mHeight == frame.GetHeight() && r.mWidth == surface->w &&
                     r.mHeight == surface->h;
  if (r.mWidth <= 0 || r.mHeight <= 0 || (!whole && !NearestScaling())) return false;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  ChangedRows changed;
  if (whole) {
    // Over the last frame only the rows written since can differ, and in
    // them only the columns written.
    int32_t top = 0, bottom = frame.GetHeight();
    const bool known = onShown && frame.WrittenRowsSince(mShownVersion, top, bottom);
    if (!known) {
      top = 0;
      bottom = frame.GetHeight();
    }
    CopyXrgbRows(frame, pixels, surface->pitch, onShown, changed, top, bottom, known);
  } else {
    // The bars stay black while the window keeps its size.
    if (!onShown) ClearBars(r, pixels, surface->pitch, surface->w, surface->h);
    int32_t top = 0, bottom = 0;
    const bool known = onShown && frame.WrittenRowsSince(mShownVersion, top, bottom);
    ScaleXrgbRows(frame, r, pixels, surface->pitch, onShown, changed, known);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!onShown) {
    ++mWindowUpdates;
    return SDL_UpdateWindowSurface(mWindow) == 0;
  }
  // The same picture again sends nothing; a changed one only its pixels.
  if (changed.Empty()) return true;
  ++mWindowUpdates;
  const std::vector<SDL_Rect>& rects = changed.Rects();
  return SDL_UpdateWindowSurfaceRects(mWindow, rects.data(), static_cast<int>(rects.size())) == 0;
}

bool PresenterSdl::PresentThroughTexture(const DisplaySurface& frame, int windowWidth, int windowHeight) {
  if (mTexture == nullptr || mTextureWidth != frame.GetWidth() || mTextureHeight != frame.GetHeight()) {
    if (mTexture != nullptr) SDL_DestroyTexture(mTexture);
    // X8R8G8B8, the display's own format: its rows go up as they are.
    mTexture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame.GetWidth(),
                                 frame.GetHeight());
    mTextureWidth = mTextureHeight = 0;
    if (mTexture == nullptr) return false;
    mTextureWidth = frame.GetWidth();
    mTextureHeight = frame.GetHeight();
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(mTexture, nullptr, &pixels, &pitch) != 0) return false;
  CopyXrgbRows(frame, static_cast<uint8_t*>(pixels), pitch);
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
  ++mWindowUpdates;
  return true;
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
