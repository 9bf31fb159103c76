#pragma once

// What the scene engine asks of the current player profile, which the front
// end (a library above this one) keeps: the show-tutorials (tips) flag and
// the game-completed flag. The front end installs the current profile; with
// no player selected GetPlayerProfile() is null.

namespace Orvo {

class PlayerProfileServices {
 public:
  virtual ~PlayerProfileServices() = default;
  virtual bool ShowsTutorials() const { return false; }
  virtual void SetShowsTutorials(bool on) { (void)on; }
  virtual void SetGameCompleted() {}
};

// Not owned; null while no player is selected.
void SetPlayerProfile(PlayerProfileServices* profile);
PlayerProfileServices* GetPlayerProfile();

}  // namespace Orvo
