/*
 * Draws a push button and turns mouse events into listener calls. The mouse handlers adjust the
 * hover fade and mark the button dirty, Update advances the fade and sends the held-down ticks,
 * and Draw picks the look from the flags as they stand at that moment. mOverAlpha is the state
 * they share: above 0 it makes the image path blend the over picture, at 0 that path goes by
 * mIsOver and mIsDown alone. The listener may be null, which is tested before each call.
 */
#include "app/widgets/ButtonWidget.h"

#include <algorithm>

#include "app/AppBase.h"
#include "app/widgets/ButtonListener.h"
#include "app/widgets/WidgetManager.h"
#include "render/font/Font.h"
#include "render/graphics/Graphics.h"
#include "render/image/Image.h"
#include "render/font/SysFont.h"

namespace Orvo {

namespace {

// Rows follow ColorIndex. Both caption colours are black here, so by default hovering alone does
// not recolour the caption.
constexpr int32_t kButtonColors[][3] = {
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212},
};

}  // namespace

ButtonWidget::ButtonWidget(int32_t id, ButtonListener* listener) : mId(id), mButtonListener(listener) {
  mHasTransparencies = true;
  SetColorsRgb(kButtonColors, 6);
}

ButtonWidget::~ButtonWidget() = default;

// A source rectangle with a width takes precedence: the part is then cut from mButtonImage, the
// shared sheet, and the image passed in is ignored.
void ButtonWidget::DrawButtonImage(Graphics* g, Image* image, const IntRect& sourceRect, int32_t x, int32_t y) {
  if (sourceRect.mWidth != 0) {
    if (mButtonImage != nullptr) g->DrawImagePart(mButtonImage, x, y, sourceRect);
  } else if (image != nullptr) {
    g->DrawImage(image, x, y);
  }
}

// Null drops the font; Draw then makes the default one as soon as there is a caption to show.
void ButtonWidget::SetFont(Font* font) {
  mFont.reset(font != nullptr ? font->Duplicate() : nullptr);
  MarkDirty();
}

FontServices* ButtonWidget::DefaultFontServices() { return gApp != nullptr ? &gApp->mFontServices : nullptr; }

bool ButtonWidget::IsButtonDown() { return mIsDown && mIsOver && !mDisabled; }

void ButtonWidget::Update() {
  Widget::Update();
  if (mIsDown && mIsOver && mButtonListener != nullptr) mButtonListener->ButtonDownTick(mId);
  // Fading out waits until the button is neither hovered nor pressed, so a press dragged off the
  // button holds its alpha until release. With a speed of 0.25 a full fade takes four updates.
  if (!mIsDown && !mIsOver && mOverAlpha > 0) {
    if (mOverAlphaFadeOutSpeed > 0) {
      mOverAlpha = std::max(0.0, mOverAlpha - mOverAlphaFadeOutSpeed);
    } else {
      mOverAlpha = 0;
    }
    MarkDirty();
  }
  if (mIsOver && mOverAlphaFadeInSpeed > 0 && mOverAlpha < 1) {
    mOverAlpha = std::min(1.0, mOverAlpha + mOverAlphaFadeInSpeed);
    MarkDirty();
  }
}

void ButtonWidget::Draw(Graphics* g) {
  if (mBtnNoDraw) return;
  if (!mFont && !mLabel.empty()) mFont = std::make_unique<SysFont>(DefaultFontServices(), "Arial Unicode MS", 10, 0);
  bool down = IsButtonDown();
  // Inversion swaps only the drawn look; IsButtonDown itself is not affected.
  if (mInverted) down = !down;
  int32_t labelX = 0;
  int32_t labelY = 0;
  if (mFont) {
    const int32_t textWidth = mFont->StringWidth(mLabel);
    if (mLabelJustify == 0) {
      labelX = (mWidth - textWidth) / 2;
    } else if (mLabelJustify == 1) {
      labelX = mWidth - textWidth;
    }
    const int32_t ascent = mFont->GetAscent();
    // Centres by the ascent, less a sixth of it: with height 30 and ascent 12 this is (30 - 2 - 1
    // + 12) / 2 = 19.
    labelY = (mHeight - ascent / 6 - 1 + ascent) / 2;
    g->SetFont(mFont.get());
  }
  // Only the normal and down images decide this. A button given nothing but an over or disabled
  // image is still drawn as a frame.
  if (mButtonImage == nullptr && mDownImage == nullptr) {
    DrawFramed(g, down, labelX, labelY);
  } else {
    DrawFromImages(g, down, labelX, labelY);
  }
}

