#pragma once

// The black overlay over the whole window through which every screen change
// goes: it darkens the window by 5 of 255 per update, has the screen switched
// while the window is black, and lightens it again by the same steps. The
// alpha is one global, so a fade asked for while the previous one still
// lightens turns round where it stands.

#include <cstdint>

#include "app/widgets/Widget.h"

namespace Orvo {

class ScreenSwitcher;

enum FadeState : int32_t {
  kFadeIn = 0,   // lightening
  kFadeOut = 1,  // darkening, then switching
  kFadeDone = 3,  // not drawn
};

// The overlay's alpha, 0..255; 255 at program start.
extern int32_t gFadeAlpha;

class CFade : public Widget {
 public:
  static constexpr int32_t kAlphaStep = 5;

  // The switcher the finished fade out hands the switch to; null draws and
  // switches nothing.
  explicit CFade(ScreenSwitcher* owner = nullptr);
  ~CFade() override;

  void Update() override;
  // Every update while it fades; nothing once done.
  int32_t UpdatesUntilChange() const override;
  void Draw(Graphics* g) override;

  FadeState mState = kFadeDone;
  // The screen to switch to, and once switched the one that gets the focus.
  int32_t mTarget = 0;
  // Handed to the switch unchanged.
  int32_t mParameter = 0;

 private:
  ScreenSwitcher* mOwner;
};

}  // namespace Orvo
