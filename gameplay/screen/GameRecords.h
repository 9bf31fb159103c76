#pragma once

// Small records the game screen keeps in lists: a remembered sound, a
// journal page and a visited location. The progress file saves the pages
// and the visited list; the journal and map dialogs read them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/sound/SoundManager.h"

namespace Orvo {

// A sound started through the game screen, found again by its name.
struct SoundRecord {
  SoundInstanceRef instance;          // released by the game screen
  std::string name;                   // the resource is "SOUND_" + name
  float volume = 0.0f;
  // Restarted, looping, when the game resumes after a pause.
  bool resume = false;
};

struct JournalPage {
  int32_t showDust = 0;
  // 1 on the page the journal opens at next: the page added or extended
  // last, until the player pages away from it.
  int32_t current = 0;
  int32_t number = 0;
  std::string pageName;  // id of the journal object that shows the page
  // Phase lists (see HasPhase): the phases unlocked by the scripts, and
  // those whose writing the journal has already played.
  std::string phases;
  std::string revealedPhases;
};

// A page's phases are kept as one text of phase ids separated by blanks. A
// phase is listed only under its whole id, so "ph10" never stands for "ph1".
inline bool HasPhase(const std::string& phaseList, const std::string& phaseId) {
  if (phaseId.empty()) return false;
  for (size_t at = phaseList.find(phaseId); at != std::string::npos; at = phaseList.find(phaseId, at + 1)) {
    const size_t end = at + phaseId.size();
    if ((at == 0 || phaseList[at - 1] == ' ') && (end == phaseList.size() || phaseList[end] == ' ')) return true;
  }
  return false;
}

// Adds the id at the end (after a blank) unless it is listed already or
// empty.
inline void AddPhase(std::string* phaseList, const std::string& phaseId) {
  if (phaseId.empty() || HasPhase(*phaseList, phaseId)) return;
  if (!phaseList->empty()) *phaseList += ' ';
  *phaseList += phaseId;
}

struct VisitedLocation {
  std::string name;
  // 1 once the script command "block_location" named it.
  int32_t blocked = 0;
};

}  // namespace Orvo
