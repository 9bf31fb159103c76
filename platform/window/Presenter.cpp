/*
 * Fits a frame into a window at its own aspect, and keeps the last frame in memory for reading
 * back.
 */
#include "platform/window/Presenter.h"

#include "platform/window/XrgbRows.h"

namespace platform {

PresentRect LetterboxRect(int32_t frameWidth, int32_t frameHeight, int32_t windowWidth, int32_t windowHeight) {
  if (frameWidth <= 0 || frameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return {};
  // 64 bits, as the product can pass 32. A 640x480 frame in a 1920x1080 window gives 1440, too
  // tall, so height decides: 1440x1080 at x 240.
  const int64_t byWidth = int64_t{windowWidth} * frameHeight / frameWidth;
  PresentRect r;
  if (byWidth <= windowHeight) {
    r.mWidth = windowWidth;
    r.mHeight = static_cast<int32_t>(byWidth);
  } else {
    r.mHeight = windowHeight;
    r.mWidth = static_cast<int32_t>(int64_t{windowHeight} * frameWidth / frameHeight);
  }
  r.mX = (windowWidth - r.mWidth) / 2;
  r.mY = (windowHeight - r.mHeight) / 2;
  return r;
}

void PresenterHeadless::Present(const DisplaySurface& frame) {
  mWidth = frame.GetWidth();
  mHeight = frame.GetHeight();
  // Rows lie packed without padding, the layout GetPixel indexes by.
  mPixels.resize(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight));
  const XrgbRows rows(frame.GetFormat());
  for (int32_t y = 0; y < mHeight; ++y)
    rows.Convert(frame.Row(y), mPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(mWidth), mWidth);
  ++mFrames;
}

uint32_t PresenterHeadless::GetPixel(int32_t x, int32_t y) const {
  // Before the first Present both sizes are 0, so every position reads 0.
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
  return mPixels[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)];
}

}  // namespace platform
