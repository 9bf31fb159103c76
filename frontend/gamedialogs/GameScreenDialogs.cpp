// The game screen's dialogs, made from the dialog catalogue.

#include "frontend/gamedialogs/GameScreenDialogs.h"

#include "frontend/dialogs/DialogCatalogue.h"
#include "frontend/dialogs/DialogHost.h"
#include "frontend/gamedialogs/JournalDialog.h"
#include "frontend/gamedialogs/MapDialog.h"
#include "frontend/gamedialogs/PauseMenu.h"
#include "gameplay/screen/Game.h"

namespace Orvo {

// The game is passed twice: as the owner that Show receives and as the extra constructor argument.
// The Orvo:: prefix is needed because this method's name hides the template.
void GameScreenDialogs::OpenDialog(cGame& game, GameDialog dialog) {
  switch (dialog) {
    case GameDialog::kPauseMenu:
      Orvo::OpenDialog<cDlgGameMenu>(kDialogGameMenu, nullptr, &game, &game);
      break;
    case GameDialog::kMap:
      Orvo::OpenDialog<cDlgMap>(kDialogMap, nullptr, &game, &game);
      break;
    case GameDialog::kJournal:
      Orvo::OpenDialog<cDlgBook>(kDialogBook, nullptr, &game, &game);
      break;
  }
}

bool GameScreenDialogs::IsDialogUp() {
  DialogHost* host = GetDialogHost();
  if (host == nullptr) return false;
  // Dialogs are looked up by id in the host, so one that is fading out still counts until Close
  // removes it.
  for (const DialogEntry& entry : kDialogCatalogue) {
    if (host->GetDialog(entry.id) != nullptr) return true;
  }
  return false;
}

}  // namespace Orvo
