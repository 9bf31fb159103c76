#pragma once

// Everything a progress file holds, in file order: the game screen's own
// fields and lists, and the four sections other owners write (the object
// states and variables of the scene state manager, the INT_QUEST inventory
// and the task states) kept as the bytes their owners wrote and will read.

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {

struct JournalPageRecord {
  std::string pageName;
  std::string phases;
  std::string revealedPhases;
  int32_t current = 0;
  int32_t number = 0;
  int32_t showDust = 0;
};

struct VisitedLocationRecord {
  std::string name;
  int32_t blocked = 0;
};

struct RememberedSoundRecord {
  std::string name;
  float volume = 0.0f;  // saved as the float's 32-bit pattern
};

struct ProgressRecord {
  static constexpr const char* kVersion = "ver18";
  static constexpr int32_t kMarker = 83;
  static constexpr size_t kReservedSize = 195562;

  std::string locationName;
  std::string sceneName;
  std::string tutorialId;
  std::string markedItem;
  bool hintButtonShown = false;
  bool hintChargePaused = false;
  uint8_t hintBarState = 0;
  int32_t hintBarCharge = 0;
  std::vector<std::string> balloonLocations;
  int32_t showDust = 0;
  // kReservedSize bytes; empty stands for all zero.
  std::vector<uint8_t> reserved;
  std::vector<uint8_t> objectStates;
  std::vector<uint8_t> variables;
  std::vector<uint8_t> inventory;
  std::vector<uint8_t> tasks;
  std::vector<JournalPageRecord> pages;
  std::vector<VisitedLocationRecord> visited;
  std::vector<RememberedSoundRecord> sounds;
};

}  // namespace Orvo
