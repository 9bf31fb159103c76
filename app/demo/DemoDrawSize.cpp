/*
 * Asks the screen mode choice about a desktop of this size and accepts only an unchanged answer.
 */
#include "app/demo/DemoDrawSize.h"

#include "app/window/MainWindowLogic.h"

namespace Orvo {

bool IsReplayableDrawSize(int32_t width, int32_t height) {
  const ScreenModeChoice choice = ChooseScreenMode(true, ScreenModeRefusals{}, width, height);
  return choice.mWidth == width && choice.mHeight == height;
}

}  // namespace Orvo
