#pragma once

// The framework's push button: drawn from state images (whole images or
// parts of one sheet) or, without images, as a bevelled frame with a
// caption. It reports presses, releases, hovering and held-down ticks to a
// ButtonListener by its id.

#include <cstdint>
#include <memory>
#include <string>

#include "app/widgets/Widget.h"
#include "render/image/Rect.h"
#include "render/image/RgbaColor.h"

namespace Orvo {

class ButtonListener;
class Font;
class FontServices;
class Graphics;
class Image;

class ButtonWidget : public Widget {
 public:
  // Colour table indices.
  enum ColorIndex : int32_t {
    COLOR_LABEL = 0,
    COLOR_LABEL_HILITE = 1,
    COLOR_DARK_OUTLINE = 2,
    COLOR_LIGHT_OUTLINE = 3,
    COLOR_MEDIUM_OUTLINE = 4,
    COLOR_BKG = 5,
  };

  ButtonWidget(int32_t id, ButtonListener* listener);
  ~ButtonWidget() override;

  virtual void DrawButtonImage(Graphics* g, Image* image, const IntRect& sourceRect, int32_t x, int32_t y);
  // Keeps a copy of the font (Duplicate), dropping the previous one.
  virtual void SetFont(Font* font);
  // Pressed, with the pointer over it, and enabled.
  virtual bool IsButtonDown();

  void Update() override;
  void Draw(Graphics* g) override;
  void SetDisabled(bool disabled) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseMove(int32_t x, int32_t y) override;
  void MouseButtonDown(int32_t x, int32_t y, int32_t button, int32_t clicks) override;
  void MouseButtonUp(int32_t x, int32_t y, int32_t button, int32_t clicks) override;

  // A state can be drawn when it has an image or a source rectangle.
  bool HaveButtonImage(const Image* image, const IntRect& rect) const {
    return image != nullptr || rect.mWidth != 0;
  }
  Font* GetFont() const { return mFont.get(); }
  // The application's font services for the fonts a button makes itself (null
  // without an application object).
  static FontServices* DefaultFontServices();

  int32_t mId;
  std::wstring mLabel;
  int32_t mLabelJustify = 0;  // 0 centred, 1 right, else left
  std::unique_ptr<Font> mFont;
  Image* mButtonImage = nullptr;  // the state images are not owned
  Image* mOverImage = nullptr;
  Image* mDownImage = nullptr;
  Image* mDisabledImage = nullptr;
  IntRect mNormalRect;
  IntRect mOverRect;
  IntRect mDownRect;
  IntRect mDisabledRect;
  bool mInverted = false;
  bool mBtnNoDraw = false;
  bool mFrameNoDraw = false;
  ButtonListener* mButtonListener;  // not owned
  double mOverAlpha = 0;
  double mOverAlphaFadeOutSpeed = 0;
  double mOverAlphaFadeInSpeed = 0;
  int32_t mTextOffsetY = 0;
  int32_t mTextOffsetX = 0;
  RgbaColor mImageTint{255, 255, 255, 255};
  bool mUseImageTint = false;

 protected:
  // Marks the button dirty when hovering changes how it looks.
  void MarkDirtyForHover();
  void DrawFramed(Graphics* g, bool down, int32_t labelX, int32_t labelY);
  void DrawFromImages(Graphics* g, bool down, int32_t labelX, int32_t labelY);
  void DrawLabel(Graphics* g, int32_t colorIndex, int32_t x, int32_t y);
};

}  // namespace Orvo
