#pragma once

// Small records the game screen keeps in lists: a remembered sound, a
// journal page and a visited location. The progress file saves the pages
// and the visited list; the journal and map dialogs read them.

#include <cstdint>
#include <string>

namespace Orvo {

class SoundInstance;

// A sound started through the game screen, found again by its name.
struct SoundRecord {
  SoundInstance* instance = nullptr;  // released by the game screen
  std::string name;                   // the resource is "SOUND_" + name
  float volume = 0.0f;
  // Restarted, looping, when the game resumes after a pause.
  bool resume = false;
};

struct JournalPage {
  int32_t showDust = 0;
  // 1 on the page added or extended last.
  int32_t current = 0;
  int32_t number = 0;
  std::string pageName;  // id of the journal object that shows the page
  std::string phases;    // phase texts appended to the page
  std::string extraText;
};

struct VisitedLocation {
  std::string name;
  // 1 once the script command "block_location" named it.
  int32_t blocked = 0;
};

}  // namespace Orvo
