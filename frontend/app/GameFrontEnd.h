#pragma once

// What the scene engine and the game screen ask of the front end, answered
// from the game's own parts: texts from the text table, the player from the
// profile store and the settings mirrored in gGameSettings, fades and music
// and the drawing matrices from the application object.

#include <string>

#include "scene/services/FrontEndServices.h"

namespace Orvo {

class GameApp;
class TextTable;

class GameFrontEnd : public FrontEndServices {
 public:
  // Neither is owned; app may be null (no fades, no music).
  GameFrontEnd(const TextTable* texts, GameApp* app) : mTexts(texts), mApp(app) {}

  std::wstring GetText(const std::string& key) override;

  bool HasPlayer() override;
  // The current player's name in UTF-8.
  std::string GetPlayerName() override;
  bool IsSaveSpelledOut(const std::string& playerName) override;
  bool GetShowTutorials() override;
  // Into the current profile and the settings.
  void SetShowTutorials(bool on) override;
  int32_t GetDifficulty() override;
  bool IsGameInProgress() override;
  void SetGameInProgress() override;
  void SetGameCompleted() override;
  void SaveProfiles() override;

  void StartScreenFade(int32_t screen, int32_t parameter) override;
  void SwitchMusic(int32_t track) override;
  void SetDrawingMatrices(Graphics& g) override;
  // A warning box with an OK button over the window, titled with the
  // product's name; nothing without an application.
  void ShowPlayerMessage(const std::string& text) override;

 private:
  const TextTable* mTexts;
  GameApp* mApp;
};

}  // namespace Orvo
