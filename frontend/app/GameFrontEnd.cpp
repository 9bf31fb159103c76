// The front end's answers to the scene engine (see GameFrontEnd.h).

#include "frontend/app/GameFrontEnd.h"

#include "core/util/UnicodeText.h"
#include "frontend/app/GameApp.h"
#include "frontend/profiles/GameSettings.h"
#include "frontend/profiles/ProfileStore.h"
#include "frontend/text/TextTable.h"
#include "platform/window/MessageBox.h"
#include "render/graphics/Graphics.h"

namespace Orvo {

// Without a table every key gives an empty text. Callers can take that as missing: the player-name
// dialog then falls back to its English wording.
std::wstring GameFrontEnd::GetText(const std::string& key) {
  return mTexts != nullptr ? mTexts->GetText(key) : std::wstring();
}

bool GameFrontEnd::HasPlayer() { return gCurrentProfile != nullptr; }

std::string GameFrontEnd::GetPlayerName() {
  // A hand-edited name may hold a surrogate without its partner: kept, so
  // that the name's save file is its own.
  return gCurrentProfile != nullptr ? Utf16ToWtf8(gCurrentProfile->GetName()) : std::string();
}

// The caller holds only the encoded name, so each listed player's name is encoded the same way
// until one is equal. Letter case counts, and the first match decides.
bool GameFrontEnd::IsSaveSpelledOut(const std::string& playerName) {
  // Compared as GetPlayerName hands the name out.
  for (size_t index = 0; index < gProfileStore.GetCount(); ++index) {
    const PlayerProfile* profile = gProfileStore.GetProfile(index);
    if (Utf16ToWtf8(profile->GetName()) == playerName) return profile->HasSaveSpelledOut();
  }
  return false;
}

bool GameFrontEnd::GetShowTutorials() { return gGameSettings.tips; }

// Both copies must change together: GetShowTutorials reads the settings, while the options dialog
// shows the player's value first. Nothing is written to the file until SaveProfiles.
void GameFrontEnd::SetShowTutorials(bool on) {
  gGameSettings.tips = on;
  if (gCurrentProfile != nullptr) gCurrentProfile->tips = on ? 1 : 0;
}

// Read from the settings, not from the player; the difficulty dialog writes the same value to
// both.
int32_t GameFrontEnd::GetDifficulty() { return gGameSettings.difficulty; }

bool GameFrontEnd::IsGameInProgress() { return gCurrentProfile != nullptr && gCurrentProfile->gameInProgress != 0; }

void GameFrontEnd::SetGameInProgress() {
  if (gCurrentProfile != nullptr) gCurrentProfile->gameInProgress = 1;
}

// Leaves gameInProgress as it was, so IsGameInProgress can still be true for a completed game.
void GameFrontEnd::SetGameCompleted() {
  if (gCurrentProfile != nullptr) gCurrentProfile->gameCompleted = 1;
}

void GameFrontEnd::SaveProfiles() { gProfileStore.Save(); }

void GameFrontEnd::StartScreenFade(int32_t screen, int32_t parameter) {
  if (mApp != nullptr) mApp->StartScreenFade(screen, parameter);
}

void GameFrontEnd::SwitchMusic(int32_t track) {
  if (mApp != nullptr) mApp->SwitchMusic(track);
}

// Without an application the graphics keeps the matrices it already has.
void GameFrontEnd::SetDrawingMatrices(Graphics& g) {
  if (mApp != nullptr) {
    g.SetImageMatrices(&mApp->mWorldMatrix.m[0][0], &mApp->mProjectionMatrix.m[0][0], &mApp->mViewMatrix.m[0][0]);
  }
}

void GameFrontEnd::ShowPlayerMessage(const std::string& text) {
  if (mApp == nullptr) return;
  // The result is not used, since a lone OK button offers no choice.
  mApp->MessageBoxWide(Utf8ToWide(text), Utf8ToWide(mApp->mProductName),
                       platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace Orvo
