#pragma once

// The current player's settings as the rest of the program reads them. They
// hold the first-run values until a profile is applied; the profile store,
// the application object and the options and difficulty dialogs write them.

#include <cstdint>

namespace Orvo {

struct GameSettings {
  bool fullScreen = true;
  bool customCursor = true;
  bool tips = true;
  float musicVolume = 0.5f;
  float sfxVolume = 0.7f;
  float ambientVolume = 0.5f;
  int32_t difficulty = 0;  // 0 normal, 1 hard
};

extern GameSettings gGameSettings;

}  // namespace Orvo