void ButtonWidget::DrawLabel(Graphics* g, int32_t colorIndex, int32_t x, int32_t y) {
  if (!mFont) return;
  g->SetColor(GetColor(colorIndex));
  g->DrawString(mLabel, x, y);
}

// The pressed look swaps the light and dark edges and moves the caption by one pixel right and
// down. The top and left edges stop one pixel short, which leaves the shared corners to the bottom
// and right edges.
void ButtonWidget::DrawFramed(Graphics* g, bool down, int32_t labelX, int32_t labelY) {
  const int32_t w = mWidth;
  const int32_t h = mHeight;
  auto fill = [g, this](int32_t colorIndex, int32_t x, int32_t y, int32_t width, int32_t height) {
    g->SetColor(GetColor(colorIndex));
    g->FillRect(x, y, width, height);
  };
  if (!mFrameNoDraw) fill(COLOR_BKG, 0, 0, w, h);
  const int32_t labelColor = mIsOver ? COLOR_LABEL_HILITE : COLOR_LABEL;
  if (down) {
    if (!mFrameNoDraw) {
      fill(COLOR_DARK_OUTLINE, 0, 0, w - 1, 1);
      fill(COLOR_DARK_OUTLINE, 0, 0, 1, h - 1);
      fill(COLOR_LIGHT_OUTLINE, 0, h - 1, w, 1);
      fill(COLOR_LIGHT_OUTLINE, w - 1, 0, 1, h);
      fill(COLOR_MEDIUM_OUTLINE, 1, 1, w - 3, 1);
      fill(COLOR_MEDIUM_OUTLINE, 1, 1, 1, h - 3);
    }
    DrawLabel(g, labelColor, mTextOffsetX + labelX + 1, mTextOffsetY + labelY + 1);
  } else {
    if (!mFrameNoDraw) {
      fill(COLOR_LIGHT_OUTLINE, 0, 0, w - 1, 1);
      fill(COLOR_LIGHT_OUTLINE, 0, 0, 1, h - 1);
      fill(COLOR_DARK_OUTLINE, 0, h - 1, w, 1);
      fill(COLOR_DARK_OUTLINE, w - 1, 0, 1, h);
      fill(COLOR_MEDIUM_OUTLINE, 1, h - 2, w - 2, 1);
      fill(COLOR_MEDIUM_OUTLINE, w - 2, 1, 1, h - 2);
    }
    DrawLabel(g, labelColor, mTextOffsetX + labelX, mTextOffsetY + labelY);
  }
}

