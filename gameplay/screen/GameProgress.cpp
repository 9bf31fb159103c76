// The player's progress file. Until its reader and writer exist, nothing is
// saved and every load starts a new game.

#include "gameplay/screen/Game.h"

namespace Orvo {

bool cGame::SaveGame(const std::string& playerName) {
  (void)playerName;
  return false;
}

bool cGame::LoadGame(const std::string& playerName) {
  (void)playerName;
  return false;
}

}  // namespace Orvo
