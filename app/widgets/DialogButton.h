#pragma once

// The button of framework dialogs: one image drawn as a 3 x 3 grid that
// stretches to the button's size (or a part of a sheet chosen by state),
// with a caption that shifts by the down offset while pressed.

#include <cstdint>

#include "app/widgets/ButtonWidget.h"

namespace Orvo {

class DialogButton : public ButtonWidget {
 public:
  DialogButton(int32_t id, Image* componentImage, ButtonListener* listener);

  void Draw(Graphics* g) override;

  Image* mComponentImage;  // not owned
  int32_t mDownOffsetX = 1;
  int32_t mDownOffsetY = 1;
  int32_t mTextOffsetX = 0;  // the dialog button's own caption offset
  int32_t mTextOffsetY = 0;
};

}  // namespace Orvo
