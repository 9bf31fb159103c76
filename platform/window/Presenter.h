#pragma once

// Where finished frames go: a window on screen, or memory for tests.

#include <cstdint>
#include <vector>

#include "platform/window/DisplaySurface.h"

namespace platform {

struct PresentRect {
  int32_t mX = 0;
  int32_t mY = 0;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  bool operator==(const PresentRect&) const = default;
};

// The largest rectangle of the frame's aspect that fits the window, centred.
PresentRect LetterboxRect(int32_t frameWidth, int32_t frameHeight, int32_t windowWidth, int32_t windowHeight);

class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void Present(const DisplaySurface& frame) = 0;
};

// Keeps the last presented frame as 0xFFRRGGBB pixels.
class PresenterHeadless : public Presenter {
 public:
  void Present(const DisplaySurface& frame) override;
  int32_t GetWidth() const { return mWidth; }
  int32_t GetHeight() const { return mHeight; }
  int32_t GetFrameCount() const { return mFrames; }
  uint32_t GetPixel(int32_t x, int32_t y) const;
  const std::vector<uint32_t>& GetPixels() const { return mPixels; }

 private:
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  int32_t mFrames = 0;
  std::vector<uint32_t> mPixels;
};

}  // namespace platform