void ButtonWidget::DrawFromImages(Graphics* g, bool down, int32_t labelX, int32_t labelY) {
  if (mUseImageTint) {
    g->SetColorizeImages(true);
    g->SetColor(mImageTint);
  }
  const bool haveNormal = HaveButtonImage(mButtonImage, mNormalRect);
  const bool haveOver = HaveButtonImage(mOverImage, mOverRect);
  if (!down) {
    // A disabled button without a disabled picture falls through to the hover and normal pictures.
    if (mDisabled && HaveButtonImage(mDisabledImage, mDisabledRect)) {
      DrawButtonImage(g, mDisabledImage, mDisabledRect, 0, 0);
    } else if (mOverAlpha > 0 && haveOver) {
      // The normal picture lies beneath while the over picture is partly transparent; at full
      // strength it would be hidden, so it is left out.
      if (haveNormal && mOverAlpha < 1) DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
      g->SetColorizeImages(true);
      // White with the fade as alpha replaces any image tint for the over picture: 0.5 gives an
      // alpha of 127.
      g->SetColor(RgbaColor(255, 255, 255, static_cast<int32_t>(mOverAlpha * 255)));
      DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
      g->SetColorizeImages(false);
    } else if ((mIsOver || mIsDown) && haveOver) {
      DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
    } else if (haveNormal) {
      DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
    }
    DrawLabel(g, mIsOver ? COLOR_LABEL_HILITE : COLOR_LABEL, mTextOffsetX + labelX, mTextOffsetY + labelY);
  } else {
    if (HaveButtonImage(mDownImage, mDownRect)) {
      DrawButtonImage(g, mDownImage, mDownRect, 0, 0);
    } else if (haveOver) {
      // Without a down picture the press is shown by shifting the over picture, or failing that
      // the normal one, by one pixel.
      DrawButtonImage(g, mOverImage, mOverRect, 1, 1);
    } else {
      DrawButtonImage(g, mButtonImage, mNormalRect, 1, 1);
    }
    DrawLabel(g, COLOR_LABEL_HILITE, mTextOffsetX + labelX + 1, mTextOffsetY + labelY + 1);
  }
  if (mUseImageTint) g->SetColorizeImages(false);
}

// A held button counts as well, because crossing its edge switches IsButtonDown and with it the
// pressed look.
void ButtonWidget::MarkDirtyForHover() {
  if (mIsDown || HaveButtonImage(mOverImage, mOverRect) || GetColor(COLOR_LABEL) != GetColor(COLOR_LABEL_HILITE)) {
    MarkDirty();
  }
}

void ButtonWidget::SetDisabled(bool disabled) {
  Widget::SetDisabled(disabled);
  if (HaveButtonImage(mDisabledImage, mDisabledRect)) MarkDirty();
}

void ButtonWidget::MouseEnter() {
  // Without a fade-in, what is left of a running fade-out is dropped, so that Draw shows the over
  // picture at full strength at once. With a fade-in, the alpha goes on rising from where it
  // stands.
  if (mOverAlphaFadeInSpeed == 0 && mOverAlpha > 0) mOverAlpha = 0;
  MarkDirtyForHover();
  if (mButtonListener != nullptr) mButtonListener->ButtonMouseEnter(mId);
}

void ButtonWidget::MouseLeave() {
  if (mOverAlphaFadeOutSpeed == 0 && mOverAlpha > 0) {
    mOverAlpha = 0;
  } else if (mOverAlphaFadeOutSpeed > 0 && mOverAlpha == 0) {
    // The over image fades out from full strength.
    mOverAlpha = 1;
  }
  MarkDirtyForHover();
  if (mButtonListener != nullptr) mButtonListener->ButtonMouseLeave(mId);
}

void ButtonWidget::MouseMove(int32_t x, int32_t y) {
  if (mButtonListener != nullptr) mButtonListener->ButtonMouseMove(mId, x, y);
}

void ButtonWidget::MouseButtonDown(int32_t /*x*/, int32_t /*y*/, int32_t /*button*/, int32_t clicks) {
  // The call goes out with the click count; a listener that overrides only ButtonPress still gets
  // it through the base ButtonPressClicks.
  if (mButtonListener != nullptr) mButtonListener->ButtonPressClicks(mId, clicks);
  MarkDirty();
}

void ButtonWidget::MouseButtonUp(int32_t /*x*/, int32_t /*y*/, int32_t /*button*/, int32_t /*clicks*/) {
  // Letting go outside the button, or while the manager lacks the focus, cancels the press: the
  // listener hears no release.
  if (mIsOver && mWidgetManager != nullptr && mWidgetManager->mHasFocus && mButtonListener != nullptr) {
    mButtonListener->ButtonDepress(mId);
  }
  MarkDirty();
}

}  // namespace Orvo
