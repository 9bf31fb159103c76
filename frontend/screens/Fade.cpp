// The fade overlay's update and drawing.

#include "frontend/screens/Fade.h"

#include <typeinfo>

#include "app/widgets/WidgetManager.h"
#include "frontend/screens/ScreenSwitcher.h"
#include "render/graphics/Graphics.h"

namespace Orvo {

// Moves one global alpha up or down per update and draws it as black over the window. At 255 the
// overlay has its owner switch screens and then lightens by itself; at 0 it goes to the back and
// the target gets the focus. A full run takes 51 updates each way.
int32_t gFadeAlpha = 255;

CFade::CFade(ScreenSwitcher* owner) : mOwner(owner) {}

CFade::~CFade() = default;

void CFade::Update() {
  Widget::Update();
  switch (mState) {
    case kFadeIn:
      if (gFadeAlpha - kAlphaStep > 0) {
        gFadeAlpha -= kAlphaStep;
      } else {
        gFadeAlpha = 0;
        mState = kFadeDone;
        if (mWidgetManager != nullptr) mWidgetManager->BringToBack(this);
        if (mOwner != nullptr) mOwner->FocusScreen(mTarget);
      }
      MarkDirty();
      break;
    case kFadeOut:
      if (gFadeAlpha + kAlphaStep < 255) {
        gFadeAlpha += kAlphaStep;
      } else {
        gFadeAlpha = 255;
        // Set before the switch, so that a fade requested while the new screen is made is not
        // overwritten.
        mState = kFadeIn;
        if (mOwner != nullptr) mOwner->SwitchScreen(mTarget, mParameter);
      }
      MarkDirty();
      break;
    case kFadeDone:
      break;
  }
}

int32_t CFade::UpdatesUntilChange() const {
  if (typeid(*this) != typeid(CFade)) return kChangeUnknown;
  return mState == kFadeDone ? kNoChangeDue : kChangeNext;
}

void CFade::Draw(Graphics* g) {
  if (mOwner == nullptr || mState == kFadeDone) return;
  g->SetColor(RgbaColor(0, 0, 0, gFadeAlpha));
  g->FillRect(0, 0, mWidth, mHeight);
}

}  // namespace Orvo
