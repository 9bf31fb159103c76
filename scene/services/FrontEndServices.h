#pragma once

// What the scene engine asks of the front end, which lives in a library
// above it: the localized text table, the current player's profile flags,
// screen fades, music and the drawing matrices. The front end installs its implementation once
// it exists; until then (and in tests) the defaults below answer: no texts,
// no player, nothing happens.

#include <cstdint>
#include <string>

namespace Orvo {

class Graphics;

class FrontEndServices {
 public:
  virtual ~FrontEndServices() = default;

  // The localized text of exactly that key; empty when the table lacks it.
  virtual std::wstring GetText(const std::string& /*key*/) { return {}; }

  // The current player profile; the setters do nothing without one.
  virtual bool HasPlayer() { return false; }
  // The player's name in UTF-8; empty without a player.
  virtual std::string GetPlayerName() { return {}; }
  // Whether that player's save is named by its name spelled out, apart from
  // another player's whose name differs only in letter case.
  virtual bool IsSaveSpelledOut(const std::string& /*playerName*/) { return false; }
  // Off blocks the objects that require a tutorial.
  virtual bool GetShowTutorials() { return true; }
  virtual void SetShowTutorials(bool /*on*/) {}
  // 0 normal, 1 hard.
  virtual int32_t GetDifficulty() { return 0; }
  virtual bool IsGameInProgress() { return false; }
  virtual void SetGameInProgress() {}
  virtual void SetGameCompleted() {}
  // Writes every profile.
  virtual void SaveProfiles() {}
  // A message the player should read (a save that failed, a save that could
  // not be read and was kept aside), in UTF-8; nothing where no front end
  // can show one.
  virtual void ShowPlayerMessage(const std::string& /*text*/) {}

  // Hands the application's world, projection and view matrices to the
  // graphics before a full-window screen draws its scene (the 3D path reads
  // them); nothing without a front end.
  virtual void SetDrawingMatrices(Graphics& /*g*/) {}

  // Fades to black and switches to the screen of the index (4: main menu).
  virtual void StartScreenFade(int32_t /*screen*/, int32_t /*parameter*/) {}
  // Unless the track already plays: fades the music out and the track in.
  virtual void SwitchMusic(int32_t /*track*/) {}
};

// Not owned; null puts the defaults back.
void SetFrontEndServices(FrontEndServices* services);
// The installed services, or the defaults.
FrontEndServices& GetFrontEndServices();

// The player's choice of the drawn custom cursors (set by the front end).
extern bool gUseCustomCursors;

}  // namespace Orvo
