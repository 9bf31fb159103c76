/*
 * Draws a dialog's button by stretching one component image, or parts of it, over the whole
 * button, and leaves drawing to ButtonWidget when there is no such image. Input, fading and
 * listener calls remain those of the base class. A press shifts the drawing by the down offset,
 * which is undone before Draw returns.
 */
#include "app/widgets/DialogButton.h"

#include <memory>

#include "render/font/Font.h"
#include "render/graphics/Graphics.h"
#include "render/font/SysFont.h"

namespace Orvo {

namespace {

constexpr int32_t kDialogButtonColors[][3] = {
    {255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212},
};

}  // namespace

DialogButton::DialogButton(int32_t id, Image* componentImage, ButtonListener* listener)
    : ButtonWidget(id, listener), mComponentImage(componentImage) {
  mDoFinger = true;
  // Runs after the base constructor and so replaces its black captions with white ones.
  SetColorsRgb(kDialogButtonColors, 6);
}

void DialogButton::Draw(Graphics* g) {
  if (mBtnNoDraw) return;
  if (mComponentImage == nullptr) {
    ButtonWidget::Draw(g);
    return;
  }
  if (!mFont && !mLabel.empty()) mFont = std::make_unique<SysFont>(DefaultFontServices(), "Arial Unicode MS", 12, 1);
  const bool down = IsButtonDown();
  const IntRect whole(0, 0, mWidth, mHeight);
  // Without a normal part, one image serves all states; shifting before it is drawn moves image
  // and caption together.
  if (mNormalRect.mWidth == 0) {
    if (down) g->Translate(mDownOffsetX, mDownOffsetY);
    g->DrawImageBox(whole, mComponentImage);
  } else {
    const IntRect* part = &mNormalRect;
    bool drawn = false;
    if (mDisabled && mDisabledRect.mWidth > 0 && mDisabledRect.mHeight > 0) {
      part = &mDisabledRect;
    } else if (down) {
      part = &mDownRect;
    } else if (mOverAlpha > 0) {
      if (mOverAlpha < 1) g->DrawImageBoxPart(whole, mNormalRect, mComponentImage);
      // Colour and colorizing are saved and put back, so the blend does not leak into later
      // drawing.
      const bool colorize = g->GetColorizeImages();
      const RgbaColor color = g->GetColor();
      g->SetColorizeImages(true);
      g->SetColor(RgbaColor(255, 255, 255, static_cast<int32_t>(mOverAlpha * 255)));
      g->DrawImageBoxPart(whole, mOverRect, mComponentImage);
      g->SetColorizeImages(colorize);
      g->SetColor(color);
      drawn = true;
    } else if (mIsOver) {
      part = &mOverRect;
    }
    if (!drawn) g->DrawImageBoxPart(whole, *part, mComponentImage);
    // Only the caption moves while pressed.
    if (down) g->Translate(mDownOffsetX, mDownOffsetY);
  }
  if (mFont) {
    g->SetFont(mFont.get());
    g->SetColor(GetColor(mIsOver ? COLOR_LABEL_HILITE : COLOR_LABEL));
    const int32_t ascent = mFont->GetAscent();
    const int32_t x = (mWidth - mFont->StringWidth(mLabel)) / 2 + mTextOffsetX;
    // With height 40, ascent 14 and padding 2 this is (14 + 40 - 2 - 2 - 1) / 2 = 24, before the
    // text offset.
    const int32_t y = mTextOffsetY + (ascent + mHeight - ascent / 6 - mFont->GetAscentPadding() - 1) / 2;
    g->DrawString(mLabel, x, y);
  }
  if (down) g->Translate(-mDownOffsetX, -mDownOffsetY);
}

}  // namespace Orvo
