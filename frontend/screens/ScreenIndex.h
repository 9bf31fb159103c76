#pragma once

// The full-window screens by number. 1 and 3 have no screen and are never
// asked for; 6 is no screen either but the application's orderly end.

#include <cstdint>

namespace Orvo {

enum ScreenIndex : int32_t {
  kScreenSplash = 0,
  kScreenLoading = 2,
  kScreenMainMenu = 4,
  kScreenGame = 5,
  kScreenQuit = 6,
};

inline constexpr int32_t kScreenSlotCount = 7;

// The index of the screen shown now; -1 before the first switch.
extern int32_t gCurrentScreenIndex;

}  // namespace Orvo
